/*
 * Edits one journal entry: the header fields sit above a lines panel that is handed the address of
 * the dialog's own copy of the record. The constructor builds the controls and then calls Muestra,
 * which fills them and locks the window when the entry is cancelled or applied. Saving runs
 * through OnGuardar into Guarda, which refuses locked entries, copies the controls into the
 * record, asks and writes; refusals travel as AppError to the handler, which rolls back and shows
 * them. EditaPoliza loads a stored entry by its key and opens the dialog on it.
 */
#include "dlgpoliza.h"

#include <wx/accel.h>
#include <wx/datectrl.h>
#include <wx/grid.h>
#include <wx/msgdlg.h>
#include <wx/odcombo.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

#include <algorithm>
#include <string>
#include <vector>

#include "data/catalogues.h"
#include "data/db.h"
#include "data/text.h"
#include "members/formulario.h"
#include "members/listas.h"
#include "shell/controles.h"
#include "shell/help.h"
#include "shell/imagenes.h"
#include "shell/session.h"
#include "treasury/partidas.h"

namespace {

// Each name needs its own initial: the save stores just the first letter, and Muestra finds the
// name again by it.
const char* const kTipos[] = {"Diario", "Ingresos", "Egresos", "Orden"};

wxString U(const char* utf8) { return wxString::FromUTF8(utf8); }

void Error(const wxString& texto) { wxMessageBox(texto, "Error", wxOK | wxICON_ERROR); }

}  // namespace

dlgPoliza::dlgPoliza(wxWindow* parent, Poliza p)
    : wxDialog(parent, wxID_ANY, "Poliza", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      poliza(p) {
  auto* raiz = new wxBoxSizer(wxVERTICAL);
  barra = CreaBarra(this);
  barra->AddTool(kIdGuardar, " F10-Guardar", ImagenPrograma("tool_guardar"),
                 U("Realizar el registro de la transacción"));
  barra->Realize();
  raiz->Add(barra, 0, wxEXPAND);

  auto* marco = new wxStaticBoxSizer(wxVERTICAL, this);
  wxWindow* caja = marco->GetStaticBox();
  auto nuevaFila = [&] {
    auto* fila = new wxBoxSizer(wxHORIZONTAL);
    marco->Add(fila, 0, wxALL, 1);
    return fila;
  };
  auto etiqueta = [&](wxSizer* fila, const char* texto) {
    fila->Add(new wxStaticText(caja, wxID_ANY, U(texto)), 0, wxALL | wxALIGN_CENTER_VERTICAL, 2);
  };
  auto control = [&](wxSizer* fila, wxWindow* w) { fila->Add(w, 0, wxALL | wxALIGN_CENTER_VERTICAL, 2); };

  auto* f1 = nuevaFila();
  etiqueta(f1, "Sucursal:");
  cbSucursal = CreaLista(caja, wxID_ANY, 200, false, kColorPrograma);
  {
    std::vector<wxString> nombres;
    // Stays -1 when the branch is not among gSucursales, and then nothing is selected. Otherwise
    // it is the size of the list before the push: the third branch gets 2.
    int elegida = -1;
    // A new entry is the session's branch's; an existing one keeps its own.
    const int sucursal = poliza.isNew ? gSucursalId : poliza.sucursalid;
    for (const auto& s : gSucursales) {
      if (s.first == sucursal) elegida = static_cast<int>(nombres.size());
      nombres.push_back(s.second.nombre.Wx());
    }
    LlenaLista(cbSucursal, nombres);
    if (elegida >= 0) cbSucursal->SetSelection(elegida);
  }
  ListaAlContenido(cbSucursal);
  // Display only: Guarda takes a new entry's branch from gSucursalId, not from this list.
  cbSucursal->Disable();
  control(f1, cbSucursal);
  etiqueta(f1, "Fecha:");
  dpFecha = Fecha14(caja, wxID_ANY);
  control(f1, dpFecha);
  etiqueta(f1, "Tipo:");
  cbTipo = CreaLista(caja, kIdTipo, 120);
  LlenaLista(cbTipo, {kTipos[0], kTipos[1], kTipos[2], kTipos[3]});
  ListaAlContenido(cbTipo);
  control(f1, cbTipo);
  etiqueta(f1, "Serie:");
  txtSerie = TextoPrograma(caja, 3, 5);
  txtSerie->ChangeValue(gUsuario);
  control(f1, txtSerie);
  etiqueta(f1, "No.:");
  txtNumero = TextoPrograma(caja, 10, 11, wxTE_RIGHT);
  control(f1, txtNumero);
  TraceLine("SerieID " + ToLatin1(txtSerie->GetValue()));

  auto* f2 = nuevaFila();
  etiqueta(f2, "Concepto:");
  txtConcepto = CampoTexto(caja, 255, 81, wxTE_MULTILINE, &kColorCaptura);
  control(f2, txtConcepto);

  auto* f3 = nuevaFila();
  etiqueta(f3, "Ultima modificación:");
  txtUltimaModificacion = TextoPrograma(caja, 40, 41);
  control(f3, txtUltimaModificacion);
  etiqueta(f3, "Fecha Aplicación:");
  txtFechaAplicacion = TextoPrograma(caja, 10, 14);
  control(f3, txtFechaAplicacion);
  raiz->Add(marco, 0, wxEXPAND | wxALL, 2);

  auto* marco2 = new wxStaticBoxSizer(wxVERTICAL, this);
  // The panel gets the address of the member, so the record must stay the same object while the
  // dialog lives; Guarda restores it by assignment for that reason too.
  partidas = new PanelPartidas(marco2->GetStaticBox(), this, &poliza, PanelPartidas::Disposicion::Poliza);
  marco2->Add(partidas, 1, wxEXPAND);
  raiz->Add(marco2, 1, wxEXPAND | wxALL, 2);
  SetSizer(raiz);

  Bind(wxEVT_MENU, &dlgPoliza::OnGuardar, this, kIdGuardar);
  Bind(wxEVT_MENU, &dlgPoliza::OnAyuda, this, kIdAyuda);
  cbTipo->Bind(wxEVT_COMBOBOX, &dlgPoliza::OnTipoSelected, this);
  // The hook sees a key before the focused control does, which lets OnTecla choose who receives
  // Insert and Delete.
  Bind(wxEVT_CHAR_HOOK, &dlgPoliza::OnTecla, this);

  // Insert and Delete act on the lines only outside the text boxes (see
  // OnTecla): a Delete typed in the concept never removes a line.
  wxAcceleratorEntry teclas[2];
  teclas[0].Set(wxACCEL_NORMAL, WXK_F10, kIdGuardar);
  teclas[1].Set(wxACCEL_NORMAL, WXK_F1, kIdAyuda);
  SetAcceleratorTable(wxAcceleratorTable(2, teclas));

  // Runs once the panel and toolbar exist, since it fills the first and may disable a tool of the
  // second.
  Muestra();
  AjustaAPantalla(this);
  txtConcepto->SetFocus();
}

void dlgPoliza::Muestra() {
  if (!poliza.isNew) {
    PonFecha(dpFecha, poliza.fecha);
    TraceLine(std::string("Fecha de Poliza ") + poliza.fecha.dmy);
    // Matches on the initial: a stored "I" shows "Ingresos". An empty type selects nothing.
    for (const char* t : kTipos)
      if (poliza.tipo.c_str()[0] != '\0' && t[0] == poliza.tipo.c_str()[0]) MuestraEnLista(cbTipo, t);
    txtConcepto->ChangeValue(poliza.concepto.Wx());
    txtSerie->ChangeValue(poliza.serie.Wx());
    txtNumero->ChangeValue(wxString::Format("%i", poliza.numero));
    // The database stamps the application date: shown, blank when not applied.
    txtFechaAplicacion->ChangeValue(poliza.fechaaplicacion.anio > 1900 ? wxString(poliza.fechaaplicacion.dmy)
                                                                        : wxString());
    try {
      if (ExecRead(Sql("select * from fultimousuariomodifico(%li);", poliza.polizaid), Echo::Bare) > 0) {
        txtUltimaModificacion->ChangeValue(CellString(0, 0));
        // The column is looked up by name; PQfnumber gives -1 when the result lacks it, and the
        // entry then counts as not cancelled. Both cells must be read before ClearResult.
        const int columna = PQfnumber(gResultado, "cancelada");
        cancelada_ = columna >= 0 && CellInt(0, columna) == 1;
      }
      ClearResult();
    } catch (const AppError& e) {
      ClearResult();
      RollbackTransaction();
      Error(e.Message());
    }
  }
  partidas->FillGrid();
  partidas->renglon = 0;
  // Guarda repeats both tests, so the lock does not rest on the disabled button alone.
  if (cancelada_ || Aplicada()) {
    barra->EnableTool(kIdGuardar, false);
    txtConcepto->SetEditable(false);
    partidas->SoloConsulta();
    SetTitle(cancelada_ ? U("Poliza (cancelada: solo consulta)") : U("Poliza (aplicada: solo consulta)"));
  }
}

// A year of 1900 or earlier stands for "no application date"; a new entry is never applied,
// whatever its date holds.
bool dlgPoliza::Aplicada() const { return !poliza.isNew && poliza.fechaaplicacion.anio > 1900; }

void dlgPoliza::OnTipoSelected(wxCommandEvent&) {
  const wxString tipo = cbTipo->GetValue();
  TraceLine("Tipo ---> " + ToLatin1(tipo));
  // An existing entry keeps its number whatever type is chosen.
  if (!poliza.isNew) return;
  try {
    const Fecha f = FechaDe(dpFecha);
    TraceLine("Ejercicio --> " + std::to_string(f.anio) + "  Periodo --> " + std::to_string(f.mes));
    // A preview: the save draws the number it stores. The preview's draw is
    // rolled back, so looking at types leaves no gap in the numbering.
    BeginTransaction();
    poliza.NextNumero(f.anio, f.mes, tipo.Left(1));
    RollbackTransaction();
    txtNumero->ChangeValue(wxString::Format("%i", poliza.numero));
  } catch (const AppError& e) {
    RollbackTransaction();
    Error(e.Message());
  }
}

// Returns true once the entry is stored and false when the user answers No. A refusal or database
// error leaves as an exception, with the rollback left to OnGuardar.
bool dlgPoliza::Guarda() {
  // A cancelled entry takes no change: it is entered again as a copy.
  if (cancelada_)
    throw AppError(wxString::Format(U("La poliza %s %i esta cancelada: no admite cambios. Para registrarla de "
                                      "nuevo cópiela desde la lista de pólizas."),
                                    poliza.tipo.Wx(), poliza.numero));
  // An applied entry is in the books as it stands: it is corrected by
  // cancelling it and capturing a new one.
  if (Aplicada() && std::string(poliza.tipointerno.c_str()) == "C")
    throw AppError(wxString::Format(U("La poliza %s %i es el cierre del ejercicio %i: no admite cambios ni "
                                      "cancelación."),
                                    poliza.tipo.Wx(), poliza.numero, poliza.fecha.anio));
  // Tested after the closing entry's case, because that entry is applied too and would otherwise
  // get this message, which tells the user to cancel it.
  if (Aplicada())
    throw AppError(wxString::Format(U("La poliza %s %i esta aplicada desde el %s: no admite cambios. Para "
                                      "corregirla cancélela y registre una nueva."),
                                    poliza.tipo.Wx(), poliza.numero, poliza.fechaaplicacion.dmy));
  const Fecha f = FechaDe(dpFecha);
  const wxString tipo = cbTipo->GetValue().Left(1);
  // Must precede LoadPeriodoId, which looks up the period with the record's branch.
  if (poliza.isNew) poliza.Set(poliza.sucursalid, gSucursalId);
  poliza.SetSerie(txtSerie->GetValue());
  // A captured entry is "P"; an existing one keeps its own internal type
  // (the exercise's closing, a balance transfer).
  if (poliza.isNew) poliza.SetTipoInternoP();
  poliza.SetTipo(tipo);
  poliza.SetFecha(f);
  // Kept to compare after the lookup: a new date that leads to another period marks the entry as
  // modified, even if nothing else changed.
  const int periodoAntes = poliza.periodoid;
  poliza.LoadPeriodoId(poliza.sucursalid, f);
  if (poliza.periodoid != periodoAntes) poliza.modified = true;
  poliza.SetConcepto(MayusculasLatin1(txtConcepto->GetValue()).Strip(wxString::trailing));
  if (!poliza.isNew) poliza.Set(poliza.numerointerno, poliza.numero);

  // The record already holds the controls' values here. After a No the window stays open, and the
  // next save copies them again.
  if (wxMessageBox("Registrar ?", "Pregunta", wxYES_NO | wxICON_QUESTION) != wxYES) return false;

  if (!poliza.isNew) {
    poliza.Update();
    return true;
  }
  // The number is drawn in the save's own transaction: a refused entry
  // gives it back, and nothing of the attempt stays in the record.
  const Poliza antes = poliza;
  try {
    BeginTransaction();
    // Drawn before the insert and inside its transaction; the internal number is copied from it,
    // so this order matters.
    poliza.NextNumero(f.anio, f.mes, tipo);
    poliza.Set(poliza.numerointerno, poliza.numero);
    poliza.modified = true;
    poliza.Insert();
    CommitTransaction();
  } catch (...) {
    // Takes back the drawn number and the flags set since the copy, so a retry starts as a new
    // entry. The transaction is still open when the exception leaves.
    poliza = antes;
    throw;
  }
  // The stored number can differ from the preview: if 12 was shown and another user saved it
  // first, this entry may get 13. The colours draw the eye to it.
  txtNumero->ChangeValue(wxString::Format("%i", poliza.numero));
  txtNumero->SetBackgroundColour(wxColour(255, 0, 0));
  txtNumero->SetForegroundColour(wxColour(255, 255, 0));
  txtNumero->Refresh();
  return true;
}

void dlgPoliza::OnGuardar(wxCommandEvent&) {
  try {
    if (!Guarda()) return;
  } catch (const AppError& e) {
    RollbackTransaction();
    Error(e.Message());
    return;
  }
  wxMessageBox("Registro Exitoso", "Mensaje", wxOK);
  // EndModal is valid only for a dialog shown with ShowModal; a modeless one is hidden, not
  // destroyed.
  if (IsModal())
    EndModal(wxID_OK);
  else
    Hide();
}

void dlgPoliza::OnAyuda(wxCommandEvent&) { ShowHelpSection(602); }

void dlgPoliza::OnTecla(wxKeyEvent& event) {
  const int tecla = event.GetKeyCode();
  // With no focused window the cast yields null, so the key still acts on the lines.
  if ((tecla == WXK_INSERT || tecla == WXK_DELETE) && !dynamic_cast<wxTextCtrl*>(FindFocus())) {
    wxCommandEvent orden(wxEVT_MENU,
                         tecla == WXK_INSERT ? PanelPartidas::kIdNuevaPartida : PanelPartidas::kIdEliminar);
    orden.SetEventObject(this);
    GetEventHandler()->ProcessEvent(orden);
    return;
  }
  // Without Skip the hook would swallow the key, and nothing could be typed in the text boxes.
  event.Skip();
}

void EditaPoliza(wxWindow* padre, long polizaid) {
  Poliza poliza;
  poliza.Reset();
  poliza.polizaid = static_cast<int>(polizaid);
  try {
    poliza.LoadById();
  } catch (const AppError& e) {
    ClearResult();
    RollbackTransaction();
    wxMessageBox(e.Message(), "Error", wxOK | wxICON_ERROR, padre);
    return;
  }
  // A key with no row is recognised by isNew still being set after the load, not by an exception.
  if (poliza.isNew) {
    wxMessageBox(wxString::FromUTF8("La póliza ya no existe."), "Error", wxOK | wxICON_ERROR, padre);
    return;
  }
  // The dialog edits its own copy and its result is not passed on, so a caller showing the entry
  // has to read it again.
  dlgPoliza d(padre, poliza);
  d.ShowModal();
}
