#include "dlgreporteauxiliarmov.h"

#include <libpq-fe.h>

#include <cmath>
#include <cstring>

#include "data/db.h"
#include "data/fecha.h"
#include "data/text.h"
#include "shell/report.h"
#include "table/table_control.h"

namespace {

using D = dlgReporteAuxiliarMov;

// What begins the concept of an account's totals row.
constexpr const char kTotales[] = "TOTALES ...";

ReportDefinition Definicion() {
  ReportDefinition d;
  d.title = "Auxiliar de Movimientos";
  d.tools = {AuxiliarMovimientos::Actualizar(),
             {D::kIdPDF, " PDF", "PDF", ReportAction::Pdf, nullptr, wxBitmap()},
             AuxiliarMovimientos::Csv()};
  const CellKind M = CellKind::Money;
  d.columns = {{"Cuenta", 200},           {"Fecha", 95},       {"Serie", 50},      {"T", 35},
               {"No.", 50, CellKind::Number}, {"Concepto", 250}, {"Saldo Inicial", 125, M},
               {"Debe", 125, M},          {"Haber", 125, M},   {"Saldo Final", 125, M}};
  for (int c = D::kSaldoInicial; c <= D::kSaldoFinal; ++c) d.columns[static_cast<size_t>(c)].redNegatives = true;
  d.gridSize = wxSize(1200, 500);
  d.gridGrows = true;
  d.text = ReportTextFile(AuxiliarMovimientos::kArchivoCsv,
                          "Cuenta|Fecha|Serie|T|No.|Concepto|Saldo Inicial|Debe|Haber|Saldo Final");
  d.pdf.file = "auxiliarmov.pdf";
  d.pdf.title = [](ReportFrame& f) {
    const ReportFilterValues& s = f.Shown();
    return wxString::Format("AUXILIAR DE MOVIMIENTOS DEL %s AL %s - %s", s.Date(0).dmy, s.Date(1).dmy,
                            s.branchText);
  };
  d.pdf.titles = {"Cuenta", "Fecha", "Serie", "Tipo", "No", "Concepto", "Saldo Inicial", "Debe", "Haber",
                  "Saldo Final"};
  d.pdf.widths = AnchosAlPapel({23, 15, 8, 8, 8, 60, 20, 20, 20, 20});
  d.pdf.aligns = {0, 0, 1, 1, 2, 0, 2, 2, 2, 2};
  d.pdf.kind = PdfTableKind::Table;
  return d;
}

// An amount of the result in cents: the running balance adds whole cents,
// so no fraction creeps in over thousands of movements.
long long Centavos(const char* texto) { return std::llround(ParseAmountValue(FromLatin1(texto)) * 100.0); }

wxString TextoImporte(long long centavos) { return FormatAmountText(static_cast<double>(centavos) / 100.0); }

}  // namespace

dlgReporteAuxiliarMov::dlgReporteAuxiliarMov(wxWindow* parent) : AuxiliarMovimientos(parent, Definicion()) {}

SqlCall dlgReporteAuxiliarMov::Call() {
  return Llamada(Shown().branchId == 0
                     ? "select * from rauxiliarmovx(%i,'%s','%s','%s','%s') "
                       "order by cuentaid,fechapoliza,serieid,nopoliza;"
                     : "select * from rauxiliarmovi(%i,'%s','%s','%s','%s') "
                       "order by cuentaid,fechapoliza,serieid,nopoliza;");
}

// The balances of the rows. The server sends each account's movements in
// order, every row with the account's opening balance (debits less credits
// before the first date), and then the account's totals row (its concept
// begins "TOTALES ...", with the range's debits and credits).
//
//   - An account starts on its first row: the running balance is that
//     row's opening balance.
//   - A movement shows the running balance before it ("Saldo Inicial"),
//     its debit and credit, and the balance after it ("Saldo Final"):
//     before + debit - credit.
//   - The totals row starts again from the opening balance: "Saldo
//     Inicial" is the opening balance and "Saldo Final" the opening balance
//     + the range's debits - its credits, the account's closing balance.
//   - The row after a totals row, or a row of another account, starts the
//     next account.
// Negative balances and amounts show in red.
void dlgReporteAuxiliarMov::LoadRows(PGresult*& result) {
  TableModel& filas = Rows();
  const int n = PQntuples(result);
  const wxArrayString vacia(static_cast<size_t>(kSaldoFinal + 1), wxString());
  bool nuevaCuenta = true;
  std::string cuentaAnterior;
  long long inicial = 0;
  long long saldo = 0;
  grid->BeginBatch();
  for (int r = 0; r < n; ++r) {
    const char* cuenta = CellText(r, 0, result);
    if (nuevaCuenta || cuentaAnterior != cuenta) {
      inicial = Centavos(CellText(r, 6, result));
      saldo = inicial;
    }
    const char* concepto = CellText(r, 5, result);
    const bool totales = std::strncmp(concepto, kTotales, sizeof kTotales - 1) == 0;
    if (totales) saldo = inicial;
    const long long debe = Centavos(CellText(r, 7, result));
    const long long haber = Centavos(CellText(r, 8, result));

    wxArrayString fila;
    fila.Add(FromLatin1(cuenta));
    fila.Add(Fecha::DisplayText(Fecha::FromText(CellText(r, 1, result)).dmy));
    for (int c = 2; c <= 5; ++c) fila.Add(FromLatin1(CellText(r, c, result)));
    fila.Add(TextoImporte(saldo));
    fila.Add(TextoImporte(debe));
    fila.Add(TextoImporte(haber));
    saldo += debe - haber;
    fila.Add(TextoImporte(saldo));
    filas.AddRow(fila);

    if (totales) {
      TraceLine("Totales ...");
      filas.AddRow(vacia);
    }
    nuevaCuenta = totales;
    cuentaAnterior = cuenta;
  }
  grid->EndBatch();
}
