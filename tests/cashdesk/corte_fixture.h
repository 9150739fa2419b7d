// What the cash-desk report tests share: the cash desk's member and
// contract, transactions registered to the till as the cash desk registers
// them, and the hand-made day of the cash cut.
#pragma once

#include <string>

#include "caja_fixture.h"

class CorteFixture : public CajaFixture {
 protected:
  // A deposit into the member's savings contract, paid with `recibido`;
  // returns the folio's number.
  std::string Deposita(double monto, const Tabulado& recibido) {
    Transaccion t;
    t.Clear();
    Deposito d = Dep(ahorro, monto);
    d.clave.Set("SJ009001");
    AddPendingLine(gCajaDepositos, d);
    Registra(t, recibido, Cuenta({}));
    t.Clear();
    return UltimoFolio();
  }
  // A withdrawal from it, handed out as `pagado`.
  std::string Retira(double cantidad, const Tabulado& pagado) {
    Transaccion t;
    t.Clear();
    Retiro r = Ret(ahorro, cantidad);
    r.clave.Set("SJ009001");
    AddPendingLine(gCajaRetiros, r);
    Registra(t, Cuenta({}), pagado);
    t.Clear();
    return UltimoFolio();
  }
  void Cancela(const std::string& numero) {
    Scalar("select lineas from fcancelafolio('" + hoy + "', 'ADM', " + numero + ", 'ERROR DE CAPTURA', 'ADM')");
  }

  // The hand-made day: cash deposits of 1,000.00 (a 1,000 note) and 250.50
  // (200 + 50 + 0.50), a withdrawal of 300.00 (three 100 notes) and a
  // deposit of 700.00 (500 + 200) whose folio is cancelled, the same notes
  // handed back. What the till moved: 1,950.50 in, 1,000.00 out, 950.50
  // in the till.
  void DiaDeMano() {
    Deposita(1000, Cuenta({{1, 1}}));
    Deposita(250.50, Cuenta({{3, 1}, {5, 1}, {12, 1}}));
    Retira(300, Cuenta({{4, 3}}));
    Cancela(Deposita(700, Cuenta({{2, 1}, {3, 1}})));
  }
};
