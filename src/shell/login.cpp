#include "login.h"

#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/textdlg.h>
#include <wx/toolbar.h>

#include <vector>

#include "config.h"
#include "controles.h"
#include "data/db.h"
#include "data/files.h"
#include "data/records/sucursal.h"
#include "data/records/usuario.h"
#include "imagenes.h"
#include "preferencias.h"
#include "process.h"
#include "session.h"
#include "spreadsheet_view.h"

namespace {

constexpr int kIdUsuario = 10001;
constexpr int kIdIniciarSesion = 10005;
constexpr int kIdPassword = 10005;
constexpr int kIdPreferencias = 10006;

[[noreturn]] void Rechaza(const char* titulo, const char* mensaje) {
  wxMessageBox(wxString::FromUTF8(mensaje), wxString::FromUTF8(titulo), wxOK | wxICON_ERROR);
  EndProcess(0);
}

// What the server says to a user saved inactive (fverificausuario).
const char* const kUsuarioInactivo = "Su usuario no está activo en el sistema";

[[noreturn]] void Inactivo() {
  TraceLine("Activo 0");
  Rechaza("ERROR DE USUARIO", "\n EL USUARIO NO ESTA ACTIVO, VERIFIQUE !!!\n\n");
}

// A check's answer: column 0 of row 0 read as an integer; no row refuses.
int Respuesta(int filas) {
  int valor = filas > 0 ? CellInt(0, 0) : 0;
  ClearResult();
  return valor;
}

}  // namespace

MyLoginDialog::MyLoginDialog(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "VESKO", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER) {
  auto* raiz = new wxBoxSizer(wxVERTICAL);

  wxToolBar* barra = CreaBarra(this);
  const wxString iniciar = wxString::FromUTF8(" Iniciar Sesión");
  barra->AddTool(kIdIniciarSesion, iniciar, ImagenPrograma("tool_sesion"), iniciar);
  barra->AddSeparator();
  barra->AddTool(kIdPreferencias, " Preferencias", ImagenPrograma("tool_preferencias"), " Preferencias");
  barra->Realize();
  raiz->Add(barra, 0, wxEXPAND);

  auto* grupo = new wxStaticBoxSizer(wxVERTICAL, this);
  auto* rejilla = new wxFlexGridSizer(2, 0, 0);
  usuario = AgregaCampo(this, rejilla, kIdUsuario, "Usuario:", gUsuarioLogin, 150);
  password = AgregaCampo(this, rejilla, kIdPassword, "Password:", wxEmptyString, 150, 0,
                         wxTE_PASSWORD | wxTE_PROCESS_ENTER);
  grupo->Add(rejilla, 0, wxALIGN_CENTER_HORIZONTAL);
  raiz->Add(grupo, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 2);

  SetSizerAndFit(raiz);
  Centre();
  password->SetFocus();

  Bind(wxEVT_TOOL, &MyLoginDialog::OnIniciarSesion, this, kIdIniciarSesion);
  Bind(wxEVT_TOOL, &MyLoginDialog::OnPreferencias, this, kIdPreferencias);
  password->Bind(wxEVT_TEXT_ENTER, &MyLoginDialog::OnIniciarSesion, this);

  for (int i = 0; i < 5; ++i) BorraArchivosTemporales(CarpetaTrabajo());
  intentos = 0;
}

void MyLoginDialog::OnPreferencias(wxCommandEvent&) {
  dlgPreferencias preferencias(this);
  preferencias.ShowModal();
}

void MyLoginDialog::OnIniciarSesion(wxCommandEvent&) {
  try {
    IniciarSesion();
  } catch (const AppError& e) {
    // No half-open session: whatever failed, the connection is closed.
    gConectado = false;
    CloseConnection();
    wxMessageBox(e.Message(), wxString::FromUTF8("Conexión"), wxOK | wxICON_ERROR);
  }
}

void MyLoginDialog::IniciarSesion() {
  // Logins are lower case, as the users editor saves them: the name is found
  // whatever case is typed.
  gUsuarioLogin = usuario->GetValue().Strip(wxString::both).Lower();
  SetReconnectHook(nullptr);
  SetPasswordPrompt(nullptr);
  if (gConectado) {
    CloseConnection();
    gConectado = false;
  }
  TraceLine("gIntentos " + std::to_string(gIntentos));

  AbreConexion();
  FijaRutaBusqueda();

  Sucursal sucursal;
  sucursal.Reset();
  Usuario usuarioSesion;
  try {
    sucursal.LoadByText(gSucursalLogin.Upper());
    usuarioSesion.serie.Set(Usuario::FindSerie(usuarioSesion.serie.c_str(), gUsuarioLogin));
    usuarioSesion.LoadBySerie();
  } catch (const AppError& e) {
    // The server answers nothing, not even the branch, to a user saved
    // inactive whose login role still connects: that refusal is the login's
    // own "not active" box.
    if (e.Message() == wxString::FromUTF8(kUsuarioInactivo)) Inactivo();
    throw;
  }
  gNombreSucursal = sucursal.nombre.Wx();
  gRazonSocial = sucursal.razonsocial.Wx();
  gRFC = sucursal.rfc.Wx();
  gSucursalId = sucursal.sucursalid;
  gHomoclave = sucursal.homoclave.Wx();
  gNivelOperacion = sucursal.niveloperaciones;
  gIntentos = sucursal.intentosfallidos;
  gTasaIVA = sucursal.tasaiva / 100.0;

  gUsuario = usuarioSesion.serie.Wx();
  if (!usuarioSesion.activo) Inactivo();
  gConectado = true;

  if (Respuesta(ExecRead(Sql("select * from fversionvalida(%i,'%s');", gSucursalId, gVersion), Echo::None)) == 0)
    Rechaza("ERROR EN VERSION",
            "\nLA VERSION CON LA QUE INTENTA ACCEDER ES INCORRECTA\n\n¡¡¡ VERIFIQUE CON EL ADMINISTRADOR DEL "
            "SISTEMA !!!\n\n\nGRACIAS POR UTILIZAR VESKO.");
  if (Respuesta(ExecRead(Sql("select serverdate('%.10s');", Fecha::Today().iso), Echo::None)) == 0) {
    wxMessageBox("La fecha de TU computadora NO COINCIDE con la del SERVIDOR", "ERROR EN FECHA",
                 wxOK | wxICON_ERROR);
    CloseConnection();
    EndProcess(0);
  }
  if (Respuesta(ExecRead(Sql("select * from flogin(%i, '%s');", gSucursalId, gUsuario), Echo::Bare)) == 0)
    Rechaza("ERROR DE SESION", "\nDEMASIADAS SESIONES EN LA BASE DE DATOS,\n\n VERIFIQUE !!!");

  sesionAbierta = true;
  // A connection opened again after a loss is a new server process: it gets
  // the session's search path and its own session row, like this login. If
  // the server no longer takes the session's password, the person types it.
  SetPasswordPrompt(&PideClaveReconexion);
  SetReconnectHook([sucursal = gSucursalLogin, sucursalId = gSucursalId, serie = gUsuario] {
    FijaRutaSesion(sucursal);
    if (Respuesta(ExecRead(Sql("select * from flogin(%i, '%s');", sucursalId, serie), Echo::Bare)) == 0)
      throw AppError("DEMASIADAS SESIONES EN LA BASE DE DATOS: cierre otra sesión e intente de nuevo.");
  });
  Close();
}

// Opens gConexion with the typed name and password. A refused connection
// counts; at the limit the user is locked and the process ends.
void MyLoginDialog::AbreConexion() {
  try {
    // An empty password would let the client library fall back to one kept
    // in the environment: it is refused like a wrong one.
    if (password->GetValue().empty()) throw AppError(wxString::FromUTF8("No se escribió la contraseña."));
    OpenConnection(gServidor, gPuerto, gBD, gUsuarioLogin, password->GetValue());
  } catch (const AppError&) {
    ++intentos;
    TraceLine("Intentos " + std::to_string(intentos));
    if (intentos < gIntentos) throw;
    BloqueaUsuario();
  }
}

void MyLoginDialog::FijaRutaBusqueda() { FijaRutaSesion(gSucursalLogin); }

void FijaRutaSesion(const wxString& sucursal) {
  const wxString ruta = "public, " + sucursal;
  ExecCommand("BEGIN;");
  ExecRead(Sql("select set_config(cast('search_path' as varchar),"
               "                                       "
               "cast('%s' as varchar),"
               "                                                "
               "cast('f' as bool));",
               ruta),
           Echo::None);
  ClearResult();
  ExecCommand("COMMIT;");
}

// The lock goes through a role that may only run the lock function; its
// name and password come from the configuration ("/Bloqueo"), never from
// the program. A failure here is reported like any other and the dialog
// stays open; the next refused connection tries again.
void MyLoginDialog::BloqueaUsuario() {
  wxString rol, clave;
  ReadBloqueoConfig(rol, clave);
  if (rol.empty())
    throw AppError(wxString::FromUTF8(
        "No se pudo bloquear al usuario: falta la cuenta de bloqueo (/Bloqueo) en la configuración."));
  OpenConnection(gServidor, gPuerto, gBD, rol, clave);
  FijaRutaBusqueda();
  ExecRead(Sql("select * from uusuarioenpostgresbloqueacontrasena('%s');", gUsuarioLogin), Echo::Bare);
  ClearResult();
  CloseConnection();
  Rechaza("ERROR DE SESION", "\nLIMITE DE INTENTOS SUPERADO , VERIFIQUE !!!");
}

bool PideClaveReconexion(const wxString& usuario, const wxString& motivo, wxString& password) {
  wxString texto = wxString::FromUTF8(
      "Se perdió la conexión con el servidor y, al volver a conectar, el servidor no aceptó la contraseña "
      "de la sesión (quizá se cambió en otra copia del programa).");
  if (!motivo.empty()) texto += "\n\n" + motivo;
  texto += wxString::Format(wxString::FromUTF8("\n\nEscriba la contraseña de %s para continuar; con Cancelar la "
                                               "operación no se realiza."),
                            usuario);
  wxPasswordEntryDialog caja(nullptr, texto, wxString::FromUTF8(kTituloClaveReconexion));
  if (caja.ShowModal() != wxID_OK) return false;
  password = caja.GetValue();
  return true;
}

void BorraArchivosTemporales(const wxString& carpeta) {
  if (carpeta.empty() || !wxDirExists(carpeta)) return;
  // The reports' "|" exports the program noted as its own; any other CSV
  // (a payment-order file for the bank, a file to upload) is a user's.
  RemoveNotedExports(carpeta);
  // The workbooks the spreadsheet opened in their place.
  RemoveSpreadsheetViews(carpeta);
  static const char* const kPatrones[] = {"cc0*.pdf", "ci0*.pdf", "pi0*.pdf", "si0*.pdf", "ta0*.pdf", "ver0*.pdf"};
  std::vector<wxString> lista;
  wxDir dir(carpeta);
  if (!dir.IsOpened()) return;
  for (const char* patron : kPatrones) {
    wxString nombre;
    for (bool hay = dir.GetFirst(&nombre, patron, wxDIR_FILES); hay; hay = dir.GetNext(&nombre))
      lista.push_back(wxFileName(carpeta, nombre).GetFullPath());
    for (const wxString& archivo : lista) {
      if (wxFileExists(archivo) && !wxRemoveFile(archivo)) return;
      TraceLine(archivo.utf8_string());
    }
  }
}
