#include "shell/progreso.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include "data/db.h"
#include "data/error.h"

namespace {

std::function<void(CajaProgreso&)> gHook;

// The name and window of the innermost NombreProgreso.
wxWindow* gVentana = nullptr;
wxString gNombre;

// The box of the call being watched, and the windows it disabled.
CajaProgreso* gCaja = nullptr;
wxWindowDisabler* gDeshabilita = nullptr;

wxString Agrupado(long n) {
  wxString digitos = wxString::Format("%ld", n < 0 ? -n : n), out;
  for (size_t i = 0; i < digitos.size(); ++i) {
    if (i && (digitos.size() - i) % 3 == 0) out += ',';
    out += digitos[i];
  }
  return n < 0 ? "-" + out : out;
}

wxWindow* VentanaActiva() {
  wxWindow* w = wxGetActiveWindow();
  if (!w && wxTheApp) w = wxTheApp->GetTopWindow();
  return w ? wxGetTopLevelParent(w) : nullptr;
}

// A box over `ventana` (or the active window), with the other windows
// disabled until it goes.
CajaProgreso* AbreCaja(wxWindow* ventana, const wxString& nombre, wxWindowDisabler*& deshabilita) {
  wxWindow* padre = ventana ? wxGetTopLevelParent(ventana) : VentanaActiva();
  wxString titulo = nombre;
  if (titulo.empty() && padre) titulo = padre->GetLabel();
  auto* caja = new CajaProgreso(padre, titulo);
  deshabilita = new wxWindowDisabler(caja);
  caja->Show();
  caja->Raise();
  return caja;
}

void CierraCaja(CajaProgreso*& caja, wxWindowDisabler*& deshabilita) {
  delete deshabilita;
  deshabilita = nullptr;
  if (caja) {
    caja->Hide();
    delete caja;
    caja = nullptr;
  }
}

bool EsperaLlamada(double segundos) {
  if (!wxTheApp) return true;
  if (!gCaja) gCaja = AbreCaja(gVentana, gNombre, gDeshabilita);
  gCaja->Muestra(segundos);
  return !gCaja->cancelada;
}

void FinLlamada() { CierraCaja(gCaja, gDeshabilita); }

}  // namespace

CajaProgreso::CajaProgreso(wxWindow* parent, const wxString& titulo)
    : wxDialog(parent, wxID_ANY, "Procesando", wxDefaultPosition, wxDefaultSize, wxCAPTION) {
  auto* raiz = new wxBoxSizer(wxVERTICAL);
  // The font first, so the label is measured in bold and shows whole.
  nombre = new wxStaticText(this, wxID_ANY, wxString());
  nombre->SetFont(nombre->GetFont().Bold());
  nombre->SetLabel(titulo);
  nombre->InvalidateBestSize();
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

void CajaProgreso::Muestra(double segundos, long filasEscritas, long filasTotal) {
  const long s = static_cast<long>(segundos);
  tiempo->SetLabel(wxString::Format("Tiempo transcurrido: %ld:%02ld", s / 60, s % 60));
  if (filasEscritas >= 0)
    filas->SetLabel(filasTotal >= 0 ? wxString::Format("Filas escritas: %s de %s", Agrupado(filasEscritas),
                                                       Agrupado(filasTotal))
                                    : wxString::Format("Filas escritas: %s", Agrupado(filasEscritas)));
  if (gHook) gHook(*this);
  // Drawing and the box's own button; the disabled windows take no input.
  if (wxTheApp) wxTheApp->SafeYieldFor(this, wxEVT_CATEGORY_UI | wxEVT_CATEGORY_USER_INPUT);
}

void InstalaProgresoLlamadas() { SetVigiaLlamadas({EsperaLlamada, FinLlamada}); }

NombreProgreso::NombreProgreso(wxWindow* ventana, const wxString& nombre)
    : ventanaAnterior_(gVentana), nombreAnterior_(gNombre) {
  gVentana = ventana;
  gNombre = nombre;
}

NombreProgreso::~NombreProgreso() {
  gVentana = ventanaAnterior_;
  gNombre = nombreAnterior_;
}

ProgresoFilas::ProgresoFilas(wxWindow* ventana, const wxString& nombre, long total)
    : ventana_(ventana), nombre_(nombre), total_(total), inicio_(std::chrono::steady_clock::now()), ultima_(inicio_) {}

ProgresoFilas::~ProgresoFilas() { CierraCaja(caja_, deshabilita_); }

void ProgresoFilas::Avanza(long escritas) {
  if (!wxTheApp) return;
  const auto ahora = std::chrono::steady_clock::now();
  const double segundos = std::chrono::duration<double>(ahora - inicio_).count();
  if (!caja_) {
    if (segundos < MomentoEspera()) return;
    caja_ = AbreCaja(ventana_, nombre_, deshabilita_);
  } else if (std::chrono::duration<double>(ahora - ultima_).count() < 0.1) {
    return;
  }
  ultima_ = ahora;
  caja_->Muestra(segundos, escritas, total_);
  if (caja_->cancelada) throw OperacionCancelada(wxString::FromUTF8("Se canceló la escritura del archivo: no se generó."));
}

void SetProgresoHook(std::function<void(CajaProgreso&)> hook) { gHook = std::move(hook); }
