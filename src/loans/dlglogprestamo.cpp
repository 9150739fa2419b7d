/*
 * Shows the stored snapshots of one loan side by side and exports them. The constructor builds the
 * grid and calls LlenaGrid, which queries the database and copies each text both into the grid and
 * into rowTable. OnCSV writes from rowTable without a new query, so the file holds what the window
 * shows.
 */
#include "dlglogprestamo.h"

#include <wx/grid.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/toolbar.h>

#include "data/db.h"
#include "data/files.h"
#include "data/text.h"
#include "data/text_export.h"
#include "shell/abrir_archivo.h"
#include "shell/controles.h"
#include "shell/iconos.h"

namespace {

// The order must match the columns that slogprestamo returns, because result column c is shown
// under title c. With fewer than kColumnas texts the array would end in null pointers.
const char* const kTitulos[dlgLogPrestamo::kColumnas] = {
    "Fecha Hora", "Serie", "Serie alta", "Fecha alta", "Clave", "Grupo", "Sucursal", "Producto", "Fecha",
    "Estatus", "Solicitud", "No. prestamo", "Ciclo", "Promotor", "Gestor", "Monto", "Reciprocidad", "Finalidad",
    "Condicion de pago", "No. amortizaciones", "Periodo dias", "Destino", "Pagos de gracia", "Meses",
    "Dias de pago", "Quincenal", "Fecha entrega", "Fecha vencimiento", "Fecha primer pago", "Tasa normal",
    "Tasa moratorio", "Calificacion buro", "Calificacion scoring", "Expediente completo", "Garantias", "Avales",
    "Cliente financiera", "Linea financiera", "Disposicion financiera", "Contrato financiera", "Clasificacion",
    "Renovaciones", "Reestructuras", "Ministraciones", "Tipo integrante", "Fondeo", "Observaciones"};

// The names follow the order of kTitulos and are separated by the same "|" that OnCSV gives to
// WriteRows; a new column has to be added in both places and in kColumnas.
const char* const kEncabezado =
    "FECHA HORA|SERIE|SERIE ALTA|FECHA ALTA|CLAVE|GRUPO|SUCURSAL|PRODUCTO|FECHA|ESTATUS|SOLICITUD|NO. PRESTAMO|"
    "CICLO|PROMOTOR|GESTOR|MONTO|RECIPROCIDAD|FINALIDAD|CONDICION DE PAGO|AMORTIZACIONES|PERIODO DIAS|DESTINO|"
    "PAGOS DE GRACIA|MESES|DIAS DE PAGO|QUINCENAL|FECHA ENTREGA|FECHA VENCIMIENTO|FECHA PRIMER PAGO|TASA NORMAL|"
    "TASA MORATORIO|CALIFICACION BURO|CALIFICACION SCORING|EXPEDIENTE COMPLETO|GARANTIAS|AVALES|CLIENTE FINANCIERA|"
    "LINEA FINANCIERA|DISPOSICION FINANCIERA|CONTRATO FINANCIERA|CLASIFICACION|RENOVACIONES|REESTRUCTURAS|"
    "MINISTRACIONES|TIPO INTEGRANTE|FONDEO|OBSERVACIONES";

}  // namespace

dlgLogPrestamo::dlgLogPrestamo(wxWindow* parent, long prestamoId_)
    : wxDialog(parent, wxID_ANY, "Log prestamo", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      prestamoId(prestamoId_) {
  auto* raiz = new wxBoxSizer(wxVERTICAL);
  auto* barra = new wxToolBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                              wxTB_HORIZONTAL | wxTB_TEXT | wxTB_HORZ_LAYOUT);
  barra->AddTool(kIdCsv, " CSV", HerramientaCsv(), "CSV");
  barra->AddSeparator();
  barra->Realize();
  raiz->Add(barra, 0, wxEXPAND);

  grid = new wxGrid(this, wxID_ANY, wxDefaultPosition, wxSize(1280, 400));
  grid->CreateGrid(0, kColumnas);
  grid->SetSelectionMode(wxGrid::wxGridSelectRows);
  for (int c = 0; c < kColumnas; ++c) {
    grid->SetColLabelValue(c, kTitulos[c]);
    grid->SetColSize(c, 100);
  }
  grid->SetRowLabelSize(0);
  grid->SetColLabelAlignment(wxALIGN_LEFT, wxALIGN_CENTRE);
  raiz->Add(grid, 1, wxEXPAND);
  SetSizer(raiz);

  Bind(wxEVT_MENU, &dlgLogPrestamo::OnCSV, this, kIdCsv);

  LlenaGrid();
  Fit();
  Centre();
}

void dlgLogPrestamo::LlenaGrid() {
  TraceLine("Llena Grid");
  rowTable.clear();
  if (grid->GetNumberRows() > 0) grid->DeleteRows(0, grid->GetNumberRows());
  int n = 0;
  try {
    // A failed query is rolled back and counts as no rows, so the window still opens, with an
    // empty grid and no message.
    n = ExecRead(Sql("select * from slogprestamo(%li);", prestamoId), Echo::Bare);
  } catch (const AppError&) {
    RollbackTransaction();
    n = 0;
  }
  if (n > 0) grid->AppendRows(n);
  const wxColour rojo(255, 0, 0);
  // The first row has nothing above it and stays uncoloured. The comparison is between texts: if
  // "Monto" reads 5000.00, 5000.00 and 6000.00 in three rows, only the third cell turns red.
  for (int r = 0; r < n; ++r) {
    wxArrayString fila;
    for (int c = 0; c < kColumnas; ++c) {
      const wxString texto = FromLatin1(CellText(r, c));
      grid->SetCellValue(r, c, texto);
      fila.Add(texto);
    }
    rowTable.push_back(fila);
    // What this change altered: every cell unlike the one above it.
    if (r > 0)
      for (int c = 0; c < kColumnas; ++c)
        if (grid->GetCellValue(r, c) != grid->GetCellValue(r - 1, c)) grid->SetCellBackgroundColour(r, c, rojo);
  }
  // The result is released only after the loop, since CellText reads from it until the last cell
  // is copied.
  ClearResult();
  grid->EnableEditing(false);
  ColumnasAlContenido(grid);
  grid->ForceRefresh();
}

void dlgLogPrestamo::OnCSV(wxCommandEvent&) {
  TraceLine("Generar Archivo CSV");
  const wxString path = ExportPath("logprestamo.csv");
  try {
    // An AppError from the writer, Commit included, ends in the box and the return, so the file is
    // opened only once Commit has succeeded.
    TextFileWriter out(path, TextEncoding::Latin1);
    out.Line(kEncabezado);
    WriteRows(out, rowTable, '|');
    out.Commit();
  } catch (const AppError& e) {
    wxMessageBox(e.Message(), "Error", wxOK | wxICON_ERROR, this);
    return;
  }
  OpenWithShell(path, this);
}
