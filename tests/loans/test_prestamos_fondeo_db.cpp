// The housing agency's loan list (rprestamosconavi) and the funder's
// (rprestamosfinanciera), against figures worked out by hand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../loan_fixture.h"
#include "../permiso_modulo.h"

namespace {

using Row = std::vector<std::string>;
using Table = std::vector<Row>;

// Level-payment loans of 10,000.00 at 3 % a month in six monthly
// instalments, delivered 15/01/2025, first due 15/02/2025; instalment 1:
// capital 1545.98, interest 300.00 (1845.98 on TNIV, which has no IVA);
// instalment 2: interest 253.62 (from 15/02 to 15/03, 28 days).
class PrestamosFondeoTest : public LoanTest {
 protected:
  void SetUp() override {
    LoanTest::SetUp();
    Exec("update cliente set clave = 'SJ000100', paterno = 'LUNA', materno = 'SOL', nombre = 'ANA', "
         "curp = 'LUSA800101MDFNLN01', rfc = 'LUSA800101AB1', sexo = 1, personaid = 1 where clienteid = 1");
    Exec("update cliente set clave = 'SJ000200', paterno = 'MORA', materno = 'DIAZ', nombre = 'JUAN', "
         "curp = 'MODJ750505HDFRZN02', rfc = 'MODJ750505CD2', sexo = 0, personaid = 1 where clienteid = 2");
    Exec("update productoa set clasificacion = 2 where clave in ('TNIV', 'TIVA')");
  }
  int Loan(const std::string& numero, int clienteid, const std::string& entrega = "2025-01-15",
           const std::string& producto = "TNIV") {
    LoanTerms t;
    t.producto = producto;
    t.noprestamo = numero;
    t.clienteid = clienteid;
    t.fechaentrega = entrega;
    t.fechaprimerpago = Scalar("select (date '" + entrega + "' + interval '1 month')::date");
    return DisbursedLoan(t);
  }
  void Set(int prestamoid, const std::string& asignaciones) {
    Exec("update prestamo set " + asignaciones + " where prestamoid = " + std::to_string(prestamoid));
  }
};

// Housing loans (purpose 3) of the portfolio at the date; the consumer
// loan never shows.
//   H-PAGA  SJ000100, instalment 1 paid on 15/02/2025: capital owed after it
//           10000.00 - 1545.98 = 8454.02;
//   H-NADA  SJ000200, nothing paid: 10000.00 owed; instalment 1 (due
//           15/02/2025) is 14 days late on 01/03/2025 (VIGENTE) and 125
//           days late on 20/06/2025 (more than 90: VENCIDO); H-PAGA's
//           instalment 2, due 15/03/2025, is 97 days late then.
TEST_F(PrestamosFondeoTest, ConaviListsTheHousingLoansOfThePortfolioAtTheDate) {
  const int paga = Loan("H-PAGA", 1);
  const int nada = Loan("H-NADA", 2);
  const int consumo = Loan("C-CONSUMO", 1);
  Set(paga, "finalidad = 3");
  Set(nada, "finalidad = 3");
  Set(consumo, "finalidad = 2");
  Pay(paga, Fecha(2025, 2, 15), 1845.98);
  Pay(consumo, Fecha(2025, 2, 15), 1845.98);

  const Row hNada = {"H-NADA", "MODJ750505HDFRZN02", "JUAN MORA DIAZ", "10000.00", "10000.00", "VIGENTE"};
  const struct {
    std::string args;
    Table rows;
  } casos[] = {
      {"0, '2025-01-10'", {}},  // before delivery
      {"0, '2025-02-10'",
       {{"H-NADA", "MODJ750505HDFRZN02", "JUAN MORA DIAZ", "10000.00", "10000.00", "VIGENTE"},
        {"H-PAGA", "LUSA800101MDFNLN01", "ANA LUNA SOL", "10000.00", "10000.00", "VIGENTE"}}},
      {"0, '2025-03-01'",
       {hNada, {"H-PAGA", "LUSA800101MDFNLN01", "ANA LUNA SOL", "10000.00", "8454.02", "VIGENTE"}}},
      {"1, '2025-03-01'",
       {hNada, {"H-PAGA", "LUSA800101MDFNLN01", "ANA LUNA SOL", "10000.00", "8454.02", "VIGENTE"}}},
      {"0, '2025-06-20'",
       {{"H-NADA", "MODJ750505HDFRZN02", "JUAN MORA DIAZ", "10000.00", "10000.00", "VENCIDO"},
        {"H-PAGA", "LUSA800101MDFNLN01", "ANA LUNA SOL", "10000.00", "8454.02", "VENCIDO"}}},
      {"2, '2025-03-01'", {}},  // another branch
  };
  for (const auto& c : casos) EXPECT_EQ(Rows("select * from rprestamosconavi(" + c.args + ")"), c.rows) << c.args;

  // Paid off on 15/04/2025 (the loan's status now liquidated): at an
  // earlier date it still shows, afterwards not.
  Set(paga, "estatus = 4, fechaliquidacion = '2025-04-15'");
  EXPECT_EQ(Count("from rprestamosconavi(0, '2025-03-01') where clave = 'H-PAGA'"), 1);
  EXPECT_EQ(Count("from rprestamosconavi(0, '2025-05-01') where clave = 'H-PAGA'"), 0);
}

// The funder's loans: on a line (any funder reference on the loan, or a
// funder other than own resources), delivered in the range.
//   F-A   SJ000100 TNIV promoter ADM, the funder's client CI-1, TIIE + 2.5
//         points, rate 3.1275 % a month (the report gives it a year:
//         3.1275 x 12 = 37.53); nothing paid: on 01/03/2025 instalment 1 is
//         14 days late: capital overdue 1545.98, interest overdue 300.00,
//         capital not late 10000.00 - 1545.98 = 8454.02, interest to the
//         day of instalment 2: 253.62 * 14 / 28 = 126.81;
//   F-B   SJ000200 TIVA promoter AB1, delivered 10/02/2025 on BANCO DEL
//         CAMPO's line (a development bank), no reference;
//   F-C   SJ000200 TNIV promoter ADM, the funder's contract CF-9, delivered
//         01/12/2024, paid off on 10/01/2025 (LIQUIDADO: nothing owed);
//   OWN   SJ000100, own resources and no reference: never listed.
class PrestamosFinancieraTest : public PrestamosFondeoTest {
 protected:
  void SetUp() override {
    PrestamosFondeoTest::SetUp();
    a = Loan("F-A", 1);
    Set(a, "clientefinanciera = 'CI-1', tasaid = 2, puntos = 2.5, tasanormal = 3.1275, "
           "fechavencimiento = '2025-07-15'");
    const int b = Loan("F-B", 2, "2025-02-10", "TIVA");
    Set(b, "promotor = 'AB1', fondeoid = " +
               Scalar("insert into fondeo(tipo, nombre) values (2, 'BANCO DEL CAMPO') returning fondeoid"));
    const int c = Loan("F-C", 2, "2024-12-01");
    Set(c, "contratofinanciera = 'CF-9', estatus = 4, fechaliquidacion = '2025-01-10'");
    Set(Loan("OWN", 1), "fondeoid = 1");
  }
  // The contract column (the funder's contract, else the loan number) of
  // each row, in the report's order.
  std::vector<std::string> Contratos(const std::string& args) {
    std::vector<std::string> out;
    for (const Row& r : Rows("select * from rprestamosfinanciera(" + args + ")")) out.push_back(r.at(5));
    return out;
  }
  int a = 0;
};

TEST_F(PrestamosFinancieraTest, FiltersNarrowTheLoansOnAFundersLine) {
  const std::string todo = "0, '2024-12-01', '2025-03-01', ";
  const struct {
    std::string args;
    std::vector<std::string> contratos;
  } casos[] = {
      {todo + "'', '', '', -1, ''", {"F-A", "CF-9", "F-B"}},
      {todo + "'', '', '<TODOS>', 0, '<TODOS>'", {"F-A", "CF-9", "F-B"}},
      {"0, '2025-01-01', '2025-03-01', '', '', '', -1, ''", {"F-A", "F-B"}},
      {"0, '2025-02-10', '2025-02-10', '', '', '', -1, ''", {"F-B"}},
      {"0, '2025-03-01', '2025-01-01', '', '', '', -1, ''", {}},
      {"2, '2024-12-01', '2025-03-01', '', '', '', -1, ''", {}},
      {todo + "'sj000200 ', '', '', -1, ''", {"CF-9", "F-B"}},
      {todo + "'', 'SJ000100', '', -1, ''", {"F-A"}},
      {todo + "'', '', 'TIVA', -1, ''", {"F-B"}},
      {todo + "'', '', '', 3, ''", {"F-A", "F-B"}},  // the 3rd status by id: VIGENTE
      {todo + "'', '', '', 4, ''", {"CF-9"}},        // LIQUIDADO
      {todo + "'', '', '', 1, ''", {}},              // a request is never delivered
      {todo + "'', '', '', 99, ''", {}},
      {todo + "'', '', '', -1, 'AB1'", {"F-B"}},
      {todo + "'', '', '', -1, 'ADM'", {"F-A", "CF-9"}},
  };
  for (const auto& c : casos) EXPECT_EQ(Contratos(c.args), c.contratos) << c.args;
}

TEST_F(PrestamosFinancieraTest, ColumnsCarryTheLoanItsBalancesAtTheEndAndTheRateToFourDecimals) {
  const Table t = Rows("select * from rprestamosfinanciera(0, '2024-12-01', '2025-03-01', '', '', '', -1, '')");
  ASSERT_EQ(t.size(), 3u);
  const std::string estado = Scalar("select e.nombre from estado e join cliente c using (estadoid) "
                                    "where c.clienteid = 1");
  const std::string figura = Scalar("select descripcion from persona where personaid = 1");
  const Row fa = {"",           "CI-1",           "",           "",           "SJ000100",
                  "F-A",        "ANA LUNA SOL",   "FISICA",     "F",          "LUSA800101MDFNLN01",
                  "LUSA800101AB1", estado,        "CONSUMO",    figura,       "CAPITAL DE TRABAJO",
                  "PRUEBA NIVELADO", "",          "",           "",           "",
                  "",           "2025-01-15",     "2025-07-15", "10000.00",   "MXN",
                  "MENSUAL",    "VIGENTE",        "14",         "8454.02",    "126.81",
                  "1545.98",    "300.00",         "10000.00",   "2025-03-01", "VARIABLE",
                  "TIIE 28 DIAS + PUNTOS", "2.5000", "37.5300"};
  EXPECT_EQ(t[0], fa);
  // F-C, paid off before the end of the range, owes nothing then; F-B's
  // funder names the operation; both at a fixed rate.
  EXPECT_EQ((Row{t[1][26], t[1][27], t[1][28], t[1][32], t[1][34], t[1][35], t[1][36]}),
            (Row{"LIQUIDADO", "0", "0.00", "0.00", "FIJA", "", "0.0000"}));
  EXPECT_EQ((Row{t[2][0], t[2][5], t[2][8], t[2][15]}),
            (Row{"BANCO DEL CAMPO", "F-B", "M", "PRUEBA NIVELADO CON IVA"}));
}

// Each function refuses a user without its module (insufficient_privilege).
TEST_F(PrestamosFondeoTest, EachFunctionNeedsItsModule) {
  PGconn* admin = Other();
  ComoAdmin(admin);
  const struct {
    const char* sql;
    int modulo;
  } casos[] = {{"select * from rprestamosconavi(0, '2025-03-01')", 516},
               {"select * from rprestamosfinanciera(0, '2025-01-01', '2025-03-01', '', '', '', -1, '')", 509}};
  for (const auto& c : casos) {
    EXPECT_EQ(EstadoSql(admin, c.sql), "") << c.sql;
    Exec("update permisomodulo set valor = 0 where serie = 'ADM' and moduloid = " + std::to_string(c.modulo));
    EXPECT_EQ(EstadoSql(admin, c.sql), "42501") << c.sql;
  }
}

// The demo's movements (as scripts/run loads them) give each window a
// loan to show: SJ008400's housing loan and SJ008100's loan on FIRA's line.
class PrestamosFondeoDemoTest : public DbTest {};

TEST_F(PrestamosFondeoDemoTest, TheDemoHasAHousingLoanAndAFunderLoan) {
  LoadDemoMovements(VESKO_SOURCE_DIR "/db/demo/movimientos");
  EXPECT_EQ(Count("from rprestamosconavi(0, current_date) c join prestamo p on p.noprestamo = c.clave "
                  "join cliente k on k.clienteid = p.clienteid where k.clave = 'SJ008400'"),
            1);
  EXPECT_EQ(Scalar("select string_agg(tipooperacion || ' ' || cliente || ' ' || tipotasa || ' ' || "
                   "puntosadicionales, ',') from rprestamosfinanciera(0, current_date - 365, current_date, "
                   "'', '', '', -1, '')"),
            "FIRA SJ008100 VARIABLE 2.5000");
}

}  // namespace
