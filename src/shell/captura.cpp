#include "captura.h"

#include <dlfcn.h>

#include <wx/app.h>
#include <wx/clipbrd.h>
#include <wx/combo.h>
#include <wx/datectrl.h>
#include <wx/dateevt.h>
#include <wx/dataobj.h>
#include <wx/event.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>
#include <wx/textctrl.h>
#include <wx/toplevel.h>
#include <wx/weakref.h>

#include "data/error.h"

namespace {

// The box of the desktop's picker where the date is typed.
wxComboCtrl* CajaDeFecha(const wxDatePickerCtrl* picker) {
  for (wxWindow* hijo : picker->GetChildren())
    if (auto* caja = dynamic_cast<wxComboCtrl*>(hijo)) return caja;
  return nullptr;
}

// The format the picker shows and reads its dates in: the locale's short
// date, with four-digit years when the picker shows the century.
wxString FormatoDe(const wxDatePickerCtrl* picker) {
  wxString formato = wxLocale::GetOSInfo(wxLOCALE_SHORT_DATE_FMT);
  if (picker->HasFlag(wxDP_SHOWCENTURY)) formato.Replace("%y", "%Y");
  return formato;
}

// Empty when the text typed in the picker is the date it holds (or no date
// in a picker that allows none); otherwise the box that refuses it.
wxString RechazoDeFecha(const wxDatePickerCtrl* picker) {
  const wxComboCtrl* caja = CajaDeFecha(picker);
  if (!caja) return wxString();
  const wxString texto = caja->GetValue();
  const wxDateTime tiene = picker->GetValue();
  if (texto.Strip(wxString::both).empty() && picker->HasFlag(wxDP_ALLOWNONE) && !tiene.IsValid())
    return wxString();
  wxDateTime leida;
  wxString::const_iterator fin;
  if (leida.ParseFormat(texto, FormatoDe(picker), &fin) && fin == texto.end() && leida.IsValid() &&
      tiene.IsValid() && leida.IsSameDate(tiene))
    return wxString();
  const wxString vuelve =
      tiene.IsValid() ? wxString::FromUTF8("; el campo vuelve a ") + tiene.Format(FormatoDe(picker)) + "." : ".";
  if (leida.IsValid() && fin == texto.end())
    return wxString::FromUTF8("La fecha \"") + texto + wxString::FromUTF8("\" está fuera de las que admite el campo") +
           vuelve;
  return wxString::FromUTF8("La fecha \"") + texto +
         wxString::FromUTF8("\" no es una fecha válida (escriba día/mes/año, por ejemplo 28/02/2026)") + vuelve;
}

void MuestraError(wxWindow* control, const wxString& texto) {
  wxMessageBox(texto, "Error", wxOK | wxICON_ERROR, control ? wxGetTopLevelParent(control) : nullptr);
}

// The most characters a single-line box takes (0: no limit, or not known).
// The toolkit keeps the limit in the desktop's entry, which wxWidgets does
// not read back; its library is loaded with the program.
int MaximoDe(wxTextCtrl* t) {
  using Maximo = int (*)(void*);
  using EsDeTipo = int (*)(void*, unsigned long);
  using Tipo = unsigned long (*)();
  static auto maximo = reinterpret_cast<Maximo>(dlsym(RTLD_DEFAULT, "gtk_entry_get_max_length"));
  static auto esDeTipo = reinterpret_cast<EsDeTipo>(dlsym(RTLD_DEFAULT, "g_type_check_instance_is_a"));
  static auto tipoEntrada = reinterpret_cast<Tipo>(dlsym(RTLD_DEFAULT, "gtk_entry_get_type"));
  if (!maximo || !esDeTipo || !tipoEntrada || !t->GetHandle()) return 0;
  if (!esDeTipo(t->GetHandle(), tipoEntrada())) return 0;
  return maximo(t->GetHandle());
}

// The characters of text on the clipboard; 0 when there is none.
size_t LargoPortapapeles() {
  size_t largo = 0;
  if (wxTheClipboard->Open()) {
    if (wxTheClipboard->IsSupported(wxDF_UNICODETEXT)) {
      wxTextDataObject datos;
      if (wxTheClipboard->GetData(datos)) largo = datos.GetText().length();
    }
    wxTheClipboard->Close();
  }
  return largo;
}

// The desktop refuses a whole insertion that would pass a box's limit and
// tells only the program: the person is told here, after the insertion has
// ended (the clipboard is read outside the desktop's own paste).
void AlExcederMaximo(wxCommandEvent& e) {
  auto* t = dynamic_cast<wxTextCtrl*>(e.GetEventObject());
  if (!t) return;
  static bool pendiente = false;
  if (pendiente) return;
  pendiente = true;
  const size_t tenia = e.GetString().length();
  const int maximo = MaximoDe(t);
  wxWeakRef<wxTextCtrl> caja(t);
  t->CallAfter([caja, tenia, maximo] {
    pendiente = false;
    if (!caja) return;
    // A clipboard text that could not fit beside what the box held is the
    // paste that was refused.
    const size_t pegado = LargoPortapapeles();
    const bool esPegado = maximo > 0 && pegado > 1 && tenia + pegado > static_cast<size_t>(maximo);
    MuestraError(caja.get(), TextoExcedido(esPegado ? pegado : 0, maximo, false, esPegado));
  });
}

// The picker whose change is being handled. While a date is typed the
// picker announces each text that reads as a date ("03/07/1" is the year 1)
// though it keeps its day when the date is outside its range; the windows'
// handlers of that change read the day it holds, as they always have, and
// only a reading outside such a change is checked.
const wxDatePickerCtrl* gCambiando = nullptr;

// A date typed that does not exist: the picker puts its last day back when
// the person leaves the field, so the box is composed from the text before
// that and shown once the focus has settled.
class AvisoDeFecha : public wxEventFilter {
  bool despachando_ = false;

 public:
  int FilterEvent(wxEvent& e) override {
    if (e.GetEventType() == wxEVT_DATE_CHANGED && !despachando_) {
      auto* picker = dynamic_cast<wxDatePickerCtrl*>(e.GetEventObject());
      if (!picker) return Event_Skip;
      // The change is handled here, with the picker marked, and goes no
      // further afterwards.
      struct Marca {
        const wxDatePickerCtrl* antes;
        bool& despachando;
        Marca(const wxDatePickerCtrl* p, bool& d) : antes(gCambiando), despachando(d) {
          gCambiando = p;
          despachando = true;
        }
        ~Marca() {
          gCambiando = antes;
          despachando = false;
        }
      } marca(picker, despachando_);
      picker->GetEventHandler()->ProcessEvent(e);
      return Event_Processed;
    }
    if (e.GetEventType() != wxEVT_KILL_FOCUS) return Event_Skip;
    auto* w = dynamic_cast<wxWindow*>(e.GetEventObject());
    for (int nivel = 0; w && nivel < 3; ++nivel, w = w->GetParent()) {
      auto* picker = dynamic_cast<wxDatePickerCtrl*>(w);
      if (!picker) continue;
      const wxString rechazo = RechazoDeFecha(picker);
      if (!rechazo.empty()) {
        wxWeakRef<wxDatePickerCtrl> vivo(picker);
        picker->CallAfter([vivo, rechazo] {
          if (vivo) MuestraError(vivo.get(), rechazo);
        });
      }
      break;
    }
    return Event_Skip;
  }
};

}  // namespace

wxDateTime FechaDelPicker(const wxDatePickerCtrl* picker) {
  if (picker == gCambiando) return picker->GetValue();
  const wxString rechazo = RechazoDeFecha(picker);
  if (!rechazo.empty()) {
    // The field shows again the day it holds, which the box names.
    const wxDateTime tiene = picker->GetValue();
    if (wxComboCtrl* caja = CajaDeFecha(picker))
      caja->ChangeValue(tiene.IsValid() ? tiene.Format(FormatoDe(picker)) : wxString());
    throw AppError(rechazo);
  }
  return picker->GetValue();
}

wxString TextoExcedido(size_t largo, int maximo, bool cortado, bool pegado) {
  wxString texto = pegado ? wxString::FromUTF8("El texto pegado") : wxString::FromUTF8("El texto");
  if (largo > 0) texto += wxString::Format(" (%zu caracteres)", largo);
  if (maximo > 0)
    texto += wxString::Format(wxString::FromUTF8(" excede el máximo de %d caracteres de este campo"), maximo);
  else
    texto += wxString::FromUTF8(" excede el máximo de caracteres de este campo");
  if (cortado)
    texto += wxString::Format(wxString::FromUTF8(": se conservan sólo los primeros %d."), maximo);
  else
    texto += wxString::FromUTF8(": no se tomó nada de él.");
  return texto;
}

void InstalaAvisosDeCaptura(wxApp& app) {
  static bool instalado = false;
  if (instalado) return;
  instalado = true;
  app.Bind(wxEVT_TEXT_MAXLEN, &AlExcederMaximo);
  // Kept for the life of the process: the application object leaves the
  // list of filters after it.
  wxEvtHandler::AddFilter(new AvisoDeFecha);
}
