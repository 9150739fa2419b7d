/*
 * Shows a notice's log in a read-only grid and exports it. FillGrid copies the query result into
 * rows and paints the grid from there, and OnCSV writes the same rows without another query, so
 * the file matches what is on screen.
 */
#include "dlglogtablon.h"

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

struct Columna {
  const char* titulo;
  int ancho;
};
const Columna kColumnas[] = {{"Fecha Hora", 100}, {"Serie", 100},  {"Sucursal", 100},
                             {"Serie Alta", 100}, {"Fecha Alta", 100}, {"Texto", 200},
                             {"Vigente", 100},    {"Fecha Vencimiento", 100}, {"Acepto", 100},
                             {"Tipo", 100}};
// Must equal the number of entries in kColumnas, and the query must return at least as many
// fields, since the loops index both up to it.
constexpr int kNumColumnas = 10;

// A cell in the export: one field on one line.
wxString Campo(wxString s) {
  // Works on a copy, so rows keeps the original text. Each character is replaced on its own: "A|B"
  // becomes "A B", and a CR LF pair leaves two blanks.
  s.Replace("|", " ");
  s.Replace("\r", " ");
  s.Replace("\n", " ");
  return s;
}

}  // namespace

dlgLogTablon::dlgLogTablon(wxWindow* parent, int tablonId_)
    : wxDialog(parent, wxID_ANY, "Log tablon", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      tablonId(tablonId_) {
  auto* raiz = new wxBoxSizer(wxVERTICAL);
  wxToolBar* barra = CreaBarra(this);
  barra->AddTool(kIdCsv, " CSV", HerramientaCsv(), "CSV");
  barra->AddSeparator();
  barra->Realize();
  raiz->Add(barra, 0, wxEXPAND);
  grid = new wxGrid(this, wxID_ANY, wxDefaultPosition, wxSize(1130, 400));
  grid->CreateGrid(0, kNumColumnas);
  grid->SetSelectionMode(wxGrid::wxGridSelectRows);
  grid->SetRowLabelSize(0);
  grid->SetColLabelAlignment(wxALIGN_LEFT, wxALIGN_CENTRE);
  for (int c = 0; c < kNumColumnas; ++c) {
    grid->SetColLabelValue(c, kColumnas[c].titulo);
    grid->SetColSize(c, kColumnas[c].ancho);
  }
  grid->EnableEditing(false);
  raiz->Add(grid, 1, wxEXPAND);
  SetSizer(raiz);
  // Filled before AjustaAPantalla, so the window is fitted with the grid at the size FillGrid
  // gives it.
  FillGrid();
  AjustaAPantalla(this);
  CentreOnParent();
  Bind(wxEVT_MENU, &dlgLogTablon::OnCSV, this, kIdCsv);
}

dlgLogTablon::~dlgLogTablon() = default;

void dlgLogTablon::FillGrid() {
  TraceLine("Llena Grid");
  rows.clear();
  if (grid->GetNumberRows() > 0) grid->DeleteRows(0, grid->GetNumberRows());
  try {
    // The cast gives the argument the type that %li expects.
    const int n = ExecRead(Sql("select * from slogtablon(%li);", static_cast<long>(tablonId)), Echo::Bare);
    for (int i = 0; i < n; ++i) {
      wxArrayString fila;
      for (int c = 0; c < kNumColumnas; ++c) fila.Add(CellString(i, c));
      rows.push_back(fila);
    }
    ClearResult();
  } catch (const AppError& e) {
    ClearResult();
    // A failure halfway could leave part of the log in rows; emptying it makes the grid and a
    // later export show no rows instead of an incomplete log.
    rows.clear();
    RollbackTransaction();
    wxMessageBox(e.Message(), "Error", wxOK | wxICON_ERROR, this);
  }
  grid->AppendRows(static_cast<int>(rows.size()));
  for (size_t i = 0; i < rows.size(); ++i)
    for (int c = 0; c < kNumColumnas; ++c) {
      grid->SetCellValue(static_cast<int>(i), c, rows[i][c]);
      // The first row has nothing above it and stays plain. If only Vigente changed between two
      // rows, only that cell of the lower row turns red.
      if (i > 0 && rows[i][c] != rows[i - 1][c]) grid->SetCellBackgroundColour(static_cast<int>(i), c, wxColour(255, 0, 0));
    }
  // Dates with their hour, the notice's type and text read whole.
  ColumnasAlContenido(grid);
  RejillaAlAnchoDeColumnas(grid);
  grid->ForceRefresh();
}

void dlgLogTablon::OnCSV(wxCommandEvent&) {
  TraceLine("Generar Archivo CSV");
  const wxString path = ExportPath("logtablon.csv");
  try {
    TextFileWriter out(path, TextEncoding::Latin1);
    out.Line("FECHA HORA|SERIE|SUCURSAL|SERIA ALTA|FECHA ALTA|TEXTO|VIGENTE|FECHA VENCIMIENTO|ACEPTO|TIPO");
    for (const wxArrayString& fila : rows) {
      for (int c = 0; c < kNumColumnas; ++c) {
        // The separator goes before every field but the first, so ten fields give nine bars and
        // none at the end.
        if (c) out.Put('|');
        out.Put(Campo(fila[c]));
      }
      out.EndLine();
    }
    out.Commit();
  } catch (const AppError& e) {
    wxMessageBox(e.Message(), "Error", wxOK | wxICON_ERROR, this);
    // Leaves before the file is opened, so a failed export does not bring up a missing or older
    // file.
    return;
  }
  OpenWithShell(path, this);
}
