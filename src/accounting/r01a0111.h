// "R01A0111 Catalogo minimo": the balances of the chart at the end of one
// month of an exercise, one branch or all ("<CONSOLIDADO>", 0), as r01a0111
// gives them: each top account's group of accounts closed by its
// "SUB-TOTAL", and a total last. The accounts that take journal lines show
// on a light yellow background (the call's fourth column says which; it is
// neither shown nor exported). A double click on an account opens its
// ledger for the exercise, period and branch of the last refresh. The rows
// of the last refresh go to "r01a0111.pdf" (titled with that refresh's
// filters) and "r01a0111.csv".
#pragma once

#include <wx/colour.h>

#include "accounting/saldos_periodo.h"
#include "shell/reporte_frame.h"

class dlgR01A0111 : public ReportFrame {
 public:
  explicit dlgR01A0111(wxWindow* parent);

  enum { kIdActualizar = saldos_periodo::kIdActualizar, kIdPdf = saldos_periodo::kIdPdf,
         kIdCsv = saldos_periodo::kIdCsv, kIdSucursal = 4 };
  // The exercise and period boxes: no tool or key sends these ids.
  enum { kIdEjercicio = 10011, kIdPeriodo = 10012 };
  enum Columna { kCuenta = saldos_periodo::kCuenta, kNombre, kSaldoFinal };
  // The result column that marks an account taking journal lines.
  static constexpr int kColAfectable = 3;
  static const wxColour kAmarillo;

  // The ledger of the double-clicked account; nothing on a SUB-TOTAL or
  // total row, or an empty one.
  void OnSaldoCtasCell(wxGridEvent& event);

 protected:
  void LoadRows(PGresult*& result) override;
};
