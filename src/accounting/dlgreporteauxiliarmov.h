// "Auxiliar de Movimientos": every journal-entry movement of a range of
// ledger accounts between two dates, for one branch (rauxiliarmovi) or all
// of them ("<CONSOLIDADO>", rauxiliarmovx), each account with its opening
// balance, a running balance from movement to movement and a totals row;
// exported as "auxiliarmov.pdf" and "auxiliarmovimientos.csv".
//
// The rows the window keeps (what the table shows, the PDF prints and the
// "|" file holds) are the server's rows with their balances worked out
// here, and after each account's totals row an empty row that sets the
// accounts apart.
#pragma once

#include "accounting/auxiliar_movimientos.h"

class dlgReporteAuxiliarMov : public AuxiliarMovimientos {
 public:
  explicit dlgReporteAuxiliarMov(wxWindow* parent);

  enum Columna { kCuenta, kFecha, kSerie, kTipo, kNumero, kConcepto, kSaldoInicial, kDebe, kHaber, kSaldoFinal };

 protected:
  SqlCall Call() override;
  void LoadRows(PGresult*& result) override;
};
