// The program's configuration store and its working folder.
//
// The store is a text file: the one VESKO_CONFIG names, or the user's
// ~/.config/vesko.conf, created readable by its owner only. It records
// defaults (a read that falls back to its default writes it), so the first
// run creates the "/Login" keys.
//
//   [Login]     Usuario, Sucursal, BD, Servidor, Puerto, Intentos
//   [Bloqueo]   Usuario, Password: the database role that may only lock a
//               user after too many refused logins (scripts/run writes them)
//
// The working folder is where the program reads its fixed files (fondo.png,
// splash.png, vesko.png, ayuda.zip) and writes its reports: the folder that
// VESKO_TRABAJO names, or ~/.local/share/vesko. The program changes into it
// at start-up.
#pragma once

#include <wx/string.h>

class wxConfigBase;

// Creates the store (once) and makes it the toolkit's global one.
wxConfigBase* InitConfig();
// The store, created on first use.
wxConfigBase* AppConfig();
// Writes pending changes to the file.
void FlushConfig();

// The "/Login" group into the session values (defaults: empty texts, "3").
void ReadLoginConfig();
// The five connection texts (Usuario, Sucursal, BD, Servidor, Puerto).
void WriteLoginTexts();
// The five texts and "Intentos".
void WriteLoginConfig();
// The lock role's name and password ("/Bloqueo"); empty when not set.
void ReadBloqueoConfig(wxString& usuario, wxString& password);

// Reads "Intentos" the way the program always has: leading blanks skipped,
// an optional sign and the leading digits; 0 when the text has no number.
int ParseIntentos(const wxString& text);

// The working folder asked for (VESKO_TRABAJO, else the user's data
// folder), as an absolute path.
wxString CarpetaTrabajoPedida();
// Creates (when missing) and enters the working folder. Returns it, or an
// empty text when it could not be created or entered (the current folder
// is then left as it was).
wxString EstableceCarpetaTrabajo();
// Takes the working folder for this process: its fixed file names
// ("recibo.pdf", "cartera.pdf" ...) are written by one copy of the program
// at a time. The hold lasts until the process ends (or LiberaCarpetaTrabajo).
// False when another process (or an earlier call that was not released)
// holds it, or when the folder cannot be written (read-only, another
// owner's): PreparaCarpetaTrabajo tells the two apart.
bool TomaCarpetaTrabajo(const wxString& carpeta);
void LiberaCarpetaTrabajo();
// EstableceCarpetaTrabajo and TomaCarpetaTrabajo; when either fails, says so
// in an "Error" box and answers false: the program must not go on writing
// its files elsewhere, nor over another copy's.
bool PreparaCarpetaTrabajo();
// The folder set by EstableceCarpetaTrabajo; empty before.
const wxString& CarpetaTrabajo();
