/*
 * Lays out the contract opening window and finds the member whose contracts it lists. A key typed
 * in txtClave is looked up first; when it finds nobody, the search dialog opens and the key it
 * leaves in gClaveCliente is looked up instead. Only a match sets clienteid and the name, after
 * which the notices are checked and the inherited list is filled. The remaining commands come from
 * the base class, except the lease table.
 */
#include "dlgapertura.h"

#include <wx/accel.h>
#include <wx/grid.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

#include "data/db.h"
#include "data/text.h"
#include "formatos_contrato.h"
#include "members/formulario.h"
#include "members/iconos_expedientes.h"
#include "members/listas.h"
#include "shell/busqueda.h"
#include "shell/controles.h"
#include "shell/iconos.h"
#include "shell/session.h"

dlgApertura::dlgApertura(wxWindow* parent) : dlgContratosSocio(parent) {
  auto* raiz = new wxBoxSizer(wxVERTICAL);

  auto* caja = new wxStaticBoxSizer(wxHORIZONTAL, this);
  wxWindow* marco = caja->GetStaticBox();
  caja->Add(new wxStaticText(marco, wxID_ANY, "Clave:"), 0, wxALL | wxALIGN_CENTER_VERTICAL, 3);
  txtClave = new wxTextCtrl(marco, wxID_ANY, gHomoclave, wxDefaultPosition, wxSize(120, -1), wxTE_PROCESS_ENTER);
  txtClave->SetMaxLength(20);
  txtClave->SetBackgroundColour(kColorCaptura);
  caja->Add(txtClave, 0, wxALL | wxALIGN_CENTER_VERTICAL, 3);
  txtNombre = new wxTextCtrl(marco, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(350, -1), wxTE_READONLY);
  txtNombre->SetBackgroundColour(kColorPrograma);
  txtNombre->SetForegroundColour(kTextoPrograma);
  caja->Add(txtNombre, 0, wxALL | wxALIGN_CENTER_VERTICAL, 3);
  raiz->Add(caja, 0, wxALL, 5);

  barra = CreaBarra(this);
  barra->AddTool(kIdBuscar, "F3-Buscar", HerramientaBuscar(), "Buscar");
  barra->AddTool(kIdNuevo, "Nuevo", HerramientaNuevo(), "Nuevo");
  barra->AddTool(kIdEditar, "Editar", IconoEditar(), "Editar");
  barra->AddTool(kIdContrato, "Contrato", IconoFormato(wxColour(21, 101, 192)), "Contrato");
  barra->AddTool(kIdTablaArrendamiento, "Tabla Arrendamiento", IconoFormato(wxColour(46, 125, 50)),
                 "Tabla Arrendamiento");
  barra->Realize();
  raiz->Add(barra, 0, wxEXPAND);
  // CreaGrid also sets the inherited grid pointer, which every search uses, so it must run before
  // the first one.
  raiz->Add(CreaGrid(400), 1, wxEXPAND | wxALL, 5);
  SetSizer(raiz);
  Fit();
  // Taken after Fit, so the window cannot be made smaller than its fitted layout.
  SetMinSize(GetSize());
  Centre();

  wxAcceleratorEntry teclas[5];
  teclas[0].Set(wxACCEL_NORMAL, WXK_F3, kIdBuscar);
  teclas[1].Set(wxACCEL_NORMAL, WXK_F4, kIdNuevo);
  teclas[2].Set(wxACCEL_NORMAL, WXK_F5, kIdEditar);
  teclas[3].Set(wxACCEL_NORMAL, WXK_F6, kIdContrato);
  teclas[4].Set(wxACCEL_NORMAL, WXK_F1, kIdAyuda);
  SetAcceleratorTable(wxAcceleratorTable(5, teclas));
  Bind(wxEVT_MENU, &dlgApertura::OnBuscar, this, kIdBuscar);
  Bind(wxEVT_MENU, &dlgApertura::OnTablaArrendamiento, this, kIdTablaArrendamiento);
  txtClave->Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent& e) { OnBuscar(e); });
  txtClave->SetFocus();
  txtClave->SetInsertionPointEnd();
}

// Takes the first row when several match. Without a match clienteid and the name stay untouched,
// so the caller has to clear them beforehand.
bool dlgApertura::BuscaPorClave(const wxString& clave) {
  if (clave.IsEmpty()) return false;
  const int filas = ExecRead(Sql("SELECT * from fclientexclave('%s');", clave), Echo::Bare);
  if (filas > 0) {
    TraceLine("Encontro cliente");
    clienteid = static_cast<long>(CellLong(0, 0));
    txtNombre->ChangeValue(CellString(0, 1));
  }
  ClearResult();
  return filas > 0;
}

void dlgApertura::OnBuscar(wxCommandEvent&) {
  // Every search starts from no member and an empty list.
  clienteid = 0;
  VaciaContratos();
  TraceLine("Buscar cliente en base a la captura ");
  TraceLine("Busca cliente");
  Ejecuta([this] {
    // Blanks at both ends go and letters become capitals: " ab12 " is looked up as "AB12".
    wxString clave = MayusculasLatin1(txtClave->GetValue().Strip(wxString::both));
    TraceLine(ToLatin1(clave));
    txtNombre->ChangeValue(wxEmptyString);
    if (!BuscaPorClave(clave)) {
      TraceLine("Presentar dialogo y seleccionar ");
      {
        dlgBusqueda busqueda(this);
        busqueda.ShowModal();
      }
      clave = MayusculasLatin1(FromLatin1(TrimRightCopy(ToLatin1(gClaveCliente).c_str())));
      // No key came back from the dialog: the box returns to its initial text and the list stays
      // empty.
      if (clave.IsEmpty()) {
        txtClave->ChangeValue(gHomoclave);
        return;
      }
      txtClave->ChangeValue(clave);
      if (!BuscaPorClave(clave)) return;
    }
    // Runs before the fill: an AppError here leaves the list empty although clienteid is already
    // set.
    RevisaAvisos(clienteid);
    LlenaContratos();
  });
}

// Works like OnContrato, with the lease table as the form to print.
void dlgApertura::OnTablaArrendamiento(wxCommandEvent&) {
  TraceLine("Contrato");
  const long id = ContratoElegido();
  if (id <= 0) {
    wxMessageBox("Seleccione el registro", "Error", wxOK | wxCANCEL | wxICON_ERROR, this);
    return;
  }
  PrintContractForm(kFormaTablaArrendamiento, id, this);
}
