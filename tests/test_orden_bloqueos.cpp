// Writers that meet on the same rows take them in one order and wait for
// each other, whichever comes first: typed into psql over TCP by the users
// who hold each module, each pair in both orders, each ending with what
// both left behind, worked by hand.
#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "seguridad_fixture.h"

namespace {

class OrdenBloqueosTest : public CajaSeguridadTest {
 protected:
  void SetUp() override {
    CajaSeguridadTest::SetUp();
    contador_ = "k" + DbName();
    renueva_ = "r" + DbName();
    CreaUsuario("CNT", contador_, kClaveUsuario, {{638, 1}});
    CreaUsuario("REN", renueva_, kClaveUsuario, {{511, 1}});
    Exec("select pabreperiodo(1, extract(year from current_date)::integer, "
         "extract(month from current_date)::integer, 'ADM')");
    Exec("insert into productoa(clave, descripcion, tipotablaamortizacion, tasanormal, tasamoratorio, "
         "aplicaiva, formulagastocobranza, finalidad) values ('TSIN', 'PRUEBA SIN IVA', 1, 3, 0, 0, 1, 1)");
    contabilidad_ = Psql(contador_, kClaveUsuario);
    renovacion_ = Psql(renueva_, kClaveUsuario);
  }
  void TearDown() override {
    CajaSeguridadTest::TearDown();
    PGconn* a = AdminConnection();
    for (const std::string& rol : {contador_, renueva_}) PQclear(PQexec(a, ("DROP ROLE IF EXISTS " + rol).c_str()));
    PQfinish(a);
  }

  // A loan in force, disbursed 30 days ago, whose one instalment is due
  // today: 1,000.00 of capital and 300.00 of interest.
  std::string Prestamo() {
    const std::string id = Scalar(
        "insert into prestamo(sucursalid, producto, usuario, gestor, promotor, clienteid, estatus, finalidad, "
        "condicionpago, tasaid, monto, noamortizaciones, tasanormal, tasamoratorio, periododias, quincenal, "
        "fechaentrega, fechadispersion, fechaprimerpago, noprestamo) values (1, 'TSIN', 'ADM', 'ADM', 'ADM', " +
        socio_ + ", 3, 1, 1, 1, 1000, 1, 3, 0, 30, 0, current_date - 30, current_date - 30, current_date, "
        "'TSIN-01-' || lpad((select count(*) + 1 from prestamo)::text, 6, '0')) returning prestamoid");
    Exec("insert into amortizacion(prestamoid, fecha, monto, interes, numero, fechamoratorio) values (" + id +
         ", current_date, 1000, 300, 1, current_date)");
    return id;
  }
  // The teller's transaction `tr` on the loan: 100.00 into the savings
  // contract and 100.00 paid on the loan (all of it interest, due today),
  // 200.00 received in two notes of 100.00.
  std::vector<std::string> Registro(const std::string& tr, const std::string& prestamo) {
    return {Deposito(tr, "100"),
            "select * from fabonoprestamo(" + tr + ", " + socio_ + ", 0, 0, " + prestamo +
                ", 'CJR', current_date, 0, 0, 0, 0, 100, 100, 0, 0, 0, 0, 0, '')",
            "select itabulacion(1, 4, 2, 100, 200, '', '', '', " + tr + ")"};
  }
  std::string Devengo() {
    return "select fdevengaperiodo(extract(year from current_date)::integer, "
           "extract(month from current_date)::integer)";
  }
  // The month's accrual row of the loan: its interest paid in the month.
  std::string PagadoDevengado(const std::string& prestamo) {
    return Scalar("select string_agg(d.interespagado::text, ' ') from devengoprestamo d join periodo p "
                  "using (periodoid) where d.prestamoid = " + prestamo +
                  " and p.ejercicio = extract(year from current_date) and p.periodo = extract(month from current_date)");
  }
  std::string InteresPagado(const std::string& prestamo) {
    return Scalar("select interespagado from amortizacion where prestamoid = " + prestamo);
  }

  // Waits until the session's statement waits for a lock.
  bool Bloqueada(PGconn* sesion) {
    const std::string pid = std::to_string(PQbackendPID(sesion));
    for (int i = 0; i < 1000; ++i) {
      if (Scalar("select count(*) from pg_stat_activity where pid = " + pid + " and wait_event_type = 'Lock'") == "1")
        return true;
      usleep(10000);
    }
    return false;
  }
  // The first error of the session's pending statements ("" when none).
  static std::string Resultado(PGconn* sesion) {
    std::string error;
    while (PGresult* r = PQgetResult(sesion)) {
      const ExecStatusType st = PQresultStatus(r);
      if (error.empty() && st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK) error = PQresultErrorMessage(r);
      PQclear(r);
    }
    return error;
  }
  static std::string Une(const std::vector<std::string>& sentencias) {
    std::string sql;
    for (const std::string& s : sentencias) sql += s + "; ";
    return sql;
  }

  std::string contador_, renueva_;
  PGconn* contabilidad_ = nullptr;
  PGconn* renovacion_ = nullptr;
};

// The month's accrual runs while the cash desk works. Each writer is a
// session whose first statements take its rows (`toma`, in a transaction)
// and whose last ones finish it (`resto`, ending in the commit). The first
// writer takes its rows; the second is sent whole and waits for them; the
// first finishes and the second goes through. The teller's register holds
// its loan before it writes into the month, the point where a register and
// an accrual that took the month first used to meet in a deadlock.
//
// Figures, for each pair on a loan of its own (instalment of 1,000.00 and
// 300.00 of interest due today):
// - register: the contract +100.00, the instalment's interest paid 100.00;
//   the accrual's interest paid in the month 100.00 when the register
//   committed first, 0.00 when the accrual did;
// - cancellation of a register made before: the contract back as before
//   it, the instalment's interest paid 0.00, the folio cancelled; the
//   accrual counts the 100.00 when it ran first, 0.00 after;
// - renewal: one renewal request of the loan; the loan accrued (its row
//   says 0.00 paid) either way.
TEST_F(OrdenBloqueosTest, TheMonthsAccrualAndTheCashDeskWaitForEachOtherInEitherOrder) {
  struct Escritor {
    PGconn* sesion;
    std::vector<std::string> toma, resto;
  };
  struct Pareja {
    const char* nombre;
    std::function<Escritor(const std::string& prestamo)> escritor;
    std::function<void(const std::string& prestamo, const std::string& saldoAntes, bool devengoPrimero)> verifica;
  };
  const Escritor devengo{contabilidad_, {"begin", Devengo()}, {"commit"}};
  std::string cancelada;
  const Pareja parejas[] = {
      {"registro",
       [&](const std::string& prestamo) {
         const std::string tr = Transaccion();
         std::vector<std::string> resto = Registro(tr, prestamo);
         resto.push_back("commit");
         return Escritor{psql_, {"begin", "select fbloqueatransaccion('{" + contrato_ + "}', '{" + prestamo + "}')"},
                         resto};
       },
       [&](const std::string& prestamo, const std::string& antes, bool devengoPrimero) {
         EXPECT_EQ(Saldo(), Scalar("select (" + antes + " + 100.00)::numeric(14,2)::text"));
         EXPECT_EQ(InteresPagado(prestamo), "100.00");
         EXPECT_EQ(PagadoDevengado(prestamo), devengoPrimero ? "0.00" : "100.00");
       }},
      {"cancelación",
       [&](const std::string& prestamo) {
         const std::string tr = Transaccion();
         std::vector<std::string> registro = Registro(tr, prestamo);
         EXPECT_EQ(EnTransaccion(registro), "");
         cancelada = tr;
         const std::string folio = Scalar("select fecha || ''', ''' || rtrim(serie) || ''', ' || numero from folio "
                                          "where tipo = 2 and transaccionid = " + tr);
         return Escritor{psql_,
                         {"begin", "select * from fcancelafolio('" + folio + ", 'ERROR DE CAPTURA', 'CJR')"},
                         {"commit"}};
       },
       [&](const std::string& prestamo, const std::string& antes, bool devengoPrimero) {
         EXPECT_EQ(Saldo(), antes);
         EXPECT_EQ(InteresPagado(prestamo), "0.00");
         EXPECT_EQ(Scalar("select cancelado from folio where tipo = 2 and transaccionid = " + cancelada), "1");
         EXPECT_EQ(PagadoDevengado(prestamo), devengoPrimero ? "100.00" : "0.00");
       }},
      {"renovación",
       [&](const std::string& prestamo) {
         return Escritor{renovacion_, {"begin", "select renovar(" + prestamo + ", '')"}, {"commit"}};
       },
       [&](const std::string& prestamo, const std::string&, bool) {
         EXPECT_EQ(Scalar("select count(*) || ' ' || min(estatus) from prestamo where prestamoorigenid = " + prestamo),
                   "1 1");
         EXPECT_EQ(PagadoDevengado(prestamo), "0.00");
       }},
  };
  for (const Pareja& p : parejas) {
    for (const bool devengoPrimero : {false, true}) {
      SCOPED_TRACE(std::string(p.nombre) + (devengoPrimero ? ", el devengo primero" : ", el devengo después"));
      const std::string prestamo = Prestamo();
      const std::string antes = Saldo();
      const Escritor otro = p.escritor(prestamo);
      const Escritor& primero = devengoPrimero ? devengo : otro;
      const Escritor& segundo = devengoPrimero ? otro : devengo;
      for (const std::string& s : primero.toma) ASSERT_EQ(Corre(primero.sesion, s), "") << s;
      std::vector<std::string> todo = segundo.toma;
      todo.insert(todo.end(), segundo.resto.begin(), segundo.resto.end());
      ASSERT_EQ(PQsendQuery(segundo.sesion, Une(todo).c_str()), 1);
      ASSERT_TRUE(Bloqueada(segundo.sesion));
      for (const std::string& s : primero.resto) EXPECT_EQ(Corre(primero.sesion, s), "") << s;
      EXPECT_EQ(Resultado(segundo.sesion), "");
      Corre(primero.sesion, "rollback");
      Corre(segundo.sesion, "rollback");
      p.verifica(prestamo, antes, devengoPrimero);
    }
  }
}

// One teller in two sessions at once (two workstations with one login),
// each registering a payment of the same loan: the cash desk takes the
// transaction's contracts and loans first and only then the teller's
// invoice number, and its lines draw the teller's receipt numbers. The
// second session waits for the rows holding nothing, so the first one's
// receipts go through and both register. (Drawing the invoice before the
// rows let the waiting session hold the teller's numbering while the first
// one's receipts waited for it: a deadlock.)
TEST_F(OrdenBloqueosTest, TwoSessionsOfOneTellerTakeTheRowsBeforeTheirInvoice) {
  const std::string prestamo = Prestamo();
  const std::string antes = Saldo();
  PGconn* otra = Psql(cajero_, kClaveUsuario);
  // Each session logged in as the program logs in.
  for (PGconn* s : {psql_, otra}) ASSERT_EQ(Corre(s, "select * from flogin(1, 'CJR')"), "");
  const std::string toma = "select fbloqueatransaccion('{" + contrato_ + "}', '{" + prestamo + "}')";
  ASSERT_EQ(Corre(psql_, "begin"), "");
  const std::string tr = Valor("select utransaccionid(1)");
  ASSERT_EQ(Corre(psql_, toma), "");

  ASSERT_EQ(Corre(otra, "begin"), "");
  PGresult* r = PQexec(otra, "select utransaccionid(1)");
  const std::string tr2 = PQgetvalue(r, 0, 0);
  PQclear(r);
  std::vector<std::string> segundo = {toma, "select * from ffacturasiguiente('CJR')"};
  for (const std::string& s : Registro(tr2, prestamo)) segundo.push_back(s);
  segundo.push_back("commit");
  ASSERT_EQ(PQsendQuery(otra, Une(segundo).c_str()), 1);
  ASSERT_TRUE(Bloqueada(otra));

  EXPECT_EQ(Corre(psql_, "select * from ffacturasiguiente('CJR')"), "");
  for (const std::string& s : Registro(tr, prestamo)) EXPECT_EQ(Corre(psql_, s), "") << s;
  EXPECT_EQ(Corre(psql_, "commit"), "");
  EXPECT_EQ(Resultado(otra), "");
  // Two deposits of 100.00 and two payments of 100.00 of the interest due.
  EXPECT_EQ(Saldo(), Scalar("select (" + antes + " + 200.00)::numeric(14,2)::text"));
  EXPECT_EQ(InteresPagado(prestamo), "200.00");
}

}  // namespace
