/*
 * Builds the common frame of an editor dialog and offers the message boxes that go with saving.
 * The constructor lays out toolbar, box and optional notebook; the editor then adds cells one by
 * one, and Termina has to come last because it completes the row and sizes the dialog. celdas_
 * counts the cells added, which is how row ends are found, so cells put straight into rejilla()
 * would upset the padding.
 */
#include "marco_editor.h"

#include <wx/accel.h>
#include <wx/dialog.h>
#include <wx/msgdlg.h>
#include <wx/notebook.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/toolbar.h>

#include "data/db.h"
#include "shell/controles.h"
#include "shell/imagenes.h"
#include "members/formulario.h"
#include <wx/textctrl.h>

MarcoEditor::MarcoEditor(wxDialog* dialogo, int columnas, int idGuardar, bool conLibro)
    : dialogo_(dialogo), columnas_(columnas), idGuardar_(idGuardar) {
  auto* raiz = new wxBoxSizer(wxVERTICAL);
  barra_ = CreaBarra(dialogo);
  barra_->AddTool(idGuardar, " F10-Guardar", ImagenPrograma("tool_guardar"), " Guardar");
  barra_->Realize();
  raiz->Add(barra_, 0, wxEXPAND);
  auto* caja = new wxStaticBoxSizer(wxVERTICAL, dialogo);
  // Labels are created as children of the box itself, not of the dialog.
  marco_ = caja->GetStaticBox();
  rejilla_ = new wxFlexGridSizer(columnas, 2, 2);
  caja->Add(rejilla_, 0, wxALL, 2);
  raiz->Add(caja, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
  if (conLibro) {
    libro_ = new wxNotebook(dialogo, wxID_ANY);
    raiz->Add(libro_, 1, wxEXPAND);
  }
  dialogo->SetSizer(raiz);
}

void MarcoEditor::Etiqueta(const wxString& texto) {
  rejilla_->Add(new wxStaticText(marco_, 10004, texto), 0, wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL | wxALL, 2);
  ++celdas_;
}

void MarcoEditor::Control(wxWindow* w) {
  rejilla_->Add(w, 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
  ++celdas_;
}

void MarcoEditor::Control(wxSizer* s) {
  rejilla_->Add(s, 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
  ++celdas_;
}

void MarcoEditor::Vacio() {
  rejilla_->Add(new wxStaticText(marco_, 10004, " "), 0, wxALL, 2);
  ++celdas_;
}

// Pads up to a multiple of columnas_: with 4 columns and 6 cells it adds 2 blanks, with 8 cells
// none.
void MarcoEditor::FinDeFila() {
  while (celdas_ % columnas_ != 0) Vacio();
}

// An unfinished row is closed first, so 6 cells in 4 columns become 12.
void MarcoEditor::FilaVacia() {
  FinDeFila();
  for (int i = 0; i < columnas_; ++i) Vacio();
}

void MarcoEditor::Termina(int idAyuda) {
  FinDeFila();
  AjustaAPantalla(dialogo_);
  wxAcceleratorEntry teclas[2];
  // F10 sends the same id as the toolbar button, so one handler serves both.
  teclas[0].Set(wxACCEL_NORMAL, WXK_F10, idGuardar_);
  teclas[1].Set(wxACCEL_NORMAL, WXK_F1, idAyuda);
  dialogo_->SetAcceleratorTable(wxAcceleratorTable(2, teclas));
}

bool ConfirmaRegistro(wxWindow* ventana) {
  return wxMessageBox("Registrar ?", "Pregunta", wxYES_NO | wxICON_QUESTION, ventana) == wxYES;
}

void ErrorDeEditor(wxWindow* ventana, const wxString& texto) {
  // Ends the transaction before the box, which waits for the user.
  RollbackTransaction();
  wxMessageBox(texto, "Error", wxOK | wxICON_ERROR, ventana);
}

void RegistroExitoso() {
  wxMessageBox("Registro Exitoso", wxString::FromUTF8("Información"), wxOK | wxICON_INFORMATION, nullptr);
}

void NoAbre(wxWindow* padre, const wxString& texto) {
  wxMessageBox(texto, "Error", wxOK | wxICON_ERROR, padre);
}

wxString TextoLimitado(const wxTextCtrl* t, size_t maximo) {
  wxString s = Mayusculas(t);
  // Cut after the capitals are made, so the limit applies to the final text.
  if (s.length() > maximo) s.Truncate(maximo);
  return s;
}
