// The bonuses tests' payments, written straight into the tables so that
// every figure is the test's, on the collection tests' loans P-40 (group
// "ARCOIRIS", collector ADM) and P-10 (group "LAS FLORES", collector COB):
//   A  P-40 31/03/2025 capital 1000, interest 20 (10 waived), default 30
//      (10 waived), IVA 8, fee 100: total 1000 + 20 + 30 + 8 + 100 =
//      1,158.00; its transaction counted two kinds of notes and a cheque:
//      "CHEQUE, EFECTIVO"
//   B  P-10 05/04/2025 capital 500, 30 of interest waived, default 5.50,
//      IVA 0.88: total 506.38; outside the till: "TRANSFERENCIA"
//   C  P-10 01/04/2025 capital 1000, interest 30, nothing waived
//   D  P-40 02/04/2025 capital 100, 5 waived, cancelled at the cash desk
//      (its opposite line undoes it)
#pragma once

#include <string>

#include "cobranza_fixture.h"

class BonificacionesTest : public CobranzaTest {
 protected:
  void SetUp() override {
    CobranzaTest::SetUp();
    const struct {
      const char* nombre;
      int prestamo;
      const char* gestor;
    } grupos[] = {{"ARCOIRIS", cuarenta, "ADM"}, {"LAS FLORES", diez, "COB"}};
    for (const auto& g : grupos) {
      const std::string grupo =
          Scalar(std::string("insert into grupo(sucursalid, nombre, nointegrantes, horapago) values (1, '") +
                 g.nombre + "', 1, '10:00') returning grupoid");
      Exec("update prestamo set grupoid = " + grupo + ", integranteid = 1, gestor = '" + g.gestor +
           "' where prestamoid = " + std::to_string(g.prestamo));
    }
    a = Abono(cuarenta, "2025-03-31", 900001, "1000, 20, 10, 30, 10, 8, 100");
    Exec("insert into tabulacion(sucursalid, instrumentoid, cantidad, valor, importe, transaccionid) values "
         "(1, 2, 1, 500, 500, 900001), (1, 3, 2.5, 200, 500, 900001), (1, 16, 1, 158, 158, 900001)");
    Abono(diez, "2025-04-05", 0, "500, 0, 30, 5.50, 0, 0.88, 0");
    Abono(diez, "2025-04-01", 0, "1000, 30, 0, 0, 0, 0, 0");
    const std::string d = Abono(cuarenta, "2025-04-02", 0, "100, 0, 5, 0, 0, 0, 0");
    Exec("insert into abono(prestamoid, fecha, capital, bonificacionnormal, total, reversoid) values (" +
         std::to_string(cuarenta) + ", '2025-04-02', -100, -5, -100, " + d + ")");
  }
  // A payment of capital, interest, waived interest, default, waived
  // default, IVA and fee; its id.
  std::string Abono(int prestamoid, const std::string& fecha, int transaccion, const std::string& importes) {
    return Scalar("insert into abono(prestamoid, clienteid, usuario, fecha, transaccionid, capital, interesnormal, "
                  "bonificacionnormal, interesmoratorio, bonificacionmoratorio, iva, gastocobranza) values (" +
                  std::to_string(prestamoid) + ", " + std::to_string(socio) + ", 'ADM', '" + fecha + "', " +
                  std::to_string(transaccion) + ", " + importes + ") returning abonoid");
  }
  // The member's name as the collection reports write it.
  std::string Nombre() {
    return Scalar("select fcobranzanombre(personaid, razonsocial, paterno, materno, nombre) from cliente "
                  "where clave = 'SJ000900'");
  }

  std::string a;  // payment A's id
};
