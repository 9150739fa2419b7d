/*
 * Keeps two things for the whole process: the settings object and the working folder. InitConfig
 * creates the settings on first use, and the login and lock readers and writers go through
 * AppConfig, so they share one object. PreparaCarpetaTrabajo handles the folder: it picks and
 * enters it, takes an exclusive lock on a file inside it, and shows one box if either step fails.
 * The lock is held as an open descriptor in gCandado until LiberaCarpetaTrabajo or the end of the
 * process.
 */
#include "config.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <wx/config.h>
#include <wx/fileconf.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/stdpaths.h>

#include "data/text.h"
#include "session.h"

namespace {

// Empty until EstableceCarpetaTrabajo has entered the folder, and empty again if a later call
// fails.
wxString gCarpeta;

// An unset variable and one set to an empty text both come back empty, so callers fall back to the
// default in either case.
wxString EnvText(const char* name) {
  const char* v = std::getenv(name);
  return v ? wxString::FromUTF8(v) : wxString();
}

}  // namespace

wxConfigBase* InitConfig() {
  // The false argument keeps wxWidgets from creating a default object of its own. A settings
  // object that is already installed is returned untouched, so repeated calls are harmless.
  wxConfigBase* current = wxConfigBase::Get(false);
  if (current) return current;
  wxString file = EnvText("VESKO_CONFIG");
  wxFileConfig* config;
  if (!file.empty()) {
    config = new wxFileConfig("vesko", wxEmptyString, file, wxEmptyString, wxCONFIG_USE_LOCAL_FILE);
  } else {
    // The layout must be set before the object is built, because its constructor works out the
    // default file's location.
    wxStandardPaths::Get().SetFileLayout(wxStandardPaths::FileLayout_XDG);
    config = new wxFileConfig("vesko", wxEmptyString, wxEmptyString, wxEmptyString,
                              wxCONFIG_USE_LOCAL_FILE);
  }
  // The file may hold the lock role's password: its owner only.
  config->SetUmask(077);
  // Reading a missing key with a default also stores that default: the first ReadLoginConfig
  // writes Intentos as 3 into the settings.
  config->SetRecordDefaults(true);
  wxConfigBase::Set(config);
  return config;
}

wxConfigBase* AppConfig() { return InitConfig(); }

void FlushConfig() {
  if (wxConfigBase* c = wxConfigBase::Get(false)) c->Flush();
}

int ParseIntentos(const wxString& text) {
  return static_cast<int>(ParseInteger(ToLatin1Lossy(text).c_str()));
}

void ReadLoginConfig() {
  wxConfigBase* c = AppConfig();
  c->SetPath("/Login");
  gUsuarioLogin = c->Read("Usuario", wxString());
  gSucursalLogin = c->Read("Sucursal", wxString());
  gBD = c->Read("BD", wxString());
  gServidor = c->Read("Servidor", wxString());
  gPuerto = c->Read("Puerto", wxString());
  gIntentos = ParseIntentos(c->Read("Intentos", wxString("3")));
  // The current path belongs to the shared object; going back to the root keeps later relative
  // keys from landing under /Login.
  c->SetPath("/");
}

// Stores the texts without the attempt count and without flushing; WriteLoginConfig adds both.
void WriteLoginTexts() {
  wxConfigBase* c = AppConfig();
  c->Write("/Login/Usuario", gUsuarioLogin);
  c->Write("/Login/Sucursal", gSucursalLogin);
  c->Write("/Login/BD", gBD);
  c->Write("/Login/Servidor", gServidor);
  c->Write("/Login/Puerto", gPuerto);
}

void WriteLoginConfig() {
  WriteLoginTexts();
  AppConfig()->Write("/Login/Intentos", wxString::Format("%d", gIntentos));
  FlushConfig();
}

void ReadBloqueoConfig(wxString& usuario, wxString& password) {
  wxConfigBase* c = AppConfig();
  // Read leaves its target unchanged when the key is missing, so clearing first makes a missing
  // entry come back empty instead of as the caller's old text.
  usuario.clear();
  password.clear();
  c->Read("/Bloqueo/Usuario", &usuario);
  c->Read("/Bloqueo/Password", &password);
}

wxString CarpetaTrabajoPedida() {
  wxString folder = EnvText("VESKO_TRABAJO");
  if (folder.empty()) {
    wxStandardPaths::Get().SetFileLayout(wxStandardPaths::FileLayout_XDG);
    folder = wxStandardPaths::Get().GetUserDataDir();
  }
  wxFileName dir = wxFileName::DirName(folder);
  // A relative folder is resolved against the current directory at the time of the call: "datos"
  // asked for from /srv gives /srv/datos.
  dir.MakeAbsolute();
  return dir.GetPath();
}

wxString EstableceCarpetaTrabajo() {
  gCarpeta.clear();
  wxFileName dir = wxFileName::DirName(CarpetaTrabajoPedida());
  wxLogNull quiet;  // a failure is reported by the caller, in one box
  // Missing parent folders are created too; whether it worked is decided by the check that
  // follows.
  if (!dir.DirExists()) dir.Mkdir(wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
  if (dir.DirExists() && wxSetWorkingDirectory(dir.GetFullPath()))
    gCarpeta = wxGetCwd();
  return gCarpeta;
}

namespace {
// The descriptor that holds the lock, or -1 when none is held.
int gCandado = -1;
// Why the last TomaCarpetaTrabajo failed (errno): EWOULDBLOCK when another
// process holds the folder, anything else when the folder cannot be
// written.
int gErrorCandado = 0;

// Why a folder cannot be written, in the user's words.
wxString CausaDeEscritura(int error) {
  switch (error) {
    case EACCES:
    case EPERM:
      return wxString::FromUTF8("no tiene permiso de escritura");
    case EROFS:
      return wxString::FromUTF8("está en un disco de sólo lectura");
    case ENOSPC:
    case EDQUOT:
      return wxString::FromUTF8("no queda espacio en el disco");
    default:
      return wxString::FromUTF8(std::strerror(error));
  }
}

}  // namespace

bool TomaCarpetaTrabajo(const wxString& carpeta) {
  // An flock taken through a second open conflicts with the first even within one process, so the
  // program would be refused by its own earlier lock if it were not dropped here.
  LiberaCarpetaTrabajo();
  gErrorCandado = 0;
  const std::string dir = carpeta.utf8_string();
  const std::string ruta = wxFileName(carpeta, ".vesko.candado").GetFullPath().utf8_string();
  // The program writes its reports and receipts here: a folder it may not
  // write into is refused now, even when the lock file is left from an
  // earlier run and could still be opened.
  if (::faccessat(AT_FDCWD, dir.c_str(), W_OK | X_OK, AT_EACCESS) != 0) {
    gErrorCandado = errno;
    return false;
  }
  // Close-on-exec keeps programs started from here from inheriting the descriptor, which would
  // hold the lock after this process had ended.
  const int fd = ::open(ruta.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) {
    gErrorCandado = errno;
    return false;
  }
  // Released by the system when the process ends, however it ends.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // Saved before the close, which may change errno.
    gErrorCandado = errno;
    ::close(fd);
    return false;
  }
  gCandado = fd;
  return true;
}

void LiberaCarpetaTrabajo() {
  if (gCandado < 0) return;
  ::close(gCandado);
  // Closing dropped the lock; the file itself stays in the folder for the next run. Resetting to
  // -1 keeps a second call from closing a descriptor number that may have been reused.
  gCandado = -1;
}

bool PreparaCarpetaTrabajo() {
  if (!EstableceCarpetaTrabajo().empty()) {
    if (TomaCarpetaTrabajo(gCarpeta)) return true;
    // Only flock's refusal gives this code, so it separates a folder in use by another running
    // copy from one that cannot be written.
    if (gErrorCandado == EWOULDBLOCK) {
      wxMessageBox(wxString::Format(wxString::FromUTF8("El programa ya está abierto con la carpeta de trabajo "
                                                       "\"%s\": sus reportes y recibos se escriben ahí.\n\n"
                                                       "Use la ventana que está abierta, o ciérrela antes de "
                                                       "abrir otra. Este programa termina."),
                                    gCarpeta),
                   "Error", wxOK | wxICON_ERROR);
    } else {
      wxMessageBox(wxString::Format(wxString::FromUTF8("No se puede escribir en la carpeta de trabajo \"%s\" (%s): "
                                                       "el programa guarda ahí sus reportes y recibos.\n\n"
                                                       "Dé permiso de escritura a la carpeta, o indique otra en "
                                                       "VESKO_TRABAJO. El programa termina."),
                                    gCarpeta, CausaDeEscritura(gErrorCandado)),
                   "Error", wxOK | wxICON_ERROR);
    }
    return false;
  }
  // gCarpeta is empty on this path, so the message names the folder that was asked for.
  wxMessageBox(wxString::Format(wxString::FromUTF8("No se pudo crear ni usar la carpeta de trabajo \"%s\".\n\n"
                                                   "El programa termina."),
                                CarpetaTrabajoPedida()),
               "Error", wxOK | wxICON_ERROR);
  return false;
}

const wxString& CarpetaTrabajo() { return gCarpeta; }
