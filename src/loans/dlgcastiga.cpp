/*
 * Asks for a date and registers the write-off of one loan with it. The constructor builds the
 * window around a date picker, and TomaFecha copies the picked date into `castigo`, the record
 * that carries the request. OnGuardar completes that record with user and loan, asks for
 * confirmation and calls Castigar; the window closes only if no error is raised.
 */
#include "dlgcastiga.h"

#include <wx/accel.h>
#include <wx/artprov.h>
#include <wx/datectrl.h>
#include <wx/dateevt.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/toolbar.h>

#include "members/formulario.h"
#include "shell/captura.h"
#include "shell/controles.h"
#include "shell/help.h"
#include "shell/session.h"

dlgCastiga::dlgCastiga(wxWindow* parent, int prestamoId_)
    : wxDialog(parent, wxID_ANY, "Castigar prestamo", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      prestamoId(prestamoId_) {
  auto* raiz = new wxBoxSizer(wxVERTICAL);
  auto* barra = new wxToolBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                              wxTB_HORIZONTAL | wxTB_TEXT | wxTB_HORZ_LAYOUT);
  barra->AddTool(kIdGuardar, " F10-Guardar", wxArtProvider::GetBitmap(wxART_FILE_SAVE, wxART_TOOLBAR, wxSize(27, 27)),
                 " Guardar");
  barra->AddSeparator();
  barra->Realize();
  raiz->Add(barra, 0, wxEXPAND);

  auto* caja = new wxStaticBoxSizer(wxVERTICAL, this);
  wxWindow* marco = caja->GetStaticBox();
  auto* rejilla = new wxFlexGridSizer(3);
  rejilla->Add(new wxStaticText(marco, wxID_ANY, ""), 0, wxALIGN_CENTER_VERTICAL);
  rejilla->AddSpacer(0);
  rejilla->AddSpacer(0);
  rejilla->Add(new wxStaticText(marco, wxID_ANY, "Fecha:"), 0, wxALL | wxALIGN_CENTER_VERTICAL, 2);
  fecha = Fecha14(marco, kIdFecha);
  fecha->SetName("datectrl");
  rejilla->Add(fecha, 0, wxALL | wxALIGN_CENTER_VERTICAL, 2);
  caja->Add(rejilla, 0, wxALL, 2);
  raiz->Add(caja, 0, wxALL | wxEXPAND, 5);
  SetSizer(raiz);
  Fit();
  CentreOnParent();

  // F10 sends the same id as the toolbar button, and wxWidgets treats tool and menu events as one
  // type, so a single Bind serves both.
  wxAcceleratorEntry teclas[] = {{wxACCEL_NORMAL, WXK_F10, kIdGuardar}, {wxACCEL_NORMAL, WXK_F1, kIdAyuda}};
  SetAcceleratorTable(wxAcceleratorTable(2, teclas));
  Bind(wxEVT_MENU, &dlgCastiga::OnGuardar, this, kIdGuardar);
  Bind(wxEVT_MENU, [](wxCommandEvent&) { ShowHelpSection(52); }, kIdAyuda);
  fecha->Bind(wxEVT_DATE_CHANGED, &dlgCastiga::OnFechaChanged, this);
}

// wxDateTime counts months from 0 and Fecha is given them from 1: January arrives as 0 and is
// passed as 1.
void dlgCastiga::TomaFecha() {
  const wxDateTime d = FechaDelPicker(fecha);
  castigo.SetFecha(Fecha(d.GetYear(), static_cast<int>(d.GetMonth()) + 1, d.GetDay()));
}

void dlgCastiga::OnFechaChanged(wxDateEvent&) { TomaFecha(); }

void dlgCastiga::OnGuardar(wxCommandEvent&) {
  try {
    castigo.SetUsuario(gUsuario);
    castigo.Set(castigo.prestamoid, prestamoId);
    // Read again here because a picker left at its first date sends no change event, and the
    // record would otherwise lack a date.
    TomaFecha();
    if (!castigo.modified) return;
    if (wxMessageBox("Registrar ?", "Pregunta", wxYES_NO | wxYES_DEFAULT | wxICON_QUESTION, this) != wxYES) return;
    castigo.Castigar();
    wxMessageBox("Registro Exitoso", wxString::FromUTF8("Información"), wxOK, this);
    Close(true);
    if (IsModal()) EndModal(wxID_OK);
  } catch (const AppError& e) {
    // The window stays open after an error, so the user can change the date and try again.
    RollbackTransaction();
    wxMessageBox(e.Message(), "Error", wxOK | wxICON_ERROR, this);
  }
}
