/*
 * Lists the alerts of a branch between two dates and opens a modal review for the chosen one. The
 * definition gives the frame its filters, query, columns and both exports. The id of a row passes
 * through AlertaElegida to the review, which loads the record, shows it in its controls and, on
 * saving, copies them back and updates the row. The list is filled again when the review closes,
 * whether or not anything was saved.
 */
#include "prevention/monitoreo_pld.h"

#include <wx/checkbox.h>
#include <wx/grid.h>
#include <wx/msgdlg.h>
#include <wx/textctrl.h>

#include "admin/marco_editor.h"
#include "data/db.h"
#include "data/text.h"
#include "members/formulario.h"
#include "members/iconos_expedientes.h"
#include "shell/help.h"

namespace {

using M = dlgMonitoreoPLDGrid;

// The alignment follows the kind, with money to the right so that the figures line up; a column
// given no kind is left-aligned text.
TableColumn Columna(const wxString& titulo, int ancho, CellKind tipo = CellKind::Text) {
  TableColumn c(titulo, ancho, tipo);
  c.align = tipo == CellKind::Money ? wxALIGN_RIGHT : wxALIGN_LEFT;
  return c;
}

ReportDefinition Definicion() {
  ReportDefinition d;
  d.title = "Monitoreo de alertas";
  d.filters = {ReportFilter::Branch(M::kIdSucursal, "   Sucursal:"),
               ReportFilter::Date(M::kIdFechaInicial, "     Fecha Inicial:"),
               ReportFilter::Date(M::kIdFechaFinal, "     Fecha Final:")};
  // Built apart from the list because Columna has no argument for redNegatives.
  TableColumn monto = Columna("Monto", 150, CellKind::Money);
  monto.redNegatives = true;
  // The id is what Editar reads; nobody needs to see it.
  d.columns = {Columna("ID", -1),
               Columna("Fecha", 100, CellKind::Date),
               Columna("Clave", 100),
               Columna("Nombre", 200),
               Columna("Tipo Operacion", 250),
               monto,
               Columna("Grupo", 200),
               Columna("Incluir", 50),
               Columna("24 Horas", 50)};
  d.gridSize = wxSize(1130, 400);
  d.gridGrows = true;
  // The picker index counts only the date filters: 0 is Fecha Inicial and 1 is Fecha Final,
  // although the branch comes before them.
  d.call = [](ReportFrame& f) {
    return Sql("select * from smonitoreopld(%i, '%s', '%s');", f.FindBranchId(), f.ReadPickerDate(0),
               f.ReadPickerDate(1));
  };
  d.tools = {{M::kIdActualizar, " F2-Actualizar", "Actualizar", ReportAction::Refresh, nullptr, wxBitmap()},
             {M::kIdEditar, "Editar", "Editar", ReportAction::Custom,
              [](ReportFrame& f) {
                wxCommandEvent e;
                static_cast<M&>(f).OnEditar(e);
              },
              IconoEditar()},
             {M::kIdPdf, " PDF", "PDF", ReportAction::Pdf, nullptr, wxBitmap()},
             {M::kIdCsv, " CSV", "CSV", ReportAction::Text, nullptr, wxBitmap()}};
  d.separatorAfterLast = true;
  d.refreshId = M::kIdActualizar;
  d.helpId = M::kIdAyuda;
  d.helpSection = 21;
  // Eight headings for nine grid columns: the ID has none, here or in the PDF. A new column needs
  // its heading in both.
  d.text = ReportTextFile("rmonitoreo.csv", "FECHA|CLAVE|NOMBRE|TIPO OPERACION|MONTO|GRUPO|INCLUIR|24 HORAS");
  d.pdf.file = "rmonitoreo.pdf";
  // The dates and branch of the rows printed (those of the last fill).
  d.pdf.title = [](ReportFrame& f) {
    const ReportFilterValues& v = f.Shown();
    return wxString::Format("MONITOREO DE OPERACIONES DEL %s AL %s - %s", wxString(v.Date(0).dmy),
                            wxString(v.Date(1).dmy), v.branchText);
  };
  // Titles, widths and alignments go together by position, eight of each; the fifth of each
  // belongs to MONTO. A column added to one must be added to all three.
  d.pdf.titles = {"FECHA", "CLAVE", "NOMBRE", "TIPO OPERACION", "MONTO", "GRUPO", "INCLUIR", "24 HORAS"};
  d.pdf.widths = {20, 20, 60, 80, 20, 20, 20, 20};
  d.pdf.aligns = {0, 0, 0, 0, 2, 0, 0, 0};
  d.pdf.kind = PdfTableKind::Landscape;
  return d;
}

}  // namespace

// ---------------------------------------------------------------- the list

dlgMonitoreoPLDGrid::dlgMonitoreoPLDGrid(wxWindow* parent) : ReportFrame(parent, Definicion()) {
  grid->Bind(wxEVT_GRID_CELL_LEFT_DCLICK, &dlgMonitoreoPLDGrid::OnGridCellLeftDClick, this);
  // Filling from this constructor lets the virtual Call reach the override below; during the base
  // constructor it would still run the base version.
  FillGrid();
}

// Adds a trace line; the query itself still comes from the definition's call.
SqlCall dlgMonitoreoPLDGrid::Call() {
  TraceLine("Llena Grid de prestamos");
  return ReportFrame::Call();
}

int dlgMonitoreoPLDGrid::AlertaElegida() const { return static_cast<int>(IdDeLaFilaElegida()); }

void dlgMonitoreoPLDGrid::OnEditar(wxCommandEvent&) {
  const int id = AlertaElegida();
  TraceLine(std::to_string(id));
  // Only a negative id means that no row is chosen. An id of 0 would open the review, whose save
  // refuses ids below 1.
  if (id < 0) {
    wxMessageBox("Seleccione el registro a Editar", "Error", wxOK | wxCANCEL | wxICON_ERROR, this);
  } else {
    dlgAlertaPLD d(this, id);
    d.ShowModal();
  }
  FillGrid();
}

void dlgMonitoreoPLDGrid::OnGridCellLeftDClick(wxGridEvent& event) {
  const int fila = event.GetRow();
  // Accepts only rows the model holds: with 5 rows, 0 to 4 go on and 5 is ignored.
  if (fila < 0 || fila >= grid->Model().RowCount()) return;
  // Must be set before OnEditar, which reads the id from the chosen row and not from the event.
  filaSeleccionada = fila;
  wxCommandEvent editar(wxEVT_MENU, kIdEditar);
  OnEditar(editar);
}

// ---------------------------------------------------------------- the review

dlgAlertaPLD::dlgAlertaPLD(wxWindow* parent, int alertaId)
    : wxDialog(parent, wxID_ANY, "Alerta PLD", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER) {
  TraceLine("iRecord == " + std::to_string(alertaId));
  MarcoEditor m(this, 2, kIdGuardar);
  wxWindow* f = m.marco();
  m.FilaVacia();
  chkIncluir = m.Par("Incluir:", new wxCheckBox(f, kIdIncluir, ""));
  m.FilaVacia();
  chkVeinticuatro = m.Par("24 Horas:", new wxCheckBox(f, kIdVeinticuatro, ""));
  m.FilaVacia();
  // The observations may stay empty: a plain box, a few lines high.
  txtObservaciones = m.Par("Observaciones:", CampoTexto(f, kMaximoObservaciones, 61, wxTE_MULTILINE));
  txtObservaciones->SetMinSize(wxSize(txtObservaciones->GetMinSize().x, 100));
  m.FilaVacia();
  m.Termina(kIdAyuda);
  Bind(wxEVT_MENU, &dlgAlertaPLD::OnGuardar, this, kIdGuardar);
  Bind(wxEVT_MENU, [](wxCommandEvent&) { ShowHelpSection(41); }, kIdAyuda);

  alerta.Reset();
  if (alertaId == -1) {
    TraceLine("Nuevo");
    alerta.isNew = true;
  } else {
    TraceLine("Edicion ");
    alerta.Set(alerta.alertapldid, alertaId);
    TraceLine("Entro a llenar dialogo ");
    // A failed load does not leave this constructor. The transaction is rolled back, NoAbre gets
    // the message, and isNew makes a later save throw instead of updating a row.
    try {
      alerta.LoadById();
    } catch (const AppError& e) {
      RollbackTransaction();
      NoAbre(parent, e.Message());
      alerta.isNew = true;
    }
    chkIncluir->SetValue(alerta.incluir);
    chkVeinticuatro->SetValue(alerta.veinticuatrohoras);
    txtObservaciones->ChangeValue(alerta.observaciones.Wx());
  }
  txtObservaciones->SetFocus();
  CentreOnParent();
}

// The steps go from copying the controls, through the test for changes and the question, to the
// write. The check for an existing alert stands before BeginTransaction, so a refusal there opens
// no transaction.
void dlgAlertaPLD::OnGuardar(wxCommandEvent&) {
  try {
    alerta.Set(alerta.incluir, chkIncluir->GetValue());
    alerta.Set(alerta.veinticuatrohoras, chkVeinticuatro->GetValue());
    alerta.SetObservaciones(TextoLimitado(txtObservaciones, kMaximoObservaciones));
    if (!alerta.modified) return;
    if (!ConfirmaRegistro(this)) return;
    // An alert with no row (or none chosen) is not reported saved: the
    // server refuses it with its own sentence.
    if (alerta.isNew || alerta.alertapldid < 1) throw AppError("No existe la alerta");
    BeginTransaction();
    // Always an update: a record marked as new has been refused above, so this window adds no
    // alerts.
    alerta.Update();
    CommitTransaction();
    RegistroExitoso();
    Close(true);
  } catch (const AppError& e) {
    ErrorDeEditor(this, e.Message());
  }
}
