// The cash desk's money under any user's hand: a payment records as received
// what it applied, every tabulation line is worth what its instrument says,
// nobody records in another's name, and the cash desk's own work, done by a
// teller over TCP through Transaccion::Register, keeps the till and the
// loans true over a few hundred transactions.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "cashdesk/caja_fixture.h"
#include "seguridad_fixture.h"

namespace {

// ---------------------------------------------------------------- psql, as a teller

class CajaInvariantesTest : public CajaSeguridadTest {
 protected:
  void SetUp() override {
    CajaSeguridadTest::SetUp();
    Exec("update sucursal set tasaiva = 16 where sucursalid = 1");
    Exec("insert into productoa(clave, descripcion, tipotablaamortizacion, tasanormal, tasamoratorio, "
         "aplicaiva, formulagastocobranza, finalidad) values ('TSIV', 'PRUEBA SOLO IVA', 1, 3, 0, 1, 1, 1)");
    // Dollars at 17.25 today; the instrument the cash desk counts them with.
    Exec("insert into tipocambio(fecha, sucursalid, valor) values (current_date, 0, 17.25) "
         "on conflict (fecha, sucursalid) do update set valor = 17.25");
    Exec("insert into instrumento(instrumentoid, descripcion, valor, tabulable, moneda, clavepld) "
         "values (18, 'DOLARES EN EFECTIVO', 0, 0, 'USD', '01') on conflict (instrumentoid) do nothing");
  }

  // A loan of the member in force, made by ADM: one instalment due today of
  // 1,000.00 capital and 50.00 interest (8.00 IVA): it owes 1,058.00.
  std::string Prestamo(int estatus = 3) {
    const std::string id = Scalar(
        "insert into prestamo(sucursalid, producto, usuario, gestor, promotor, clienteid, estatus, finalidad, "
        "condicionpago, tasaid, monto, noamortizaciones, tasanormal, tasamoratorio, periododias, quincenal, "
        "fechaentrega, fechadispersion, fechaprimerpago, noprestamo) values (1, 'TSIV', 'ADM', 'ADM', 'ADM', " +
        socio_ + ", " + std::to_string(estatus) +
        ", 1, 1, 1, 1000, 1, 3, 0, 30, 0, current_date - 30, current_date - 30, current_date, '') "
        "returning prestamoid");
    Exec("insert into amortizacion(prestamoid, fecha, monto, interes, numero, fechamoratorio) values (" + id +
         ", current_date, 1000, 50, 1, current_date)");
    return id;
  }
  // A payment line as the cash desk sends it, with its own total and importe.
  std::string Pago(const std::string& tr, const std::string& prestamo, const std::string& total,
                   const std::string& importe, const std::string& serie = "CJR") {
    return "select * from fabonoprestamo(" + tr + ", " + socio_ + ", 0, 0, " + prestamo + ", '" + serie +
           "', current_date, 0, 0, 0, 0, " + total + ", " + importe + ", 0, 0, 0, 0, 0, '')";
  }
  static std::string Linea(const std::string& tr, int instrumento, const std::string& cantidad,
                           const std::string& valor, const std::string& cheque = "", const std::string& banco = "",
                           const std::string& cuenta = "") {
    return "select itabulacion(1, " + std::to_string(instrumento) + ", " + cantidad + ", " + valor + ", (" +
           cantidad + ") * (" + valor + "), '" + cheque + "', '" + banco + "', '" + cuenta + "', " + tr + ")";
  }
  // What the attempts could touch.
  std::string HuellaCaja() {
    return Scalar(
        "select md5(string_agg(t, '|' order by t)) from ("
        " select 'c' || c.contratoid || ':' || c.saldo from contrato c union all"
        " select 'm' || m::text from movimientoahorro m union all"
        " select 'b' || b.abonoid from abono b union all"
        " select 'a' || a.amortizacionid || ':' || a.capitalpagado || ':' || a.estatus from amortizacion a union all"
        " select 'p' || p.prestamoid || ':' || p.estatus || ':' || p.usuario from prestamo p union all"
        " select 't' || t::text from tabulacion t union all"
        " select 'x' || x::text from tablon x) q(t)");
  }
};

// Each attempt in one transaction of the teller's own psql session, with
// a transaction number the teller drew: refused (by its check or at the
// commit), and nothing of it stays.
TEST_F(CajaInvariantesTest, WhatAPaymentOrALineClaimsIsWhatItIsWorth) {
  const std::string prestamo = Prestamo();
  struct Intento {
    const char* caso;
    std::vector<std::string> sentencias;  // "%t" is the transaction number
    const char* error;                    // part of the refusal (ASCII: psql's session is LATIN1)
  };
  const Intento intentos[] = {
      // A loan paid off with no cash: 1,058.00 applied, 0.00 said received.
      {"pago sin dinero", {Pago("%t", prestamo, "1058", "0")}, "no es el total del pago"},
      // 5,000.00 applied, -5,000.00 said received, and 5,000.00 paid out.
      {"pago negativo con salida de caja",
       {Pago("%t", prestamo, "1058", "-1058"), Linea("%t", 1, "-1", "1000"), Linea("%t", 8, "-5", "10"),
        Linea("%t", 9, "-1", "5"), Linea("%t", 10, "-1", "2"), Linea("%t", 11, "-1", "1")},
       "no es el total del pago"},
      // Both figures right, no money counted: the commit refuses it.
      {"pago sin tabulación", {Pago("%t", prestamo, "1058", "1058")}, "no cuadra"},
      {"pago a nombre de otro", {Pago("%t", prestamo, "1058", "1058", "ADM")}, kSinPrivilegio},
      // 1,000.00 deposited, "rounded" by 1,000.00.
      {"redondeo de mil", {Deposito("%t", "1000"), Linea("%t", 17, "1", "1000")}, "es de la moneda"},
      // 0.10 is the smallest coin: a rounding of 0.10 is a coin.
      {"redondeo de una moneda", {Deposito("%t", "0.10"), Linea("%t", 17, "1", "0.10")}, "es de la moneda"},
      {"dos redondeos", {Deposito("%t", "0.10"), Linea("%t", 17, "1", "0.05"), Linea("%t", 17, "1", "0.05")},
       "ya tiene su l"},
      // 50,000.00 against one dollar said to be worth 50,000.00; and a rate
      // a cent off the day's 17.25.
      {"dólar de cincuenta mil", {Deposito("%t", "50000"), Linea("%t", 18, "1", "50000")}, "tipo de cambio"},
      {"dólar a otro tipo", {Deposito("%t", "1726"), Linea("%t", 18, "100", "17.26")},
       "(17.25), no a 17.26"},
      // 1,000,000.00 against a transfer with no reference; a cheque with no bank.
      {"transferencia sin referencia", {Deposito("%t", "1000000"), Linea("%t", 15, "1", "1000000")},
       "no trae su referencia"},
      {"cheque sin banco", {Deposito("%t", "500"), Linea("%t", 16, "1", "500", "123")},
       "no trae su n"},
      {"cheque de dos piezas", {Deposito("%t", "1000"), Linea("%t", 16, "2", "500", "123", "BANCO")}, "cantidad 1"},
      {"moneda con otro valor", {Deposito("%t", "10"), Linea("%t", 11, "1", "10")}, "no corresponde"},
      // The notice is for a collector who is a user.
      {"aviso a un gestor que no existe",
       {"select itablon(1, 'NOE', " + socio_ + ", current_date, 'AVISO', 1, current_date, 0, 0)"},
       "No existe el gestor"},
  };
  const std::string antes = HuellaCaja();
  for (const Intento& i : intentos) {
    SCOPED_TRACE(i.caso);
    const std::string t = Transaccion();
    std::vector<std::string> sentencias;
    for (std::string s : i.sentencias) {
      for (size_t p = s.find("%t"); p != std::string::npos; p = s.find("%t")) s.replace(p, 2, t);
      sentencias.push_back(s);
    }
    const std::string error = EnTransaccion(sentencias);
    EXPECT_NE(error.find(i.error), std::string::npos) << "'" << error << "'";
    EXPECT_EQ(HuellaCaja(), antes);
  }

  // What is worth what it says goes through: the payment whole with 1,100.00
  // received and 42.00 of change; 100 dollars at 17.25; a transfer with its
  // reference; a rounding of 0.05 for a deposit of 20.05 paid with 20.00.
  const std::string t1 = Transaccion();
  EXPECT_EQ(EnTransaccion({Pago(t1, prestamo, "1058", "1058"), Linea(t1, 1, "1", "1000"), Linea(t1, 4, "1", "100"),
                           Linea(t1, 6, "-2", "20"), Linea(t1, 10, "-1", "2")}),
            "");
  EXPECT_EQ(Scalar("select importe || ' ' || total from abono where transaccionid = " + t1), "1058.00 1058.00");
  EXPECT_EQ(Scalar("select estatus from prestamo where prestamoid = " + prestamo), "4");
  const std::string t2 = Transaccion();
  EXPECT_EQ(EnTransaccion({Deposito(t2, "1725"), Linea(t2, 18, "100", "17.25")}), "");
  const std::string t3 = Transaccion();
  EXPECT_EQ(EnTransaccion({Deposito(t3, "250000"), Linea(t3, 15, "1", "250000", "SPEI-8841")}), "");
  const std::string t4 = Transaccion();
  EXPECT_EQ(EnTransaccion({Deposito(t4, "20.05"), Linea(t4, 6, "1", "20"), Linea(t4, 17, "1", "0.05")}), "");
  EXPECT_EQ(Saldo(), "251745.05");
}

// Nobody records in another's name: a loan officer who authorises a loan ADM
// captured, sending back the ADM the row holds, leaves ADM as the loan's
// creator and is the one the status history names; another user's code is
// refused. A notice's log names who wrote it.
TEST_F(CajaInvariantesTest, TheLogsNameTheSessionsUser) {
  // An officer who rules on requests (authorising asks 505).
  CreaUsuario("OFI", nuevo_, kClaveUsuario, {{501, 1}, {505, 1}});
  PGconn* psql = Psql(nuevo_, kClaveUsuario);
  ASSERT_EQ(PQstatus(psql), CONNECTION_OK);
  const std::string prestamo = Prestamo(1);
  EXPECT_EQ(Corre(psql, "select uprestamoestatus(" + prestamo + ", 'ADM', 2, 'AUTORIZADO')"), "");
  EXPECT_EQ(Scalar("select usuario || ' ' || estatus from prestamo where prestamoid = " + prestamo), "ADM 2");
  EXPECT_EQ(Scalar("select string_agg(usuario || ':' || estatus, ',') from prestamoestatuscambio"
                   " where prestamoid = " + prestamo),
            "OFI:2");
  // Its own code changes nothing of who created the loan either.
  EXPECT_EQ(Corre(psql, "select uprestamoestatus(" + prestamo + ", 'OFI', 1, 'DE NUEVO')"), "");
  EXPECT_EQ(Scalar("select usuario from prestamo where prestamoid = " + prestamo), "ADM");
  const std::string ajeno = Corre(psql, "select uprestamoestatus(" + prestamo + ", 'CJR', 2, 'X')");
  EXPECT_EQ(ajeno.rfind(kSinPrivilegio, 0), 0u) << ajeno;
  EXPECT_EQ(Scalar("select count(*) from prestamoestatuscambio where prestamoid = " + prestamo), "2");
  // The teller writes a notice for ADM (the collector it names) without
  // ever logging in through the program: the log names the teller.
  EXPECT_EQ(EnTransaccion({"select itablon(1, 'ADM', " + socio_ + ", current_date, 'AVISO', 1, current_date, 0, 0)"}),
            "");
  EXPECT_EQ(Scalar("select l.serie || ' ' || l.seriealta from logtablon l order by l.logtablonid desc limit 1"),
            "CJR ADM");
}

// The cash desk records the member's answer to a notice that is no
// collection notice (a promotion); the collection notices are the notice
// board's (802). Typed into psql by the teller, each committed alone: the
// promotion takes the answer, and no collection notice is changed, made
// out of the promotion or written anew.
TEST_F(CajaInvariantesTest, TheTellerAnswersAPromotionButWritesNoCollectionNotice) {
  auto aviso = [this](int tipo) {
    return Scalar("insert into tablon(sucursalid, serie, clienteid, fechatablon, texto, vigente, fechavencimiento, "
                  "acepto, tipotablonid) values (1, 'ADM', " + socio_ + ", current_date, 'AVISO', 1, current_date + 30, "
                  "0, " + std::to_string(tipo) + ") returning tablonid");
  };
  const std::string promocion = aviso(2), cobranza = aviso(1);
  auto acepta = [this](const std::string& id, int tipo) {
    return "select utablon(" + id + ", 1, 'ADM', " + socio_ + ", current_date, 'AVISO', 1, current_date + 30, 1, " +
           std::to_string(tipo) + ")";
  };
  const struct {
    const char* caso;
    std::string sql;
    bool pasa;
  } casos[] = {
      {"acepta la promocion", acepta(promocion, 2), true},
      {"acepta un aviso de cobranza", acepta(cobranza, 1), false},
      {"vuelve aviso de cobranza la promocion", acepta(promocion, 1), false},
      {"escribe un aviso de cobranza",
       "select itablon(1, 'ADM', " + socio_ + ", current_date, 'PAGUE', 1, current_date, 0, 1)", false},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    const std::string antes = HuellaCaja();
    const std::string error = EnTransaccion({c.sql});
    if (c.pasa) {
      EXPECT_EQ(error, "");
    } else {
      EXPECT_EQ(error.rfind(kSinPrivilegio, 0), 0u) << error;
      EXPECT_EQ(HuellaCaja(), antes);
    }
  }
  EXPECT_EQ(Scalar("select string_agg(tablonid || ':' || acepto || ':' || tipotablonid, ' ' order by tablonid) "
                   "from tablon where tablonid in (" + promocion + ", " + cobranza + ")"),
            promocion + ":1:2 " + cobranza + ":0:1");
}

// Rebuilding a loan's table by hand is the loan window's: the cash desk's
// modules do not open it, module 501 does.
TEST_F(CajaInvariantesTest, OnlyTheLoanWindowRegeneratesASchedule) {
  const std::string prestamo = Prestamo(2);
  const std::string llamada = "select count(*) from samortizacionregenerar(" + prestamo + ")";
  EXPECT_EQ(Corre(psql_, llamada).substr(0, 5), kSinPrivilegio);
  Exec("insert into permisomodulo(serie, moduloid, valor) values ('CJR', 501, 1) "
       "on conflict (serie, moduloid) do update set valor = 1");
  EXPECT_EQ(Valor(llamada), "1");
}

// ---------------------------------------------------------------- the client, as a teller

// The cash desk's fixture with the client connected over TCP as a teller
// (the cash desk's modules only), its lines in the teller's name.
class CajeroTest : public CajaFixture {
 protected:
  static constexpr const char* kClave = "Cajero-Clave-5";
  void SetUp() override {
    CajaFixture::SetUp();
    cajero_ = "k" + DbName();
    CreaUsuarioPorPrograma("CJR", cajero_, kClave, {{301, 1}, {302, 1}, {303, 1}, {305, 1}, {308, 1}, {312, 1}});
    Exec("insert into tipocambio(fecha, sucursalid, valor) values (current_date, 0, 17.25) "
         "on conflict (fecha, sucursalid) do update set valor = 17.25");
    Exec("insert into instrumento(instrumentoid, descripcion, valor, tabulable, moneda, clavepld) "
         "values (18, 'DOLARES EN EFECTIVO', 0, 0, 'USD', '01') on conflict (instrumentoid) do nothing");
    OpenConnection(wxString::FromUTF8(TcpHost()), wxString::FromUTF8(TcpPort()), wxString::FromUTF8(DbName()),
                   wxString::FromUTF8(cajero_), kClave);
    gUsuario = "CJR";
  }
  void TearDown() override {
    gUsuario = "ADM";
    CajaFixture::TearDown();
    PGconn* a = AdminConnection();
    PQclear(PQexec(a, ("DROP ROLE IF EXISTS " + cajero_).c_str()));
    PQfinish(a);
  }

  template <class L>
  L DelCajero(L linea) {
    linea.usuario.Set("CJR");
    return linea;
  }
  // The count of an amount in notes and coins, largest first (0.10 the
  // smallest coin: what is left below it is the rounding's).
  static Tabulado Billetes(double importe) {
    static const int ids[] = {1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 12, 13, 14};
    long long resto = std::llround(importe * 100);
    Tabulado t;
    for (int id : ids) {
      const long long v = std::llround(Valor(id) * 100);
      if (resto >= v) {
        t.denominaciones.push_back({id, Valor(id), static_cast<long>(resto / v)});
        resto %= v;
      }
    }
    return t;
  }
  // The register as the cash desk runs it for a net amount: notes up to the
  // next 20.00 received (or the net paid out), the change in notes and
  // coins, the cents no coin makes as the rounding; extra lines (a cheque, a
  // transfer, dollars) go first and reduce what is counted.
  ResultadoRegistro Cobra(Transaccion& t, double neto, const std::vector<Tabulacion>& documentos = {}) {
    double porContar = neto;
    for (const Tabulacion& d : documentos) porContar -= d.importe;
    porContar = RoundCents(porContar);
    Tabulado recibido, pagado;
    if (porContar > 0) {
      const double billetes = std::ceil(porContar / 20.0) * 20.0;
      recibido = Billetes(billetes);
      pagado = Billetes(RoundCents(billetes - porContar));
    } else if (porContar < 0) {
      pagado = Billetes(-porContar);
    }
    const Cuadre c = CalculaCuadre(recibido, pagado, porContar);
    EXPECT_TRUE(TabulacionCuadra(porContar, c.netoTabulado, 0.10)) << porContar << " " << c.netoTabulado;
    gCajaTabulaciones.clear();
    const std::vector<Tabulacion> efectivo = LineasEfectivo(recibido, pagado, 1);
    for (const Tabulacion& l : efectivo) AddPendingLine(gCajaTabulaciones, l);
    const double redondeo = RedondeoTabulacion(porContar, c.netoTabulado);
    if (redondeo != 0) AddPendingLine(gCajaTabulaciones, LineaRedondeo(redondeo, 1));
    for (const Tabulacion& d : documentos) AddPendingLine(gCajaTabulaciones, d);
    t.efectivo = EfectivoDe(efectivo);
    t.SetFecha(Fecha::Today());
    return RegistraTransaccion(t, nullptr);
  }

  std::string cajero_;
};

// A deposit, a withdrawal, a loan payment with change and rounding, a
// disbursement into AA and a deposit of dollars at the day's rate, each
// registered by the teller through the client as the cash desk does.
TEST_F(CajeroTest, TheCashDesksOwnWorkStillRegisters) {
  // 1,500.00 deposited with one 1,000.00 and one 500.00 note.
  Transaccion t;
  t.Clear();
  AddPendingLine(gCajaDepositos, DelCajero(Dep(ahorro, 1500)));
  Cobra(t, 1500);
  t.Clear();
  EXPECT_EQ(Saldo(ahorro), "1500.00");

  // 333.33 withdrawn: 300.00 in notes, 33.30 in coins, 0.03 of rounding.
  AddPendingLine(gCajaRetiros, DelCajero(Ret(ahorro, 333.33)));
  Cobra(t, -333.33);
  t.Clear();
  EXPECT_EQ(Saldo(ahorro), "1166.67");
  EXPECT_EQ(Scalar("select importe from tabulacion where instrumentoid = 17"), "-0.03");

  // The loan that owes 1,058.00 today, paid 1,057.95: 1,060.00 received,
  // 2.00 of change, 0.05 of rounding.
  const int prestamo = PrestamoDeHoy();
  Abono a;
  a.clienteid = socio;
  a.prestamoid = prestamo;
  a.total = 1057.95;
  AddPendingLine(gCajaAbonos, DelCajero(a));
  Cobra(t, 1057.95);
  t.Clear();
  EXPECT_EQ(Scalar("select importe || ' ' || total || ' ' || usuario from abono where prestamoid = " +
                   std::to_string(prestamo)),
            "1057.95 1057.95 CJR");

  // 10,000.00 paid into the AA account, no cash.
  const int aa = NuevoContrato("AA");
  const int autorizado = NuevoPrestamo(2, "10000", hoy, hoy);
  Exec("update prestamo set noprestamo = 'TNIV-01-000777' where prestamoid = " + std::to_string(autorizado));
  AddPendingLine(gCajaDispersiones, DelCajero(Disp(autorizado, aa, 10000)));
  Cobra(t, 0);
  t.Clear();
  EXPECT_EQ(Saldo(aa), "10000.00");

  // 100 dollars at 17.25: 1,725.00 into the savings account.
  AddPendingLine(gCajaDepositos, DelCajero(Dep(ahorro, 1725)));
  Tabulacion dolares;
  dolares.sucursalid = 1;
  dolares.instrumentoid = 18;
  dolares.cantidad = 100;
  dolares.valor = 17.25;
  dolares.importe = 1725;
  Cobra(t, 1725, {dolares});
  t.Clear();
  EXPECT_EQ(Saldo(ahorro), "2891.67");
  // Every transaction balanced, and the teller's name is on every line.
  EXPECT_EQ(Scalar("select count(*) from transaccion where serie = 'CJR'"), "5");
  EXPECT_EQ(Scalar("select count(*) from movimientoahorro where usuario <> 'CJR'"), "0");
}

// A teller's cash deposit of 1,000.00 (one 1,000 note) cancelled by the
// same teller, as its psql session would: the savings account, the day's
// cut (1,000.00 received, 1,000.00 paid out, 0.00) and the drawer agree.
// In the same transaction, a note slipped into the cancellation's count
// does not balance and nothing of it stays.
TEST_F(CajeroTest, ACancelledCashDepositLeavesTheTillAsItWas) {
  Exec("insert into permisomodulo(serie, moduloid, valor) values ('CJR', 311, 1) "
       "on conflict (serie, moduloid) do update set valor = 1");
  Transaccion t;
  t.Clear();
  AddPendingLine(gCajaDepositos, DelCajero(Dep(ahorro, 1000)));
  Cobra(t, 1000);
  t.Clear();
  const std::string folio = Scalar("select numero from folio where serie = 'CJR'");
  ASSERT_EQ(Saldo(ahorro), "1000.00");
  const std::string cancela =
      "select * from fcancelafolio('" + hoy + "', 'CJR', " + folio + ", 'ERROR DE CAPTURA', 'CJR')";
  auto corre = [](const std::string& sql) {
    PGresult* r = PQexec(gConexion, sql.c_str());
    const ExecStatusType st = PQresultStatus(r);
    std::string error = st == PGRES_COMMAND_OK || st == PGRES_TUPLES_OK ? "" : PQresultErrorMessage(r);
    PQclear(r);
    return error;
  };

  const std::string siguiente = Scalar("select last_value + 1 from transaccion_seq");
  ASSERT_EQ(corre("begin"), "");
  ASSERT_EQ(corre(cancela), "");
  ASSERT_EQ(corre("select itabulacion(1, 2, 1, 500, 500, '', '', '', " + siguiente + ")"), "");
  EXPECT_NE(corre("commit").find("no cuadra"), std::string::npos);
  EXPECT_EQ(Scalar("select cancelado from folio where serie = 'CJR'"), "0");
  EXPECT_EQ(Saldo(ahorro), "1000.00");

  ASSERT_EQ(corre("begin"), "");
  ASSERT_EQ(corre(cancela), "");
  ASSERT_EQ(corre("commit"), "");
  EXPECT_EQ(Saldo(ahorro), "0.00");
  EXPECT_EQ(Rows("select * from rcortecajaresumen(1, '" + hoy + "', 'CJR')"),
            (std::vector<std::vector<std::string>>{{"TAH", "PRUEBA AHORRO", "1000.00", "1000.00", "0.00"},
                                                   {"", "TOTAL", "1000.00", "1000.00", "0.00"}}));
  EXPECT_EQ(Rows("select * from rcortecajatabulacion(1, '" + hoy + "', 'CJR')"),
            (std::vector<std::vector<std::string>>{{"BILLETE DE 1000", "0", "0.00"}, {"TOTAL", "", "0.00"}}));
  EXPECT_EQ(Rows("select descripcion, piezas, importe from scajasaldo(1)"),
            (std::vector<std::vector<std::string>>{{"BILLETE DE 1000", "0.00", "0.00"}}));
}

// A few hundred random transactions of deposits, withdrawals and payments,
// paid in notes and coins with change and rounding, sometimes with a cheque
// or a transfer: every transaction's lines add up to what it applied
// (worked out from the movements and what the payments applied to each
// instalment, not from the payment's own figures), every payment records
// as received what it applied, and every loan owes its disbursement less
// the capital its payments applied.
TEST_F(CajeroTest, RandomTransactionsKeepTheTillAndTheLoansTrue) {
  std::mt19937 azar(20261214);
  auto centavos = [&](int desde, int hasta) {
    return std::uniform_int_distribution<int>(desde * 100, hasta * 100)(azar) / 100.0;
  };
  Exec("update sucursal set tasaiva = 16 where sucursalid = 1");
  std::vector<int> prestamos;
  for (int i = 0; i < 3; ++i) prestamos.push_back(PrestamoDispersado());
  double saldo = 0;
  int registradas = 0;
  for (int n = 0; n < 240; ++n) {
    SCOPED_TRACE(n);
    Transaccion t;
    t.Clear();
    const int tipo = std::uniform_int_distribution<int>(0, 5)(azar);
    double neto = 0;
    if (tipo <= 2 || saldo < 500) {
      const double monto = centavos(1, 3000);
      AddPendingLine(gCajaDepositos, DelCajero(Dep(ahorro, monto)));
      neto += monto;
    } else if (tipo == 3) {
      const double monto = centavos(1, static_cast<int>(std::min(saldo, 2000.0)));
      AddPendingLine(gCajaRetiros, DelCajero(Ret(ahorro, monto)));
      neto -= monto;
    }
    if (tipo >= 4 || tipo == 0) {
      Abono a;
      a.clienteid = socio;
      a.prestamoid = prestamos[std::uniform_int_distribution<size_t>(0, prestamos.size() - 1)(azar)];
      a.total = centavos(1, 150);
      AddPendingLine(gCajaAbonos, DelCajero(a));
      neto += a.total;
    }
    neto = RoundCents(neto);
    std::vector<Tabulacion> documentos;
    const int documento = std::uniform_int_distribution<int>(0, 9)(azar);
    if (neto > 100 && documento >= 8) {
      Tabulacion d = LineaDocumento(documento == 8 ? kInstrumentoCheque : kInstrumentoTransferencia,
                                    std::floor(neto / 2), false, 1);
      d.SetNumCheque(("D" + std::to_string(n)).c_str());
      d.SetBanco("BANCO DEL NORTE");
      documentos.push_back(d);
    }
    try {
      Cobra(t, neto, documentos);
      ++registradas;
      for (const auto& e : gCajaDepositos) saldo += e.second.monto;
      for (const auto& e : gCajaRetiros) saldo -= e.second.cantidad;
    } catch (const AppError& e) {
      ADD_FAILURE() << e.what();
    }
    t.Clear();
    saldo = RoundCents(saldo);
  }
  EXPECT_EQ(Scalar("select count(*) from transaccion where serie = 'CJR'"), std::to_string(registradas));
  EXPECT_EQ(Saldo(ahorro), FormatFixed(saldo, 2));

  // What each transaction applied, worked out from the movements and from
  // what each payment applied to each instalment.
  EXPECT_EQ(Scalar("select count(*) from transaccion t"
                   " where t.serie = 'CJR' and"
                   "  coalesce((select sum(case when m.tipo = 'D' then m.monto else -m.monto end)"
                   "              from movimientoahorro m where m.transaccionid = t.transaccionid), 0)"
                   "  + coalesce((select sum(x.capital + x.interes + x.moratorio + x.iva + x.gastocobranza)"
                   "                from abono b join abonoamortizacion x on x.abonoid = b.abonoid"
                   "               where b.transaccionid = t.transaccionid), 0)"
                   "  <> coalesce((select sum(z.importe) from tabulacion z where z.transaccionid = t.transaccionid), 0)"),
            "0");
  EXPECT_EQ(Scalar("select count(*) from abono b where b.importe <> b.total or b.total <>"
                   " (select coalesce(sum(x.capital + x.interes + x.moratorio + x.iva + x.gastocobranza), 0)"
                   "    from abonoamortizacion x where x.abonoid = b.abonoid)"),
            "0");
  EXPECT_GT(std::stoi(Scalar("select count(*) from abono")), 40);
  EXPECT_EQ(Scalar("select count(*) from prestamo p where p.prestamoid in (" + std::to_string(prestamos[0]) + ", " +
                   std::to_string(prestamos[1]) + ", " + std::to_string(prestamos[2]) + ") and"
                   " p.monto - coalesce((select sum(x.capital) from abono b join abonoamortizacion x"
                   "                      on x.abonoid = b.abonoid where b.prestamoid = p.prestamoid), 0)"
                   " <> (select sum(a.monto - a.capitalpagado) from amortizacion a where a.prestamoid = p.prestamoid)"),
            "0");
  // Rounding never reached a coin, and no transaction has two.
  EXPECT_EQ(Scalar("select count(*) from tabulacion where instrumentoid = 17 and abs(importe) >= 0.10"), "0");
  EXPECT_EQ(Scalar("select count(*) from (select transaccionid from tabulacion where instrumentoid = 17"
                   " group by transaccionid having count(*) > 1) x"),
            "0");
}

}  // namespace
