#include "accounting/r01a0111.h"

#include <libpq-fe.h>

#include <cstring>
#include <string>

#include "accounting/reportes_comite.h"
#include "accounting/saldos_periodo.h"

namespace {

using D = dlgR01A0111;

ReportDefinition Definicion() {
  ReportDefinition d =
      saldos_periodo::Definicion("R01A0111 Catalogo minimo", D::kIdSucursal, D::kIdEjercicio, D::kIdPeriodo);
  // No help: helpSection stays 0, so F1 sends nothing.
  // A year or month the report has no rows for is refused here, before
  // anything is sent.
  d.call = [](ReportFrame& f) {
    const ReportFilterValues& v = f.Shown();
    return Sql("select * from r01a0111(%i, %i,%i);", v.branchId, EjercicioValido(v.Integer(D::kIdEjercicio)),
               PeriodoValido(v.Integer(D::kIdPeriodo)));
  };
  d.text = ReportTextFile("r01a0111.csv", "CUENTA|NOMBRE|SALDO FINAL");
  d.pdf.file = "r01a0111.pdf";
  // The rows' own filters, not what the boxes say since the refresh.
  d.pdf.title = [](ReportFrame& f) {
    const ReportFilterValues& v = f.Shown();
    return wxString::Format("CATALOGO MINIMO AL EJERCICIO %i PERIODO %i - %s", v.Integer(D::kIdEjercicio),
                            v.Integer(D::kIdPeriodo), v.branchText);
  };
  d.pdf.titles = {"Cuenta", "Nombre", "Saldo Final"};
  d.pdf.widths = {50, 100, 50};
  d.pdf.aligns = {0, 0, 2};
  // Each "SUB-TOTAL" in bold over a rule, the total last below one.
  d.pdf.kind = PdfTableKind::Subtotals;
  d.pdf.fontSize = 8;
  return d;
}

}  // namespace

const wxColour dlgR01A0111::kAmarillo(255, 255, 200);

dlgR01A0111::dlgR01A0111(wxWindow* parent) : ReportFrame(parent, Definicion()) {
  grid->Bind(wxEVT_GRID_CELL_LEFT_DCLICK, &dlgR01A0111::OnSaldoCtasCell, this);
}

// The three shown columns as the frame loads them (the balance with its
// thousands commas, red below zero); the row of an account that takes
// journal lines in yellow, as the server's flag says, whatever its balance.
void dlgR01A0111::LoadRows(PGresult*& result) {
  TableModel& m = Rows();
  m.Load(result);
  const bool marcada = PQnfields(result) > kColAfectable;
  for (int r = 0; marcada && r < m.RowCount(); ++r)
    if (std::strcmp(PQgetvalue(result, r, kColAfectable), "1") == 0) m.SetRowBackground(r, kAmarillo);
}

void dlgR01A0111::OnSaldoCtasCell(wxGridEvent& event) {
  saldos_periodo::AbreAuxiliar(*this, event, kIdEjercicio, kIdPeriodo);
}
