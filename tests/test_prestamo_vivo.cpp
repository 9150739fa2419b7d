// A loan once paid out, under ordinary users' psql sessions: its schedule,
// tranches, guarantees, guarantors and group member stay as they were
// agreed (a request's are still edited freely, and the loan window's save
// of the paid-out loan still goes through); a pledge is of the borrower's
// contracts; a write-off and a collection action name a real collector, and
// a write-off is dated by the books' rules.
#include <gtest/gtest.h>

#include "data/records/prestamo.h"
#include "seguridad_fixture.h"

namespace {

class PrestamoVivoTest : public SeguridadTest {
 protected:
  void SetUp() override {
    SeguridadTest::SetUp();
    // Each window's module alone: the loan officer (501), the groups (201),
    // the write-off (518) and the collection actions (801).
    CreaUsuario("OFC", Login("o"), kClaveUsuario, {{501, 1}});
    CreaUsuario("GRU", Login("g"), kClaveUsuario, {{201, 1}});
    CreaUsuario("CST", Login("k"), kClaveUsuario, {{518, 1}});
    CreaUsuario("COB", Login("b"), kClaveUsuario, {{801, 1}});
    // A collector, and a user who exists but does not collect.
    Exec("insert into usuario(serie, sucursalid, departamentoid, cuenta, usuarioid, nombre, activo) values "
         "('GS1', 1, 4, '1101-01-001', 'gs1" + DbName() + "', 'GESTOR UNO', 1), "
         "('K80', 1, 4, '1101-01-001', 'k80" + DbName() + "', 'CAJERO SIN COBRANZA', 1)");
    Exec("insert into permisomodulo(serie, moduloid, valor) values ('GS1', 801, 1), ('K80', 301, 1)");

    Exec("insert into productoa(clave, descripcion, tipotablaamortizacion, tasanormal, tasamoratorio, "
         "finalidad) values ('TVI', 'PRUEBA VIVO', 1, 3, 6, 1)");
    Exec("INSERT INTO productop(clave, descripcion, clasificacionproductoid, aceptadepositos, aceptaretiros, "
         "autorizacionretiro, tasa, plazodefault) VALUES ('TAH', 'PRUEBA AHORRO', 1, 1, 1, 0, 2, 0)");
    socio_ = Scalar("select min(clienteid) from cliente");
    // The demo's applicant, accepted here as a member.
    otro_ = Scalar("select max(clienteid) from cliente");
    Exec("update cliente set estatusclienteid = 2 where clienteid = " + otro_);
    contrato_ = Contrato(socio_);
    ajeno_ = Contrato(otro_);

    // Paid out on the 20th of an earlier month, so that a write-off may be
    // dated between the disbursement and today in another month.
    entrega_ = Scalar("select (date_trunc('month', current_date) - interval '1 month' + interval '19 days')::date");
    // Its month is in the books (a January's earlier month is of the year
    // before, which the demo may not hold).
    Exec("insert into periodo(sucursalid, ejercicio, periodo, fechainicial, fechafinal) "
         "select 1, extract(year from d), extract(month from d), d, (d + interval '1 month' - interval '1 day')::date "
         "from (select date_trunc('month', '" + entrega_ + "'::date)::date) x(d) on conflict do nothing");
    vivo_ = Prestamo(2, "TVI-01-000001", socio_);
    Exec("insert into aval(prestamoid, clienteid, nombre, paterno, materno, celular) values (" + vivo_ + ", " +
         otro_ + ", 'ROSA', 'MENDEZ', 'LUNA', '5550001111')");
    Exec("insert into garantia(prestamoid, tipogarantiaid, contratoid, valor) values (" + vivo_ + ", 1, " +
         contrato_ + ", 1000)");
    Exec("select * from fdispersaprestamo(0, " + socio_ + ", 0, 0, 'ADM', '" + entrega_ + "', 'TVI', 1200, 0, " +
         vivo_ + ", 1200)");
    aval_ = Scalar("select avalid from aval where prestamoid = " + vivo_);
    garantia_ = Scalar("select garantiaid from garantia where prestamoid = " + vivo_);
    cuota_ = Scalar("select min(amortizacionid) from amortizacion where prestamoid = " + vivo_);
    // A paid-off loan, a request of the same member and one of another.
    liquidado_ = Prestamo(4, "TVI-01-000002", socio_);
    solicitud_ = Prestamo(1, "", socio_);
    otraSolicitud_ = Prestamo(1, "", otro_);
    // A group whose member 1 took a loan that is current.
    grupo_ = Scalar("insert into grupo(sucursalid, nombre, horapago) values (1, 'LAS ROSAS', '10:00') "
                    "returning grupoid");
    integrante_ = Scalar("insert into integrante(clienteid, grupoid, numero, marca) values (" + socio_ + ", " +
                         grupo_ + ", 1, 1) returning integranteid");
    Exec("update prestamo set grupoid = " + grupo_ + " where prestamoid = " + Prestamo(3, "TVI-01-000003", socio_));

    oficial_ = Psql(Login("o"), kClaveUsuario);
    grupos_ = Psql(Login("g"), kClaveUsuario);
    castigo_ = Psql(Login("k"), kClaveUsuario);
    cobranza_ = Psql(Login("b"), kClaveUsuario);
  }
  void TearDown() override {
    SeguridadTest::TearDown();
    PGconn* a = AdminConnection();
    for (const char* p : {"o", "g", "k", "b"}) PQclear(PQexec(a, ("DROP ROLE IF EXISTS " + Login(p)).c_str()));
    PQfinish(a);
  }
  std::string Login(const char* prefijo) const { return prefijo + std::string("v") + DbName(); }

  std::string Contrato(const std::string& cliente) {
    return Scalar("select icontrato(1, 'ADM', 'TAH', 0, " + cliente + ", 'ADM', 0, 0, current_date, current_date, "
                  "0, 0, 0, current_date, 0, 0, 0, 1)");
  }
  // A loan of 1,200.00 in 3 monthly instalments stored directly; its id.
  std::string Prestamo(int estatus, const std::string& noprestamo, const std::string& cliente) {
    return Scalar(
        "insert into prestamo(sucursalid, producto, usuario, gestor, promotor, clienteid, grupoid, estatus, "
        "finalidad, condicionpago, tasaid, monto, noamortizaciones, tasanormal, tasamoratorio, periododias, "
        "fechaentrega, fechaprimerpago, fecha, nosolicitud, noprestamo) values (1, 'TVI', 'ADM', 'ADM', 'ADM', " +
        cliente + ", 1, " + std::to_string(estatus) + ", 1, 1, 1, 1200, 3, 3, 6, 30, '" + entrega_ + "', '" +
        entrega_ + "'::date + 30, '" + entrega_ + "', nextval('prestamo_prestamoid_seq'), '" + noprestamo +
        "') returning prestamoid");
  }

  // Everything the attempts aim at.
  std::string Huella() {
    return Scalar(
        "select md5(string_agg(t, '|' order by t)) from ("
        " select 'p' || p::text from prestamo p union all"
        " select 'a' || a::text from amortizacion a union all"
        " select 'v' || v::text from aval v union all"
        " select 'g' || g::text from garantia g union all"
        " select 'm' || m::text from ministracion m union all"
        " select 'i' || i::text from integrante i union all"
        " select 'c' || c::text from gestion c union all"
        " select 'e' || e::text from periodo e) x(t)");
  }
  // The call of `funcion` with the values of a row the officer's window
  // read (`valores`, expressions over the row of `desde`), as literals:
  // the officer's session reads no table.
  std::string Llamada(const std::string& funcion, const std::string& valores, const std::string& desde) {
    std::string literales;
    size_t i = 0;
    while (i <= valores.size()) {
      size_t j = valores.find(", ", i);
      if (j == std::string::npos) j = valores.size();
      literales += (literales.empty() ? "" : ", ") + ("quote_nullable(" + valores.substr(i, j - i) + ")");
      i = j + 2;
    }
    return "select " + funcion + "(" + Scalar("select concat_ws(', ', " + literales + ") " + desde) + ")";
  }
  static bool Dice(const std::string& error, const char* texto) {
    return error.find(ToLatin1(wxString::FromUTF8(texto))) != std::string::npos;
  }

  std::string socio_, otro_, contrato_, ajeno_, entrega_, vivo_, aval_, garantia_, cuota_, liquidado_,
      solicitud_, otraSolicitud_, grupo_, integrante_;
  PGconn* oficial_ = nullptr;
  PGconn* grupos_ = nullptr;
  PGconn* castigo_ = nullptr;
  PGconn* cobranza_ = nullptr;
};

// Every attempt on the paid-out loan, its group member, its pledge and its
// write-off is refused in words, each committed alone, and leaves every
// table as it was.
TEST_F(PrestamoVivoTest, APaidOutLoanKeepsWhatWasAgreed) {
  const std::string guarantor =
      "a.empresaid, a.prestamoid, a.clienteid, a.tipoviviendaid, %s, a.paterno, a.materno, a.calle, a.noext, "
      "a.noint, a.entrecalles, a.referenciadomicilio, a.cp, a.telefonocasa, a.telefonotrabajo, a.celular, "
      "a.telefonorecados, a.tienetrabajo, a.negociopropio, a.horariotrabajo, a.horariodomicilio, a.ingresomensual, "
      "a.ingresoextra, a.gastomensual, a.observaciones, a.parentesco, a.coloniaid, a.municipioid, a.estadoid, a.rfc";
  auto uaval = [&](const std::string& nombre) {
    std::string campos = guarantor;
    campos.replace(campos.find("%s"), 2, nombre);
    return Llamada("uaval", "a.avalid, " + campos, "from aval a where a.avalid = " + aval_);
  };
  auto ugarantia = [&](const std::string& prestamo, const std::string& valor) {
    return Llamada("ugarantia",
                   "g.garantiaid, " + prestamo + ", g.tipogarantiaid, g.contratoid, g.dato1, "
                   "g.nombrepropietario, g.ubicacion, g.notomo, g.noregistro, g.valorcomercial, g.dato2, g.marca, "
                   "g.tipo, g.modelo, " + valor + ", g.noserie, g.nomotor, g.nopoliza, g.fechaavaluo, g.ultimoavaluo",
                   "from garantia g where g.garantiaid = " + garantia_);
  };
  auto igarantia = [](const std::string& prestamo, const std::string& contrato) {
    return "select igarantia(" + prestamo + ", 1, " + contrato +
           ", 0, '', '', '', '', 0, 0, '', '', 0, 1000, '', '', '', '1900-01-01', '1900-01-01')";
  };
  const std::string iaval = "select iaval(0, " + liquidado_ + ", " + otro_ +
                            ", 0, 'JUAN', 'PEREZ', 'SOLIS', '', '', '', '', '', 0, '', '', '', '', 0, 0, '', '', 0, "
                            "0, 0, '', '', 0, 0, 0, '')";
  const std::string mes = Scalar("select extract(month from '" + entrega_ + "'::date)");
  const std::string anio = Scalar("select extract(year from '" + entrega_ + "'::date)");
  struct Caso {
    PGconn* sesion;
    std::string sql;
    const char* error;
  } casos[] = {
      // The schedule of a current loan is not typed by hand, nor moved.
      {oficial_, "select iamortizacion(" + vivo_ + ", current_date, 4, 5000, 0)",
       "está VIGENTE: su tabla de amortización ya no se edita a mano"},
      {oficial_, "select uamortizacion(" + cuota_ + ", " + vivo_ + ", current_date, 1, 5000, 0)",
       "está VIGENTE: su tabla de amortización ya no se edita a mano"},
      {oficial_, "select damortizacion(" + cuota_ + ")", "está VIGENTE: su tabla de amortización ya no se edita"},
      {oficial_, "select uamortizacion(" + cuota_ + ", " + liquidado_ + ", current_date, 1, 400, 0)",
       "La amortización 1 es del préstamo TVI-01-000001: no pasa a otro préstamo"},
      {oficial_, "select * from samortizacionregenerar(" + liquidado_ + ")",
       "está LIQUIDADO: su tabla de amortización ya no se regenera"},
      // A tranche is a new loan of the same member, of a loan not ended.
      {oficial_, "select iministracion(" + solicitud_ + ", 1, current_date, 100, 2, " + liquidado_ + ")",
       "TVI-01-000002 está LIQUIDADO: ya no se le agregan ni cambian ministraciones"},
      {oficial_, "select iministracion(" + vivo_ + ", 1, current_date, 100, 2, " + solicitud_ + ")",
       "TVI-01-000001 está VIGENTE: una ministración es un préstamo nuevo"},
      {oficial_, "select iministracion(" + otraSolicitud_ + ", 1, current_date, 100, 2, " + solicitud_ + ")",
       "es de otro socio"},
      // The group member a current loan names stays, with its number.
      {grupos_, "select dintegrante(" + integrante_ + ")", "no deja el grupo mientras el préstamo lo nombre"},
      {grupos_, "select uintegrante(" + integrante_ + ", " + otro_ + ", " + grupo_ + ", 1, 1)",
       "no deja el grupo"},
      {grupos_, "select uintegrante(" + integrante_ + ", " + socio_ + ", " + grupo_ + ", 7, 1)",
       "conserva su número en el grupo"},
      {grupos_, "select iintegrante(" + socio_ + ", " + grupo_ + ", 7, 1)", "conserva su número en el grupo"},
      // The pledge stays while the loan owes, and is the borrower's.
      {oficial_, "select dgarantia(" + garantia_ + ")", "está VIGENTE: sus garantías no se liberan"},
      {oficial_, ugarantia(vivo_, "0"), "está VIGENTE: sus garantías ya no cambian"},
      {oficial_, ugarantia(solicitud_, "g.valor"), "es del préstamo TVI-01-000001: no pasa a otro préstamo"},
      {oficial_, igarantia(vivo_, "0"), "está VIGENTE: ya no se le agregan garantías"},
      {oficial_, igarantia(liquidado_, contrato_), "está LIQUIDADO: ya no se le agregan garantías"},
      {oficial_, igarantia(solicitud_, ajeno_), "no es del socio del préstamo de la solicitud"},
      // A guarantor neither leaves a current loan nor joins a paid-off one.
      {oficial_, "select daval(" + aval_ + ")", "está VIGENTE: sus avales no se eliminan"},
      {oficial_, uaval("'OTRA'"), "está VIGENTE: sus avales ya no cambian de persona"},
      {oficial_, iaval, "está LIQUIDADO: ya no se le agregan avales"},
      // A write-off names a collector and a date the books allow.
      {castigo_, "select uprestamocastigo(" + vivo_ + ", 'CST', 'ZZ9', current_date)", "No existe el gestor \"ZZ9\""},
      {castigo_, "select uprestamocastigo(" + vivo_ + ", 'CST', 'K80', current_date)",
       "El usuario K80 (CAJERO SIN COBRANZA) no tiene el módulo de Gestión de cobranza"},
      {castigo_, "select uprestamocastigo(" + vivo_ + ", 'CST', '', '1990-01-01')",
       "con fecha 01/01/1990 no se registra: el préstamo se dispersó el"},
      {castigo_, "select uprestamocastigo(" + vivo_ + ", 'CST', '', '2099-12-31')",
       "no se registra: la fecha no puede pasar de hoy"},
      {castigo_, "select uprestamocastigo(" + vivo_ + ", 'CST', '', current_date + 400)",
       "no se registra: la fecha no puede pasar de hoy"},
      {castigo_, "select uprestamocastigo(" + vivo_ + ", 'CST', '', '" + entrega_ + "')",
       "no se registra: el periodo "},
      // A collection action names a collector.
      {cobranza_, "select igestion(0, 1, 'ZZ9', " + vivo_ + ", current_date, 'VISITA', '', current_date, 0, 0, 1)",
       "No existe el gestor \"ZZ9\""},
      {cobranza_, "select igestion(0, 1, 'K80', " + vivo_ + ", current_date, 'VISITA', '', current_date, 0, 0, 1)",
       "no tiene el módulo de Gestión de cobranza"},
  };
  // The month of the disbursement is closed by the books before the
  // write-offs are tried: one dated then is refused as the cash desk's.
  Exec("select pcierraperiodo(1, " + anio + ", " + mes + ", 'ADM')");
  const std::string antes = Huella();
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.sql);
    const std::string error = Corre(c.sesion, c.sql);
    EXPECT_TRUE(Dice(error, c.error)) << error;
    EXPECT_EQ(error.find("42501"), std::string::npos) << error;
    EXPECT_EQ(Huella(), antes);
  }
  // The closed month's words, and the loan still current and owing.
  EXPECT_TRUE(Dice(Corre(castigo_, "select uprestamocastigo(" + vivo_ + ", 'CST', '', '" + entrega_ + "')"),
                   ("el periodo " + mes + "/" + anio + " de la sucursal").c_str()));
  EXPECT_EQ(Scalar("select estatus || ' ' || coalesce(fechacastigo::text, '-') from prestamo where prestamoid = " +
                   vivo_),
            "3 -");
  // The pledge still holds the contract's 1,000.00.
  EXPECT_EQ(Scalar("select fsaldocomprometido(" + contrato_ + ")"), "1000.00");
}

// What is still open: a request's schedule, tranches and guarantees are
// edited, a current loan's guarantor's telephone is brought up to date and
// the group's mark switched; the loan window's save of the paid-out loan
// sends its lines back unchanged and goes through; the write-off dated
// today with a collector, and a collection action, are recorded.
TEST_F(PrestamoVivoTest, WhatIsStillOpenIsTaken) {
  // The request's schedule by hand, then rebuilt by the loan's rules.
  EXPECT_EQ(Corre(oficial_, "select iamortizacion(" + solicitud_ + ", current_date + 30, 1, 400, 36)"), "");
  const std::string cuota = Scalar("select amortizacionid from amortizacion where prestamoid = " + solicitud_);
  EXPECT_EQ(Corre(oficial_, "select uamortizacion(" + cuota + ", " + solicitud_ + ", current_date + 30, 1, 500, 36)"),
            "");
  EXPECT_EQ(Corre(oficial_, "select damortizacion(" + cuota + ")"), "");
  EXPECT_EQ(Corre(oficial_, "select * from samortizacionregenerar(" + solicitud_ + ")"), "");
  EXPECT_EQ(Count("from amortizacion where prestamoid = " + solicitud_), 3);
  // A tranche loan of the request, and a pledge of the borrower's contract
  // that the request may still release.
  EXPECT_EQ(Corre(oficial_, "select iministracion(" + Prestamo(2, "TVI-01-000009", socio_) +
                                ", 1, current_date, 600, 2, " + solicitud_ + ")"),
            "");
  EXPECT_EQ(Corre(oficial_, "select igarantia(" + solicitud_ + ", 1, " + contrato_ +
                                ", 0, '', '', '', '', 0, 0, '', '', 0, 500, '', '', '', '1900-01-01', '1900-01-01')"),
            "");
  EXPECT_EQ(Scalar("select fsaldocomprometido(" + contrato_ + ")"), "1500.00");
  EXPECT_EQ(Corre(oficial_, "select dgarantia(" + Scalar("select max(garantiaid) from garantia where prestamoid = " +
                                                          solicitud_) + ")"),
            "");
  EXPECT_EQ(Scalar("select fsaldocomprometido(" + contrato_ + ")"), "1000.00");

  // The current loan's guarantor gets a new telephone; the group member's
  // mark is switched off.
  EXPECT_EQ(Corre(oficial_, Llamada("uaval",
                                    "a.avalid, a.empresaid, a.prestamoid, a.clienteid, a.tipoviviendaid, a.nombre, "
                                    "a.paterno, a.materno, a.calle, a.noext, a.noint, a.entrecalles, "
                                    "a.referenciadomicilio, a.cp, a.telefonocasa, a.telefonotrabajo, '5559998888', "
                                    "a.telefonorecados, a.tienetrabajo, a.negociopropio, a.horariotrabajo, "
                                    "a.horariodomicilio, a.ingresomensual, a.ingresoextra, a.gastomensual, "
                                    "a.observaciones, a.parentesco, a.coloniaid, a.municipioid, a.estadoid, a.rfc",
                                    "from aval a where a.avalid = " + aval_)),
            "");
  EXPECT_EQ(Scalar("select celular from aval where avalid = " + aval_), "5559998888");
  EXPECT_EQ(Corre(grupos_, "select uintegrante(" + integrante_ + ", " + socio_ + ", " + grupo_ + ", 1, 0)"), "");
  EXPECT_EQ(Scalar("select marca from integrante where integranteid = " + integrante_), "0");

  // The loan window's save of the paid-out loan, as the officer: the record
  // and its lines are sent back as loaded.
  const std::string lineas =
      "select (select string_agg(a::text, '|' order by avalid) from aval a where prestamoid = " + vivo_ +
      ") || (select string_agg(g::text, '|' order by garantiaid) from garantia g where prestamoid = " + vivo_ +
      ") || (select string_agg(m::text, '|' order by amortizacionid) from amortizacion m where prestamoid = " +
      vivo_ + ")";
  const std::string antes = Scalar(lineas);
  EntraComo(Login("o"), kClaveUsuario);
  ::Prestamo p;
  p.Set(p.prestamoid, std::stoi(vivo_));
  p.LoadById();
  p.modified = true;
  EXPECT_NO_THROW(p.Update());
  EXPECT_EQ(Scalar(lineas), antes);

  // The write-off dated today, handed to the collector.
  EXPECT_EQ(Corre(castigo_, "select uprestamocastigo(" + vivo_ + ", 'CST', 'GS1', current_date)"), "");
  EXPECT_EQ(Scalar("select estatus || ' ' || gestor || ' ' || (fechacastigo = current_date) from prestamo "
                   "where prestamoid = " + vivo_),
            "6 GS1 true");
  EXPECT_EQ(Corre(cobranza_, "select igestion(0, 1, 'GS1', " + vivo_ +
                                 ", current_date, 'VISITA', '', current_date, 0, 0, 1)"),
            "");
  EXPECT_EQ(Count("from gestion where gestor = 'GS1' and prestamoid = " + vivo_), 1);
}

}  // namespace
