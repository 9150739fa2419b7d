#include "accounting/dlgsaldoctasgrid.h"

#include <cmath>
#include <memory>
#include <string>

#include <wx/msgdlg.h>

#include "accounting/saldos_periodo.h"
#include "data/fecha.h"
#include "data/text.h"
#include "treasury/filtros.h"

namespace {

using D = dlgSaldoCtasGrid;

ReportDefinition Definicion() {
  ReportDefinition d =
      saldos_periodo::Definicion("Reporte de saldos de cuentas", D::kIdSucursal, D::kIdEjercicio, D::kIdPeriodo);
  // An exercise or period that is no whole number stops here, before
  // anything is sent.
  d.call = [](ReportFrame& f) {
    const ReportFilterValues& v = f.Shown();
    return Sql("select * from rsaldoctas(%i,%i,'0','99999',0,%i);", v.Integer(D::kIdEjercicio),
               v.Integer(D::kIdPeriodo), v.branchId);
  };
  d.text = ReportTextFile("saldoctas.csv", "Cuenta|Nombre|Saldo Final");
  d.pdf.file = "saldoctas.pdf";
  d.pdf.title = [](ReportFrame& f) {
    const ReportFilterValues& v = f.Shown();
    return wxString::Format("SALDOS DE CUENTAS DEL %i AL %i - %s", v.Integer(D::kIdEjercicio),
                            v.Integer(D::kIdPeriodo), v.branchText);
  };
  d.pdf.titles = {"Cuenta", "Nombre", "Saldo Final"};
  d.pdf.widths = {25, 79, 24};
  d.pdf.aligns = {0, 0, 2};
  // The SUMAS line ruled off in bold below the accounts.
  d.pdf.kind = PdfTableKind::Totals;
  d.pdf.fontSize = 5;
  return d;
}

}  // namespace

dlgSaldoCtasGrid::dlgSaldoCtasGrid(wxWindow* parent) : ReportFrame(parent, Definicion()) {
  grid->Bind(wxEVT_GRID_CELL_LEFT_DCLICK, &dlgSaldoCtasGrid::OnSaldoCtasCell, this);
}

// The server's balances as they show (thousands commas, two decimals), and
// their plain sum, whatever the accounts' levels, in whole cents so that no
// fraction creeps in: SUMAS reads 0.00 when the debits equal the credits.
void dlgSaldoCtasGrid::LoadRows(PGresult*& result) {
  TableModel& m = Rows();
  m.Load(result);
  long long centavos = 0;
  for (int r = 0; r < m.RowCount(); ++r) centavos += std::llround(m.Amount(r, kSaldoFinal) * 100.0);
  total = static_cast<double>(centavos) / 100.0;
  m.AddRow({"", "SUMAS .....", FormatAmountText(total)});
  totalRows = 1;
}

void dlgSaldoCtasGrid::OnSaldoCtasCell(wxGridEvent& event) {
  saldos_periodo::AbreAuxiliar(*this, event, kIdEjercicio, kIdPeriodo);
}
