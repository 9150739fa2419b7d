/*
 * Shows the instalments of one loan in a read-only grid and runs add, edit, delete and regenerate
 * on them. The constructor builds the window, binds the commands and calls LlenaGrid, which
 * queries the database and copies the result into cells. A click stores only a row number;
 * AmortizacionElegida turns it into an id through the hidden first column at the moment a command
 * needs it. Adding and editing go through a modal dialog, while deleting and regenerating act on
 * an Amortizacion record and, on a database error, roll back and show the message before the
 * refill.
 */
#include "dlgamortizaciones.h"

#include <wx/accel.h>
#include <wx/grid.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/toolbar.h>

#include "data/db.h"
#include "data/fecha.h"
#include "data/records/amortizacion.h"
#include "data/text.h"
#include "dlgamortizacion.h"
#include "members/iconos_expedientes.h"
#include "shell/help.h"
#include "shell/iconos.h"

namespace {

// Gives a single space when the text converts to 00/00/0000 or to nothing, so an unset date shows
// as a blank cell.
wxString TextoFecha(const char* texto) {
  const wxString dmy = FromLatin1(Fecha::FromText(texto).dmy);
  return dmy == "00/00/0000" || dmy.empty() ? wxString(" ") : dmy;
}

}  // namespace

dlgAmortizaciones::dlgAmortizaciones(wxWindow* parent, long prestamoId_)
    : wxDialog(parent, wxID_ANY, "Amortizaciones", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      prestamoId(prestamoId_) {
  auto* raiz = new wxBoxSizer(wxVERTICAL);
  auto* barra = new wxToolBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTB_HORIZONTAL | wxTB_TEXT);
  barra->AddTool(kIdNuevo, "Nuevo", HerramientaNuevo(), "Nuevo");
  barra->AddSeparator();
  barra->AddTool(kIdEditar, "Editar", IconoEditar(), "Editar");
  barra->AddSeparator();
  barra->AddTool(kIdEliminar, "Eliminar", HerramientaBorrar(), "Eliminar");
  barra->AddSeparator();
  barra->AddTool(kIdRegenerar, "Regenerar", HerramientaActualizar(), "Regenerar");
  barra->AddSeparator();
  barra->Realize();
  raiz->Add(barra, 0, wxEXPAND);

  grid = new wxGrid(this, wxID_ANY, wxDefaultPosition, wxSize(580, 500));
  grid->CreateGrid(0, 7);
  grid->SetRowLabelSize(0);
  // Allows a width of 0 for the ID column: its text stays in the grid for AmortizacionElegida to
  // read, but the user does not see it.
  grid->SetColMinimalAcceptableWidth(0);
  grid->SetColLabelAlignment(wxALIGN_LEFT, wxALIGN_CENTRE);
  grid->SetSelectionMode(wxGrid::wxGridSelectRows);
  const char* titulos[] = {"ID", "No.", "Fecha", "Capital", "Interes", "Iva", "Total"};
  const int anchos[] = {0, 50, 100, 100, 100, 100, 100};
  for (int c = 0; c < 7; ++c) {
    grid->SetColLabelValue(c, titulos[c]);
    grid->SetColSize(c, anchos[c]);
  }
  auto* fila = new wxBoxSizer(wxHORIZONTAL);
  fila->Add(grid, 1, wxEXPAND);
  raiz->Add(fila, 1, wxEXPAND);
  SetSizer(raiz);
  Fit();
  Centre();

  wxAcceleratorEntry teclas[] = {{wxACCEL_NORMAL, WXK_F1, kIdAyuda}, {wxACCEL_NORMAL, WXK_F2, kIdActualizar}};
  SetAcceleratorTable(wxAcceleratorTable(2, teclas));
  // Toolbar tools and accelerator keys both arrive as wxEVT_MENU, so one binding per id serves
  // either. kIdActualizar and kIdAyuda have no tool here; F2 and F1 raise them.
  Bind(wxEVT_MENU, &dlgAmortizaciones::OnActualizar, this, kIdActualizar);
  Bind(wxEVT_MENU, &dlgAmortizaciones::OnNuevo, this, kIdNuevo);
  Bind(wxEVT_MENU, &dlgAmortizaciones::OnEditar, this, kIdEditar);
  Bind(wxEVT_MENU, &dlgAmortizaciones::OnEliminar, this, kIdEliminar);
  Bind(wxEVT_MENU, &dlgAmortizaciones::OnRegenerar, this, kIdRegenerar);
  Bind(wxEVT_MENU, [](wxCommandEvent&) { ShowHelpSection(261); }, kIdAyuda);
  grid->Bind(wxEVT_GRID_CELL_LEFT_CLICK, &dlgAmortizaciones::OnGridCellLeftClick, this);
  // Sets the row itself and then calls OnEditar directly, which ignores the event it is given. The
  // grid event is not skipped, so the grid's own double-click handling does not run.
  grid->Bind(wxEVT_GRID_CELL_LEFT_DCLICK, [this](wxGridEvent& e) {
    selectedRow = e.GetRow();
    wxCommandEvent editar(wxEVT_MENU, kIdEditar);
    OnEditar(editar);
  });

  LlenaGrid();
  grid->SetFocus();
}

void dlgAmortizaciones::LlenaGrid() {
  TraceLine("Llena Grid");
  // Forgotten before the rows go: a number kept from the old rows could point at a different
  // instalment after the reload.
  selectedRow = -1;
  grid->ClearSelection();
  if (grid->GetNumberRows() > 0) grid->DeleteRows(0, grid->GetNumberRows());
  int n = 0;
  try {
    n = ExecRead(Sql("select * from samortizacionedicion(%li);", prestamoId), Echo::Bare);
  } catch (const AppError& e) {
    // A failed query counts as zero rows, so the grid stays empty.
    RollbackTransaction();
    n = 0;
  }
  if (n > 0) grid->AppendRows(n);
  for (int r = 0; r < n; ++r) {
    grid->SetCellValue(r, kColId, FromLatin1(CellText(r, 0)));
    grid->SetCellValue(r, kColNumero, FromLatin1(CellText(r, 1)));
    grid->SetCellValue(r, kColFecha, TextoFecha(CellText(r, 2)));
    // Result columns 3 to 6 have the same numbers as kColCapital to kColTotal, so c indexes both
    // sides. Reordering the enum or the query's columns would put amounts under the wrong title.
    for (int c = kColCapital; c <= kColTotal; ++c)
      grid->SetCellValue(r, c, FormatAmountText(ParseAmountValue(FromLatin1(CellText(r, c)))));
  }
  // Every cell has been copied by now; CellText must not be called for this query after this
  // point.
  ClearResult();
  for (int c = kColCapital; c <= kColTotal; ++c) {
    // The grid takes over the attribute it is given, so each column gets its own and nothing here
    // frees it.
    auto* attr = new wxGridCellAttr;
    attr->SetAlignment(wxALIGN_RIGHT, wxALIGN_TOP);
    grid->SetColAttr(c, attr);
  }
  grid->EnableEditing(false);
  grid->ForceRefresh();
}

long dlgAmortizaciones::AmortizacionElegida() const {
  if (selectedRow < 0 || selectedRow >= grid->GetNumberRows()) return 0;
  long id = 0;
  if (!grid->GetCellValue(selectedRow, kColId).ToLong(&id)) return 0;
  return id;
}

void dlgAmortizaciones::OnGridCellLeftClick(wxGridEvent& event) {
  selectedRow = event.GetRow();
  event.Skip();
}

void dlgAmortizaciones::OnActualizar(wxCommandEvent&) {
  LlenaGrid();
  TraceLine("Actualizando datos");
}

void dlgAmortizaciones::OnNuevo(wxCommandEvent&) {
  TraceLine("Agregando amortizacion");
  {
    // The id -1 stands for an instalment that does not exist yet. The inner block destroys the
    // dialog before the refill.
    dlgAmortizacion d(this, -1, static_cast<int>(prestamoId));
    d.ShowModal();
  }
  LlenaGrid();
}

void dlgAmortizaciones::OnEditar(wxCommandEvent&) {
  TraceLine("Editando amortizacion");
  const long id = AmortizacionElegida();
  TraceLine(std::to_string(id));
  if (id > 0) {
    dlgAmortizacion d(this, static_cast<int>(id), static_cast<int>(prestamoId));
    d.ShowModal();
  } else {
    wxMessageBox("Seleccione el registro a Editar", "Error", wxOK | wxCANCEL | wxICON_ERROR, this);
  }
  LlenaGrid();
}

void dlgAmortizaciones::OnEliminar(wxCommandEvent&) {
  const long id = AmortizacionElegida();
  TraceLine(std::to_string(id));
  if (id > 0) {
    TraceLine("Eliminando amortizacion--> " + std::to_string(id));
    // Number and date are read while selectedRow still matches the grid, so the question names the
    // row that was clicked.
    const wxString numero = grid->GetCellValue(selectedRow, kColNumero).Strip(wxString::both);
    const wxString fecha = grid->GetCellValue(selectedRow, kColFecha).Strip(wxString::both);
    const wxString pregunta = wxString::Format("Desea eliminar la amortizacion %s del %s", numero, fecha);
    if (wxMessageBox(pregunta, "Eliminar", wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION, this) == wxYES) {
      TraceLine("Eliminando amortizacion ");
      try {
        Amortizacion a;
        a.Set(a.amortizacionid, static_cast<int>(id));
        a.LoadById();
        // Written again after the load, so Delete starts with the clicked id whatever LoadById
        // left in the field.
        a.amortizacionid = static_cast<int>(id);
        a.Delete();
      } catch (const AppError& e) {
        RollbackTransaction();
        wxMessageBox(e.Message(), "Error", wxOK | wxCANCEL | wxICON_ERROR, this);
      }
    }
  }
  LlenaGrid();
}

void dlgAmortizaciones::OnRegenerar(wxCommandEvent&) {
  TraceLine("PrestamoID" + std::to_string(prestamoId));
  TraceLine("Regenerando amortizaciones --> ");
  if (wxMessageBox("Desea regenerar las amortizaciones", "Regenerar", wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION,
                   this) == wxYES) {
    TraceLine("Regenerando ");
    try {
      Amortizacion a;
      // Regenerating works on the whole loan, so the loan id is the only field filled in.
      a.prestamoid = static_cast<int>(prestamoId);
      a.Regenerar();
    } catch (const AppError& e) {
      RollbackTransaction();
      wxMessageBox(e.Message(), "Error", wxOK | wxCANCEL | wxICON_ERROR, this);
    }
  }
  LlenaGrid();
}
