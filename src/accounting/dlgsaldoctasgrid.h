// "Reporte de saldos de cuentas": the final balance of every posting
// account for one period of an exercise, one branch or all
// ("<CONSOLIDADO>", 0), as rsaldoctas gives it (in debit terms), closed by
// a "SUMAS ....." line that adds the balances up here: it reads 0.00 when
// the books balance. A double click on an account opens its ledger for the
// exercise, period and branch of the last refresh. The rows of the last
// refresh go to "saldoctas.pdf" (titled with that refresh's filters) and
// "saldoctas.csv".
#pragma once

#include "accounting/saldos_periodo.h"
#include "shell/reporte_frame.h"

class dlgSaldoCtasGrid : public ReportFrame {
 public:
  explicit dlgSaldoCtasGrid(wxWindow* parent);

  enum { kIdActualizar = saldos_periodo::kIdActualizar, kIdPdf = saldos_periodo::kIdPdf,
         kIdCsv = saldos_periodo::kIdCsv };
  enum { kIdSucursal = 10005, kIdEjercicio, kIdPeriodo };
  enum Columna { kCuenta = saldos_periodo::kCuenta, kNombre, kSaldoFinal };

  // The sum of the balances of the last refresh.
  double total = 0;

  // The ledger of the double-clicked account; nothing on the SUMAS line or
  // an empty row.
  void OnSaldoCtasCell(wxGridEvent& event);

 protected:
  void LoadRows(PGresult*& result) override;
};
