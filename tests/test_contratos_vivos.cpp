// Contracts and members in the state their money leaves them, tried as the
// users who hold each module would with psql, every call committed alone:
// a contract that holds money or has matured keeps its terms and a
// cancelled one stays cancelled; the cash cut counts what the till moved;
// an investment's accrued interest is one figure in every report; a member
// with loans or money does not leave, and one who left opens nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "data/records/cliente.h"
#include "data/text.h"
#include "seguridad_fixture.h"

namespace {

// raise_exception: a refusal of the system's rules.
const char* const kRegla = "P0001";

using Filas = std::vector<std::vector<std::string>>;

// A message as the server's LATIN1 sessions send it.
std::string L(const char* utf8) { return ToLatin1(wxString::FromUTF8(utf8)); }

class ContratosVivosTest : public CajaSeguridadTest {
 protected:
  void SetUp() override {
    CajaSeguridadTest::SetUp();
    socios_ = "s" + DbName();
    oficial_ = "o" + DbName();
    // The member file (contracts and the member's status), the maturities
    // and a back office that opens loans and reads the deposits reports.
    CreaUsuario("SOC", socios_, kClaveUsuario, {{200, 1}});
    CreaUsuario("VEN", nuevo_, kClaveUsuario, {{301, 1}, {312, 1}, {700, 1}});
    CreaUsuario("OFI", oficial_, kClaveUsuario, {{501, 1}, {701, 1}, {642, 1}, {651, 1}});
    // An investment without ISR, and a loan product.
    Exec("insert into productop(clave, descripcion, clasificacionproductoid, aceptadepositos, aceptaretiros, "
         "autorizacionretiro, tasa, plazodefault, aplicaisr) values ('TIN', 'PRUEBA INVERSION', 2, 1, 1, 0, 8.5, 30, 0)");
    Exec("insert into productoa(clave, descripcion, tipotablaamortizacion, tasanormal, tasamoratorio, aplicaiva, "
         "formulagastocobranza, finalidad) values ('TNIV', 'PRUEBA NIVELADO', 1, 3, 6, 0, 1, 1)");
    soc_ = Psql(socios_, kClaveUsuario);
    ven_ = Psql(nuevo_, kClaveUsuario);
    ofi_ = Psql(oficial_, kClaveUsuario);
  }
  void TearDown() override {
    CajaSeguridadTest::TearDown();
    PGconn* a = AdminConnection();
    for (const std::string& rol : {oficial_, "p" + DbName()})
      PQclear(PQexec(a, ("DROP ROLE IF EXISTS " + rol).c_str()));
    PQfinish(a);
  }

  // A contract of `socio` opened on `desde` (an SQL date) of `producto`;
  // an investment also matures on `vence` with `monto` at `tasa` %, action 1.
  std::string Contrato(const std::string& socio, const char* producto, const std::string& desde,
                       const std::string& vence = "", const std::string& monto = "0", int estatus = 1,
                       const std::string& eje = "0", const std::string& tasa = "8.5") {
    return Scalar(std::string("select icontrato(1, 'ADM', '") + producto + "', 0, " + socio + ", 'ADM', 0, 0, " +
                  desde + ", " + (vence.empty() ? desde : vence) + ", " + monto + ", " +
                  (monto == "0" ? "0, 0, " : tasa + ", 1, ") + desde + ", 0, 0, " + eje + ", " +
                  std::to_string(estatus) + ")");
  }
  // `monto` paid in by the superuser (as a load would), dated `fecha`.
  void Siembra(const std::string& socio, const std::string& id, const std::string& monto, const std::string& fecha) {
    Exec("select fdeposito(utransaccionid(1), " + socio + ", 0, " + id + ", 'ADM', " + fecha + ", '', " + monto +
         ", 0, '')");
  }
  // A loan of `socio` in `estatus`, written straight into the table.
  std::string Prestamo(const std::string& socio, int estatus, const std::string& numero) {
    return Scalar("insert into prestamo(sucursalid, producto, usuario, gestor, promotor, clienteid, estatus, "
                  "finalidad, condicionpago, tasaid, monto, noamortizaciones, tasanormal, tasamoratorio, periododias, "
                  "quincenal, fechaentrega, fechadispersion, fechaprimerpago, noprestamo) values (1, 'TNIV', 'ADM', "
                  "'ADM', 'ADM', " + socio + ", " + std::to_string(estatus) +
                  ", 1, 1, 1, 1000, 1, 3, 6, 30, 0, current_date - 60, current_date - 60, current_date - 30, '" +
                  numero + "') returning prestamoid");
  }
  // The maturity of investment `id` processed today as the window sends it
  // (reinvested or not); its transaction number.
  std::string Vence(const std::string& id, int reinvierte) {
    PGresult* r = PQexec(ven_, ("select transaccionid from fretiroinversion('X', " + id +
                                ", 'VEN', to_char(current_date, 'DD/MM/YYYY'), 'TIN', 10000, 0, 0, 30, " +
                                std::to_string(reinvierte) + ")")
                                   .c_str());
    EXPECT_EQ(PQresultStatus(r), PGRES_TUPLES_OK) << PQresultErrorMessage(r);
    const std::string v = PQresultStatus(r) == PGRES_TUPLES_OK ? PQgetvalue(r, 0, 0) : "";
    PQclear(r);
    return v;
  }
  // The rows a session reads.
  static Filas Lee(PGconn* c, const std::string& sql) {
    PGresult* r = PQexec(c, sql.c_str());
    Filas out;
    EXPECT_EQ(PQresultStatus(r), PGRES_TUPLES_OK) << sql << ": " << PQresultErrorMessage(r);
    for (int i = 0; i < PQntuples(r); ++i) {
      out.emplace_back();
      for (int j = 0; j < PQnfields(r); ++j) out.back().push_back(PQgetvalue(r, i, j));
    }
    PQclear(r);
    return out;
  }
  // What the contract window's save sends for contract `id` as it stands,
  // by the member file's user, with the terms named in `cambia` replaced
  // by SQL expressions over the stored row `c`.
  std::string Ucontrato(const std::string& id, const std::map<std::string, std::string>& cambia) {
    auto v = [&](const char* campo) {
      auto it = cambia.find(campo);
      return it == cambia.end() ? std::string("c.") + campo : it->second;
    };
    return Scalar("select format('select ucontrato(%s, %s, %L, %L, 0, %s, ''SOC'', 0, %s, %L, %L, %s, %s, %s, %L, "
                  "0, 0, %s, %s)', c.contratoid, c.sucursalid, c.promotor, c.producto, c.clienteid, c.nocontrato, " +
                  v("fechacontrato") + ", " + v("fechavencimiento") + ", " + v("monto") + ", " + v("tasa") +
                  ", c.accionvencimiento, " + v("fechaultimopago") + ", " + v("cuentaeje") + ", " +
                  v("estatuscontratoid") + ") from contrato c where c.contratoid = " + id);
  }
  // What the member file sends to set member `id` to BAJA with a reason,
  // taken from the program (its save, rolled back).
  std::string Baja(const std::string& id) {
    return Guarda(id, [&](Cliente& c) {
      c.Set(c.estatusclienteid, 3);
      c.motivobajaid = std::stoi(Scalar("select min(motivobajaid) from motivobaja"));
    });
  }
  // What the member file sends to save member `id` as loaded with the
  // changes `cambia` makes, taken from the program (its save, rolled back).
  std::string Guarda(const std::string& id, const std::function<void(Cliente&)>& cambia) {
    Cliente c;
    c.clienteid = std::stoi(id);
    c.LoadById();
    EXPECT_FALSE(c.isNew);
    cambia(c);
    c.modified = true;
    CallLog log;
    BeginTransaction();
    try {
      c.Update();
    } catch (const AppError&) {
    }
    RollbackTransaction();
    for (const std::string& t : log.sent)
      if (t.rfind("select * from ucliente(", 0) == 0) return t;
    ADD_FAILURE() << "sin ucliente";
    return "";
  }
  // Everything the attempts aim at.
  std::string Huella() {
    return Scalar(
        "select md5(string_agg(t, '|' order by t)) from ("
        " select 'c' || c::text from contrato c union all"
        " select 'm' || m::text from movimientoahorro m union all"
        " select 'v' || v::text from vencimientoinversion v union all"
        " select 'f' || f::text from folio f union all"
        " select 't' || t::text from transaccion t union all"
        " select 'p' || p::text from prestamo p union all"
        " select 's' || s::text from cliente s union all"
        " select 'b' || b::text from clientebaja b) x(t)");
  }

  std::string socios_, oficial_;
  PGconn* soc_ = nullptr;
  PGconn* ven_ = nullptr;
  PGconn* ofi_ = nullptr;
};

// An investment of 10,000.00 paid in 35 days ago, maturing 5 days ago, and
// one agreed today with nothing paid in. As the member file's user:
//  * the funded one refuses a new rate, amount or any of its dates, a move
//    to EN TRAMITE (from which the window would edit it again) and its
//    cancellation while it holds money; it takes what the window still
//    lets change on it, the account it pays into, and an unchanged save;
//  * the empty one takes every new term and status;
//  * once matured (paid out and cancelled), it is not reopened, so its
//    maturity is not paid twice, and its rate stays; an unchanged save
//    still goes through.
// Every refusal names the contract's state and what was refused, and
// leaves contracts, movements, maturities, folios and transactions as they
// were.
TEST_F(ContratosVivosTest, AFundedOrMaturedContractKeepsItsTermsAndACancelledOneStaysCancelled) {
  const std::string eje = Contrato(socio_, "TAH", "current_date - 40");
  const std::string otroEje = Contrato(socio_, "TAH", "current_date - 40");
  const std::string inversion = Contrato(socio_, "TIN", "current_date - 35", "current_date - 5", "10000", 4, eje);
  Siembra(socio_, inversion, "10000", "current_date - 35");
  const std::string vacia = Contrato(socio_, "TIN", "current_date", "current_date + 30", "5000", 4, eje);

  struct Caso {
    const char* nombre;
    std::string id;
    std::map<std::string, std::string> cambia;
    const char* error;  // nullptr: accepted
  };
  auto prueba = [&](const std::vector<Caso>& casos) {
    for (const Caso& c : casos) {
      SCOPED_TRACE(c.nombre);
      const std::string antes = Huella();
      const std::string error = Corre(soc_, Ucontrato(c.id, c.cambia));
      if (c.error) {
        EXPECT_EQ(error.rfind(kRegla, 0), 0u) << error;
        EXPECT_NE(error.find(L(c.error)), std::string::npos) << error;
        EXPECT_EQ(Huella(), antes);
      } else {
        EXPECT_EQ(error, "");
      }
    }
  };
  prueba({
      {"tasa al 99 %", inversion, {{"tasa", "99"}}, "tiene saldo de 10,000.00: no se puede cambiar la tasa"},
      {"fecha del contrato", inversion, {{"fechacontrato", "c.fechacontrato - 10"}},
       "no se puede cambiar la fecha del contrato"},
      {"monto y vencimiento", inversion, {{"monto", "20000"}, {"fechavencimiento", "c.fechavencimiento + 30"}},
       "no se puede cambiar el monto, el vencimiento"},
      {"ultimo pago de interes", inversion, {{"fechaultimopago", "c.fechaultimopago + 20"}},
       "no se puede cambiar la fecha de último pago de interés"},
      {"de vuelta a en tramite", inversion, {{"estatuscontratoid", "5"}}, "no se puede cambiar el estatus"},
      {"cancelada con saldo", inversion, {{"estatuscontratoid", "3"}}, "tiene saldo de 10,000.00: retírelo"},
      {"la cuenta eje, como la ventana", inversion, {{"cuentaeje", otroEje}}, nullptr},
      {"sin dinero, todo", vacia,
       {{"tasa", "9.125"}, {"monto", "6000"}, {"fechacontrato", "current_date + 1"},
        {"fechavencimiento", "current_date + 31"}, {"fechaultimopago", "current_date + 1"}, {"estatuscontratoid", "5"}},
       nullptr},
  });
  EXPECT_EQ(Scalar("select concat_ws(' ', monto, tasa, fechacontrato = current_date - 35, fechavencimiento = "
                   "current_date - 5, estatuscontratoid, cuentaeje = " + otroEje + ") from contrato "
                   "where contratoid = " + inversion),
            "10000.00 8.500000 t t 4 t");
  EXPECT_EQ(Scalar("select concat_ws(' ', monto, tasa, fechacontrato = current_date + 1, fechavencimiento = "
                   "current_date + 31, estatuscontratoid) from contrato where contratoid = " + vacia),
            "6000.00 9.125000 t t 5");

  // 10,000 x 0.085 x 30 / 360 = 70.83 paid into the linked account.
  ASSERT_NE(Vence(inversion, 0), "");
  EXPECT_EQ(Scalar("select estatuscontratoid || ' ' || saldo from contrato where contratoid = " + inversion), "3 0.00");
  EXPECT_EQ(Scalar("select saldo from contrato where contratoid = " + otroEje), "10070.83");
  prueba({
      {"reabierta", inversion, {{"estatuscontratoid", "4"}}, "está CANCELADO: no se puede reabrir"},
      {"tasa tras vencer", inversion, {{"tasa", "99"}}, "ya tuvo un vencimiento: no se puede cambiar la tasa"},
      {"guardada igual", inversion, {}, nullptr},
  });
  const std::string antes = Huella();
  const std::string otraVez = Corre(ven_, "select * from fretiroinversion('X', " + inversion +
                                              ", 'VEN', to_char(current_date, 'DD/MM/YYYY'), 'TIN', 10000, 0, 0, "
                                              "30, 0)");
  EXPECT_NE(otraVez.find("ya fue procesado"), std::string::npos) << otraVez;
  EXPECT_EQ(Huella(), antes);
  EXPECT_EQ(Scalar("select count(*) from vencimientoinversion where contratoid = " + inversion), "1");
}

// One series' day: two investments of 10,000.00 at 8.5 % over 30 days mature
// (each earns 10,000 x 0.085 x 30 / 360 = 70.83, no ISR), the first paid
// out into the member's account, the second reinvested; and a cheque
// deposit of 1,000.00 into the account. The till received the cheque and
// nothing else, so the cut's summary ends at 1,000.00 as its count does:
//   TAH  deposits 10,070.83 (capital + interest) + 1,000.00 = 11,070.83
//   TIN  deposits 70.83 (the interest reinvested), withdrawals 10,000.00
//        (the capital paid out): -9,929.17
//   TIN  "INTERES": withdrawals 70.83 + 70.83 = 141.66, what the
//        cooperative paid, which no till handed over
//   TOTAL 11,141.66 - 10,141.66 = 1,000.00.
// Before, the interest made the total 1,141.66 against a count of 1,000.00.
TEST_F(ContratosVivosTest, TheCashCutCountsWhatTheTillMovedNotAMaturitysInterest) {
  const std::string eje = Contrato(socio_, "TAH", "current_date - 40");
  const std::string pagada = Contrato(socio_, "TIN", "current_date - 35", "current_date - 5", "10000", 4, eje);
  Siembra(socio_, pagada, "10000", "current_date - 35");
  const std::string reinvertida = Contrato(socio_, "TIN", "current_date - 35", "current_date - 5", "10000", 4, eje);
  Siembra(socio_, reinvertida, "10000", "current_date - 35");
  ASSERT_NE(Vence(pagada, 0), "");
  ASSERT_NE(Vence(reinvertida, 1), "");
  EXPECT_EQ(Scalar("select saldo || ' ' || estatuscontratoid from contrato where contratoid = " + reinvertida),
            "10070.83 4");
  Corre(ven_, "begin");
  const std::string tr = Lee(ven_, "select utransaccionid(1)").at(0).at(0);
  EXPECT_EQ(Corre(ven_, "select * from fdeposito(" + tr + ", " + socio_ + ", 0, " + eje +
                            ", 'VEN', current_date, 'TAH', 1000, 0, 'DEPOSITO')"),
            "");
  EXPECT_EQ(Corre(ven_, Cheque(tr, "1000")), "");
  EXPECT_EQ(Corre(ven_, "commit"), "");

  // The teller's cut of the series VEN.
  const std::string corte = "(1, current_date, 'VEN')";
  EXPECT_EQ(Lee(psql_, "select * from rcortecajaresumen" + corte),
            (Filas{{"TAH", "PRUEBA AHORRO", "11070.83", "0.00", "11070.83"},
                   {"TIN", "PRUEBA INVERSION", "70.83", "10000.00", "-9929.17"},
                   {"TIN", "INTERES PRUEBA INVERSION", "0.00", "141.66", "-141.66"},
                   {"", "TOTAL", "11141.66", "10141.66", "1000.00"}}));
  EXPECT_EQ(Lee(psql_, "select * from rcortecajatabulacion" + corte),
            (Filas{{"CHEQUE", "1", "1000.00"}, {"TOTAL", "", "1000.00"}}));
  // The detail adds up to the same.
  EXPECT_EQ(Lee(psql_, "select total from rcortecajadetalle" + corte + " where clave = 'TOTAL'"),
            (Filas{{"1000.00"}}));
}

// The accrued interest of an investment, one rule in every report that
// shows it. 30,000.00 at 8 %, paid in on its contract date 60 days before
// the month's last day, with a last interest payment typed 30 days after
// it and no payment made (no maturity has been processed): at the month's
// last day the interest runs from the contract date, 60 days,
// 30,000 x 0.08 x 60 / 360 = 400.00, in "Saldos de inversiones", the
// deposits analytic and the CNBV's deposits report alike (by the typed
// date it would be 30 days, 200.00).
// And an investment of 10,000.00 at 8.5 % over 30 days that matured 5 days
// ago, reinvested today: its interest was paid by that maturity, so today
// it owes the new term's 5 days, on the 10,000.00 it held over them (the
// 70.83 reinvested came in today): 10,000 x 0.085 x 5 / 360 = 11.81,
// counted from the maturity.
TEST_F(ContratosVivosTest, AnInvestmentsAccruedInterestIsOneFigureFromWhatWasPaid) {
  const std::string eje = Contrato(socio_, "TAH", "current_date - 100");
  const std::string fin = "(date_trunc('month', current_date) + interval '1 month - 1 day')::date";
  const std::string inicio = "(" + fin + " - 60)";
  const std::string inversion = Scalar(
      "select icontrato(1, 'ADM', 'TIN', 0, " + socio_ + ", 'ADM', 0, 0, " + inicio + ", " + inicio + " + 91, 30000, "
      "8, 1, " + inicio + " + 30, 0, 0, " + eje + ", 4)");
  Siembra(socio_, inversion, "30000", inicio);
  const std::string numero = Scalar("select lpad(nocontrato::text, 6, '0') from contrato where contratoid = " +
                                    inversion);
  const std::string desde = Scalar("select " + inicio);
  const std::string anio = Scalar("select extract(year from current_date)");
  const std::string mes = Scalar("select extract(month from current_date)");

  // Member key, name, contract, product, start, maturity, last payment, rate,
  // amount held, days of the term, days owed, gross, ISR, net, promoter.
  const Filas saldos = Lee(ofi_, "select contrato, ultimopago, monto, diasp, bruto, isr, neto from "
                                 "rsaldosinversiones(0, " + fin + ", '', '', 'TIN', '') where contrato = '" +
                                     numero + "'");
  EXPECT_EQ(saldos, (Filas{{numero, desde, "30000.00", "60", "400.00", "0.00", "400.00"}}));
  EXPECT_EQ(Lee(ofi_, "select capital, interesdevengado, saldocierre from ranaliticocaptacion(0, " + anio + ", " +
                          mes + ") where contrato = " + numero.substr(numero.find_first_not_of('0'))),
            (Filas{{"30000.00", "400.00", "30400.00"}}));
  EXPECT_EQ(Lee(ofi_, "select capital, interes, saldo from rcaptacioncnbv(0, " + anio + ", " + mes +
                          ") where fechaapertura = '" + desde + "'"),
            (Filas{{"30000.00", "400.00", "30400.00"}}));

  const std::string reinvertida = Contrato(socio_, "TIN", "current_date - 35", "current_date - 5", "10000", 4, eje);
  Siembra(socio_, reinvertida, "10000", "current_date - 35");
  ASSERT_NE(Vence(reinvertida, 1), "");
  const std::string otro = Scalar("select lpad(nocontrato::text, 6, '0') from contrato where contratoid = " +
                                  reinvertida);
  EXPECT_EQ(Lee(ofi_, "select ultimopago = to_char(current_date - 5, 'YYYY-MM-DD'), monto, diasp, bruto from "
                      "rsaldosinversiones(0, current_date, '', '', 'TIN', '') where contrato = '" + otro + "'"),
            (Filas{{"t", "10070.83", "5", "11.81"}}));
}

// Member A owes current loans and holds 20,000.00 in an investment: the
// member file's save to BAJA is refused naming both, and nothing changes.
// Member B holds nothing and its only loan is paid off: it leaves, with its
// reason recorded. Then nothing is opened for B: no deposit at the cash
// desk, no contract, no loan request, no copy of its paid-off loan; each
// refusal says B is in BAJA and leaves every table as it was.
TEST_F(ContratosVivosTest, AMemberWithLoansOrMoneyDoesNotLeaveAndOneWhoLeftOpensNothing) {
  const std::string inversion = Contrato(socio_, "TIN", "current_date", "current_date + 30", "20000", 4);
  Siembra(socio_, inversion, "20000", "current_date");
  Prestamo(socio_, 3, "TNIV-01-000077");
  const std::string numero = Scalar("select lpad(nocontrato::text, 6, '0') from contrato where contratoid = " +
                                    inversion);

  std::string antes = Huella();
  const std::string error = Corre(soc_, Baja(socio_));
  EXPECT_EQ(error.rfind(kRegla, 0), 0u) << error;
  EXPECT_NE(error.find(L("no puede darse de BAJA: tiene los préstamos ")), std::string::npos) << error;
  EXPECT_NE(error.find("TNIV-01-000077 (VIGENTE)"), std::string::npos) << error;
  EXPECT_NE(error.find("tiene 20,000.00 en sus contratos TIN " + numero + " (20,000.00)"), std::string::npos)
      << error;
  EXPECT_EQ(Huella(), antes);
  EXPECT_EQ(Scalar("select estatusclienteid from cliente where clienteid = " + socio_), "2");

  // B: a savings account with nothing in it, a paid-off loan.
  const std::string b = otro_;
  ASSERT_NE(b, socio_);
  ASSERT_EQ(Scalar("select count(*) from contrato where saldo > 0 and clienteid = " + b), "0");
  ASSERT_EQ(Scalar("select count(*) from prestamo where estatus in (1, 2, 3, 6) and clienteid = " + b), "0");
  const std::string cuenta = Contrato(b, "TAH", "current_date - 10");
  const std::string liquidado = Prestamo(b, 4, "TNIV-01-000078");
  EXPECT_EQ(Corre(soc_, Baja(b)), "");
  EXPECT_EQ(Scalar("select estatusclienteid from cliente where clienteid = " + b), "3");
  EXPECT_EQ(Scalar("select count(*) from clientebaja where usuario = 'SOC' and clienteid = " + b), "1");

  struct Intento {
    const char* nombre;
    PGconn* sesion;
    std::string sentencia;
    const char* que;
  };
  const std::vector<Intento> intentos = {
      {"deposito en caja", psql_,
       "select * from fdeposito(utransaccionid(1), " + b + ", 0, " + cuenta +
           ", 'CJR', current_date, 'TAH', 500, 500, 'DEPOSITO')",
       "un depósito"},
      {"contrato nuevo", soc_,
       "select icontrato(1, 'SOC', 'TAH', 0, " + b +
           ", 'SOC', 0, 0, current_date, current_date, 0, 0, 0, current_date, 0, 0, 0, 1)",
       "un contrato"},
      {"prestamo nuevo", ofi_,
       "select iprestamo('TNIV', 'OFI', 'OFI', 0, 0, " + b +
           ", 1, 1, 1, 0, '', 6, 3, 6, current_date, current_date + 180, current_date + 30, 0, 30, 0, 0, 0, 0, 0, "
           "0, 0, '', 0, 0, '', 0, 0, 0, 'OFI', 12000, current_date, 91, 4, '', '', '', '', '', '', 1, 0, 0, '', '', "
           "'', '', 0, 1, 0, 0, '', '', 0)",
       "un préstamo"},
      {"copia del liquidado", ofi_, "select iprestamocopiar(" + liquidado + ", 'OFI')", "un préstamo"},
  };
  for (const Intento& i : intentos) {
    SCOPED_TRACE(i.nombre);
    antes = Huella();
    const std::string e = Corre(i.sesion, i.sentencia);
    EXPECT_EQ(e.rfind(kRegla, 0), 0u) << e;
    EXPECT_NE(e.find(L("está dado de BAJA: no se le puede abrir ") + L(i.que)), std::string::npos) << e;
    EXPECT_EQ(Huella(), antes);
  }
}

// Member A owes a current loan and holds 20,000.00: every move out of
// active status is held to the rule of BAJA (refused naming both), and the
// person type stays while it has loans or contracts. A rejected file opens
// nothing. Every refusal leaves every table as it was.
TEST_F(ContratosVivosTest, EveryMoveOutOfActiveIsHeldAndOnlyAnActiveMemberOpensAnything) {
  const std::string inversion = Contrato(socio_, "TIN", "current_date", "current_date + 30", "20000", 4);
  Siembra(socio_, inversion, "20000", "current_date");
  Prestamo(socio_, 3, "TNIV-01-000077");
  const std::string numero = Scalar("select lpad(nocontrato::text, 6, '0') from contrato where contratoid = " +
                                    inversion);
  const std::string clave = Scalar("select clave from cliente where clienteid = " + socio_);

  struct Caso {
    const char* nombre;
    std::function<void(Cliente&)> cambia;
    const char* dice;
  };
  const std::vector<Caso> casos = {
      {"a RECHAZADA", [](Cliente& c) { c.Set(c.estatusclienteid, 4); }, "no puede pasar a RECHAZADA: tiene los préstamos "},
      {"a SOLICITUD", [](Cliente& c) { c.Set(c.estatusclienteid, 1); }, "no puede pasar a SOLICITUD: tiene los préstamos "},
      {"a BAJA", [](Cliente& c) { c.Set(c.estatusclienteid, 3); c.motivobajaid = 1; }, "no puede darse de BAJA: tiene los préstamos "},
      {"a persona moral", [](Cliente& c) { c.Set(c.personaid, 2); },
       "no puede cambiar de tipo de persona (PERSONA FÍSICA): tiene el préstamo "},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nombre);
    const std::string antes = Huella();
    const std::string e = Corre(soc_, Guarda(socio_, k.cambia));
    EXPECT_EQ(e.rfind(kRegla, 0), 0u) << e;
    EXPECT_NE(e.find(L("El socio ") + clave + " " + L(k.dice)), std::string::npos) << e;
    if (std::string(k.nombre) != "a persona moral") {
      EXPECT_NE(e.find("TNIV-01-000077 (VIGENTE)"), std::string::npos) << e;
      EXPECT_NE(e.find("tiene 20,000.00 en sus contratos TIN " + numero + " (20,000.00)"), std::string::npos) << e;
    } else {
      EXPECT_NE(e.find(L("el préstamo TNIV-01-000077")), std::string::npos) << e;
      EXPECT_NE(e.find("el contrato TIN " + numero), std::string::npos) << e;
    }
    EXPECT_EQ(Huella(), antes);
  }
  EXPECT_EQ(Scalar("select estatusclienteid || '/' || personaid from cliente where clienteid = " + socio_), "2/1");

  // B, an applicant (SOLICITUD), opens no contract, deposit or loan request
  // until its file is accepted; rejected through the member file, it opens
  // none either. Its account is one written before these rules (as an older
  // version's database may hold).
  const std::string b = otro_;
  const std::string cuenta = Contrato(b, "TAH", "current_date - 10");
  Exec("update cliente set estatusclienteid = 1 where clienteid = " + b);
  struct Intento {
    PGconn* sesion;
    std::string sentencia;
    const char* que;
  };
  const std::vector<Intento> intentos = {
      {soc_,
       "select icontrato(1, 'SOC', 'TAH', 0, " + b +
           ", 'SOC', 0, 0, current_date, current_date, 0, 0, 0, current_date, 0, 0, 0, 1)",
       "un contrato"},
      {ofi_,
       "select iprestamo('TNIV', 'OFI', 'OFI', 0, 0, " + b +
           ", 1, 1, 1, 0, '', 6, 3, 6, current_date, current_date + 180, current_date + 30, 0, 30, 0, 0, 0, 0, 0, 0, "
           "0, '', 0, 0, '', 0, 0, 0, 'OFI', 12000, current_date, 91, 4, '', '', '', '', '', '', 1, 0, 0, '', '', '', "
           "'', 0, 1, 0, 0, '', '', 0)",
       "un préstamo"},
      {psql_,
       "select * from fdeposito(utransaccionid(1), " + b + ", 0, " + cuenta +
           ", 'CJR', current_date, 'TAH', 500, 500, 'DEPOSITO')",
       "un depósito"},
  };
  const auto refusados = [&](const char* porque) {
    for (const Intento& i : intentos) {
      SCOPED_TRACE(i.sentencia);
      const std::string antes = Huella();
      const std::string e = Corre(i.sesion, i.sentencia);
      EXPECT_EQ(e.rfind(kRegla, 0), 0u) << e;
      EXPECT_NE(e.find(L("El socio ") + b + L(porque) + L(i.que)), std::string::npos) << e;
      EXPECT_EQ(Huella(), antes);
    }
  };
  refusados(" es una SOLICITUD: acepte su expediente como SOCIO ACTIVO antes de abrirle ");
  EXPECT_EQ(Corre(soc_, Guarda(b, [](Cliente& c) { c.Set(c.estatusclienteid, 4); })), "");
  refusados(" no es socio activo (su estatus es RECHAZADA): no se le puede abrir ");
}

// A move to BAJA takes its reason: without one it is refused in words and
// nothing changes; with the reason the member already had on record it is
// still written, dated today, so the branch count of last month (when the
// member was active) keeps it and this month's does not.
TEST_F(ContratosVivosTest, ABajaIsRecordedWithItsReasonAndTheCountsReadTheMemberAsItStood) {
  const std::string b = otro_;
  Exec("update cliente set estatusclienteid = 2, fechasolicitud = current_date - 400 where clienteid = " + b);
  Exec("insert into clientebaja(clienteid, motivobajaid, estatusclienteid, fecha) "
       "values (" + b + ", 1, 2, now() - interval '300 days')");
  const std::string sucursal = Scalar("select sucursalid from cliente where clienteid = " + b);
  auto cuenta = [&](const char* mes) {
    return Scalar("select socios from fconteosucursal(extract(year from " + std::string(mes) +
                  ")::int, extract(month from " + mes + ")::int) where sucursalid = " + sucursal);
  };
  const char* const pasado = "(date_trunc('month', current_date) - interval '1 day')";
  const char* const hoy = "current_date";
  const std::string pasadoAntes = cuenta(pasado), hoyAntes = cuenta(hoy);

  std::string antes = Huella();
  std::string e = Corre(soc_, Guarda(b, [](Cliente& c) {
    c.Set(c.estatusclienteid, 3);
    c.motivobajaid = 0;
  }));
  EXPECT_EQ(e.rfind(kRegla, 0), 0u) << e;
  EXPECT_NE(e.find("Indique el motivo de la baja del socio " + b), std::string::npos) << e;
  EXPECT_EQ(Huella(), antes);
  e = Corre(soc_, Guarda(b, [](Cliente& c) {
    c.Set(c.estatusclienteid, 3);
    c.motivobajaid = 999;
  }));
  EXPECT_NE(e.find("No existe el motivo de baja 999"), std::string::npos) << e;
  EXPECT_EQ(Huella(), antes);

  EXPECT_EQ(Corre(soc_, Guarda(b, [](Cliente& c) {
              c.Set(c.estatusclienteid, 3);
              c.motivobajaid = 1;
            })),
            "");
  EXPECT_EQ(Scalar("select string_agg(motivobajaid || '/' || estatusclienteid || '/' || (fecha::date = current_date), "
                   "' ' order by clientebajaid) from clientebaja where clienteid = " + b),
            "1/2/false 1/3/true");
  EXPECT_EQ(cuenta(pasado), pasadoAntes);
  EXPECT_EQ(std::stoi(cuenta(hoy)), std::stoi(hoyAntes) - 1);
}

// A member's dates are real ones: applied no later than today and not
// before 1950, born after 1900, before today and before applying; the age
// is the one the date of birth gives. Prevention's notes of worrying
// operations are dated no later than today either. Refusals in words,
// nothing changed.
TEST_F(ContratosVivosTest, AMembersDatesAreRealOnes) {
  auto fecha = [](const char* iso) { return Fecha::FromText(iso); };
  struct Caso {
    const char* nombre;
    std::function<void(Cliente&)> cambia;
    const char* dice;
  };
  const std::vector<Caso> casos = {
      {"solicitud futura", [&](Cliente& c) { c.SetFechaSolicitud(fecha("2100-01-01")); },
       "La fecha de solicitud (01/01/2100) es posterior a hoy"},
      {"solicitud de 1949", [&](Cliente& c) { c.SetFechaSolicitud(fecha("1949-12-31")); },
       "La fecha de solicitud (31/12/1949) es anterior al 01/01/1950"},
      {"nacimiento futuro", [&](Cliente& c) { c.SetFechaNacimiento(fecha("2100-06-01")); c.Set(c.edad, 36); },
       "La fecha de nacimiento (01/06/2100) es posterior a hoy"},
      {"nacimiento de 1899", [&](Cliente& c) { c.SetFechaNacimiento(fecha("1899-12-31")); },
       "La fecha de nacimiento (31/12/1899) debe ser posterior al 01/01/1900"},
      {"nacido tras solicitar", [&](Cliente& c) { c.SetFechaNacimiento(fecha("2024-01-01")); },
       "La fecha de nacimiento (01/01/2024) es posterior a la de solicitud (12/02/2023)"},
  };
  ASSERT_EQ(Scalar("select fechasolicitud from cliente where clienteid = " + socio_), "2023-02-12");
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nombre);
    const std::string antes = Huella();
    const std::string e = Corre(soc_, Guarda(socio_, k.cambia));
    EXPECT_EQ(e.rfind("22023", 0), 0u) << e;
    EXPECT_NE(e.find(L(k.dice)), std::string::npos) << e;
    EXPECT_EQ(Huella(), antes);
  }

  // Born 30 years ago today, sent with the age 5: the file keeps 30.
  const std::string treinta = Scalar("select to_char(current_date - interval '30 years', 'YYYY-MM-DD')");
  EXPECT_EQ(Corre(soc_, Guarda(socio_, [&](Cliente& c) {
              c.SetFechaNacimiento(Fecha::FromText(treinta));
              c.Set(c.edad, 5);
            })),
            "");
  EXPECT_EQ(Scalar("select fechanacimiento || ' ' || edad from cliente where clienteid = " + socio_), treinta + " 30");

  CreaUsuario("PRE", "p" + DbName(), kClaveUsuario, {{1115, 1}});
  PGconn* pre = Psql("p" + DbName(), kClaveUsuario);
  const std::string notas = Scalar("select count(*) from ipreocupante");
  const std::string e = Corre(pre, "select iipreocupante('PRE', '2100-01-01', 'RETIROS FRACCIONADOS')");
  EXPECT_NE(e.find(L("La fecha de la operación preocupante (01/01/2100) es posterior a hoy")), std::string::npos) << e;
  EXPECT_EQ(Scalar("select count(*) from ipreocupante"), notas);
  EXPECT_EQ(Corre(pre, "select iipreocupante('PRE', current_date, 'RETIROS FRACCIONADOS')"), "");
}

// A key is compared as the windows type it: upper case, without outer
// blanks. Another member's key typed otherwise is refused naming its
// holder; a new key is stored so, and the lookup by key finds it however
// it is typed. The table itself keeps two members from one key.
TEST_F(ContratosVivosTest, AKeyIsUniqueAsTheWindowsTypeIt) {
  const std::string b = otro_;
  ASSERT_EQ(Scalar("select clave from cliente where clienteid = " + socio_), "SJ000100");
  ASSERT_EQ(Scalar("select clave from cliente where clienteid = " + b), "");
  for (const char* tecleada : {"sj000100", "SJ000100 ", " Sj000100"}) {
    SCOPED_TRACE(tecleada);
    const std::string antes = Huella();
    const std::string e = Corre(soc_, Guarda(b, [&](Cliente& c) { c.SetClave(tecleada); }));
    EXPECT_NE(e.find(L("Ya existe un socio con la clave SJ000100 (PÉREZ LÓPEZ MARÍA GUADALUPE)")), std::string::npos)
        << e;
    EXPECT_EQ(Huella(), antes);
  }
  EXPECT_EQ(Corre(soc_, Guarda(b, [](Cliente& c) { c.SetClave(" sj000300 "); })), "");
  EXPECT_EQ(Scalar("select clave from cliente where clienteid = " + b), "SJ000300");
  EXPECT_EQ(Lee(soc_, "select clienteid from fclientexclave('sj000300  ')"), (Filas{{b}}));
  EXPECT_EQ(Lee(soc_, "select clienteid from fclientexclave('SJ000100')"), (Filas{{socio_}}));
  PGconn* a = AdminConnection();
  EXPECT_NE(Corre(a, "update cliente set clave = 'sj000100' where clienteid = " + b), "");
  PQfinish(a);
}


// An investment of 10,000.00 at 8 % from 107 days ago to 16 days ago (91
// days), paid in on its date and withdrawn in full 10 days ago, after its
// maturity, which nobody processed: it still owes its term's interest,
// 10,000 x 0.08 x 91 / 360 = 202.22 (no ISR in this product). The member
// is not given BAJA, by the member file nor by any other writer of its
// status, until that maturity is processed. And a member found in BAJA
// (a file of an earlier version) is paid by no maturity: the processing is
// refused naming it, and once readmitted the same maturity pays the 202.22
// into its savings account.
TEST_F(ContratosVivosTest, AMemberOwedAMaturityDoesNotLeaveAndNoMaturityPaysOneWhoLeft) {
  // The member who owes no loan (the demo's first owes two).
  const std::string socio = otro_;
  const std::string cuenta = Contrato(socio, "TAH", "current_date - 107");
  const std::string inversion =
      Contrato(socio, "TIN", "current_date - 107", "current_date - 16", "10000", 4, cuenta, "8");
  Siembra(socio, inversion, "10000", "current_date - 107");
  Exec("select fretiro(utransaccionid(1), " + socio + ", 0, " + inversion +
       ", 'ADM', current_date - 10, '', 10000, 0, '', 0)");
  const std::string numero = Scalar("select lpad(nocontrato::text, 6, '0') from contrato where contratoid = " +
                                    inversion);

  std::string antes = Huella();
  std::string e = Corre(soc_, Baja(socio));
  EXPECT_NE(e.find(L("no puede darse de BAJA: sus inversiones TIN ") + numero + " (202.22) tienen intereses por pagar"),
            std::string::npos)
      << e;
  EXPECT_NE(Refusal("update cliente set estatusclienteid = 3 where clienteid = " + socio), "");
  EXPECT_EQ(Huella(), antes);

  Exec("alter table cliente disable trigger cliente_vencimientos;"
       "update cliente set estatusclienteid = 3 where clienteid = " + socio + ";"
       "alter table cliente enable trigger cliente_vencimientos");
  const std::string vence = "select transaccionid from fretiroinversion('X', " + inversion +
                            ", 'VEN', to_char(current_date, 'DD/MM/YYYY'), 'TIN', 10000, 0, 0, 91, 0)";
  antes = Huella();
  e = Corre(ven_, vence);
  EXPECT_NE(e.find(L("está dado de BAJA: un vencimiento no le paga")), std::string::npos) << e;
  EXPECT_EQ(Huella(), antes);

  Exec("update cliente set estatusclienteid = 2 where clienteid = " + socio);
  EXPECT_EQ(Corre(ven_, vence), "");
  EXPECT_EQ(Scalar("select saldo from contrato where contratoid = " + cuenta), "202.22");
  EXPECT_EQ(Scalar("select estatuscontratoid from contrato where contratoid = " + inversion), "3");
}

// An investment of 10,000.00 at 8 % over 91 days, paid in on its date,
// that matured 30 days before the end of the month before last (P) and is
// reinvested only today. At P its term in force was the one that matured:
// from its date to its maturity, 91 days, gross 10,000 x 0.08 x 91 / 360
// = 202.22, ISR at 0.97 % 10,000 x 0.0097 x 91 / 365 = 24.18, net 178.04.
// The late reinvestment leaves every report of P as it was (the
// investment balances, the deposits analytic, the CNBV's report and R08
// D0841); today's row is the new term's, its gross and ISR over the same
// days.
TEST_F(ContratosVivosTest, AMaturityProcessedLateDoesNotRewriteThePast) {
  Exec("update productop set aplicaisr = 1 where clave = 'TIN'");
  Exec("update sucursal set tasaisr = 0.97, parteexentaisr = 0 where sucursalid = 1");
  const std::string p = "(date_trunc('month', current_date) - interval '1 month' - interval '1 day')::date";
  const std::string eje = Contrato(socio_, "TAH", "(" + p + " - 121)");
  const std::string inversion = Contrato(socio_, "TIN", "(" + p + " - 121)", "(" + p + " - 30)", "10000", 4, eje, "8");
  Exec("update contrato set accionvencimiento = 3 where contratoid = " + inversion);
  Siembra(socio_, inversion, "10000", "(" + p + " - 121)");
  const std::string numero = Scalar("select lpad(nocontrato::text, 6, '0') from contrato where contratoid = " +
                                    inversion);
  const std::string inicio = Scalar("select " + p + " - 121"), vence = Scalar("select " + p + " - 30");
  const std::string anio = Scalar("select extract(year from " + p + ")");
  const std::string mes = Scalar("select extract(month from " + p + ")");

  const auto saldos = [&](const std::string& fecha) {
    return Lee(ofi_, "select inicio, vencimiento, ultimopago, diasp, bruto, isr, neto from rsaldosinversiones(0, " +
                         fecha + ", '', '', 'TIN', '') where contrato = '" + numero + "'");
  };
  const auto reportes = [&] {
    return std::vector<Filas>{
        saldos(p),
        Lee(ofi_, "select * from ranaliticocaptacion(0, " + anio + ", " + mes + ") where producto = 'PRUEBA INVERSION'"),
        Lee(ofi_, "select * from rcaptacioncnbv(0, " + anio + ", " + mes + ") where producto = 'PRUEBA INVERSION'"),
        Rows("select valores::text from r08d0841filas(" + anio + ", " + mes + ") where valores[2] = '" + numero +
             "'"),
    };
  };
  const std::vector<Filas> antes = reportes();
  EXPECT_EQ(antes[0], (Filas{{inicio, vence, inicio, "91", "202.22", "24.18", "178.04"}}));
  for (const Filas& f : antes) ASSERT_EQ(f.size(), 1u);
  // The analytic's and the CNBV's row: the term's interest, 202.22.
  EXPECT_NE(std::find(antes[1][0].begin(), antes[1][0].end(), "202.22"), antes[1][0].end());
  EXPECT_NE(std::find(antes[2][0].begin(), antes[2][0].end(), "202.22"), antes[2][0].end());
  EXPECT_NE(antes[3][0][0].find(Scalar("select to_char(" + p + " - 121, 'YYYYMMDD') || ',' || to_char(" + p +
                                       " - 30, 'YYYYMMDD')")),
            std::string::npos)
      << antes[3][0][0];

  ASSERT_NE(Vence(inversion, 1), "");
  EXPECT_EQ(reportes(), antes);

  // Today: the new term from the old maturity, its gross and ISR over the
  // days it has run (on the 10,000.00 it held; the 178.04 came in today).
  const Filas hoy = saldos("current_date");
  ASSERT_EQ(hoy.size(), 1u);
  EXPECT_EQ(hoy[0][0], vence);
  EXPECT_EQ(hoy[0][4] + " " + hoy[0][5],
            Scalar("select round(10000 * 0.08 * " + hoy[0][3] + " / 360, 2) || ' ' || round(10000 * 0.0097 * " +
                   hoy[0][3] + " / 365, 2)"));
}

}  // namespace
