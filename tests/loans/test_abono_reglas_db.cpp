// The rules of a loan payment against figures worked out by hand: the
// pay-off and what is paid at or above it, a payment dated before the
// loan's latest payment, and the split of a payment that is not the whole
// instalment (default interest, then interest, each with the IVA of what
// it collects, then capital).
#include <gtest/gtest.h>

#include "../collection/cobro_fixture.h"
#include "../collection/reparto_casos.h"
#include "data/text.h"

namespace {

class ReglasAbonoTest : public CobroTest {
 protected:
  void SetUp() override {
    CobroTest::SetUp();
    // Level payment at 3 % a month, 5 % default, IVA, no collection fee.
    Exec("insert into productoa(clave, descripcion, tipotablaamortizacion, tasanormal, tasamoratorio, "
         "aplicaiva, formulagastocobranza, finalidad) values ('TIV5', 'PRUEBA NIVELADO IVA', 1, 3, 5, 1, 1, 1)");
  }

  // 10,000.00 in six monthly level payments of 1,845.98 at 3 %, delivered
  // 15/01/2025, first due 15/02/2025. Capital and interest by instalment:
  // 1,545.98 + 300.00; 1,592.36 + 253.62; 1,640.13 + 205.85;
  // 1,689.33 + 156.65; 1,740.01 + 105.97; 1,792.19 + 53.77.
  int Nivelado(const std::string& numero) {
    int id = std::stoi(Scalar(
        "insert into prestamo(sucursalid, producto, usuario, gestor, promotor, grupoid, clienteid, estatus, "
        "finalidad, condicionpago, tasaid, monto, noamortizaciones, tasanormal, tasamoratorio, periododias, "
        "quincenal, fechaentrega, fechaprimerpago, noprestamo) values (1, 'TIV5', 'ADM', 'ADM', 'ADM', 0, " +
        std::to_string(socio) + ", 2, 1, 1, 1, 10000, 6, 3, 5, 30, 0, '2025-01-15', '2025-02-15', '" + numero +
        "') returning prestamoid"));
    Scalar("select dispersionid from fdispersaprestamo(0, " + std::to_string(socio) +
           ", 0, 0, 'ADM', '2025-01-15', '00', 0, 0, " + std::to_string(id) + ", 10000)");
    return id;
  }
  Table Reparto(const char* funcion, int id, const std::string& importe, const std::string& fecha) {
    return Rows(std::string("select * from ") + funcion + "(" + std::to_string(id) + ", 0, 0, 0, 0, 0, 0, 0, " +
                importe + ", '" + fecha + "')");
  }
  // The register's refusal of one payment line, or "" when it registers.
  std::string Falla(int id, double total, const Fecha& fecha) {
    try {
      Cobrar(id, total, fecha);
    } catch (const AppError& e) {
      Transaccion().Clear();
      return e.what();
    }
    return "";
  }
  std::string Estatus(int id) {
    return Scalar("select estatus from prestamo where prestamoid = " + std::to_string(id));
  }
};

// The pay-off on 25/02/2025, the first instalment ten days late: capital
// 10,000.00, its interest 300.00, default 1,545.98 x 5 % / 30 x 10 =
// 25.7663 -> 25.77, IVA 16 % x (300.00 + 25.77) = 52.1232 -> 52.12:
// 10,377.89. The interest of the five instalments not yet due (253.62 +
// 205.85 + 156.65 + 105.97 + 53.77 = 775.86) is not charged. Every amount
// at or above it splits as the pay-off; the register takes the pay-off
// and refuses more, naming the same pay-off; a cent less leaves a cent of
// capital on the last instalment (the money beyond what is due goes to the
// capital of the later instalments, nearest first) and the loan open.
TEST_F(ReglasAbonoTest, AtOrAboveThePayOffPaysTheLoanOffAndOnlyThePayOff) {
  const Table liquida = {{"10000.00", "300.00", "25.77", "0.00", "52.12", "10377.89"}};
  struct Caso {
    const char* numero;
    std::string importe;
    Table reparto;
    std::string falla;  // the register's refusal ("" when it registers)
    const char* estatus;
  } casos[] = {
      {"LIQUIDA", "10377.89", liquida, "", "4"},
      {"CENTAVO-MAS", "10377.90", liquida,
       "El pago de 10,377.90 excede por 0.01 lo que liquida el préstamo CENTAVO-MAS al 25/02/2025: 10,377.89", "3"},
      {"MUY-ENCIMA", "50000", liquida,
       "El pago de 50,000.00 excede por 39,622.11 lo que liquida el préstamo MUY-ENCIMA al 25/02/2025: 10,377.89",
       "3"},
      {"CENTAVO-MENOS", "10377.88", {{"9999.99", "300.00", "25.77", "0.00", "52.12", "10377.88"}}, "", "3"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.numero);
    const int id = Nivelado(c.numero);
    const Table columnas = Rows("select total, capital from scalculoabonoliquida(" + std::to_string(id) +
                                ", '2025-02-25')");
    EXPECT_EQ(columnas, (Table{{"10377.89", "10000.00"}}));
    EXPECT_EQ(Reparto("fdistribuirabono", id, c.importe, "2025-02-25"), c.reparto);
    EXPECT_EQ(Reparto("fdistribuirabono_global", id, c.importe, "2025-02-25"), c.reparto);
    EXPECT_EQ(Falla(id, std::stod(c.importe), Fecha(2025, 2, 25)), c.falla);
    EXPECT_EQ(Estatus(id), c.estatus);
    if (!c.falla.empty()) {
      EXPECT_EQ(Count("from abono where prestamoid = " + std::to_string(id)), 0);
      continue;
    }
    // What was received is what was applied.
    EXPECT_EQ(Rows("select capital, interesnormal, interesmoratorio, gastocobranza, iva, total from abono "
                   "where prestamoid = " + std::to_string(id) + " and importe = total"),
              c.reparto);
    if (std::string(c.estatus) == "4") {
      EXPECT_EQ(Scalar("select fechaliquidacion from prestamo where prestamoid = " + std::to_string(id)),
                "2025-02-25");
      EXPECT_EQ(Rows("select sum(interespagado), sum(interesbonificado), count(*) filter (where estatus = 1) "
                     "from amortizacion where prestamoid = " + std::to_string(id)),
                (Table{{"300.00", "775.86", "6"}}));
    } else {
      EXPECT_EQ(Rows("select numero, monto - capitalpagado, interespagado from amortizacion where prestamoid = " +
                     std::to_string(id) + " and estatus = 0 order by numero"),
                (Table{{"2", "0.00", "0.00"}, {"3", "0.00", "0.00"}, {"4", "0.00", "0.00"},
                       {"5", "0.00", "0.00"}, {"6", "0.01", "0.00"}}));
    }
  }
  // The renewals' pay-off is the same amount.
  const int id = Nivelado("RENUEVA");
  EXPECT_EQ(Scalar("select total from fliquidaprestamo(" + std::to_string(id) +
                   ", '2025-02-25', 'ADM', 0, 1, 'RENOVACION')"),
            "10377.89");
  EXPECT_EQ(Estatus(id), "4");
}

// A payment dated before the loan's latest payment standing is refused by
// the split, the register and the pay-off, naming that payment's date, and
// nothing is written; the same day is accepted; once the later payments
// are cancelled at the cash desk the earlier date is accepted. The pay-off
// at 10/03/2025 stays that day's after the later payments: the first
// instalment 23 days late, default 1,545.98 x 5 % / 30 x 23 = 59.2626 ->
// 59.26, IVA 16 % x (300.00 + 59.26) = 57.4816 -> 57.48; with the capital
// 10,000.00 and the interest 300.00, 10,416.74.
TEST_F(ReglasAbonoTest, APaymentDatedBeforeTheLatestPaymentIsRefused) {
  const int id = Nivelado("P-2");
  const std::string i = std::to_string(id);
  const std::string liquidacion = "select fmontoliquidacion(" + i + ", '2025-03-10')";
  EXPECT_EQ(Scalar(liquidacion), "10416.74");
  Cobrar(id, 1000, Fecha(2025, 3, 20));
  Cobrar(id, 100, Fecha(2025, 3, 20));
  const char* mensaje =
      "El préstamo P-2 tiene un pago del 20/03/2025: no puede registrarse un pago con fecha anterior (10/03/2025)";
  const std::string texto = ToLatin1(wxString::FromUTF8(mensaje));
  EXPECT_EQ(Refusal("select * from fdistribuirabono(" + i + ", 0, 0, 0, 0, 0, 0, 0, 100, '2025-03-10')"), texto);
  EXPECT_EQ(Refusal("select * from fliquidaprestamo(" + i + ", '2025-03-10', 'ADM', 0, 1, 'RENOVACION')"), texto);
  EXPECT_EQ(Falla(id, 100, Fecha(2025, 3, 10)), mensaje);
  EXPECT_EQ(Count("from abono where prestamoid = " + i), 2);
  EXPECT_EQ(Scalar(liquidacion), "10416.74");

  // Cancelled from the latest: while the first 20/03 payment stands the
  // refusal holds; without either, 10/03 is taken.
  const std::string ultimo = Scalar("select max(abonoid) from abono where prestamoid = " + i);
  const std::string primero = Scalar("select min(abonoid) from abono where prestamoid = " + i);
  Scalar("select freversaabono(" + ultimo + ", 'ADM', 'CANCELACION')");
  EXPECT_EQ(Refusal("select * from fdistribuirabono(" + i + ", 0, 0, 0, 0, 0, 0, 0, 100, '2025-03-10')"), texto);
  Scalar("select freversaabono(" + primero + ", 'ADM', 'CANCELACION')");
  EXPECT_EQ(Falla(id, 100, Fecha(2025, 3, 10)), "");
  EXPECT_EQ(Scalar("select fechaultimoabono from prestamo where prestamoid = " + i), "2025-03-10");
}

// The table of splits (reparto_casos.h) through the server: the split the
// windows show, plain and global alike for one instalment due, is what the
// register records. Then the rest of the first case's instalment, 690.00,
// pays the default left 113.79 with IVA 32.00 - 13.79 = 18.21 (16 % of the
// 200.00 collected, less what was paid), the interest 50.00 with IVA 8.00
// and the capital 500.00: the instalment has paid 40.00 of IVA, 16 % of
// the 250.00 of interest collected, and owes nothing.
TEST_F(ReglasAbonoTest, APartialPaymentPaysTheIvaOfWhatItCollects) {
  int n = 0;
  int primero = 0;
  for (const CasoReparto& c : CasosReparto()) {
    SCOPED_TRACE(c.nombre);
    const int id = PrestamoMano({"TSIV", "0",
                                 {{"2025-02-15", c.capital1, c.interes1}, {"2025-03-15", c.capital2, c.interes2}},
                                 0, 0, 0, "R-" + std::to_string(++n)});
    Exec("update amortizacion set moratoriodevengado = " + c.moratorio1 + " where numero = 1 and prestamoid = " +
         std::to_string(id));
    if (!primero) primero = id;
    const Table reparto = {c.reparto};
    EXPECT_EQ(Reparto("fdistribuirabono", id, c.pago, "2025-02-20"), reparto);
    EXPECT_EQ(Reparto("fdistribuirabono_global", id, c.pago, "2025-02-20"), reparto);
    Cobrar(id, std::stod(c.pago), Fecha(2025, 2, 20));
    EXPECT_EQ(Rows("select capital, interesnormal, interesmoratorio, gastocobranza, iva, total from abono "
                   "where prestamoid = " + std::to_string(id)),
              reparto);
  }
  EXPECT_EQ(Reparto("fdistribuirabono", primero, "690", "2025-02-20"),
            (Table{{"500.00", "50.00", "113.79", "0.00", "26.21", "690.00"}}));
  Cobrar(primero, 690, Fecha(2025, 2, 20));
  EXPECT_EQ(Rows("select ivapagado, moratoriopagado, interespagado, capitalpagado, estatus from amortizacion "
                 "where numero = 1 and prestamoid = " + std::to_string(primero)),
            (Table{{"40.00", "200.00", "50.00", "500.00", "1"}}));
}

}  // namespace
