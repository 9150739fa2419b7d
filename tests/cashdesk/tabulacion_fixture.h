// The day of the tabulation report: the cash cut's hand-made day (deposits
// of 1,000.00 and 250.50 in notes and coins, a withdrawal of 300.00 in
// three 100 notes, a deposit of 700.00 whose folio is cancelled) and a
// deposit of 1,500.00 by a cheque numbered 4711 on account 0099887766 of
// BANORTE. Folios ADM-1 to ADM-5, in that order (ADM-4 cancelled).
#pragma once

#include <string>

#include "corte_fixture.h"

class TabulacionTest : public CorteFixture {
 protected:
  void DiaTabulado() {
    DiaDeMano();
    Deposita(1500, Cuenta({}, 1500));
    Exec("update tabulacion set numcheque = '4711', nocuenta = '0099887766', banco = 'BANORTE' "
         "where instrumentoid = 16");
  }
  // The transaction of folio ADM-n.
  std::string Transaccion(int numero) {
    return Scalar("select transaccionid from folio where serie = 'ADM' and numero = " + std::to_string(numero));
  }
};
