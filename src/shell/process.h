// Ending the process from inside a handler (a refused login, no session).
#pragma once

// Writes out standard output and the configuration, closes the database
// connection and ends the process at once with `code`. Windows are not
// destroyed one by one: the process simply ends.
[[noreturn]] void EndProcess(int code);
