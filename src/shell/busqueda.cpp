/*
 * Runs the member search on the server and hands the chosen row back through session globals. The
 * constructor empties those globals and builds the window; F2 or the tool reaches OnActualizar,
 * which empties the grid and lets LlenaGrid run the query and copy the shared query result into
 * the cells. A double click goes through EligeRenglon, which reads the choice from the grid's
 * cells and not from the query result, since that has been cleared by then.
 */
#include "busqueda.h"

#include <wx/accel.h>
#include <wx/grid.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>
#include <wx/statbox.h>

#include "controles.h"
#include "iconos.h"
#include "data/db.h"
#include "data/text.h"
#include "session.h"

namespace {

// The tool, the F2 accelerator and the wxEVT_MENU binding share this id, so a click and the key
// reach the same handler.
constexpr int kIdActualizar = 0;
constexpr int kFilasIniciales = 10;

const char* const kTitulos[] = {"Clave", "Nombre", "Paterno", "Materno", "Grupo", "Estatus"};
constexpr int kAnchos[] = {120, 150, 150, 150, 150, 150};

}  // namespace

dlgBusqueda::dlgBusqueda(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Busqueda", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER) {
  gClaveCliente.clear();
  gNombreCliente.clear();
  gPaternoCliente.clear();
  gMaternoCliente.clear();
  gNombresCliente.clear();
  gGrupoCliente.clear();

  auto* raiz = new wxBoxSizer(wxVERTICAL);
  auto* caja = new wxStaticBoxSizer(wxVERTICAL, this);
  wxWindow* marco = caja->GetStaticBox();
  auto* rejilla = new wxFlexGridSizer(2, 0, 0);
  auto campo = [&](const char* etiqueta, const wxString& valor, int ancho) {
    rejilla->Add(new wxStaticText(marco, wxID_ANY, etiqueta), 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    auto* texto = new wxTextCtrl(marco, wxID_ANY, valor);
    texto->SetMinSize(wxSize(ancho, -1));
    rejilla->Add(texto, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    return texto;
  };
  // The key starts with the session's gHomoclave, so F2 can search by it at once; the other four
  // criteria start empty.
  clave = campo("Clave:", gHomoclave, 120);
  nombre = campo("Nombre o Razon Social:", wxEmptyString, 350);
  paterno = campo("Paterno:", wxEmptyString, 350);
  materno = campo("Materno:", wxEmptyString, 350);
  grupo = campo("Grupo:", wxEmptyString, 350);
  caja->Add(rejilla);
  raiz->Add(caja, 0, wxALL, 5);

  wxToolBar* barra = CreaBarra(this);
  barra->SetWindowStyleFlag(barra->GetWindowStyleFlag() | wxTB_NODIVIDER);
  barra->AddTool(kIdActualizar, " F2 Actualizar", HerramientaBuscar(), "Actualizar");
  barra->Realize();
  raiz->Add(barra, 0, wxEXPAND);

  grid = new wxGrid(this, wxID_ANY, wxDefaultPosition, wxSize(900, 350));
  grid->CreateGrid(kFilasIniciales, 6, wxGrid::wxGridSelectRows);
  grid->SetRowLabelSize(0);
  grid->SetColLabelAlignment(wxALIGN_LEFT, wxALIGN_CENTRE);
  for (int c = 0; c < 6; ++c) {
    grid->SetColLabelValue(c, kTitulos[c]);
    grid->SetColSize(c, kAnchos[c]);
  }
  grid->EnableEditing(false);
  raiz->Add(grid, 1, wxEXPAND | wxALL, 5);

  SetSizerAndFit(raiz);
  Centre();
  clave->SetFocus();

  wxAcceleratorEntry tecla(wxACCEL_NORMAL, WXK_F2, kIdActualizar);
  SetAcceleratorTable(wxAcceleratorTable(1, &tecla));
  Bind(wxEVT_MENU, &dlgBusqueda::OnActualizar, this, kIdActualizar);
  grid->Bind(wxEVT_GRID_CELL_LEFT_DCLICK, &dlgBusqueda::OnGridCellLeftDClick, this);
}

void dlgBusqueda::OnActualizar(wxCommandEvent&) {
  TraceLine("Actualizar");
  if (grid->GetNumberRows() > 0) grid->DeleteRows(0, grid->GetNumberRows());
  LlenaGrid();
}

void dlgBusqueda::LlenaGrid() {
  TraceLine("Llena Grid");
  int filas = 0;
  try {
    // The maternal surname's quote holds a blank before the text: the
    // server reads it trimmed.
    filas = ExecRead(Sql("select * from sbusquedacliente('%s', '%s', '%s',' %s', '%s');", clave->GetValue(),
                         nombre->GetValue(), paterno->GetValue(), materno->GetValue(), grupo->GetValue()),
                     Echo::Bare);
  } catch (const AppError& e) {
    // The rows were already deleted by OnActualizar, so after a failure the grid stays empty
    // instead of showing the previous search.
    ClearResult();
    // A search that could not run is not an empty result.
    wxMessageBox(e.Message(), "Error", wxOK | wxICON_ERROR, this);
    return;
  }
  for (int i = 0; i < filas; ++i) {
    // Rows are added only as needed: with the 10 initial rows still there, 12 results would append
    // at i = 10 and i = 11, while after OnActualizar's emptying each result appends its own.
    if (grid->GetNumberRows() < i + 1) grid->AppendRows(1);
    for (int c = 0; c < 6; ++c) grid->SetCellValue(i, c, CellString(i, c));
  }
  ClearResult();
  grid->EnableEditing(false);
  grid->ForceRefresh();
}

void dlgBusqueda::EligeRenglon(int row) {
  // A row outside the grid leaves the hand-back values as they were.
  if (row < 0 || row >= grid->GetNumberRows()) return;
  TraceLine(ToLatin1(grid->GetCellValue(row, 0)));
  gClaveCliente = grid->GetCellValue(row, 0);
  // The indexes follow the column order of kTitulos, where the given name (1) comes before the
  // surnames (2 and 3).
  gPaternoCliente = grid->GetCellValue(row, 2);
  gMaternoCliente = grid->GetCellValue(row, 3);
  gNombresCliente = grid->GetCellValue(row, 1);
  gGrupoCliente = grid->GetCellValue(row, 4);
  gNombreCliente.clear();
  // Surnames go first: "Ruiz", "Soto" and "Ana" give "Ruiz Soto Ana". Without a maternal surname
  // two blanks remain between the other parts.
  gNombreCliente << gPaternoCliente << " " << gMaternoCliente << " " << gNombresCliente;
}

void dlgBusqueda::OnGridCellLeftDClick(wxGridEvent& event) {
  EligeRenglon(event.GetRow());
  Close();
}
