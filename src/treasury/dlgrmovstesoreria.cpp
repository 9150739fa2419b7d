/*
 * The movements report is declared as data for the shared report frame: Definicion lists the
 * filters, tools, columns and export layouts, and the constructor hands them over. Call turns the
 * filter boxes into the query and composes titulo from the same values. Exporta writes the rows
 * already loaded, and the PDF takes its heading from titulo at that moment, so a fill has to come
 * before an export.
 */
#include "dlgrmovstesoreria.h"

#include <wx/checkbox.h>
#include <wx/msgdlg.h>
#include <wx/odcombo.h>

#include <iterator>
#include <vector>

#include "data/catalogues.h"
#include "data/text.h"
#include "treasury/filtros.h"

namespace {

using D = dlgRMovsTesoreria;

const char* const kPdf = "movstesoreria.pdf";
const char* const kCsv = "movstesoreria.csv";

ReportDefinition Definicion() {
  // The year and month boxes start at today's date: opened in March 2025, they show 2025 and 3.
  const Fecha hoy = Fecha::Today();
  ReportDefinition d;
  d.title = "Reporte de movimientos bancarios";
  d.filterColumns = 10;
  d.filters = {
      ReportFilter::Branch(D::kIdSucursal),
      FiltroTexto(D::kIdEjercicio, "     Ejercicio:", 5, 6, wxString::Format("%i", hoy.anio)),
      FiltroTexto(D::kIdPeriodo, "     Periodo:", 3, 4, wxString::Format("%i", hoy.mes)),
      FiltroCuentas(D::kIdCuenta, "Cuenta:"),
      FiltroCasilla(D::kIdOrden, "Ordenar x Cheque:"),
  };
  // The lambdas capture nothing and cast the frame without a check; that holds because only this
  // window's constructor uses this definition.
  d.tools = {
      {dlgRMovsTesoreria::kIdActualizar, " F2-Actualizar", "Actualizar", ReportAction::Refresh, nullptr, wxBitmap()},
      {dlgRMovsTesoreria::kIdPDF, " PDF", "PDF", ReportAction::Custom,
       [](ReportFrame& f) { static_cast<dlgRMovsTesoreria&>(f).Exporta(true); }, wxBitmap(), kPdf},
      {dlgRMovsTesoreria::kIdCSV, " CSV", "CSV", ReportAction::Custom,
       [](ReportFrame& f) { static_cast<dlgRMovsTesoreria&>(f).Exporta(false); }, wxBitmap(), kCsv},
  };
  d.refreshId = dlgRMovsTesoreria::kIdActualizar;
  d.helpId = dlgRMovsTesoreria::kIdAyuda;
  d.helpSection = 263;
  // The order of these seven columns is repeated in the CSV header and in the PDF titles, widths
  // and aligns below. A column added or moved here must change in all of them.
  d.columns = {{"Fecha", 100, CellKind::Date},          {"Movimiento", 300},
               {"Tipo Movimiento", 150},                {"Saldo Inicial", 100, CellKind::Money},
               {"Depositos", 100, CellKind::Money},     {"Retiros", 100, CellKind::Money},
               {"Saldo Final", 100, CellKind::Money}};
  // Columns 3 to 6 are the four money columns, Saldo Inicial to Saldo Final; the indexes must
  // follow if the columns move.
  for (size_t c = 3; c < 7; ++c) d.columns[c].redNegatives = true;
  d.columns[0].align = wxALIGN_LEFT;
  d.text = ReportTextFile(kCsv,
                          "FECHA|MOVIMIENTO|TIPO MOVIMIENTO|SALDO INICIAL|DEPOSITOS|RETIROS|SALDO FINAL");
  d.pdf.file = kPdf;
  d.pdf.title = [](ReportFrame& f) { return static_cast<dlgRMovsTesoreria&>(f).titulo; };
  d.pdf.titles = {"FECHA", "MOVIMIENTO", "TIPO MOVIMIENTO", "SALDO INICIAL", "DEPOSITOS", "RETIROS", "SALDO FINAL"};
  d.pdf.widths = {20, 60, 40, 20, 20, 20, 20};
  d.pdf.aligns = {0, 0, 0, 2, 2, 2, 2};
  d.gridSize = wxSize(980, 400);
  return d;
}

}  // namespace

dlgRMovsTesoreria::dlgRMovsTesoreria(wxWindow* parent) : ReportFrame(parent, Definicion()) {}

SqlCall dlgRMovsTesoreria::Call() {
  // Emptied before anything can throw, so a refused selection or number leaves no heading from an
  // earlier fill.
  titulo.clear();
  auto* lista = static_cast<wxOwnerDrawnComboBox*>(Control(kIdCuenta));
  const int elegida = lista->GetSelection();
  // The list's position is the checkbook's position in gChequeras, as FiltroCuentas filled it.
  // With nothing chosen it is -1 and is refused; position 2 is the third checkbook. The upper
  // bound keeps std::next from running past the end.
  if (elegida < 0 || elegida >= static_cast<int>(gChequeras.size()))
    throw AppError("Seleccione la cuenta de banco");
  const Chequera& chequera = std::next(gChequeras.begin(), elegida)->second;
  const int ejercicio = static_cast<int>(FilterInteger(kIdEjercicio));
  const int periodo = static_cast<int>(FilterInteger(kIdPeriodo));
  const int orden = static_cast<wxCheckBox*>(Control(kIdOrden))->GetValue() ? 1 : 0;
  titulo = wxString::Format("MOVIMIENTOS BANCARIOS %s (%i - %i) %s", lista->GetValue(), ejercicio, periodo,
                            BranchText());
  return Sql("select * from rmovstesoreria(%i, %i, '%s', %i, %i);", ejercicio, periodo, chequera.cuenta.c_str(),
             FindBranchId(), orden);
}

void dlgRMovsTesoreria::Exporta(bool pdf) {
  // Tested before the choice of format, so neither export starts on an empty grid.
  if (Rows().RowCount() == 0) {
    wxMessageBox(wxString::FromUTF8("No hay movimientos que exportar: elija la cuenta y el periodo y actualice."),
                 "Error", wxOK | wxICON_ERROR);
    return;
  }
  if (pdf) {
    ExportTablePdf(Definition().pdf);
  } else {
    TraceLine("Generar Archivo CSV");
    ExportText(Definition().text.file, Definition().text.header);
  }
}
