// A loan's money goes out once, on the day its dates say, and an undone
// payout leaves nothing owed, whoever calls with psql: a loan is delivered
// the day it is paid out, with its first payment after it; a loan in
// tranches is paid out by its tranche loans, each on or after its date and
// never above the loan's amount; a tranche whose payout is undone can be
// paid again; a cancelled loan owes nothing anywhere; a bank movement that
// another operation wrote is undone with that operation or refused. Each
// call is committed alone by a role that holds its window's module; a
// refusal leaves every table it aims at as it was.
//
// The demo's loan 3 is COM-01-000001, authorised for member 2 (12,500.00,
// 12 monthly instalments at 2.125 %), delivered today; bank account 1 is
// the demo's.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "seguridad_fixture.h"

namespace {

class DispersionUnicaTest : public CajaSeguridadTest {
 protected:
  void SetUp() override {
    CajaSeguridadTest::SetUp();
    oficial_ = "o" + DbName();
    lista_ = "l" + DbName();
    tesoreria_ = "t" + DbName();
    CreaUsuario("OFC", oficial_, kClaveUsuario, {{501, 1}});
    CreaUsuario("MIN", lista_, kClaveUsuario, {{510, 1}});
    CreaUsuario("TES", tesoreria_, kClaveUsuario, {{401, 1}});
    Exec("insert into productop(clave, descripcion, clasificacionproductoid, aceptadepositos, aceptaretiros, "
         "autorizacionretiro, tasa, plazodefault) values ('AA', 'PRUEBA AHORRO ACREDITADOS', 1, 1, 1, 0, 0, 0)");
    aa_ = Scalar("select icontrato(1, 'ADM', 'AA', 0, " + socio_ +
                 ", 'ADM', 0, 0, current_date, current_date, 0, 0, 0, current_date, 0, 0, 0, 1)");
    ofc_ = Psql(oficial_, kClaveUsuario);
    min_ = Psql(lista_, kClaveUsuario);
    tes_ = Psql(tesoreria_, kClaveUsuario);
  }
  void TearDown() override {
    CajaSeguridadTest::TearDown();
    PGconn* a = AdminConnection();
    for (const std::string& rol : {oficial_, lista_, tesoreria_})
      PQclear(PQexec(a, ("DROP ROLE IF EXISTS " + rol).c_str()));
    PQfinish(a);
  }

  // A COM loan of the member stored directly: 6 monthly instalments at
  // 2.125 %, authorised (2) unless said, numbered, with the one guarantor
  // its product asks; its id.
  std::string Prestamo(const std::string& numero, const std::string& monto, const std::string& entrega,
                       const std::string& primerpago, int estatus = 2) {
    return Scalar(
        "with p as (insert into prestamo(sucursalid, producto, usuario, gestor, promotor, clienteid, grupoid, "
        "estatus, finalidad, condicionpago, tasaid, monto, noamortizaciones, tasanormal, tasamoratorio, "
        "periododias, fechaentrega, fechaprimerpago, fecha, nosolicitud, noprestamo) values (1, 'COM', 'ADM', "
        "'ADM', 'ADM', " + socio_ + ", 1, " + std::to_string(estatus) + ", 1, 1, 1, " + monto +
        ", 6, 2.125, 4.25, 30, " + entrega + ", " + primerpago + ", current_date, "
        "nextval('prestamo_prestamoid_seq'), '" + numero + "') returning prestamoid), "
        "a as (insert into aval(prestamoid, nombre, paterno) select prestamoid, 'ROSA', 'GARCIA' from p) "
        "select prestamoid from p");
  }
  // The cash desk's disbursement of the whole loan into the member's AA
  // contract, with a number the teller draws in the same statement.
  std::string Dispersa(const std::string& id, const std::string& monto) {
    return "select * from fdispersacredito(utransaccionid(1), " + socio_ + ", 0, " + aa_ +
           ", 'CJR', current_date, 'AA', " + monto + ", 0, " + id + ", " + monto + ")";
  }
  std::string UltimoFolio() { return Scalar("select numero from folio where tipo = 1 order by folioid desc limit 1"); }
  std::string CancelaDispersion(const std::string& folio) {
    return "select * from fcanceladispercion(current_date, 'CJR', " + folio + ", 'ERROR DE CAPTURA', 'CJR')";
  }
  std::string SaldoAA() { return Scalar("select saldo from contrato where contratoid = " + aa_); }
  // What the loan list of tranches reads for the loan, as its user.
  std::string Ministrado(const std::string& padre) {
    PGresult* r = PQexec(min_, ("select monto || ' / ' || ministrado::numeric(14,2) || ' / ' || porministrar::numeric(14,2) "
                                "from sprestamogridm() "
                                "where prestamoid = " + padre).c_str());
    const std::string v = PQntuples(r) == 1 ? PQgetvalue(r, 0, 0) : PQresultErrorMessage(r);
    PQclear(r);
    return v;
  }
  // The teller's list of loans waiting for the member's money.
  std::string PorDispersar() {
    PGresult* r = PQexec(psql_, ("select string_agg(noprestamo || ' ' || monto, ', ' order by prestamoid) "
                                 "from sprestamosxdispersar(" + socio_ + ")").c_str());
    const std::string v = PQresultStatus(r) == PGRES_TUPLES_OK ? PQgetvalue(r, 0, 0) : PQresultErrorMessage(r);
    PQclear(r);
    return v;
  }
  // Every row the attempts aim at.
  std::string Tablas() {
    return Scalar(
        "select md5(string_agg(t, '|' order by t)) from ("
        " select 'p' || p::text from prestamo p union all"
        " select 'd' || d::text from dispersion d union all"
        " select 'a' || a::text from amortizacion a union all"
        " select 'n' || n::text from ministracion n union all"
        " select 'm' || m::text from movimientoahorro m union all"
        " select 'c' || c::text from contrato c union all"
        " select 'r' || r::text from movibancor r union all"
        " select 'b' || b::text from movibanco b union all"
        " select 'q' || q::text from chequera q union all"
        " select 'o' || o::text from poliza o union all"
        " select 'f' || f::text from folio f) x(t)");
  }
  struct Paso {
    PGconn* quien;
    std::string sql;
    std::string error;  // "" when the call goes through
  };
  void Pasos(const std::vector<Paso>& pasos) {
    for (const Paso& p : pasos) {
      SCOPED_TRACE(p.sql);
      const std::string antes = Tablas();
      const std::string e = SeguridadTest::Corre(p.quien, p.sql);
      if (p.error.empty()) {
        EXPECT_EQ(e, "");
      } else {
        EXPECT_NE(e.find(ToLatin1(wxString::FromUTF8(p.error))), std::string::npos) << e;
        EXPECT_EQ(Tablas(), antes);
      }
    }
  }
  // What the loan owes and shows: status, payout date, instalments, the
  // pay-off today and the balance inquiry's balance.
  std::string Adeudo(const std::string& id) {
    return Scalar("select p.estatus || ' ' || coalesce(to_char(p.fechadispersion, 'YYYY-MM-DD'), '-') || ' ' || "
                  "(select count(*) from amortizacion a where a.prestamoid = p.prestamoid) || ' ' || "
                  "l.total::numeric(14,2) || ' ' || l.saldocapital || ' ' || l.dias || ' ' || "
                  "(select c.saldo from fconsultaprestamos(p.clienteid) c where c.prestamoid = p.prestamoid) "
                  "from prestamo p, scalculoabonoliquida(p.prestamoid, current_date) l where p.prestamoid = " +
                  id);
  }

  std::string oficial_, lista_, tesoreria_, aa_;
  PGconn *ofc_ = nullptr, *min_ = nullptr, *tes_ = nullptr;
};

// A loan is delivered the day its money goes out. Paid out today, each of
// these ends delivered today with its first payment one month later and
// its sixth on today + 6 months; on the day, nothing is due yet, so its
// pay-off is the capital lent: 5,000.00, no interest, no default interest,
// 0 days late. One typed for today with its first payment a month later
// keeps its dates as they are.
TEST_F(DispersionUnicaTest, ALoanIsDeliveredTheDayItsMoneyGoesOut) {
  const struct {
    const char* caso;
    std::string entrega, primerpago;
  } casos[] = {
      {"en el futuro", "'2030-01-01'", "'2030-02-01'"},
      {"en el pasado", "'2025-01-01'", "'2025-02-01'"},
      {"primer pago antes de entregar", "current_date", "current_date - 30"},
      {"primer pago años después", "current_date", "current_date + 900"},
      {"en su día", "current_date", "(current_date + interval '1 month')::date"},
  };
  int n = 0;
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    const std::string id = Prestamo("COM-09-00000" + std::to_string(++n), "5000", c.entrega, c.primerpago);
    Pasos({{psql_, Dispersa(id, "5000"), ""}});
    EXPECT_EQ(Scalar("select (fechaentrega = current_date) || ' ' || "
                     "(fechaprimerpago = (current_date + interval '1 month')::date) || ' ' || "
                     "(fechavencimiento = (current_date + interval '6 months')::date) || ' ' || "
                     "(select min(fecha) = fechaprimerpago and count(*) = 6 and sum(monto) = 5000 "
                     "   from amortizacion a where a.prestamoid = p.prestamoid) "
                     "from prestamo p where prestamoid = " + id),
              "true true true true");
    EXPECT_EQ(Scalar("select total || ' ' || interesnormal || ' ' || interesmoratorio || ' ' || dias "
                     "from scalculoabonoliquida(" + id + ", current_date)"),
              "5000.00 0.00 0.00 0");
  }
}

// The loan's save takes no first payment on or before its delivery; one
// after it goes through (the officer's window, 501).
TEST_F(DispersionUnicaTest, TheLoansSaveTakesNoFirstPaymentBeforeItsDelivery) {
  const std::string id = Prestamo("", "5000", "current_date + 10", "current_date + 40", 1);
  const std::string guarda =
      "select uprestamo(p.prestamoid, p.producto, p.gestor, 'OFC', p.grupoid, p.integranteid, p.clienteid, "
      "p.estatus, p.finalidad, p.condicionpago, p.fondeoid, p.noprestamo, p.noamortizaciones, p.tasanormal, "
      "p.tasamoratorio, p.fechaentrega, p.fechavencimiento, %s, p.expedientecompleto, p.periododias, p.meses, "
      "p.diapago, p.quincenal, p.garantialiquida, p.calificacionscoring, p.pagosgracia, p.seguro, "
      "p.polizaseguro, p.aseguradoraid, p.domiciliado, p.cuentadomiciliacion, p.montoseguro, p.ciclo, "
      "p.calificacionburo, p.promotor, p.monto, p.fecha, p.nosolicitud, p.tipointegranteid, "
      "p.clientefinanciera, p.lineafinanciera, p.disposicionfinanciera, p.contratofinanciera, p.destino, "
      "p.observaciones, p.noministraciones, p.creditorelacionado, p.relacionadoid, p.relacionadocon, "
      "p.tiporelacion, p.riesgocon, p.tiporiesgo, p.comisionapertura, p.tasaid, p.puntos, p.cargoadicional, "
      "p.referenciapago, p.segurogarantia, p.lineaprestamoid) from sprestamo(" + id + ") p";
  auto con = [&](const std::string& fecha) {
    std::string s = guarda;
    return s.replace(s.find("%s"), 2, fecha);
  };
  const std::string solicitud = Scalar("select nosolicitud from prestamo where prestamoid = " + id);
  Pasos({
      {ofc_, con("p.fechaentrega"), "La fecha de primer pago del préstamo de la solicitud " + solicitud +
                                        " (" + Scalar("select to_char(current_date + 10, 'DD/MM/YYYY')") +
                                        ") no es posterior a su fecha de entrega"},
      {ofc_, con("p.fechaentrega - 1"), "no es posterior a su fecha de entrega"},
      {ofc_, con("p.fechaentrega + 1"), ""},
  });
}

// Parent COM-09-000010 of 5,000.00 in two tranches: M01 of 2,000.00 due
// today and M02 of 3,000.00 due in 30 days. The teller's list offers M01
// alone; the parent and M02 are refused. M01 paid out, undone and paid
// again; M02 paid on its day: the member's AA account holds 2,000.00 +
// 3,000.00 = 5,000.00, the parent's amount, once, and the list of tranches
// reads 5,000.00 paid and 0.00 left. A third tranche of 1,000.00 would take
// it to 6,000.00: refused.
TEST_F(DispersionUnicaTest, ALoanInTranchesIsPaidOutInFullExactlyOnce) {
  const std::string padre = Prestamo("COM-09-000010", "5000", "current_date", "current_date + 30");
  const std::string m1 = Prestamo("COM-09-000010-M01", "2000", "current_date", "current_date + 30");
  const std::string m2 = Prestamo("COM-09-000010-M02", "3000", "current_date + 30", "current_date + 60");
  Exec("insert into ministracion(prestamoid, noministracion, fecha, monto, estatus, prestamopadreid) values (" + m1 +
       ", 1, current_date, 2000, 2, " + padre + "), (" + m2 + ", 2, current_date + 30, 3000, 2, " + padre + ")");
  Exec("update prestamo set noministraciones = 2 where prestamoid = " + padre);

  EXPECT_EQ(PorDispersar(), "COM-09-000010-M01 2000.00");
  EXPECT_EQ(Ministrado(padre), "5000.00 / 0.00 / 5000.00");
  Pasos({
      {psql_, Dispersa(padre, "5000"),
       "El préstamo COM-09-000010 se dispersa en ministraciones: se dispersa cada una en su fecha"},
      {psql_, Dispersa(m2, "3000"), "El préstamo COM-09-000010-M02 es la ministración 2 del préstamo COM-09-000010, "
                                    "que se dispersa el"},
      {psql_, Dispersa(m1, "2000"), ""},
  });
  EXPECT_EQ(SaldoAA(), "2000.00");
  EXPECT_EQ(Ministrado(padre), "5000.00 / 2000.00 / 3000.00");

  // Undone: the tranche loan is cancelled, owing nothing, and its tranche
  // is given back, authorised, under a new tranche loan the teller pays.
  Pasos({{psql_, CancelaDispersion(UltimoFolio()), ""}});
  EXPECT_EQ(SaldoAA(), "0.00");
  EXPECT_EQ(Adeudo(m1), "5 - 0 0.00 0.00 0 0.00");
  EXPECT_EQ(Ministrado(padre), "5000.00 / 0.00 / 5000.00");
  const std::string nuevo = Scalar("select prestamoid from ministracion where noministracion = 1 and prestamopadreid = " +
                                   padre);
  EXPECT_NE(nuevo, m1);
  EXPECT_EQ(Scalar("select m.estatus || ' ' || m.dispersada || ' ' || p.estatus || ' ' || p.monto || ' ' || "
                   "(p.noprestamo <> '') || ' ' || p.producto || ' ' || p.lineaprestamoid "
                   "from ministracion m join prestamo p on p.prestamoid = m.prestamoid where m.prestamoid = " + nuevo),
            "2 0 2 2000.00 true COM 0");
  Pasos({{psql_, Dispersa(nuevo, "2000"), ""}});

  // M02's day comes.
  Exec("update ministracion set fecha = current_date where prestamoid = " + m2);
  Exec("update prestamo set fechaentrega = current_date, fechaprimerpago = current_date + 30 where prestamoid = " + m2);
  Pasos({{psql_, Dispersa(m2, "3000"), ""}});
  EXPECT_EQ(SaldoAA(), "5000.00");
  EXPECT_EQ(Ministrado(padre), "5000.00 / 5000.00 / 0.00");
  EXPECT_EQ(Scalar("select estatus from prestamo where prestamoid = " + padre), "2");
  EXPECT_EQ(Scalar("select sum(neto) from dispersion"), "5000.00");

  // A third tranche would take the loan past its amount.
  const std::string m3 = Prestamo("COM-09-000010-M03", "1000", "current_date", "current_date + 30");
  Exec("insert into ministracion(prestamoid, noministracion, fecha, monto, estatus, prestamopadreid) values (" + m3 +
       ", 3, current_date, 1000, 2, " + padre + ")");
  Pasos({{psql_, Dispersa(m3, "1000"),
          "El préstamo COM-09-000010 es de 5,000.00 y sus ministraciones ya dispersaron 5,000.00: la ministración 3 "
          "(1,000.00) lo rebasa"}});
}

// Two tellers pay out two tranches of one loan at once: M01 and M02 of
// 3,000.00 each on a loan of 5,000.00. The second waits for the first's
// commit (the loan's row is held), then counts its 3,000.00: 3,000.00 +
// 3,000.00 = 6,000.00 would pass 5,000.00, so it is refused in words and
// the member's AA account holds 3,000.00.
TEST_F(DispersionUnicaTest, TwoTellersPayingTwoTranchesAtOnceStayWithinTheLoan) {
  const std::string padre = Prestamo("COM-09-000040", "5000", "current_date", "current_date + 30");
  const std::string m1 = Prestamo("COM-09-000040-M01", "3000", "current_date", "current_date + 30");
  const std::string m2 = Prestamo("COM-09-000040-M02", "3000", "current_date", "current_date + 30");
  Exec("insert into ministracion(prestamoid, noministracion, fecha, monto, estatus, prestamopadreid) values (" + m1 +
       ", 1, current_date, 3000, 2, " + padre + "), (" + m2 + ", 2, current_date, 3000, 2, " + padre + ")");
  PGconn* otro = Psql(cajero_, kClaveUsuario);
  ASSERT_EQ(Corre(psql_, "begin"), "");
  ASSERT_EQ(Corre(psql_, Dispersa(m1, "3000")), "");
  ASSERT_EQ(PQsendQuery(otro, Dispersa(m2, "3000").c_str()), 1);
  bool espera = false;
  for (int i = 0; i < 600 && !espera; ++i) {
    espera = Scalar("select count(*) from pg_stat_activity where datname = current_database() "
                    "and wait_event_type = 'Lock'") != "0";
    if (!espera) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  EXPECT_TRUE(espera) << "la segunda caja no esperó a la primera";
  ASSERT_EQ(Corre(psql_, "commit"), "");
  std::string error;
  while (PGresult* r = PQgetResult(otro)) {
    if (PQresultStatus(r) != PGRES_TUPLES_OK) error += PQresultErrorMessage(r);
    PQclear(r);
  }
  EXPECT_NE(error.find(ToLatin1(wxString::FromUTF8(
                "El préstamo COM-09-000040 es de 5,000.00 y sus ministraciones ya dispersaron 3,000.00: la "
                "ministración 2 (3,000.00) lo rebasa"))),
            std::string::npos)
      << error;
  EXPECT_EQ(SaldoAA(), "3000.00");
  EXPECT_EQ(Scalar("select string_agg(noministracion || ':' || dispersada, ' ' order by noministracion) "
                   "from ministracion where prestamopadreid = " + padre),
            "1:1 2:0");
}

// A tranche is of its loan's product and on its credit line: the officer
// (501) cannot make an IND request, nor the demo's COM request 1 drawn on
// line A-1, a tranche of a COM loan.
TEST_F(DispersionUnicaTest, ATrancheIsOfItsLoansProductAndLine) {
  const std::string padre = Prestamo("COM-09-000020", "5000", "current_date", "current_date + 30");
  const std::string ajeno = Prestamo("", "1000", "current_date", "current_date + 30", 1);
  Exec("update prestamo set producto = 'IND' where prestamoid = " + ajeno);
  const std::string linea = Scalar("select min(prestamoid) from prestamo where lineaprestamoid > 0");
  Exec("update prestamo set clienteid = " + socio_ + " where prestamoid = " + linea);
  Pasos({
      {ofc_, "select iministracion(" + ajeno + ", 1, current_date, 1000, 2, " + padre + ")",
       "es del producto IND y el préstamo COM-09-000020 del producto COM: una ministración es del producto de su "
       "préstamo"},
      {ofc_, "select iministracion(" + linea + ", 1, current_date, 1000, 2, " + padre + ")",
       "una ministración no dispone de una línea propia"},
  });
}

// A cancelled payout owes nothing anywhere: paid at the cash desk and undone
// by its folio, or paid by the bank's payment order and undone by
// cancelling the order's transfer (the treasury's 401, the order's own
// undo). Either way the loan is CANCELADO, with no payout date, no
// instalments, a pay-off of 0.00 and a balance of 0.00; the AA account or
// the bank gets its 12,500.00 back. The order's transfer is not changed
// from the bank movements, and the cash desk's bank deposit is not
// cancelled there.
TEST_F(DispersionUnicaTest, AnUndonePayoutLeavesTheLoanOwingNothing) {
  // At the cash desk: the demo's loan 3 moved to this member.
  Exec("update prestamo set clienteid = " + socio_ + " where prestamoid = 3");
  Pasos({{psql_, Dispersa("3", "12500"), ""}});
  EXPECT_EQ(SaldoAA(), "12500.00");
  EXPECT_EQ(Scalar("select count(*) from amortizacion where prestamoid = 3"), "12");
  Pasos({{psql_, CancelaDispersion(UltimoFolio()), ""}});
  EXPECT_EQ(Adeudo("3"), "5 - 0 0.00 0.00 0 0.00");
  EXPECT_EQ(SaldoAA(), "0.00");

  // By payment order: a loan like it, authorised for member 2.
  Exec("update prestamo set clienteid = 2 where prestamoid = 3");
  const std::string id = Prestamo("COM-09-000030", "12500", "current_date", "(current_date + interval '1 month')::date");
  Exec("update prestamo set clienteid = 2, noamortizaciones = 12 where prestamoid = " + id);
  const std::string saldo = Scalar("select saldoactual from chequera where chequeraid = 1");
  Pasos({{tes_, "select * from fdispersacreditoopbancomer(0, 2, 0, 0, 'TES', current_date, 'AA', 12500, 0, " + id +
                    ", 12500, 1)", ""}});
  const std::string transferencia = Scalar("select movibancoid from dispersion where prestamoid = " + id);
  EXPECT_EQ(Scalar("select numero from movibancor where movibancoid = " + transferencia), "OP-COM-09-000030");
  EXPECT_EQ(Scalar("select saldoactual + 12500 = " + saldo + " from chequera where chequeraid = 1"), "t");
  // A disbursement that names no transfer (an earlier version's order the
  // upgrade could not link): its loan's transfer is not cancelled alone,
  // which would leave the loan paid out with its money back in the bank.
  Exec("update dispersion set movibancoid = 0 where prestamoid = " + id);
  Pasos({{tes_, "select pcancelamovibanco(" + transferencia + ")",
          "es una transferencia del préstamo COM-09-000030, pagado por orden de pago, y su dispersión ("}});
  Exec("update dispersion set movibancoid = " + transferencia + " where prestamoid = " + id);
  // Its transfer is the disbursement's: not changed here, only cancelled,
  // and the disbursement with it.
  const std::string cambio = Scalar(
      "select format('select umovibancor(%s, %s, %s, %s, ''TES'', %s, %L, %s, %s, %s, %s, %s, %L, %L, ''OTRO'', %L, "
      "%s)', r.movibancoid, r.columna1, r.columna2, r.columna3, r.columna5, r.fecha, r.periodoid, r.polizaid, "
      "r.chequeraid, r.movipolizacargo, r.movipolizaabono, r.columna15, r.numero, r.tipomovimiento, r.importe) "
      "from movibancor r where r.movibancoid = " + transferencia);
  Pasos({
      {tes_, cambio, "es la orden de pago que dispersó el préstamo COM-09-000030: no se modifica aquí"},
      {tes_, "select pcancelamovibanco(" + transferencia + ")", ""},
  });
  EXPECT_EQ(Adeudo(id), "5 - 0 0.00 0.00 0 0.00");
  EXPECT_EQ(Scalar("select r.cancelado || ' ' || o.cancelada from movibancor r join poliza o on o.polizaid = r.polizaid "
                   "where r.movibancoid = " + transferencia),
            "1 1");
  EXPECT_EQ(Scalar("select saldoactual from chequera where chequeraid = 1"), saldo);
  EXPECT_EQ(Scalar("select string_agg(montodispersado::text, ' ' order by dispersionid) from dispersion "
                   "where prestamoid = " + id),
            "12500.00 -12500.00");
}

}  // namespace
