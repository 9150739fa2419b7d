/*
 * Lays out the window in code and runs the copy from one handler, OnGuardar. The entry's id stays
 * in polizaid from construction until the save, when Poliza::Duplicate receives it with the date
 * picked and gUsuario. The record it fills is then loaded again, so the number shown is the stored
 * one. An AppError on that path ends in a rollback and a box.
 */
#include "dlgcopiarpoliza.h"

#include <wx/datectrl.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

#include <string>

#include "data/db.h"
#include "data/records/poliza.h"
#include "members/formulario.h"
#include "shell/controles.h"
#include "shell/imagenes.h"
#include "shell/session.h"

dlgCopiarPoliza::dlgCopiarPoliza(wxWindow* parent, long id)
    : wxDialog(parent, wxID_ANY, "Copiar poliza", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      polizaid(id) {
  auto* raiz = new wxBoxSizer(wxVERTICAL);
  barra = CreaBarra(this);
  barra->AddTool(kIdGuardar, "  F10-Guardar", ImagenPrograma("tool_guardar"), "  F10-Guardar");
  barra->Realize();
  raiz->Add(barra, 0, wxEXPAND);

  auto* marco = new wxStaticBoxSizer(wxVERTICAL, this);
  wxWindow* caja = marco->GetStaticBox();
  // Four rows of two cells: blank, Fecha, blank, Serie, which makes eight cells filled from left
  // to right.
  auto* rejilla = new wxFlexGridSizer(4, 2, 0, 0);
  const int celda = wxALL | wxALIGN_CENTER_VERTICAL;
  // Adds two empty labels, a whole row. A single one would push the next caption into the field
  // column.
  auto vacia = [&] {
    rejilla->Add(new wxStaticText(caja, wxID_ANY, ""), 0, celda, 2);
    rejilla->Add(new wxStaticText(caja, wxID_ANY, ""), 0, celda, 2);
  };
  vacia();
  rejilla->Add(new wxStaticText(caja, wxID_ANY, "Fecha:"), 0, celda, 2);
  dpFecha = Fecha14(caja, kIdFecha);
  dpFecha->SetName("datectrl");
  rejilla->Add(dpFecha, 0, celda, 2);
  vacia();
  rejilla->Add(new wxStaticText(caja, wxID_ANY, "Serie:"), 0, celda, 2);
  txtSerie = TextoPrograma(caja, 5, 6);
  txtSerie->SetId(kIdSerie);
  // OnGuardar passes gUsuario itself, not the text of this box.
  txtSerie->ChangeValue(gUsuario);
  rejilla->Add(txtSerie, 0, celda, 2);
  marco->Add(rejilla, 0, wxALL, 2);
  raiz->Add(marco, 0, wxEXPAND | wxALL, 2);
  SetSizer(raiz);

  Bind(wxEVT_MENU, &dlgCopiarPoliza::OnGuardar, this, kIdGuardar);
  // F10 does what the tool says it does.
  wxAcceleratorEntry teclas[] = {{wxACCEL_NORMAL, WXK_F10, kIdGuardar}};
  SetAcceleratorTable(wxAcceleratorTable(1, teclas));
  // Wide enough for the title bar to read "Copiar poliza" whole beside its
  // buttons.
  raiz->SetMinSize(wxSize(GetTextExtent(GetTitle()).GetWidth() + 200, -1));
  AjustaAPantalla(this);
}

void dlgCopiarPoliza::OnGuardar(wxCommandEvent&) {
  Poliza copia;
  copia.Reset();
  TraceLine("Poliza a copiar " + std::to_string(polizaid));
  if (wxMessageBox("Registrar ?", "Pregunta", wxYES_NO | wxICON_QUESTION) != wxYES) return;
  try {
    const Fecha fecha = FechaDe(dpFecha);
    Poliza::Duplicate(polizaid, fecha, gUsuario, copia);
    copia.LoadById();
    wxMessageBox(wxString::Format("%s-%li", copia.serie.Wx(), static_cast<long>(copia.numero)), "Copia Exito",
                 wxOK);
  } catch (const AppError& e) {
    // Ends the failed transaction before the box opens, so it is not held while the user reads.
    RollbackTransaction();
    wxMessageBox(e.Message(), "Error", wxOK | wxICON_ERROR);
    return;
  }
  // EndModal is valid only for a dialog run with ShowModal; one opened with Show is hidden
  // instead.
  if (IsModal())
    EndModal(wxID_OK);
  else
    Hide();
}
