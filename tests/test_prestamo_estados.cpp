// A loan's life moves one way, whoever calls with psql: its status moves
// only along the loan statuses' table (a cancelled or rejected loan stays
// so, a loan has one renewal in process at a time), authorising asks 505
// in every save that does it, a paid-out loan's save keeps its number,
// dates, amounts, membership and funding source, a cycle with no next one
// is refused in words, and a renewal or a restructure is refused in a
// closed month. Before its payout a loan is what was authorised: its terms
// and lines change with the authorisation (505) alone, recorded in its
// history, its member never, within its product's limits; a renewal's
// authorisation and its loan's pay-off never cross. Each call is committed alone by a role that holds its
// module; a refusal leaves every loan table as it was.
//
// The demo's loans: 1 a request of member 1 (COM, request 1, 25,000.00),
// 2 current for member 1 (IND-01-000001, 18,000.00 lent today, twelve
// monthly instalments from 16/01/2027 onwards), 3 authorised for member 2
// (COM-01-000001, 12,500.00).
#include <gtest/gtest.h>

#include <map>

#include "data/records/prestamo.h"
#include "seguridad_fixture.h"

namespace {

class PrestamoEstadosTest : public CajaSeguridadTest {
 protected:
  void SetUp() override {
    CajaSeguridadTest::SetUp();
    oficial_ = "o" + DbName();
    autoriza_ = "z" + DbName();
    renueva_ = "r" + DbName();
    captura_ = "k" + DbName();
    // The loan officer saves loans (501) without the authorisation; the
    // group loans' clerk holds 510 alone; the authoriser holds 505.
    CreaUsuario("OFC", oficial_, kClaveUsuario, {{501, 1}});
    CreaUsuario("CAP", captura_, kClaveUsuario, {{510, 1}});
    CreaUsuario("AUT", autoriza_, kClaveUsuario, {{501, 1}, {505, 1}});
    CreaUsuario("REN", renueva_, kClaveUsuario, {{511, 1}, {512, 1}});
    // The savings contracts that receive a disbursement (product AA).
    Exec("insert into productop(clave, descripcion, clasificacionproductoid, aceptadepositos, aceptaretiros, "
         "autorizacionretiro, tasa, plazodefault) values ('AA', 'PRUEBA AHORRO ACREDITADOS', 1, 1, 1, 0, 0, 0)");
    aa1_ = Contrato(1);
    aa2_ = Contrato(2);
    ofc_ = Psql(oficial_, kClaveUsuario);
    cap_ = Psql(captura_, kClaveUsuario);
    aut_ = Psql(autoriza_, kClaveUsuario);
    ren_ = Psql(renueva_, kClaveUsuario);
  }
  void TearDown() override {
    CajaSeguridadTest::TearDown();
    PGconn* a = AdminConnection();
    for (const std::string& rol : {oficial_, autoriza_, renueva_, captura_})
      PQclear(PQexec(a, ("DROP ROLE IF EXISTS " + rol).c_str()));
    PQfinish(a);
  }
  std::string Contrato(int socio) {
    return Scalar("select icontrato(1, 'ADM', 'AA', 0, " + std::to_string(socio) +
                  ", 'ADM', 0, 0, current_date, current_date, 0, 0, 0, current_date, 0, 0, 0, 1)");
  }
  // Every row the attempts aim at.
  std::string Tablas() {
    return Scalar(
        "select md5(string_agg(t, '|' order by t)) from ("
        " select 'p' || p::text from prestamo p union all"
        " select 'e' || e::text from prestamoestatuscambio e union all"
        " select 'd' || d::text from dispersion d union all"
        " select 'b' || b::text from abono b union all"
        " select 'a' || a::text from amortizacion a union all"
        " select 'm' || m::text from movimientoahorro m union all"
        " select 'c' || c::text from contrato c union all"
        " select 'f' || f::text from foliocredito f) x(t)");
  }
  // The loan window's save of loan `id` as sprestamo reads it, with the
  // given columns replaced: what a user types into psql.
  static std::string Guardado(const std::string& id, const std::map<std::string, std::string>& cambios,
                              bool largo = true) {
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
    const size_t n = largo ? std::size(columnas) : 53;
    std::string sql = "select uprestamo(";
    for (size_t i = 0; i < n; ++i) {
      auto c = cambios.find(columnas[i]);
      sql += (i ? ", " : "") + (c == cambios.end() ? std::string("p.") + columnas[i] : c->second);
    }
    return sql + ") from sprestamo(" + id + ") p";
  }
  static std::string Estatus(const std::string& id, int estatus, const std::string& nota = "DICTAMEN") {
    return "select uprestamoestatus(" + id + ", '', " + std::to_string(estatus) + ", '" + nota + "')";
  }
  // The cash desk's disbursement of the whole loan into the member's AA
  // contract, with a number the teller draws in the same statement.
  std::string Dispersa(const std::string& id, const std::string& socio, const std::string& aa,
                       const std::string& monto) {
    return "select * from fdispersacredito(utransaccionid(1), " + socio + ", 0, " + aa +
           ", 'CJR', current_date, 'AA', " + monto + ", 0, " + id + ", " + monto + ")";
  }

  struct Paso {
    PGconn* quien;
    std::string sql;
    std::string error;  // "" when the call goes through
  };
  // Each call committed alone; a refusal says its words and leaves every
  // loan table as it was.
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
  std::string Fila(const std::string& id) {
    return Scalar("select estatus || ' ' || noprestamo from prestamo where prestamoid = " + id);
  }

  std::string oficial_, autoriza_, renueva_, captura_, aa1_, aa2_;
  PGconn *ofc_ = nullptr, *cap_ = nullptr, *aut_ = nullptr, *ren_ = nullptr;
};

// Cancelled and rejected stay so, by "Dictamen", by the loan window's save
// and by the disbursement; the history holds only what happened.
TEST_F(PrestamoEstadosTest, ACancelledOrRejectedLoanStaysSo) {
  Pasos({
      {aut_, Estatus("3", 5, "CANCELADO POR EL SOCIO"), ""},
      {aut_, Estatus("3", 2), "El préstamo COM-01-000001 no puede pasar de CANCELADO a AUTORIZADO"},
      {aut_, Guardado("3", {{"estatus", "2"}}), "no puede pasar de CANCELADO a AUTORIZADO"},
      {aut_, Estatus("3", 1), "no puede pasar de CANCELADO a SOLICITUD"},
      {psql_, Dispersa("3", "2", aa2_, "12500"), "no puede pasar de CANCELADO a VIGENTE"},
      {aut_, Estatus("1", 7, "SIN CAPACIDAD DE PAGO"), ""},
      {aut_, Estatus("1", 2), "El préstamo de la solicitud 1 no puede pasar de RECHAZADO a AUTORIZADO"},
      {aut_, Guardado("1", {{"estatus", "1"}}), "no puede pasar de RECHAZADO a SOLICITUD"},
      // A paid-out loan's status is the operations' own.
      {aut_, Estatus("2", 4), "El estatus LIQUIDADO no se asigna desde aquí"},
      {aut_, Estatus("2", 7), "no puede pasar de VIGENTE a RECHAZADO"},
      {aut_, Guardado("2", {{"estatus", "5"}}), "no puede pasar de VIGENTE a CANCELADO"},
  });
  EXPECT_EQ(Rows("select prestamoid, estatus, observaciones from prestamoestatuscambio where prestamoid in (1, 3) "
                 "order by prestamoestatuscambioid"),
            (std::vector<std::vector<std::string>>{{"3", "2", "AUTORIZADO PARA ORDEN DE PAGO"},
                                                   {"3", "5", "CANCELADO POR EL SOCIO"},
                                                   {"1", "7", "SIN CAPACIDAD DE PAGO"}}));
}

// The sound path: an authorised loan is paid out once, into its member's
// contract (12,500.00), and is current.
TEST_F(PrestamoEstadosTest, AnAuthorisedLoanIsPaidOutOnce) {
  Pasos({{psql_, Dispersa("3", "2", aa2_, "12500"), ""},
         {psql_, Dispersa("3", "2", aa2_, "12500"), "no está autorizado para dispersarse o ya fue dispersado"}});
  EXPECT_EQ(Fila("3"), "3 COM-01-000001");
  EXPECT_EQ(Scalar("select saldo from contrato where contratoid = " + aa2_), "12500.00");
  EXPECT_EQ(Count("from dispersion where prestamoid = 3"), 1);
}

// Renew, reject the renewal, renew again: the rejected renewal cannot be
// authorised again, no second renewal or restructure is taken while one is
// in process, and the one authorised pays loan 2 off once. Loan 2 was
// lent today and owes no instalment yet, so its pay-off is its capital,
// 18,000.00, and the renewal (the same 18,000.00) hands the member
// 18,000.00 - 18,000.00 = 0.00.
TEST_F(PrestamoEstadosTest, ALoanHasOneRenewalInProcessAndIsRenewedOnce) {
  const std::string primera = Scalar("select coalesce(max(prestamoid), 0) + 1 from prestamo");
  Pasos({{ren_, "select renovar(2, '')", ""}});
  const std::string segunda = std::to_string(std::stoi(primera) + 1);
  Pasos({
      {ren_, "select renovar(2, '')", "ya tiene una renovación en trámite"},
      {ren_, "select reestructurar(2, '')", "tiene una renovación en trámite"},
      {aut_, Estatus(primera, 7), ""},
      {ren_, "select renovar(2, '')", ""},
      {aut_, Estatus(primera, 2), "no puede pasar de RECHAZADO a AUTORIZADO"},
      {aut_, Estatus(segunda, 2), ""},
      {psql_, Dispersa(segunda, "1", aa1_, "18000"), ""},
      {ren_, "select renovar(2, '')", "Solo se renueva un préstamo vigente: el préstamo IND-01-000001 está RENOVADO"},
      {psql_, Dispersa(segunda, "1", aa1_, "18000"), "ya fue dispersado"},
  });
  EXPECT_EQ(Scalar("select estatus from prestamo where prestamoid = 2"), "8");
  EXPECT_EQ(Scalar("select string_agg(estatus::text, ' ' order by prestamoid) from prestamo where prestamoorigenid = 2"),
            "7 3");
  EXPECT_EQ(Rows("select prestamoid, montodispersado, montoliquidado, neto from dispersion"),
            (std::vector<std::vector<std::string>>{{segunda, "18000.00", "18000.00", "0.00"}}));
  EXPECT_EQ(Scalar("select ciclo from prestamo where prestamoid = " + segunda), "2");
  // The history says what moved each status: the ruling's words, then the
  // operation (the renewal's pay-off passes loan 2 through paid off).
  EXPECT_EQ(Rows("select prestamoid, usuario, estatus, observaciones from prestamoestatuscambio "
                 "where prestamoid in (2, " + primera + ", " + segunda + ") and prestamoestatuscambioid > 2 "
                 "order by prestamoestatuscambioid"),
            (std::vector<std::vector<std::string>>{{primera, "AUT", "7", "DICTAMEN"},
                                                   {segunda, "AUT", "2", "DICTAMEN"},
                                                   {"2", "CJR", "4", "LIQUIDACION"},
                                                   {"2", "CJR", "8", "RENOVACION"},
                                                   {segunda, "CJR", "3", "DISPERSION"}}));
}

// A renewal whose loan was restructured after it was asked for is not
// authorised, nor paid out: there is nothing left for it to pay off.
TEST_F(PrestamoEstadosTest, ARenewalOfALoanNoLongerOwingIsNotPaidOut) {
  const std::string renovacion = Scalar("select coalesce(max(prestamoid), 0) + 1 from prestamo");
  Pasos({{ren_, "select renovar(2, '')", ""}, {aut_, Estatus(renovacion, 2), ""}});
  // The loan moved on behind the renewal's back (maintenance, or a
  // database from before this rule).
  Exec("update prestamo set estatus = 9 where prestamoid = 2");
  Pasos({{psql_, Dispersa(renovacion, "1", aa1_, "18000"),
          "renueva el préstamo IND-01-000001, que está REESTRUCTURADO"}});
}

// Authorising asks 505 in both saves and in the insert; saving without
// authorising does not.
TEST_F(PrestamoEstadosTest, AuthorisingAsksTheAuthorisationInEverySave) {
  const std::string nuevo =
      "select iprestamo('IND', 'OFC', 'OFC', 1, 0, 1, 2, 1, 1, 1, '', 12, 3, 6, current_date, current_date + 360, "
      "current_date + 30, 0, 30, 0, 0, 0, 0, 0, 0, 0, '', 0, 0, '', 0, 1, 0, 'OFC', 1000, current_date, 77, 0, '', '', "
      "'', '', '', '', 1, 0, 0, '', '', '', '', 0, 1, 0, 0, '', '', 0)";
  Pasos({
      {ofc_, Guardado("1", {{"estatus", "2"}}, false), "42501"},
      {ofc_, Guardado("1", {{"estatus", "2"}}), "42501"},
      {cap_, Guardado("1", {{"estatus", "2"}}, false), "42501"},
      {ofc_, nuevo, "42501"},
      {ofc_, Guardado("1", {{"destino", "'CAPITAL DE TRABAJO'"}}), ""},
      {ofc_, Guardado("3", {{"observaciones", "'REVISADO'"}}), ""},
      {aut_, Guardado("1", {{"estatus", "2"}}, false), ""},
  });
  EXPECT_EQ(Fila("1"), "2 COM-01-000002");
  EXPECT_EQ(Count("from prestamo where nosolicitud = 77"), 0);
}

// After the disbursement the save takes the loan as it stands and what
// the loan window still lets a user type; each term the issue found
// rewritten is refused by name. Loan 2 has a liquid guarantee of 2,500.00
// and an opening fee of 500.00.
TEST_F(PrestamoEstadosTest, APaidOutLoansSaveKeepsItsTerms) {
  Exec("update prestamo set estatus = 6, fechacastigo = current_date where prestamoid = 3");
  struct Caso {
    const char* columna;
    const char* valor;
    const char* dice;
  } casos[] = {
      {"fechavencimiento", "date '2030-01-01'", "no se cambia su fecha de vencimiento"},
      {"fechaprimerpago", "date '2029-01-01'", "no se cambia su fecha de primer pago"},
      {"fechaentrega", "date '2030-01-01'", "no se cambia su fecha de entrega"},
      {"garantialiquida", "0", "no se cambia su garantía líquida"},
      {"comisionapertura", "0", "no se cambia su comisión por apertura"},
      {"pagosgracia", "12", "no se cambian sus pagos de gracia"},
      {"meses", "99", "no se cambian sus meses"},
      {"noprestamo", "'IND-01-999999'", "no se cambia su número"},
      {"integranteid", "1", "no se cambia su grupo ni su integrante"},
      {"fondeoid", "2", "no se cambia su fuente de fondeo"},
      {"monto", "1", "no se cambia su monto"},
      {"lineaprestamoid", "1", "no se cambia su línea de crédito"},
  };
  for (const char* id : {"2", "3"}) {
    for (const Caso& c : casos)
      Pasos({{ofc_, Guardado(id, {{c.columna, c.valor}}), std::string("ya fue dispersado: ") + c.dice}});
  }
  // The same loan sent again, and what stays editable.
  Pasos({{ofc_, Guardado("2", {}), ""},
         {ofc_, Guardado("2", {{"destino", "'AMPLIACION'"}, {"promotor", "'OFC'"}, {"ciclo", "3"}}), ""}});
  EXPECT_EQ(Scalar("select destino || ' ' || promotor || ' ' || ciclo || ' ' || fechavencimiento || ' ' || "
                   "garantialiquida || ' ' || comisionapertura || ' ' || noprestamo from prestamo where prestamoid = 2"),
            Scalar("select 'AMPLIACION OFC 3 ' || fechavencimiento || ' 2500.00 500.00 IND-01-000001' from prestamo "
                   "where prestamoid = 2"));

  // The loan window's own save of the paid-out loan, as loaded.
  EntraComo(oficial_, kClaveUsuario);
  Prestamo p;
  p.prestamoid = 2;
  p.LoadById();
  p.SetObservaciones("SALDO AL CORRIENTE");
  p.Update();
  EXPECT_EQ(Scalar("select observaciones from prestamo where prestamoid = 2"), "SALDO AL CORRIENTE");
  p.SetFechaPrimerPago(Fecha(2029, 1, 1));
  try {
    p.Update();
    ADD_FAILURE() << "the first payment date of a paid-out loan was changed";
  } catch (const AppError& e) {
    EXPECT_NE(e.Message().Find(wxString::FromUTF8("no se cambia su fecha de primer pago")), wxNOT_FOUND)
        << e.Message();
  }
}

// A cycle with no next one is refused where it is typed and where a
// renewal would draw the next.
TEST_F(PrestamoEstadosTest, ACycleWithoutANextOneIsRefusedInWords) {
  Pasos({{ofc_, Guardado("1", {{"ciclo", "2147483647"}}), "El ciclo 2147483647 no es válido"},
         {ofc_, Guardado("1", {{"ciclo", "-1"}}), "El ciclo -1 no es válido"}});
  Exec("update prestamo set ciclo = 2147483647 where prestamoid = 2");
  Pasos({{ren_, "select renovar(2, '')",
          "El préstamo IND-01-000001 está en el ciclo 2147483647, el último que el sistema numera"}});
}

// A closed month takes neither a renewal nor a restructure; opened again,
// the restructure pays loan 2 off at today's 18,000.00 with a new loan of
// that amount, disbursed without cash.
TEST_F(PrestamoEstadosTest, ARenewalOrRestructureIsRefusedInAClosedMonth) {
  const std::string anio = Scalar("select extract(year from current_date)::int"),
                    mes = Scalar("select extract(month from current_date)::int");
  Exec("select pcierraperiodo(1, " + anio + ", " + mes + ", 'ADM')");
  Pasos({{ren_, "select reestructurar(2, '')", "está cerrado: la reestructura del préstamo IND-01-000001"},
         {ren_, "select renovar(2, '')", "está cerrado: la renovación del préstamo IND-01-000001"}});
  Exec("select pabreperiodo(1, " + anio + ", " + mes + ", 'ADM')");
  Pasos({{ren_, "select reestructurar(2, '')", ""}});
  EXPECT_EQ(Scalar("select estatus from prestamo where prestamoid = 2"), "9");
  EXPECT_EQ(Rows("select p.estatus::text, p.monto::text, d.montoliquidado::text, d.neto::text from prestamo p "
                 "join dispersion d on d.prestamoid = p.prestamoid where p.prestamoorigenid = 2"),
            (std::vector<std::vector<std::string>>{{"3", "18000.00", "18000.00", "0.00"}}));
}

// Before its payout a loan is what was authorised, whichever writer tries:
// as the officer (501 alone) no term of authorised COM-01-000001 changes,
// nor its guarantees or guarantors; no loan changes member; a save keeps
// the product's limits (COM: 5,000.00 to 250,000.00 in up to 36
// instalments); a group loan names the borrower's own line in the group;
// a collector is a collector; a paid-out loan keeps its rate type; the
// write-off names the loan and its status.
TEST_F(PrestamoEstadosTest, BeforeItsPayoutALoanIsWhatWasAuthorised) {
  const std::string castiga = "x" + DbName();
  CreaUsuario("CST", castiga, kClaveUsuario, {{518, 1}});
  PGconn* cst = Psql(castiga, kClaveUsuario);
  // Group LAS ROSAS with member 2 in it; member 1 is not. (Group 1 is
  // where the individual loan window files its loans, with no member line.)
  const std::string grupo = Scalar("insert into grupo(grupoid, sucursalid, nombre, horapago) values (50, 1, "
                                   "'LAS ROSAS', '10:00') returning grupoid");
  const std::string ajeno = Scalar("insert into integrante(clienteid, grupoid, numero, marca) values (2, " + grupo +
                                   ", 1, 1) returning integranteid");
  auto nuevo = [](const std::string& producto, const std::string& gestor, const std::string& grupo,
                  const std::string& integrante, const std::string& monto) {
    return "select iprestamo('" + producto + "', '" + gestor + "', 'OFC', " + grupo + ", " + integrante +
           ", 1, 1, 1, 1, 1, '', 12, 3, 6, current_date, current_date + 360, current_date + 30, 0, 30, 0, 0, 0, 0, "
           "0, 0, 0, '', 0, 0, '', 0, 1, 0, 'OFC', " + monto + ", current_date, 77, 0, '', '', '', '', '', '', 1, 0, "
           "0, '', '', '', '', 0, 1, 0, 0, '', '', 0)";
  };
  const std::string garantia =
      "select igarantia(3, 1, 0, 0, '', '', '', '', 0, 0, '', '', 0, 1000, '', '', '', '1900-01-01', '1900-01-01')";
  const std::string aval = "select iaval(0, 3, 1, 0, 'JUAN', 'PEREZ', 'SOLIS', '', '', '', '', '', 0, '', '', '', "
                           "'', 0, 0, '', '', 0, 0, 0, '', '', 0, 0, 0, '')";
  const std::string otraVez = "es autorizarlo de nuevo (Autorización de préstamos)";
  Pasos({
      // The authorised loan's terms, by both saves, and its lines.
      {ofc_, Guardado("3", {{"monto", "90000"}}), "El préstamo COM-01-000001 está AUTORIZADO: cambiar su monto " + otraVez},
      {ofc_, Guardado("3", {{"monto", "90000"}}, false), "cambiar su monto " + otraVez},
      {ofc_, Guardado("3", {{"tasanormal", "0.01"}}), "cambiar sus tasas " + otraVez},
      {ofc_, Guardado("3", {{"tasaid", "2"}}), "cambiar su tipo de tasa " + otraVez},
      {ofc_, Guardado("3", {{"noamortizaciones", "6"}}), "cambiar su plazo " + otraVez},
      {ofc_, Guardado("3", {{"fechaprimerpago", "date '2030-02-01'"}}), "cambiar sus fechas " + otraVez},
      {ofc_, garantia, "cambiar sus garantías " + otraVez},
      {ofc_, aval, "cambiar sus avales " + otraVez},
      {ofc_, "select iamortizacion(3, current_date + 30, 99, 400, 36)", "cambiar su tabla de amortización " + otraVez},
      // The member, of an authorised loan, a request, and even with 505.
      {ofc_, Guardado("3", {{"clienteid", "1"}}), "es del socio"},
      {aut_, Guardado("3", {{"clienteid", "1"}}), "el socio de un préstamo no cambia; registre un préstamo nuevo"},
      {ofc_, Guardado("1", {{"clienteid", "2"}}), "El préstamo de la solicitud 1 es del socio"},
      {ofc_, Guardado("2", {{"clienteid", "2"}}), "el socio de un préstamo no cambia"},
      // The product's limits, by the saves and the insert.
      {aut_, Guardado("3", {{"monto", "900000"}}), "El monto 900,000.00 del préstamo COM-01-000001 pasa del Monto "
                                                   "Final del producto COM (250,000.00)"},
      {ofc_, Guardado("1", {{"monto", "100"}}), "es menor que el Monto Inicial del producto COM (5,000.00)"},
      {ofc_, Guardado("1", {{"noamortizaciones", "48"}}), "El plazo de 48 amortizaciones del préstamo de la "
                                                          "solicitud 1 pasa del Plazo Máximo del producto COM (36)"},
      {ofc_, nuevo("IND", "", "1", "0", "150000"), "pasa del Monto Final del producto IND (100,000.00)"},
      // A group loan's member line, and the collector.
      {ofc_, nuevo("GRP", "", grupo, ajeno, "3000"), "se registra con su propio integrante"},
      {ofc_, nuevo("GRP", "", grupo, "0", "3000"), "no es integrante del grupo LAS ROSAS"},
      {ofc_, Guardado("1", {{"grupoid", grupo}, {"integranteid", ajeno}}), "se registra con su propio integrante"},
      {ofc_, nuevo("IND", "ZZ9", "1", "0", "3000"), "No existe el gestor \"ZZ9\""},
      {ofc_, Guardado("2", {{"gestor", "'ZZ9'"}}), "No existe el gestor \"ZZ9\""},
      {ofc_, Guardado("2", {{"gestor", "'CJR'"}}), "El usuario CJR (USUARIO DE PRUEBA) no tiene el módulo de Gestión de cobranza"},
      // A paid-out loan's rate type stays; the write-off's words.
      {ofc_, Guardado("2", {{"tasaid", "2"}}), "El préstamo IND-01-000001 ya fue dispersado: no se cambia su tipo de tasa"},
      {cst, "select uprestamocastigo(3, 'CST', '', current_date)",
       "Solo se castiga un préstamo vigente: el préstamo COM-01-000001 está AUTORIZADO"},
  });
  // What a request and an authorised loan still take from the officer.
  Pasos({{ofc_, Guardado("1", {{"monto", "30000"}, {"noamortizaciones", "36"}}), ""},
         {ofc_, Guardado("3", {{"observaciones", "'REVISADO'"}, {"destino", "'INVENTARIO'"}}), ""}});
  EXPECT_EQ(Count("from prestamoestatuscambio where prestamoid = 3 and observaciones like 'CAMBIO%'"), 0);
}

// The sound path: the authoriser (505) raises COM-01-000001 from
// 12,500.00 to 15,000.00 and adds a guarantee; each change is a line of its
// status history as an authorisation is; the loan is paid out once, for
// the amount authorised last (15,000.00 into the member's contract), and
// only while it holds the one guarantor its product (COM) asks.
TEST_F(PrestamoEstadosTest, TheAuthorisationChangesAnAuthorisedLoanWhichIsPaidOutOnce) {
  const std::string suyo = Scalar("select avalid from aval where prestamoid = 3");
  Pasos({
      {aut_, Guardado("3", {{"monto", "15000"}}), ""},
      {aut_, "select igarantia(3, 1, 0, 0, '', '', '', '', 0, 0, '', '', 0, 1000, '', '', '', '1900-01-01', "
             "'1900-01-01')", ""},
      {psql_, Dispersa("3", "2", aa2_, "12500"), "no es el monto del préstamo (15000.00)"},
      {aut_, "select * from daval(" + suyo + ")", ""},
      {psql_, Dispersa("3", "2", aa2_, "15000"),
       "El producto COM pide 1 aval y el préstamo COM-01-000001 tiene 0: no se dispersa hasta que quien autoriza "
       "préstamos (Autorización de préstamos, módulo 505) registre los que faltan en sus Avales"},
      {aut_, "select iaval(0, 3, 0, 0, 'ROSA', 'GARCIA', 'HERNANDEZ', '', '', '', '', '', 0, '', '', '', '', 0, 0, "
             "'', '', 0, 0, 0, '', '', 0, 0, 0, '')", ""},
      {psql_, Dispersa("3", "2", aa2_, "15000"), ""},
      {psql_, Dispersa("3", "2", aa2_, "15000"), "ya fue dispersado"},
  });
  EXPECT_EQ(Rows("select usuario, estatus, observaciones from prestamoestatuscambio where prestamoid = 3 "
                 "order by prestamoestatuscambioid offset 1"),
            (std::vector<std::vector<std::string>>{{"AUT", "2", "CAMBIO AUTORIZADO: su monto"},
                                                   {"AUT", "2", ToLatin1(wxString::FromUTF8("CAMBIO AUTORIZADO: sus garantías"))},
                                                   {"AUT", "2", "CAMBIO AUTORIZADO: sus avales"},
                                                   {"AUT", "2", "CAMBIO AUTORIZADO: sus avales"},
                                                   {"CJR", "3", "DISPERSION"}}));
  EXPECT_EQ(Scalar("select saldo from contrato where contratoid = " + aa2_), "15000.00");
  EXPECT_EQ(Rows("select montodispersado::text from dispersion where prestamoid = 3"),
            (std::vector<std::vector<std::string>>{{"15000.00"}}));
}

// A renewal's authorisation and its loan's pay-off at once, in both
// orders: the second waits for the first and is refused. Loan 2
// (IND-01-000001) was lent today and owes no instalment yet: its pay-off
// is its capital, 18,000.00.
TEST_F(PrestamoEstadosTest, ARenewalsAuthorisationAndItsLoansPayOffDoNotCross) {
  PGconn* caja = PQconnectdb(("dbname='" + DbName() + "'").c_str());
  ASSERT_EQ(PQstatus(caja), CONNECTION_OK);
  const std::string liquida =
      "select abonoid from fabonoprestamo(0, 1, 0, 0, 2, 'ADM', current_date, 0, 0, 0, 0, 18000, 18000, 0, 0, 0, 0, "
      "0, '')";
  auto espera = [&] {
    for (int i = 0; i < 3000; ++i) {
      if (Scalar("select count(*) from pg_stat_activity where datname = current_database() "
                 "and wait_event_type = 'Lock'") == "1")
        return;
      usleep(10000);
    }
    ADD_FAILURE() << "la segunda sesion nunca espero el bloqueo";
  };
  auto resultado = [](PGconn* c) {
    std::string error;
    while (PGresult* r = PQgetResult(c)) {
      if (PQresultStatus(r) != PGRES_TUPLES_OK && PQresultStatus(r) != PGRES_COMMAND_OK)
        error = PQresultErrorMessage(r);
      PQclear(r);
    }
    return error;
  };
  EXPECT_EQ(Scalar("select fmontoliquidacion(2, current_date)"), "18000.00");

  // The authorisation first: the pay-off waits, then is refused.
  const std::string primera = Scalar("select coalesce(max(prestamoid), 0) + 1 from prestamo");
  Pasos({{ren_, "select renovar(2, '')", ""}});
  ASSERT_EQ(Corre(aut_, "begin"), "");
  ASSERT_EQ(Corre(aut_, Estatus(primera, 2)), "");
  ASSERT_EQ(PQsendQuery(caja, liquida.c_str()), 1);
  espera();
  ASSERT_EQ(Corre(aut_, "commit"), "");
  const std::string pago = resultado(caja);
  EXPECT_NE(pago.find(ToLatin1(wxString::FromUTF8(
                "El préstamo IND-01-000001 tiene autorizada su renovación (préstamo IND-01-000002)"))),
            std::string::npos)
      << pago;
  EXPECT_EQ(Fila("2"), "3 IND-01-000001");
  EXPECT_EQ(Count("from abono where prestamoid = 2"), 0);

  // The renewal cancelled and asked again; now the pay-off first: the
  // authorisation waits, then is refused.
  Pasos({{aut_, Estatus(primera, 5), ""}});
  const std::string segunda = Scalar("select coalesce(max(prestamoid), 0) + 1 from prestamo");
  Pasos({{ren_, "select renovar(2, '')", ""}});
  PQclear(PQexec(caja, "begin"));
  PGresult* r = PQexec(caja, liquida.c_str());
  ASSERT_EQ(PQresultStatus(r), PGRES_TUPLES_OK) << PQresultErrorMessage(r);
  PQclear(r);
  ASSERT_EQ(PQsendQuery(aut_, Estatus(segunda, 2).c_str()), 1);
  espera();
  PQclear(PQexec(caja, "commit"));
  const std::string autoriza = resultado(aut_);
  EXPECT_NE(autoriza.find(ToLatin1(wxString::FromUTF8(
                "renueva el préstamo IND-01-000001, que está LIQUIDADO: ya no tiene adeudo"))),
            std::string::npos)
      << autoriza;
  EXPECT_EQ(Fila("2"), "4 IND-01-000001");
  EXPECT_EQ(Scalar("select estatus from prestamo where prestamoid = " + segunda), "1");
  PQfinish(caja);
}

}  // namespace
