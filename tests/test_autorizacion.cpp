// Authorisation keys and collection actions.
#include <gtest/gtest.h>
#include <unistd.h>

#include "data/records/autorizacion.h"
#include "data/records/gestion.h"
#include "loan_fixture.h"

namespace {

class AutorizacionTest : public LoanTest {
 protected:
  Autorizacion Captured(double normal, double moratorio) {
    Autorizacion a;
    a.SetSerie("ADM");
    a.SetFecha(Fecha::Today());
    a.interesnormal = normal;
    a.interesmoratorio = moratorio;
    a.SetMotivo("CLIENTE PUNTUAL");
    a.ClearClave();
    a.Insert();
    a.LoadById();
    return a;
  }
  // Waits until a statement of another session of this database is waiting
  // for a row lock.
  void WaitForLockWaiter() {
    for (int i = 0; i < 3000; ++i) {
      if (Scalar("select count(*) from pg_stat_activity where datname = current_database() "
                 "and wait_event_type = 'Lock'") == "1")
        return;
      usleep(10000);
    }
    FAIL() << "la segunda sesion nunca espero el bloqueo";
  }
};

TEST_F(AutorizacionTest, CapturedAuthorisationGetsAnUnusedKey) {
  Autorizacion a = Captured(120.5, 30);
  EXPECT_GT(a.autorizacionid, 0);
  EXPECT_EQ(a.clave.size(), 10u);
  EXPECT_EQ(a.estatus, 0);
  EXPECT_EQ(a.interesnormal, 120.5);
  EXPECT_STREQ(a.fecha.dmy, Fecha::Today().dmy);
  EXPECT_FALSE(a.isNew);
  // The prompt looks the key up as typed: case and blanks around it do not matter.
  std::string typed = "  " + std::string(a.clave.c_str()) + " ";
  for (auto& ch : typed) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  ASSERT_EQ(ExecRead(Sql("SELECT * from sautorizacion('%s');", typed), Echo::Bare), 1);
  EXPECT_EQ(CellInt(0, 0), a.autorizacionid);
  EXPECT_EQ(CellInt(0, 8), 0);
  ClearResult();
  EXPECT_NE(Captured(0, 0).clave, a.clave);

  // A blank date is refused by the server.
  Autorizacion blank;
  blank.SetSerie("ADM");
  blank.SetMotivo("SIN FECHA");
  blank.fecha = Fecha::FromText("");
  CallLog log;
  EXPECT_THROW(blank.Insert(), AppError);
  RollbackTransaction();
  EXPECT_TRUE(log.Traced("query select * from iautorizacion(0, 'ADM', ' ', 0, 0, 0, 'SIN FECHA', 0, 0);"));
}

// Two tellers type the same key at once: the second waits for the first and
// is refused when the first commits; when the first gives up, the second gets it.
TEST_F(AutorizacionTest, KeyIsUsedOnceWhenTwoTellersClaimItAtOnce) {
  PGconn* other = PQconnectdb(("dbname='" + DbName() + "'").c_str());
  ASSERT_EQ(PQstatus(other), CONNECTION_OK);
  for (bool firstCommits : {true, false}) {
    SCOPED_TRACE(firstCommits ? "el primero confirma" : "el primero desiste");
    Autorizacion a = Captured(50, 0);
    std::string id = std::to_string(a.autorizacionid);

    BeginTransaction();
    Autorizacion mine;
    mine.autorizacionid = a.autorizacionid;
    mine.clienteid = 7;
    mine.prestamoid = 5;
    mine.UpdateEstatus();
    EXPECT_EQ(gNivelTransaccion, 1);

    ASSERT_EQ(PQsendQuery(other, ("select * from uautorizacionestatus(" + id + ", 8, 6)").c_str()), 1);
    WaitForLockWaiter();
    if (firstCommits)
      CommitTransaction();
    else
      RollbackTransaction();

    int successes = firstCommits ? 1 : 0;
    std::string refusal;
    while (PGresult* r = PQgetResult(other)) {
      if (PQresultStatus(r) == PGRES_TUPLES_OK)
        ++successes;
      else
        refusal = PQresultErrorMessage(r);
      PQclear(r);
    }
    EXPECT_EQ(successes, 1);
    EXPECT_EQ(Scalar("select estatus || ' ' || clienteid || ' ' || prestamoid from autorizacion "
                     "where autorizacionid = " + id),
              firstCommits ? "1 7 5" : "1 8 6");
    if (firstCommits) {
      EXPECT_NE(refusal.find("ya fue utilizada"), std::string::npos) << refusal;
    }
  }
  PQfinish(other);

  // Later uses of a used key are refused as well.
  Autorizacion used;
  used.autorizacionid = std::stoi(Scalar("select min(autorizacionid) from autorizacion"));
  EXPECT_THROW(used.UpdateEstatus(), AppError);
  RollbackTransaction();
}

TEST_F(AutorizacionTest, CollectionActionRoundTrip) {
  int loan = NewLoan(LoanTerms());
  // Collection acts on a loan that owes: this one is taken as paid out.
  Exec("update prestamo set estatus = 3 where prestamoid = " + std::to_string(loan));
  Gestion g;
  EXPECT_TRUE(g.isNew);
  g.eventoid = 2;
  g.SetGestor("ADM");
  g.prestamoid = loan;
  g.SetFechaGestion(Fecha(2025, 3, 3));
  g.SetTexto("VISITA AL DOMICILIO");
  g.SetResultado("PROMESA DE PAGO");
  g.SetFechaVigencia(Fecha(2025, 3, 10));
  g.dato11 = 1;
  g.codigoaccionid = 4;
  CallLog log;
  g.Insert();
  EXPECT_TRUE(log.Traced("query select igestion(0, 2, 'ADM', " + std::to_string(loan) +
                         ", '2025-03-03', 'VISITA AL DOMICILIO', 'PROMESA DE PAGO', '2025-03-10', 1, 0, 4 );"));
  Gestion r;
  r.gestionid = g.gestionid;
  r.LoadById();
  EXPECT_STREQ(r.resultado, "PROMESA DE PAGO");
  EXPECT_STREQ(r.fechavigencia.dmy, "10/03/2025");
  EXPECT_EQ(r.codigoaccionid, 4);
  r.SetResultado("PAGO REALIZADO");
  r.Update();
  EXPECT_EQ(Scalar("select resultado from gestion"), "PAGO REALIZADO");
  EXPECT_EQ(Count("from gestion"), 1);
}

}  // namespace
