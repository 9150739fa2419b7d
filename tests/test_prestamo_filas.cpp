// A loan's rows, whoever writes them with psql: a loan written by INSERT
// (a copy, a renewal, a restructure, a tranche given back) is held as the
// loan window's save is; a guarantor is a named person other than the
// borrower, counted once, and a loan's guarantors and guarantees change
// only while it is open; a pledged contract keeps its member; every payout
// asks that the member is a SOCIO ACTIVO; a payout whose renewal is
// authorised is not undone; an authorised, cancelled or rejected loan is
// not deleted, and a cancelled or rejected one keeps its terms. The
// writers of each rule's tables, and of what it reads, are read off the
// catalogue and each has its case. Each call is committed alone by a role
// that holds its module; a refusal leaves every table it aims at as it was.
//
// The demo's loans: 1 a request of member 1 (COM, 25,000.00, guarantors
// member 2 and ROSA MARIA), 2 current for member 1 (IND-01-000001,
// 18,000.00), 3 authorised for member 2 (COM-01-000001, 12,500.00, for a
// payment order, guarantor ROSA MARIA). COM asks one guarantor, IND one,
// GRP none; IND lends up to 100,000.00, GRP from 2,000.00 to 30,000.00.
#include <gtest/gtest.h>

#include <map>

#include "seguridad_fixture.h"
#include "support/escritores.h"

namespace {

class PrestamoFilasTest : public CajaSeguridadTest {
 protected:
  void SetUp() override {
    CajaSeguridadTest::SetUp();
    for (const char* p : {"o", "z", "r", "g", "t", "pa", "ya", "ka", "va", "ges"}) roles_.push_back(p + DbName());
    // The loan officer (501), the authoriser (501, 505), renewals and
    // restructures (511, 512), the groups (201), the treasury (401).
    CreaUsuario("OFC", roles_[0], kClaveUsuario, {{501, 1}});
    CreaUsuario("AUT", roles_[1], kClaveUsuario, {{501, 1}, {505, 1}});
    CreaUsuario("REN", roles_[2], kClaveUsuario, {{511, 1}, {512, 1}});
    CreaUsuario("GRU", roles_[3], kClaveUsuario, {{201, 1}});
    CreaUsuario("TES", roles_[4], kClaveUsuario, {{401, 1}});
    // The loan products (500), the collectors' assignment (809), the
    // write-offs (518) and the investments' maturities (700).
    CreaUsuario("PRD", roles_[5], kClaveUsuario, {{500, 1}});
    CreaUsuario("ASG", roles_[6], kClaveUsuario, {{809, 1}});
    CreaUsuario("CAS", roles_[7], kClaveUsuario, {{518, 1}});
    CreaUsuario("VEN", roles_[8], kClaveUsuario, {{700, 1}});
    Exec("insert into productop(clave, descripcion, clasificacionproductoid, aceptadepositos, aceptaretiros, "
         "autorizacionretiro, tasa, plazodefault) values ('AA', 'PRUEBA AHORRO ACREDITADOS', 1, 1, 1, 0, 0, 0)");
    aa1_ = Contrato("1");
    aa2_ = Contrato("2");
    ofc_ = Psql(roles_[0], kClaveUsuario);
    aut_ = Psql(roles_[1], kClaveUsuario);
    ren_ = Psql(roles_[2], kClaveUsuario);
    gru_ = Psql(roles_[3], kClaveUsuario);
    tes_ = Psql(roles_[4], kClaveUsuario);
    prd_ = Psql(roles_[5], kClaveUsuario);
    asg_ = Psql(roles_[6], kClaveUsuario);
    cas_ = Psql(roles_[7], kClaveUsuario);
    ven_ = Psql(roles_[8], kClaveUsuario);
    // The administrator (102) and the member file (200).
    adm_ = Psql(admin_, kClaveAdmin);
    exp_ = Psql(usuario_, kClaveUsuario);
  }
  void TearDown() override {
    CajaSeguridadTest::TearDown();
    PGconn* a = AdminConnection();
    for (const std::string& rol : roles_) PQclear(PQexec(a, ("DROP ROLE IF EXISTS " + rol).c_str()));
    PQfinish(a);
  }
  std::string Contrato(const std::string& socio) {
    return Scalar("select icontrato(1, 'ADM', 'AA', 0, " + socio +
                  ", 'ADM', 0, 0, current_date, current_date, 0, 0, 0, current_date, 0, 0, 0, 1)");
  }
  // A loan stored directly (as an earlier version left it): 6 monthly
  // instalments at 2.125 %, delivered today; its id.
  std::string Prestamo(const std::string& producto, const std::string& socio, int estatus,
                       const std::string& numero, const std::string& monto, const std::string& grupo = "1",
                       const std::string& integrante = "0") {
    return Scalar(
        "insert into prestamo(sucursalid, producto, usuario, gestor, promotor, clienteid, grupoid, integranteid, "
        "estatus, finalidad, condicionpago, tasaid, monto, noamortizaciones, tasanormal, tasamoratorio, periododias, "
        "fechaentrega, fechaprimerpago, fecha, nosolicitud, noprestamo) values (1, '" + producto +
        "', 'ADM', 'ADM', 'ADM', " + socio + ", " + grupo + ", " + integrante + ", " + std::to_string(estatus) +
        ", 1, 1, 1, " + monto + ", 6, 2.125, 4.25, 30, current_date, (current_date + interval '1 month')::date, "
        "current_date, nextval('prestamo_prestamoid_seq'), '" + numero + "') returning prestamoid");
  }
  void Aval(const std::string& prestamo, const std::string& socio, const std::string& nombre,
            const std::string& paterno) {
    Exec("insert into aval(prestamoid, clienteid, nombre, paterno) values (" + prestamo + ", " + socio + ", '" +
         nombre + "', '" + paterno + "')");
  }
  // A new loan as the loan window saves it (a request of 12 monthly
  // instalments at 3 %).
  static std::string Nuevo(const std::string& producto, const std::string& socio, const std::string& gestor,
                           const std::string& grupo, const std::string& integrante, const std::string& monto) {
    return "select iprestamo('" + producto + "', '" + gestor + "', 'OFC', " + grupo + ", " + integrante + ", " +
           socio + ", 1, 1, 1, 1, '', 12, 3, 6, current_date, current_date + 360, current_date + 30, 0, 30, 0, 0, "
           "0, 0, 0, 0, 0, '', 0, 0, '', 0, 1, 0, 'OFC', " + monto + ", current_date, 77, 0, '', '', '', '', '', "
           "'', 1, 0, 0, '', '', '', '', 0, 1, 0, 0, '', '', 0)";
  }
  // The loan window's save of loan `id` as sprestamo reads it, with the
  // given columns replaced.
  static std::string Guardado(const std::string& id, const std::map<std::string, std::string>& cambios) {
    static const char* const columnas[] = {
        "prestamoid", "producto", "gestor", "usuario", "grupoid", "integranteid", "clienteid", "estatus",
        "finalidad", "condicionpago", "fondeoid", "noprestamo", "noamortizaciones", "tasanormal",
        "tasamoratorio", "fechaentrega", "fechavencimiento", "fechaprimerpago", "expedientecompleto",
        "periododias", "meses", "diapago", "quincenal", "garantialiquida", "calificacionscoring", "pagosgracia",
        "seguro", "polizaseguro", "aseguradoraid", "domiciliado", "cuentadomiciliacion", "montoseguro", "ciclo",
        "calificacionburo", "promotor", "monto", "fecha", "nosolicitud", "tipointegranteid",
        "clientefinanciera", "lineafinanciera", "disposicionfinanciera", "contratofinanciera", "destino",
        "observaciones", "noministraciones", "creditorelacionado", "relacionadoid", "relacionadocon",
        "tiporelacion", "riesgocon", "tiporiesgo", "comisionapertura", "tasaid", "puntos", "cargoadicional",
        "referenciapago", "segurogarantia", "lineaprestamoid"};
    std::string sql = "select uprestamo(";
    for (size_t i = 0; i < std::size(columnas); ++i) {
      auto c = cambios.find(columnas[i]);
      sql += (i ? ", " : "") + (c == cambios.end() ? std::string("p.") + columnas[i] : c->second);
    }
    return sql + ") from sprestamo(" + id + ") p";
  }
  static std::string Estatus(const std::string& id, int estatus) {
    return "select uprestamoestatus(" + id + ", '', " + std::to_string(estatus) + ", 'DICTAMEN')";
  }
  // The cash desk's payout of the whole loan into the member's AA contract.
  static std::string Dispersa(const std::string& id, const std::string& socio, const std::string& aa,
                              const std::string& monto) {
    return "select * from fdispersacredito(utransaccionid(1), " + socio + ", 0, " + aa +
           ", 'CJR', current_date, 'AA', " + monto + ", 0, " + id + ", " + monto + ")";
  }
  static std::string OrdenPago(const std::string& id, const std::string& socio, const std::string& monto) {
    return "select * from fdispersacreditoopbancomer(0, " + socio + ", 0, 0, 'TES', current_date, 'AA', " + monto +
           ", 0, " + id + ", " + monto + ", 1)";
  }
  // The products window's save of loan product `clave` as sproductoa
  // reads it (`funcion`: iproductoac for a new one), with the given
  // columns replaced.
  std::string Producto(const char* funcion, const std::string& clave, const std::map<std::string, std::string>& cambios) {
    std::string sql = std::string("select ") + funcion + "(";
    const auto columnas = Rows("select attname from pg_attribute where attrelid = 'productoa'::regclass "
                               "and attnum > 0 and not attisdropped order by attnum");
    for (size_t i = 0; i < columnas.size(); ++i) {
      auto c = cambios.find(columnas[i][0]);
      sql += (i ? ", " : "") + (c == cambios.end() ? "a." + columnas[i][0] : c->second);
    }
    return sql + ") from sproductoa('" + clave + "') a";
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
  // A payment of `total` in cash on loan `id` at the till.
  std::string Abono(const std::string& id, const std::string& socio, const std::string& total) {
    const std::string tr = Transaccion();
    return "begin; select * from fabonoprestamo(" + tr + ", " + socio + ", 0, 0, " + id +
           ", 'CJR', current_date, 0, 0, 0, 0, " + total + ", " + total + ", 0, 0, 0, 0, 0, ''); "
           "select itabulacion(1, 4, " + total + " / 100, 100, " + total + ", '', '', '', " + tr + "); commit";
  }
  std::string UltimoFolio() { return Scalar("select numero from folio where tipo = 1 order by folioid desc limit 1"); }
  static std::string CancelaDispersion(const std::string& folio) {
    return "select * from fcanceladispercion(current_date, 'CJR', " + folio + ", 'ERROR DE CAPTURA', 'CJR')";
  }
  static std::string CancelaFolio(const std::string& folio) {
    return "select * from fcancelafolio(current_date, 'CJR', " + folio + ", 'ERROR DE CAPTURA', 'CJR')";
  }
  std::string Transferencia(const std::string& prestamo) {
    return Scalar("select movibancoid from dispersion where prestamoid = " + prestamo + " order by dispersionid limit 1");
  }
  std::string Ultimo() { return Scalar("select max(prestamoid) from prestamo"); }

  // Every row the attempts aim at.
  std::string Tablas() {
    return Scalar(
        "select md5(string_agg(t, '|' order by t)) from ("
        " select 'p' || p::text from prestamo p union all"
        " select 'e' || e::text from prestamoestatuscambio e union all"
        " select 'v' || v::text from aval v union all"
        " select 'g' || g::text from garantia g union all"
        " select 'n' || n::text from ministracion n union all"
        " select 'i' || i::text from integrante i union all"
        " select 'd' || d::text from dispersion d union all"
        " select 'a' || a::text from amortizacion a union all"
        " select 'm' || m::text from movimientoahorro m union all"
        " select 'c' || c::text from contrato c union all"
        " select 'r' || r::text from movibancor r union all"
        " select 'f' || f::text from folio f) x(t)");
  }
  struct Paso {
    PGconn* quien;
    std::string sql;
    std::string error;  // "" when the call goes through
  };
  // Each call committed alone; a refusal says its words and leaves every
  // table as it was. The calls are kept for the walk of the catalogue.
  void Pasos(const std::vector<Paso>& pasos) {
    for (const Paso& p : pasos) {
      SCOPED_TRACE(p.sql);
      const std::string antes = Tablas();
      const std::string e = SeguridadTest::Corre(p.quien, p.sql);
      if (!e.empty()) SeguridadTest::Corre(p.quien, "rollback");
      llamadas_.push_back({p.sql, e});
      if (p.error.empty()) {
        EXPECT_EQ(e, "");
      } else {
        EXPECT_NE(e.find(ToLatin1(wxString::FromUTF8(p.error))), std::string::npos) << e;
        EXPECT_EQ(Tablas(), antes);
      }
    }
  }
  // The officer's hand on a request's table (its editor): the table built,
  // its last instalment saved as it stands, removed and typed again as it
  // was. Each writes the loan (its maturity follows the table).
  void ManoEnLaTabla(const std::string& prestamo) {
    Pasos({{ofc_, "select count(*) from samortizacionregenerar(" + prestamo + ")", ""}});
    const auto a = Rows("select amortizacionid, fecha, numero, monto, interes from amortizacion where prestamoid = " +
                        prestamo + " order by numero desc limit 1")[0];
    const std::string valores = prestamo + ", '" + a[1] + "', " + a[2] + ", " + a[3] + ", " + a[4] + ")";
    Pasos({{ofc_, "select uamortizacion(" + a[0] + ", " + valores, ""},
           {ofc_, "select * from damortizacion(" + a[0] + ")", ""},
           {ofc_, "select * from iamortizacion(" + valores, ""}});
  }
  // The writers of `tablas` that no step reached the rule with, taken or
  // refused in the rule's `palabras`.
  std::vector<std::string> SinCaso(const std::vector<std::string>& tablas, const std::vector<std::string>& palabras) {
    return FaltanCasos(Rows(SqlEscritores(tablas)), llamadas_, palabras);
  }

  // Loan 3 paid out by a payment order, and a COM loan of member 1 paid out
  // at the cash desk (10,000.00), each renewed and its renewal authorised.
  void RenovacionesAutorizadas() {
    caja_ = Prestamo("COM", "1", 2, "COM-09-000010", "10000");
    Aval(caja_, "0", "ROSA", "GARCIA");
    Pasos({{psql_, Dispersa(caja_, "1", aa1_, "10000"), ""}});
    folio_ = UltimoFolio();
    Pasos({{tes_, OrdenPago("3", "2", "12500"), ""}});
    transferencia_ = Transferencia("3");
    Pasos({{ren_, "select renovar(" + caja_ + ", '')", ""}});
    renovacionCaja_ = Ultimo();
    Pasos({{ren_, "select renovar(3, '')", ""}});
    renovacionOrden_ = Ultimo();
    Pasos({{aut_, Estatus(renovacionCaja_, 2), ""}, {aut_, Estatus(renovacionOrden_, 2), ""}});
  }

  std::vector<std::string> roles_;
  std::vector<Llamada> llamadas_;
  std::string aa1_, aa2_, caja_, folio_, transferencia_, renovacionCaja_, renovacionOrden_;
  PGconn *ofc_ = nullptr, *aut_ = nullptr, *ren_ = nullptr, *gru_ = nullptr, *tes_ = nullptr, *prd_ = nullptr,
         *asg_ = nullptr, *cas_ = nullptr, *ven_ = nullptr, *adm_ = nullptr, *exp_ = nullptr;
};

// Every writer that inserts or deletes a loan holds what the loan window's
// save holds: a copy of a group loan names the borrower's own line in the
// group (one removed since is refused, one still there is kept), a copy
// leaves out a collector who no longer collects, a renewal and a
// restructure stay within the product's limits; a loan is deleted only as
// a request never ruled on, and a cancelled or rejected loan keeps its
// terms; a payout whose renewal is authorised is not undone, by the cash
// desk or the treasury, until the renewal is cancelled by its ruling.
TEST_F(PrestamoFilasTest, ALoanWrittenByInsertIsHeldAsItsSaveIs) {
  // Group LAS ROSAS: member 1 (line I1, number 1) and member 2 (line I2,
  // number 2, then 3), joined by the groups window. A GRP request of
  // member 1 was rejected; one of member 2 is a request.
  const std::string grupo = Scalar("insert into grupo(grupoid, sucursalid, nombre, horapago) values (50, 1, "
                                   "'LAS ROSAS', '10:00') returning grupoid");
  Pasos({{gru_, "select iintegrante(1, 50, 1, 1)", ""}, {gru_, "select iintegrante(2, 50, 2, 1)", ""}});
  const std::string i1 = Scalar("select integranteid from integrante where grupoid = 50 and clienteid = 1");
  const std::string i2 = Scalar("select integranteid from integrante where grupoid = 50 and clienteid = 2");
  Pasos({{gru_, "select uintegrante(" + i2 + ", 2, 50, 3, 1)", ""}});
  const std::string rechazado = Prestamo("GRP", "1", 7, "", "3000", grupo, i1);
  const std::string grupal = Prestamo("GRP", "2", 1, "", "3000", grupo, i2);
  // A collector, GES, made by the administrator and handed loan 2, who
  // then loses the collection module (801).
  const std::string ges = "ges" + DbName();
  Pasos({
      {adm_, "select iusuarioc('GES', 1, 0, 4, '1101-01-001', '" + ges + "', 'GESTOR', 0, 0, current_date, 1)", ""},
      {adm_, "select ipermisomodulo('GES', 801, 1)", ""},
      {adm_, "select ipermisomoduloc('GES')", ""},
      {asg_, "select uprestamogestor(2, 'ASG', 'GES')", ""},
  });
  const std::string cobranza = Scalar("select permisomoduloid from permisomodulo where serie = 'GES' and moduloid = 801");
  // IND lends up to 10,000.00 now: loan 2's 18,000.00 is past it.
  Pasos({
      {adm_, "select upermisomodulo(" + cobranza + ", 0)", ""},
      {prd_, Producto("uproductoac", "IND", {{"montofinal", "10000"}}), ""},
  });

  Pasos({
      // Only the rejected loan names I1, so member 1 leaves the group; a
      // copy of that loan would name a line that is no longer there.
      {gru_, "select dintegrante(" + i1 + ")", ""},
      {ofc_, "select iprestamocopiar(" + rechazado + ", '')",
       "El socio SJ000100 no es integrante del grupo LAS ROSAS (no existe el integrante " + i1 + ")"},
      {ofc_, Nuevo("GRP", "1", "", grupo, i1, "3000"), "no es integrante del grupo LAS ROSAS"},
      {ofc_, Nuevo("GRP", "1", "", grupo, i2, "3000"), "se registra con su propio integrante"},
      {ofc_, Nuevo("IND", "1", "GES", "1", "0", "3000"), "no tiene el módulo de Gestión de cobranza"},
      // The renewal and the restructure are new loans of the product.
      {ren_, "select renovar(2, '')", "El monto 18,000.00 del préstamo pasa del Monto Final del producto IND (10,000.00)"},
      {ren_, "select reestructurar(2, '')", "pasa del Monto Final del producto IND (10,000.00)"},
  });
  // The sound copies: a group loan with its member still in the group,
  // and loan 2, within IND's limits again, without the collector who no
  // longer collects.
  Pasos({{prd_, Producto("uproductoac", "IND", {{"montofinal", "100000"}}), ""}});
  Pasos({{ofc_, "select iprestamocopiar(" + grupal + ", '')", ""}});
  EXPECT_EQ(Scalar("select grupoid || ' ' || integranteid || ' ' || clienteid || ' ' || estatus from prestamo "
                   "where prestamoid = " + Ultimo()),
            grupo + " " + i2 + " 2 1");
  Pasos({{ofc_, "select iprestamocopiar(2, '')", ""}});
  EXPECT_EQ(Scalar("select '[' || gestor || '] ' || monto from prestamo where prestamoid = " + Ultimo()),
            "[] 18000.00");

  // What a deletion takes and what stays: loan 1 authorised and sent back
  // to request has a history; rejected and authorised loans are ruled on.
  Pasos({
      {aut_, Estatus("1", 2), ""},
      {aut_, Estatus("1", 1), ""},
      {ofc_, "select dprestamo(1)", "ya fue dictaminado y su historial queda: no se elimina"},
      {ofc_, "select dprestamo(3)",
       "El préstamo COM-01-000001 está AUTORIZADO: no se elimina; se cancela o se rechaza con su dictamen"},
      {ofc_, "select dprestamo(" + rechazado + ")", "está RECHAZADO: queda como registro de su dictamen"},
      {ofc_, Guardado(rechazado, {{"monto", "9000"}}),
       "está RECHAZADO: queda como se dictaminó, sin cambiar su monto"},
      {ofc_, Guardado(rechazado, {{"noamortizaciones", "12"}, {"tasanormal", "0.5"}}),
       "sin cambiar sus tasas, su plazo"},
      {ofc_, Guardado(rechazado, {{"observaciones", "'SIN CAPACIDAD DE PAGO'"}}), ""},
      {ofc_, Nuevo("IND", "1", "", "1", "0", "3000"), ""},
  });
  const std::string nueva = Ultimo();
  Pasos({{ofc_, "select dprestamo(" + nueva + ")", ""}});
  EXPECT_EQ(Count("from prestamo where prestamoid = " + nueva), 0);
  EXPECT_EQ(Count("from prestamoestatuscambio where prestamoid = 1"), 2);

  // A payout whose renewal is authorised stays, at the cash desk and at
  // the treasury; the renewal cancelled by its ruling, it is undone.
  RenovacionesAutorizadas();
  Pasos({
      {psql_, CancelaDispersion(folio_),
       "El préstamo COM-09-000010 tiene autorizada su renovación (préstamo COM-01-0000"},
      {psql_, CancelaFolio(folio_), "no es de los que cancela esta función"},
      {tes_, "select pcancelamovibanco(" + transferencia_ + ")",
       "El préstamo COM-01-000001 tiene autorizada su renovación"},
      {aut_, Estatus(renovacionCaja_, 5), ""},
      {aut_, Estatus(renovacionOrden_, 5), ""},
      {psql_, CancelaDispersion(folio_), ""},
      {tes_, "select pcancelamovibanco(" + transferencia_ + ")", ""},
  });
  EXPECT_EQ(Scalar("select string_agg(estatus::text, ' ' order by prestamoid) from prestamo where prestamoid in (3, " +
                   caja_ + ")"),
            "5 5");

  // What else the rule reads, each written by its own window and taken.
  // GES, deactivated, is no collector at all. A new file is an applicant's,
  // who is lent nothing; member 2's file saved as it stands. A credit line
  // opened and cancelled, a product made and removed, a request's tranche
  // written, moved and removed, a payment on loan 2, a request's table
  // rebuilt, loan 2 written off.
  Pasos({
      {adm_, "select dpermisomodulo(" + cobranza + ")", ""},
      {adm_, "select uusuarioc('GES', 1, 0, 4, '1101-01-001', '" + ges + "', 'GESTOR', 0, 0, current_date, 0)", ""},
      {ofc_, Nuevo("IND", "1", "GES", "1", "0", "3000"), "está dado de baja: no puede ser gestor"},
      {exp_, Expediente("2", {}), ""},
      {exp_, Expediente("2", {{"clave", "''"}, {"usuario", "''"}, {"estatusclienteid", "1"}, {"nosolicitud", "0"},
                              {"curp", "''"}, {"rfc", "''"}}, "icliente"),
       ""},
  });
  const std::string solicitante = Scalar("select max(clienteid) from cliente");
  Pasos({
      {ofc_, Nuevo("IND", solicitante, "", "1", "0", "3000"), "antes de abrirle un préstamo"},
      {ofc_, "select ilineaprestamo('IND', 'OFC', 'OFC', 1, 1, '', 12, 3, 6, current_date, current_date + 360, "
             "current_date + 30, 30, 'OFC', 5000, current_date, 0, '')", ""},
  });
  const std::string linea = Scalar("select max(lineaprestamoid) from lineaprestamo");
  const std::string padre = Prestamo("IND", "1", 1, "", "5000"), tramo = Prestamo("IND", "1", 1, "", "2000");
  Pasos({
      {ofc_, "select ulineaprestamo(l.lineaprestamoid, l.producto, l.gestor, l.capturista, l.clienteid, 5, "
             "l.nocontrato, l.nodisposiciones, l.tasanormal, l.tasamoratorio, l.fechaentrega, l.fechavencimiento, "
             "l.fechaprimerpago, l.periododias, l.promotor, l.monto, l.fecha, l.nosolicitud, l.observaciones) "
             "from slineaprestamo(" + linea + ") l", ""},
      {prd_, Producto("iproductoac", "IND", {{"clave", "'IN2'"}}), ""},
      {prd_, "select dproductoac('IN2')", ""},
      {ofc_, "select iministracion(" + tramo + ", 1, current_date, 2000, 2, " + padre + ")", ""},
  });
  const std::string ministracion = Scalar("select ministracionid from ministracion where prestamoid = " + tramo);
  Pasos({
      {ofc_, "select * from uministracion(" + ministracion + ", " + tramo + ", 1, current_date + 5, 2000, 2, 0, " +
                 padre + ")", ""},
      {ofc_, "select * from dministracion(" + ministracion + ")", ""},
      {psql_, Abono("2", "1", "500"), ""},
      {ofc_, "select count(*) from samortizacionregenerar(" + padre + ")", ""},
      {cas_, "select uprestamocastigo(2, 'CAS', '', current_date)", ""},
  });
  ManoEnLaTabla(padre);

  // The rule reads the loan's status, payments and payouts (a deletion),
  // its tranches (a tranche given back), the member's status, the product's
  // limits, the group's lines, the credit lines and the collector's user
  // and modules. The history a deletion reads is written with the status
  // moves.
  EXPECT_EQ(SinCaso({"prestamo()", "prestamo(estatus)", "abono", "dispersion", "ministracion",
                     "cliente(estatusclienteid)", "productoa(montoinicial montofinal plazomaximo)", "integrante",
                     "lineaprestamo", "usuario(activo)", "permisomodulo"},
                    {"no es integrante del grupo", "se registra con su propio integrante", "no puede ser gestor",
                     "No existe el gestor", "del Monto Inicial", "del Monto Final", "del Plazo Máximo",
                     "no se le puede abrir", "antes de abrirle", "línea", "no se elimina", "no se puede eliminar",
                     "queda como registro de su dictamen", "queda como se dictaminó", "tiene autorizada su renovación"}),
            std::vector<std::string>{});
}

// A guarantor is a named person other than the borrower, registered once;
// only such guarantors count for the product's number ("No. Avales") and
// go with a copy; the rows of a paid-out loan stay (a guarantor's phones
// excepted), and a pledge is of the borrower's contracts. The sound paths:
// a copy, a renewal and a restructure of loan 2, and a tranche whose payout
// is undone, take the one real guarantor of rows an earlier version left.
TEST_F(PrestamoFilasTest, AGuarantorIsAnotherNamedPersonCountedOnce) {
  auto iaval = [](const std::string& prestamo, const std::string& socio, const std::string& nombre,
                  const std::string& paterno) {
    return "select iaval(0, " + prestamo + ", " + socio + ", 0, '" + nombre + "', '" + paterno +
           "', '', '', '', '', '', '', 0, '', '', '', '', 0, 0, '', '', 0, 0, 0, '', '', 0, 0, 0, '')";
  };
  auto uaval = [this](const std::string& avalid, const std::string& socio, const std::string& nombre,
                      const std::string& celular) {
    return Scalar("select format('select uaval(%s, %s, %s, %s, %s, %L, %L, %L, %L, %L, %L, %L, %L, %s, %L, %L, %L, "
                  "%L, %s, %s, %L, %L, %s, %s, %s, %L, %L, %s, %s, %s, %L)', a.avalid, a.empresaid, a.prestamoid, " +
                  socio + ", a.tipoviviendaid, " + nombre + ", a.paterno, a.materno, a.calle, a.noext, a.noint, "
                  "a.entrecalles, a.referenciadomicilio, a.cp, a.telefonocasa, a.telefonotrabajo, " + celular +
                  ", a.telefonorecados, a.tienetrabajo, a.negociopropio, a.horariotrabajo, a.horariodomicilio, "
                  "a.ingresomensual, a.ingresoextra, a.gastomensual, a.observaciones, a.parentesco, a.coloniaid, "
                  "a.municipioid, a.estadoid, a.rfc) from aval a where a.avalid = " + avalid);
  };
  auto igarantia = [](const std::string& prestamo, const std::string& contrato) {
    return "select igarantia(" + prestamo + ", 1, " + contrato +
           ", 0, '', '', '', '', 0, 0, '', '', 0, 1000, '', '', '', '1900-01-01', '1900-01-01')";
  };
  // A COM loan of member 1 authorised with no guarantor yet.
  const std::string com = Prestamo("COM", "1", 2, "COM-09-000020", "6000");
  // Loan 2 (current) carries what an earlier version let in: the borrower
  // as his own guarantor, a blank row, and ROSA GARCIA twice, and a pledge
  // of his contract.
  Exec("delete from aval where prestamoid = 2");
  Exec("delete from garantia where prestamoid = 2");
  Aval("2", "1", "MARIA GUADALUPE", "PEREZ");
  Aval("2", "0", "", "");
  Aval("2", "0", "ROSA", "GARCIA");
  Aval("2", "0", "rosa ", "garcia");
  const std::string avalVivo = Scalar("select max(avalid) from aval where prestamoid = 2");
  const std::string garantiaVivo = Scalar("insert into garantia(prestamoid, tipogarantiaid, contratoid, valor) values "
                                          "(2, 1, " + aa1_ + ", 1000) returning garantiaid");

  Pasos({
      // The borrower, by member or by name; a row with no name.
      {aut_, iaval(com, "1", "MARIA GUADALUPE", "PEREZ"), "El aval socio SJ000100 es el acreditado del préstamo "
                                                           "COM-09-000020: un aval es otra persona"},
      {aut_, iaval(com, "0", "Maria Guadalupe", "Perez  Lopez"), "es el acreditado del préstamo COM-09-000020"},
      {aut_, iaval(com, "0", "", ""), "El aval del préstamo COM-09-000020 no tiene nombre"},
      {psql_, Dispersa(com, "1", aa1_, "6000"), "El producto COM pide 1 aval y el préstamo COM-09-000020 tiene 0"},
      {aut_, iaval(com, "2", "JUAN CARLOS", "MUNOZ"), ""},
      {aut_, iaval(com, "2", "JUAN CARLOS", "MUNOZ"), "El socio SJ000101 ya es aval del préstamo COM-09-000020: "
                                                       "cada aval se registra una vez"},
      {aut_, iaval(com, "0", "Rosa", "Garcia"), ""},
      {aut_, iaval(com, "0", "ROSA", " GARCIA"), "ROSA  GARCIA ya es aval del préstamo COM-09-000020"},
  });
  const std::string rosa = Scalar("select max(avalid) from aval where prestamoid = " + com);
  Pasos({
      {aut_, uaval(rosa, "1", "'MARIA GUADALUPE'", "a.celular"), "es el acreditado del préstamo COM-09-000020"},
      {aut_, uaval(rosa, "0", "''", "a.celular"), "no tiene nombre"},
      {aut_, uaval(rosa, "0", "'ROSA MARIA'", "a.celular"), ""},
      {aut_, igarantia(com, aa2_), "no es del socio del préstamo COM-09-000020"},
      // A paid-out loan's rows stay; how to reach its guarantor does not.
      {aut_, iaval("2", "2", "JUAN CARLOS", "MUNOZ"), "está VIGENTE: ya no se le agregan avales"},
      {aut_, uaval(avalVivo, "0", "'LUCIA'", "a.celular"), "está VIGENTE: sus avales ya no cambian de persona"},
      {aut_, "select * from daval(" + avalVivo + ")", "está VIGENTE: sus avales no se eliminan"},
      {aut_, igarantia("2", aa1_), "está VIGENTE: ya no se le agregan garantías"},
      {aut_, Scalar("select format('select ugarantia(%s, %s, %s, %s, %s, %L, %L, %L, %L, 5, %s, %L, %L, %s, %s, %L, %L, "
                    "%L, %L, %L)', g.garantiaid, g.prestamoid, g.tipogarantiaid, g.contratoid, g.dato1, "
                    "g.nombrepropietario, g.ubicacion, g.notomo, g.noregistro, g.dato2, g.marca, g.tipo, g.modelo, "
                    "g.valor, g.noserie, g.nomotor, g.nopoliza, g.fechaavaluo, g.ultimoavaluo) from garantia g "
                    "where g.garantiaid = " + garantiaVivo),
       "está VIGENTE: sus garantías ya no cambian"},
      {aut_, "select * from dgarantia(" + garantiaVivo + ")", "está VIGENTE: sus garantías no se liberan"},
      {aut_, uaval(avalVivo, "0", "a.nombre", "'5550001111'"), ""},
      {aut_, igarantia(com, aa1_), ""},
  });
  Pasos({{aut_, "select * from dgarantia(" + Scalar("select max(garantiaid) from garantia where prestamoid = " + com) +
                    ")", ""}});

  // What else the rules read, each written by its own window. COM asking
  // 3 guarantors, the payout counts 2 on COM-09-000020 (JUAN CARLOS and
  // ROSA MARIA); back to 1. A product made and removed; member 1's file
  // saved as it stands, and a new file. A contract of member 1 pledged to
  // the loan stays member 1's, and an investment pledged to it is not
  // paid out at its maturity. A request with its guarantor deleted; the
  // loan saved, its table rebuilt.
  Exec("insert into productop(clave, descripcion, clasificacionproductoid, aceptadepositos, aceptaretiros, "
       "autorizacionretiro, tasa, plazodefault, aplicaisr) values ('TIN', 'PRUEBA INVERSION', 2, 1, 1, 0, 0, 30, 0)");
  const std::string inv = Scalar("select icontrato(1, 'ADM', 'TIN', 0, 1, 'ADM', 0, 0, current_date, current_date, "
                                 "10000, 0, 1, current_date, 0, 0, 0, 4)");
  Pasos({
      {prd_, Producto("uproductoac", "COM", {{"noavales", "3"}}), ""},
      {psql_, Dispersa(com, "1", aa1_, "6000"), "El producto COM pide 3 avales y el préstamo COM-09-000020 tiene 2"},
      {prd_, Producto("uproductoac", "COM", {{"noavales", "1"}}), ""},
      {prd_, Producto("iproductoac", "COM", {{"clave", "'CO2'"}}), ""},
      {prd_, "select dproductoac('CO2')", ""},
      {exp_, Expediente("1", {}), ""},
      {exp_, Expediente("1", {{"clave", "''"}, {"usuario", "''"}, {"estatusclienteid", "1"}, {"nosolicitud", "0"},
                              {"curp", "''"}, {"rfc", "''"}}, "icliente"),
       ""},
      {exp_, "select icontrato(1, 'USR', 'AA', 0, 1, 'USR', 0, 0, current_date, current_date, 0, 0, 0, current_date, "
             "0, 0, 0, 1)", ""},
  });
  const std::string prenda = Scalar("select max(contratoid) from contrato where producto = 'AA'");
  Pasos({
      {aut_, igarantia(com, prenda), ""},
      {exp_, "select ucontrato(c.contratoid, c.sucursalid, c.promotor, c.producto, c.idauxiliar1, 2, c.usuario, "
             "c.idauxiliar2, c.nocontrato, c.fechacontrato, c.fechavencimiento, c.monto, c.tasa, c.accionvencimiento, "
             "c.fechaultimopago, c.valorauxiliar1, c.valorauxiliar2, c.cuentaeje, c.estatuscontratoid) "
             "from scontrato(" + prenda + ") c",
       "no pasa a otro socio mientras la garantía siga vigente"},
      {aut_, igarantia(com, inv), ""},
      {ven_, "select * from fretiroinversion('X', " + inv + ", 'VEN', to_char(current_date, 'DD/MM/YYYY'), 'TIN', "
             "10000, 0, 0, 0, 0)", "garantiza un préstamo: no se puede retirar"},
      {ofc_, Nuevo("IND", "1", "", "1", "0", "3000"), ""},
  });
  const std::string nueva = Ultimo();
  Pasos({
      {ofc_, iaval(nueva, "0", "LUCIA", "HERNANDEZ"), ""},
      {ofc_, "select dprestamo(" + nueva + ")", ""},
      {aut_, Guardado(com, {{"observaciones", "'CON AVALES'"}}), ""},
      {aut_, "select count(*) from samortizacionregenerar(" + com + ")", ""},
  });
  // Loan 2's rows stay through its collector, a payment and its undo.
  Pasos({{asg_, "select uprestamogestor(2, 'ASG', 'ADM')", ""}, {psql_, Abono("2", "1", "500"), ""}});
  Pasos({{psql_, CancelaFolio(Scalar("select numero from folio where tipo = 2 order by folioid desc limit 1")), ""}});

  // Copies of loan 2 take ROSA GARCIA once, and its pledge.
  Pasos({{ofc_, "select iprestamocopiar(2, '')", ""}});
  const std::string copia = Ultimo();
  Pasos({{ren_, "select renovar(2, '')", ""}});
  const std::string renovacion = Ultimo();
  Pasos({{aut_, Estatus(renovacion, 7), ""},
         {cas_, "select uprestamocastigo(2, 'CAS', '', current_date)", ""},
         {ren_, "select reestructurar(2, '')", ""}});
  const std::string reestructura = Ultimo();
  for (const std::string& id : {copia, renovacion, reestructura})
    EXPECT_EQ(Rows("select (select count(*) from aval a where a.prestamoid = p.prestamoid) || ' ' || "
                   "(select string_agg(a.nombre || ' ' || a.paterno, ',') from aval a where a.prestamoid = p.prestamoid) "
                   "|| ' ' || (select count(*) from garantia g where g.prestamoid = p.prestamoid) "
                   "from prestamo p where p.prestamoid = " + id),
              (std::vector<std::vector<std::string>>{{"1 ROSA GARCIA 1"}}))
        << id;

  // A tranche with the same rows, paid out and undone: its new tranche
  // loan takes the one guarantor. The payment order of loan 3 undone
  // leaves its guarantor with the cancelled loan.
  ManoEnLaTabla(Prestamo("COM", "1", 1, "", "5000"));
  const std::string padre = Prestamo("COM", "1", 2, "COM-09-000030", "5000");
  const std::string m1 = Prestamo("COM", "1", 2, "COM-09-000030-M01", "5000");
  Exec("insert into ministracion(prestamoid, noministracion, fecha, monto, estatus, prestamopadreid) values (" + m1 +
       ", 1, current_date, 5000, 2, " + padre + ")");
  Aval(m1, "1", "MARIA GUADALUPE", "PEREZ");
  Aval(m1, "0", "ROSA", "GARCIA");
  Aval(m1, "0", "ROSA", "GARCIA");
  // Paid into a contract of its own: aa1_ pledges 2,000.00 to loan 2's
  // copies by now, and an undo never takes a pledge's money.
  const std::string otra = Contrato("1");
  Pasos({{psql_, Dispersa(m1, "1", otra, "5000"), ""}});
  const std::string folio = UltimoFolio();
  Pasos({{psql_, CancelaFolio(folio), "no es de los que cancela esta función"},
         {psql_, CancelaDispersion(folio), ""},
         {tes_, OrdenPago("3", "2", "12500"), ""}});
  const std::string tramo = Scalar("select prestamoid from ministracion where prestamopadreid = " + padre);
  EXPECT_NE(tramo, m1);
  EXPECT_EQ(Scalar("select string_agg(nombre || ' ' || paterno, ',') from aval where prestamoid = " + tramo),
            "ROSA GARCIA");
  Pasos({{tes_, "select pcancelamovibanco(" + Transferencia("3") + ")", ""}});
  EXPECT_EQ(Scalar("select p.estatus || ' ' || count(a.avalid) from prestamo p join aval a using (prestamoid) "
                   "where p.prestamoid = 3 group by p.estatus"),
            "5 1");

  EXPECT_EQ(SinCaso({"aval", "garantia", "prestamo(estatus clienteid)", "cliente(nombre paterno materno)",
                     "contrato(clienteid estatuscontratoid)", "productoa(noavales)"},
                    {"es el acreditado", "no tiene nombre", "ya es aval", "ya no se le agregan avales",
                     "sus avales ya no cambian", "sus avales no se eliminan", "ya no se le agregan garantías",
                     "sus garantías ya no cambian", "sus garantías no se liberan", "no pasa a otro préstamo",
                     "no pasa a otro socio", "en garantía de un préstamo", "no se da en garantía", "registre los que faltan en sus Avales",
                     "garantiza"}),
            std::vector<std::string>{});
}

// Every payout path asks that the member is a SOCIO ACTIVO: loan 3
// (12,500.00) of member 2 while the file is an applicant's (SOLICITUD) or
// in BAJA is paid out neither by the treasury's payment order nor at the
// cash desk; accepted again, it goes out once, by the payment order.
TEST_F(PrestamoFilasTest, EveryPayoutAsksForAnActiveMember) {
  const std::string saldo = Scalar("select saldoactual from chequera where chequeraid = 1");
  Exec("update cliente set estatusclienteid = 1 where clienteid = 2");
  Pasos({
      {tes_, OrdenPago("3", "2", "12500"),
       "El socio SJ000101 es una SOLICITUD: el préstamo COM-01-000001 no se dispersa hasta que su expediente se "
       "acepte como SOCIO ACTIVO"},
      {psql_, Dispersa("3", "2", aa2_, "12500"), "El socio SJ000101 es una SOLICITUD"},
  });
  Exec("update cliente set estatusclienteid = 3 where clienteid = 2");
  Pasos({
      {tes_, OrdenPago("3", "2", "12500"), "El socio SJ000101 está dado de BAJA: el préstamo COM-01-000001 no se "
                                           "dispersa"},
      {psql_, Dispersa("3", "2", aa2_, "12500"), "está dado de BAJA"},
  });
  Exec("update cliente set estatusclienteid = 2 where clienteid = 2");
  Pasos({{tes_, OrdenPago("3", "2", "12500"), ""}});
  EXPECT_EQ(Scalar("select estatus from prestamo where prestamoid = 3"), "3");
  EXPECT_EQ(Scalar("select saldoactual + 12500 = " + saldo + " from chequera where chequeraid = 1"), "t");
}

}  // namespace
