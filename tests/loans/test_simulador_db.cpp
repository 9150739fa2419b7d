// The simulator's schedules, the payment table and the queries of the
// disbursement windows, against figures worked out by hand.
#include <gtest/gtest.h>

#include "data/db.h"
#include "data/text.h"
#include "../loan_fixture.h"

namespace {

// UTF-8 source text as the ISO-8859-1 bytes the checker connection returns.
std::string L(const char* utf8) { return ToLatin1(wxString::FromUTF8(utf8)); }

using Table = std::vector<std::vector<std::string>>;

class SimuladorDbTest : public LoanTest {};

// What the simulator promises is what the loan charges: for a product and
// terms, the simulated schedule is the payment table a loan of them gets,
// at the same rate, a month's percentage as the products and the loans keep
// it, for every kind of table and any period.
//   10,000.00 at 3 % a month, 6 monthly payments from 15/02/2019:
//     A = 10000 * 0.03 / (1 - 1.03^-6) = 1845.98; row 1 interest 300.00,
//     capital 1545.98, balance left 8454.02.
//   3,000.00 flat (kind 2) at 4.5 % in 4 weekly payments, IVA 16 %: the rate
//     of 7 days is 0.045 * 7 / 30 = 0.0105, so 3000 * 0.0105 = 31.50 of
//     interest each, 750.00 of capital, IVA 31.50 * 0.16 = 5.04.
//   5,000.00 level (kind 1) at 3 % in 6 payments of 30 days:
//     A = 5000 * 0.03 / (1 - 1.03^-6) = 922.99; row 1 interest 150.00,
//     capital 772.99.
TEST_F(SimuladorDbTest, TheLoanScheduleIsTheTableTheLoanGetsAtTheSameMonthlyRate) {
  Table sim = Rows("select numero, fecha, saldo, capital, interes, iva, total from "
                   "fsimuladorprestamo(1, 'TNIV', 10000, 6, 30, '2019-01-15', 1, '2019-02-15', 3)");
  ASSERT_EQ(sim.size(), 6u);
  EXPECT_EQ(sim[0], (std::vector<std::string>{"1", "2019-02-15", "10000.00", "1545.98", "300.00", "0.00", "1845.98"}));
  EXPECT_EQ(sim[1][2], "8454.02");
  EXPECT_EQ(sim[5], (std::vector<std::string>{"6", "2019-07-15", "1792.19", "1792.19", "53.77", "0.00", "1845.96"}));
  // With IVA at the branch's 16%: 300.00 * 0.16 = 48.00.
  EXPECT_EQ(Rows("select iva, total from fsimuladorprestamo(1, 'tiva', 10000, 6, 30, '2019-01-15', 0, "
                 "'2019-02-15', 3) where numero = 1")[0],
            (std::vector<std::string>{"48.00", "1893.98"}));
  Exec("insert into productoa(clave, descripcion, tipotablaamortizacion, tasanormal, tasamoratorio, aplicaiva, "
       "formulagastocobranza, finalidad) values ('TGIV', 'PRUEBA GLOBAL CON IVA', 2, 4.5, 6, 1, 1, 1)");
  EXPECT_EQ(Rows("select capital, interes, iva, total from fsimuladorprestamo(1, 'TGIV', 3000, 4, 7, "
                 "'2019-01-15', 0, '2019-01-22', 4.5) where numero = 1")[0],
            (std::vector<std::string>{"750.00", "31.50", "5.04", "786.54"}));
  EXPECT_EQ(Rows("select capital, interes from fsimuladorprestamo(1, 'TNIV', 5000, 6, 30, '2019-01-15', 0, "
                 "'2019-02-15', 3) where numero = 1")[0],
            (std::vector<std::string>{"772.99", "150.00"}));

  struct Plazo {
    const char* monto;
    int n, dias;
    const char* tasa;
    const char* primerpago;
  } plazos[] = {{"10000", 6, 30, "3", "2019-02-15"}, {"3000", 4, 7, "4.5", "2019-01-22"},
                {"5000", 6, 15, "2.125", "2019-01-30"}};
  for (const char* producto : {"TNIV", "TGLO", "TCAP", "TIVA", "TGIV"}) {
    for (const Plazo& p : plazos) {
      SCOPED_TRACE(std::string(producto) + " " + p.monto + " " + std::to_string(p.dias) + " " + p.tasa);
      LoanTerms t;
      t.producto = producto;
      t.monto = p.monto;
      t.noamortizaciones = p.n;
      t.periododias = p.dias;
      t.tasanormal = p.tasa;
      t.fechaentrega = "2019-01-15";
      t.fechaprimerpago = p.primerpago;
      t.estatus = 1;
      const int id = NewLoan(t);
      const Table tabla = Rows("select numero, fecha, capital, interes, iva, total from samortizacionregenerar(" +
                               std::to_string(id) + ")");
      const Table simulada = Rows(std::string("select numero, fecha, capital, interes, iva, total from "
                                              "fsimuladorprestamo(1, '") + producto + "', " + p.monto + ", " +
                                  std::to_string(p.n) + ", " + std::to_string(p.dias) + ", '2019-01-15', -1, '" +
                                  p.primerpago + "', " + p.tasa + ")");
      ASSERT_EQ(tabla.size(), static_cast<size_t>(p.n));
      EXPECT_EQ(tabla, simulada);
    }
  }
  // No first payment date: one period after the delivery, as the loan's
  // table takes it (14 days: 29/01, then 12/02; a month: the same day).
  EXPECT_EQ(Scalar("select fecha from fsimuladorprestamo(1, 'TNIV', 1000, 2, 14, '2019-01-15', 0, "
                   "'1900-01-01', 3) where numero = 2"),
            "2019-02-12");
  EXPECT_EQ(Scalar("select fecha from fsimuladorprestamo(1, 'TNIV', 1000, 2, 30, '2019-01-31', 0, "
                   "'1900-01-01', 3) where numero = 1"),
            "2019-02-28");
  // The annual rate is twelve months of the stored one, every digit kept;
  // a period's rate is the month's over 30 days.
  EXPECT_EQ(Rows("select ftasaanual(3)::text, ftasaanual(2.125)::text, ftasaanual(4.5)::text, "
                 "round(ftasaperiodo(4.5, 7), 6)::text, round(ftasaperiodo(3, 30), 6)::text"),
            (Table{{"36", "25.5", "54", "0.010500", "0.030000"}}));
  // The document the database composes names the rate as what it is.
  const std::string doc = Scalar("select documento from fsimuladorprestamoxml(1, 'TGIV', 3000, 4, 7, "
                                 "'2019-01-15', 0, '2019-01-22', 4.5)");
  EXPECT_NE(doc.find("TASA MENSUAL:"), std::string::npos);
  EXPECT_NE(doc.find("4.50%"), std::string::npos) << doc;
  EXPECT_NE(doc.find("TASA ANUAL:"), std::string::npos);
  EXPECT_NE(doc.find("54.00%"), std::string::npos) << doc;
  EXPECT_NE(doc.find("31.50"), std::string::npos);
}

TEST_F(SimuladorDbTest, TheSimulatorRefusesWhatItCannotSimulate) {
  struct Caso {
    const char* args;
    const char* mensaje;
  } casos[] = {
      {"1, 'NADA', 10000, 6, 30, '2019-01-15', 0, '2019-02-15', 36", "No ha especificado el Tipo de prestamo"},
      {"1, 'TNIV', 0, 6, 30, '2019-01-15', 0, '2019-02-15', 36", "No ha especificado el Monto"},
      {"1, 'TNIV', 100, 0, 30, '2019-01-15', 0, '2019-02-15', 36", "No ha especificado el No. de Amortizaciones"},
      {"1, 'TNIV', 100, 6, 0, '2019-01-15', 0, '2019-02-15', 36", "No ha especificado el Periodo de Pago"},
      {"1, 'TNIV', 100, 6, 30, '2019-01-15', 99, '2019-02-15', 36", "No existe la condición de pago 99"},
      {"1, 'TNIV', 100, 6, 30, '2019-01-15', 0, '2019-01-14', 36",
       "La fecha de primer pago no puede ser anterior a la fecha de entrega"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.args);
    EXPECT_EQ(Refusal(std::string("select * from fsimuladorprestamo(") + c.args + ")"), L(c.mensaje));
  }
  EXPECT_EQ(Count("from fsimuladorprestamoencabezado('X', 'ADM', 'NADA', 1, 1, 1, '2019-01-15')"), 0);
}

// 5,000.00 for 90 days at 6% a year with ISR at 0.97% (no exempt part): each
// row is the term's figure to its end less that to the row before. Gross
// 5000 * 0.06 * 30 / 360 = 25.00 a month; ISR to 30 days 5000 * 0.0097 * 30 /
// 365 = 3.986 -> 3.99, to 60 days 7.973 -> 7.97 (3.98 more), to 90 days
// 11.959 -> 11.96 (3.99 more). A term of 100 days ends with 10 days: gross
// 83.33 - 75.00 = 8.33, ISR 13.288 -> 13.29, less 11.96 = 1.33, net 7.00.
TEST_F(SimuladorDbTest, TheSavingsScheduleHasARowEveryThirtyDaysAndOneForTheRest) {
  Exec("insert into productop(clave, clasificacionproductoid, descripcion, tasa, aplicaisr) "
       "values ('TPF', 2, 'PLAZO FIJO', 6, 1), ('TSI', 2, 'SIN ISR', 6, 0)");
  Exec("update sucursal set tasaisr = 0.97 where sucursalid = 1");
  EXPECT_EQ(Rows("select * from fsimuladorcaptacion(1, 'TPF', 5000, 90, '2019-03-15')"),
            (Table{{"2019-04-14", "30", "25.00", "3.99", "21.01"},
                   {"2019-05-14", "30", "25.00", "3.98", "21.02"},
                   {"2019-06-13", "30", "25.00", "3.99", "21.01"}}));
  Table cien = Rows("select * from fsimuladorcaptacion(1, 'TPF', 5000, 100, '2019-03-15')");
  ASSERT_EQ(cien.size(), 4u);
  EXPECT_EQ(cien[3], (std::vector<std::string>{"2019-06-23", "10", "8.33", "1.33", "7.00"}));
  EXPECT_EQ(Scalar("select isr from fsimuladorcaptacion(1, 'TSI', 5000, 30, '2019-03-15')"), "0.00");
  EXPECT_EQ(Scalar("select fisrinversion(1, 'tpf', 50000, 91)"), "120.92");  // 50000 * 0.0097 * 91 / 365 = 120.92
  EXPECT_EQ(Refusal("select * from fsimuladorcaptacion(1, 'TPF', 5000, 0, '2019-03-15')"),
            L("No ha especificado el Plazo en Días"));
  EXPECT_EQ(Rows("select nombre, producto, monto, tasa, plazo from "
                 "fsimuladorcaptacionencabezado('ANA', 'ADM', 'tpf', 5000, 90, '2019-03-15')"),
            (Table{{"ANA", "TPF - PLAZO FIJO", "5000.00", "6.000000", "90"}}));
}

// The payment table of a loan paid out on 15/01/2019 (six monthly payments
// from 15/02/2019, default interest 6% a month) whose first instalment was
// paid late, on 20/02/2019: 5 days of default on 1545.98 = 1545.98 * 0.002 * 5
// = 15.46, so 1845.98 + 15.46 = 1861.44 pays it up.
TEST_F(SimuladorDbTest, ThePaymentTableShowsEachInstalmentsStatusDaysAndDefaultInterest) {
  LoanTerms t;
  t.fechaentrega = "2019-01-15";
  t.fechaprimerpago = "2019-02-15";
  t.clienteid = 1;
  const int id = DisbursedLoan(t);
  Scalar("select abonoid from fabonoprestamo(0, 1, 0, 0, " + std::to_string(id) +
         ", 'ADM', '2019-02-20', 0, 0, 0, 0, 1861.44, 1861.44, 0, 0, 0, 0, 0, '')");
  // Everything up to a far date is late: two fixed instalments are checked.
  Exec("update amortizacion set fecha = current_date + 10, fechamoratorio = current_date + 10 "
       "where prestamoid = " + std::to_string(id) + " and numero = 6");
  Table tabla = Rows("select * from stablaabono(" + std::to_string(id) + ")");
  ASSERT_EQ(tabla.size(), 6u);
  EXPECT_EQ(tabla[0], (std::vector<std::string>{"1", "2019-02-15", "1545.98", "300.00", "0.00", "0.00",
                                                "1845.98", "PAGADA", "5", "2019-02-20"}));
  EXPECT_EQ(tabla[1][7], "VENCIDA");
  EXPECT_EQ(tabla[1][8], Scalar("select (current_date - date '2019-03-15')::text"));
  // 1592.36 late since 15/03/2019 at 6% a month: round(1592.36 * 0.002 * days, 2).
  EXPECT_EQ(tabla[1][4], Scalar("select round(1592.36 * 0.002 * (current_date - date '2019-03-15'), 2)::text"));
  EXPECT_EQ(tabla[1][9], "");
  EXPECT_EQ(tabla[5][7], "VIGENTE");
  EXPECT_EQ(tabla[5][8], "0");
  EXPECT_EQ(tabla[5][4], "0.00");
  EXPECT_EQ(Count("from stablaabono(0)"), 0);
}

// ---------------------------------------------------------------- disbursement queries

class DispersionDbTest : public SimuladorDbTest {
 protected:
  void SetUp() override {
    SimuladorDbTest::SetUp();
    Exec("insert into productop(clave, clasificacionproductoid, descripcion) values ('AA', 1, 'AHORRO AA')");
  }
  int Contrato(int clienteid, const std::string& producto, int numero, int estatus = 1,
               const std::string& fecha = "2018-01-01") {
    return std::stoi(Scalar(
        "insert into contrato(sucursalid, producto, clienteid, nocontrato, fechacontrato, fechavencimiento, "
        "fechaultimopago, estatuscontratoid) values (1, '" + producto + "', " + std::to_string(clienteid) + ", " +
        std::to_string(numero) + ", '" + fecha + "', '" + fecha + "', '" + fecha + "', " + std::to_string(estatus) +
        ") returning contratoid"));
  }
  // A member loan of group 7, request 55.
  int Integrante(int clienteid, const std::string& monto, const std::string& numero) {
    LoanTerms t;
    t.clienteid = clienteid;
    t.monto = monto;
    t.noprestamo = numero;
    const int id = NewLoan(t);
    Exec("update prestamo set grupoid = 7, integranteid = 1, nosolicitud = 55 where prestamoid = " +
         std::to_string(id));
    return id;
  }
};

TEST_F(DispersionDbTest, AMembersLoansToPayOutAreTheAuthorisedOnesNotPaidOut) {
  LoanTerms t;
  t.clienteid = 1;
  t.noprestamo = "IND-01-000001";
  const int autorizado = NewLoan(t);
  t.noprestamo = "IND-01-000002";
  t.monto = "2500.5";
  const int otro = NewLoan(t);
  t.noprestamo = "";
  t.estatus = 1;
  NewLoan(t);  // a request
  t.estatus = 2;
  t.noprestamo = "IND-01-000003";
  t.monto = "10000";
  DisbursedLoan(t);  // already paid out
  t.clienteid = 2;
  t.noprestamo = "IND-01-000004";
  NewLoan(t);  // another member's
  EXPECT_EQ(Rows("select prestamoid, noprestamo, monto from sprestamosxdispersar(1)"),
            (Table{{std::to_string(autorizado), "IND-01-000001", "10000.00"},
                   {std::to_string(otro), "IND-01-000002", "2500.50"}}));
  // The contracts: the member's active ones, with the product key for the filter.
  const int aa = Contrato(1, "AA", 123);
  Contrato(1, "AH", 124);
  Contrato(1, "AA", 125, 3);  // cancelled
  Contrato(2, "AA", 126);
  EXPECT_EQ(Rows("select contratoid, producto, nocontrato, productopid from scontratoxclientedis(1) "
                 "where rtrim(productopid) = 'AA'"),
            (Table{{std::to_string(aa), "AA", "123", "AA"}}));
  EXPECT_EQ(Count("from scontratoxclientedis(1)"), 2);
}

TEST_F(DispersionDbTest, AGroupLoanGivesEveryMemberLoanWithItsMembersOldestAaContract) {
  const int c1 = Contrato(1, "AA", 201, 1, "2018-05-01");
  Contrato(1, "AA", 200, 1, "2018-06-01");  // newer
  const int c2 = Contrato(2, "AA", 202);
  const int c3 = Contrato(3, "AA", 203);
  const int p1 = Integrante(1, "1500.50", "GRP-01-000001-1");
  const int p2 = Integrante(2, "2000", "GRP-01-000001-2");
  const int p3 = Integrante(3, "2500", "GRP-01-000001-3");
  // Another group loan of the same group (another request) stays out.
  Exec("update prestamo set nosolicitud = 56 where prestamoid = " + std::to_string(Integrante(1, "999", "OTRO-1")));
  const Table esperado = {{std::to_string(p1), "1", "SJ000100", "7", "1500.50", std::to_string(c1)},
                          {std::to_string(p2), "2", "SJ000101", "7", "2000.00", std::to_string(c2)},
                          {std::to_string(p3), "3", "", "7", "2500.00", std::to_string(c3)}};
  const std::string columnas = "select prestamoid, clienteid, clave, grupoid, monto, contratoid from ";
  // Any member's loan number finds the whole group loan.
  EXPECT_EQ(Rows(columnas + "sprestamosxdispersarg('GRP-01-000001-2')"), esperado);
  EXPECT_EQ(Count("from sprestamosxdispersarg('NO-EXISTE')"), 0);
  EXPECT_EQ(Count("from sprestamosxdispersarg('')"), 0);
  // A member paid out already is no longer offered.
  Exec("insert into dispersion(clienteid, fecha, prestamoid, montodispersado, neto) values (2, current_date, " +
       std::to_string(p2) + ", 2000, 2000)");
  EXPECT_EQ(Count("from sprestamosxdispersarg('GRP-01-000001-1')"), 2);
  // A member without an active AA contract stops it, named.
  Exec("update contrato set estatuscontratoid = 2 where contratoid = " + std::to_string(c3));
  EXPECT_EQ(Refusal("select * from sprestamosxdispersarg('GRP-01-000001-1')"),
            "El socio 3 (" +
                Scalar("select btrim(regexp_replace(paterno || ' ' || materno || ' ' || nombre, '\\s+', ' ', 'g')) "
                       "from cliente where clienteid = 3") +
                L(") no tiene un contrato de ahorro AA activo: no se le puede dispersar el préstamo GRP-01-000001-3"));
}

}  // namespace
