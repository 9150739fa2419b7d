// What the books already told stays told, whoever writes with psql, each
// call committed alone by a user holding only its window's module: an
// account with applied lines in a closed month keeps its parent, rubro
// and nature, as in a closed year; the entry another operation wrote (a
// loan's payment order, the cash desk's bank deposit) changes only by that
// operation's own undo, while the accountant still corrects it in an entry
// of his own; and a bank movement whose entry is applied keeps its kind
// and its cheque number. Each rule walks the catalogue: every function
// users may call that writes its tables has a case here. Every refusal
// leaves the tables it aims at as they were.
//
// The demo's loan 3 is COM-01-000001, authorised for member 2 (12,500.00),
// its product's loan account 1301-01-001; bank account 1 posts to
// 1102-01-001.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "seguridad_fixture.h"
#include "support/escritores.h"

namespace {

class LibrosFirmesTest : public CajaSeguridadTest {
 protected:
  void SetUp() override {
    CajaSeguridadTest::SetUp();
    // Each window's module alone: the chart (600), the journal (601), the
    // periods (602), the balance transfer (603), the exercise's closing
    // (605), the bank movements (401) and their reconciliation (402).
    const std::vector<std::pair<const char*, std::pair<const char*, int>>> usuarios = {
        {"k", {"CNT", 600}}, {"p", {"POL", 601}}, {"e", {"PER", 602}}, {"r", {"TRS", 603}},
        {"j", {"CIE", 605}}, {"t", {"TES", 401}}, {"n", {"CNC", 402}}, {"x", {"RES", 512}}};
    for (const auto& [prefijo, u] : usuarios) CreaUsuario(u.first, Login(prefijo), kClaveUsuario, {{u.second, 1}});
    catalogo_ = Psql(Login("k"), kClaveUsuario);
    polizas_ = Psql(Login("p"), kClaveUsuario);
    periodos_ = Psql(Login("e"), kClaveUsuario);
    traspaso_ = Psql(Login("r"), kClaveUsuario);
    cierre_ = Psql(Login("j"), kClaveUsuario);
    tesoreria_ = Psql(Login("t"), kClaveUsuario);
    conciliacion_ = Psql(Login("n"), kClaveUsuario);
    reestructura_ = Psql(Login("x"), kClaveUsuario);
    anio_ = Scalar("select extract(year from current_date)::integer");
    periodo_ = Scalar("select periodoid from periodo where sucursalid = 1 and ejercicio = extract(year from "
                      "current_date) and periodo = extract(month from current_date)");
  }
  void TearDown() override {
    CajaSeguridadTest::TearDown();
    PGconn* a = AdminConnection();
    for (const char* p : {"k", "p", "e", "r", "j", "t", "n", "x"})
      PQclear(PQexec(a, ("DROP ROLE IF EXISTS " + Login(p)).c_str()));
    PQfinish(a);
  }
  std::string Login(const char* prefijo) const { return prefijo + std::string("f") + DbName(); }

  static bool Dice(const std::string& error, const std::string& texto) {
    return error.find(ToLatin1(wxString::FromUTF8(texto))) != std::string::npos;
  }
  std::string Huella(const std::vector<std::string>& tablas) {
    if (tablas.empty()) return "";
    std::string partes;
    for (const std::string& t : tablas)
      partes += (partes.empty() ? "" : " union all ") + ("select '" + t + "' || x::text from " + t + " x");
    return Scalar("select md5(string_agg(t, '|' order by t)) from (" + partes + ") y(t)");
  }
  // One call of a table of cases: refused with `error` in its words (a
  // refusal leaving `tablas` as they were), or taken when `error` is "".
  struct Caso {
    PGconn* sesion;
    std::string sql;
    std::string error;
  };
  void Casos(const std::vector<Caso>& casos, const std::vector<std::string>& tablas) {
    for (const Caso& c : casos) {
      SCOPED_TRACE(c.sql);
      const std::string antes = Huella(tablas);
      const std::string error = Corre(c.sesion, c.sql);
      if (c.error.empty()) {
        EXPECT_EQ(error, "");
      } else {
        EXPECT_TRUE(Dice(error, c.error)) << error;
        EXPECT_EQ(Huella(tablas), antes);
      }
      llamadas_.push_back({c.sql, error});
    }
  }
  // Statements of one session in one transaction; the first error, or "".
  // Each statement is kept with what came of the transaction.
  std::string Juntas(PGconn* s, const std::vector<std::string>& sentencias) {
    Corre(s, "begin");
    std::string e;
    for (const std::string& sql : sentencias) {
      e = Corre(s, sql);
      if (!e.empty()) {
        Corre(s, "rollback");
        break;
      }
    }
    if (e.empty()) e = Corre(s, "commit");
    for (const std::string& sql : sentencias) llamadas_.push_back({sql, e});
    return e;
  }
  // The one value a statement of session `s` answers ("" on error).
  static std::string De(PGconn* s, const std::string& sql) {
    PGresult* r = PQexec(s, sql.c_str());
    const std::string v = PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) > 0 ? PQgetvalue(r, 0, 0) : "";
    EXPECT_NE(v, "") << sql << ": " << PQresultErrorMessage(r);
    PQclear(r);
    return v;
  }
  // The writers of `tablas` that no call made so far reached the rule
  // with, taken or refused in the rule's `palabras`.
  std::vector<std::string> SinCaso(const std::vector<std::string>& tablas, const std::vector<std::string>& palabras) {
    return FaltanCasos(Rows(SqlEscritores(tablas)), llamadas_, palabras);
  }

  // An entry of two lines written by the superuser in `periodo`, dated
  // `fecha` (an SQL date): `cargo` debited and `abono` credited `importe`.
  std::string Asiento(const std::string& periodo, const std::string& fecha, const char* cargo, const char* abono,
                      const std::string& importe, bool aplicar) {
    const std::string id = Scalar("select ipoliza(1, 'ADM', " + periodo + ", " + fecha +
                                  ", 'D', fnopolizasiguiente(1, 'D', extract(year from " + fecha +
                                  ")::integer, extract(month from " + fecha + ")::integer), 0, '', 'PRUEBA', NULL)");
    const auto linea = [&](const char* cuenta, const std::string& c, const std::string& a) {
      Exec("select imovipoliza(1, " + periodo + ", " + id + ", '" + cuenta + "', " + c + ", " + a +
           ", '', 'PRUEBA', 0, '', '', 0, '', '')");
    };
    linea(cargo, importe, "0");
    linea(abono, "0", importe);
    if (aplicar) Exec("select faplicarpoliza(" + id + ")");
    return id;
  }
  // The same entry written by the journal's user, applied when `aplicar`,
  // each call kept with what came of it; the entry's id.
  std::string AsientoPropio(const std::string& periodo, const std::string& fecha, const char* cargo, const char* abono,
                            const std::string& importe, bool aplicar) {
    Corre(polizas_, "begin");
    const std::string alta = "select ipoliza(1, 'POL', " + periodo + ", " + fecha +
                             ", 'D', fnopolizasiguiente(1, 'D', extract(year from " + fecha +
                             ")::integer, extract(month from " + fecha + ")::integer), 0, '', 'PROPIA', NULL)";
    const std::string id = De(polizas_, alta);
    const auto linea = [&](const char* cuenta, const std::string& c, const std::string& a) {
      const std::string sql = "select imovipoliza(1, " + periodo + ", " + id + ", '" + cuenta + "', " + c + ", " + a +
                              ", '', 'PROPIA', 0, '', '', 0, '', '')";
      De(polizas_, sql);
      llamadas_.push_back({sql, ""});
    };
    linea(cargo, importe, "0");
    linea(abono, "0", importe);
    EXPECT_EQ(Corre(polizas_, "commit"), "");
    llamadas_.push_back({alta, ""});
    if (aplicar) Casos({{polizas_, "select faplicarpoliza(" + id + ")", ""}}, {});
    return id;
  }
  // A loan of 5,000.00 of member 1 paid out at the cash desk into an AA
  // contract of its own, and the payout undone by its folio: its entry
  // cancelled with it.
  void DispersionDeshecha() {
    Exec("insert into productop(clave, descripcion, clasificacionproductoid, aceptadepositos, aceptaretiros, "
         "autorizacionretiro, tasa, plazodefault) select 'AA', 'PRUEBA AHORRO ACREDITADOS', 1, 1, 1, 0, 0, 0 "
         "where not exists (select 1 from productop where clave = 'AA')");
    const std::string aa = Scalar("select icontrato(1, 'ADM', 'AA', 0, 1, 'ADM', 0, 0, current_date, current_date, "
                                  "0, 0, 0, current_date, 0, 0, 0, 1)");
    const std::string p = Scalar(
        "with p as (insert into prestamo(sucursalid, producto, usuario, gestor, promotor, clienteid, grupoid, "
        "estatus, finalidad, condicionpago, tasaid, monto, noamortizaciones, tasanormal, tasamoratorio, "
        "periododias, fechaentrega, fechaprimerpago, fecha, nosolicitud, noprestamo) values (1, 'COM', 'ADM', "
        "'ADM', 'ADM', 1, 1, 2, 1, 1, 1, 5000, 6, 2.125, 4.25, 30, current_date, current_date + 30, current_date, "
        "nextval('prestamo_prestamoid_seq'), fprestamosiguiente(1, 'COM')) returning prestamoid), "
        "a as (insert into aval(prestamoid, nombre, paterno) select prestamoid, 'ROSA', 'GARCIA' from p) "
        "select prestamoid from p");
    Casos({{psql_, "select * from fdispersacredito(utransaccionid(1), 1, 0, " + aa +
                       ", 'CJR', current_date, 'AA', 5000, 0, " + p + ", 5000)", ""}},
          {});
    Casos({{psql_, CancelaFolio("fcanceladispercion", Scalar("select transaccionid from dispersion where prestamoid = " + p)),
            ""}},
          {});
  }
  // The chart window's call for an afectable account.
  static std::string Cuenta(const char* funcion, const std::string& cuenta, const std::string& acumula,
                            const std::string& nombre, int rubro, int naturaleza) {
    return std::string("select ") + funcion + "('" + cuenta + "', '" + acumula + "', '" + nombre + "', " +
           std::to_string(rubro) + ", " + std::to_string(naturaleza) + ", 1, '', 1, current_date, 2, 0)";
  }
  // The journal lines' call for line `linea` of entry `poliza`, now on
  // `cuenta` with `cargo` and `abono`.
  std::string Partida(const std::string& linea, const std::string& poliza, const std::string& cuenta,
                      const std::string& cargo, const std::string& abono) {
    return "select umovipoliza(" + linea + ", 1, " + periodo_ + ", " + poliza + ", '" + cuenta + "', " + cargo +
           ", " + abono + ", 'X', 'CAMBIO', 0, '', '', 0, '', '')";
  }
  std::string NuevaPartida(const std::string& poliza, const std::string& cuenta, const std::string& cargo,
                           const std::string& abono) {
    return "select imovipoliza(1, " + periodo_ + ", " + poliza + ", '" + cuenta + "', " + cargo + ", " + abono +
           ", 'X', 'AJUSTE', 0, '', '', 0, '', '')";
  }
  // The bank movement window's withdrawal of `importe` to 5202-01-001 by
  // `tipo` `numero`, written with its entry; the withdrawal's id.
  std::string Retiro(const std::string& tipo, const std::string& numero, const std::string& importe) {
    Corre(tesoreria_, "begin");
    const std::string poliza = "select ipoliza(1, 'TES', " + periodo_ + ", current_date, 'E', fnopolizasiguiente(1, "
                               "'E', " + anio_ + ", extract(month from current_date)::integer), 0, '', 'PAGO', NULL)";
    const std::string p = De(tesoreria_, poliza);
    De(tesoreria_, NuevaPartida(p, "5202-01-001", importe, "0"));
    const std::string abono = De(tesoreria_, NuevaPartida(p, "1102-01-001", "0", importe));
    const std::string alta = "select imovibancor(0, 0, 0, 'TES', 0, current_date, " + periodo_ + ", " + p + ", 1, 0, " +
                             abono + ", '', '" + numero + "', 'PROVEEDOR', '" + tipo + "', " + importe + ")";
    const std::string id = De(tesoreria_, alta);
    const std::string e = Corre(tesoreria_, "commit");
    EXPECT_EQ(e, "");
    for (const std::string& sql : {poliza, alta}) llamadas_.push_back({sql, id.empty() ? "?" : e});
    return id;
  }
  // The bank movement window's deposit of `importe` from 4102-01-001 with
  // reference `numero`, written with its entry; the deposit's id.
  std::string DepositoBancario(const std::string& numero, const std::string& importe) {
    Corre(tesoreria_, "begin");
    const std::string poliza = "select ipoliza(1, 'TES', " + periodo_ + ", current_date, 'I', fnopolizasiguiente(1, "
                               "'I', " + anio_ + ", extract(month from current_date)::integer), 0, '', 'COBRO', NULL)";
    const std::string p = De(tesoreria_, poliza);
    const std::string cargo = De(tesoreria_, NuevaPartida(p, "1102-01-001", importe, "0"));
    De(tesoreria_, NuevaPartida(p, "4102-01-001", "0", importe));
    const std::string alta = "select imovibanco(0, 0, 0, 'TES', 0, current_date, " + periodo_ + ", " + p + ", 1, " +
                             cargo + ", 0, '', '" + numero + "', 'CLIENTE', 'DE', " + importe + ", -1)";
    const std::string id = De(tesoreria_, alta);
    const std::string e = Corre(tesoreria_, "commit");
    EXPECT_EQ(e, "");
    for (const std::string& sql : {poliza, alta}) llamadas_.push_back({sql, id.empty() ? "?" : e});
    return id;
  }
  // The window's call that saves deposit `id` again with `tipo` and
  // `numero`, everything else as it stands.
  std::string CambiaDeposito(const std::string& id, const std::string& tipo, const std::string& numero) {
    return Scalar("select format('select umovibanco(%s, 0, 0, 0, ''TES'', 0, %L, %s, %s, %s, %s, %s, '''', %L, "
                  "''CLIENTE'', %L, %s)', movibancoid, fecha, periodoid, polizaid, chequeraid, movipolizacargo, "
                  "movipolizaabono, '" + numero + "', '" + tipo + "', importe) from movibanco where movibancoid = " + id);
  }
  // The window's call that saves withdrawal `id` again with `tipo` and
  // `numero`, everything else as it stands.
  std::string CambiaRetiro(const std::string& id, const std::string& tipo, const std::string& numero,
                           const std::string& beneficiario = "PROVEEDOR") {
    return Scalar("select format('select umovibancor(%s, %s, %s, %s, ''TES'', %s, %L, %s, %s, %s, %s, %s, %L, %L, "
                  "%L, %L, %s)', r.movibancoid, r.columna1, r.columna2, r.columna3, r.columna5, r.fecha, r.periodoid, "
                  "r.polizaid, r.chequeraid, r.movipolizacargo, r.movipolizaabono, r.columna15, '" + numero + "', '" +
                  beneficiario + "', '" + tipo + "', r.importe) from movibancor r where r.movibancoid = " + id);
  }
  // The cash desk's deposit of 500.00 received by cheque and sent to the
  // bank; the transaction.
  std::string DepositoAlBanco() {
    const std::string tr = Transaccion();
    const std::string envia =
        "select * from fdepositobancocaja(" + tr + ", 1, 'CJR', current_date, 500, 'DEPOSITO', 'X', 'X')";
    const std::string e = EnTransaccion({Deposito(tr, "500"), Cheque(tr, "500"), envia});
    EXPECT_EQ(e, "");
    llamadas_.push_back({envia, e});
    return tr;
  }
  std::string CancelaFolio(const char* funcion, const std::string& tr) {
    return std::string("select * from ") + funcion + "(current_date, 'CJR', " +
           Scalar("select numero from folio where transaccionid = " + tr) + ", 'ERROR', 'CJR')";
  }

  PGconn *catalogo_ = nullptr, *polizas_ = nullptr, *periodos_ = nullptr, *traspaso_ = nullptr, *cierre_ = nullptr,
         *tesoreria_ = nullptr, *conciliacion_ = nullptr, *reestructura_ = nullptr;
  std::string anio_, periodo_;
  std::vector<Llamada> llamadas_;
};

// ---------------------------------------------------------------- the chart under a closed month

// Three months of a coming year: 40.00 of administration expenses in
// September (left open), 100.00 of bank fees in October (closed), and
// 70.00 on a new account in November (open). October's stored figures
// read 5000-00-000 at 140.00; fsaldoscuenta agrees while the chart holds.
// An account with an applied line in October, or in September before it,
// and the summary account above them keep their parent, rubro and nature;
// names still change, and so does an account whose lines all come after
// the closed month. Once October is opened again the chart changes.
TEST_F(LibrosFirmesTest, AnAccountWithLinesInAClosedMonthKeepsWhatItsFiguresRead) {
  const std::string y = std::to_string(std::stoi(anio_) + 3);
  const std::string sep = Scalar("select pabreperiodo(1, " + y + ", 9, 'ADM')");
  const std::string oct = Scalar("select pabreperiodo(1, " + y + ", 10, 'ADM')");
  const std::string nov = Scalar("select pabreperiodo(1, " + y + ", 11, 'ADM')");
  Asiento(sep, "make_date(" + y + ", 9, 10)", "5201-01-001", "1101-01-001", "40", true);
  Asiento(oct, "make_date(" + y + ", 10, 15)", "5202-01-001", "1101-01-001", "100", true);
  // An entry never applied counts in no figure.
  Asiento(oct, "make_date(" + y + ", 10, 20)", "5301-01-001", "1101-01-001", "900", false);
  ASSERT_EQ(Corre(periodos_, "select pcierraperiodo(1, " + y + ", 10, 'PER')"), "");
  Casos({{catalogo_, Cuenta("icatalogo", "5203-01-001", "5000-00-000", "GASTOS DE PRUEBA", 4, 0), ""}}, {});
  AsientoPropio(nov, "make_date(" + y + ", 11, 5)", "5203-01-001", "1101-01-001", "70", true);

  const std::string guardado =
      "select saldofinal from saldocuenta where cuenta = '5000-00-000' and periodoid = " + oct;
  const std::string calculado = "select string_agg(rtrim(cuenta) || ' ' || saldofinal, ', ' order by cuenta) from "
                                "fsaldoscuenta(1, " + y + ", 10) where cuenta in ('4000-00-000', '5000-00-000')";
  ASSERT_EQ(Scalar(guardado), "140.00");
  ASSERT_EQ(Scalar(calculado), "5000-00-000 140.00");

  const std::string octubre = "tiene movimientos en el periodo 10/" + y + " de la sucursal MATRIZ, que esta cerrado: ";
  const std::string septiembre = "tiene movimientos en el periodo 9/" + y +
                                 " de la sucursal MATRIZ, anterior al periodo 10/" + y + ", que esta cerrado: ";
  const std::vector<std::string> tablas = {"catalogo", "saldocuenta"};
  Casos(
      {
          {catalogo_, Cuenta("ucatalogo", "5202-01-001", "4000-00-000", "COMISIONES BANCARIAS", 4, 0),
           "La cuenta 5202-01-001 " + octubre + "no puede cambiar la cuenta en que acumula"},
          {catalogo_, Cuenta("ucatalogo", "5202-01-001", "5000-00-000", "COMISIONES BANCARIAS", 4, 1),
           "La cuenta 5202-01-001 " + octubre + "no puede cambiar su naturaleza"},
          {catalogo_, Cuenta("ucatalogo", "5202-01-001", "5000-00-000", "COMISIONES BANCARIAS", 3, 1),
           "La cuenta 5202-01-001 " + octubre + "no puede cambiar su rubro ni su naturaleza"},
          {catalogo_, "select ucatalogo('5000-00-000', '<NINGUNA>', 'EGRESOS', 3, 0, 0, '600', 2, current_date, 1, 0)",
           "La cuenta 5000-00-000 " + octubre + "no puede cambiar su rubro"},
          {catalogo_, Cuenta("ucatalogo", "5201-01-001", "5000-00-000", "GASTOS DE ADMINISTRACION", 4, 1),
           "La cuenta 5201-01-001 " + septiembre + "no puede cambiar su naturaleza"},
          {catalogo_, "select dcatalogo('5202-01-001')", "La cuenta 5202-01-001 no puede borrarse"},
          // The sound paths: a new name; an account whose lines come after
          // the closed month, or were never applied.
          {catalogo_, Cuenta("ucatalogo", "5202-01-001", "5000-00-000", "COMISIONES Y GASTOS BANCARIOS", 4, 0), ""},
          {catalogo_, Cuenta("ucatalogo", "5203-01-001", "4000-00-000", "GASTOS DE PRUEBA", 3, 1), ""},
          {catalogo_, Cuenta("ucatalogo", "5301-01-001", "5000-00-000", "GASTO POR ESTIMACION PREVENTIVA", 4, 1), ""},
      },
      tablas);
  EXPECT_EQ(Scalar(guardado), "140.00");
  EXPECT_EQ(Scalar(calculado), "5000-00-000 140.00");

  // October opened again: the chart moves, and October's figures with it
  // once it closes again (4000-00-000, acreedora: -100.00).
  Casos({{periodos_, "select pabreperiodo(1, " + y + ", 10, 'PER')", ""},
         {catalogo_, Cuenta("ucatalogo", "5202-01-001", "4000-00-000", "COMISIONES BANCARIAS", 3, 1), ""},
         {periodos_, "select pcierraperiodo(1, " + y + ", 10, 'PER')", ""}},
        {});
  EXPECT_EQ(Scalar(calculado), "4000-00-000 -100.00, 5000-00-000 40.00");
  EXPECT_EQ(Scalar(guardado), "40.00");

  // The entries and periods the rule reads, written by their own windows:
  // a November entry of 10.00 on 5203-01-001 written, corrected (a line
  // added and removed, its header), applied, copied and cancelled; the
  // cash desk's bank deposit and a payout, each undone by its folio; a
  // bank withdrawal undone; a balance transfer of this month's 25.00 of
  // administration expenses to bank fees. November's entries come
  // after the closed month: 5203-01-001 still changes.
  const std::string e2 = AsientoPropio(nov, "make_date(" + y + ", 11, 6)", "5203-01-001", "1101-01-001", "10", false);
  const std::string cargo = Scalar("select min(movipolizaid) from movipoliza where polizaid = " + e2);
  Casos({{polizas_, "select umovipoliza(" + cargo + ", 1, " + nov + ", " + e2 + ", '5203-01-001', 20, 0, 'X', "
                    "'CAMBIO', 0, '', '', 0, '', '')", ""},
         {polizas_, "select imovipoliza(1, " + nov + ", " + e2 + ", '1101-01-001', 0, 10, 'X', 'AJUSTE', 0, '', '', 0, "
                    "'', '')", ""}},
        {});
  Casos({{polizas_, "select dmovipoliza(" + Scalar("select max(movipolizaid) from movipoliza where polizaid = " + e2) +
                    ")", ""}},
        {});
  Casos({{polizas_, "select umovipoliza(" + cargo + ", 1, " + nov + ", " + e2 + ", '5203-01-001', 10, 0, 'X', "
                    "'CAMBIO', 0, '', '', 0, '', '')", ""},
         {polizas_, "select upoliza(" + e2 + ", 1, 'POL', " + nov + ", make_date(" + y + ", 11, 7), 'D', " +
                    Scalar("select numero from poliza where polizaid = " + e2) + ", 0, '', 'CORREGIDA', 'POL', NULL)",
          ""},
         {polizas_, "select faplicarpoliza(" + e2 + ")", ""},
         {polizas_, "select pcopiapoliza(" + e2 + ", 'POL', make_date(" + y + ", 11, 8))", ""},
         {polizas_, "select pcancelapoliza(" + e2 + ", 'POL')", ""}},
        {});
  // This year's entries come before the closed October of year y: it is
  // opened again first, or they could not apply (the closed month's opening
  // balances would move under it).
  Casos({{periodos_, "select pabreperiodo(1, " + y + ", 10, 'PER')", ""}}, {});
  Casos({{psql_, CancelaFolio("fcancelafolio", DepositoAlBanco()), ""}}, {});
  DispersionDeshecha();
  AsientoPropio(periodo_, "current_date", "5201-01-001", "1101-01-001", "25", true);
  Casos({{tesoreria_, "select pcancelamovibanco(" + Retiro("TR", "T-1", "30") + ")", ""},
         {traspaso_, "select ptraspasasaldos(1, '5201-01-001', '5202-01-001')", ""},
         {catalogo_, Cuenta("ucatalogo", "5203-01-001", "5000-00-000", "GASTOS DE PRUEBA", 4, 0), ""}},
        {});
  // This year closed (nothing left to apply in it), the account that took
  // the transfer keeps its nature.
  Casos({{cierre_, "select pcierraejercicio('3101-01-001', 'CIE', " + anio_ + ", 1)", ""},
         {catalogo_, Cuenta("ucatalogo", "5202-01-001", "4000-00-000", "COMISIONES BANCARIAS", 3, 0),
          "La cuenta 5202-01-001 tiene movimientos en el ejercicio " + anio_ + " de la sucursal MATRIZ, que esta cerrado"}},
        {"catalogo", "saldocuenta"});

  EXPECT_EQ(SinCaso({"catalogo", "movipoliza(cuenta polizaid periodoid sucursalid)",
                     "poliza(cancelada fechaaplicacion tipointerno periodoid)", "periodo(abierto)"},
                    {"tiene movimientos en el periodo", "tiene movimientos en el ejercicio", "no puede borrarse"}),
            std::vector<std::string>{});
}

// ---------------------------------------------------------------- an operation's entry

// Loan 3 paid out by payment order (E: 1301-01-001 debit 12,500.00, bank
// credit 12,500.00) and a cash deposit of 500.00 sent to the bank (its
// entry I). Neither entry, nor a line of it, changes from the journal or
// the bank movements, whoever holds them; both take their application and
// their lines' files. The accountant's correction goes in an entry of his
// own (5201-01-001 debit 100.00, 1301-01-001 credit 100.00). Each entry
// is then cancelled by its operation's undo: the order's transfer
// cancelled, and the deposit's folio.
TEST_F(LibrosFirmesTest, AnOperationsEntryChangesOnlyByItsUndo) {
  ASSERT_EQ(Juntas(tesoreria_, {"select * from fdispersacreditoopbancomer(0, 2, 0, 0, 'TES', current_date, 'AA', "
                                "12500, 0, 3, 12500, 1)"}),
            "");
  const std::string orden = Scalar("select movibancoid from dispersion where prestamoid = 3");
  const std::string e = Scalar("select polizaid from movibancor where movibancoid = " + orden);
  const std::string prestamo = Scalar("select movipolizaid from movipoliza where polizaid = " + e +
                                      " and cuenta = '1301-01-001'");
  const std::string banco = Scalar("select movipolizaabono from movibancor where movibancoid = " + orden);
  const std::string tr = DepositoAlBanco();
  const std::string deposito = Scalar("select movibancoid from movibanco where transaccionid = " + tr);
  const std::string i = Scalar("select polizaid from movibanco where movibancoid = " + deposito);
  const std::string caja = Scalar("select movipolizaid from movipoliza where polizaid = " + i + " and abono > 0");
  const std::string numeroE = Scalar("select numero from poliza where polizaid = " + e);

  const std::string deLaOrden = Scalar("select fpolizatexto(" + e + ")") +
                                " es la de la orden de pago que dispersó el préstamo COM-01-000001 (retiro bancario " +
                                orden + ")";
  const std::string delDeposito = Scalar("select fpolizatexto(" + i + ")") +
                                  " es la del depósito a banco de la transacción " + tr + " de la caja";
  const auto cabecera = [&](const std::string& poliza, const std::string& numero, const char* tipo,
                            const char* usuario) {
    return "select upoliza(" + poliza + ", 1, '" + Scalar("select serie from poliza where polizaid = " + poliza) +
           "', " + periodo_ + ", date_trunc('month', current_date)::date, '" + tipo + "', " + numero +
           ", 0, '', 'CAMBIADA', '" + usuario + "', NULL)";
  };
  const std::string transferencia = CambiaRetiro(orden, "TR", "OTRO");
  const std::vector<std::string> tablas = {"poliza", "movipoliza", "movibancor", "movibanco", "dispersion",
                                           "prestamo", "polizafolio", "chequera"};
  Casos(
      {
          {tesoreria_, Partida(prestamo, e, "5201-01-001", "12500", "0"), deLaOrden},
          {polizas_, Partida(prestamo, e, "5201-01-001", "12500", "0"), deLaOrden},
          {tesoreria_, cabecera(e, numeroE, "E", "TES"), deLaOrden},
          {polizas_, cabecera(e, numeroE, "E", "POL"), deLaOrden},
          {tesoreria_, NuevaPartida(e, "5201-01-001", "100", "0"), deLaOrden},
          {polizas_, NuevaPartida(e, "5201-01-001", "100", "0"), deLaOrden},
          {polizas_, "select dmovipoliza(" + banco + ")", deLaOrden},
          {polizas_, "select pcancelapoliza(" + e + ", 'POL')", "pertenece a un movimiento bancario: cancele el movimiento"},
          {tesoreria_, transferencia, "es la orden de pago que dispersó el préstamo COM-01-000001: no se modifica aquí"},
          {polizas_, Partida(caja, i, "1101-01-001", "0", "5"), delDeposito},
          {polizas_, cabecera(i, Scalar("select numero from poliza where polizaid = " + i), "I", "POL"), delDeposito},
          {polizas_, NuevaPartida(i, "4102-01-001", "0", "1"), delDeposito},
          {polizas_, "select dmovipoliza(" + caja + ")", delDeposito},
          {tesoreria_, Partida(caja, i, "1101-01-001", "0", "5"), "42501"},
          {tesoreria_, "select pcancelamovibanco(" + deposito + ")", "se cancela en Caja, cancelando su folio"},
          {psql_, CancelaFolio("fcanceladispercion", tr), "no es de los que cancela esta función (tipo 2)"},
          // The year is not closed over the order's entry still to apply.
          {cierre_, "select pcierraejercicio('3101-01-001', 'CIE', " + anio_ + ", 1)",
           "tiene polizas sin aplicar"},
      },
      tablas);

  // Its files and its application it takes; a copy and a correction are
  // the accountant's own entries, and a balance transfer writes its own.
  for (const char* archivo : {"ipdf", "ixml"})
    EXPECT_EQ(Juntas(polizas_, {std::string("select ") + archivo + "(flargeobjectnuevo(), " + prestamo + ")"}), "");
  const std::string huella = Scalar("select md5(string_agg((p.polizaid, p.fecha, p.concepto, m.cuenta, m.cargo, "
                                    "m.abono)::text, '|' order by m.movipolizaid)) from poliza p join movipoliza m "
                                    "using (polizaid) where p.polizaid in (" + e + ", " + i + ")");
  Casos({{polizas_, "select dpdf(" + prestamo + ")", ""},
         {polizas_, "select dxml(" + prestamo + ")", ""},
         {polizas_, "select faplicarpoliza(" + e + ")", ""},
         {polizas_, "select faplicarpoliza(" + i + ")", ""},
         {polizas_, "select pcopiapoliza(" + e + ", 'POL', current_date)", ""}},
        {});
  EXPECT_EQ(Juntas(polizas_, {"select ipoliza(1, 'POL', " + periodo_ + ", current_date, 'D', fnopolizasiguiente(1, 'D', " +
                                  anio_ + ", extract(month from current_date)::integer), 0, '', 'AJUSTE', NULL)"}),
            "");
  const std::string ajuste = Scalar("select max(polizaid) from poliza where concepto = 'AJUSTE'");
  Casos({{polizas_, NuevaPartida(ajuste, "5201-01-001", "100", "0"), ""},
         {polizas_, NuevaPartida(ajuste, "1301-01-001", "0", "100"), ""},
         {polizas_, "select faplicarpoliza(" + ajuste + ")", ""},
         {traspaso_, "select ptraspasasaldos(1, '5201-01-001', '5202-01-001')", ""}},
        {});
  EXPECT_EQ(Scalar("select md5(string_agg((p.polizaid, p.fecha, p.concepto, m.cuenta, m.cargo, m.abono)::text, '|' "
                   "order by m.movipolizaid)) from poliza p join movipoliza m using (polizaid) where p.polizaid in (" +
                   e + ", " + i + ")"),
            huella);
  // The loan's account: 12,500.00 paid out less the 100.00 corrected.
  EXPECT_EQ(Scalar("select sum(m.cargo - m.abono) from movipoliza m join poliza p using (polizaid) where "
                   "p.fechaaplicacion is not null and p.cancelada = 0 and m.cuenta = '1301-01-001'"),
            "12400.00");

  // The undo of each: the entry cancelled with its movement.
  Casos({{tesoreria_, "select pcancelamovibanco(" + orden + ")", ""}, {psql_, CancelaFolio("fcancelafolio", tr), ""}},
        {});
  EXPECT_EQ(Scalar("select string_agg(cancelada::text, ' ' order by polizaid) from poliza where polizaid in (" + e +
                   ", " + i + ")"),
            "1 1");
  EXPECT_EQ(Scalar("select estatus from prestamo where prestamoid = 3"), "5");  // CANCELADO

  // The movements the rule reads, written by their own windows: the
  // treasury's withdrawal and deposit, the deposit saved again, entries of
  // their own; a payout at the cash desk undone by its folio, and loan 2
  // restructured: no payment order's.
  Retiro("TR", "T-2", "40");
  Casos({{tesoreria_, CambiaDeposito(DepositoBancario("REF-2", "60"), "DE", "REF-3"), ""},
         {reestructura_, "select reestructurar(2, '')", ""}},
        {});
  DispersionDeshecha();

  EXPECT_EQ(SinCaso({"poliza", "movipoliza", "movibancor(cancelado polizaid)", "movibanco(cancelado origen polizaid)",
                     "dispersion(movibancoid)"},
                    {"es la de la orden de pago", "es la del depósito a banco", "pertenece a un movimiento bancario",
                     "es la orden de pago que dispersó", "se cancela en Caja", "tiene polizas sin aplicar"}),
            std::vector<std::string>{});
}

// ---------------------------------------------------------------- an applied movement

// Cheque 1001 (100.00) written and its entry applied: it keeps its kind
// and number (written CH-1001 it is the same cheque), and 1001 stays used,
// also once the cheque is reconciled and cancelled; cheque 1002, its
// entry not applied, still becomes cheque 1003 or a transfer. A deposit of
// the window (200.00, reference REF-1), its entry applied, keeps its kind
// and reference; the cash desk's deposit keeps them when its folio undoes
// it.
TEST_F(LibrosFirmesTest, AnAppliedMovementKeepsItsKindAndNumber) {
  const std::string cheque = Retiro("CH", "1001", "100");
  const std::string deposito = DepositoBancario("REF-1", "200");
  for (const std::string& id : {cheque, deposito})
    Casos({{polizas_, "select faplicarpoliza(" +
                          Scalar("select polizaid from movibancor where movibancoid = " + id +
                                 " union all select polizaid from movibanco where movibancoid = " + id) + ")", ""}},
          {});
  const std::string tr = DepositoAlBanco();
  const std::string pendiente = Retiro("CH", "1002", "50");
  const std::string enviado = Scalar("select numero from movibanco where transaccionid = " + tr);

  const std::string guardaDeposito = CambiaDeposito(deposito, "01", "REF-1");
  const std::string conservaCheque = "El retiro bancario " + cheque + " tiene su poliza ";
  const std::string nuevo1001 = "select imovibancor(0, 0, 0, 'TES', 0, current_date, " + periodo_ +
                                ", 0, 1, 0, 0, '', '1001', 'PROVEEDOR', 'CH', 10)";
  const std::vector<std::string> tablas = {"movibancor", "movibanco", "poliza", "movipoliza", "chequera"};
  Casos(
      {
          {tesoreria_, CambiaRetiro(cheque, "TR", "1001"), conservaCheque},
          {tesoreria_, CambiaRetiro(cheque, "CH", "1005"), conservaCheque},
          {tesoreria_, CambiaRetiro(cheque, "TR", "1005"), "su tipo CH y su numero 1001"},
          {tesoreria_, guardaDeposito, "El deposito bancario " + deposito + " tiene su poliza "},
          {tesoreria_,
           Scalar("select replace($$" + guardaDeposito + "$$, $$'REF-1', 'CLIENTE', '01'$$, $$'REF-2', 'CLIENTE', 'DE'$$)"),
           "su tipo DE y su numero REF-1"},
          {tesoreria_, nuevo1001, "El cheque 1001 ya fue registrado en la chequera 1"},
          // Written again as it stands, or as the same cheque, it goes
          // through; a cheque not applied yet changes.
          {tesoreria_, CambiaRetiro(cheque, "CH", "CH-1001", "OTRO PROVEEDOR"), ""},
          {tesoreria_, CambiaRetiro(pendiente, "CH", "1003"), ""},
          {tesoreria_, CambiaRetiro(pendiente, "TR", "1003"), ""},
          {conciliacion_, "select uconciliado(" + cheque + ", 1)", ""},
          {conciliacion_, "select uconciliado(" + cheque + ", 0)", ""},
          {tesoreria_, "select pcancelamovibanco(" + cheque + ")", ""},
          {tesoreria_, nuevo1001, "El cheque 1001 ya fue registrado en la chequera 1"},
          {psql_, CancelaFolio("fcanceladispercion", tr), "no es de los que cancela esta función (tipo 2)"},
          {psql_, CancelaFolio("fcancelafolio", tr), ""},
      },
      tablas);
  EXPECT_EQ(Scalar("select string_agg(concat_ws(' ', tipomovimiento, numero, cancelado), ', ' order by movibancoid) "
                   "from movibancor"),
            "CH CH-1001 1, TR 1003 0");
  EXPECT_EQ(Scalar("select concat_ws(' ', tipomovimiento, numero, cancelado) from movibanco where transaccionid = " + tr),
            "DE " + enviado + " 1");

  // The entries the rule reads, written by their own windows: the
  // journal's own entry of 25.00, applied, copied and the copy cancelled;
  // the balance transfer; a payout at the cash desk undone by its folio.
  // Transfer 1003's entry applied, this year is closed, and the transfer
  // keeps its kind and number.
  const std::string propia = AsientoPropio(periodo_, "current_date", "5201-01-001", "1101-01-001", "25", true);
  Casos({{polizas_, "select pcopiapoliza(" + propia + ", 'POL', current_date)", ""}}, {});
  Casos({{polizas_, "select pcancelapoliza(" + Scalar("select max(polizaid) from poliza") + ", 'POL')", ""},
         {traspaso_, "select ptraspasasaldos(1, '5201-01-001', '5202-01-001')", ""},
         {polizas_, "select faplicarpoliza(" + Scalar("select polizaid from movibancor where movibancoid = " + pendiente) +
                    ")", ""}},
        {});
  DispersionDeshecha();
  Casos({{cierre_, "select pcierraejercicio('3101-01-001', 'CIE', " + anio_ + ", 1)", ""},
         {tesoreria_, CambiaRetiro(pendiente, "CH", "1003"), "su tipo TR y su numero 1003"}},
        tablas);

  EXPECT_EQ(SinCaso({"movibanco", "movibancor", "poliza(fechaaplicacion cancelada)"},
                    {"tiene su poliza", "su tipo", "ya fue registrado en la chequera"}),
            std::vector<std::string>{});
}

}  // namespace
