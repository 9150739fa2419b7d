// The questions a window asks of a module of its own before a command are
// the server's too. A teller who holds the cash desk (301, 302 and 108) but
// none of its registration (312), loan inquiry (309), savings inquiry (310)
// and cancellation (311), and a loan officer who holds the loan list (501)
// but none of the authorisation (505), renewal (511), restructure (512) and
// write-off (518), type each call behind those questions into psql as the
// window sends it: each is refused with 42501 and nothing changes. Given
// the question's module, the same user's same work goes through, as a day
// at the branch: the cash desk's own register, then the inquiries and the
// cancellation of its folio; the ruling, the renewal, the restructure and
// the write-off.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cashdesk/caja_registro.h"
#include "data/records/transaccion.h"
#include "seguridad_fixture.h"
#include "shell/session.h"

namespace {

class PreguntasTest : public SeguridadTest {
 protected:
  void SetUp() override {
    SeguridadTest::SetUp();
    cajero_ = "c" + DbName();
    oficial_ = "o" + DbName();
    // Each holds its window's modules and, written 0, its questions'.
    CreaUsuario("CJQ", cajero_, kClaveUsuario,
                {{301, 1}, {302, 1}, {108, 1}, {309, 0}, {310, 0}, {311, 0}, {312, 0}});
    CreaUsuario("OFQ", oficial_, kClaveUsuario, {{501, 1}, {505, 0}, {511, 0}, {512, 0}, {518, 0}});
    Exec("insert into productop(clave, descripcion, clasificacionproductoid, aceptadepositos, aceptaretiros, "
         "autorizacionretiro, tasa, plazodefault) values ('TPQ', 'PRUEBA PREGUNTAS', 1, 1, 1, 0, 2, 0)");
    Exec("insert into productoa(clave, descripcion, tipotablaamortizacion, tasanormal, tasamoratorio, "
         "finalidad) values ('TPQ', 'PRUEBA PREGUNTAS', 1, 3, 0, 1)");
    socio_ = Scalar("select min(clienteid) from cliente");
    contrato_ = Scalar("select icontrato(1, 'ADM', 'TPQ', 0, " + socio_ + ", 'ADM', 0, 0, current_date, "
                       "current_date, 0, 0, 0, current_date, 0, 0, 0, 1)");
    solicitud_ = Prestamo(1);
    castigo_ = Prestamo(3);
    renovacion_ = Prestamo(3);
    reestructura_ = Prestamo(3);
  }
  void TearDown() override {
    gCajaDepositos.clear();
    gCajaTabulaciones.clear();
    SeguridadTest::TearDown();
    PGconn* a = AdminConnection();
    PQclear(PQexec(a, ("DROP ROLE IF EXISTS " + oficial_).c_str()));
    PQfinish(a);
  }

  // A loan of the member in a status, made by ADM: 1,000.00 at 3 % a month
  // in one instalment due in 30 days.
  std::string Prestamo(int estatus) {
    const std::string id = Scalar(
        "insert into prestamo(sucursalid, producto, usuario, gestor, promotor, clienteid, estatus, finalidad, "
        "condicionpago, tasaid, monto, noamortizaciones, tasanormal, tasamoratorio, periododias, quincenal, "
        "fechaentrega, fechadispersion, fechaprimerpago, nosolicitud, noprestamo) values (1, 'TPQ', 'ADM', "
        "'ADM', 'ADM', " + socio_ + ", " + std::to_string(estatus) + ", 1, 1, 1, 1000, 1, 3, 0, 30, 0, "
        "current_date, current_date, current_date + 30, 40, '" +
        (estatus == 1 ? std::string() : "TPQ-01-9" + std::to_string(++numerados_)) + "') returning prestamoid");
    if (estatus == 3)
      Exec("insert into amortizacion(prestamoid, fecha, monto, interes, numero, fechamoratorio) values (" + id +
           ", current_date + 30, 1000, 30, 1, current_date + 30)");
    return id;
  }
  void Concede(const std::string& serie, int modulo) {
    Exec("update permisomodulo set valor = 1 where serie = '" + serie + "' and moduloid = " +
         std::to_string(modulo));
  }
  // What the calls aim at: money, folios, loans and their numbers.
  std::string HuellaDinero() {
    return Scalar(
        "select md5(string_agg(t, '|' order by t)) from ("
        " select 'c' || c.contratoid || ':' || c.saldo from contrato c union all"
        " select 'm' || m::text from movimientoahorro m union all"
        " select 't' || t::text from tabulacion t union all"
        " select 'x' || x.transaccionid from transaccion x union all"
        " select 'f' || f::text from folio f union all"
        " select 'u' || u.serie || u.folio || ':' || u.factura from usuario u union all"
        " select 'p' || p.prestamoid || ':' || p.estatus || ':' || p.noprestamo from prestamo p union all"
        " select 'n' || n::text from foliocredito n) q(t)");
  }
  // The client's texts that reached the server, without the transaction's
  // own statements.
  static std::vector<std::string> Llamadas(const CallLog& log) {
    std::vector<std::string> res;
    for (const std::string& s : log.sent)
      if (s.rfind("BEGIN", 0) != 0 && s.rfind("COMMIT", 0) != 0 && s.rfind("ROLLBACK", 0) != 0) res.push_back(s);
    return res;
  }
  // Each call in a transaction of its own, rolled back: the server's error.
  std::string Intenta(PGconn* psql, const std::string& sql) {
    Corre(psql, "begin");
    const std::string error = Corre(psql, sql);
    Corre(psql, "rollback");
    return error;
  }
  void Rechazadas(PGconn* psql, const std::vector<std::string>& llamadas) {
    for (const std::string& sql : llamadas) {
      SCOPED_TRACE(sql);
      const std::string error = Intenta(psql, sql);
      EXPECT_EQ(error.rfind(kSinPrivilegio, 0), 0u) << "'" << error << "'";
    }
  }
  std::string Valor(PGconn* psql, const std::string& sql) {
    PGresult* r = PQexec(psql, sql.c_str());
    const std::string v = PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) > 0 ? PQgetvalue(r, 0, 0) : "";
    EXPECT_EQ(PQresultStatus(r), PGRES_TUPLES_OK) << sql << ": " << PQresultErrorMessage(r);
    PQclear(r);
    return v;
  }

  std::string cajero_, oficial_, socio_, contrato_, solicitud_, castigo_, renovacion_, reestructura_;
  int numerados_ = 0;
};

// The cash desk: F10 (312), F8 (309), F9 and "Hist. Arrendamiento" (310),
// F7 (311), and the teller's own password age.
TEST_F(PreguntasTest, TheCashDesksQuestionsHoldOnTheServer) {
  PGconn* psql = Psql(cajero_, kClaveUsuario);

  // F10 with 312: a deposit of 100.00 counted as one 100.00 note, through
  // the cash desk's own register on the teller's own connection, then the
  // folio and the receipt the window asks for.
  Concede("CJQ", 312);
  EntraComo(cajero_, kClaveUsuario);
  gUsuario = "CJQ";
  gSucursalId = 1;
  Deposito d;
  d.clienteid = std::stoi(socio_);
  d.contratoid = std::stoi(contrato_);
  d.usuario.Set("CJQ");
  d.fecha = Fecha::Today();
  d.producto.Set("TPQ");
  d.monto = 100;
  AddPendingLine(gCajaDepositos, d);
  Tabulado recibido;
  recibido.denominaciones.push_back({4, 100, 1});
  for (const Tabulacion& l : LineasEfectivo(recibido, Tabulado(), 1)) AddPendingLine(gCajaTabulaciones, l);
  Transaccion t;
  t.efectivo = 100;
  t.SetFecha(Fecha::Today());
  CallLog log;
  const ResultadoRegistro r = RegistraTransaccion(t, nullptr);
  ASSERT_GT(r.transaccionid, 0);
  const std::string folio = t.LoadFolio(r.transaccionid);
  EXPECT_GT(t.GetFolioInicial(r.transaccionid), 0);
  const std::vector<std::string> registro = Llamadas(log);
  ASSERT_GE(registro.size(), 4u);
  EXPECT_EQ(Scalar("select saldo from contrato where contratoid = " + contrato_), "100.00");
  const std::string numero = Scalar("select max(numero) from folio where serie = 'CJQ'");

  // 309 and 310 answer the member's balances once given.
  const std::string iso = Fecha::Today().iso;
  const std::vector<std::string> prestamos = {
      "select * from sconsultasaldoprestamos(" + socio_ + ",'" + iso + "');",
      "select * from sconsultasaldoprestamosd(" + castigo_ + ");"};
  const std::string dmy = std::string(Fecha::Today().dmy);
  const std::vector<std::string> haberes = {"select * from sconsultasaldocaja(" + socio_ + ",'" + dmy + "');",
                                            "select * from sconsultasaldo_arr(" + socio_ + ",'" + dmy + "');"};
  // F7: the folio just registered, cancelled as the cancellation window
  // sends it.
  const std::vector<std::string> cancelacion = {
      "select * from ftipodefolio(" + numero + ",'CJQ', '" + iso + "');",
      "select * from fcancelafolio( '" + iso + "', 'CJQ', " + numero + ", 'ERROR DE CAPTURA', 'CJQ');"};

  // Without the questions' modules: every call refused, nothing changed.
  Exec("update permisomodulo set valor = 0 where serie = 'CJQ' and moduloid = 312");
  const std::string antes = HuellaDinero();
  Rechazadas(psql, registro);
  Rechazadas(psql, prestamos);
  Rechazadas(psql, haberes);
  Rechazadas(psql, {cancelacion[1]});
  EXPECT_EQ(HuellaDinero(), antes);
  // The window's own module still opens what the window does before any
  // question: the member looked up, the month's cash deposits.
  EXPECT_EQ(Intenta(psql, "SELECT * from fdepositomensualefectivo(" + socio_ + ");"), "");

  // Given each: the same calls answer; the folio is cancelled.
  Concede("CJQ", 309);
  Concede("CJQ", 310);
  Concede("CJQ", 311);
  for (const std::string& sql : prestamos) EXPECT_EQ(Intenta(psql, sql), "") << sql;
  for (const std::string& sql : haberes) EXPECT_EQ(Intenta(psql, sql), "") << sql;
  EXPECT_EQ(Valor(psql, cancelacion[0]), "2");
  EXPECT_EQ(Corre(psql, cancelacion[1]), "");
  EXPECT_EQ(Scalar("select saldo from contrato where contratoid = " + contrato_), "0.00");
  EXPECT_NE(folio, "");

  // The password's age: the teller's own, never another user's.
  EXPECT_EQ(Intenta(psql, "select * from scambiopassword('CJQ', 1);"), "");
  const std::string ajeno = Intenta(psql, "select * from scambiopassword('ADM', 1);");
  EXPECT_EQ(ajeno.rfind(kSinPrivilegio, 0), 0u) << ajeno;
}

// The loan list: "Dictamen" to AUTORIZADO (505), a group loan saved
// authorised (505), "Renovación" (511), "Reestructura" (512) and the
// write-off (518). A status other than 2 stays the list's own.
TEST_F(PreguntasTest, TheLoanWindowsQuestionsHoldOnTheServer) {
  PGconn* psql = Psql(oficial_, kClaveUsuario);
  const std::string hoy = std::string(Fecha::Today().iso);
  const std::string autoriza = "select uprestamoestatus(" + solicitud_ + ", 'OFQ', 2,'AUTORIZADO' );";
  // The group loan window's save of a member's loan already authorised:
  // the member (integrante) 1 of group 1, loan number drawn by the window.
  const std::string grupal =
      "select iprestamo('TPQ', 'OFQ', 'OFQ', 1, 1, " + socio_ + ", 2, 1, 1, 0, 'TPQ-01-000077-1', 1, "
      "3.000000, 0.000000, '" + hoy + "', '" + hoy + "', current_date + 30, 0, 30, 0, 0, 0, 0.000000, "
      "0.000000, 0, 0, '', 0, 0, '', 0.000000, 1, 0, 'OFQ', 1000.000000, '" + hoy + "', 41, 1, '', '', '', "
      "'', '', '', 1, 0, 0, '', '', '', '', 0.000000, 1, 0.000000, 0.000000, '', '', 0);";
  const std::string renueva = "select renovar(" + renovacion_ + ", 'OFQ');";
  const std::string reestructura = "select reestructurar(" + reestructura_ + ", 'OFQ');";
  const std::string castiga = "select uprestamocastigo(" + castigo_ + ", 'OFQ', 'ADM', '" + hoy + "');";
  Exec("insert into grupo(grupoid, sucursalid, nombre, horapago) values (1, 1, 'GRUPO PREGUNTAS', '10:00') "
       "on conflict do nothing");
  Exec("insert into integrante(integranteid, clienteid, grupoid, numero, marca) values (1, " + socio_ +
       ", 1, 1, 1) on conflict do nothing");

  const std::string antes = HuellaDinero();
  Rechazadas(psql, {autoriza, grupal, renueva, reestructura, castiga});
  EXPECT_EQ(HuellaDinero(), antes);
  // What the list's module does without the questions: a request rejected,
  // a member's loan saved as a request.
  const std::string otra = Prestamo(1);
  EXPECT_EQ(Intenta(psql, "select uprestamoestatus(" + otra + ", 'OFQ', 7,'RECHAZADO' );"), "");
  std::string solicitud = grupal;
  solicitud.replace(solicitud.find(", 2, 1, 1, 0, 'TPQ-01-000077-1'"), 31, ", 1, 1, 1, 0, ''");
  EXPECT_EQ(Intenta(psql, solicitud), "");

  for (int m : {505, 511, 512, 518}) Concede("OFQ", m);
  EXPECT_EQ(Corre(psql, autoriza), "");
  EXPECT_EQ(Scalar("select estatus from prestamo where prestamoid = " + solicitud_), "2");
  EXPECT_EQ(Intenta(psql, grupal), "");
  const std::string nueva = Valor(psql, renueva);
  EXPECT_EQ(Scalar("select estatus || ' ' || ciclo from prestamo where prestamoid = " + nueva), "1 1");
  const std::string reestructurado = Valor(psql, reestructura);
  EXPECT_EQ(Scalar("select estatus from prestamo where prestamoid = " + reestructura_), "9");
  EXPECT_EQ(Scalar("select estatus from prestamo where prestamoid = " + reestructurado), "3");
  EXPECT_EQ(Corre(psql, castiga), "");
  EXPECT_EQ(Scalar("select estatus from prestamo where prestamoid = " + castigo_), "6");
}

}  // namespace
