/*
 * Implements the contract list and the commands on it for the windows derived from this base. A
 * derived window calls CreaGrid once, sets clienteid and calls LlenaContratos; clicks then set
 * renglon, and the commands turn that row into a contract id through ContratoElegido. Editing goes
 * through AbreEditor, which reads the list again afterwards through TrasEditor. Opening the editor
 * and refilling the list run inside Ejecuta, so a failure there ends in a rollback and a message.
 */
#include "contratos_socio.h"

#include <wx/grid.h>
#include <wx/msgdlg.h>

#include "data/catalogues.h"
#include "data/db.h"
#include "data/records/contrato.h"
#include "data/text.h"
#include "dlgcontrato.h"
#include "formatos_contrato.h"
#include "members/formulario.h"
#include "shell/help.h"

namespace {

constexpr long kEstiloError = wxOK | wxICON_ERROR;
// The "Seleccione..." boxes: the error icon with OK and Cancel.
constexpr long kEstiloSeleccione = wxOK | wxCANCEL | wxICON_ERROR;

// A date cell of the list: dd/mm/yyyy, one blank for an empty date.
wxString TextoFecha(int fila, int col) {
  // A null cell is read as an empty date, so the one test below covers both cases.
  const Fecha f = CellIsNull(fila, col) ? Fecha::FromText("") : CellDate(fila, col);
  if (f.IsBlank()) return " ";
  return Fecha::DisplayText(f.dmy);
}

}  // namespace

// Binds only the shared commands; the search and lease table ids are left to the derived window,
// and grid stays null until CreaGrid runs.
dlgContratosSocio::dlgContratosSocio(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Apertura de contratos y relaciones", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER) {
  Bind(wxEVT_MENU, &dlgContratosSocio::OnNuevo, this, kIdNuevo);
  Bind(wxEVT_MENU, &dlgContratosSocio::OnEditar, this, kIdEditar);
  Bind(wxEVT_MENU, &dlgContratosSocio::OnContrato, this, kIdContrato);
  Bind(wxEVT_MENU, &dlgContratosSocio::OnAyuda, this, kIdAyuda);
}

wxGrid* dlgContratosSocio::CreaGrid(int alto) {
  grid = new wxGrid(this, wxID_ANY, wxDefaultPosition, wxSize(710, alto));
  grid->CreateGrid(0, 7);
  grid->SetRowLabelSize(0);
  grid->SetSelectionMode(wxGrid::wxGridSelectRows);
  grid->SetDefaultCellBackgroundColour(*wxWHITE);
  grid->EnableEditing(false);
  // Lowered before the widths are set, so the id column can take width 0: hidden, yet its text can
  // still be read.
  grid->SetColMinimalAcceptableWidth(0);
  const struct {
    const char* titulo;
    int ancho;
  } columnas[] = {{"ID", 0},          {"Tipo", 100},  {"Contrato", 120}, {"Inicio", 120},
                  {"Vencimiento", 120}, {"Saldo", 120}, {"Estatus", 100}};
  for (int c = 0; c < 7; ++c) {
    grid->SetColLabelValue(c, columnas[c].titulo);
    grid->SetColSize(c, columnas[c].ancho);
  }
  // The grid takes over this attribute's reference, so it is not released here.
  auto* derecha = new wxGridCellAttr;
  derecha->SetAlignment(wxALIGN_RIGHT, wxALIGN_CENTRE);
  grid->SetColAttr(kColSaldo, derecha);
  grid->Bind(wxEVT_GRID_CELL_LEFT_CLICK, &dlgContratosSocio::OnGridCellLeftClick, this);
  grid->Bind(wxEVT_GRID_CELL_LEFT_DCLICK, &dlgContratosSocio::OnGridCellLeftDClick, this);
  return grid;
}

// Only AppError is caught; other exceptions pass through. The rollback comes before the box, so no
// failed transaction stays open while the user reads it.
void dlgContratosSocio::Ejecuta(const std::function<void()>& f) {
  try {
    f();
  } catch (const AppError& e) {
    RollbackTransaction();
    wxMessageBox(e.Message(), "Error", kEstiloError, this);
  }
}

void dlgContratosSocio::VaciaContratos() {
  grid->BeginBatch();
  if (grid->GetNumberRows() > 0) grid->DeleteRows(0, grid->GetNumberRows());
  grid->EndBatch();
  renglon = -1;
  grid->ClearSelection();
}

void dlgContratosSocio::LlenaContratos() {
  // Emptied before the read, so neither a failed query nor a missing member leaves another
  // member's contracts on show.
  VaciaContratos();
  if (clienteid <= 0) return;
  const int filas = ExecRead(Sql("SELECT * from scontratoxcliente(%li);", clienteid), Echo::Bare);
  grid->BeginBatch();
  grid->AppendRows(filas);
  for (int i = 0; i < filas; ++i) {
    TraceLine(CellText(i, 3));
    grid->SetCellValue(i, kColId, wxString::Format("%lld", CellLong(i, 0)));
    grid->SetCellValue(i, kColTipo, CellString(i, 3));
    grid->SetCellValue(i, kColContrato, wxString::Format("%lld", CellLong(i, 8)));
    grid->SetCellValue(i, kColInicio, TextoFecha(i, 9));
    grid->SetCellValue(i, kColVencimiento, TextoFecha(i, 10));
    // The balance the contract holds (the column after the contract's own).
    grid->SetCellValue(i, kColSaldo, FormatAmountText(CellAmount(i, 19)));
    grid->SetCellValue(i, kColEstatus, Descripcion(gEstatusContrato, CellInt(i, 18)));
  }
  grid->EndBatch();
  ClearResult();
  grid->ForceRefresh();
}

// The row is checked against the current row count, and 0 stands for no choice; callers test for
// id <= 0 before using it.
long dlgContratosSocio::ContratoElegido() const {
  if (renglon < 0 || renglon >= grid->GetNumberRows()) return 0;
  return static_cast<long>(ParseInteger(ToLatin1(grid->GetCellValue(renglon, kColId)).c_str()));
}

void dlgContratosSocio::TrasEditor() { Ejecuta([this] { LlenaContratos(); }); }

// With 0 the record stays as Reset left it and nothing is loaded. An id that is no longer found
// throws before the editor is built, so the user gets the message instead of an empty contract.
void dlgContratosSocio::AbreEditor(long contratoid) {
  Ejecuta([this, contratoid] {
    Contrato contrato;
    contrato.Reset();
    if (contratoid > 0) {
      contrato.contratoid = static_cast<int>(contratoid);
      contrato.LoadById();
      if (contrato.isNew) throw AppError(wxString::Format("No existe el contrato %ld", contratoid));
    }
    dlgContrato d(this, clienteid, contratoid, contrato);
    d.ShowModal();
  });
  // Outside the first Ejecuta on purpose: the list is read again even when opening failed, and an
  // error in that read gets its own box.
  TrasEditor();
}

void dlgContratosSocio::OnNuevo(wxCommandEvent&) {
  TraceLine("Nuevo");
  if (clienteid < 1) {
    wxMessageBox("Debe seleccionar primeramente al cliente !!!", "Error", kEstiloError, this);
    return;
  }
  TraceLine("ClienteID ---> " + std::to_string(clienteid));
  AbreEditor(0);
}

void dlgContratosSocio::OnEditar(wxCommandEvent&) {
  TraceLine("Editar");
  const long id = ContratoElegido();
  if (id <= 0) {
    wxMessageBox("Seleccione el registro a Editar", "Error", kEstiloSeleccione, this);
    return;
  }
  TraceLine(std::to_string(id));
  AbreEditor(id);
}

void dlgContratosSocio::OnContrato(wxCommandEvent&) {
  TraceLine("Contrato");
  const long id = ContratoElegido();
  if (id <= 0) {
    wxMessageBox("Seleccione el registro", "Error", kEstiloSeleccione, this);
    return;
  }
  PrintContractForm(kFormaContratoInversion, id, this);
}

void dlgContratosSocio::OnAyuda(wxCommandEvent&) { ShowHelpSection(25); }

void dlgContratosSocio::OnGridCellLeftClick(wxGridEvent& event) {
  renglon = event.GetRow();
  TraceLine("ContratoID " + std::to_string(ContratoElegido()));
  // Skipping lets the grid go on with its own handling of the click, such as moving the cursor.
  event.Skip();
}

void dlgContratosSocio::OnGridCellLeftDClick(wxGridEvent& event) {
  renglon = event.GetRow();
  // The handler ignores the event's contents, so a bare one will do; calling it directly opens the
  // editor on the row just stored.
  wxCommandEvent editar(wxEVT_MENU, kIdEditar);
  OnEditar(editar);
}
