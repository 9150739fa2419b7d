#include "topframe.h"

#include <algorithm>
#include <map>
#include <string>
#include <wx/dcclient.h>
#include <wx/icon.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>

#include "about.h"
#include "cambio_password.h"
#include "config.h"
#include "data/catalogues.h"
#include "data/db.h"
#include "data/records/usuario.h"
#include "help.h"
#include "image_panel.h"
#include "imagenes.h"
#include "login.h"
#include "menu.h"
#include "modales.h"
#include "opciones.h"
#include "permiso.h"
#include "process.h"
#include "progreso.h"
#include "reloj.h"
#include "session.h"

namespace {

bool gActividadPendiente = false;

wxString U(const char* utf8) { return wxString::FromUTF8(utf8); }

void MuestraError(const wxString& texto) {
  RollbackTransaction();
  wxMessageBox(texto, "Error", wxOK | wxICON_ERROR);
}

// The catalogues after a login. Those the server could not give are named in
// a warning: their lists stay empty until the next login.
void CargaCatalogos() {
  LoadCatalogues();
  if (!gCatalogosFallidos.empty())
    wxMessageBox(CatalogueFailureText(), "Aviso", wxOK | wxICON_WARNING);
}

}  // namespace

void MarcaActividad() { gActividadPendiente = true; }

TopFrame::TopFrame()
    : wxFrame(nullptr, wxID_ANY, U("VESKO - Sistema de Gestión Financiera"), wxDefaultPosition, wxSize(1024, 700),
              wxDEFAULT_FRAME_STYLE, "frame"),
      timer(this, kIdTimer) {
  Centre(wxBOTH);
  CreateStatusBar(3, wxSTB_DEFAULT_STYLE, wxID_ANY, "status_line");
  // The clock's field is 80 pixels, or as wide as the time needs in the
  // desktop's font.
  const int reloj = std::max(80, GetStatusBar()->GetTextExtent("00:00:00").GetWidth() + 50);
  const int anchos[3] = {-2, 500, reloj};
  SetStatusWidths(3, anchos);
  Bind(wxEVT_TIMER, &TopFrame::OnTimer, this, kIdTimer);
  Bind(wxEVT_CLOSE_WINDOW, &TopFrame::OnClose, this);
  timer.Start(1000);
  // The status bar says when the server was lost and when it came back.
  SetConnectionStateListener([this](bool conectado) {
    SetStatusText(conectado ? LineaConexion()
                            : U("Sin conexión con el servidor: se reintenta en la siguiente operación"),
                  1);
  });
  SetBackgroundColour(wxColour(255, 255, 255, 255));
  wxBitmap logo = ImagenPrograma("vesko");
  if (logo.IsOk()) {
    wxIcon icono;
    icono.CopyFromBitmap(logo);
    SetIcon(icono);
  }
  BuildMenus();

  gAlertaAbierta = false;
  UpdateStatus();
  {
    wxClientDC dc(this);
    dc.SetFont(*wxSWISS_FONT);
    gAnchoCaracter = dc.GetTextExtent("0").GetWidth();
  }
  ReadLoginConfig();

  static bool registradas = false;
  if (!registradas) {
    RegisterMenuOptions();
    registradas = true;
  }
  ModalesAbiertos::Get().AlCerrar([this] {
    if (cerrandoSesion) CallAfter(&TopFrame::SiguientePasoCierre);
  });
  // A user deactivated while its session is open: the call that finds out
  // says so in its own box; a call of the timer has no box, so the frame
  // says it. Then the session ends as after inactivity.
  SetSessionEndedListener([this] {
    CallAfter([this] {
      if (cerrandoSesion) return;
      if (!ModalesAbiertos::Get().CajaDeMensajeAbierta())
        wxMessageBox(U("Su usuario fue dado de baja o ya no tiene permitido entrar al sistema: la sesión termina."),
                     "ERROR DE SESION", wxOK | wxICON_ERROR);
      CierraPorInactividad();
    });
  });

  {
    MyLoginDialog login(this);
    login.ShowModal();
    SetTitle(Titulo());
    if (!gConectado) EndProcess(1);
  }
  CargaCatalogos();
  CheckPasswordAge();

  auto* sizer = new wxBoxSizer(wxHORIZONTAL);
  sizer->Add(new wxImagePanel(this, "fondo.png", wxBITMAP_TYPE_PNG), 1, wxEXPAND, 0);
  SetSizer(sizer);
}

TopFrame::~TopFrame() {
  timer.Stop();
  SetConnectionStateListener(nullptr);
  SetSessionEndedListener(nullptr);
  ModalesAbiertos::Get().AlCerrar(nullptr);
  CloseHelp();
}

void TopFrame::BuildMenus() {
  auto* barra = new wxMenuBar;
  std::map<std::string, wxMenu*> submenus;
  for (int m = 0; m < kMenus; ++m) {
    auto* menu = new wxMenu;
    for (size_t i = 0; i < kNumOpcionesMenu; ++i) {
      const OpcionMenu& o = kOpcionesMenu[i];
      if (o.menu != m || o.tipo == TipoOpcion::SinMenu) continue;
      wxMenu* destino = menu;
      const std::string ruta = o.submenu;
      size_t inicio = 0;
      while (inicio < ruta.size()) {
        size_t fin = ruta.find('>', inicio);
        if (fin == std::string::npos) fin = ruta.size();
        const std::string clave = std::to_string(m) + "|" + ruta.substr(0, fin);
        auto it = submenus.find(clave);
        if (it == submenus.end()) {
          auto* sub = new wxMenu;
          destino->AppendSubMenu(sub, U(ruta.substr(inicio, fin - inicio).c_str()));
          it = submenus.emplace(clave, sub).first;
        }
        destino = it->second;
        inicio = fin + 1;
      }
      if (o.tipo == TipoOpcion::Separador)
        destino->AppendSeparator();
      else
        destino->Append(o.id, U(o.texto), U(o.ayuda));
    }
    barra->Append(menu, U(kTitulosMenu[m]));
  }
  SetMenuBar(barra);

  for (size_t i = 0; i < kNumOpcionesMenu; ++i) {
    const OpcionMenu& o = kOpcionesMenu[i];
    switch (o.id) {
      case 0:
        break;
      case kIdConectar:
        Bind(wxEVT_MENU, &TopFrame::OnConectar, this, o.id);
        break;
      case kIdSalir:
        Bind(wxEVT_MENU, &TopFrame::OnSalir, this, o.id);
        break;
      case kIdAyuda:
        Bind(wxEVT_MENU, &TopFrame::OnAyuda, this, o.id);
        break;
      case kIdAcerca:
        Bind(wxEVT_MENU, &TopFrame::OnAcerca, this, o.id);
        break;
      default:
        if (o.id >= kPrimerRegulatorio && o.id <= kUltimoRegulatorio)
          Bind(wxEVT_MENU, &TopFrame::OnReporteRegulatorio, this, o.id);
        else
          Bind(wxEVT_MENU, &TopFrame::OnOpcion, this, o.id);
    }
  }
}

wxString TopFrame::LineaConexion() {
  return wxString::Format("Servidor: %s\\\\%s  Usuario: %s  Sucursal: %s", gServidor, gBD, gUsuarioLogin,
                          gSucursalLogin);
}

wxString TopFrame::Titulo() { return gSucursalLogin + " - VESKO ( " + gRazonSocial + " )"; }

// ---------------------------------------------------------------- gate

void TopFrame::OnOpcion(wxCommandEvent& event) {
  const OpcionMenu* opcion = BuscaOpcion(event.GetId());
  if (!opcion) return;
  try {
    if ((opcion->tipo == TipoOpcion::Ventana || opcion->tipo == TipoOpcion::SinMenu) &&
        !PermisoConcedido(opcion->modulo))
      return;
    if (opcion->id == kIdProveedores) gFiltroProveedor.clear();
    if (const AbreOpcion* abre = OpcionRegistrada(opcion->id))
      (*abre)(this);
    else
      AvisoNoDisponible(U(opcion->texto));
  } catch (const AppError& e) {
    MuestraError(e.Message());
  } catch (const std::exception& e) {
    MuestraError(U(e.what()));
  }
}

void TopFrame::OnReporteRegulatorio(wxCommandEvent& event) {
  const int id = event.GetId();
  TraceLine(std::to_string(id));
  const ReporteRegulatorio* reporte = BuscaReporteRegulatorio(id);
  if (!reporte) return;
  try {
    if (!PermisoConcedido(kModuloRegulatorios)) return;
    if (const AbreRegulatorio& abre = RegulatorioRegistrado())
      abre(this, U(reporte->titulo), reporte->horizontal, reporte->funcionPdf, reporte->funcionSiti);
    else
      AvisoNoDisponible(U(reporte->titulo));
  } catch (const AppError& e) {
    MuestraError(e.Message());
  } catch (const std::exception& e) {
    MuestraError(U(e.what()));
  }
}

// ---------------------------------------------------------------- timer

void TopFrame::OnTimer(wxTimerEvent&) { UpdateStatus(); }

void TopFrame::UpdateStatus() {
  const wxString reloj = TextoReloj(AhoraPrograma());
  SetStatusText(reloj, 2);
  EstadoReloj estado;
  // Logged in: a lost connection is opened again by the checks' own calls,
  // so the inactivity logout keeps working once the server is back.
  estado.conectado = gConectado;
  estado.lineaEscrita = lineaConexionEscrita;
  estado.alertaAbierta = gAlertaAbierta;
  estado.hayUsuario = !gUsuario.empty();
  estado.ocupado = cerrandoSesion || gNivelTransaccion > 0 || LlamadaEnCurso() || TrabajoEnCurso() ||
                   ModalesAbiertos::Get().CajaDeMensajeAbierta();
  const DecisionReloj d = DecideReloj(reloj, estado);
  if (d.lineaConexion) {
    TraceLine("Fijando status bar conexion");
    SetStatusText(LineaConexion(), 1);
    lineaConexionEscrita = true;
  }
  if (d.alerta) ChecaAlerta();
  if (d.inactividad) ChecaInactividad();
}

void TopFrame::ChecaAlerta() {
  try {
    int cantidad = 0;
    {
      // A row held by another session skips the check until the next time.
      const LimitesLlamada limites(kLimiteSentencia, "200ms");
      if (CheckModulePermission(gUsuario, kModuloAlertaCobranza) != 1) return;
      const int filas = ExecRead(Sql("select count(*) from ralerta('%s','%s');", gUsuario, Fecha::Today().dmy),
                                 Echo::Bare);
      cantidad = filas > 0 ? CellInt(0, 0) : 0;
      ClearResult();
    }
    TraceLine("Cantidad de atrasos " + std::to_string(cantidad));
    const AbreAlerta& abre = AlertaRegistrada();
    if (cantidad > 0 && abre) {
      gAlertaAbierta = true;
      abre(this, gUsuario);
      gAlertaAbierta = false;  // the window is modal: it has closed
    }
  } catch (const AppError& e) {
    gAlertaAbierta = false;
    TraceLine(std::string("No se pudieron revisar las alertas: ") + e.what());
  }
}

void TopFrame::ChecaInactividad() {
  try {
    // Never waits on a locked session row: skipped, and asked again at the
    // next check.
    const LimitesLlamada limites = LimitesLlamada::Cortos();
    if (gActividadPendiente) {
      ExecRead(Sql("select factividad();"), Echo::Bare);
      ClearResult();
      gActividadPendiente = false;
    }
    const int filas = ExecRead(Sql("select * from sinactividad('%s', %i);", gUsuario, gSucursalId), Echo::Bare);
    if (filas == 0 || CellIsNull(0, 0) || CellIsNull(0, 1)) {
      ClearResult();
      TraceLine("Inactividad sin respuesta del servidor");
      return;
    }
    const int minutos = CellInt(0, 0);
    const int limite = CellInt(0, 1);
    ClearResult();
    TraceLine("Inactividad en minutos " + std::to_string(minutos));
    if (minutos < limite) return;
  } catch (const AppError& e) {
    TraceLine(std::string("No se pudo revisar la inactividad: ") + e.what());
    return;
  }
  wxMessageBox("\nSESION CERRADA POR INACTIVIDAD,\n\n VUELVA A INICIAR !!!", "ERROR DE SESION",
               wxOK | wxICON_ERROR);
  CierraPorInactividad();
}

// The windows open over the frame are ended one at a time, innermost
// first: each next step runs once the window ended before it has left its
// modal loop. Then the frame closes (the "/Login" values are not written).
void TopFrame::CierraPorInactividad() {
  cerrandoSesion = true;
  timer.Stop();
  SiguientePasoCierre();
}

void TopFrame::SiguientePasoCierre() {
  const std::vector<wxDialog*> abiertos = ModalesAbiertos::Get().Abiertos();
  if (!abiertos.empty()) {
    // A message box cannot be ended from here: the step runs again when
    // the user has answered it.
    if (ModalesAbiertos::Get().CajaDeMensajeAbierta()) return;
    abiertos.back()->EndModal(wxID_CANCEL);
    return;
  }
  ModalesAbiertos::Get().AlCerrar(nullptr);
  Close(true);
}

// ---------------------------------------------------------------- commands

void TopFrame::CheckPasswordAge() {
  try {
    const int filas = ExecRead(Sql("select * from scambiopassword('%s', %i);", gUsuario, gSucursalId), Echo::Bare);
    if (filas == 0) {
      ClearResult();
      return;
    }
    const int dias = CellInt(0, 0);
    const int limite = CellInt(0, 1);
    ClearResult();
    TraceLine("Cambio de contraseña " + std::to_string(dias));
    if (dias < limite) return;
  } catch (const AppError& e) {
    TraceLine(std::string("No se pudo revisar la edad de la contraseña: ") + e.what());
    return;
  }
  // A due change cannot be skipped: closing the window ends the session.
  dlgCambioPassword cambio(this);
  cambio.ShowModal();
  if (cambio.cambiada) return;
  wxMessageBox(U("La contraseña debe cambiarse para continuar: la sesión termina."), U("Cambio de contraseña"),
               wxOK | wxICON_ERROR);
  gConectado = false;
  EndProcess(1);
}

void TopFrame::OnConectar(wxCommandEvent&) {
  bool nueva = false;
  {
    MyLoginDialog login(this);
    login.ShowModal();
    nueva = login.sesionAbierta;
  }
  if (nueva) {
    CargaCatalogos();
    CheckPasswordAge();
  }
  SetStatusText(LineaConexion(), 1);
  SetTitle(Titulo());
}

void TopFrame::OnSalir(wxCommandEvent&) {
  timer.Stop();
  WriteLoginConfig();
  CloseHelp();
  Close(true);
}

void TopFrame::OnClose(wxCloseEvent& event) {
  // While a call waits for the server (or the program's own long work
  // runs) the program stays: its progress box, with "Cancelar", comes back
  // in front, and the status bar says why the window did not close.
  if (event.CanVeto() && (LlamadaEnCurso() || TrabajoEnCurso())) {
    event.Veto();
    SetStatusText(U("Espere a que termine la operación en curso, o pulse \"Cancelar\", para cerrar el programa"), 0);
    if (CajaProgreso* caja = CajaEnPantalla()) caja->AlFrente();
    return;
  }
  event.Skip();
}

void TopFrame::OnAyuda(wxCommandEvent&) { ShowHelpContents(); }

void TopFrame::OnAcerca(wxCommandEvent&) {
  wxVeskoAbout acerca(this, wxGetTranslation("About "), wxSize(400, 300));
  acerca.appName = "Sistema Vesko";
  acerca.version = gVersion;
  acerca.notice = wxString::Format(U("© %d Vesko Sistemas.\nTodos los derechos reservados."),
                                   wxDateTime::Now().GetYear());
  acerca.buildInfo = wxString::Format("%s", wxGetTranslation(
      U("Autor: Equipo de desarrollo Vesko,\nsistemas para cajas de ahorro y préstamo.")));
  acerca.picture->SetBitmap(ImagenPrograma("acerca"));
  acerca.ApplyInfo();
  acerca.ShowModal();
}
