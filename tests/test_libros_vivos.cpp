// The chart, the bank accounts and the periods under the settings and rows
// that name them, tried by ordinary users' psql sessions, each call
// committed alone by a user holding only the module of its window (two
// sessions where they race): an account a product, bank account, supplier
// or user names stays postable and active; a journal line and its
// account's change to a summary account never both go through; a bank
// account with movements keeps its ledger account, branch and opening
// balance, and its next cheque above the last one used; a movement whose
// entry is applied keeps its date and amount; nothing writes into a closed
// year, the accrual and a month's closing included; and a month is not
// opened under a later closed one. Every refusal leaves the tables it aims
// at as they were; the sound paths still go through.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "seguridad_fixture.h"

namespace {

class LibrosVivosTest : public SeguridadTest {
 protected:
  void SetUp() override {
    SeguridadTest::SetUp();
    // Each window's module alone: the chart (600), the journal entries
    // (601), the periods (602), the accrual (638), the bank accounts (400),
    // the bank movements (401) and the savings products (300).
    CreaUsuario("CNT", Login("k"), kClaveUsuario, {{600, 1}});
    CreaUsuario("POL", Login("p"), kClaveUsuario, {{601, 1}});
    CreaUsuario("PER", Login("e"), kClaveUsuario, {{602, 1}});
    CreaUsuario("DEV", Login("d"), kClaveUsuario, {{638, 1}});
    CreaUsuario("CHQ", Login("c"), kClaveUsuario, {{400, 1}});
    CreaUsuario("TES", Login("t"), kClaveUsuario, {{401, 1}});
    CreaUsuario("PRD", Login("r"), kClaveUsuario, {{300, 1}});
    catalogo_ = Psql(Login("k"), kClaveUsuario);
    polizas_ = Psql(Login("p"), kClaveUsuario);
    periodos_ = Psql(Login("e"), kClaveUsuario);
    devengo_ = Psql(Login("d"), kClaveUsuario);
    chequeras_ = Psql(Login("c"), kClaveUsuario);
    tesoreria_ = Psql(Login("t"), kClaveUsuario);
    productos_ = Psql(Login("r"), kClaveUsuario);
    anio_ = Scalar("select extract(year from current_date)::integer");
    mes_ = Scalar("select extract(month from current_date)::integer");
  }
  void TearDown() override {
    SeguridadTest::TearDown();
    PGconn* a = AdminConnection();
    for (const char* p : {"k", "p", "e", "d", "c", "t", "r"})
      PQclear(PQexec(a, ("DROP ROLE IF EXISTS " + Login(p)).c_str()));
    PQfinish(a);
  }
  std::string Login(const char* prefijo) const { return prefijo + std::string("v") + DbName(); }

  static bool Dice(const std::string& error, const std::string& texto) {
    return error.find(ToLatin1(wxString::FromUTF8(texto))) != std::string::npos;
  }
  std::string Huella(const std::vector<std::string>& tablas) {
    std::string partes;
    for (const std::string& t : tablas)
      partes += (partes.empty() ? "" : " union all ") + ("select '" + t + "' || x::text from " + t + " x");
    return Scalar("select md5(string_agg(t, '|' order by t)) from (" + partes + ") y(t)");
  }
  struct Caso {
    PGconn* sesion;
    std::string sql;
    std::string error;
  };
  // Each case refused in words (not as a permission), leaving `tablas` as
  // they were.
  void Rechazados(const std::vector<Caso>& casos, const std::vector<std::string>& tablas) {
    const std::string antes = Huella(tablas);
    for (const Caso& c : casos) {
      SCOPED_TRACE(c.sql);
      const std::string error = Corre(c.sesion, c.sql);
      EXPECT_TRUE(Dice(error, c.error)) << error;
      EXPECT_EQ(error.find("42501"), std::string::npos) << error;
      EXPECT_EQ(Huella(tablas), antes);
    }
  }
  // Waits until session `s` waits for a lock.
  bool Espera(PGconn* s) {
    const std::string pid = std::to_string(PQbackendPID(s));
    for (int i = 0; i < 3000; ++i) {
      if (Scalar("select count(*) from pg_stat_activity where pid = " + pid + " and wait_event_type = 'Lock'") == "1")
        return true;
      usleep(10000);
    }
    return false;
  }
  static std::string Resultado(PGconn* s) {
    std::string error;
    while (PGresult* r = PQgetResult(s)) {
      if (PQresultStatus(r) != PGRES_TUPLES_OK && PQresultStatus(r) != PGRES_COMMAND_OK)
        error += PQresultErrorMessage(r);
      PQclear(r);
    }
    return error;
  }

  // An entry of two lines written by the superuser in `periodo`, dated
  // `fecha` (an SQL date): `cargo` debited and `abono` credited `importe`.
  std::string Asiento(const std::string& periodo, const std::string& fecha, const char* cargo, const char* abono,
                      const std::string& importe, bool aplicar, const char* tipo = "D") {
    const std::string id = Scalar(std::string("select ipoliza(1, 'ADM', ") + periodo + ", " + fecha + ", '" + tipo +
                                  "', fnopolizasiguiente(1, '" + tipo + "', extract(year from " + fecha +
                                  ")::integer, extract(month from " + fecha + ")::integer), 0, '', 'PRUEBA', NULL)");
    Exec("select imovipoliza(1, " + periodo + ", " + id + ", '" + cargo + "', " + importe +
         ", 0, '', 'PRUEBA', 0, '', '', 0, '', '')");
    Exec("select imovipoliza(1, " + periodo + ", " + id + ", '" + abono + "', 0, " + importe +
         ", '', 'PRUEBA', 0, '', '', 0, '', '')");
    if (aplicar) Exec("select faplicarpoliza(" + id + ")");
    return id;
  }
  // The chart window's call for an account with the parent, name, type and
  // inactive mark given (rubro and nature as `rubro`, `naturaleza`).
  static std::string Cuenta(const char* funcion, const std::string& cuenta, const std::string& acumula,
                            const std::string& nombre, const std::string& tipo, const std::string& inactiva = "0",
                            const std::string& rubro = "0", const std::string& naturaleza = "0") {
    return std::string("select ") + funcion + "('" + cuenta + "', '" + acumula + "', '" + nombre + "', " + rubro +
           ", " + naturaleza + ", " + tipo + ", '', 0, current_date, 3, " + inactiva + ")";
  }

  PGconn* catalogo_ = nullptr;
  PGconn* polizas_ = nullptr;
  PGconn* periodos_ = nullptr;
  PGconn* devengo_ = nullptr;
  PGconn* chequeras_ = nullptr;
  PGconn* tesoreria_ = nullptr;
  PGconn* productos_ = nullptr;
  std::string anio_, mes_;
};

// ---------------------------------------------------------------- the chart under its settings

// The accounts the demo's loan products, its savings products, a bank
// account and a user name are neither made summary accounts, nor inactive,
// nor given subaccounts: each refusal names who names the account. A
// savings product that withholds ISR names its ISR account, and the demo's
// do; an account a setting names is still renamed and its product saved
// unchanged.
TEST_F(LibrosVivosTest, AnAccountASettingNamesStaysPostableAndActive) {
  Exec("insert into catalogo(cuenta, acumula, nombre, rubro, naturaleza, tipo, agrupador, ctamayor, nivel) values "
       "('1102-01-002', '1102-00-000', 'BANCO DOS', 0, 0, 1, '102.01', 0, 4), "
       "('1101-01-005', '1101-00-000', 'CAJA ANTERIOR', 0, 0, 0, '101.01', 0, 4)");
  Exec("insert into chequera(sucursalid, cuenta, nocuenta, banco) values (1, '1102-01-002', '999888', 'BANCO DOS')");
  // A user whose cash account an older version let become a summary one.
  Exec("update usuario set cuenta = '1101-01-005' where serie = 'USR'");
  // The savings product window's call for IN with its ISR account given.
  auto Inversion = [&](const std::string& isr) {
    return "select uproductopc(" +
           Scalar("select concat_ws(', ', quote_literal(clave), quote_literal(cuentamovimiento), "
                  "quote_literal(" + isr + "), quote_literal(cuentaide), quote_literal(cuentaintpagado), "
                  "quote_literal(cuentaordendeudor), quote_literal(cuentaordenacredor), clasificacionproductoid, "
                  "quote_literal(productorendimiento), quote_literal(descripcion), manejasaldo, aceptadepositos, "
                  "aceptaretiros, aplicaide, aplicaisr, manejacuentaorden, tasa, plazoinicial, plazofinal, "
                  "montoinicial, montofinal, plazodefault, retirorendimientomensual, "
                  "quote_literal(cuentaintdevengado), quote_literal(cuentaintdevnopagado), autorizacionretiro, "
                  "activo, quote_literal(cuentaiva), aplicaiva) from productop where clave = 'IN'") +
           ")";
  };
  // What the demo's products withhold goes to an account that takes it.
  EXPECT_EQ(Count("from productop p where p.aplicaisr = 1 and not exists (select 1 from catalogo c "
                  "where c.cuenta = rtrim(p.cuentaisr) and c.tipo = 1 and c.inactiva = 0)"),
            0);
  EXPECT_EQ(Scalar("select cuentaisr from productop where clave = 'IN'"), "2403-01-001");

  Rechazados(
      {
          {catalogo_, Cuenta("ucatalogo", "1302-01-001", "1300-00-000", "PRÉSTAMOS AL CONSUMO VENCIDOS", "0"),
           "La cuenta 1302-01-001 no puede cambiarse a acumulable: la usan los productos de credito "},
          {catalogo_, Cuenta("ucatalogo", "1102-01-002", "1102-00-000", "BANCO DOS", "0"),
           "La cuenta 1102-01-002 no puede cambiarse a acumulable: la usa la chequera BANCO DOS 999888"},
          {catalogo_, Cuenta("ucatalogo", "1102-01-002", "1102-00-000", "BANCO DOS", "1", "1"),
           "La cuenta 1102-01-002 no puede quedar inactiva: la usa la chequera BANCO DOS 999888"},
          {catalogo_, Cuenta("ucatalogo", "2403-01-001", "2000-00-000", "ISR RETENIDO SOBRE INTERESES", "0", "0", "1",
                             "1"),
           "La cuenta 2403-01-001 no puede cambiarse a acumulable: la usan los productos de ahorro AH y IN"},
          {catalogo_, Cuenta("icatalogo", "1101-01-006", "1101-01-005", "CAJA NUEVA", "1"),
           "La cuenta 1101-01-005 no puede tener subcuentas (la cuenta 1101-01-006 acumularia en ella): la usa el "
           "usuario USR"},
          {productos_, Inversion("''"), "No ha especificado la cuenta de ISR del producto IN"},
          {productos_, Inversion("'2000-00-000'"),
           "La cuenta 2000-00-000 PASIVO (la cuenta de ISR del producto IN) es acumulable"},
      },
      {"catalogo", "productop", "chequera", "usuario"});

  // The overdue loans' account renamed, afectable still; IN saved
  // unchanged; the bank account's ledger account made inactive once no
  // bank account names it.
  EXPECT_EQ(Corre(catalogo_, Cuenta("ucatalogo", "1302-01-001", "1300-00-000", "CARTERA VENCIDA AL CONSUMO", "1")),
            "");
  EXPECT_EQ(Scalar("select nombre || ' ' || tipo from catalogo where cuenta = '1302-01-001'"),
            ToLatin1(wxString::FromUTF8("CARTERA VENCIDA AL CONSUMO 1")));
  EXPECT_EQ(Corre(productos_, Inversion("cuentaisr")), "");
  Exec("delete from chequera where nocuenta = '999888'");
  EXPECT_EQ(Corre(catalogo_, Cuenta("ucatalogo", "1102-01-002", "1102-00-000", "BANCO DOS", "1", "1")), "");
  EXPECT_EQ(Scalar("select inactiva from catalogo where cuenta = '1102-01-002'"), "1");
}

// An accountant writes a line on OTROS ACTIVOS while the chart's user makes
// it a summary account, in either order: whichever comes second waits for
// the first and is refused, so no line ever stands on a summary account
// (the first order leaves no line, the second one).
TEST_F(LibrosVivosTest, ALineAndItsAccountMadeASummaryOneDoNotBothGoThrough) {
  Exec("insert into catalogo(cuenta, acumula, nombre, rubro, naturaleza, tipo, agrupador, ctamayor, nivel) values "
       "('1500-00-000', '1000-00-000', 'OTROS ACTIVOS', 0, 0, 1, '120', 1, 2)");
  const std::string periodo = Scalar("select pabreperiodo(1, " + anio_ + ", " + mes_ + ", 'ADM')");
  const std::string poliza = Scalar("select ipoliza(1, 'ADM', " + periodo + ", current_date, 'D', fnopolizasiguiente(1, "
                                    "'D', " + anio_ + ", " + mes_ + "), 0, '', 'PRUEBA', NULL)");
  const std::string linea = "select imovipoliza(1, " + periodo + ", " + poliza +
                            ", '1500-00-000', 100, 0, '', 'PRUEBA', 0, '', '', 0, '', '')";
  const std::string resumen = Cuenta("ucatalogo", "1500-00-000", "1000-00-000", "OTROS ACTIVOS", "0");
  struct Orden {
    PGconn* primera;
    std::string primero;
    PGconn* segunda;
    std::string segundo, rechazo;
  } ordenes[] = {
      {catalogo_, resumen, polizas_, linea, "La cuenta 1500-00-000 OTROS ACTIVOS es acumulable: no admite movimientos"},
      {polizas_, linea, catalogo_, resumen, "La cuenta 1500-00-000 tiene movimientos: no puede cambiarse a acumulable"},
  };
  for (const Orden& o : ordenes) {
    SCOPED_TRACE(o.segundo);
    // Afectable and without lines, as at the start.
    Exec("update catalogo set tipo = 1 where cuenta = '1500-00-000'");
    ASSERT_EQ(Corre(o.primera, "begin"), "");
    ASSERT_EQ(Corre(o.primera, o.primero), "");
    ASSERT_EQ(PQsendQuery(o.segunda, o.segundo.c_str()), 1);
    EXPECT_TRUE(Espera(o.segunda)) << "la segunda sesion no espero a la primera";
    ASSERT_EQ(Corre(o.primera, "commit"), "");
    const std::string error = Resultado(o.segunda);
    EXPECT_TRUE(Dice(error, o.rechazo)) << error;
  }
  EXPECT_EQ(Scalar("select tipo from catalogo where cuenta = '1500-00-000'"), "1");
  EXPECT_EQ(Count("from movipoliza m join catalogo c on c.cuenta = m.cuenta::char(40) where c.tipo <> 1"), 0);
  EXPECT_EQ(Count("from movipoliza where cuenta = '1500-00-000'"), 1);
}

// ---------------------------------------------------------------- bank accounts under their movements

// The demo's bank account (1102-01-001, MATRIZ, opening balance
// 250,000.00, next cheque 1001) pays cheques 1001 to 1003; cheque 1001's
// entry is applied. Its ledger account, branch and opening balance stay,
// and so does the applied cheque's date and amount; its next cheque is not
// set back onto the used ones. Its name and a next cheque above 1003 are
// still changed, and the unapplied cheque's date still moves.
TEST_F(LibrosVivosTest, ABankAccountWithMovementsKeepsWhatTheyPostedTo) {
  Exec("CREATE TEMP TABLE otra AS SELECT * FROM sucursal WHERE sucursalid = 1;"
       "UPDATE otra SET sucursalid = 2, nombre = 'NORTE', esquema = 'norte';"
       "INSERT INTO sucursal SELECT * FROM otra; DROP TABLE otra");
  const std::string periodo = Scalar("select pabreperiodo(1, " + anio_ + ", " + mes_ + ", 'ADM')");
  std::vector<std::string> cheques;
  for (const char* numero : {"1001", "1002", "1003"}) {
    // Gastos 1,000.00 / banco 1,000.00, then the cheque naming its bank line.
    const std::string poliza = Asiento(periodo, "current_date", "5201-01-001", "1102-01-001", "1000", false, "E");
    const std::string abono =
        Scalar("select movipolizaid from movipoliza where polizaid = " + poliza + " and cuenta = '1102-01-001'");
    cheques.push_back(Scalar("select imovibancor(0, 0, 0, 'ADM', 0, current_date, " + periodo + ", " + poliza +
                             ", 1, 0, " + abono + ", '', '" + numero + "', 'PROVEEDOR', 'CH', 1000)"));
    if (cheques.size() == 1) Exec("select faplicarpoliza(" + poliza + ")");
  }
  // The bank account window's call for account 1 with the values given.
  auto Chequera = [](const std::string& sucursal, const std::string& cuenta, const std::string& banco,
                     const std::string& inicial, const std::string& cheque) {
    return "select uchequera(1, " + sucursal + ", '" + cuenta + "', '0123456789', '" + banco +
           "', date_trunc('year', current_date)::date, " + inicial + ", 0, " + cheque + ", 0)";
  };
  // The bank movement window's call for a cheque with its own values but
  // the date (an SQL date) and amount given.
  auto Cheque = [&](const std::string& id, const std::string& fecha, const std::string& importe) {
    const std::string de = " from movibancor where movibancoid = " + id;
    return "select umovibancor(" + id + ", " +
           Scalar("select concat_ws(', ', columna1, columna2, columna3, quote_literal(serie), columna5)" + de) +
           ", " + fecha + ", " +
           Scalar("select concat_ws(', ', periodoid, polizaid, chequeraid, movipolizacargo, movipolizaabono, "
                  "quote_literal(columna15), quote_literal(numero), quote_literal(beneficiario), "
                  "quote_literal(tipomovimiento))" + de) +
           ", " + importe + ")";
  };
  // Another day of this month.
  const std::string mismoMes = Scalar("select case when extract(day from current_date) = 1 then current_date + 1 "
                                      "else current_date - 1 end");
  const std::string hoy = Scalar("select to_char(current_date, 'DD/MM/YYYY')");
  const std::string poliza1 = Scalar("select btrim(p.tipo) || ' ' || p.numero from poliza p join movibancor r "
                                     "using (polizaid) where r.movibancoid = " + cheques[0]);
  Rechazados(
      {
          {chequeras_, Chequera("1", "5201-01-001", "BANCO MERCANTIL", "250000", "1004"),
           "La cuenta de banco BANCO MERCANTIL 0123456789 tiene movimientos: conserva su cuenta contable 1102-01-001"},
          {chequeras_, Chequera("2", "1102-01-001", "BANCO MERCANTIL", "1", "1004"),
           "La cuenta de banco BANCO MERCANTIL 0123456789 tiene movimientos: conserva su sucursal MATRIZ y su saldo "
           "inicial 250,000.00"},
          {chequeras_, Chequera("1", "1102-01-001", "BANCO MERCANTIL", "250000", "1001"),
           "El siguiente cheque de la cuenta de banco BANCO MERCANTIL 0123456789 no puede ser el 1001: ya se uso "
           "hasta el cheque 1003 (el siguiente es el 1004 o uno mayor)"},
          {tesoreria_, Cheque(cheques[0], "date '" + mismoMes + "'", "1000"),
           "El retiro bancario " + cheques[0] + " tiene su poliza " + poliza1 + " aplicada: conserva su fecha " +
               hoy + ", su importe 1,000.00"},
          {tesoreria_, Cheque(cheques[0], "current_date", "900"), "tiene su poliza " + poliza1 + " aplicada"},
      },
      {"chequera", "movibancor", "movipoliza", "poliza"});

  // Renamed, its next cheque moved on; the unapplied cheque 1002 moved to
  // another day of the month with its entry unapplied.
  EXPECT_EQ(Corre(chequeras_, Chequera("1", "1102-01-001", "BANCO MERCANTIL DEL CENTRO", "250000", "1010")), "");
  EXPECT_EQ(Scalar("select concat_ws('|', btrim(banco), nocheque, saldoinicial, saldoactual) from chequera "
                   "where chequeraid = 1"),
            "BANCO MERCANTIL DEL CENTRO|1010|250000.00|247000.00");  // 250,000.00 - 3 x 1,000.00
  Exec("update poliza set fecha = '" + mismoMes + "' where polizaid = (select polizaid from movibancor "
       "where movibancoid = " + cheques[1] + ")");
  EXPECT_EQ(Corre(tesoreria_, Cheque(cheques[1], "date '" + mismoMes + "'", "1000")), "");
  EXPECT_EQ(Scalar("select fecha from movibancor where movibancoid = " + cheques[1]), mismoMes);
}

// ---------------------------------------------------------------- a closed year and its months

// Two years ago is closed by its closing entry, its months still marked
// open: the accrual of its June and June's closing are refused naming the
// closing, and neither the stored balances nor the period change.
TEST_F(LibrosVivosTest, NothingWritesIntoAClosedYear) {
  const std::string cerrado = std::to_string(std::stoi(anio_) - 2);
  const std::string junio = Scalar("select pabreperiodo(1, " + cerrado + ", 6, 'ADM')");
  Exec("select pabreperiodo(1, " + cerrado + ", 12, 'ADM')");
  Asiento(junio, "make_date(" + cerrado + ", 6, 15)", "1101-01-001", "4101-01-001", "300", true);
  const std::string cierre = Scalar("select fpolizatexto(" +
                                    Scalar("select pcierraejercicio('3101-01-001', 'ADM', " + cerrado + ", 1)") + ")");
  ASSERT_EQ(Scalar("select abierto from periodo where periodoid = " + junio), "1");
  const std::string delEjercicio = " es del ejercicio " + cerrado + " de la sucursal MATRIZ, que esta cerrado "
                                   "(poliza de cierre " + cierre + "): un ejercicio cerrado no admite movimientos";
  Rechazados(
      {
          {devengo_, "select fdevengaperiodo(" + cerrado + ", 6)", "El devengo del periodo 6/" + cerrado + delEjercicio},
          {periodos_, "select pcierraperiodo(1, " + cerrado + ", 6, 'PER')",
           "El cierre del periodo 6/" + cerrado + delEjercicio},
          {periodos_, "select pcierraperiodo(1, " + cerrado + ", 12, 'PER')",
           "El cierre del periodo 12/" + cerrado + delEjercicio},
      },
      {"periodo", "saldocuenta", "devengoprestamo", "poliza"});
}

// October and November of a coming year are closed. October is not opened
// again, nor September for the first time, while November is closed; the
// accountant opens November, then October, applies 50.00 in October and
// closes them in order: November's stored figures are then its figures.
TEST_F(LibrosVivosTest, AMonthIsNotOpenedUnderALaterClosedOne) {
  const std::string y = std::to_string(std::stoi(anio_) + 3);
  const std::string octubre = Scalar("select pabreperiodo(1, " + y + ", 10, 'ADM')");
  const std::string noviembre = Scalar("select pabreperiodo(1, " + y + ", 11, 'ADM')");
  // October: caja 1,000.00 / capital 1,000.00; November: caja 300.00 /
  // intereses 300.00.
  Asiento(octubre, "make_date(" + y + ", 10, 10)", "1101-01-001", "3101-01-001", "1000", true);
  Asiento(noviembre, "make_date(" + y + ", 11, 10)", "1101-01-001", "4101-01-001", "300", true);
  Exec("select pcierraperiodo(1, " + y + ", 10, 'ADM')");
  Exec("select pcierraperiodo(1, " + y + ", 11, 'ADM')");
  const std::string guardado = "select concat_ws(' ', saldoinicial, cargos, abonos, saldofinal) from saldocuenta "
                               "where cuenta = '1101-01-001' and periodoid = ";
  const std::string antes = Scalar(guardado + noviembre);
  const std::string caja = Scalar("select saldoinicial from saldocuenta where cuenta = '1101-01-001' and periodoid = " +
                                  octubre);
  const std::string posterior = ": el periodo 11/" + y + ", posterior, esta cerrado y sus saldos guardados dejarian de "
                                "ser ciertos; abra primero los periodos cerrados posteriores, del ultimo al primero";
  Rechazados(
      {
          {periodos_, "select pabreperiodo(1, " + y + ", 10, 'PER')",
           "No se abre el periodo 10/" + y + " de la sucursal MATRIZ" + posterior},
          {periodos_, "select pabreperiodo(1, " + y + ", 9, 'PER')",
           "No se abre el periodo 9/" + y + " de la sucursal MATRIZ" + posterior},
          {periodos_, "select pabreperiodo(1, " + std::to_string(std::stoi(y) - 1) + ", 0, 'PER')",
           "No se abre el ejercicio " + std::to_string(std::stoi(y) - 1) + " de la sucursal MATRIZ" + posterior},
      },
      {"periodo", "saldocuenta"});

  for (const char* paso : {"pabreperiodo(1, %y, 11, 'PER')", "pabreperiodo(1, %y, 10, 'PER')"}) {
    std::string sql = std::string("select ") + paso;
    sql.replace(sql.find("%y"), 2, y);
    EXPECT_EQ(Corre(periodos_, sql), "");
  }
  Asiento(octubre, "make_date(" + y + ", 10, 20)", "1101-01-001", "4101-01-001", "50", true);
  EXPECT_EQ(Corre(periodos_, "select pcierraperiodo(1, " + y + ", 10, 'PER')"), "");
  EXPECT_EQ(Corre(periodos_, "select pcierraperiodo(1, " + y + ", 11, 'PER')"), "");
  // The cash box before October (c, whatever the other years hold): after
  // the 50.00, October runs c + 1,050.00 and November starts there and
  // adds 300.00: c + 1,050.00, 300.00, 0.00, c + 1,350.00 (before: c +
  // 1,000.00 and c + 1,300.00).
  const double c = std::stod(caja);
  auto Cifras = [](double inicial, double final_) {
    char texto[128];
    snprintf(texto, sizeof texto, "%.2f 300.00 0.00 %.2f", inicial, final_);
    return std::string(texto);
  };
  EXPECT_EQ(antes, Cifras(c + 1000, c + 1300));
  EXPECT_EQ(Scalar(guardado + noviembre), Cifras(c + 1050, c + 1350));
  EXPECT_EQ(Scalar(guardado + noviembre),
            Scalar("select concat_ws(' ', saldoinicial, cargos, abonos, saldofinal) from fsaldoscuenta(1, " + y +
                   ", 11) where cuenta = '1101-01-001'"));
}

}  // namespace
