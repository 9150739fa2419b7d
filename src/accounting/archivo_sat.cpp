/*
 * Lets the user turn a typed year and month into an XML file on disk. The constructor builds the
 * tool bar and the input boxes, and the tool's event reaches the derived window's OnXml. That
 * window is expected to pass GeneraArchivo an Archivo, which carries the last valid month, the
 * name's code and the function that writes. GeneraArchivo then checks the input, asks for a path
 * and runs that function, so the order of steps and the error handling live here once.
 */
#include "archivo_sat.h"

#include <wx/checkbox.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>
#include <wx/utils.h>

#include "data/db.h"
#include "data/fecha.h"
#include "data/text.h"
#include "file_chooser.h"
#include "shell/controles.h"
#include "shell/iconos.h"
#include "shell/session.h"

namespace {

constexpr int kPrimerAnio = 1900;
constexpr int kUltimoAnio = 9999;

void Error(wxWindow* padre, const wxString& texto) { wxMessageBox(texto, "Error", wxOK | wxICON_ERROR, padre); }

// The box's number within [minimo, maximo]; otherwise the "Error" box says
// what is missing or wrong with the text and what the field takes.
bool LeeEntero(wxWindow* padre, const wxString& texto, long long minimo, long long maximo, const char* campo,
               const wxString& admite, int& valor) {
  long long v = 0;
  wxString limpio = texto;
  limpio.Trim().Trim(false);
  // `valor` is written only on success, so a refused text leaves the caller's number as it was.
  // Both callers pass limits of at most four digits or a last month, so the cast to int keeps the
  // value.
  if (!limpio.empty() && TryParseInteger(limpio, v, minimo, maximo)) {
    valor = static_cast<int>(v);
    return true;
  }
  if (limpio.empty())
    Error(padre, wxString::Format(wxString::FromUTF8("Falta el %s: %s"), campo, admite));
  else
    Error(padre, wxString::Format(wxString::FromUTF8("El %s \"%s\" no es válido: %s"), campo, limpio, admite));
  return false;
}

}  // namespace

dlgArchivoSat::dlgArchivoSat(wxWindow* parent, const wxString& titulo, bool complementaria)
    : wxDialog(parent, wxID_ANY, titulo, wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER) {
  auto* raiz = new wxBoxSizer(wxVERTICAL);
  barra = CreaBarra(this);
  barra->AddTool(kIdXml, " XML", HerramientaXml(), "XML");
  barra->Realize();
  raiz->Add(barra, 0, wxEXPAND);

  auto* caja = new wxStaticBoxSizer(wxVERTICAL, this);
  wxWindow* m = caja->GetStaticBox();
  auto* rejilla = new wxFlexGridSizer(2, 2, 2);
  rejilla->Add(new wxStaticText(m, wxID_ANY, wxString::FromUTF8("Generación de Archivo XML")), 0,
               wxALL | wxALIGN_CENTER_VERTICAL, 5);
  rejilla->Add(new wxStaticText(m, wxID_ANY, wxEmptyString), 0, wxALL, 5);
  const Fecha hoy = Fecha::Today();
  txtEjercicio = AgregaCampo(m, rejilla, kIdEjercicio, "Ejercicio:", wxString::Format("%i", hoy.anio), 0, 5);
  AnchoFijo(txtEjercicio, 6);
  txtPeriodo = AgregaCampo(m, rejilla, kIdPeriodo, "Periodo:", wxString::Format("%i", hoy.mes), 0, 3);
  AnchoFijo(txtPeriodo, 4);
  // Without this box chkComplementaria stays null, so only a window built with `complementaria`
  // true may read it.
  if (complementaria) {
    rejilla->Add(new wxStaticText(m, wxID_ANY, wxString::FromUTF8("Complementaría:")), 0,
                 wxALL | wxALIGN_CENTER_VERTICAL | wxALIGN_RIGHT, 5);
    chkComplementaria = new wxCheckBox(m, kIdComplementaria, wxEmptyString);
    rejilla->Add(chkComplementaria, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
  }
  caja->Add(rejilla, 0, wxALL, 2);
  raiz->Add(caja, 0, wxEXPAND | wxALL, 5);
  SetSizer(raiz);
  AjustaAPantalla(this);

  // The lambda calls the virtual method when the tool is clicked, by which time the derived window
  // is complete; OnXml is pure here and could not run during this constructor.
  Bind(wxEVT_MENU, [this](wxCommandEvent&) { OnXml(); }, kIdXml);
}

bool dlgArchivoSat::LeePeriodo(const Archivo& archivo, int& ejercicio, int& mes) {
  // The && stops at the first bad field, so the user gets one error box at a time, the exercise's
  // before the month's.
  return LeeEntero(this, txtEjercicio->GetValue(), kPrimerAnio, kUltimoAnio, "ejercicio",
                   wxString::FromUTF8("escriba un año de 1900 a 9999."), ejercicio) &&
         LeeEntero(this, txtPeriodo->GetValue(), 1, archivo.ultimoMes, "periodo",
                   wxString::FromUTF8(archivo.avisoMes), mes);
}

void dlgArchivoSat::GeneraArchivo(const Archivo& archivo) {
  int ejercicio = 0, mes = 0;
  if (!LeePeriodo(archivo, ejercicio, mes)) return;

  // The month keeps two digits (13, the exercise's closing balance, stays
  // 13), as the authority names its files.
  wxString rfc = gRFC;
  rfc.Trim().Trim(false);
  // Exercise 2024, month 3 and code "BN" give the RFC followed by "202403BN.xml".
  const wxString propuesto = wxString::Format("%s%i%02i%s.xml", rfc, ejercicio, mes, archivo.codigo);
  const wxString ruta =
      GetFileChooser().ChooseSave(this, "Seleccione el Archivo", propuesto, "XML Archivos (*.xml)|*.xml");
  if (ruta.empty()) return;
  TraceLine(ruta.utf8_string());
  TraceLine(wxFileName(ruta).GetFullName().utf8_string());

  {
    // A whole year's balances may take a while: a process's time limit,
    // given back after the rollback (inside a failed transaction the
    // server refuses the reset).
    const LimitesLlamada limites = LimitesLlamada::Largos();
    try {
      // The wait cursor lives inside the try, so it is gone before the catch shows its box.
      wxBusyCursor ocupado;
      archivo.escribe(ejercicio, mes, ruta);
    } catch (const AppError& e) {
      // Rolling back before the box opens keeps the failed transaction from staying open while the
      // user reads the message.
      RollbackTransaction();
      Error(this, e.Message());
      return;
    }
  }
  wxMessageBox("Registro Exitoso", wxString::FromUTF8("Información"), wxOK | wxICON_INFORMATION, this);
}
