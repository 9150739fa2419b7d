// The program's language: Spanish as spoken in Mexico. Dates are read and
// shown day first (dd/mm/yyyy), the toolkit's own texts ("Sí", "No",
// "Aceptar", "Cancelar", the help viewer) and the client library's messages
// are Spanish. Amounts and the calls sent to the server do not depend on it.
#pragma once

// The locale the program runs under.
extern const char* const kLocalePrograma;  // "es_MX.UTF-8"

// Before the toolkit starts, what the desktop's widgets read from the
// process environment: the locale (so that the toolkit's native widgets and
// the database client library take it; left alone when the machine lacks
// it), and scroll bars that are always drawn, so that a page taller than the
// screen shows that it scrolls.
void PreparaEntorno();

// After the toolkit starts: the process locale and wxWidgets' own Spanish
// texts. False (with one line on standard error) when the machine lacks
// the locale; the program then runs in the C locale.
bool IniciaIdioma();
