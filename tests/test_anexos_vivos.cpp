// What hangs off a member's file under ordinary users' psql sessions, each
// call committed alone as the user holding its window's module: the member
// file keeps the compliance officer's risk level, a document line keeps its
// member, loan and kind, a group's numbers are one member's each and the
// system's group stays the system's, a file's numbers and names point at
// rows that exist, and the prevention records are dated and figured as
// their windows allow. Refusals come in words and leave every table as it
// was; the sound paths still go through.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "data/records/cliente.h"
#include "data/text.h"
#include "seguridad_fixture.h"

namespace {

class AnexosVivosTest : public SeguridadTest {
 protected:
  void SetUp() override {
    SeguridadTest::SetUp();
    CreaUsuario("EXP", Login("e"), kClaveUsuario, {{200, 1}});
    CreaUsuario("GRU", Login("g"), kClaveUsuario, {{201, 1}});
    CreaUsuario("OFC", Login("o"), kClaveUsuario, {{501, 1}});
    CreaUsuario("KYC", Login("k"), kClaveUsuario, {{1101, 1}});
    CreaUsuario("CUR", Login("c"), kClaveUsuario, {{511, 1}, {1104, 1}});
    CreaUsuario("PAR", Login("p"), kClaveUsuario, {{1100, 1}});

    socio_ = Scalar("select min(clienteid) from cliente");
    otro_ = Scalar("select max(clienteid) from cliente");
    ASSERT_NE(socio_, otro_);
    baja_ = Scalar("select min(clienteid) from cliente where clienteid not in (" + socio_ + ", " + otro_ + ")");
    Exec("update cliente set estatusclienteid = 3 where clienteid = " + baja_);
    // The demo's applicant, accepted here as a member: only members join groups.
    Exec("update cliente set nosolicitud = 7001, estatusclienteid = 2 where clienteid = " + otro_);

    Exec("insert into productoa(clave, descripcion, tipotablaamortizacion, tasanormal, tasamoratorio, "
         "finalidad) values ('TAV', 'PRUEBA ANEXOS', 1, 3, 6, 1)");
    Exec("INSERT INTO productop(clave, descripcion, clasificacionproductoid, aceptadepositos, aceptaretiros, "
         "autorizacionretiro, tasa, plazodefault) VALUES ('TAH', 'PRUEBA AHORRO', 1, 1, 1, 0, 2, 0)");
    // The system's group of the individual loans, and a group whose member
    // 1 holds a current loan of the group.
    Exec("insert into grupo(grupoid, sucursalid, nombre, horapago) values (1, 1, 'CREDITOS INDIVIDUALES', '') "
         "on conflict do nothing");
    Exec("select setval('grupo_grupoid_seq', (select max(grupoid) from grupo))");
    grupo_ = Scalar("insert into grupo(sucursalid, nombre, nointegrantes, horapago) values "
                    "(1, 'LAS ROSAS', 1, '10:00') returning grupoid");
    integrante_ = Scalar("insert into integrante(clienteid, grupoid, numero, marca) values (" + socio_ + ", " +
                         grupo_ + ", 1, 1) returning integranteid");
    prestamo_ = Prestamo(socio_, grupo_);
    otroPrestamo_ = Prestamo(otro_, "1");
    // A document kind, the member's own line and a line of the loan's file.
    tipo_ = Scalar("insert into tipodocumento(nombre, persona, prestamo) values ('IDENTIFICACION', 1, 1) "
                   "returning tipodocumentoid");
    documento_ = Scalar("insert into documento(clienteid, tipodocumentoid, prestamoid) values (" + socio_ + ", " +
                        tipo_ + ", 0) returning documentoid");
    documentoPrestamo_ = Scalar("insert into documento(clienteid, tipodocumentoid, prestamoid) values (" + socio_ +
                                ", " + tipo_ + ", " + prestamo_ + ") returning documentoid");
    // Two contracts of the member, a beneficiary of the first.
    contrato_ = Contrato(socio_);
    otroContrato_ = Contrato(socio_);
    domicilio_ = Scalar("select c.coloniaid || ', ' || c.municipioid || ', ' || c.estadoid from cliente c "
                        "where c.clienteid = " + socio_);
    beneficiario_ = Scalar(Beneficiario("ibeneficiario", contrato_, "1"));
    parametros_ = Scalar("insert into parametropld(claveorganosupervisor, montousd) values ('001002', 7500) "
                         "returning parametropldid");

    expediente_ = Psql(Login("e"), kClaveUsuario);
    grupos_ = Psql(Login("g"), kClaveUsuario);
    oficial_ = Psql(Login("o"), kClaveUsuario);
    cumplimiento_ = Psql(Login("k"), kClaveUsuario);
    cursos_ = Psql(Login("c"), kClaveUsuario);
    parametrosPld_ = Psql(Login("p"), kClaveUsuario);
  }
  void TearDown() override {
    SeguridadTest::TearDown();
    PGconn* a = AdminConnection();
    for (const char* p : {"e", "g", "o", "k", "c", "p"})
      PQclear(PQexec(a, ("DROP ROLE IF EXISTS " + Login(p)).c_str()));
    PQfinish(a);
  }
  std::string Login(const char* prefijo) const { return prefijo + std::string("x") + DbName(); }

  std::string Prestamo(const std::string& cliente, const std::string& grupo) {
    const std::string id = Scalar("select nextval('prestamo_prestamoid_seq')");
    return Scalar(
        "insert into prestamo(sucursalid, producto, usuario, gestor, promotor, clienteid, grupoid, estatus, "
        "finalidad, condicionpago, tasaid, monto, noamortizaciones, tasanormal, tasamoratorio, periododias, "
        "fechaentrega, fechaprimerpago, fecha, nosolicitud, noprestamo) values (1, 'TAV', 'ADM', 'ADM', 'ADM', " +
        cliente + ", " + grupo + ", 3, 1, 1, 1, 1200, 3, 3, 6, 30, current_date - 10, current_date + 20, "
        "current_date - 10, " + id + ", 'TAV-01-' || lpad('" + id + "', 6, '0')) returning prestamoid");
  }
  std::string Contrato(const std::string& cliente) {
    return Scalar("select icontrato(1, 'ADM', 'TAH', 0, " + cliente + ", 'ADM', 0, 0, current_date, current_date, "
                  "0, 0, 0, current_date, 0, 0, 0, 1)");
  }
  // The beneficiaries' window's call: `funcion` is ibeneficiario, or
  // ubeneficiario with the beneficiary's id first.
  std::string Beneficiario(const std::string& funcion, const std::string& contrato, const std::string& cliente) {
    const std::string id = funcion == "ubeneficiario" ? beneficiario_ + ", " : "";
    return "select " + funcion + "(" + id + contrato + ", 'MARIA', 'LOPEZ', '', 50, 'HIJA', " + cliente +
           ", 'MADERO', '10', '', '', '', 20000, '', " + domicilio_ + ", 'LOMA900101XX1')";
  }
  // What the member file's save sends for member `id` with `cambia`
  // applied to the record as loaded (an insert when `nuevo`), taken from
  // the program itself and rolled back.
  std::string Enviado(const std::string& id, const std::function<void(Cliente&)>& cambia, bool nuevo = false) {
    Cliente c;
    c.clienteid = std::stoi(id);
    c.LoadById();
    EXPECT_FALSE(c.isNew);
    cambia(c);
    c.modified = true;
    if (nuevo) {
      c.isNew = true;
      c.SetClave("");
      c.SetUsuario("EXP");
      c.Set(c.estatusclienteid, 1);
    }
    CallLog log;
    BeginTransaction();
    try {
      nuevo ? c.Insert() : c.Update();
    } catch (const AppError&) {
    }
    RollbackTransaction();
    const std::string prefijo = nuevo ? "select * from icliente(" : "select * from ucliente(";
    for (const std::string& t : log.sent)
      if (t.rfind(prefijo, 0) == 0) return t;
    ADD_FAILURE() << "sin " << prefijo;
    return "";
  }
  static bool Dice(const std::string& error, const std::string& texto) {
    return error.find(ToLatin1(wxString::FromUTF8(texto))) != std::string::npos;
  }
  // Everything the attempts aim at.
  std::string Huella() {
    return Scalar(
        "select md5(string_agg(t, '|' order by t)) from ("
        " select 's' || s::text from cliente s union all"
        " select 'k' || k::text from clientepld k union all"
        " select 'd' || d::text from documento d union all"
        " select 'g' || g::text from grupo g union all"
        " select 'i' || i::text from integrante i union all"
        " select 'b' || b::text from beneficiario b union all"
        " select 'c' || c::text from cursopld c union all"
        " select 'p' || p::text from parametropld p) x(t)");
  }

  std::string socio_, otro_, baja_, grupo_, integrante_, prestamo_, otroPrestamo_, tipo_, documento_,
      documentoPrestamo_, contrato_, otroContrato_, domicilio_, beneficiario_, parametros_;
  PGconn* expediente_ = nullptr;
  PGconn* grupos_ = nullptr;
  PGconn* oficial_ = nullptr;
  PGconn* cumplimiento_ = nullptr;
  PGconn* cursos_ = nullptr;
  PGconn* parametrosPld_ = nullptr;
};

TEST_F(AnexosVivosTest, RowsOfOtherModulesAndReferencesThatPointNowhereAreRefusedInWords) {
  // The compliance officer rates the member ALTO (level 3).
  ASSERT_EQ(Corre(cumplimiento_, "select iclientepld(" + socio_ + ", 3)"), "");
  const std::string clave = Scalar("select btrim(clave) from cliente where clienteid = " + socio_);
  auto solicitud = [&](const char* numero) {
    std::string t = Enviado(otro_, [](Cliente&) {}, true);
    // The insert's 24th argument is the application number the window drew.
    const std::string buscado = ", 7001, ";
    const size_t p = t.find(buscado);
    EXPECT_NE(p, std::string::npos) << t;
    if (p != std::string::npos) t.replace(p, buscado.size(), std::string(", ") + numero + ", ");
    return t;
  };
  const std::string curso = "select icursopld(1, 'C1', 'CURSO', ";
  const std::string parametros = "select uparametropld(" + parametros_ + ", '001002', '', '', '', '', '', ";
  struct Caso {
    PGconn* sesion;
    std::string sql;
    std::string error;
  } casos[] = {
      // The member file does not lower (nor change) the officer's level.
      {expediente_, Enviado(socio_, [](Cliente& c) { c.Set(c.nivelriesgoid, 1); }),
       "El nivel de riesgo del socio " + clave + " es "},
      // A document line keeps its member, loan and kind.
      {expediente_, "select udocumento(" + documento_ + ", 'EXP', 999999, " + tipo_ + ", 0, 1, current_date)",
       "no pasa al socio 999999"},
      {expediente_, "select udocumento(" + documento_ + ", 'EXP', " + otro_ + ", " + tipo_ + ", 0, 1, current_date)",
       "no pasa al socio " + otro_},
      {expediente_, "select udocumento(" + documento_ + ", 'EXP', " + socio_ + ", 999, 0, 1, current_date)",
       "es de la clase IDENTIFICACION: no cambia de clase"},
      {oficial_, "select udocumento(" + documentoPrestamo_ + ", 'OFC', " + socio_ + ", " + tipo_ + ", " +
                     otroPrestamo_ + ", 1, current_date)",
       "es del préstamo TAV-01-"},
      {oficial_, "select udocumento(" + documentoPrestamo_ + ", 'OFC', " + socio_ + ", " + tipo_ + ", 999999, 1, "
                     "current_date)",
       "no pasa a otro préstamo (999999)"},
      // A number is one member's in its group; the system's group is the
      // system's; a group with a current loan keeps its branch and members.
      {grupos_, "select iintegrante(" + otro_ + ", " + grupo_ + ", 1, 1)",
       "El número 1 del grupo " + grupo_ + " (LAS ROSAS) lo llevan los socios"},
      {grupos_, "select iintegrante(" + otro_ + ", 1, 1, 1)", "es el de los préstamos individuales: nadie se integra"},
      {grupos_, "select ugrupo(1, 1, 'MI GRUPO', 5, '09:00')", "es el de los préstamos individuales: no se cambia"},
      {grupos_, "select ugrupo(" + grupo_ + ", 1, 'LAS ROSAS', -5, '10:00')", "no puede ser -5"},
      {grupos_, "select ugrupo(" + grupo_ + ", 1, 'LAS ROSAS', 0, '10:00')", "de 1 integrantes: no puede tener 0"},
      {grupos_, "select ugrupo(" + grupo_ + ", 2, 'LAS ROSAS', 1, '10:00')", "en curso: no cambia de sucursal"},
      {grupos_, "select iintegrante(" + baja_ + ", " + grupo_ + ", 5, 1)", "está dado de BAJA: no se integra"},
      {grupos_, "select iintegrante(999999, " + grupo_ + ", 5, 1)", "No existe el socio 999999"},
      {grupos_, "select iintegrante(" + otro_ + ", 999999, 5, 1)", "No existe el grupo 999999"},
      // Numbers and names that point nowhere.
      {expediente_, solicitud("7001"), "El número de solicitud 7001 es del socio"},
      {expediente_, solicitud("-5"), "El número de solicitud no puede ser -5"},
      {expediente_, Enviado(socio_, [](Cliente& c) { c.SetPromotor("ZZZ"); }), "No existe el promotor \"ZZZ\""},
      {expediente_, Beneficiario("ibeneficiario", contrato_, "999999"),
       "No existe el socio 999999 que se nombra como beneficiario"},
      {expediente_, Beneficiario("ubeneficiario", otroContrato_, "1"), "no pasa a otro contrato"},
      // Prevention records dated and figured as their windows allow.
      {cursos_, curso + "'2026-05-01', '2026-01-01', '', 10, 0, '')",
       "El curso termina el 01/01/2026 y empieza el 01/05/2026: no puede terminar antes de empezar"},
      {cursos_, curso + "'1900-01-01', '2100-01-01', '', 10, 0, '')", "Las fechas de un curso van del 01/01/2000"},
      {parametrosPld_, parametros + "-500, '', 0, 0, 0, 0)", "no puede ser -500.00"},
      {parametrosPld_, "select iparametropld('001002', '', '', '', '', '', 7500, '', 0, 0, 0, 0)",
       "Los parámetros de prevención ya están registrados"},
  };
  const std::string antes = Huella();
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.sql);
    const std::string error = Corre(c.sesion, c.sql);
    EXPECT_TRUE(Dice(error, c.error)) << error;
    EXPECT_EQ(error.find("42501"), std::string::npos) << error;
    EXPECT_EQ(Huella(), antes);
  }
}

TEST_F(AnexosVivosTest, TheSoundPathsStillGoThrough) {
  // The officer's level is kept through the member file's save: one that
  // sends it unchanged goes through, and so does one that sends none.
  ASSERT_EQ(Corre(cumplimiento_, "select iclientepld(" + socio_ + ", 3)"), "");
  EXPECT_EQ(Corre(expediente_, Enviado(socio_, [](Cliente& c) { c.SetCalle("JUAREZ"); })), "");
  EXPECT_EQ(Corre(expediente_, Enviado(socio_, [](Cliente& c) { c.Set(c.nivelriesgoid, 0); })), "");
  EXPECT_EQ(Scalar("select k.nivelriesgoid || ' ' || c.nivelriesgoid || ' ' || c.calle from clientepld k "
                   "join cliente c using (clienteid) where k.clienteid = " + socio_),
            "3 3 JUAREZ");
  // A document delivered, on the member's own file and on the loan's.
  EXPECT_EQ(Corre(expediente_, "select udocumento(" + documento_ + ", 'EXP', " + socio_ + ", " + tipo_ +
                                   ", 0, 1, current_date)"),
            "");
  EXPECT_EQ(Corre(oficial_, "select udocumento(" + documentoPrestamo_ + ", 'OFC', " + socio_ + ", " + tipo_ + ", " +
                                prestamo_ + ", 1, current_date)"),
            "");
  EXPECT_EQ(Count("from documento where entregado = 1 and fecha = current_date"), 2);
  // A member added with the next number; two members' numbers swapped in
  // one save (the check waits for the commit); the group renamed.
  EXPECT_EQ(Corre(grupos_, "select iintegrante(" + otro_ + ", " + grupo_ + ", 2, 1)"), "");
  const std::string nuevo = Scalar("select integranteid from integrante where clienteid = " + otro_ +
                                   " and grupoid = " + grupo_);
  EXPECT_EQ(Corre(grupos_, "begin; select uintegrante(" + nuevo + ", " + otro_ + ", " + grupo_ +
                               ", 3, 1); select uintegrante(" + nuevo + ", " + otro_ + ", " + grupo_ +
                               ", 2, 0); select ugrupo(" + grupo_ + ", 1, 'LAS ROSAS DEL NORTE', 2, '11:00'); commit"),
            "");
  EXPECT_EQ(Scalar("select string_agg(numero || ':' || marca, ' ' order by numero) from integrante where grupoid = " +
                   grupo_),
            "1:1 2:0");
  EXPECT_EQ(Scalar("select nombre || ' ' || nointegrantes from grupo where grupoid = " + grupo_),
            "LAS ROSAS DEL NORTE 2");
  // A beneficiary's data brought up to date on its own contract.
  EXPECT_EQ(Corre(expediente_, Beneficiario("ubeneficiario", contrato_, "1")), "");
  // A course recorded and the parameters changed (0 leaves the dollar
  // alert off, as the window says).
  EXPECT_EQ(Corre(cursos_, "select icursopld(1, 'C1', 'CURSO', current_date - 3, current_date, 'CAJA', 10, 1, '')"),
            "");
  EXPECT_EQ(Corre(parametrosPld_, "select uparametropld(" + parametros_ + ", '001002', '', '', '', '', '', 0, '', 2, "
                                      "0, 0, 0)"),
            "");
  EXPECT_EQ(Count("from cursopld"), 1);
  EXPECT_EQ(Scalar("select montousd || ' ' || abonosperiodo from parametropld"), "0.00 2");
}

}  // namespace
