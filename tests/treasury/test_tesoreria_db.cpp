// What the database tells the treasury windows: the movements of the list
// with their filters, a member's contracts waiting for a deposit, what the
// institution owes a member, the member's current group and the cheque
// numbers of an account.
#include <gtest/gtest.h>

#include "data/db.h"
#include "data/records/movibanco.h"
#include "db_fixture.h"

namespace {

// Runs the treasury's SQL functions against rows each test inserts itself, and compares the result
// as one line of text. Contrato and Movimiento put in contracts and bank movements with direct
// inserts, and Pendientes flattens a function's rows for member 1 into a string. The tests build
// up state step by step, so a later expectation depends on the inserts and updates before it. The
// last test loads the demo's movements instead and runs the bank movement rule over them in both
// orders.
class TesoreriaDbTest : public DbTest {
 protected:
  // A contract of member 1; gives its id.
  std::string Contrato(const char* producto, int estatus, double monto, double saldo, const char* vence) {
    // Static, so the number keeps rising across calls and tests in the same run: the first
    // contract gets 901 and none repeats.
    static int numero = 900;
    ++numero;
    // vence goes in unquoted because it is an SQL expression, such as current_date + 10; a plain
    // date must bring its own date '...' wrapping.
    return Scalar("insert into contrato(sucursalid, producto, clienteid, nocontrato, fechacontrato, "
                  "fechavencimiento, fechaultimopago, estatuscontratoid, monto, saldo) values (1, '" +
                  std::string(producto) + "', 1, " + std::to_string(numero) + ", date '2020-01-01', " + vence +
                  ", date '2020-01-01', " + std::to_string(estatus) + ", " + std::to_string(monto) + ", " +
                  std::to_string(saldo) + ") returning contratoid");
  }
  // A deposit or a withdrawal naming a contract (columna2) or a loan (columna3).
  void Movimiento(const char* tabla, const char* tipo, const std::string& columna, const std::string& id,
                  int cancelado, const char* fecha = "current_date") {
    // The amount is fixed at 100 whatever the contract or loan is worth, so these tests turn on
    // the movement's existence and its cancelado flag, not on its figure. It hangs from the
    // checkbook with the lowest id.
    Exec(std::string("insert into ") + tabla + "(" + columna + ", fecha, chequeraid, tipomovimiento, importe, "
         "cancelado, sucursalid, serie) values (" + id + ", " + fecha + ", (select min(chequeraid) from chequera), '" +
         tipo + "', 100, " + std::to_string(cancelado) + ", 1, 'ADM')");
  }
  // The aggregate has no order by, so the expected strings also depend on the order in which the
  // function gives its rows. coalesce turns no rows into empty text instead of null.
  std::string Pendientes(const std::string& funcion) {
    return Scalar("select coalesce(string_agg(producto || ':' || marca || ':' || pendiente, ' '), '') from " +
                  funcion + "(1)");
  }
};

TEST_F(TesoreriaDbTest, ContractsWaitingForADeposit) {
  EXPECT_EQ(Pendientes("scontratopendientededeposito"), "");
  // What is pending is monto less saldo: 1000 - 250 = 750.00.
  const std::string pendiente = Contrato("AH", 5, 1000, 250, "date '2030-01-01'");
  Contrato("AH", 5, 500, 500, "date '2030-01-01'");   // fully paid in
  Contrato("AH", 1, 700, 0, "date '2030-01-01'");     // not "EN TRAMITE"
  const std::string depositado = Contrato("IN", 5, 300, 0, "date '2030-01-01'");
  // A live deposit naming the contract takes it off the list even though its saldo is still 0.
  Movimiento("movibanco", "01", "columna2", depositado, 0);
  const std::string cancelado = Contrato("IN", 5, 400, 0, "date '2030-01-01'");
  // A cancelled deposit does not count, so this contract stays with its whole 400.00.
  Movimiento("movibanco", "01", "columna2", cancelado, 1);
  EXPECT_EQ(Pendientes("scontratopendientededeposito"), "AH:0:750.00 IN:0:400.00");
  EXPECT_EQ(Scalar("select contratoid from scontratopendientededeposito(1) limit 1"), pendiente);
  EXPECT_EQ(Count("from scontratopendientededeposito(2)"), 0);
}

TEST_F(TesoreriaDbTest, WhatTheInstitutionOwesAMember) {
  // Maturing today already counts, and the sum owed is the saldo of 800, not the monto of 1000.
  const std::string vencido = Contrato("IN", 1, 1000, 800, "current_date");
  Contrato("IN", 1, 1000, 800, "current_date + 10");  // not matured
  Contrato("AH", 1, 1000, 800, "current_date");       // not an investment
  Contrato("IN", 1, 1000, 0, "current_date");         // nothing left
  const std::string pagado = Contrato("IN", 1, 600, 600, "current_date");
  // A live withdrawal naming the contract means it has been paid; the cancelled one below leaves
  // its 500.00 owed.
  Movimiento("movibancor", "CH", "columna2", pagado, 0);
  const std::string chequeCancelado = Contrato("IN", 1, 500, 500, "current_date");
  Movimiento("movibancor", "TR", "columna2", chequeCancelado, 1);
  // The demo loan is only requested.
  EXPECT_EQ(Pendientes("scontratopendientedepago"), "IN:0:800.00 IN:0:500.00");

  // Status 2 brings the loan into the list, after the contracts and with marca 1.
  Exec("update prestamo set estatus = 2 where prestamoid = 1");
  EXPECT_EQ(Pendientes("scontratopendientedepago"), "IN:0:800.00 IN:0:500.00 COM:1:25000.00");
  // Each row names either a contract or a loan, with 0 in the other column.
  EXPECT_EQ(Scalar("select contratoid || '|' || prestamoid from scontratopendientedepago(1) where marca = 1"), "0|1");
  EXPECT_EQ(Scalar("select contratoid || '|' || prestamoid from scontratopendientedepago(1) limit 1"), vencido + "|0");
  Movimiento("movibancor", "CH", "columna3", "1", 0);
  EXPECT_EQ(Pendientes("scontratopendientedepago"), "IN:0:800.00 IN:0:500.00");
  // Cancelling the cheque first removes that reason for hiding the loan, so its absence below
  // comes from the disbursement date.
  Exec("update movibancor set cancelado = 1 where columna3 = 1");
  Exec("update prestamo set fechadispersion = current_date where prestamoid = 1");  // disbursed
  EXPECT_EQ(Pendientes("scontratopendientedepago"), "IN:0:800.00 IN:0:500.00");
}

TEST_F(TesoreriaDbTest, TheCurrentGroupIsTheOneJoinedLast) {
  EXPECT_EQ(Count("from sgrupoactual(1)"), 0);
  const std::string a = Scalar("insert into grupo(sucursalid, nombre, horapago) values (1, 'LAS FLORES', '10:00') "
                               "returning grupoid");
  const std::string b = Scalar("insert into grupo(sucursalid, nombre, horapago) values (1, 'EL ROBLE', '10:00') "
                               "returning grupoid");
  Exec("insert into integrante(clienteid, grupoid) values (1, " + a + ")");
  // Order matters: the second group joined is the one expected back.
  Exec("insert into integrante(clienteid, grupoid) values (1, " + b + ")");
  EXPECT_EQ(Scalar("select grupoid || '|' || clave || '|' || nombre from sgrupoactual(1)"), b + "|" + b + "|EL ROBLE");
}

TEST_F(TesoreriaDbTest, TheListFiltersLiveMovementsAndChequesAreNumberedInTurn) {
  // Rows of movibanco come out under debe and those of movibancor under haber, hence DE:100.00:0
  // but CO:0:100.00.
  Movimiento("movibanco", "DE", "columna1", "0", 0, "date '2026-03-05'");
  Movimiento("movibancor", "CO", "columna1", "0", 0, "date '2026-03-01'");
  Movimiento("movibanco", "DE", "columna1", "0", 1, "date '2026-03-02'");  // cancelled
  Movimiento("movibanco", "DE", "columna1", "0", 0, "date '2026-04-02'");
  struct Caso {
    const char* filtro;
    const char* esperado;
  };
  // A 0 in the first three arguments leaves that filter off: 0, 0, 0 brings both March rows and
  // April's. The cancelled row of March 2 appears in no case.
  const Caso casos[] = {
      {"1, 2026, 3, 'ADM', '0123456789'", "CO:0:100.00 DE:100.00:0"},
      {"0, 0, 0, '', ''", "CO:0:100.00 DE:100.00:0 DE:100.00:0"},
      {"1, 2026, 4, '', ''", "DE:100.00:0"},
      {"2, 0, 0, '', ''", ""},
      {"0, 2026, 3, 'XYZ', ''", ""},
      {"0, 2026, 3, '', 'OTRA'", ""},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.filtro);
    // Ordering by date inside the aggregate puts the CO of March 1 ahead of the DE of March 5,
    // which was inserted first.
    EXPECT_EQ(Scalar(std::string("select coalesce(string_agg(tipomovimiento || ':' || debe || ':' || haber, ' ' "
                                 "order by fecha, movibancoid), '') from smovibanco(") + c.filtro + ")"),
              c.esperado);
  }

  // A new checkbook with nocheque 1 makes the expected numbers independent of the existing ones.
  const std::string chequera = Scalar("insert into chequera(sucursalid, cuenta, nocuenta, banco, fechainicio, "
                                      "nocheque) values (1, '1102-01-001', '555', 'BANCO', current_date, 1) "
                                      "returning chequeraid");
  MoviBancoR r;
  r.NextNumeroCheque(std::stoi(chequera));
  EXPECT_STREQ(r.numero.c_str(), "CH-000001");
  // The second call gives the next number although the test saves no cheque in between.
  r.NextNumeroCheque(std::stoi(chequera));
  EXPECT_STREQ(r.numero.c_str(), "CH-000002");
}

}  // namespace

namespace {

// The rule of a bank movement is checked in sessions that checked others
// before: every movement of the demo's months (deposits, cash-desk
// deposits, cheques, transfers, commissions), ascending and then
// descending, in one session.
TEST_F(TesoreriaDbTest, EveryMovementChecksInOneSessionWhateverCameBefore) {
  ASSERT_GT(LoadDemoMovements(VESKO_SOURCE_DIR "/db/demo/movimientos"), 0u);
  // Without rows in both tables, the comparison of counts below could pass having checked little
  // or nothing.
  ASSERT_GT(Count("from movibanco"), 0);
  ASSERT_GT(Count("from movibancor"), 0);
  // count skips nulls, so the totals match only if the function gives a value for every movement.
  for (const char* orden : {"", " desc"})
    EXPECT_EQ(Scalar("select count(fvalidamovimientobancario(movibancoid)) from (select movibancoid from movibanco "
                     "union all select movibancoid from movibancor order by 1" + std::string(orden) + ") m"),
              std::to_string(Count("from movibanco") + Count("from movibancor")));
}

}  // namespace
