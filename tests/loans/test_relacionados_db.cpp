// The related-party loans (rprestamosrelacionados) and the common-risk groups
// (rriesgocomun), against balances worked out by hand.
#include <gtest/gtest.h>

#include "../loan_fixture.h"
#include "../permiso_modulo.h"

namespace {

using Table = std::vector<std::vector<std::string>>;

// Level-payment loans of 10,000.00 at 3 % a month in six monthly instalments,
// delivered 15/01/2025; instalment 1 (15/02/2025) is capital 1545.98 and
// interest 300.00: a loan that paid 1845.98 that day owes 10000.00 - 1545.98
// = 8454.02 of capital on 01/03/2025; one that paid nothing owes 10000.00.
// Members RL000001 (client 1), RL000002 (client 2, an active related person)
// and RL000003 (client 3).
class RelacionadosTest : public LoanTest {
 protected:
  void SetUp() override {
    LoanTest::SetUp();
    Exec("update cliente set clave = 'RL000001', paterno = 'RUIZ', materno = 'SOTO', nombre = 'ANA', curp = '' "
         "where clienteid = 1");
    Exec("update cliente set clave = 'RL000002', paterno = 'MORA', materno = 'DIAZ', nombre = 'JUAN', "
         "curp = 'MODJ800101HDFRZN09' where clienteid = 2");
    Exec("update cliente set clave = 'RL000003', paterno = 'LUNA', materno = 'PAZ', nombre = 'EVA' where clienteid = 3");
    // Client 1 was a related person once (inactive); client 2 is one now.
    Exec("insert into relacionado(nombre, paterno, tiporelacion, clienteid, activo) values "
         "('ANA', 'RUIZ', 4, 1, 0), ('JUAN', 'MORA', 6, 2, 1)");
  }

  int Loan(const std::string& numero, int clienteid, const std::string& entrega = "2025-01-15",
           const std::string& riesgo = "") {
    LoanTerms t;
    t.noprestamo = numero;
    t.clienteid = clienteid;
    t.fechaentrega = entrega;
    t.fechaprimerpago = entrega == "2025-01-15" ? "2025-02-15" : "2025-04-20";
    const int id = DisbursedLoan(t);
    Exec("update prestamo set riesgocon = '" + riesgo + "' where prestamoid = " + std::to_string(id));
    return id;
  }
  void PaysFirstInstalment(int id) { Pay(id, Fecha(2025, 2, 15), 1845.98); }
};

// Three loans: client 1's (an inactive relation, the loan not marked), client
// 2's in force and client 2's delivered after the date. Only the second is
// listed, with its balance at 01/03/2025 (8454.02, above), the kind of its
// borrower's relation by name and the kinship written on the loan. A loan
// marked related whose borrower is no related person is listed too, its
// kinship the relation it names (prestamo.relacionadoid) or empty.
TEST_F(RelacionadosTest, OnlyRelatedLoansAreListedWithTheirBalanceAtTheDate) {
  const int a = Loan("P-A", 1);
  const int b = Loan("P-B", 2, "2025-01-15", " FAMILIA MORA ");
  Loan("P-C", 2, "2025-03-20");
  PaysFirstInstalment(b);
  Exec("update prestamo set tiporelacion = 'HERMANO', relacionadocon = 'PEDRO MORA DIAZ (CONSEJO)' "
       "where prestamoid = " + std::to_string(b));
  const std::vector<std::string> b_fila = {"RL000002", "MODJ800101HDFRZN09", "MORA DIAZ JUAN", "P-B", "10000.00", "8454.02",
                        "FAMILIAR", "HERMANO", "PEDRO MORA DIAZ (CONSEJO)", "FAMILIA MORA"};
  EXPECT_EQ(Rows("select * from rprestamosrelacionados(0, '2025-03-01')"), (Table{b_fila}));
  EXPECT_EQ(Rows("select * from rprestamosrelacionados(1, '2025-03-01')"), (Table{b_fila}));
  EXPECT_EQ(Rows("select * from rprestamosrelacionados(0, '2025-01-14')"), Table{});  // before delivery

  Exec("update prestamo set creditorelacionado = 1 where prestamoid = " + std::to_string(a));
  EXPECT_EQ(Rows("select noprestamo, saldo, tiporelacion, parentesco from rprestamosrelacionados(0, '2025-03-01')"),
            (Table{{"P-A", "10000.00", "", ""}, {"P-B", "8454.02", "FAMILIAR", "HERMANO"}}));
  Exec("update prestamo set relacionadoid = (select relacionadoid from relacionado where clienteid = 1) "
       "where prestamoid = " + std::to_string(a));
  EXPECT_EQ(Rows("select tiporelacion, parentesco from rprestamosrelacionados(0, '2025-03-01') "
                 "where noprestamo = 'P-A'"),
            (Table{{"FUNCIONARIO", "FUNCIONARIO"}}));
}

// The portfolio's related-parties bucket (rcartrelacionada) and the
// related-party loans report read one rule and one position: at each date
// they list the same loans with the same balances. Client 1's inactive
// relation makes no related party; client 2 is a related person (P-B, not
// marked: 10000.00 before its first instalment, 8454.02 after); client 3 is
// none, but P-C is marked related; P-D is neither.
TEST_F(RelacionadosTest, TheRelatedPartiesBucketListsTheReportsLoansWithItsBalances) {
  Loan("P-A", 1);
  PaysFirstInstalment(Loan("P-B", 2));
  Exec("update prestamo set creditorelacionado = 1 where prestamoid = " + std::to_string(Loan("P-C", 3)));
  Loan("P-D", 3);
  const struct {
    const char* fecha;
    Table filas;
  } casos[] = {{"2025-02-01", {{"RL000002", "P-B", "10000.00"}, {"RL000003", "P-C", "10000.00"}}},
               {"2025-03-01", {{"RL000002", "P-B", "8454.02"}, {"RL000003", "P-C", "10000.00"}}}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.fecha);
    const std::string fecha = std::string("'") + c.fecha + "'";
    EXPECT_EQ(Rows("select clave, noprestamo, saldo from rprestamosrelacionados(0, " + fecha + ")"), c.filas);
    EXPECT_EQ(Rows("select clave, noprestamo, round(monto, 2)::text from rcartrelacionada(0, " + fecha +
                   ") where consecutivo is not null"),
              c.filas);
  }
}

// The demo a person tries (db/demo/movimientos) holds a related person's
// loans that are not marked related and one marked so that is no related
// person's: at today's date both reports list all of them, alike.
class RelacionadosDemoTest : public DbTest {};

TEST_F(RelacionadosDemoTest, BothReportsListTheDemosRelatedLoansAlike) {
  LoadDemoMovements(VESKO_SOURCE_DIR "/db/demo/movimientos");
  const auto reporte = Rows("select clave, noprestamo, saldo from rprestamosrelacionados(0, current_date)");
  EXPECT_GE(reporte.size(), 3u);
  EXPECT_EQ(Rows("select clave, noprestamo, round(monto, 2)::text from rcartrelacionada(0, current_date) "
                 "where consecutivo is not null"),
            reporte);
}

// Groups at 01/03/2025 (balances above):
//   GRUPO A  RL000001 P-A1 10000.00; RL000002 P-A2 8454.02 (written " GRUPO A ")
//            TOTAL 18454.02
//   GRUPO B  RL000002 P-B1 10000.00; RL000003 P-B2 + P-B3 20000.00
//            TOTAL 30000.00
//   GRUPO C  RL000001 alone (two loans): not listed
//   GRUPO D  RL000003 P-D1 and RL000001 P-D2, paid off: one borrower left, not listed
TEST_F(RelacionadosTest, CommonRiskGroupsCloseWithTheirTotals) {
  Loan("P-A1", 1, "2025-01-15", "GRUPO A");
  PaysFirstInstalment(Loan("P-A2", 2, "2025-01-15", " GRUPO A "));
  Loan("P-B1", 2, "2025-01-15", "GRUPO B");
  Loan("P-B2", 3, "2025-01-15", "GRUPO B");
  Loan("P-B3", 3, "2025-01-15", "GRUPO B");
  Loan("P-C1", 1, "2025-01-15", "GRUPO C");
  Loan("P-C2", 1, "2025-01-15", "GRUPO C");
  Loan("P-D1", 3, "2025-01-15", "GRUPO D");
  const int pagado = Loan("P-D2", 1, "2025-01-15", "GRUPO D");
  Pay(pagado, Fecha(2025, 2, 15), std::stod(Scalar("select fmontoliquidacion(" + std::to_string(pagado) +
                                                   ", '2025-02-15')")));
  Loan("P-E", 2, "2025-03-20", "GRUPO C");  // delivered after the date
  // The amounts as the window shows them, with thousands commas.
  const Table esperado = {{"RL000001", "RUIZ SOTO ANA", "10,000.00"},
                          {"RL000002", "MORA DIAZ JUAN", "8,454.02"},
                          {"", "TOTAL GRUPO A", "18,454.02"},
                          {"RL000002", "MORA DIAZ JUAN", "10,000.00"},
                          {"RL000003", "LUNA PAZ EVA", "20,000.00"},
                          {"", "TOTAL GRUPO B", "30,000.00"}};
  EXPECT_EQ(Rows("select * from rriesgocomun(0, '2025-01-01', '2025-03-01')"), esperado);
  // The start of the range only names it; one after the end gives nothing.
  EXPECT_EQ(Rows("select * from rriesgocomun(1, '2025-02-28', '2025-03-01')"), esperado);
  EXPECT_EQ(Rows("select * from rriesgocomun(0, '2025-03-02', '2025-03-01')"), Table{});
}

// Each report is its menu option's module: refused without it
// (insufficient_privilege).
TEST_F(RelacionadosTest, EachReportNeedsItsModule) {
  PGconn* admin = Other();
  ComoAdmin(admin);
  const struct {
    int modulo;
    const char* llamada;
  } casos[] = {{517, "select * from rprestamosrelacionados(0, '2025-03-01')"},
               {1105, "select * from rriesgocomun(0, '2025-01-01', '2025-03-01')"}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.llamada);
    EXPECT_EQ(EstadoSql(admin, c.llamada), "");
    Exec("update permisomodulo set valor = 0 where serie = 'ADM' and moduloid = " + std::to_string(c.modulo));
    EXPECT_EQ(EstadoSql(admin, c.llamada), "42501");
  }
}

}  // namespace
