// The loan portfolio for the CNBV (rcarteracnbv) and for the supervision
// committee (rcarteracomite), against figures worked out by hand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../permiso_modulo.h"
#include "cuatro_prestamos_fixture.h"

namespace {

using Row = std::vector<std::string>;
using Table = std::vector<Row>;

// The four loans of the fixture. The reserve bands, loaded here for
// consumer loans, the same for the covered and the exposed part but for
// 31-60 days: 0 days 1 %, 1-7 days 4 %, 31-60 days 5 % covered / 30 %
// exposed, 91-120 days 75 %. Without a guarantee:
//   C-1 10300.00 * 1 % = 103.00      C-2 10300.00 * 4 % = 412.00
//   C-3 10300.00 * 30 % = 3090.00    C-4 10300.00 * 75 % = 7725.00
// Default owed: C-2 10000 * 0.2 % * 5 = 100.00, C-3 * 45 = 900.00,
// C-4 * 120 = 2400.00.
class CarteraCnbvTest : public CuatroPrestamosTest {
 protected:
  void SetUp() override {
    LoanTest::SetUp();
    Prepara("ANA", "(0, 0, 1, 1), (1, 7, 4, 4), (31, 60, 5, 30), (91, 120, 75, 75)");
    sucursal = Scalar("select nombre from sucursal where sucursalid = 1");
    persona = Scalar("select descripcion from persona where personaid = 1");
  }

  Table Cnbv(int sucursal = 0, int ejercicio = 2025, int periodo = 3) {
    return Report("rcarteracnbv", sucursal, ejercicio, periodo);
  }
  Table Comite(int sucursal = 0, int ejercicio = 2025, int periodo = 3) {
    return Report("rcarteracomite", sucursal, ejercicio, periodo);
  }
  Table Report(const std::string& f, int sucursal, int ejercicio, int periodo) {
    return Rows("select * from " + f + "(" + std::to_string(sucursal) + ", " + std::to_string(ejercicio) + ", " +
                std::to_string(periodo) + ")");
  }

  std::string sucursal, persona;
};

// The CNBV report at 31/03/2025: the figures above, the rating by days
// late, the loan paid off before the date absent; and one row whole, to
// pin each column's text. The rate goes out a year, as the regulator reads
// it: the loan's 3 % a month x 12 = 36, in this report and in the R04
// C0451 series made from its rows.
TEST_F(CarteraCnbvTest, TheCnbvReportRatesAndReservesEachLoan) {
  const Table t = Cnbv();
  // loan, days, situation, balance current / past due, interest current /
  // past due, default, rating, percentages, reserve covered / exposed
  EXPECT_EQ(Columns(t, {3, 20, 22, 23, 24, 25, 26, 27, 31, 32, 33, 34, 35}),
            (Table{{"C-1", "0", "VIGENTE", "10000.00", "0.00", "300.00", "0.00", "0.00", "A", "1", "1", "0.00",
                    "103.00"},
                   {"C-2", "5", "VIGENTE", "10000.00", "0.00", "300.00", "0.00", "100.00", "B", "4", "4", "0.00",
                    "412.00"},
                   {"C-3", "45", "VIGENTE", "10000.00", "0.00", "300.00", "0.00", "900.00", "C", "5", "30", "0.00",
                    "3090.00"},
                   {"C-4", "120", "VENCIDO", "0.00", "10000.00", "0.00", "300.00", "2400.00", "D", "75", "75",
                    "0.00", "7725.00"}}));
  ASSERT_EQ(t.size(), 4u);
  EXPECT_EQ(t[2], (Row{"SJ000777", "LOPEZ SOTO ANA", "LOSA800101MDFPTN09", "C-3", sucursal, "CAPITAL DE TRABAJO",
                       "PRUEBA NIVELADO", "2025-01-15", "2025-02-14", "2025-02-14", "PAGO EN VENTANILLA", "10000.00",
                       "30", "30", "36", "", "0.00", "", "0.00", "2025-02-14", "45", "CONSUMO", "VIGENTE",
                       "10000.00", "0.00", "300.00", "0.00", "900.00", "0.00", persona, "NORMAL", "C", "5", "30",
                       "0.00", "3090.00", "0.00", "0.00", "0.00", ""}));
  EXPECT_EQ(Scalar("select valores[11] from r04c0451filas(2025, 3) where valores[4] = 'C-3'"), "36");
  // The reserve is the one freservaprestamo gives each loan.
  for (int id : {c1, c2, c3, c4}) {
    const std::string n = Scalar("select noprestamo from prestamo where prestamoid = " + std::to_string(id));
    SCOPED_TRACE(n);
    const std::string reserva = Scalar("select freservaprestamo(" + std::to_string(id) + ", '2025-03-31')");
    EXPECT_EQ(Scalar("select (montoeprccubierta::numeric + montoeprcexpuesta::numeric)::text "
                     "from rcarteracnbv(0, 2025, 3) where noprestamo = '" + n + "'"),
              reserva);
  }
}

// The committee's report lists the same loans in the same order with the
// same figures and reserve; one row whole (C-4: rates a year 3 % x 12 and
// 6 % x 12, a term of 30 days = 1 month).
TEST_F(CarteraCnbvTest, TheCommitteeReportListsTheSameLoansAndReserve) {
  const Table cnbv = Cnbv(), comite = Comite();
  // number, days, balances, interest, last payments, situation, reserve
  EXPECT_EQ(Columns(comite, {2, 15, 16, 17, 18, 19, 21, 22, 23, 24, 27, 33, 34}),
            Columns(cnbv, {3, 20, 23, 24, 25, 26, 15, 16, 17, 18, 22, 34, 35}));
  ASSERT_EQ(comite.size(), 4u);
  EXPECT_EQ(comite[3], (Row{"LOPEZ SOTO ANA", "SJ000777", "C-4", sucursal, "CONSUMO", "PRUEBA NIVELADO",
                            "PAGOS IGUALES SOBRE SALDOS INSOLUTOS", "2024-11-01", "10000.00", "2024-12-01", "36",
                            "72", "1", "30", "30", "120", "0.00", "10000.00", "0.00", "300.00", "0.00", "", "0.00",
                            "", "0.00", "NORMAL", "", "VENCIDO", "", "0.00", "", "0.00", "0.00", "0.00", "7725.00",
                            "0.00"}));
}

// Payments, guarantees and how the loan began:
//   C-4 pays 1,000.00 on 01/01/2025 (31 days late): default 10000 * 0.2 %
//     * 31 = 620.00, interest 300.00, capital 80.00; then 100.00 on
//     01/02/2025, all default (9920 * 0.2 % * 31 = 615.04 owed then). The
//     last capital and interest payment stays that of 01/01. At 31/03 it
//     owes 9920.00 and no interest: reserve 9920.00 * 75 % = 7440.00;
//     default 515.04 + 9920 * 0.2 % * 58 = 1150.72: 1665.76.
//   C-3 has a liquid guarantee of 2,000.00 on two savings contracts, a
//     pledge of 8,000.00 (value, no commercial value) and a mortgage of
//     50,000.00 (commercial value over value): covered 2000.00 * 5 % =
//     100.00, exposed 8300.00 * 30 % = 2490.00.
//   C-1 restructures C-2 and is a related-party loan; C-2 was a renewal.
TEST_F(CarteraCnbvTest, PaymentsGuaranteesAndOrigin) {
  Pay(c4, Fecha(2025, 1, 1), 1000.00);
  Pay(c4, Fecha(2025, 2, 1), 100.00);
  const std::string k1 = Scalar(
      "insert into contrato(sucursalid, producto, clienteid, nocontrato, fechacontrato, fechavencimiento, "
      "fechaultimopago, estatuscontratoid) values (1, 'AH', 1, 4322, '2025-01-01', '2026-01-01', '2025-01-01', 1) "
      "returning contratoid");
  const std::string k2 = Scalar(
      "insert into contrato(sucursalid, producto, clienteid, nocontrato, fechacontrato, fechavencimiento, "
      "fechaultimopago, estatuscontratoid) values (1, 'AH', 1, 4321, '2025-01-01', '2026-01-01', '2025-01-01', 1) "
      "returning contratoid");
  const std::string id3 = std::to_string(c3);
  Exec("update prestamo set garantialiquida = 2000 where prestamoid = " + id3);
  Exec("insert into garantia(prestamoid, tipogarantiaid, contratoid, valorcomercial, valor) values (" + id3 +
       ", 3, " + k1 + ", 0, 1000), (" + id3 + ", 3, " + k2 + ", 0, 1000), (" + id3 + ", 2, 0, 0, 8000), (" + id3 +
       ", 1, 0, 50000, 1)");
  Exec("update prestamo set prestamoorigenid = " + std::to_string(c2) +
       ", tipoorigen = 2, creditorelacionado = 1, tiporelacion = ' HERMANO DE CONSEJERO ' where prestamoid = " +
       std::to_string(c1));
  Exec("update prestamo set prestamoorigenid = " + std::to_string(pagado) + ", tipoorigen = 1 where prestamoid = " +
       std::to_string(c2));

  // loan, last capital payment and amount, last interest payment and
  // amount, default, type of portfolio, mortgage, reserve covered / exposed
  EXPECT_EQ(Columns(Cnbv(), {3, 15, 16, 17, 18, 27, 30, 38, 34, 35}),
            (Table{{"C-1", "", "0.00", "", "0.00", "0.00", "REESTRUCTURADO", "0.00", "0.00", "103.00"},
                   {"C-2", "", "0.00", "", "0.00", "100.00", "RENOVADO", "0.00", "0.00", "412.00"},
                   {"C-3", "", "0.00", "", "0.00", "900.00", "NORMAL", "50000.00", "100.00", "2490.00"},
                   {"C-4", "2025-01-01", "80.00", "2025-01-01", "300.00", "1665.76", "NORMAL", "0.00", "0.00",
                    "7440.00"}}));
  // loan, renewed / restructured, related party's post, liquid guarantee
  // and its contracts, pledge, mortgage, reserve covered / exposed
  EXPECT_EQ(Columns(Comite(), {2, 25, 28, 29, 30, 31, 32, 33, 34}),
            (Table{{"C-1", "REESTRUCTURADO", "HERMANO DE CONSEJERO", "0.00", "", "0.00", "0.00", "0.00", "103.00"},
                   {"C-2", "RENOVADO", "", "0.00", "", "0.00", "0.00", "0.00", "412.00"},
                   {"C-3", "NORMAL", "", "2000.00", "AH 004321, AH 004322", "8000.00", "50000.00", "100.00",
                    "2490.00"},
                   {"C-4", "NORMAL", "", "0.00", "", "0.00", "0.00", "0.00", "7440.00"}}));
}

// The period is read as its last day, by branch; a year or month out of
// range gives no rows rather than an error, and every row has the
// layout's count of fields.
TEST_F(CarteraCnbvTest, PeriodsBranchesAndFieldCounts) {
  struct Case {
    int ejercicio, periodo;
    Table prestamos;  // loan number and days late
  } cases[] = {
      // 31/12/2024: C-4 30 days late, C-PAGADO not due yet.
      {2024, 12, {{"C-4", "30"}, {"C-PAGADO", "0"}}},
      // 28/02/2025: C-1 not delivered, C-PAGADO paid off.
      {2025, 2, {{"C-2", "0"}, {"C-3", "14"}, {"C-4", "89"}}},
      {1899, 3, {}},
      {2101, 3, {}},
      {2025, 0, {}},
      {2025, 13, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.ejercicio) + "/" + std::to_string(c.periodo));
    EXPECT_EQ(Columns(Cnbv(0, c.ejercicio, c.periodo), {3, 20}), c.prestamos);
    EXPECT_EQ(Columns(Comite(0, c.ejercicio, c.periodo), {2, 15}), c.prestamos);
  }
  for (const Row& r : Cnbv(1)) EXPECT_EQ(r.size(), 40u);
  for (const Row& r : Comite(1)) EXPECT_EQ(r.size(), 36u);
  EXPECT_EQ(Cnbv(1).size(), 4u);
  EXPECT_EQ(Cnbv(2), Table{});
  EXPECT_EQ(Comite(2), Table{});
}

// rcarteracnbv is the CNBV portfolio's module 650 (the regulatory series'
// windows do not read it); rcarteracomite the committee's 646. An
// application user without them is refused (insufficient_privilege).
TEST_F(CarteraCnbvTest, TheReportsNeedTheirModules) {
  PGconn* admin = Other();
  ComoAdmin(admin);
  auto Estado = [&](const std::string& f) { return EstadoSql(admin, "select * from " + f + "(0, 2025, 3)"); };
  auto Quita = [&](int modulo) {
    Exec("update permisomodulo set valor = 0 where serie = 'ADM' and moduloid = " + std::to_string(modulo));
  };
  EXPECT_EQ(Estado("rcarteracnbv"), "");
  EXPECT_EQ(Estado("rcarteracomite"), "");
  Quita(650);
  EXPECT_EQ(Estado("rcarteracnbv"), "42501");
  EXPECT_EQ(Estado("rcarteracomite"), "");
  Quita(646);
  EXPECT_EQ(Estado("rcarteracomite"), "42501");
  // The shared rows are for the reports alone.
  EXPECT_EQ(EstadoSql(admin, "select * from fcarterareporte(0, '2025-03-31')"), "42501");
}

}  // namespace
