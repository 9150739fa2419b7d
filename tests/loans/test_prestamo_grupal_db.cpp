// What the database tells the group loan window: the member loans of a group
// loan, a member's line in a group and a member's loan cycle.
#include <gtest/gtest.h>

#include "../loan_fixture.h"

namespace {

class PrestamoGrupalDbTest : public LoanTest {
 protected:
  void SetUp() override {
    LoanTest::SetUp();
    // Three more members copied from the first demo member, with keys of
    // their own, and a group holding two of them (numbers 2 and 1).
    for (int id : {11, 12, 13}) {
      Exec("insert into cliente select (jsonb_populate_record(null::cliente, to_jsonb(c) || "
           "jsonb_build_object('clienteid', " + std::to_string(id) + ", 'clave', 'G00" + std::to_string(id) +
           "', 'paterno', 'SOCIO', 'materno', '', 'nombre', 'NUM  " + std::to_string(id) +
           "'))).* from cliente c where clienteid = 1");
    }
    grupo = std::stoi(Scalar("select igrupo(1, 'LAS ROSAS', 2, '09:00')"));
    Exec("select iintegrante(12, " + G() + ", 1, 0)");
    Exec("select iintegrante(11, " + G() + ", 2, 0)");
  }
  std::string G() const { return std::to_string(grupo); }
  int Loan(int clienteid, int estatus, int grupoid, int nosolicitud, const char* monto = "1000") {
    LoanTerms t;
    t.clienteid = clienteid;
    t.estatus = estatus;
    t.monto = monto;
    const int id = NewLoan(t);
    Exec("update prestamo set grupoid = " + std::to_string(grupoid) + ", nosolicitud = " +
         std::to_string(nosolicitud) + " where prestamoid = " + std::to_string(id));
    return id;
  }
  int grupo = 0;
};

TEST_F(PrestamoGrupalDbTest, MemberLoansOfAGroupLoanInLoanIdOrder) {
  const int a = Loan(12, 2, grupo, 40, "1500.50");
  const int b = Loan(11, 2, grupo, 40, "2000");
  Loan(11, 2, grupo, 41);  // another request of the same group
  Loan(11, 2, 0, 40);      // an individual loan with the same request number
  Exec("update prestamo set garantialiquida = 150.05, calificacionscoring = 62.5, calificacionburo = 2, "
       "ciclo = 3, tipointegranteid = 2, observaciones = 'PRESIDENTA' where prestamoid = " + std::to_string(a));
  // A member who left the group keeps its loan, without a number.
  const int c = Loan(13, 1, grupo, 40, "500");
  // A tranche loan copies its loan's group and request number: not a member loan.
  const int tramo = Loan(11, 2, grupo, 40);
  Exec("insert into ministracion(prestamoid, noministracion, fecha, monto, prestamopadreid) values (" +
       std::to_string(tramo) + ", 1, current_date, 1000, " + std::to_string(b) + ")");

  const auto rows = Rows("select * from sintegrantesprestamo(" + G() + ", 40)");
  const std::vector<std::vector<std::string>> esperado = {
      {std::to_string(a), "1", "G0012", "SOCIO NUM 12", "1500.50", "150.05", "62.5", "2", "3", "2", "PRESIDENTA"},
      {std::to_string(b), "2", "G0011", "SOCIO NUM 11", "2000.00", "0.00", "0", "0", "0", "0", ""},
      {std::to_string(c), "0", "G0013", "SOCIO NUM 13", "500.00", "0.00", "0", "0", "0", "0", ""},
  };
  EXPECT_EQ(rows, esperado);
  // Group 0 never gathers the individual loans.
  EXPECT_EQ(Scalar("select count(*) from sintegrantesprestamo(0, 40)"), "0");
  EXPECT_EQ(Scalar("select count(*) from sintegrantesprestamo(" + G() + ", 99)"), "0");
}

TEST_F(PrestamoGrupalDbTest, MemberLineInTheGroup) {
  const std::string linea = Scalar("select integranteid from integrante where clienteid = 11 and grupoid = " + G());
  EXPECT_EQ(Scalar("select * from fbuscaintegranteid(" + G() + ", 11)"), linea);
  EXPECT_EQ(Scalar("select count(*) from fbuscaintegranteid(" + G() + ", 13)"), "0");  // not a member
  EXPECT_EQ(Scalar("select count(*) from fbuscaintegranteid(0, 11)"), "0");
}

TEST_F(PrestamoGrupalDbTest, CycleCountsTheLoansEverPaidOut) {
  EXPECT_EQ(Scalar("select * from fcicloprestamo(11)"), "1");  // no loans
  // Request, authorised, cancelled and rejected loans do not count; in
  // force, paid off, written off, renewed and restructured ones do.
  for (int estatus = 1; estatus <= 9; ++estatus) Loan(11, estatus, 0, 0);
  Loan(12, 4, 0, 0);  // another member's
  EXPECT_EQ(Scalar("select * from fcicloprestamo(11)"), "6");
  // A loan paid out in two tranches counts once.
  const int padre = Loan(11, 2, 0, 0);
  for (int n : {1, 2}) {
    const int tramo = Loan(11, 3, 0, 0);
    Exec("insert into ministracion(prestamoid, noministracion, fecha, monto, prestamopadreid) values (" +
         std::to_string(tramo) + ", " + std::to_string(n) + ", current_date, 500, " + std::to_string(padre) + ")");
  }
  EXPECT_EQ(Scalar("select * from fcicloprestamo(11)"), "7");
  EXPECT_EQ(Scalar("select * from fcicloprestamo(12)"), "2");
  EXPECT_EQ(Scalar("select * from fcicloprestamo(0)"), "1");
}

}  // namespace
