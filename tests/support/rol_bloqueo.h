// The lock role (vesko_bloqueo) in the tests: the login locks a user through
// it after too many refused logins.
#pragma once

// Its password in every test, given once however many tests run side by
// side (the role is the whole cluster's).
inline const char* const kClaveBloqueo = "bloqueo-prueba";
void PreparaRolBloqueo();
