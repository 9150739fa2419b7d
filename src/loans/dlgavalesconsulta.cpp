/*
 * Fills a one-grid window with the rows of a single query and shows them as text. The base
 * constructor builds the grid and its headings; each derived constructor then keeps its search
 * values and calls its own LlenaGrid, which hands the query to the shared Llena. The guarantors'
 * window also keeps the id behind each row, so that a double click can read that guarantor again
 * and open it in dlgAval.
 */
#include "dlgavalesconsulta.h"

#include <wx/grid.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>

#include "data/records/aval.h"
#include "data/text.h"
#include "dlgaval.h"

dlgConsultaAvales::dlgConsultaAvales(wxWindow* parent, const wxString& titulo, const wxSize& tamano,
                                     std::initializer_list<Columna> columnas)
    : wxDialog(parent, wxID_ANY, titulo, wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER) {
  auto* raiz = new wxBoxSizer(wxVERTICAL);
  grid = new wxGrid(this, wxID_ANY, wxDefaultPosition, tamano);
  // The grid starts with one blank row, which Llena removes before it adds the rows read.
  grid->CreateGrid(1, static_cast<int>(columnas.size()));
  grid->SetMinSize(tamano);
  grid->SetSelectionMode(wxGrid::wxGridSelectRows);
  grid->SetRowLabelSize(0);
  grid->SetColLabelAlignment(wxALIGN_LEFT, wxALIGN_CENTRE);
  int c = 0;
  for (const Columna& col : columnas) {
    grid->SetColLabelValue(c, col.titulo);
    grid->SetColSize(c, col.ancho);
    ++c;
  }
  grid->EnableEditing(false);
  raiz->Add(grid, 1, wxEXPAND | wxALL, 2);
  SetSizerAndFit(raiz);
  Centre();
}

// Copies the whole result into `datos` before touching the grid, so an error halfway through the
// rows gives an empty grid instead of a partial list. The old rows go even when nothing was read.
void dlgConsultaAvales::Llena(const SqlCall& llamada, int columnas, int importe,
                              const std::function<void(int)>& porFila) {
  TraceLine("Llena Grid");
  int filas = 0;
  std::vector<std::vector<wxString>> datos;
  try {
    filas = ExecRead(llamada, Echo::Bare);
    for (int r = 0; r < filas; ++r) {
      std::vector<wxString> fila;
      for (int c = 0; c < columnas; ++c) {
        wxString v = CellString(r, c);
        // Columns count from 0, so the default `importe` of -1 matches none of them.
        if (c == importe) v = FormatAmountText(ParseAmountValue(v));
        fila.push_back(v);
      }
      datos.push_back(fila);
      // Called while the result is still in hand, because a callback may read cells that the grid
      // does not show. ClearResult must stay after this loop.
      if (porFila) porFila(r);
    }
  } catch (const AppError&) {
    // A consultation that cannot be read shows no rows.
    RollbackTransaction();
    datos.clear();
  }
  ClearResult();
  if (grid->GetNumberRows() > 0) grid->DeleteRows(0, grid->GetNumberRows());
  if (!datos.empty()) grid->AppendRows(static_cast<int>(datos.size()));
  for (size_t r = 0; r < datos.size(); ++r)
    for (int c = 0; c < columnas && c < grid->GetNumberCols(); ++c)
      grid->SetCellValue(static_cast<int>(r), c, datos[r][c]);
  grid->EnableEditing(false);
  grid->ForceRefresh();
}

// ---------------------------------------------------------------- Avala

dlgAvala::dlgAvala(wxWindow* parent, const wxString& p, const wxString& m, const wxString& n)
    : dlgConsultaAvales(parent, "Avala", wxSize(630, 300), {{"Clave", 200}, {"Prestamo", 200}, {"Estatus", 200}}),
      paterno(p),
      materno(m),
      nombre(n) {
  LlenaGrid();
}

void dlgAvala::LlenaGrid() {
  Llena(Sql("select * from saval_avala(%i, '%s', '%s', '%s');", 0, paterno, materno, nombre), 3);
}

// ---------------------------------------------------------------- Avalados

dlgAvaladosConsultaSaldos::dlgAvaladosConsultaSaldos(wxWindow* parent, int cliente)
    : dlgConsultaAvales(parent, "Avalados de prestamos", wxSize(880, 300),
                        {{"Prestamo", 150}, {"Clave", 150}, {"Nombre", 400}, {"Saldo", 150}}),
      clienteId(cliente) {
  LlenaGrid();
}

void dlgAvaladosConsultaSaldos::LlenaGrid() {
  Llena(Sql("select * from savaladosconsultasaldos(%li);", clienteId), 4, 3);
}

// ---------------------------------------------------------------- Avales

dlgAvalesConsultaSaldos::dlgAvalesConsultaSaldos(wxWindow* parent, int prestamo)
    : dlgConsultaAvales(parent, "Avales de prestamo", wxSize(730, 300),
                        {{"No.", 100}, {"Clave", 200}, {"Nombre", 400}}),
      prestamoId(prestamo) {
  LlenaGrid();
  grid->Bind(wxEVT_GRID_CELL_LEFT_DCLICK, &dlgAvalesConsultaSaldos::OnGridCellLeftDClick, this);
}

void dlgAvalesConsultaSaldos::LlenaGrid() {
  // The guarantor of each row is read with the rows.
  avales_.clear();
  // Three columns are shown; the fourth (index 3) goes only into avales_. Entry and grid row share
  // their index: the id for row 2 is avales_[2].
  Llena(Sql("select * from savalesconsultasaldos(%li);", prestamoId), 3, -1,
        [this](int r) { avales_.push_back(CellInt(r, 3)); });
}

void dlgAvalesConsultaSaldos::OnGridCellLeftDClick(wxGridEvent& event) {
  const int fila = event.GetRow();
  // The tests on the row come first, since avales_[fila] below is read without a check of its own.
  if (fila < 0 || fila >= grid->GetNumberRows() || grid->GetCellValue(fila, 0).IsEmpty() ||
      fila >= static_cast<int>(avales_.size())) {
    wxMessageBox("Seleccione el registro", "Error", wxOK | wxCANCEL | wxICON_ERROR, this);
    return;
  }
  TraceLine("Editar " + std::to_string(fila));
  // The guarantor alone, by its id: the working lists of the loan being
  // edited elsewhere stay as they are.
  Aval aval;
  bool hallado = false;
  try {
    const int filas = ExecRead(Sql("SELECT * FROM savales(%li);", prestamoId), Echo::Bare);
    // The query returns the guarantors of the loan, so the one wanted is picked by its id, not by
    // its position in the list. LoadFromRow needs the result, hence ClearResult only after the
    // loop.
    for (int r = 0; r < filas && !hallado; ++r)
      if (CellInt(r, 0) == avales_[fila]) {
        aval.LoadFromRow(r);
        hallado = true;
      }
    ClearResult();
  } catch (const AppError& e) {
    ClearResult();
    RollbackTransaction();
    wxMessageBox(e.Message(), "Error", wxOK | wxICON_ERROR, this);
    return;
  }
  // Reached when the id is no longer among the loan's guarantors, for instance if it was removed
  // after the list was read.
  if (!hallado) {
    wxMessageBox("Seleccione el registro", "Error", wxOK | wxCANCEL | wxICON_ERROR, this);
    return;
  }
  dlgAval d(this, aval);
  d.ShowModal();
}
