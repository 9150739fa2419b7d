// A closed month reads what it read when it closed, whoever writes: the
// accountant's users over psql, each holding only its window's module (the
// journal 601, the periods 602, the exercise's closing 605, the month's
// accrual 638), each call committed alone. A journal line is an amount on
// one side, above zero, for every writer; a line is of its entry's branch;
// a month's closing and its exercise's record the month's stored balances
// as they were; nothing that moves the books is done in a month before a
// closed one. Every
// refusal leaves the books as they were, and the auditor's invariants
// (scripts/audita) hold after each day's calls.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "seguridad_fixture.h"
#include "support/escritores.h"

namespace {

using Table = std::vector<std::vector<std::string>>;

class LibrosCerradosTest : public CajaSeguridadTest {
 protected:
  void SetUp() override {
    CajaSeguridadTest::SetUp();
    const std::vector<std::pair<const char*, std::pair<const char*, int>>> usuarios = {
        {"p", {"POL", 601}}, {"e", {"PER", 602}}, {"j", {"CIE", 605}}, {"d", {"DEV", 638}}};
    for (const auto& [prefijo, u] : usuarios) CreaUsuario(u.first, Login(prefijo), kClaveUsuario, {{u.second, 1}});
    polizas_ = Psql(Login("p"), kClaveUsuario);
    periodos_ = Psql(Login("e"), kClaveUsuario);
    cierre_ = Psql(Login("j"), kClaveUsuario);
    devengo_ = Psql(Login("d"), kClaveUsuario);
    anio_ = Scalar("select extract(year from current_date)::integer");
    periodo_ = Scalar("select periodoid from periodo where sucursalid = 1 and ejercicio = extract(year from "
                      "current_date) and periodo = extract(month from current_date)");
  }
  void TearDown() override {
    CajaSeguridadTest::TearDown();
    PGconn* a = AdminConnection();
    for (const char* p : {"p", "e", "j", "d"}) PQclear(PQexec(a, ("DROP ROLE IF EXISTS " + Login(p)).c_str()));
    PQfinish(a);
  }
  std::string Login(const char* prefijo) const { return prefijo + std::string("z") + DbName(); }

  static bool Dice(const std::string& error, const std::string& texto) {
    return error.find(ToLatin1(wxString::FromUTF8(texto))) != std::string::npos;
  }
  std::string Huella() {
    return Scalar("select md5(string_agg(t, '|' order by t)) from ("
                  " select 'p' || x::text from poliza x union all select 'm' || x::text from movipoliza x union all"
                  " select 's' || x::text from saldocuenta x union all select 'c' || x::text from saldocierre x"
                  " union all select 'e' || x::text from periodo x) y(t)");
  }
  // A call of a table of cases: refused in its words (`error`), leaving the
  // books as they were, or taken when `error` is "".
  struct Caso {
    PGconn* sesion;
    std::string sql;
    std::string error;
  };
  void Casos(const std::vector<Caso>& casos) {
    for (const Caso& c : casos) {
      SCOPED_TRACE(c.sql);
      const std::string antes = Huella();
      const std::string error = Corre(c.sesion, c.sql);
      if (c.error.empty()) {
        EXPECT_EQ(error, "");
      } else {
        EXPECT_TRUE(Dice(error, c.error)) << error;
        EXPECT_EQ(Huella(), antes);
      }
      llamadas_.push_back({c.sql, error});
    }
  }
  // The one value a statement of session `s` answers ("" on error).
  std::string De(PGconn* s, const std::string& sql) {
    PGresult* r = PQexec(s, sql.c_str());
    const std::string v = PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) > 0 ? PQgetvalue(r, 0, 0) : "";
    llamadas_.push_back({sql, v.empty() ? PQresultErrorMessage(r) : ""});
    EXPECT_NE(v, "") << sql << ": " << PQresultErrorMessage(r);
    PQclear(r);
    return v;
  }
  // The journal window's calls: an entry of type D in `periodo`, dated
  // `fecha` (an SQL date), and its lines.
  std::string Poliza(const std::string& periodo, const std::string& fecha) {
    return De(polizas_, "select ipoliza(1, 'POL', " + periodo + ", " + fecha +
                            ", 'D', fnopolizasiguiente(1, 'D', extract(year from " + fecha +
                            ")::integer, extract(month from " + fecha + ")::integer), 0, '', 'PRUEBA', NULL)");
  }
  static std::string Linea(const std::string& poliza, const std::string& periodo, const char* cuenta,
                           const std::string& cargo, const std::string& abono, int sucursal = 1) {
    return "select imovipoliza(" + std::to_string(sucursal) + ", " + periodo + ", " + poliza + ", '" + cuenta +
           "', " + cargo + ", " + abono + ", '', 'PRUEBA', 0, '', '', 0, '', '')";
  }
  // An entry debiting `cargo` and crediting `abono` with `importe`,
  // written by the journal's user, applied or left waiting.
  std::string Asiento(const std::string& periodo, const std::string& fecha, const char* cargo, const char* abono,
                      const std::string& importe, bool aplicar) {
    const std::string id = Poliza(periodo, fecha);
    De(polizas_, Linea(id, periodo, cargo, importe, "0"));
    De(polizas_, Linea(id, periodo, abono, "0", importe));
    if (aplicar) De(polizas_, "select faplicarpoliza(" + id + ")");
    return id;
  }
  // A month's recorded figures of some accounts: account, opening balance,
  // debits, credits, closing balance and how they were recorded.
  Table AlCierre(const std::string& periodo, const std::string& cuentas) {
    return Rows("select rtrim(cuenta), saldoinicial, cargos, abonos, saldofinal, origen from saldocierre "
                "where periodoid = " + periodo + " and rtrim(cuenta) in (" + cuentas + ") order by cuenta");
  }
  // The rows that break an invariant of the auditor.
  Table Rotas() { return Rows("select invariante, tabla, clave, detalle from auditoria.audita()"); }

  PGconn *polizas_ = nullptr, *periodos_ = nullptr, *cierre_ = nullptr, *devengo_ = nullptr;
  std::string anio_, periodo_;
  std::vector<Llamada> llamadas_;
};

// The journal's user writes an entry of today's month: a debit of 50.00 to
// the till (1101-01-001), then the line of the fault, a debit of -50.00 to
// 5201-01-001, which would leave an entry of debits 0.00 and credits 0.00
// that balances. Refused, as a credit of -50.00 and a change of the 50.00
// line to -50.00 are, and a line of branch NORTE in MATRIZ's entry. The
// table keeps the rule for every writer: the superuser's own insert of
// -50.00 is refused by it, in the program's words. A line an earlier
// version wrote below zero (the table's rule added over it, as the upgrade
// does) keeps its entry from being applied until it is put right: 50.00 on
// the credit side; the entry then applies with debits 50.00 and credits
// 50.00.
TEST_F(LibrosCerradosTest, AJournalLineIsAPositiveAmountOnOneSideOfItsEntrysBranch) {
  const std::string p = Poliza(periodo_, "current_date");
  const std::string caja = De(polizas_, Linea(p, periodo_, "1101-01-001", "50", "0"));
  const std::string numero = Scalar("select tipo || ' ' || numero from poliza where polizaid = " + p);
  Casos({
      {polizas_, Linea(p, periodo_, "5201-01-001", "-50", "0"),
       "El cargo de un movimiento de poliza no puede ser negativo (-50.00)"},
      {polizas_, Linea(p, periodo_, "5201-01-001", "0", "-50"),
       "El abono de un movimiento de poliza no puede ser negativo (-50.00)"},
      {polizas_, "select umovipoliza(" + caja + ", 1, " + periodo_ + ", " + p +
                     ", '1101-01-001', -50, 0, '', 'PRUEBA', 0, '', '', 0, '', '')",
       "no puede ser negativo"},
      {polizas_, Linea(p, periodo_, "5201-01-001", "0", "50", 2),
       "Un movimiento de la poliza " + numero + " lleva la sucursal NORTE y la poliza es de la sucursal MATRIZ"},
  });
  const std::string antes = Huella();
  const std::string directo = Refusal("insert into movipoliza(sucursalid, periodoid, polizaid, cuenta, cargo, abono) "
                                      "values (1, " + periodo_ + ", " + p + ", '5201-01-001', -50, 0)");
  EXPECT_NE(directo.find("movipoliza_un_lado"), std::string::npos) << directo;
  EXPECT_EQ(Scalar("select fpalabraserror('23514', 'movipoliza_un_lado', 'movipoliza', '', '')"),
            ToLatin1(wxString::FromUTF8("Un movimiento de póliza lleva su importe de un solo lado, mayor que cero: "
                                        "el «Cargo» o el «Abono», el otro en cero")));
  EXPECT_EQ(Huella(), antes);

  // As an earlier version left it: 5201-01-001 debited -50.00.
  Exec("alter table movipoliza drop constraint movipoliza_un_lado;"
       "set session_replication_role = replica;"
       "insert into movipoliza(sucursalid, periodoid, polizaid, cuenta, cargo, abono) values (1, " + periodo_ + ", " +
       p + ", '5201-01-001', -50, 0);"
       "set session_replication_role = origin;"
       "alter table movipoliza add constraint movipoliza_un_lado check ((cargo > 0 and abono = 0) or "
       "(abono > 0 and cargo = 0)) not valid");
  const std::string negativa = Scalar("select movipolizaid from movipoliza where polizaid = " + p + " and cargo < 0");
  Casos({
      {polizas_, "select faplicarpoliza(" + p + ")", "No puede aplicarse una poliza descuadrada"},
      {polizas_, "select umovipoliza(" + negativa + ", 1, " + periodo_ + ", " + p +
                     ", '5201-01-001', 0, 50, '', 'PRUEBA', 0, '', '', 0, '', '')", ""},
      {polizas_, "select faplicarpoliza(" + p + ")", ""},
  });
  EXPECT_EQ(Scalar("select sum(cargo) || ' ' || sum(abono) from movipoliza where polizaid = " + p), "50.00 50.00");
  EXPECT_EQ(Rotas(), Table{});
}

// Three months of a coming year: 40.00 of administration expenses in
// September, 100.00 of bank fees in October, both from the till, and 20.00
// more of September's expenses waiting. The periods' user closes October:
// its balances are stored and recorded as they were, by hand (1101-01-001
// is deudora: -40.00 opening, 100.00 credited, -140.00 closing;
// 5202-01-001 0.00 + 100.00 = 100.00). September, open, comes before it:
// no entry is applied there nor an applied one cancelled, and October takes
// no accrual, each refusal leaving the books as they were; an entry is
// still written there, to wait. Once October is opened again, September
// applies its 20.00, and October closed again records -60.00 opening and
// -160.00 closing for the till.
TEST_F(LibrosCerradosTest, AClosedMonthReadsWhatItReadWhenItClosed) {
  const std::string y = std::to_string(std::stoi(anio_) + 3);
  const std::string sep = Scalar("select pabreperiodo(1, " + y + ", 9, 'ADM')");
  const std::string oct = Scalar("select pabreperiodo(1, " + y + ", 10, 'ADM')");
  Scalar("select pabreperiodo(1, " + y + ", 11, 'ADM')");
  const std::string enSep = "make_date(" + y + ", 9, 10)";
  const std::string aplicada = Asiento(sep, enSep, "5201-01-001", "1101-01-001", "40", true);
  Asiento(oct, "make_date(" + y + ", 10, 15)", "5202-01-001", "1101-01-001", "100", true);
  const std::string pendiente = Asiento(sep, enSep, "5201-01-001", "1101-01-001", "20", false);
  Casos({{periodos_, "select pcierraperiodo(1, " + y + ", 10, 'PER')", ""}});
  const std::string cuentas = "'1101-01-001', '5201-01-001', '5202-01-001'";
  EXPECT_EQ(AlCierre(oct, cuentas), (Table{{"1101-01-001", "-40.00", "0.00", "100.00", "-140.00", "M"},
                                           {"5201-01-001", "40.00", "0.00", "0.00", "40.00", "M"},
                                           {"5202-01-001", "0.00", "100.00", "0.00", "100.00", "M"}}));
  EXPECT_EQ(Rows("select cuenta, saldoinicial, cargos, abonos, saldofinal from saldocuenta where periodoid = " + oct +
                 " except select cuenta, saldoinicial, cargos, abonos, saldofinal from saldocierre"),
            Table{});

  const auto numero = [&](const std::string& poliza) {
    return Scalar("select 'La poliza ' || tipo || ' ' || numero from poliza where polizaid = " + poliza);
  };
  const std::string anterior =
      " del periodo 9/" + y + " es anterior al periodo 10/" + y + " de la sucursal MATRIZ, que esta cerrado";
  Casos({
      {polizas_, "select faplicarpoliza(" + pendiente + ")", numero(pendiente) + anterior},
      {polizas_, "select pcancelapoliza(" + aplicada + ", 'POL')", numero(aplicada) + anterior},
      {devengo_, "select fdevengaperiodo(" + y + ", 10)", "El periodo 10/" + y + " esta cerrado"},
      // An entry still being written moves no figure.
      {polizas_, "select ipoliza(1, 'POL', " + sep + ", " + enSep + ", 'D', 90, 0, '', 'PRUEBA', NULL)", ""},
  });
  EXPECT_EQ(Rotas(), Table{});

  Casos({{periodos_, "select pabreperiodo(1, " + y + ", 10, 'PER')", ""},
         {polizas_, "select faplicarpoliza(" + pendiente + ")", ""},
         {periodos_, "select pcierraperiodo(1, " + y + ", 10, 'PER')", ""}});
  EXPECT_EQ(AlCierre(oct, "'1101-01-001'"), (Table{{"1101-01-001", "-60.00", "0.00", "100.00", "-160.00", "M"}}));
  EXPECT_EQ(Rotas(), Table{});
}

// The exercise's closing shuts the year's months that still read open:
// this year's, with 300.00 of interest into the till this month. It is
// refused while a month of the next year is closed (its opening balances
// would move under it); once that month is open again the year closes, and
// this month's balances are recorded as the closing found them (the
// closing entry counts after December, in none of them): 1101-01-001 0.00
// + 300.00 - 0.00 = 300.00; 4101-01-001, acreedora, 0.00 - 0.00 + 300.00 =
// 300.00; every month from this one to December recorded (the earlier ones
// hold no figure).
TEST_F(LibrosCerradosTest, TheExercisesClosingRecordsTheMonthsItShuts) {
  Asiento(periodo_, "current_date", "1101-01-001", "4101-01-001", "300", true);
  const std::string siguiente = std::to_string(std::stoi(anio_) + 1);
  Scalar("select pabreperiodo(1, " + siguiente + ", 1, 'ADM')");
  const std::string cierra = "select pcierraejercicio('3101-01-001', 'CIE', " + anio_ + ", 1)";
  Casos({
      {periodos_, "select pcierraperiodo(1, " + siguiente + ", 1, 'PER')", ""},
      {cierre_, cierra,
       "El cierre del ejercicio " + anio_ + " es anterior al periodo 1/" + siguiente +
           " de la sucursal MATRIZ, que esta cerrado"},
      {periodos_, "select pabreperiodo(1, " + siguiente + ", 1, 'PER')", ""},
      {cierre_, cierra, ""},
  });
  EXPECT_EQ(AlCierre(periodo_, "'1101-01-001', '4101-01-001'"),
            (Table{{"1101-01-001", "0.00", "300.00", "0.00", "300.00", "E"},
                   {"4101-01-001", "0.00", "0.00", "300.00", "300.00", "E"}}));
  EXPECT_EQ(Scalar("select count(distinct c.periodoid) = count(distinct p.periodoid) from periodo p "
                   "left join saldocierre c on c.periodoid = p.periodoid and c.origen = 'E' "
                   "where p.sucursalid = 1 and p.ejercicio = " + anio_ +
                   " and p.periodo >= extract(month from current_date)"),
            "t");
  EXPECT_EQ(Rotas(), Table{});
  // Every function users may call that records a month's closing has its
  // case here.
  EXPECT_EQ(FaltanCasos(Rows(SqlEscritores({"saldocierre"})), llamadas_, {"que esta cerrado"}),
            std::vector<std::string>{});
}

}  // namespace
