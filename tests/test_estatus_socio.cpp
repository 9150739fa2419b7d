// A member's status over time and what hangs from it, as ordinary users'
// psql sessions try it, each call committed alone by a role holding only
// its window's module (the member file's 200, the risk profile's 1101, the
// loan officer's 501 for credit lines, the groups' 201):
//  * every move of a file's status is a dated row of its history, a
//    readmission included; an active member's file saved with a reason for
//    leaving records none; the application date stays on or before the
//    member's first contract or loan, from either side (no contract or
//    loan is dated before it), and a member who holds money or a loan
//    neither leaves nor is given anything back once it left (the cash
//    desk's 312 and 311, the treasury's 401, the maturities' 700 and the
//    loans' windows write those);
//  * a live credit line keeps its member active, as a loan does; only an
//    active member has a line opened, raised or brought back, or joins a
//    group;
//  * the four counts of members at a date (the R24 counts, the entity's
//    risk matrix, the entity state's members and the files at a date)
//    read that history and agree: a member readmitted counts from the day
//    he came back.
// A refusal leaves the member, its history and reasons, its lines, its
// groups, its contracts and its loans as they were. Each table of cases is checked against the
// catalogue's writers of its tables and of what its rules read, so a new
// writer fails here until it has its case.
#include <gtest/gtest.h>

#include <map>

#include "seguridad_fixture.h"
#include "support/escritores.h"

namespace {

class EstatusSocioTest : public SeguridadTest {
 protected:
  void SetUp() override {
    SeguridadTest::SetUp();
    CreaUsuario("EXS", Login("e"), kClaveUsuario, {{200, 1}});
    CreaUsuario("PLD", Login("p"), kClaveUsuario, {{1101, 1}});
    CreaUsuario("OFC", Login("o"), kClaveUsuario, {{501, 1}});
    CreaUsuario("GRU", Login("g"), kClaveUsuario, {{201, 1}});
    Exec("insert into productoa(clave, descripcion, tipotablaamortizacion, tasanormal, tasamoratorio, finalidad) "
         "values ('TES', 'PRUEBA ESTATUS', 1, 3, 6, 1)");
    // One member in each status, applied for 400 days ago.
    activo_ = Socio("ES-ACT", 2);
    solicitud_ = Socio("", 1);
    baja_ = Socio("ES-BAJ", 3);
    rechazada_ = Socio("ES-REC", 4);
    grupo_ = Scalar("insert into grupo(sucursalid, nombre, nointegrantes, horapago) "
                    "values (1, 'GRUPO ESTATUS', 10, '10:00') returning grupoid");
    exs_ = Psql(Login("e"), kClaveUsuario);
    pld_ = Psql(Login("p"), kClaveUsuario);
    ofc_ = Psql(Login("o"), kClaveUsuario);
    gru_ = Psql(Login("g"), kClaveUsuario);
  }
  void TearDown() override {
    SeguridadTest::TearDown();
    PGconn* a = AdminConnection();
    for (const char* p : {"e", "p", "o", "g", "c", "t", "v", "a", "r", "x", "k", "y", "q"})
      PQclear(PQexec(a, ("DROP ROLE IF EXISTS " + Login(p)).c_str()));
    PQfinish(a);
  }
  std::string Login(const char* prefijo) const { return prefijo + std::string("s") + DbName(); }

  // A copy of the demo's SJ000100 with its own key, in `estatus`, applied
  // for (and so opened) 400 days ago; its id.
  std::string Socio(const std::string& clave, int estatus) {
    Exec("create temp table c as select * from cliente where clave = 'SJ000100'");
    Exec("update c set clienteid = nextval(pg_get_serial_sequence('cliente', 'clienteid')), conyugeid = null, "
         "clave = '" + clave + "', curp = '', rfc = '', nosolicitud = 0, estatusclienteid = " +
         std::to_string(estatus) + ", fechasolicitud = current_date - 400, fechaalta = current_date - 400");
    const std::string id = Scalar("insert into cliente select * from c returning clienteid");
    Exec("drop table c");
    return id;
  }
  // A credit line of the member stored directly (authorised: live); its id.
  std::string Linea(const std::string& cliente, int estatus = 2) {
    return Scalar("insert into lineaprestamo(sucursalid, producto, gestor, capturista, clienteid, estatus, "
                  "nocontrato, nodisposiciones, tasanormal, tasamoratorio, fechaentrega, fechavencimiento, "
                  "fechaprimerpago, periododias, promotor, monto, nosolicitud) values (1, 'TES', 'ADM', 'ADM', " +
                  cliente + ", " + std::to_string(estatus) + ", '', 12, 3, 6, current_date, current_date + 360, "
                  "current_date + 30, 30, 'ADM', 10000, 0) returning lineaprestamoid");
  }
  // A membership of the group stored directly; its id.
  std::string Integrante(const std::string& cliente, int numero) {
    return Scalar("insert into integrante(clienteid, grupoid, numero) values (" + cliente + ", " + grupo_ + ", " +
                  std::to_string(numero) + ") returning integranteid");
  }

  // What the member file sends for member `id` as it stands, through
  // `funcion` (ucliente, or icliente for a copy of it as a new file), with
  // the arguments named in `cambia` replaced by SQL texts.
  std::string Expediente(const std::string& id, const std::map<std::string, std::string>& cambia,
                         const char* funcion = "ucliente") {
    std::string casos;
    for (const auto& [arg, valor] : cambia) casos += " when 'p_" + arg + "' then $v$" + valor + "$v$";
    return Scalar("select 'select * from " + std::string(funcion) + "(' || string_agg(case a.n" + casos +
                  " when 'p_id' then c.clienteid::text when 'p_motivobajaid' then '0'"
                  " else coalesce(quote_literal(to_jsonb(c) ->> substr(a.n, 3)), '0') end, ', ' order by a.o) || ')'"
                  " from cliente c, unnest((select p.proargnames from pg_proc p where p.proname = '" + funcion +
                  "')) with ordinality a(n, o) where a.n like 'p\\_%' and c.clienteid = " + id);
  }
  // The line window's save of line `id` as slineaprestamo reads it, with
  // the given columns replaced.
  static std::string GuardaLinea(const std::string& id, const std::map<std::string, std::string>& cambios) {
    static const char* const columnas[] = {
        "lineaprestamoid", "producto", "gestor", "capturista", "clienteid", "estatus", "nocontrato",
        "nodisposiciones", "tasanormal", "tasamoratorio", "fechaentrega", "fechavencimiento", "fechaprimerpago",
        "periododias", "promotor", "monto", "fecha", "nosolicitud", "observaciones"};
    std::string sql = "select ulineaprestamo(";
    for (size_t i = 0; i < std::size(columnas); ++i) {
      auto c = cambios.find(columnas[i]);
      sql += (i ? ", " : "") + (c == cambios.end() ? std::string("l.") + columnas[i] : c->second);
    }
    return sql + ") from slineaprestamo(" + id + ") l";
  }
  // The member file's new contract of `producto` for member `id`, opened
  // on `fecha` (an SQL date); an investment of 10,000.00 maturing today
  // into contract `eje` when `eje` is given.
  static std::string NuevoContrato(const std::string& id, const std::string& producto, const std::string& fecha,
                                   const std::string& eje = "") {
    return "select icontrato(1, 'EXS', '" + producto + "', 0, " + id + ", 'EXS', 0, 0, " + fecha + ", " +
           (eje.empty() ? fecha + ", 0, 0, 0, " : "current_date, 10000, 0, 1, ") + fecha + ", 0, 0, " +
           (eje.empty() ? "0, 1)" : eje + ", 4)");
  }
  // The member file's save of contract `id` as scontrato reads it, opened
  // on `fecha`.
  static std::string FechaContrato(const std::string& id, const std::string& fecha) {
    return "select ucontrato(c.contratoid, c.sucursalid, c.promotor, c.producto, c.idauxiliar1, c.clienteid, "
           "c.usuario, c.idauxiliar2, c.nocontrato, " + fecha + ", c.fechavencimiento, c.monto, c.tasa, "
           "c.accionvencimiento, c.fechaultimopago, c.valorauxiliar1, c.valorauxiliar2, c.cuentaeje, "
           "c.estatuscontratoid) from scontrato(" + id + ") c";
  }
  // The loan window's save of a new request of 5,000.00 of the TES
  // product for member `id` (12 monthly instalments at 3 %), requested on
  // `fecha`.
  static std::string NuevoPrestamo(const std::string& id, const std::string& fecha) {
    return "select iprestamo('TES', '', 'OFC', 1, 0, " + id + ", 1, 1, 1, 1, '', 12, 3, 6, current_date, "
           "current_date + 360, current_date + 30, 0, 30, 0, 0, 0, 0, 0, 0, 0, '', 0, 0, '', 0, 1, 0, 'OFC', 5000, " +
           fecha + ", 0, 0, '', '', '', '', '', '', 1, 0, 0, '', '', '', '', 0, 1, 0, 0, '', '', 0)";
  }
  // The loan window's save of loan `id` as sprestamo reads it, requested
  // on `fecha`.
  static std::string FechaPrestamo(const std::string& id, const std::string& fecha) {
    return "select uprestamo(p.prestamoid, p.producto, p.gestor, p.usuario, p.grupoid, p.integranteid, p.clienteid, "
           "p.estatus, p.finalidad, p.condicionpago, p.fondeoid, p.noprestamo, p.noamortizaciones, p.tasanormal, "
           "p.tasamoratorio, p.fechaentrega, p.fechavencimiento, p.fechaprimerpago, p.expedientecompleto, "
           "p.periododias, p.meses, p.diapago, p.quincenal, p.garantialiquida, p.calificacionscoring, p.pagosgracia, "
           "p.seguro, p.polizaseguro, p.aseguradoraid, p.domiciliado, p.cuentadomiciliacion, p.montoseguro, p.ciclo, "
           "p.calificacionburo, p.promotor, p.monto, " + fecha + ", p.nosolicitud, p.tipointegranteid, "
           "p.clientefinanciera, p.lineafinanciera, p.disposicionfinanciera, p.contratofinanciera, p.destino, "
           "p.observaciones, p.noministraciones, p.creditorelacionado, p.relacionadoid, p.relacionadocon, "
           "p.tiporelacion, p.riesgocon, p.tiporiesgo, p.comisionapertura, p.tasaid, p.puntos, p.cargoadicional, "
           "p.referenciapago, p.segurogarantia, p.lineaprestamoid) from sprestamo(" + id + ") p";
  }
  static std::string NuevaLinea(const std::string& cliente) {
    return "select ilineaprestamo('TES', 'ADM', 'ADM', " + cliente +
           ", 1, '', 12, 3, 6, current_date, current_date + 360, current_date + 30, 30, 'ADM', 5000, current_date, "
           "0, '')";
  }

  // Everything the attempts aim at.
  std::string Huella() {
    return Scalar(
        "select md5(string_agg(t, '|' order by t)) from ("
        " select 's' || s::text from cliente s union all"
        " select 'h' || h::text from clienteestatus h union all"
        " select 'b' || b::text from clientebaja b union all"
        " select 'l' || l::text from lineaprestamo l union all"
        " select 'i' || i::text from integrante i union all"
        " select 'k' || k::text from clientepld k union all"
        " select 'c' || c::text from contrato c union all"
        " select 'm' || m::text from movimientoahorro m union all"
        " select 'r' || r::text from prestamo r) x(t)");
  }
  struct Caso {
    PGconn* sesion;
    std::string sql;
    std::string error = "";     // a part of the refusal; empty: accepted
    std::string consulta = "";  // after the call: a query...
    std::string esperado = "";  // ...and what it answers
  };
  // Runs the cases in order; a refusal leaves everything as it was. The
  // calls and what came of them are kept for the walks.
  void Corre(const std::vector<Caso>& casos) {
    for (const Caso& c : casos) {
      SCOPED_TRACE(c.sql);
      const std::string antes = Huella();
      const std::string error = SeguridadTest::Corre(c.sesion, c.sql);
      if (!error.empty()) SeguridadTest::Corre(c.sesion, "rollback");
      llamadas_.push_back({c.sql, error});
      if (c.error.empty()) {
        EXPECT_EQ(error, "");
      } else {
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        EXPECT_EQ(Huella(), antes);
      }
      if (!c.consulta.empty()) {
        EXPECT_EQ(Scalar(c.consulta), c.esperado);
      }
    }
  }
  // The writers of `tablas` that no case reached the rule with, taken or
  // refused in the rule's `palabras`.
  std::vector<std::string> SinCaso(const std::vector<std::string>& tablas, const std::vector<std::string>& palabras) {
    return FaltanCasos(Rows(SqlEscritores(tablas)), llamadas_, palabras);
  }

  std::string activo_, solicitud_, baja_, rechazada_, grupo_;
  std::vector<Llamada> llamadas_;
  PGconn* exs_ = nullptr;
  PGconn* pld_ = nullptr;
  PGconn* ofc_ = nullptr;
  PGconn* gru_ = nullptr;
};

// The member's file and its status history, every writer of cliente,
// clientebaja and clienteestatus. The active member holds a live credit
// line and a savings contract opened 100 days ago (empty). Its state is
// read as its history ("status@days ago", oldest first) and its reasons
// for leaving recorded.
TEST_F(EstatusSocioTest, EveryMoveOfTheStatusIsADatedRow) {
  const std::string linea = Linea(activo_);
  Scalar("select icontrato(1, 'ADM', 'AH', 0, " + activo_ + ", 'ADM', 0, 0, current_date - 100, "
         "current_date - 100, 0, 0, 0, current_date - 100, 0, 0, 0, 1)");
  const std::string motivo = Scalar("select min(motivobajaid) from motivobaja");
  const std::string estado = "select coalesce(string_agg(estatusclienteid || '@' || (current_date - fecha), ' ' "
                             "order by fecha, clienteestatusid), '') || ' / ' || (select count(*) from clientebaja "
                             "b where b.clienteid = " + activo_ + ") from clienteestatus where clienteid = " +
                             activo_;
  const std::vector<Caso> casos = {
      // A reason sent with an active member's file records nothing.
      {exs_, Expediente(activo_, {{"motivobajaid", motivo}}), "", estado, "2@400 / 0"},
      // The application after the first contract (100 days ago).
      {exs_, Expediente(activo_, {{"fechasolicitud", "current_date - 50"}}), "posterior a su primer contrato"},
      // The live line keeps the member; cancelled, it leaves, dated today.
      {exs_, Expediente(activo_, {{"estatusclienteid", "3"}, {"motivobajaid", motivo}}), "no puede darse de BAJA"},
      {exs_, Expediente(activo_, {{"estatusclienteid", "4"}}), "no puede pasar a RECHAZADA"},
      {ofc_, GuardaLinea(linea, {{"estatus", "5"}})},
      {exs_, Expediente(activo_, {{"estatusclienteid", "3"}, {"motivobajaid", motivo}}), "", estado,
       "2@400 3@0 / 1"},
      // Readmitted: a dated row of its own, no reason.
      {exs_, Expediente(activo_, {{"estatusclienteid", "2"}, {"motivobajaid", motivo}}), "", estado,
       "2@400 3@0 2@0 / 1"},
      // What else writes a member's row leaves its history alone.
      {pld_, "select iclientepld(" + activo_ + ", 1)", "", estado, "2@400 3@0 2@0 / 1"},
      {pld_, "select uclientepld(" + activo_ + ", " + activo_ + ", 2)", "", estado, "2@400 3@0 2@0 / 1"},
      {exs_, "select dfoto(" + activo_ + ")", "", estado, "2@400 3@0 2@0 / 1"},
      {exs_, "select ifoto(0, " + activo_ + ")", "No se recibio la fotografia"},
      {exs_, "select ifoto(flargeobjectnuevo(), " + activo_ + ")", "", estado, "2@400 3@0 2@0 / 1"},
      // Back, the member has a line opened again.
      {ofc_, NuevaLinea(activo_), "", "select count(*) from lineaprestamo where estatus = 1 and clienteid = " + activo_,
       "1"},
      // An earlier application moves the day the file opened (sent with
      // no risk level: the officer's stands).
      {exs_, Expediente(activo_, {{"fechasolicitud", "current_date - 500"}, {"nivelriesgoid", "0"}}), "", estado,
       "2@500 3@0 2@0 / 1"},
      // A new file opens on its application date, never in BAJA.
      {exs_, Expediente(activo_, {{"clave", "''"}, {"usuario", "''"}, {"estatusclienteid", "1"},
                                  {"fechasolicitud", "current_date - 3"}}, "icliente"),
       "", "select string_agg(h.estatusclienteid || '@' || (current_date - h.fecha), ' ') from clienteestatus h "
           "where h.clienteid > " + rechazada_, "1@3"},
      {exs_, Expediente(activo_, {{"clave", "''"}, {"usuario", "''"}, {"estatusclienteid", "3"}}, "icliente"),
       "no se registra con estatus BAJA"},
  };
  Corre(casos);
  EXPECT_EQ(SinCaso({"cliente", "clientebaja", "clienteestatus", "lineaprestamo(clienteid estatus)"},
                    {"la solicitud va antes", "no puede darse de BAJA", "no puede pasar a", "no se registra con estatus",
                     "motivo de baja", "historia de estatus"}),
            std::vector<std::string>{});
}

// A member's contracts and loans answer to its file, whoever writes them:
// none is dated before the member's application (the file existed when
// it was made), and a member who holds money or a loan owed or on its way
// does not leave, nor is anything given back to one who left. ES-ACT
// applied 400 days ago: a contract opened 500 days ago, or one moved to
// 450, is refused, and so is a loan requested then or moved there. With
// an AH contract, an investment of 10,000.00 into it, a loan of 5,000.00
// and each thing written on the loan (its authorisation, payout, table,
// collector, a payment and its undo, a copy, a renewal, the write-off,
// the restructure, and two more loans paid out and undone at the cash
// desk and by payment order) the member does not leave. A member who left
// after a withdrawal of 100.00 does not get it back by the withdrawal's
// cancellation.
TEST_F(EstatusSocioTest, AMembersContractsAndLoansAnswerToItsFile) {
  Exec("insert into productop(clave, descripcion, clasificacionproductoid, aceptadepositos, aceptaretiros, "
       "autorizacionretiro, tasa, plazodefault) values ('AA', 'PRUEBA AHORRO ACREDITADOS', 1, 1, 1, 0, 0, 0)");
  Exec("insert into productop(clave, descripcion, clasificacionproductoid, aceptadepositos, aceptaretiros, "
       "autorizacionretiro, tasa, plazodefault, aplicaisr) values ('TIN', 'PRUEBA INVERSION', 2, 1, 1, 0, 0, 30, 0)");
  // The teller (the register 312, its cancellations 311), the treasury
  // (401), the maturities (700), the loans' authorisation (505), renewals
  // (511), restructures (512), write-offs (518), the collectors'
  // assignment (809) and a collector (801).
  std::map<std::string, PGconn*> s;
  for (const auto& [prefijo, u] : std::vector<std::pair<const char*, std::pair<const char*, std::vector<std::pair<int, int>>>>>{
           {"c", {"CJR", {{301, 1}, {302, 1}, {303, 1}, {305, 1}, {308, 1}, {311, 1}, {312, 1}}}},
           {"t", {"TES", {{401, 1}}}}, {"v", {"VEN", {{700, 1}}}}, {"a", {"AUT", {{501, 1}, {505, 1}}}},
           {"r", {"REN", {{511, 1}}}}, {"x", {"RES", {{512, 1}}}}, {"k", {"CAS", {{518, 1}}}},
           {"y", {"ASG", {{809, 1}}}}, {"q", {"GES", {{801, 1}}}}}) {
    CreaUsuario(u.first, Login(prefijo), kClaveUsuario, u.second);
    s[u.first] = Psql(Login(prefijo), kClaveUsuario);
  }
  PGconn* cjr = s["CJR"];
  const auto transaccion = [&] {
    PGresult* r = PQexec(cjr, "select utransaccionid(1)");
    const std::string tr = PQntuples(r) == 1 ? PQgetvalue(r, 0, 0) : "0";
    PQclear(r);
    return tr;
  };
  // Cash at the till: a deposit (importe > 0) into or a withdrawal (< 0)
  // from contract `contrato` of member `socio`, in notes of 100.00.
  const auto efectivo = [&](const std::string& socio, const std::string& contrato, const std::string& producto,
                            int importe) {
    const std::string tr = transaccion(), monto = std::to_string(importe > 0 ? importe : -importe);
    return "begin; select * from " +
           (importe > 0 ? "fdeposito(" + tr + ", " + socio + ", 0, " + contrato + ", 'CJR', current_date, '" +
                              producto + "', " + monto + ", " + monto + ", 'DEPOSITO')"
                        : "fretiro(" + tr + ", " + socio + ", 0, " + contrato + ", 'CJR', current_date, '" + producto +
                              "', " + monto + ", " + monto + ", 'RETIRO', 0)") +
           "; select itabulacion(1, 4, " + std::to_string(importe / 100) + ", 100, " + std::to_string(importe) +
           ", '', '', '', " + tr + "); commit";
  };
  const auto abono = [&](const std::string& prestamo, const std::string& total) {
    const std::string tr = transaccion();
    return "begin; select * from fabonoprestamo(" + tr + ", " + activo_ + ", 0, 0, " + prestamo +
           ", 'CJR', current_date, 0, 0, 0, 0, " + total + ", " + total + ", 0, 0, 0, 0, 0, ''); "
           "select itabulacion(1, 4, " + total + " / 100, 100, " + total + ", '', '', '', " + tr + "); commit";
  };
  const auto ultimo = [&](const char* tabla, const char* id) {
    return Scalar(std::string("select max(") + id + ") from " + tabla);
  };
  // The undo of the last folio of kind `tipo` (1 payout, 2 cash).
  const auto cancela = [&](const char* funcion, int tipo) {
    return Scalar(std::string("select format('select * from ") + funcion +
                  "(%L, %L, %s, ''ERROR DE CAPTURA'', ''CJR'')', fecha, rtrim(serie), numero) from folio "
                  "where tipo = " + std::to_string(tipo) + " order by folioid desc limit 1");
  };
  const std::string motivo = Scalar("select min(motivobajaid) from motivobaja");
  const auto baja = [&](const std::string& id) {
    return Expediente(id, {{"estatusclienteid", "3"}, {"motivobajaid", motivo}});
  };

  // The payment orders post the loan to its product's account.
  Exec("update productoa set cuentaactivovigente = (select cuentaactivovigente from productoa where clave = 'COM') "
       "where clave = 'TES'");
  Corre({
      {exs_, NuevoContrato(activo_, "AH", "current_date - 500"), "la solicitud va antes"},
      {exs_, NuevoContrato(activo_, "AH", "current_date - 100")},
  });
  const std::string ah = ultimo("contrato", "contratoid");
  Corre({
      {exs_, FechaContrato(ah, "current_date - 450"), "anterior a su fecha de solicitud"},
      {exs_, NuevoContrato(activo_, "AA", "current_date")},
  });
  const std::string aa = ultimo("contrato", "contratoid");
  Corre({{exs_, NuevoContrato(activo_, "TIN", "current_date - 30", ah)}});
  const std::string inv = ultimo("contrato", "contratoid");
  Exec("select fdeposito(utransaccionid(1), " + activo_ + ", 0, " + inv +
       ", 'ADM', current_date - 30, '', 10000, 0, '')");
  Corre({
      {ofc_, NuevoPrestamo(activo_, "current_date - 450"), "la solicitud va antes"},
      {ofc_, NuevoPrestamo(activo_, "current_date")},
  });
  const std::string r = ultimo("prestamo", "prestamoid");
  // The officer's hand on the request's table: built, its last instalment
  // saved as it stands, removed and typed again as it was.
  Corre({{ofc_, "select count(*) from samortizacionregenerar(" + r + ")"}});
  {
    const auto a = Rows("select amortizacionid, fecha, numero, monto, interes from amortizacion where prestamoid = " +
                        r + " order by numero desc limit 1")[0];
    const std::string valores = r + ", '" + a[1] + "', " + a[2] + ", " + a[3] + ", " + a[4] + ")";
    Corre({{ofc_, "select uamortizacion(" + a[0] + ", " + valores},
           {ofc_, "select * from damortizacion(" + a[0] + ")"},
           {ofc_, "select * from iamortizacion(" + valores}});
  }
  const auto dispersa = [&](const std::string& id) {
    return "select * from fdispersacredito(utransaccionid(1), " + activo_ + ", 0, " + aa +
           ", 'CJR', current_date, 'AA', 5000, 0, " + id + ", 5000)";
  };
  const auto autoriza = [&](const std::string& id) {
    return "select uprestamoestatus(" + id + ", 'AUT', 2, 'AUTORIZADO')";
  };
  Corre({
      {ofc_, FechaPrestamo(r, "current_date - 450"), "anterior a su fecha de solicitud"},
      {exs_, baja(activo_), "no puede darse de BAJA"},
      {s["AUT"], autoriza(r)},
      {cjr, dispersa(r)},
      {ofc_, "select count(*) from samortizacionregenerar(" + r + ")"},
      {s["ASG"], "select uprestamogestor(" + r + ", 'ASG', 'GES')"},
      {cjr, abono(r, "1000")},
  });
  Corre({
      {cjr, cancela("fcancelafolio", 2)},
      {ofc_, "select iprestamocopiar(" + r + ", '')"},
  });
  Corre({
      {ofc_, "select dprestamo(" + ultimo("prestamo", "prestamoid") + ")"},
      {s["REN"], "select renovar(" + r + ", '')"},
  });
  Corre({
      {s["AUT"], "select uprestamoestatus(" + ultimo("prestamo", "prestamoid") + ", 'AUT', 7, 'NO PROCEDE')"},
      {s["CAS"], "select uprestamocastigo(" + r + ", 'CAS', '', current_date)"},
      {s["RES"], "select reestructurar(" + r + ", '')"},
      {ofc_, NuevoPrestamo(activo_, "current_date")},
  });
  const std::string caja = ultimo("prestamo", "prestamoid");
  Corre({{s["AUT"], autoriza(caja)}, {cjr, dispersa(caja)}});
  Corre({{cjr, cancela("fcanceladispercion", 1)}, {ofc_, NuevoPrestamo(activo_, "current_date")}});
  const std::string orden = ultimo("prestamo", "prestamoid");
  Corre({{s["AUT"], autoriza(orden)},
         {s["TES"], "select * from fdispersacreditoopbancomer(0, " + activo_ + ", 0, 0, 'TES', current_date, 'AA', "
                    "5000, 0, " + orden + ", 5000, 1)"}});
  Corre({
      {s["TES"], "select pcancelamovibanco(" + Scalar("select movibancoid from dispersion where prestamoid = " + orden) +
                     ")"},
      {s["VEN"], "select * from fretiroinversion('X', " + inv + ", 'VEN', to_char(current_date, 'DD/MM/YYYY'), "
                 "'TIN', 10000, 0, 0, 30, 0)"},
      {cjr, efectivo(activo_, ah, "AH", -100)},
      {exs_, baja(activo_), "no puede darse de BAJA"},
  });
  // 10,000.00 of the maturity less 100.00 in AH, 5,000.00 of the first
  // payout in AA; the restructure's loan still owed.
  EXPECT_EQ(Scalar("select string_agg(saldo::text, ' ' order by contratoid) from contrato where contratoid in (" + ah +
                   ", " + aa + ", " + inv + ")"),
            "9900.00 5000.00 0.00");

  // A new file, applied for three days ago, opens a contract from then on.
  Corre({{exs_, Expediente(activo_, {{"clave", "''"}, {"usuario", "''"}, {"estatusclienteid", "2"},
                                     {"fechasolicitud", "current_date - 3"}}, "icliente")}});
  const std::string sale = ultimo("cliente", "clienteid");
  Corre({{exs_, NuevoContrato(sale, "AH", "current_date - 4"), "la solicitud va antes"},
         {exs_, NuevoContrato(sale, "AH", "current_date")}});
  const std::string suyo = ultimo("contrato", "contratoid");
  Corre({{cjr, efectivo(sale, suyo, "AH", 100)}, {cjr, efectivo(sale, suyo, "AH", -100)}, {exs_, baja(sale)}});
  Corre({{cjr, cancela("fcancelafolio", 2), "dado de BAJA: cancelar el folio"}});

  EXPECT_EQ(SinCaso({"cliente(estatusclienteid fechasolicitud)", "contrato(clienteid fechacontrato saldo)",
                     "prestamo(clienteid fecha fechadispersion estatus)"},
                    {"la solicitud va antes", "anterior a su fecha de solicitud", "no puede darse de BAJA",
                     "le devolvería", "no se le puede abrir", "antes de abrirle", "no se dispersa hasta que"}),
            std::vector<std::string>{});
}

// Credit lines and groups, every writer of lineaprestamo and integrante,
// on a member in each status: only the active member has a line opened,
// raised or brought back, or joins a group (or takes another member's
// place in it); a line is lowered or cancelled, and a membership left,
// whatever the member's status. Lines of 10,000.00, stored live before
// the rule held.
TEST_F(EstatusSocioTest, OnlyAnActiveMemberTakesCreditOrJoinsAGroup) {
  const std::string lineaActivo = Linea(activo_), lineaBaja = Linea(baja_);
  const std::string lineaSolicitud = Linea(solicitud_), lineaRechazada = Linea(rechazada_);
  const std::string enGrupo = Integrante(activo_, 1), bajaEnGrupo = Integrante(baja_, 2);
  const std::string monto = "select monto || ' ' || estatus from lineaprestamo where lineaprestamoid = ";
  const struct {
    std::string id, linea;
    const char* dice;
  } inactivos[] = {{solicitud_, lineaSolicitud, "es una SOLICITUD"},
                   {baja_, lineaBaja, "dado de BAJA"},
                   {rechazada_, lineaRechazada, "su estatus es RECHAZADA"}};
  std::vector<Caso> casos;
  for (const auto& m : inactivos) {
    casos.push_back({ofc_, NuevaLinea(m.id), m.dice});
    casos.push_back({ofc_, GuardaLinea(m.linea, {{"monto", "10000.01"}}), m.dice});
    casos.push_back({ofc_, GuardaLinea(lineaActivo, {{"clienteid", m.id}}), m.dice});
    casos.push_back({gru_, "select iintegrante(" + m.id + ", " + grupo_ + ", 7, 0)", m.dice});
    casos.push_back({gru_, "select uintegrante(" + enGrupo + ", " + m.id + ", " + grupo_ + ", 1, 0)", m.dice});
  }
  const std::vector<Caso> resto = {
      // The member who left: its line is lowered and cancelled, then not
      // brought back; it leaves its group.
      {ofc_, GuardaLinea(lineaBaja, {{"monto", "8000"}}), "", monto + lineaBaja, "8000.00 2"},
      {ofc_, GuardaLinea(lineaBaja, {{"estatus", "5"}}), "", monto + lineaBaja, "8000.00 5"},
      {ofc_, GuardaLinea(lineaBaja, {{"estatus", "2"}}), "dado de BAJA"},
      {gru_, "select dintegrante(" + bajaEnGrupo + ")", "",
       "select count(*) from integrante where clienteid = " + baja_, "0"},
      // The active member takes all of it.
      {ofc_, GuardaLinea(lineaActivo, {{"monto", "12000"}}), "", monto + lineaActivo, "12000.00 2"},
      {ofc_, NuevaLinea(activo_), "", "select count(*) from lineaprestamo where clienteid = " + activo_, "2"},
      {gru_, "select uintegrante(" + enGrupo + ", " + activo_ + ", " + grupo_ + ", 3, 1)", "",
       "select numero || ' ' || marca from integrante where integranteid = " + enGrupo, "3 1"},
  };
  casos.insert(casos.end(), resto.begin(), resto.end());
  Corre(casos);
  // The applicant accepted today through its file joins as any other
  // member; a new file, an applicant's, takes neither a line nor a place
  // in a group.
  Corre({{exs_, Expediente(solicitud_, {{"estatusclienteid", "2"}})},
         {gru_, "select iintegrante(" + solicitud_ + ", " + grupo_ + ", 4, 0)", "",
          "select count(*) from integrante where clienteid = " + solicitud_, "1"},
         {exs_, Expediente(activo_, {{"clave", "''"}, {"usuario", "''"}, {"estatusclienteid", "1"},
                                     {"fechasolicitud", "current_date"}}, "icliente")}});
  const std::string nuevo = Scalar("select max(clienteid) from cliente");
  Corre({{ofc_, NuevaLinea(nuevo), "es una SOLICITUD"},
         {gru_, "select iintegrante(" + nuevo + ", " + grupo_ + ", 8, 0)", "es una SOLICITUD"}});
  EXPECT_EQ(SinCaso({"lineaprestamo", "cliente(estatusclienteid)"},
                    {"no se le puede abrir", "antes de abrirle", "que debe cancelar"}),
            std::vector<std::string>{});
  EXPECT_EQ(SinCaso({"integrante", "cliente(estatusclienteid)"}, {"no se integra al grupo", "antes de integrarlo"}),
            std::vector<std::string>{});
}

// A file written already accepted, applied for two months ago: it was an
// application until the day it was saved, so the months before count it
// nowhere (a closed month's count stays what it read) and this month's
// counts it once.
TEST_F(EstatusSocioTest, AFileWrittenAcceptedCountsFromTheDayItIsSaved) {
  const std::string mes = "date_trunc('month', current_date) - interval '2 months'";
  const std::string y = Scalar("select extract(year from " + mes + ")::int");
  const std::string m = Scalar("select extract(month from " + mes + ")::int");
  const auto conteo = [&](const std::string& anio, const std::string& periodo) {
    return std::stoi(Scalar("select sum(socios) from fconteosucursal(" + anio + ", " + periodo + ")"));
  };
  const std::string ya = Scalar("select extract(year from current_date)::int");
  const std::string hoy = Scalar("select extract(month from current_date)::int");
  const int antes = conteo(y, m), ahora = conteo(ya, hoy);
  Corre({{exs_, Expediente(activo_, {{"clave", "''"}, {"usuario", "''"}, {"estatusclienteid", "2"},
                                     {"fechasolicitud", "(" + mes + " + interval '9 days')::date"}}, "icliente"),
          "", "select string_agg(h.estatusclienteid || '@' || (h.fecha = current_date), ' ' order by h.fecha) "
              "from clienteestatus h where h.clienteid = (select max(clienteid) from cliente)", "1@false 2@true"}});
  EXPECT_EQ(conteo(y, m), antes);
  EXPECT_EQ(conteo(ya, hoy), ahora + 1);
}

// The counts of members at a date, by period: the R24 counts
// (fconteosucursal, over the branches), the entity state's "SOCIOS
// ACTIVOS AL" (finformeclientesxml), the risk matrix's members
// (fmatrizentidadxml, the total of its first table) and the files at the
// period's last day in SOCIO ACTIVO (rexpedientesf). A member of 400 days
// left on the 15th of last month and is readmitted today through his file:
// counted two months ago, not last month, again this month, and the four
// agree each time.
TEST_F(EstatusSocioTest, AMemberReadmittedCountsFromTheDayHeCameBack) {
  const std::string socio = Socio("ES-VUELVE", 2);
  Exec("insert into clienteestatus(clienteid, estatusclienteid, fecha, usuario) values (" + socio +
       ", 3, (date_trunc('month', current_date) - interval '1 month' + interval '14 days')::date, 'ADM')");
  Exec("update cliente set estatusclienteid = 3 where clienteid = " + socio);
  EXPECT_EQ(SeguridadTest::Corre(exs_, Expediente(socio, {{"estatusclienteid", "2"}})), "");
  EXPECT_EQ(Scalar("select string_agg(estatusclienteid::text, ' ' order by fecha, clienteestatusid) "
                   "from clienteestatus where clienteid = " + socio),
            "2 3 2");
  EXPECT_EQ(Scalar("select count(*) from clienteestatus where fecha = current_date and clienteid = " + socio), "1");

  std::vector<int> socios;
  for (int atras : {2, 1, 0}) {
    const std::string mes = "date_trunc('month', current_date) - interval '" + std::to_string(atras) + " months'";
    const std::string y = Scalar("select extract(year from " + mes + ")::int");
    const std::string m = Scalar("select extract(month from " + mes + ")::int");
    const std::string fin = "(" + mes + " + interval '1 month' - interval '1 day')::date";
    SCOPED_TRACE(y + "-" + m);
    const std::string conteo = Scalar("select sum(socios) from fconteosucursal(" + y + ", " + m + ")");
    EXPECT_EQ(Scalar("select substring(xml from 'SOCIOS ACTIVOS AL [0-9/]+</td><td align=\"right\">([0-9]+)') "
                     "from finformeclientesxml(0, " + y + ", " + m + ")"),
              conteo);
    EXPECT_EQ(Scalar("select sum(t[1]::int) from regexp_matches((select substring(string_agg(texto, '') from "
                     "'TIPO DE SOCIO(.*?)NACIONALIDAD') from fmatrizentidadxml(0, " + y + ", " + m + ")), "
                     "'<b>([0-9]+)</b>', 'g') t"),
              conteo);
    EXPECT_EQ(Scalar("select count(*) from rexpedientesf(0, " + fin + ", -1, 2, '', -1)"), conteo);
    EXPECT_EQ(Scalar("select estatus from rexpedientesf(0, " + fin + ", -1, -1, '', -1) where clave = 'ES-VUELVE'"),
              atras == 1 ? "BAJA" : "SOCIO ACTIVO");
    socios.push_back(std::stoi(conteo));
  }
  EXPECT_EQ(socios[0] - socios[1], 1);
  EXPECT_EQ(socios[2] - socios[1], 1);
}

}  // namespace
