// What the database tells the loan window of a borrower: the credit lines in
// force, the scoring and bureau ratings, and the liquid guarantee a request
// needs. Figures worked out by hand from each function's rule.
#include <gtest/gtest.h>

#include "../loan_fixture.h"

namespace {

using Table = std::vector<std::vector<std::string>>;

class CreditoSocioTest : public LoanTest {
 protected:
  void SetUp() override {
    LoanTest::SetUp();
    Exec("delete from lineaprestamo");
  }
  int Loan(int clienteid, int estatus) {
    LoanTerms t;
    t.clienteid = clienteid;
    t.estatus = estatus;
    return NewLoan(t);
  }
  // An instalment of a loan due `dias` days before today (negative: ahead).
  void Cuota(int prestamoid, int numero, int dias, bool pagada = false) {
    const std::string fecha = "current_date - " + std::to_string(dias);
    Exec("insert into amortizacion(prestamoid, fecha, numero, monto, estatus, fechamoratorio) values (" +
         std::to_string(prestamoid) + ", " + fecha + ", " + std::to_string(numero) + ", 1000, " +
         (pagada ? "1" : "0") + ", " + fecha + ")");
  }
  int Scoring(int clienteid) {
    return std::stoi(Scalar("select * from fcalificacionscoring(" + std::to_string(clienteid) + ")"));
  }
  int Buro(int clienteid) {
    return std::stoi(Scalar("select * from fcalificacionburo(" + std::to_string(clienteid) + ")"));
  }
};

TEST_F(CreditoSocioTest, ReciprocityIsTenPercentLessWhatTheMemberHoldsInTheProductsSavings) {
  // The product keeps its reciprocity in savings on demand (AH).
  Exec("insert into productoa(clave, descripcion, finalidad, productop) values ('TREC', 'RECIPROCIDAD', 1, 'AH')");
  auto contrato = [&](int numero, int clienteid, const char* producto, const std::string& saldo) {
    Exec("insert into contrato(sucursalid, producto, clienteid, nocontrato, fechacontrato, fechavencimiento, "
         "fechaultimopago, estatuscontratoid, saldo) values (1, '" + std::string(producto) + "', " +
         std::to_string(clienteid) + ", " + std::to_string(numero) + ", current_date, current_date, current_date, "
         "1, " + saldo + ")");
  };
  // What other products and other members hold does not count.
  contrato(900, 1, "IN", "5000");
  contrato(901, 2, "AH", "5000");
  auto reciprocidad = [&](const char* producto, const char* clave, const char* monto) {
    return Scalar(std::string("select * from freciprocidadsolicitud('") + producto + "','" + clave + "', " + monto +
                  ")");
  };
  struct Caso {
    const char* tenencia;  // the member's balance in AH, in two contracts
    const char* producto;
    const char* clave;
    const char* monto;
    const char* esperado;
  };
  const Caso casos[] = {
      {"0", "TREC", "SJ000100", "10000.000000", "1000.00"},
      {"250.50", "TREC", "SJ000100", "10000.000000", "749.50"},
      {"1200.00", "TREC", "SJ000100", "10000.000000", "0.00"},
      {"250.50", "TREC", " sj000100 ", "10000.000000", "749.50"},  // letter case and blanks aside
      {"250.50", "TREC", "", "10000.000000", "1000.00"},           // no member: nothing held
      {"250.50", "TREC", "XX999", "10000.000000", "1000.00"},
      {"0", "TREC", "SJ000100", "1234.560000", "123.46"},  // 123.456 to cents
      {"0", "TREC", "SJ000100", "0.000000", "0.00"},
      {"250.50", "NOEX", "SJ000100", "10000.000000", "0.00"},  // unknown product
      {"250.50", "TNIV", "SJ000100", "10000.000000", "1000.00"},  // a product without savings
  };
  for (const Caso& c : casos) {
    Exec("delete from contrato where clienteid = 1 and producto = 'AH'");
    if (std::string(c.tenencia) != "0") {
      contrato(902, 1, "AH", "100");
      contrato(903, 1, "AH", std::string(c.tenencia) + " - 100");
    }
    EXPECT_EQ(reciprocidad(c.producto, c.clave, c.monto), c.esperado)
        << c.tenencia << " " << c.producto << " '" << c.clave << "' " << c.monto;
  }
}

TEST_F(CreditoSocioTest, RatingsFollowSettledAndOverdueLoans) {
  // Two loans paid off and one in force with an instalment 45 days late.
  Loan(7, 4);
  Loan(7, 4);
  const int vigente = Loan(7, 3);
  Cuota(vigente, 1, 75, true);
  Cuota(vigente, 2, 45);
  Cuota(vigente, 3, 15);
  Cuota(vigente, 4, -15);
  EXPECT_EQ(Scoring(7), 50);  // 50 + 2 x 10 - 20
  EXPECT_EQ(Buro(7), 3);      // 45 days: 30 to 59

  // Without loans: 50 and no class.
  EXPECT_EQ(Scoring(8), 50);
  EXPECT_EQ(Buro(8), 0);

  // The class of one loan in force by the days since its oldest instalment
  // owed fell due.
  struct Caso {
    int dias;  // -1: nothing due yet
    int buro;
    int scoring;
  };
  const Caso casos[] = {{-1, 1, 50}, {0, 1, 50}, {1, 2, 50},  {29, 2, 50}, {30, 3, 50},
                        {31, 3, 30}, {59, 3, 30}, {60, 4, 30}, {89, 4, 30}, {90, 5, 30}};
  for (const Caso& c : casos) {
    Exec("delete from prestamo where clienteid = 9");
    const int id = Loan(9, 3);
    Cuota(id, 1, 400, true);  // paid long ago: never counts
    Cuota(id, 2, c.dias >= 0 ? c.dias : -10);
    Cuota(id, 3, -40);
    EXPECT_EQ(Buro(9), c.buro) << c.dias << " dias";
    EXPECT_EQ(Scoring(9), c.scoring) << c.dias << " dias";
  }

  // The worst loan in force decides; loans not in force give no class.
  Exec("delete from prestamo where clienteid = 9");
  Cuota(Loan(9, 3), 1, 10);
  Cuota(Loan(9, 3), 1, 95);
  Cuota(Loan(9, 6), 1, 200);  // written off: not in force
  EXPECT_EQ(Buro(9), 5);
  Exec("delete from prestamo where clienteid = 9 and estatus = 3");
  EXPECT_EQ(Buro(9), 0);

  // The scoring stays within 0..100.
  for (int i = 0; i < 6; ++i) Loan(10, 4);
  EXPECT_EQ(Scoring(10), 100);
  for (int i = 0; i < 3; ++i) Cuota(Loan(11, 3), 1, 31);
  EXPECT_EQ(Scoring(11), 0);
}

TEST_F(CreditoSocioTest, LinesInForceAreAuthorisedAndNotPastTheirMaturity) {
  auto linea = [&](int clienteid, int estatus, const char* contrato, const char* vencimiento, const char* monto) {
    return Scalar("insert into lineaprestamo(sucursalid, producto, clienteid, estatus, nocontrato, fechavencimiento, "
                  "monto) values (1, 'TNIV', " + std::to_string(clienteid) + ", " + std::to_string(estatus) + ", '" +
                  contrato + "', " + vencimiento + ", " + monto + ") returning lineaprestamoid");
  };
  const std::string hoy = linea(1, 2, "HOY-1", "current_date", "1000");
  linea(1, 2, "VENCIDA", "current_date - 1", "2000");
  linea(1, 5, "CANCELADA", "current_date + 100", "3000");
  linea(1, 1, "SOLICITADA", "current_date + 100", "3500");
  linea(2, 2, "OTRO SOCIO", "current_date + 100", "4000");
  const std::string futura = linea(1, 2, "B-7", "current_date + 365", "2500.5");
  EXPECT_EQ(Rows("select * from slineasvigentes(1)"),
            (Table{{hoy, "HOY-1", "1000.00"}, {futura, "B-7", "2500.50"}}));
  EXPECT_TRUE(Rows("select * from slineasvigentes(0)").empty());
}

}  // namespace
