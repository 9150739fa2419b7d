/*
 * Finds a member by key and lists that member's records in a table, leaving the query and the
 * editors to derived windows. OnBuscar clears the previous state, tries the typed key, then the
 * search dialog, and passes a member found to ListaDeNuevo, which calls the derived Lista. Clicks
 * store the chosen row and its id, which HayElegido checks. ListaDeNuevo lets an AppError through,
 * so OnBuscar and FillGrid both catch it, drop the pending result and report it through Error.
 */
#include "lista_socio.h"

#include <algorithm>
#include <wx/accel.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

#include "data/db.h"
#include "members/formulario.h"
#include "members/iconos_expedientes.h"
#include "shell/busqueda.h"
#include "shell/controles.h"
#include "shell/help.h"
#include "shell/iconos.h"
#include "shell/session.h"
#include "table/table_control.h"

ListaDeSocio::ListaDeSocio(wxWindow* parent, const wxString& titulo, std::vector<TableColumn> columnas,
                           const wxSize& tamGrid, const std::vector<Herramienta>& herramientas,
                           int seccionAyuda)
    : wxDialog(parent, wxID_ANY, titulo, wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER) {
  auto* raiz = new wxBoxSizer(wxVERTICAL);
  auto* caja = new wxStaticBoxSizer(wxHORIZONTAL, this);
  wxWindow* marco = caja->GetStaticBox();
  caja->Add(new wxStaticText(marco, wxID_ANY, "Clave:"), 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
  txtClave = CampoTexto(marco, 20, 12);
  txtClave->SetBackgroundColour(kColorCaptura);
  // The width is at least 120 pixels: a field whose own minimum is 90 gets 120, one of 150 keeps
  // 150. The -1 leaves the height unconstrained.
  txtClave->SetMinSize(wxSize(std::max(120, txtClave->GetMinSize().x), -1));
  caja->Add(txtClave, 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
  txtNombre = CampoTexto(marco, 0, 35, wxTE_READONLY, &kColorPrograma);
  txtNombre->SetForegroundColour(kTextoPrograma);
  txtNombre->SetMinSize(wxSize(std::max(350, txtNombre->GetMinSize().x), -1));
  caja->Add(txtNombre, 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
  raiz->Add(caja, 0, wxEXPAND | wxALL, 5);

  wxToolBar* barra = CreaBarra(this);
  barra->AddTool(kIdBuscar, "F3-Buscar", HerramientaBuscar(), "Buscar");
  barra->AddSeparator();
  barra->AddTool(kIdNuevo, "Nuevo", HerramientaNuevo(), "Nuevo");
  barra->AddSeparator();
  barra->AddTool(kIdEditar, "Editar", IconoEditar(), "Editar");
  for (const Herramienta& h : herramientas) {
    barra->AddSeparator();
    barra->AddTool(h.id, h.etiqueta, h.imagen, h.ayuda);
  }
  barra->Realize();
  raiz->Add(barra, 0, wxEXPAND);

  grid = new TableControl(this, wxID_ANY, tamGrid, std::move(columnas));
  grid->EnableEditing(false);
  raiz->Add(grid, 1, wxEXPAND);
  SetSizer(raiz);
  AjustaAPantalla(this);

  // The keys send the same command ids as the toolbar buttons, so one binding below serves both.
  // Help has a key but no button here.
  wxAcceleratorEntry teclas[4];
  teclas[0].Set(wxACCEL_NORMAL, WXK_F3, kIdBuscar);
  teclas[1].Set(wxACCEL_NORMAL, WXK_F4, kIdNuevo);
  teclas[2].Set(wxACCEL_NORMAL, WXK_F5, kIdEditar);
  teclas[3].Set(wxACCEL_NORMAL, WXK_F1, kIdAyuda);
  SetAcceleratorTable(wxAcceleratorTable(4, teclas));
  Bind(wxEVT_MENU, &ListaDeSocio::OnBuscar, this, kIdBuscar);
  Bind(wxEVT_MENU, [this](wxCommandEvent& e) { OnNuevo(e); }, kIdNuevo);
  Bind(wxEVT_MENU, [this](wxCommandEvent& e) { OnEditar(e); }, kIdEditar);
  Bind(wxEVT_MENU, [seccionAyuda](wxCommandEvent&) { ShowHelpSection(seccionAyuda); }, kIdAyuda);
  grid->Bind(wxEVT_GRID_CELL_LEFT_CLICK, &ListaDeSocio::OnGridCellLeftClick, this);
  // The row is recorded first because OnEditar works on the chosen record; the event it receives
  // is blank, so an override can't read anything from it.
  grid->Bind(wxEVT_GRID_CELL_LEFT_DCLICK, [this](wxGridEvent& e) {
    OnGridCellLeftClick(e);
    wxCommandEvent none;
    OnEditar(none);
  });
  txtClave->ChangeValue(gHomoclave);
  txtClave->SetFocus();
}

// Replaces the current member only when the key is found; otherwise the fields keep what the
// caller left in them. The cells must be read before ClearResult releases the answer.
bool ListaDeSocio::BuscaClave(const wxString& clave) {
  const int n = ExecRead(Sql("SELECT * from fclientexclave('%s');", MayusculasLatin1(clave)), Echo::Bare);
  if (n > 0) {
    clienteId = CellInt(0, 0);
    claveCliente = MayusculasLatin1(clave);
    txtNombre->ChangeValue(CellString(0, 1));
  }
  ClearResult();
  return n > 0;
}

// The rows and the choice are dropped before Lista runs, so if the query throws, no old record can
// still be edited.
void ListaDeSocio::ListaDeNuevo() {
  grid->Model().Empty();
  filaElegida = -1;
  elegidoId = 0;
  grid->ClearSelection();
  Lista();
  // Loan numbers, dates and names read whole, and the window widens for
  // them as far as the screen allows.
  ColumnasAlContenido(grid);
  VentanaAlAnchoDeRejilla(grid);
  grid->ForceRefresh();
}

void ListaDeSocio::OnBuscar(wxCommandEvent&) {
  try {
    // Until a member is found nothing is listed, so nothing stays chosen.
    clienteId = 0;
    claveCliente.clear();
    txtNombre->ChangeValue(wxString());
    grid->Model().Empty();
    filaElegida = -1;
    elegidoId = 0;
    grid->ForceRefresh();
    wxString clave = txtClave->GetValue().Trim().Trim(false);
    if (!clave.IsEmpty() && BuscaClave(clave)) return ListaDeNuevo();
    // Emptied first, so that a key left by an earlier search is not mistaken for this dialog's
    // answer when nothing is picked.
    gClaveCliente.clear();
    {
      dlgBusqueda busqueda(this);
      busqueda.ShowModal();
    }
    txtClave->ChangeValue(gClaveCliente);
    clave = gClaveCliente;
    clave.Trim().Trim(false);
    // No member picked: the box goes back to its initial text and the table stays empty.
    if (clave.IsEmpty()) {
      txtClave->ChangeValue(gHomoclave);
      return;
    }
    if (BuscaClave(clave)) ListaDeNuevo();
  } catch (const AppError& e) {
    ClearResult();
    Error(e.Message());
  }
}

void ListaDeSocio::FillGrid() {
  // With no member found there is nothing to list again, and the table is left as it is.
  if (clienteId < 1) return;
  try {
    ListaDeNuevo();
  } catch (const AppError& e) {
    ClearResult();
    Error(e.Message());
  }
}

void ListaDeSocio::OnGridCellLeftClick(wxGridEvent& event) {
  filaElegida = event.GetRow();
  // The id comes from column 0 of the model. A row outside it gives 0: with 3 rows, row 2 is read
  // and row 3 is not.
  elegidoId = filaElegida >= 0 && filaElegida < grid->Model().RowCount()
                  ? static_cast<long>(grid->Model().Integer(filaElegida, 0))
                  : 0;
  event.Skip();
}

bool ListaDeSocio::HayCliente() {
  if (clienteId >= 1) return true;
  wxMessageBox("Debe seleccionar primeramente al cliente !!!", "Error", wxOK | wxICON_ERROR, this);
  return false;
}

bool ListaDeSocio::HayElegido() {
  // The row is checked against the table as well as the id, since a choice counts only while its
  // row exists.
  if (filaElegida >= 0 && filaElegida < grid->Model().RowCount() && elegidoId >= 1) return true;
  wxMessageBox("Seleccione el registro a Editar", "Error", wxCANCEL | wxICON_ERROR, this);
  return false;
}

void ListaDeSocio::Error(const wxString& texto) {
  // The rollback comes before the box, which waits for the user, so the transaction isn't held
  // open meanwhile.
  RollbackTransaction();
  wxMessageBox(texto, "Error", wxOK | wxICON_ERROR, this);
}
