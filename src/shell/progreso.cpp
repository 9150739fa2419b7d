#include "shell/progreso.h"

#include <algorithm>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/eventfilter.h>
#include <wx/evtloop.h>
#include <wx/grid.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/utils.h>
#include <wx/weakref.h>
#include <wx/textctrl.h>
#include <wx/toplevel.h>

#include "data/db.h"
#include "data/error.h"
#include "pdf/pdf_document.h"

namespace {

using Reloj = std::chrono::steady_clock;

std::function<void(CajaProgreso&)> gHook;

// The name and window of the innermost NombreProgreso.
wxWindow* gVentana = nullptr;
wxString gNombre;
// The work of the outermost NombreProgreso: whether there is one, when it
// began, and whether a call of it showed the box.
bool gEnTrabajo = false;
Reloj::time_point gInicio;
bool gMostrada = false;

// The box of the call being watched, and the windows it disabled.
CajaProgreso* gCaja = nullptr;
wxWindowDisabler* gDeshabilita = nullptr;

// The program's own long pieces of work running now.
int gTrabajos = 0;

// The box on screen now (a call's or the program's own work's).
CajaProgreso* gCajaEnPantalla = nullptr;

// The window of the last command or key the program handled (a button, a
// tool, an accelerator such as F10, a grid's click): the window the user is
// working in, even when the desktop has not given it the focus back yet (a
// question box just closed) or not shown it yet; and whether it showed then.
// A window hidden since (a dialog that closed) is no longer the user's.
wxWeakRef<wxWindow> gVentanaDelUsuario;
bool gVentanaDelUsuarioVisible = false;

class VentanaDelUsuario : public wxEventFilter {
 public:
  int FilterEvent(wxEvent& e) override {
    // What the user does (not the focus moving, windows made or destroyed,
    // the toolkit asking whether a command is enabled).
    const wxEventType tipo = e.GetEventType();
    if (tipo != wxEVT_MENU && tipo != wxEVT_BUTTON && tipo != wxEVT_COMBOBOX && tipo != wxEVT_CHECKBOX &&
        tipo != wxEVT_TEXT_ENTER && tipo != wxEVT_CHAR_HOOK && tipo != wxEVT_KEY_DOWN && tipo != wxEVT_LEFT_DOWN &&
        tipo != wxEVT_GRID_CELL_LEFT_CLICK && tipo != wxEVT_GRID_CELL_LEFT_DCLICK && tipo != wxEVT_GRID_CELL_CHANGED)
      return Event_Skip;
    auto* w = dynamic_cast<wxWindow*>(e.GetEventObject());
    wxWindow* ventana = w ? wxGetTopLevelParent(w) : nullptr;
    // The box's own "Cancelar" is no window of the user's work.
    if (ventana && !dynamic_cast<CajaProgreso*>(ventana)) {
      gVentanaDelUsuario = ventana;
      gVentanaDelUsuarioVisible = ventana->IsShown();
    }
    return Event_Skip;
  }
};

// Lets the toolkit deliver the events of `categorias` now, `ventana` alone
// taking input: inside the program's event loop, or one of its own where
// none runs yet (a window made at start-up, the tests).
void Cede(wxWindow* ventana, long categorias) {
  if (!wxTheApp) return;
  const wxEventLoopGuarantor bucle;
  wxTheApp->SafeYieldFor(ventana, categorias);
}

wxString Agrupado(long n) {
  wxString digitos = wxString::Format("%ld", n < 0 ? -n : n), out;
  for (size_t i = 0; i < digitos.size(); ++i) {
    if (i && (digitos.size() - i) % 3 == 0) out += ',';
    out += digitos[i];
  }
  return n < 0 ? "-" + out : out;
}

// The program's window the desktop made the active one, if any. A window
// the box disabled counts too: clicked, it becomes active without taking
// the focus, so the focus alone would not tell.
wxWindow* VentanaActivaDelPrograma() {
  for (wxWindow* w : wxTopLevelWindows) {
    auto* t = dynamic_cast<wxTopLevelWindow*>(w);
    if (t && t->IsShown() && t->IsActive()) return t;
  }
  return nullptr;
}

wxWindow* VentanaActiva() {
  wxWindow* w = gVentanaDelUsuario.get();
  if (w && (w->IsBeingDeleted() || (gVentanaDelUsuarioVisible && !w->IsShown()))) w = nullptr;
  if (!w) w = wxGetActiveWindow();
  if (!w && wxTheApp) w = wxTheApp->GetTopWindow();
  return w ? wxGetTopLevelParent(w) : nullptr;
}

// A box over `ventana` (or the window the user works in), with the other
// windows disabled until it goes.
CajaProgreso* AbreCaja(wxWindow* ventana, const wxString& nombre, wxWindowDisabler*& deshabilita) {
  wxWindow* padre = ventana ? wxGetTopLevelParent(ventana) : VentanaActiva();
  wxString titulo = nombre;
  if (titulo.empty() && padre) titulo = padre->GetLabel();
  wxWindow* foco = wxWindow::FindFocus();
  auto* caja = new CajaProgreso(padre, titulo);
  caja->focoAnterior = foco;
  deshabilita = new wxWindowDisabler(caja);
  caja->Show();
  caja->Raise();
  return caja;
}

void CierraCaja(CajaProgreso*& caja, wxWindowDisabler*& deshabilita) {
  wxWindow* foco = caja ? caja->focoAnterior.get() : nullptr;
  if (caja) {
    caja->Hide();
    // The desktop takes the box off the screen now, not when the program
    // next waits for the user (a PDF rendered after the call would leave
    // it there, frozen).
    Cede(caja, wxEVT_CATEGORY_UI);
  }
  delete deshabilita;
  deshabilita = nullptr;
  if (caja) {
    delete caja;
    caja = nullptr;
  }
  // The window the user worked in takes its keys again at once.
  if (foco && !foco->IsBeingDeleted() && foco->IsShownOnScreen() && foco->IsEnabled() &&
      wxWindow::FindFocus() != foco)
    foco->SetFocus();
}

bool EsperaLlamada(double segundos) {
  if (!wxTheApp) return true;
  if (!gCaja) gCaja = AbreCaja(gVentana, gNombre, gDeshabilita);
  if (gEnTrabajo) {
    gMostrada = true;
    segundos = std::chrono::duration<double>(Reloj::now() - gInicio).count();
  }
  gCaja->Muestra(segundos);
  return !gCaja->cancelada;
}

void FinLlamada() { CierraCaja(gCaja, gDeshabilita); }

}  // namespace

CajaProgreso::CajaProgreso(wxWindow* parent, const wxString& titulo)
    : wxDialog(parent, wxID_ANY, "Procesando", wxDefaultPosition, wxDefaultSize, wxCAPTION) {
  auto* raiz = new wxBoxSizer(wxVERTICAL);
  // The name in bold, whole: the desktop measures a label's own letters
  // only once it is on screen, after the box took its size ("R08 D0841
  // Desagregado de depósitos de socios" lost its last letters), so its
  // room is measured here in bold, with a pixel each side for the letters'
  // fractions.
  nombre = new wxStaticText(this, wxID_ANY, titulo);
  nombre->SetFont(nombre->GetFont().Bold());
  const wxSize medida = nombre->GetTextExtent(titulo);
  nombre->SetMinSize(wxSize(medida.x + 2, std::max(medida.y, nombre->GetBestSize().y)));
  raiz->Add(nombre, 0, wxALL, 8);
  tiempo = new wxStaticText(this, wxID_ANY, "Tiempo transcurrido: 0:00");
  raiz->Add(tiempo, 0, wxLEFT | wxRIGHT, 8);
  // Room for the longest count, so the box never resizes as it grows.
  filas = new wxStaticText(this, wxID_ANY, "Filas escritas: 10,000,000 de 10,000,000");
  raiz->Add(filas, 0, wxALL, 8);
  cancelar = new wxButton(this, wxID_CANCEL, "Cancelar");
  raiz->Add(cancelar, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 8);
  SetSizerAndFit(raiz);
  SetMinSize(wxSize(std::max(GetSize().x, 360), GetSize().y));
  SetSize(GetMinSize());
  filas->SetLabel(wxString());
  CentreOnParent();
  gCajaEnPantalla = this;
  cancelar->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
    cancelada = true;
    cancelar->SetLabel("Cancelando...");
    cancelar->Disable();
  });
  Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& e) {
    // Closing the box is "Cancelar"; the work closes it.
    if (e.CanVeto()) e.Veto();
    cancelada = true;
  });
}

CajaProgreso::~CajaProgreso() {
  if (gCajaEnPantalla == this) gCajaEnPantalla = nullptr;
}

void CajaProgreso::AlFrente() {
  if (!IsShown()) Show();
  Raise();
}

void CajaProgreso::Muestra(double segundos, long filasEscritas, long filasTotal) {
  wxString cuenta;
  if (filasEscritas >= 0)
    cuenta = filasTotal >= 0 ? wxString::Format("Filas escritas: %s de %s", Agrupado(filasEscritas), Agrupado(filasTotal))
                             : wxString::Format("Filas escritas: %s", Agrupado(filasEscritas));
  MuestraCuenta(segundos, cuenta);
}

void CajaProgreso::MuestraCuenta(double segundos, const wxString& cuenta) {
  const long s = static_cast<long>(segundos);
  tiempo->SetLabel(wxString::Format("Tiempo transcurrido: %ld:%02ld", s / 60, s % 60));
  if (!cuenta.empty()) filas->SetLabel(cuenta);
  // The box stays in front of the program's windows for the whole wait: a
  // click on one of them (the main window's close button, say) brings that
  // window up, and the box would go on waiting behind it, "Cancelar" out
  // of reach. So whenever another window of the program becomes the active
  // one, the box comes back over it; another program's window is left alone.
  wxWindow* activa = VentanaActivaDelPrograma();
  if (activa && activa != this && activa != ultimaActiva_) AlFrente();
  ultimaActiva_ = activa;
  if (gHook) gHook(*this);
  // Drawing, the timers (the main window's clock, whose checks wait while
  // a call or the program's work runs) and the box's own button; the
  // disabled windows take no input.
  Cede(this, wxEVT_CATEGORY_UI | wxEVT_CATEGORY_USER_INPUT | wxEVT_CATEGORY_TIMER);
}

void InstalaProgresoLlamadas() {
  SetVigiaLlamadas({EsperaLlamada, FinLlamada});
  // Once for the program's life: the filter is never destroyed.
  static wxEventFilter* filtro = [] {
    auto* f = new VentanaDelUsuario;
    wxEvtHandler::AddFilter(f);
    return f;
  }();
  (void)filtro;
}

NombreProgreso::NombreProgreso(wxWindow* ventana, const wxString& nombre)
    : ventanaAnterior_(gVentana), nombreAnterior_(gNombre), externa_(!gEnTrabajo) {
  gVentana = ventana;
  gNombre = nombre;
  if (externa_) {
    gEnTrabajo = true;
    gInicio = Reloj::now();
    gMostrada = false;
  }
}

NombreProgreso::~NombreProgreso() {
  gVentana = ventanaAnterior_;
  gNombre = nombreAnterior_;
  if (externa_) {
    gEnTrabajo = false;
    gMostrada = false;
  }
}

// ---------------------------------------------------------------- the program's own work

ProgresoTrabajo::ProgresoTrabajo(wxWindow* ventana, const wxString& nombre, const wxString& cancelada)
    : ventana_(ventana),
      nombre_(nombre),
      cancelada_(cancelada),
      inicio_(gEnTrabajo ? gInicio : Reloj::now()),
      ultima_(inicio_),
      yaMostrada_(gEnTrabajo && gMostrada) {
  ++gTrabajos;
}

ProgresoTrabajo::~ProgresoTrabajo() {
  CierraCaja(caja_, deshabilita_);
  --gTrabajos;
}

void ProgresoTrabajo::Avanza(const std::function<wxString()>& cuenta, bool ahora) {
  if (!wxTheApp) return;
  const auto momento = Reloj::now();
  const double segundos = std::chrono::duration<double>(momento - inicio_).count();
  if (!caja_) {
    if (!yaMostrada_ && segundos < MomentoEspera()) return;
    caja_ = AbreCaja(ventana_, nombre_, deshabilita_);
  } else if (!ahora && std::chrono::duration<double>(momento - ultima_).count() < 0.1) {
    return;
  }
  ultima_ = momento;
  caja_->MuestraCuenta(segundos, cuenta());
  if (caja_->cancelada) throw OperacionCancelada(cancelada_);
}

ProgresoFilas::ProgresoFilas(wxWindow* ventana, const wxString& nombre, long total)
    : ProgresoTrabajo(ventana, nombre, wxString::FromUTF8("Se canceló la escritura del archivo: no se generó.")),
      total_(total) {}

void ProgresoFilas::Avanza(long escritas) {
  ProgresoTrabajo::Avanza([&] {
    return wxString::Format("Filas escritas: %s de %s", Agrupado(escritas), Agrupado(total_));
  });
}

ProgresoPaginas::ProgresoPaginas(wxWindow* ventana, const wxString& nombre, PdfDocument& documento)
    : ProgresoTrabajo(ventana, nombre, wxString::FromUTF8("Se canceló el documento PDF: no se generó.")),
      documento_(documento) {
  documento_.SetProgress([this](int paginas, int total) {
    // The file's writing is a stage of its own: shown as it starts.
    const bool empieza = total > 0 && !escribiendo_;
    escribiendo_ = escribiendo_ || total > 0;
    ProgresoTrabajo::Avanza(
        [&] {
          return total > 0 ? wxString::Format(wxString::FromUTF8("Páginas escritas: %s de %s"), Agrupado(paginas),
                                              Agrupado(total))
                           : wxString::Format(wxString::FromUTF8("Páginas preparadas: %s"), Agrupado(paginas));
        },
        empieza);
  });
}

ProgresoPaginas::~ProgresoPaginas() { documento_.SetProgress(nullptr); }

bool TrabajoEnCurso() { return gTrabajos > 0; }

CajaProgreso* CajaEnPantalla() { return gCajaEnPantalla; }

void SetProgresoHook(std::function<void(CajaProgreso&)> hook) { gHook = std::move(hook); }
