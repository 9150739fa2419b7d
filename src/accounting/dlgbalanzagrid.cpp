/*
 * Describes the trial balance to ReportFrame as data (filters, tools, columns, exports) and
 * supplies its query, its row filling and the drill-down to a ledger. Call picks the dates form or
 * the exercise-and-period form of sbalanza; LoadRows then formats the rows, adds up the title
 * accounts and prepares the signature rows. The titles, the statement calls and the drill-down
 * read Shown() and not the controls, so they agree with the rows on screen even after the user has
 * touched a filter.
 */
#include "accounting/dlgbalanzagrid.h"

#include <memory>
#include <string>
#include <vector>

#include <wx/checkbox.h>
#include <wx/msgdlg.h>
#include <wx/datectrl.h>
#include <wx/dateevt.h>
#include <wx/textctrl.h>

#include "accounting/dlgauxiliargrid.h"
#include "data/catalogues.h"
#include "data/text.h"
#include "treasury/filtros.h"

namespace {

using D = dlgBalanzaGrid;

const wxColour kTitulo(255, 255, 200);
const wxColour kInactivo(237, 236, 235);

wxString Titulo(ReportFrame& f) {
  const ReportFilterValues& v = f.Shown();
  // Dates are read by position, 0 the initial and 1 the final, while the other filters go by
  // control id: swapping the two date filters in Definicion would swap the dates here and in the
  // calls.
  if (v.Checked(D::kIdPorFechas))
    return wxString::Format(wxString::FromUTF8("Balanza de Comprobación del %s al %s - %s"), v.Date(0).dmy,
                            v.Date(1).dmy, v.branchText);
  return wxString::Format(wxString::FromUTF8("Balanza de Comprobación Ejercicio %s  Periodo %s - %s"),
                          v.Text(D::kIdEjercicio), v.Text(D::kIdPeriodo), v.branchText);
}

ReportDefinition Definicion() {
  // The constructor fills the grid at once, so today's year and month decide the first balance
  // shown.
  const Fecha hoy = Fecha::Today();
  ReportDefinition d;
  d.title = wxString::FromUTF8("Balanza de Comprobación");
  d.filters = {ReportFilter::Branch(D::kIdSucursal),
               FiltroTexto(D::kIdEjercicio, "     Ejercicio:", 5, 6, wxString::Format("%i", hoy.anio)),
               FiltroTexto(D::kIdPeriodo, "     Periodo:", 3, 4, wxString::Format("%i", hoy.mes)),
               ReportFilter::Date(D::kIdFechaInicial, "Fecha Inicial:"),
               ReportFilter::Date(D::kIdFechaFinal, "     Fecha Final:"),
               ReportFilter::Check(D::kIdPorFechas, " Por Fechas")};
  d.tools = {{D::kIdActualizar, " F2-Actualizar", "Actualizar", ReportAction::Refresh, nullptr, wxBitmap()},
             {D::kIdPdf, " PDF", "PDF", ReportAction::Pdf, nullptr, wxBitmap()},
             {D::kIdCsv, " CSV", "CSV", ReportAction::Text, nullptr, wxBitmap()},
             {D::kIdDeudorAcreedor, " Deudor-Acreedor", "Deudor-Acreedor", ReportAction::MarkupPdf, nullptr,
              wxBitmap()},
             {D::kIdCsvDeudorAcreedor, " CSV Deudor-Acreedor", "CSV Deudor-Acreedor", ReportAction::MarkupXls,
              nullptr, wxBitmap()}};
  d.refreshId = D::kIdActualizar;
  d.columns = {{"Cuenta", 150},
               {"Nombre", 325},
               {"Saldo Inicial", 125, CellKind::Money},
               {"Debe", 125, CellKind::Money},
               {"Haber", 125, CellKind::Money},
               {"Saldo Final", 125, CellKind::Money}};
  // Relies on the four amount columns standing together, 2 to 5 in the enum.
  for (int c = D::kColSaldoInicial; c <= D::kColSaldoFinal; ++c) d.columns[static_cast<size_t>(c)].redNegatives = true;
  d.gridSize = wxSize(1000, 550);
  d.gridGrows = true;
  d.text = ReportTextFile("balanza.csv", "Cuenta|Nombre|Saldo Inicial|Cargos|Abonos|Saldo Final");
  d.text.linePrefix = "'";  // a spreadsheet keeps the account number as text
  d.pdf.file = "balanza.pdf";
  d.pdf.title = Titulo;
  d.pdf.titles = {"Cuenta", "Nombre", "Saldo Inicial", "Cargos", "Abonos", "Saldo Final"};
  // Titles, widths and aligns hold one entry per grid column, so a new column needs one in each.
  // The widths add up to 200 (25 + 79 + 4 x 24): widening one means taking it from another to keep
  // the table's width.
  d.pdf.widths = {25, 79, 24, 24, 24, 24};
  d.pdf.aligns = {0, 0, 2, 2, 2, 2};
  d.pdf.kind = PdfTableKind::Totals;
  d.pdf.fontSize = 6;
  d.markupPdf.file = "balanza.pdf";
  d.markupPdf.column = 3;
  // The static cast holds because this definition is given only to dlgBalanzaGrid's constructor;
  // another frame class using it would break both statement calls.
  d.markupPdf.call = [](ReportFrame& f) { return static_cast<D&>(f).LlamadaEstado("fbalanzaxml"); };
  d.markupXls.file = "balanzada.xls";
  d.markupXls.column = 3;
  d.markupXls.call = [](ReportFrame& f) { return static_cast<D&>(f).LlamadaEstado("fbalanzaxml2"); };
  return d;
}

// The branch whose manager and accountant sign: the one of the last
// refresh; for the consolidated balance the head office (branch 1, else
// the lowest id). Null when there is none.
const Sucursal* Firmantes(int sucursalId) {
  if (sucursalId == 0) {
    const auto matriz = gSucursales.find(1);
    if (matriz != gSucursales.end()) return &matriz->second;
    return gSucursales.empty() ? nullptr : &gSucursales.begin()->second;
  }
  // The pointer returned looks into gSucursales itself: use it at once and do not keep it across a
  // reload of the branches.
  const auto it = gSucursales.find(sucursalId);
  return it == gSucursales.end() ? nullptr : &it->second;
}

wxArrayString Renglon(std::initializer_list<wxString> textos) {
  wxArrayString a;
  for (const wxString& t : textos) a.Add(t);
  return a;
}

}  // namespace

dlgBalanzaGrid::dlgBalanzaGrid(wxWindow* parent) : ReportFrame(parent, Definicion()) {
  grid->Bind(wxEVT_GRID_CELL_LEFT_DCLICK, &dlgBalanzaGrid::OnAuxiliar, this);
  Control(kIdPorFechas)->Bind(wxEVT_CHECKBOX, &dlgBalanzaGrid::OnPorFechas, this);
  // A new date only leaves a trace line; the balance stays as it is until the next refresh.
  for (int id : {kIdFechaInicial, kIdFechaFinal})
    Control(id)->Bind(wxEVT_DATE_CHANGED, [id](wxDateEvent&) {
      TraceLine(id == kIdFechaInicial ? "Fecha Inicial" : "Fecha Final");
    });
  // The handler is run once by hand so that the enabled controls agree with the tick box from the
  // start.
  wxCommandEvent none;
  OnPorFechas(none);
  // Called here because virtual calls made while ReportFrame is still being constructed would not
  // reach this class's Call and LoadRows.
  FillGrid();
}

// Dates and exercise/period are alternatives: one pair is enabled exactly when the other is not.
// The event itself is not read, which lets the constructor pass an empty one. Values in the
// disabled pair are kept, so unticking the box brings them back.
void dlgBalanzaGrid::OnPorFechas(wxCommandEvent&) {
  TraceLine("Por fechas");
  const bool fechas = FilterChecked(kIdPorFechas);
  Control(kIdFechaInicial)->Enable(fechas);
  Control(kIdFechaFinal)->Enable(fechas);
  for (int id : {kIdEjercicio, kIdPeriodo}) {
    wxWindow* w = Control(id);
    w->Enable(!fechas);
    w->SetBackgroundColour(fechas ? kInactivo : *wxWHITE);
    w->Refresh();
  }
}

// The server has two forms of sbalanza under one name; the casts to date make the quoted values
// select the dates form, as plain integers select the other. The branch goes last in both.
SqlCall dlgBalanzaGrid::Call() {
  const ReportFilterValues& v = Shown();
  if (v.Checked(kIdPorFechas))
    return Sql("select * from sbalanza(cast('%s' as date),cast('%s' as date),'0','99999',0,%i);", v.Date(0),
               v.Date(1), v.branchId);
  return Sql("select * from sbalanza(%i,%i,'0','99999',0,%i);", v.Integer(kIdEjercicio),
             v.Integer(kIdPeriodo), v.branchId);
}

// Each pair of texts shares one argument list, so both must keep their placeholders in the same
// order: dates or exercise and period first, branch last.
SqlCall dlgBalanzaGrid::LlamadaEstado(const char* funcion) const {
  // Only the program's own two names come here.
  const bool html = std::string(funcion) == "fbalanzaxml2";
  const ReportFilterValues& v = Shown();
  if (v.Checked(kIdPorFechas))
    return Sql(html ? "select * from fbalanzaxml2(cast('%s' as date),cast('%s' as date),'0','99999',0,%i,0);"
                    : "select * from fbalanzaxml(cast('%s' as date),cast('%s' as date),'0','99999',0,%i,0);",
               v.Date(0), v.Date(1), v.branchId);
  return Sql(html ? "select * from fbalanzaxml2(%i,%i,'0','99999',0,%i,0);"
                  : "select * from fbalanzaxml(%i,%i,'0','99999',0,%i,0);",
             v.Integer(kIdEjercicio), v.Integer(kIdPeriodo), v.branchId);
}

void dlgBalanzaGrid::LoadRows(PGresult*& result) {
  // Columns of sbalanza: 0 account, 1 level, 2 "1" for a title account
  // (summed and shaded), 3 name, 4 initial, 5 debits, 6 credits, 7 final.
  TableModel& m = Rows();
  // The totals are members and outlive a refresh; without this reset a second refresh would add to
  // the first.
  totalDebe = totalHaber = 0;
  const int n = PQntuples(result);
  std::vector<int> titulos;
  for (int r = 0; r < n; ++r) {
    const bool titulo = std::string(CellText(r, 2, result)) == "1";
    auto importe = [&](int c) { return ParseAmountValue(CellString(r, c, result)); };
    // The mark is one character in both cases, an asterisk or a blank, so it adds the same length
    // to each name.
    m.AddRow({CellString(r, 0, result), (titulo ? "*" : " ") + CellString(r, 3, result),
              FormatAmountText(importe(4)), FormatAmountText(importe(5)), FormatAmountText(importe(6)),
              FormatAmountText(importe(7))});
    // Only title accounts enter the sums. With a title at 100 and two plain accounts under it at
    // 60 and 40, SUMAS shows 100 and not 200.
    if (titulo) {
      totalDebe += importe(5);
      totalHaber += importe(6);
      titulos.push_back(r);
    }
  }
  // Result row numbers are used as table row numbers, so the rows above must go in one for one,
  // starting from an empty table.
  for (int r : titulos) m.SetRowBackground(r, kTitulo);
  m.AddRow({"", "SUMAS .....", "", FormatAmountText(totalDebe), FormatAmountText(totalHaber), ""});
  // OnAuxiliar takes this off the row count: with 50 accounts the table has 51 rows, and only rows
  // 0 to 49 open a ledger.
  totalRows = 1;

  // The signature block, below the totals in the PDF and the export.
  closingRows.clear();
  // These rows stay out of the table, so the row count and the totals line's position do not
  // change. Each has six texts, one per column.
  closingRows.push_back(Renglon({"", "", "", "", "", ""}));
  closingRows.push_back(Renglon({"", wxString(' ', 20) + "GERENTE", "", "CONTADOR", "", ""}));
  closingRows.push_back(Renglon({"", "", "", "", "", ""}));
  closingRows.push_back(Renglon({"", wxString('_', 44), "", wxString('_', 23), wxString('_', 23), ""}));
  // The names fall in the columns of their headings, 1 for the manager and 3 for the accountant.
  // When no branch is found the block ends at the ruled lines.
  if (const Sucursal* s = Firmantes(sucursalId))
    closingRows.push_back(Renglon({"", s->gerente.Wx().Strip(wxString::trailing), "",
                                   s->contador.Wx().Strip(wxString::trailing), "", ""}));
}

void dlgBalanzaGrid::OnAuxiliar(wxGridEvent& event) {
  const int fila = event.GetRow();
  filaSeleccionada = fila;
  if (fila < 0 || fila >= Rows().RowCount() - totalRows) return;  // the totals line, or no row
  const wxString cuenta = Rows().Text(fila, kColCuenta);
  TraceLine("Buscar auxiliar contable si la cuenta es afectable Row " + std::to_string(fila) + "   Col " +
            std::to_string(event.GetCol()) + " " + ToLatin1(cuenta));
  // Blanks are stripped only for this test; the ledger receives the account as the grid holds it.
  if (cuenta.Strip(wxString::both).empty()) return;
  // The rows came from a refresh whose filters read well: these do too.
  const ReportFilterValues& v = Shown();
  // Muestra has a form for two dates and one for two integers, matching the two forms of the
  // query.
  if (v.Checked(kIdPorFechas))
    dlgAuxiliarGrid::Muestra(this, cuenta, v.Date(0), v.Date(1), sucursalId);
  else
    dlgAuxiliarGrid::Muestra(this, cuenta, v.Integer(kIdEjercicio), v.Integer(kIdPeriodo), sucursalId);
}
