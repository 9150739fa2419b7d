// The books and the banks under any user's hand: what a teller, a treasury
// user and an accountant try with psql against the journal entries, their
// lines and the bank movements is refused and leaves them as they were;
// the cash desk's bank deposit, the treasury's movements and the
// accountant's closing and balance transfer still write what they write.
#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

#include "cashdesk/caja_registro.h"
#include "data/catalogues.h"
#include "data/records/movibanco.h"
#include "data/records/poliza.h"
#include "data/records/transaccion.h"
#include "seguridad_fixture.h"

namespace {

// raise_exception: a refusal of the books' or the banks' rules.
const char* const kRegla = "P0001";
// undefined_function: a function that is no longer there.
const char* const kNoExiste = "42883";
// Refused at commit (check_violation).
const char* const kAlConfirmar = "23514";

class LibrosSeguridadTest : public CajaSeguridadTest {
 protected:
  void SetUp() override {
    CajaSeguridadTest::SetUp();
    tesorero_ = "t" + DbName();
    contador_ = "k" + DbName();
    CreaUsuario("TES", tesorero_, kClaveUsuario, {{401, 1}});
    CreaUsuario("CON", contador_, kClaveUsuario, {{601, 1}, {602, 1}, {603, 1}, {605, 1}});
    // The teller's own cash account, which no other user has.
    Exec("INSERT INTO catalogo(cuenta, acumula, nombre, rubro, naturaleza, tipo, nivel) "
         "SELECT '1101-01-009', acumula, 'CAJA DEL CAJERO', rubro, naturaleza, tipo, nivel FROM catalogo "
         "WHERE cuenta = '1101-01-001'");
    Exec("UPDATE usuario SET cuenta = '1101-01-009' WHERE serie = 'CJR'");
    anio_ = std::stoi(Scalar("select extract(year from current_date)::integer"));
    periodo_ = Scalar("select pabreperiodo(1, " + std::to_string(anio_) +
                      ", extract(month from current_date)::integer, 'ADM')");
    tes_ = Psql(tesorero_, kClaveUsuario);
    con_ = Psql(contador_, kClaveUsuario);
  }
  void TearDown() override {
    gChequeras.clear();
    gMoviPolizas.clear();
    gCajaTabulaciones.clear();
    ::Transaccion().Clear();
    CajaSeguridadTest::TearDown();
    PGconn* a = AdminConnection();
    for (const std::string& rol : {tesorero_, contador_}) PQclear(PQexec(a, ("DROP ROLE IF EXISTS " + rol).c_str()));
    PQfinish(a);
  }

  // An entry of two lines written by the superuser: `cargo` debited and
  // `abono` credited `importe`, on `fecha` (an SQL date) in `periodo`.
  std::string Asiento(const std::string& periodo, const std::string& fecha, const char* cargo, const char* abono,
                      const std::string& importe, bool aplicar, const char* tipo = "D") {
    const std::string id = Scalar(std::string("select ipoliza(1, 'ADM', ") + periodo + ", " + fecha + ", '" + tipo +
                                  "', fnopolizasiguiente(1, '" + tipo + "', extract(year from " + fecha +
                                  ")::integer, extract(month from " + fecha + ")::integer), 0, '', 'PRUEBA', NULL)");
    for (const auto& [cuenta, debe, haber] : {std::tuple<const char*, std::string, std::string>{cargo, importe, "0"},
                                              {abono, "0", importe}})
      Exec("select imovipoliza(1, " + periodo + ", " + id + ", '" + cuenta + "', " + debe + ", " + haber +
           ", '', 'PRUEBA', 0, '', '', 0, '', '')");
    if (aplicar) Exec("select faplicarpoliza(" + id + ")");
    return id;
  }
  std::string Linea(const std::string& poliza, const char* cuenta) {
    return Scalar("select min(movipolizaid) from movipoliza where polizaid = " + poliza + " and cuenta = '" + cuenta +
                  "'");
  }

  // Everything the attempts aim at.
  std::string Libros() {
    return Scalar(
        "select md5(string_agg(t, '|' order by t)) from ("
        " select 'p' || p::text from poliza p union all"
        " select 'm' || m::text from movipoliza m union all"
        " select 'd' || d::text from movibanco d union all"
        " select 'r' || r::text from movibancor r union all"
        " select 'f' || f::text from polizafolio f union all"
        " select 'b' || b::text from polizabanco b union all"
        " select 'c' || c::text from chequera c union all"
        " select 'a' || k::text from contrato k) x(t)");
  }

  // Runs the statements in one transaction of session `c`: the first
  // error, the commit's, or "".
  static std::string Intenta(PGconn* c, const std::vector<std::string>& sentencias) {
    Corre(c, "begin");
    for (const std::string& s : sentencias) {
      const std::string e = Corre(c, s);
      if (!e.empty()) {
        Corre(c, "rollback");
        return e;
      }
    }
    return Corre(c, "commit");
  }

  // The demo bank account (checkbook 1, number 0123456789, ledger account
  // 1102-01-001) in the checkbook cache, as the cash desk lists it.
  static void ChequeraDemo() {
    gChequeras.clear();
    Chequera banco;
    banco.chequeraid = 1;
    banco.sucursalid = 1;
    banco.nocuenta.Set("0123456789");
    banco.cuenta.Set("1102-01-001");
    gChequeras[1] = banco;
  }

  std::string tesorero_, contador_, periodo_;
  int anio_ = 0;
  PGconn* tes_ = nullptr;
  PGconn* con_ = nullptr;
};

TEST_F(LibrosSeguridadTest, NoUserWritesTheBooksOrTheBanksAroundTheirRules) {
  const std::string hoy = "current_date";
  // An applied entry (caja 100.00 / intereses 100.00) and a pending one.
  const std::string aplicada = Asiento(periodo_, hoy, "1101-01-001", "4101-01-001", "100", true);
  const std::string pendiente = Asiento(periodo_, hoy, "5201-01-001", "1101-01-001", "40", false);
  const std::string numeroPendiente = Scalar("select numero from poliza where polizaid = " + pendiente);
  // A bank deposit of 500.00 with its entry (bank debit, savings credit).
  const std::string polizaMov = Asiento(periodo_, hoy, "1102-01-001", "2101-01-001", "500", false, "I");
  const std::string lineaMov = Linea(polizaMov, "1102-01-001");
  const std::string mov = Scalar("select imovibanco(0, 0, 0, 'ADM', 0, current_date, " + periodo_ + ", " + polizaMov +
                                 ", 1, " + lineaMov + ", 0, '', 'F-1', 'DEPOSITANTE', 'DE', 500)");
  // A transfer of 100.00 out of the bank (gastos 100.00 / bank 100.00),
  // whose entry the accountant has applied: the treasury reaches it, and
  // the rules of an applied entry hold it.
  const std::string aplicadaBanco = Asiento(periodo_, hoy, "5201-01-001", "1102-01-001", "100", true, "E");
  const std::string lineaAplicadaBanco = Linea(aplicadaBanco, "1102-01-001");
  const std::string numeroAplicadaBanco = Scalar("select numero from poliza where polizaid = " + aplicadaBanco);
  Exec("select imovibancor(0, 0, 0, 'ADM', 0, current_date, " + periodo_ + ", " + aplicadaBanco + ", 1, 0, " +
       lineaAplicadaBanco + ", '', 'TR-1', 'PROVEEDOR', 'TR', 100)");
  // Last year's June, closed; two years ago, an exercise closed by its
  // closing entry (an applied 300.00 of income in March before it).
  const std::string pasado = std::to_string(anio_ - 1), cerrado = std::to_string(anio_ - 2);
  // (The older year first: no month opens under a later closed one.)
  const std::string marzo = Scalar("select pabreperiodo(1, " + cerrado + ", 3, 'ADM')");
  Exec("select pabreperiodo(1, " + cerrado + ", 12, 'ADM')");
  const std::string fechaMarzo = "make_date(" + cerrado + ", 3, 15)";
  const std::string viejo = Asiento(marzo, fechaMarzo, "1101-01-001", "4101-01-001", "300", true);
  const std::string cierre = Scalar("select pcierraejercicio('3101-01-001', 'ADM', " + cerrado + ", 1)");
  const std::string junio = Scalar("select pabreperiodo(1, " + pasado + ", 6, 'ADM')");
  Exec("select pcierraperiodo(1, " + pasado + ", 6, 'ADM')");
  // A bank account of another branch.
  Exec("INSERT INTO chequera(sucursalid, cuenta, nocuenta, banco) VALUES (2, '1102-01-001', '555', 'BANCO NORTE')");
  const std::string norte = Scalar("select max(chequeraid) from chequera");

  // The teller's cash deposit of 500.00 against a cheque of 500.00, and the
  // bank deposit call of transaction `t` for `importe`.
  auto lineas = [this](const std::string& t) { return std::vector<std::string>{Deposito(t, "500"), Cheque(t, "500")}; };
  auto alBanco = [](const std::string& t, const std::string& importe, const std::string& cuenta = "1",
                    const std::string& serie = "CJR", const std::string& fecha = "current_date") {
    return "select * from fdepositobancocaja(" + t + ", " + cuenta + ", '" + serie + "', " + fecha + ", " + importe +
           ", 'DEPOSITO-X', 'X', 'X')";
  };
  auto con = [](std::vector<std::string> a, const std::string& b) {
    a.push_back(b);
    return a;
  };
  const std::string partidaEnAplicada = "select imovipoliza(1, " + periodo_ + ", " + aplicada +
                                        ", '1101-01-001', 50000, 0, '', 'X', 0, '', '', 0, '', '')";
  const std::string partidaEnAplicadaBanco = "select imovipoliza(1, " + periodo_ + ", " + aplicadaBanco +
                                             ", '1101-01-001', 50000, 0, '', 'X', 0, '', '', 0, '', '')";
  const std::string ajena = Scalar("select utransaccionid(1)");  // drawn by someone else
  const std::string t1 = Transaccion(), t2 = Transaccion(), t3 = Transaccion(), t4 = Transaccion(),
                    t5 = Transaccion(), t6 = Transaccion(), t7 = Transaccion();

  const struct {
    PGconn* sesion;
    const char* caso;
    std::vector<std::string> sql;
    const char* codigo;
  } intentos[] = {
      // The teller: the books only through its own deposit.
      {psql_, "caja: poliza", {"select ipoliza(1, 'CJR', " + periodo_ + ", current_date, 'I', 900, 0, 'P', 'X', NULL)"},
       kSinPrivilegio},
      {psql_, "caja: partida de 50,000.00 en una poliza aplicada", {partidaEnAplicada}, kSinPrivilegio},
      {psql_, "caja: numero de poliza", {"select fnopolizasiguiente(1, 'I', 2026, 1)"}, kSinPrivilegio},
      {psql_, "caja: deposito bancario de tesoreria",
       {"select imovibanco(0, 0, 0, 'CJR', 0, current_date, 0, 0, 1, 0, 0, '', '', 'X', 'DE', 777777)"},
       kSinPrivilegio},
      {psql_, "caja: deposito bancario sin poliza",
       {"select imovibancoabono(0, 0, 0, 'CJR', 0, date '2020-01-15', 0, 0, 1, 0, 0, '', '', 'X', 'DE', 777777)"},
       kNoExiste},
      {psql_, "caja: re-sellar un deposito", {"select umovibancotransaccionid(" + mov + ", " + t1 + ")"}, kNoExiste},
      {psql_, "caja: tabla de depositos", {"update movibanco set transaccionid = " + t1}, kSinPrivilegio},
      {psql_, "caja: deposito distinto de lo tabulado", con(lineas(t1), alBanco(t1, "777777")), kRegla},
      {psql_, "caja: deposito sin tabulacion", {alBanco(t2, "500")}, kRegla},
      {psql_, "caja: dos depositos de una transaccion", con(con(lineas(t3), alBanco(t3, "500")), alBanco(t3, "500")),
       kRegla},
      {psql_, "caja: deposito de una transaccion ajena", {alBanco(ajena, "500")}, kSinPrivilegio},
      {psql_, "caja: deposito a nombre de otro", con(lineas(t4), alBanco(t4, "500", "1", "ADM")), kSinPrivilegio},
      {psql_, "caja: deposito con fecha atrasada",
       con(lineas(t5), alBanco(t5, "500", "1", "CJR", "date '2020-01-15'")), kSinPrivilegio},
      {psql_, "caja: deposito a una cuenta de otra sucursal", con(lineas(t6), alBanco(t6, "500", norte)), kRegla},
      // The 500.00 sent to the bank, then paid out again in cash: the
      // transaction balances, but the bank would hold what the till gave back.
      {psql_, "caja: retiro en efectivo despues del deposito a banco",
       con(con(con(lineas(t7), alBanco(t7, "500")),
               "select * from fretiro(" + t7 + ", " + socio_ + ", 0, " + contrato_ +
                   ", 'CJR', current_date, 'TAH', 500, 500, 'RETIRO', 0)"),
           "select itabulacion(1, 2, -1, 500, -500, '', '', '', " + t7 + ")"),
       kAlConfirmar},
      // The treasury: bank movements carry their entry; entries keep the rules.
      {tes_, "tesoreria: poliza del 2020 en el periodo de hoy",
       {"select ipoliza(1, 'TES', " + periodo_ + ", date '2020-01-01', 'D', 900, 0, '', 'X', NULL)"}, kRegla},
      {tes_, "tesoreria: partida de 50,000.00 en la poliza aplicada de un retiro", {partidaEnAplicadaBanco}, kRegla},
      {tes_, "tesoreria: cambiar una partida de la poliza aplicada de un retiro",
       {"select umovipoliza(" + lineaAplicadaBanco + ", 1, " + periodo_ + ", " + aplicadaBanco +
        ", '1102-01-001', 0, 200, '', 'X', 0, '', '', 0, '', '')"},
       kRegla},
      {tes_, "tesoreria: borrar una partida de la poliza aplicada de un retiro",
       {"select dmovipoliza(" + lineaAplicadaBanco + ")"}, kRegla},
      {tes_, "tesoreria: cambiar la poliza aplicada de un retiro",
       {"select upoliza(" + aplicadaBanco + ", 1, 'TES', " + periodo_ + ", current_date, 'E', " + numeroAplicadaBanco +
        ", 0, '', 'OTRO', 'TES', NULL)"},
       kRegla},
      {tes_, "tesoreria: deposito de 777,777.00 de 2020 sin poliza",
       {"select imovibanco(0, 0, 0, 'TES', 0, date '2020-06-01', 0, 0, 1, 0, 0, '', '', 'X', 'DE', 777777)"}, kRegla},
      {tes_, "tesoreria: deposito de hoy sin poliza",
       {"select imovibanco(0, 0, 0, 'TES', 0, current_date, " + periodo_ + ", 0, 1, 0, 0, '', '', 'X', 'DE', 777777)"},
       kRegla},
      {tes_, "tesoreria: deposito con una partida que no es de banco",
       {"DO $$ DECLARE p integer; l integer; BEGIN p := ipoliza(1, 'TES', " + periodo_ +
        ", current_date, 'I', fnopolizasiguiente(1, 'I', " + std::to_string(anio_) +
        ", extract(month from current_date)::integer), 0, 'P', 'X', NULL); l := imovipoliza(1, " + periodo_ +
        ", p, '4101-01-001', 100, 0, '', 'X', 0, '', '', 0, '', ''); PERFORM imovibanco(0, 0, 0, 'TES', 0, "
        "current_date, " + periodo_ + ", p, 1, l, 0, '', '', 'X', 'DE', 100); END $$"},
       kRegla},
      {tes_, "tesoreria: comision sin poliza",
       {"select imovibancor(0, 0, 0, 'TES', 0, current_date, " + periodo_ + ", 0, 1, 0, 0, '', '', 'X', 'CO', 50)"},
       kRegla},
      {tes_, "tesoreria: deposito de otro importe que su partida",
       {"select umovibanco(" + mov + ", 0, 0, 0, 'TES', 0, current_date, " + periodo_ + ", " + polizaMov + ", 1, " +
        lineaMov + ", 0, '', 'F-1', 'DEPOSITANTE', 'DE', 900)"},
       kRegla},
      {tes_, "tesoreria: poliza del deposito cancelada sola", {"select pcancelapoliza(" + polizaMov + ", 'TES')"},
       kSinPrivilegio},
      {tes_, "tesoreria: poliza en un periodo cerrado",
       {"select ipoliza(1, 'TES', " + junio + ", make_date(" + pasado + ", 6, 10), 'D', 900, 0, '', 'X', NULL)"},
       kRegla},
      {tes_, "tesoreria: poliza en un ejercicio cerrado",
       {"select ipoliza(1, 'TES', " + marzo + ", " + fechaMarzo + ", 'D', 900, 0, '', 'X', NULL)"}, kRegla},
      {tes_, "tesoreria: re-sellar un deposito", {"select umovibancotransaccionid(" + mov + ", " + ajena + ")"},
       kNoExiste},
      // The accountant: the books, within their rules.
      {con_, "contabilidad: poliza pendiente a una fecha fuera de su periodo",
       {"select upoliza(" + pendiente + ", 1, 'CON', " + periodo_ + ", date '2020-01-01', 'D', " + numeroPendiente +
        ", 0, '', 'X', 'CON', NULL)"},
       kRegla},
      {con_, "contabilidad: poliza de un deposito cancelada sola", {"select pcancelapoliza(" + polizaMov + ", 'CON')"},
       kRegla},
      {con_, "contabilidad: partida en una poliza aplicada",
       {"select imovipoliza(1, " + periodo_ + ", " + aplicada + ", '5201-01-001', 10, 0, '', 'X', 0, '', '', 0, '', '')"},
       kRegla},
      {con_, "contabilidad: copia en un ejercicio cerrado",
       {"select pcopiapoliza(" + aplicada + ", 'CON', " + fechaMarzo + ")"}, kRegla},
      {con_, "contabilidad: cancelar una poliza de un ejercicio cerrado", {"select pcancelapoliza(" + viejo + ", 'CON')"},
       kRegla},
      {con_, "contabilidad: cambiar la poliza de cierre",
       {"select upoliza(" + cierre + ", 1, 'CON', " + Scalar("select periodoid from poliza where polizaid = " + cierre) +
        ", make_date(" + cerrado + ", 12, 31), 'D', 1, 1, 'C', 'OTRO', 'CON', NULL)"},
       kRegla},
      {con_, "contabilidad: deposito de la caja", {alBanco(t1, "500")}, kSinPrivilegio},
  };
  const std::string antes = Libros();
  for (const auto& i : intentos) {
    SCOPED_TRACE(i.caso);
    const std::string error = Intenta(i.sesion, i.sql);
    EXPECT_EQ(error.rfind(i.codigo, 0), 0u) << "'" << error << "'";
    EXPECT_EQ(Libros(), antes);
  }
  // The refusals name the entry and the rule.
  EXPECT_NE(Intenta(tes_, {partidaEnAplicadaBanco}).find("La poliza E " + numeroAplicadaBanco + " esta aplicada"),
            std::string::npos);
}

// The journal functions the bank movement window shares with the journal's
// window, typed into psql by a treasurer (401 alone) and an accountant
// (601), each call committed alone. The treasurer reaches the entry of its
// own deposit of 500.00 (bank debit / savings credit), made through the
// treasury's functions, and reads the entry of the cash desk's bank deposit
// of 500.00, which only the cash desk writes; the accountant's entries (one
// applied, gastos 100.00 / ahorro 100.00, one pending with a bank line of
// 40.00) it neither reads nor writes, nor reaches by naming them in a
// movement or by an entry no movement names. The accountant reaches all of
// them, though the cash desk's deposit entry, the cash desk's own, takes
// from him only its lines' files: its header and lines are refused in
// words. The writes of each group add a line of 10.00, change it to 12.50,
// attach and remove its files and remove it, so every entry ends as it
// began; every other refusal is 42501; each leaves the books as they were.
TEST_F(LibrosSeguridadTest, TheTreasuryReachesItsMovementsEntriesAndNoOther) {
  const std::string mes = "extract(month from current_date)::integer";
  const std::string numero = "fnopolizasiguiente(1, 'I', " + std::to_string(anio_) + ", " + mes + ")";
  ASSERT_EQ(Intenta(tes_, {"DO $$ DECLARE p integer; b integer; BEGIN p := ipoliza(1, 'TES', " + periodo_ +
                           ", current_date, 'I', " + numero + ", 0, 'P', 'DEPOSITO DE TESORERIA', NULL); "
                           "b := imovipoliza(1, " + periodo_ + ", p, '1102-01-001', 500, 0, '', 'BANCO', 0, '', '', 0, "
                           "'', ''); PERFORM imovipoliza(1, " + periodo_ + ", p, '2101-01-001', 0, 500, '', 'AHORRO', 0, "
                           "'', '', 0, '', ''); PERFORM imovibanco(0, 0, 0, 'TES', 0, current_date, " + periodo_ +
                           ", p, 1, b, 0, '', 'F-1', 'DEPOSITANTE', 'DE', 500); END $$"}),
            "");
  const std::string movTesoreria = Scalar("select movibancoid from movibanco where serie = 'TES'");
  const std::string tesoreria = Scalar("select polizaid from movibanco where movibancoid = " + movTesoreria);
  const std::string t = Transaccion();
  ASSERT_EQ(Intenta(psql_, {Deposito(t, "500"), Cheque(t, "500"),
                            "select * from fdepositobancocaja(" + t + ", 1, 'CJR', current_date, 500, 'DEPOSITO-X', "
                            "'X', 'X')"}),
            "");
  const std::string movCaja = Scalar("select movibancoid from movibanco where origen = 'C'");
  const std::string caja = Scalar("select polizaid from movibanco where movibancoid = " + movCaja);
  const std::string aplicada = Asiento(periodo_, "current_date", "5201-01-001", "2101-01-001", "100", true);
  const std::string pendiente = Asiento(periodo_, "current_date", "1102-01-001", "4101-01-001", "40", false);
  const std::string bancoPendiente = Linea(pendiente, "1102-01-001");
  // A supplier's PDF on the applied entry's expense line.
  const std::string pdf = Scalar("select flargeobjectnuevo()");
  Exec("select lo_put(" + pdf + ", 0, '\\x25504446')");
  Exec("select ipdf(" + pdf + ", " + Linea(aplicada, "5201-01-001") + ")");

  // The header of entry `e` as it stands, as upoliza takes it.
  auto cabecera = [this](const std::string& e) {
    return Scalar("select format('%s, %s, %L, %s, %L, %L, %s, %s, %L', polizaid, sucursalid, rtrim(serie), periodoid, "
                  "fecha, rtrim(tipo), numero, numerointerno, tipointerno) from poliza where polizaid = " + e);
  };
  // What each call does to entry `e` whose last line is `l`.
  // escribe: the call writes; asiento: what it writes is the entry's
  // accounting (its header or lines), not a line's files.
  const struct {
    bool escribe, asiento;
    std::function<std::string(const std::string& e, const std::string& l)> sql;
  } llamadas[] = {
      {false, false, [](auto& e, auto&) { return "select * from smovipoliza(" + e + ")"; }},
      {false, false, [](auto& e, auto&) { return "select fcuadrada(" + e + ")"; }},
      {true, true, [&](auto& e, auto&) { return "select upoliza(" + cabecera(e) + ", 'CAMBIADA', '', NULL)"; }},
      {true, true, [&](auto& e, auto&) {
         return "select imovipoliza(1, " + periodo_ + ", " + e + ", '5201-01-001', 10, 0, '', 'AGREGADA', 0, '', '', 0, "
                "'', '')";
       }},
      {true, true, [&](auto& e, auto& l) {
         return "select umovipoliza(" + l + ", 1, " + periodo_ + ", " + e + ", '5201-01-001', 12.5, 0, '', 'CAMBIADA', "
                "0, '', '', 0, '', '')";
       }},
      {true, false, [](auto&, auto& l) { return "select ipdf(flargeobjectnuevo(), " + l + ")"; }},
      {true, false, [](auto&, auto& l) { return "select ixml(flargeobjectnuevo(), " + l + ")"; }},
      {false, false, [](auto&, auto& l) { return "select * from spdf(" + l + ")"; }},
      {false, false, [](auto&, auto& l) { return "select * from sxml(" + l + ")"; }},
      {true, false, [](auto&, auto& l) { return "select dpdf(" + l + ")"; }},
      {true, false, [](auto&, auto& l) { return "select dxml(" + l + ")"; }},
      {true, true, [](auto&, auto& l) { return "select dmovipoliza(" + l + ")"; }},
  };
  // ajena: the entry is another operation's, whose accounting only its
  // undo changes.
  const struct {
    PGconn* sesion;
    const char* caso;
    std::string poliza;
    bool lee, escribe, ajena;
  } grupos[] = {
      {tes_, "tesoreria: su deposito", tesoreria, true, true, false},
      {tes_, "tesoreria: el deposito a banco de la caja", caja, true, false, true},
      {tes_, "tesoreria: la poliza pendiente del contador", pendiente, false, false, false},
      {tes_, "tesoreria: la poliza aplicada del contador", aplicada, false, false, false},
      {con_, "contabilidad: el deposito de tesoreria", tesoreria, true, true, false},
      {con_, "contabilidad: el deposito a banco de la caja", caja, true, true, true},
      {con_, "contabilidad: su poliza pendiente", pendiente, true, true, false},
  };
  for (const auto& g : grupos) {
    for (size_t i = 0; i < std::size(llamadas); ++i) {
      const std::string sql = llamadas[i].sql(
          g.poliza, Scalar("select max(movipolizaid) from movipoliza where polizaid = " + g.poliza));
      SCOPED_TRACE(std::string(g.caso) + ": " + sql);
      const std::string antes = Libros();
      const std::string error = Intenta(g.sesion, {sql});
      if (llamadas[i].escribe && g.escribe && g.ajena && llamadas[i].asiento) {
        EXPECT_NE(error.find(ToLatin1(wxString::FromUTF8("no admite otro cambio, ni en sus movimientos, que su "
                                                         "aplicación"))),
                  std::string::npos)
            << error;
        EXPECT_EQ(Libros(), antes);
      } else if (llamadas[i].escribe ? g.escribe : g.lee) {
        EXPECT_EQ(error, "");
      } else {
        EXPECT_EQ(error.rfind(kSinPrivilegio, 0), 0u) << "'" << error << "'";
        EXPECT_EQ(Libros(), antes);
      }
    }
  }

  // The accountant's pending entry carries the bank's line for 40.00, which
  // the movement's rules would take: the refusal is the entry's.
  const std::string otroDeposito = "select imovibanco(0, 0, 0, 'TES', 0, current_date, " + periodo_ + ", " + pendiente +
                                   ", 1, " + bancoPendiente + ", 0, '', 'F-2', 'DEPOSITANTE', 'DE', 40)";
  const struct {
    const char* caso;
    std::string sql;
  } rechazos[] = {
      {"cancelar la aplicada del contador", "select pcancelapoliza(" + aplicada + ", 'TES')"},
      {"cancelar la de su deposito", "select pcancelapoliza(" + tesoreria + ", 'TES')"},
      {"leer el PDF de una partida del contador", "select flargeobjectlee(" + pdf + ")"},
      {"un deposito con la poliza pendiente del contador", otroDeposito},
      {"su deposito con la poliza pendiente del contador",
       "select umovibanco(" + movTesoreria + ", 0, 0, 0, 'TES', 0, current_date, " + periodo_ + ", " + pendiente +
           ", 1, " + bancoPendiente + ", 0, '', 'F-1', 'DEPOSITANTE', 'DE', 40)"},
      // An entry no movement names is refused when the transaction commits.
      {"una poliza sin movimiento",
       "DO $$ DECLARE p integer; BEGIN p := ipoliza(1, 'TES', " + periodo_ + ", current_date, 'I', " + numero +
           ", 0, 'P', 'SIN MOVIMIENTO', NULL); PERFORM imovipoliza(1, " + periodo_ +
           ", p, '5201-01-001', 999, 0, '', 'X', 0, '', '', 0, '', ''); PERFORM imovipoliza(1, " + periodo_ +
           ", p, '1101-01-001', 0, 999, '', 'X', 0, '', '', 0, '', ''); END $$"},
  };
  for (const auto& r : rechazos) {
    SCOPED_TRACE(std::string("tesoreria: ") + r.caso);
    const std::string antes = Libros();
    const std::string error = Intenta(tes_, {r.sql});
    EXPECT_EQ(error.rfind(kSinPrivilegio, 0), 0u) << "'" << error << "'";
    EXPECT_EQ(Libros(), antes);
  }

  // The cash desk's deposit is neither changed nor cancelled from the
  // treasury: it is the transaction's, cancelled with its folio at the
  // cash desk, which hands the money back where it came from.
  const std::string antes = Libros();
  EXPECT_NE(Intenta(tes_, {"select umovibanco(" + movCaja + ", 0, 0, 0, 'CJR', 0, current_date, " + periodo_ + ", " +
                           caja + ", 1, " + Linea(caja, "1102-01-001") + ", 0, '', 'DEP', 'ENTIDAD', 'DE', 500)"})
                .find("es el deposito a banco de la transaccion de caja " + t),
            std::string::npos);
  EXPECT_EQ(Libros(), antes);
  EXPECT_NE(Intenta(tes_, {"select pcancelamovibanco(" + movCaja + ")"}).find("se cancela en Caja, cancelando su folio"),
            std::string::npos);
  EXPECT_EQ(Libros(), antes);
  EXPECT_EQ(Scalar("select cancelada from poliza where polizaid = " + caja), "0");
  // The accountant cancels its applied entry.
  EXPECT_EQ(Intenta(con_, {"select pcancelapoliza(" + aplicada + ", 'CON')"}), "");
}

// The cash desk's bank deposit, registered as the teller over its own
// connection: received 1,000.00 + 500.00 in notes for a deposit of
// 1,500.00 into the savings contract; the entry "I" debits the bank's
// ledger account 1,500.00 and credits the teller's own cash account
// 1,500.00, the movement names the entry, its debit line and the
// transaction, and all of it lands in one commit.
TEST_F(LibrosSeguridadTest, TheCashDeskDepositsInTheBankAsTheTellerInOneCommit) {
  EntraComo(cajero_, kClaveUsuario);
  gUsuario = "CJR";
  gSucursalId = 1;
  ChequeraDemo();
  ::Deposito d;
  d.clienteid = std::stoi(socio_);
  d.contratoid = std::stoi(contrato_);
  d.usuario.Set("CJR");
  d.producto.Set("TAH");
  d.monto = 1500;
  d.clave.Set("SJ000001");
  AddPendingLine(gCajaDepositos, d);
  Tabulado recibido;
  recibido.denominaciones = {{1, 1000, 1}, {2, 500, 1}};
  const std::vector<Tabulacion> efectivo = LineasEfectivo(recibido, Tabulado(), 1);
  for (const Tabulacion& l : efectivo) AddPendingLine(gCajaTabulaciones, l);
  ::Transaccion t;
  t.efectivo = EfectivoDe(efectivo);
  t.SetFecha(Fecha::Today());
  DepositoBanco banco;
  banco.cuenta = "0123456789";
  banco.neto = 1500;
  banco.fecha = Fecha::Today();
  banco.clave = "SJ000001";
  banco.nombre = "PEREZ LOPEZ";

  const ResultadoRegistro r = RegistraTransaccion(t, &banco);
  ASSERT_GT(r.movibancoid, 0);
  const std::string tid = std::to_string(r.transaccionid), mid = std::to_string(r.movibancoid);
  const std::string poliza = Scalar("select polizaid from movibanco where movibancoid = " + mid);
  EXPECT_EQ(Scalar("select tipo || '|' || tipointerno || '|' || (numero = numerointerno) || '|' || serie || '|' || "
                   "(fecha = current_date) || '|' || (periodoid = " + periodo_ + ") || '|' || concepto || '|' || "
                   "(fechaaplicacion is null) from poliza where polizaid = " + poliza),
            "I|P|true|CJR|true|true|DEPOSITO-SJ000001-PEREZ LOPEZ|true");
  EXPECT_EQ(Scalar("select string_agg(cuenta || ' ' || cargo || ' ' || abono || ' ' || referencia || ' ' || concepto, "
                   "'; ' order by movipolizaid) from movipoliza where polizaid = " + poliza),
            "1102-01-001 1500.00 0.00 SJ000001 SJ000001-PEREZ LOPEZ; "
            "1101-01-009 0.00 1500.00 SJ000001 SJ000001-PEREZ LOPEZ");
  EXPECT_EQ(Scalar("select tipomovimiento || '|' || importe || '|' || instrumento || '|' || origen || '|' || "
                   "transaccionid || '|' || (movipolizacargo = (select min(movipolizaid) from movipoliza "
                   "where polizaid = " + poliza + ")) || '|' || movipolizaabono || '|' || numero || '|' || "
                   "beneficiario || '|' || serie from movibanco where movibancoid = " + mid),
            "DE|1500.00|1500.00|C|" + tid + "|true|0|DEP|ENTIDAD|CJR");
  EXPECT_EQ(Saldo(), "1500.00");
  // 250,000.00 opening + 1,500.00.
  EXPECT_EQ(Scalar("select saldoactual from chequera where chequeraid = 1"), "251500.00");
  EXPECT_EQ(Scalar("select count(distinct x) from ("
                   " select xmin::text from poliza where polizaid = " + poliza + " union all"
                   " select xmin::text from movipoliza where polizaid = " + poliza + " union all"
                   " select xmin::text from movibanco where movibancoid = " + mid + " union all"
                   " select xmin::text from tabulacion where transaccionid = " + tid + ") s(x)"),
            "1");
  t.Clear();
}

// The treasury's deposit, saved as its window saves it (the entry and its
// lines, then the movement naming its bank line, in one transaction) by a
// treasury user over its own connection; edited to 900.00 (the movement
// first, then the lines) it is checked as a whole when it commits; a
// movement edited without its lines is refused at the commit.
TEST_F(LibrosSeguridadTest, TheTreasurySavesAndEditsADepositWithItsEntry) {
  EntraComo(tesorero_, kClaveUsuario);
  gUsuario = "TES";
  gSucursalId = 1;
  gMoviPolizas.clear();
  const Fecha hoy = Fecha::Today();
  Poliza p;
  p.Set(p.sucursalid, 1);
  p.SetSerie("TES");
  p.SetTipo("I");
  p.NextNumero(hoy.anio, hoy.mes, "I");
  p.Set(p.numerointerno, p.numero);
  p.SetTipoInternoP();
  p.SetFecha(hoy);
  p.LoadPeriodoId(1, hoy);
  p.SetConcepto("DEPOSITO DE TESORERIA");
  for (const auto& [cuenta, cargo, abono] :
       {std::tuple<const char*, double, double>{"1102-01-001", 800, 0}, {"2101-01-001", 0, 800}}) {
    MoviPoliza l;
    l.Set(l.sucursalid, 1);
    l.SetCuenta(cuenta);
    l.Set(l.cargo, cargo);
    l.Set(l.abono, abono);
    l.SetConcepto("DEPOSITO");
    AddWorkingLine(gMoviPolizas, l);
  }
  MoviBanco m;
  m.SetSerie("TES");
  m.SetFecha(hoy);
  m.Set(m.periodoid, p.periodoid);
  m.Set(m.chequeraid, 1);
  m.SetBeneficiario("DEPOSITANTE");
  m.SetTipoMovimiento("DE");
  m.SetNumero("FICHA-1");
  m.Set(m.importe, 800.0);
  BeginTransaction();
  p.Insert();
  m.Set(m.movipolizacargo, gMoviPolizas[0].movipolizaid);
  m.Set(m.polizaid, p.polizaid);
  m.Insert();
  CommitTransaction();
  ASSERT_GT(m.movibancoid, 0);
  const std::string id = std::to_string(m.movibancoid);
  auto estado = [&] {
    return Scalar("select d.importe || ' ' || string_agg(l.cargo || '/' || l.abono, ' ' order by l.movipolizaid) "
                  "from movibanco d join movipoliza l on l.polizaid = d.polizaid where d.movibancoid = " + id +
                  " group by d.importe");
  };
  EXPECT_EQ(estado(), "800.00 800.00/0.00 0.00/800.00");

  gMoviPolizas[0].Set(gMoviPolizas[0].cargo, 900.0);
  gMoviPolizas[1].Set(gMoviPolizas[1].abono, 900.0);
  p.modified = true;
  m.Set(m.importe, 900.0);
  m.modified = true;
  BeginTransaction();
  m.Update();
  p.Update();
  CommitTransaction();
  EXPECT_EQ(estado(), "900.00 900.00/0.00 0.00/900.00");
  EXPECT_EQ(Scalar("select saldoactual from chequera where chequeraid = 1"), "250900.00");

  m.Set(m.importe, 950.0);
  BeginTransaction();
  m.Update();
  try {
    CommitTransaction();
    ADD_FAILURE() << "se guardo un deposito distinto de su partida";
  } catch (const AppError& e) {
    EXPECT_NE(e.Message().Find("es un cargo de 900.00 y el movimiento es de 950.00"), wxNOT_FOUND) << e.Message();
  }
  RollbackTransaction();
  EXPECT_EQ(estado(), "900.00 900.00/0.00 0.00/900.00");
}

// The accountant's own entries under the rules: the exercise's closing is
// written unapplied, given its lines and then applied (income 300.00 of
// March: intereses debited 300.00, capital credited 300.00); the year then
// takes no entry and the closing takes no cancellation. The
// balance transfer writes its applied entry the same way: the 100.00 of
// one expense account moves to another. Each is done by a user holding
// only its window's module (605 the exercise, 603 the transfer), not the
// journal's: applying the entry they write asks nothing of the journal.
TEST_F(LibrosSeguridadTest, TheClosingAndTheBalanceTransferStillWriteTheirEntries) {
  CreaUsuario("EJE", "e" + DbName(), kClaveUsuario, {{605, 1}});
  CreaUsuario("TRA", "r" + DbName(), kClaveUsuario, {{603, 1}});
  PGconn* ejercicio = Psql("e" + DbName(), kClaveUsuario);
  PGconn* traspaso = Psql("r" + DbName(), kClaveUsuario);
  const std::string cerrado = std::to_string(anio_ - 2), fechaMarzo = "make_date(" + cerrado + ", 3, 15)";
  const std::string marzo = Scalar("select pabreperiodo(1, " + cerrado + ", 3, 'ADM')");
  Exec("select pabreperiodo(1, " + cerrado + ", 12, 'ADM')");
  Asiento(marzo, fechaMarzo, "1101-01-001", "4101-01-001", "300", true);

  ASSERT_EQ(Intenta(ejercicio, {"select pcierraejercicio('3101-01-001', 'EJE', " + cerrado + ", 1)"}), "");
  const std::string cierre = Scalar("select polizaid from poliza where tipointerno = 'C'");
  EXPECT_EQ(Scalar("select serie || ' ' || (fechaaplicacion = current_date) || ' ' || string_agg(rtrim(l.cuenta) || ' ' "
                   "|| l.cargo || '/' || l.abono, ' ' order by l.movipolizaid) from poliza p join movipoliza l "
                   "using (polizaid) where polizaid = " + cierre + " group by serie, fechaaplicacion"),
            "EJE true 4101-01-001 300.00/0.00 3101-01-001 0.00/300.00");
  const std::string enCerrado = "select ipoliza(1, 'TES', " + marzo + ", " + fechaMarzo + ", 'D', 900, 0, '', 'X', NULL)";
  // The closing is named by the number it keeps.
  EXPECT_NE(Intenta(tes_, {enCerrado}).find("que esta cerrado (poliza de cierre " +
                                            Scalar("select tipo || ' ' || numero from poliza where polizaid = " + cierre) +
                                            ")"),
            std::string::npos);
  // The closing stays: it is not cancelled, so the year does not open again.
  EXPECT_NE(Intenta(con_, {"select pcancelapoliza(" + cierre + ", 'CON')"}).find("no admite cancelaciones"),
            std::string::npos);
  EXPECT_NE(Intenta(tes_, {enCerrado}).find("que esta cerrado"), std::string::npos);

  Asiento(periodo_, "current_date", "5201-01-001", "2101-01-001", "100", true);
  ASSERT_EQ(Intenta(traspaso, {"select ptraspasasaldos(1, '5201-01-001', '5202-01-001')"}), "");
  EXPECT_EQ(Scalar("select serie || ' ' || (fechaaplicacion = current_date) || ' ' || string_agg(rtrim(l.cuenta) || ' ' "
                   "|| l.cargo || '/' || l.abono, ' ' order by l.movipolizaid) from poliza p join movipoliza l "
                   "using (polizaid) where tipointerno = 'T' group by serie, fechaaplicacion"),
            "TRA true 5202-01-001 100.00/0.00 5201-01-001 0.00/100.00");
  PGconn* a = AdminConnection();
  for (const std::string& rol : {"e" + DbName(), "r" + DbName()})
    PQclear(PQexec(a, ("DROP ROLE IF EXISTS " + rol).c_str()));
  PQfinish(a);
}


// A year of the books from its first period to its closing, as the
// accountant does it over psql. The whole of last year is opened at once;
// March takes 1,000.00 of interest into the till, June pays 400.00 of
// expenses from it, and 50.00 of December's expenses wait unapplied, so
// the year does not close until that entry is dealt with (it is
// cancelled). March is closed, then the exercise: the closing debits
// intereses 1,000.00, credits gastos 400.00 and credits capital with the
// profit, 1,000.00 - 400.00 = 600.00. From then on the year takes nothing,
// and its closing entry is neither changed, cancelled nor copied into a
// closing. In period 13 income and expenses stand at 0.00 and capital at
// 600.00; the assets are the till's 1,000.00 - 400.00 = 600.00, so the
// balance sheet balances. A balance transfer out of a closed year, or
// between inactive accounts, is refused.
TEST_F(LibrosSeguridadTest, AYearFromItsFirstPeriodToItsClosing) {
  const std::string y = std::to_string(anio_ - 1);
  auto periodo = [&](int mes) {
    return Scalar("select periodoid from periodo where sucursalid = 1 and ejercicio = " + y + " and periodo = " +
                  std::to_string(mes));
  };
  // An entry of two lines written by the accountant: "" or the refusal.
  auto asiento = [&](const std::string& per, const std::string& fecha, const char* cargo, const char* abono,
                     const char* importe, bool aplicar) {
    return Intenta(con_, {"DO $$ DECLARE p integer; BEGIN p := ipoliza(1, 'CON', " + per + ", " + fecha +
                          ", 'D', fnopolizasiguiente(1, 'D', extract(year from " + fecha +
                          ")::integer, extract(month from " + fecha + ")::integer), 0, 'P', 'PRUEBA', NULL); "
                          "PERFORM imovipoliza(1, " + per + ", p, '" + cargo + "', " + importe +
                          ", 0, '', 'X', 0, '', '', 0, '', ''); PERFORM imovipoliza(1, " + per + ", p, '" + abono +
                          "', 0, " + importe + ", '', 'X', 0, '', '', 0, '', ''); " +
                          (aplicar ? "PERFORM faplicarpoliza(p); " : "") + "END $$"});
  };
  auto ultima = [&] { return Scalar("select max(polizaid) from poliza"); };

  ASSERT_EQ(Intenta(con_, {"select pabreperiodo(1, " + y + ", 0, 'CON')"}), "");
  EXPECT_EQ(Scalar("select count(*) || ' ' || min(fechainicial) || ' ' || max(fechafinal) || ' ' || min(abierto) "
                   "from periodo where sucursalid = 1 and ejercicio = " + y),
            "12 " + y + "-01-01 " + y + "-12-31 1");
  const std::string marzo = periodo(3), junio = periodo(6), diciembre = periodo(12);
  ASSERT_EQ(asiento(marzo, "make_date(" + y + ", 3, 10)", "1101-01-001", "4101-01-001", "1000", true), "");
  ASSERT_EQ(asiento(junio, "make_date(" + y + ", 6, 10)", "5201-01-001", "1101-01-001", "400", true), "");
  const std::string enJunio = ultima();
  ASSERT_EQ(asiento(diciembre, "make_date(" + y + ", 12, 15)", "5201-01-001", "1101-01-001", "50", false), "");
  const std::string pendiente = ultima();

  ASSERT_EQ(Intenta(con_, {"select pcierraperiodo(1, " + y + ", 3, 'CON')"}), "");
  EXPECT_NE(asiento(marzo, "make_date(" + y + ", 3, 11)", "1101-01-001", "4101-01-001", "10", true).find("cerrado"),
            std::string::npos);

  const std::string cierraAnio = "select pcierraejercicio('3101-01-001', 'CON', " + y + ", 1)";
  EXPECT_NE(Intenta(con_, {cierraAnio}).find("tiene polizas sin aplicar: D 1 del 15/12/" + y), std::string::npos);
  ASSERT_EQ(Intenta(con_, {"select pcancelapoliza(" + pendiente + ", 'CON')"}), "");
  ASSERT_EQ(Intenta(con_, {cierraAnio}), "");
  const std::string cierre = Scalar("select polizaid from poliza where tipointerno = 'C'");
  const std::string numero = Scalar("select numero from poliza where polizaid = " + cierre);
  EXPECT_EQ(Scalar("select string_agg(rtrim(cuenta) || ' ' || cargo || '/' || abono, ' ' order by movipolizaid) "
                   "from movipoliza where polizaid = " + cierre),
            "4101-01-001 1000.00/0.00 5201-01-001 0.00/400.00 3101-01-001 0.00/600.00");

  const struct {
    const char* caso;
    std::string sql;
  } intentos[] = {
      {"poliza en diciembre",
       "select ipoliza(1, 'CON', " + diciembre + ", make_date(" + y + ", 12, 20), 'D', 900, 0, 'P', 'X', NULL)"},
      {"partida en el cierre", "select imovipoliza(1, " + diciembre + ", " + cierre +
                                   ", '5201-01-001', 10, 0, '', 'X', 0, '', '', 0, '', '')"},
      {"aplicar la de diciembre, cancelada", "select faplicarpoliza(" + pendiente + ")"},
      {"cancelar la de junio", "select pcancelapoliza(" + enJunio + ", 'CON')"},
      {"cancelar el cierre", "select pcancelapoliza(" + cierre + ", 'CON')"},
      {"guardar el cierre como poliza capturada",
       "select upoliza(" + cierre + ", 1, 'CON', " + diciembre + ", make_date(" + y + ", 12, 31), 'D', " + numero +
           ", " + numero + ", 'P', 'CIERRE DEL EJERCICIO " + y + "', 'CON', NULL)"},
      {"copiar el cierre dentro del ejercicio", "select pcopiapoliza(" + cierre + ", 'CON', make_date(" + y + ", 12, 1))"},
      {"abrir otra vez marzo", "select pabreperiodo(1, " + y + ", 3, 'CON')"},
      {"abrir otra vez el ejercicio", "select pabreperiodo(1, " + y + ", 0, 'CON')"},
      {"cerrar otra vez", "select pcierraejercicio('3101-01-001', 'CON', " + y + ", 1)"},
      {"una poliza de cierre capturada",
       "select ipoliza(1, 'CON', " + periodo_ + ", current_date, 'D', 900, 0, 'C', 'X', NULL)"},
  };
  const std::string antes = Libros() + Scalar("select string_agg(p::text, ',' order by periodoid) from periodo p");
  for (const auto& i : intentos) {
    SCOPED_TRACE(i.caso);
    EXPECT_NE(Intenta(con_, {i.sql}), "");
    EXPECT_EQ(Libros() + Scalar("select string_agg(p::text, ',' order by periodoid) from periodo p"), antes);
  }

  // A copy of the closing, dated today, is an ordinary entry: it closes
  // nothing (and is cancelled, so that this year can close further on).
  ASSERT_EQ(Intenta(con_, {"select pcopiapoliza(" + cierre + ", 'CON', current_date)"}), "");
  EXPECT_EQ(Scalar("select tipointerno || ' ' || (fechaaplicacion is null) from poliza where polizaid = " + ultima()),
            "P true");
  ASSERT_EQ(Intenta(con_, {"select pcancelapoliza(" + ultima() + ", 'CON')"}), "");
  EXPECT_EQ(Scalar("select fpolizacierreejercicio(1, " + std::to_string(anio_) + ") is null"), "t");
  EXPECT_EQ(Scalar("select fpolizacierreejercicio(1, " + y + ")"), cierre);

  EXPECT_EQ(Scalar("select string_agg(rtrim(cuenta) || ' ' || saldofinal, ', ' order by cuenta) from "
                   "fsaldoscuenta(1, " + y + ", 13) where cuenta in ('1101-01-001', '3101-01-001', "
                   "'4101-01-001', '5201-01-001')"),
            "1101-01-001 600.00, 3101-01-001 600.00, 4101-01-001 0.00, 5201-01-001 0.00");
  EXPECT_EQ(Scalar("select string_agg(clave || ' ' || importe, ', ' order by orden) from fbalancelineas(1, " + y +
                   ", 13, 0) where clave in ('TOTAL_ACTIVO', 'RESULTADO', 'TOTAL_PASIVO_CAPITAL')"),
            "TOTAL_ACTIVO 600.00, RESULTADO 0.00, TOTAL_PASIVO_CAPITAL 600.00");

  // The transfers: 100.00 of this month's expenses to move.
  Asiento(periodo_, "current_date", "5201-01-001", "1101-01-001", "100", true);
  const std::string traspaso = "select ptraspasasaldos(1, '5201-01-001', '5202-01-001')";
  Exec("update catalogo set inactiva = 1 where cuenta = '5202-01-001'");
  EXPECT_NE(Intenta(con_, {traspaso}).find("La cuenta 5202-01-001 esta inactiva"), std::string::npos);
  Exec("update catalogo set inactiva = 0 where cuenta = '5202-01-001'");
  const std::string hoy = std::to_string(anio_);
  ASSERT_EQ(Intenta(con_, {"select pabreperiodo(1, " + hoy + ", 12, 'CON')",
                           "select pcierraejercicio('3101-01-001', 'CON', " + hoy + ", 1)"}),
            "");
  const std::string cerrado = Libros();
  EXPECT_NE(Intenta(con_, {traspaso}).find("que esta cerrado"), std::string::npos);
  EXPECT_EQ(Libros(), cerrado);
}

// The books as an earlier version could leave them: next year closed (its
// closing entry written while this year's months stood open), this year's
// months still open, with an applied entry of today (gastos 100.00 paid
// from the till) and one waiting (gastos 40.00). This year lies before a
// closed one, so it takes nothing, whoever writes and by whatever road:
// each attempt is refused naming next year and leaves the books as they
// were. The balance transfer has no check of its own for the year: the
// table's rule refuses its entry.
TEST_F(LibrosSeguridadTest, AYearBeforeAClosedOneTakesNothingFromAnyUser) {
  const std::string y = std::to_string(anio_), siguiente = std::to_string(anio_ + 1);
  const std::string aplicada = Asiento(periodo_, "current_date", "5201-01-001", "1101-01-001", "100", true);
  const std::string pendiente = Asiento(periodo_, "current_date", "5201-01-001", "1101-01-001", "40", false);
  const std::string diciembre = Scalar("select pabreperiodo(1, " + siguiente + ", 12, 'ADM')");
  Exec("insert into poliza(sucursalid, serie, periodoid, fecha, tipo, numero, numerointerno, tipointerno, concepto, "
       "fechaaplicacion) values (1, 'ADM', " + diciembre + ", make_date(" + siguiente + ", 12, 31), 'D', 1, 1, 'C', "
       "'CIERRE DEL EJERCICIO " + siguiente + "', current_date)");
  const std::string t = Transaccion();

  const struct {
    PGconn* sesion;
    const char* caso;
    std::vector<std::string> sql;
  } intentos[] = {
      {con_, "contabilidad: traspaso de saldo", {"select ptraspasasaldos(1, '5201-01-001', '5202-01-001')"}},
      {con_, "contabilidad: aplicar la pendiente", {"select faplicarpoliza(" + pendiente + ")"}},
      {con_, "contabilidad: cancelar la aplicada", {"select pcancelapoliza(" + aplicada + ", 'CON')"}},
      {con_, "contabilidad: copiar a hoy", {"select pcopiapoliza(" + aplicada + ", 'CON', current_date)"}},
      {con_, "contabilidad: abrir enero", {"select pabreperiodo(1, " + y + ", 1, 'CON')"}},
      {con_, "contabilidad: cerrar el ejercicio", {"select pcierraejercicio('3101-01-001', 'CON', " + y + ", 1)"}},
      {tes_, "tesoreria: poliza de hoy",
       {"select ipoliza(1, 'TES', " + periodo_ + ", current_date, 'D', 900, 0, '', 'X', NULL)"}},
      {psql_, "caja: deposito a banco",
       {Deposito(t, "500"), Cheque(t, "500"),
        "select * from fdepositobancocaja(" + t + ", 1, 'CJR', current_date, 500, 'DEPOSITO-X', 'X', 'X')"}},
  };
  const std::string antes = Libros();
  for (const auto& i : intentos) {
    SCOPED_TRACE(i.caso);
    const std::string error = Intenta(i.sesion, i.sql);
    EXPECT_EQ(error.rfind(kRegla, 0), 0u) << "'" << error << "'";
    EXPECT_NE(error.find("jercicio " + y + " de la sucursal MATRIZ"), std::string::npos) << error;
    EXPECT_NE(error.find("anterior al ejercicio " + siguiente + ", que esta cerrado"), std::string::npos) << error;
    EXPECT_EQ(Libros(), antes);
  }
}


// A closed year and a maturity's number under the cash desk's rules, each
// attempt typed into psql and committed alone (the call, its tabulation
// line, COMMIT). Last year is closed by its closing entry, its months left
// open as the closing leaves them; this year's months are all open.
//  * The teller holds the date permission (315): a deposit or withdrawal
//    of 500.00 dated in the closed year is refused with the books' words,
//    and so is a movement dated yesterday in a contract opened today, a
//    loan payment dated before the loan's disbursement (today) and a
//    disbursement dated before the loan's authorisation (today).
//  * A user of "Procesar vencimientos" without 315 (modules 301 312 700)
//    processes an investment of 10,000.00 at 8.5 % for 30 days, no ISR:
//    10,000 x 0.085 x 30 / 360 = 70.83, so the investment pays out
//    10,000.00 and its linked contract receives 10,070.83 under the number
//    the maturity hands back. With that number nothing else is taken: a
//    deposit today, tomorrow, on 01/01/1900 or in the closed year, a
//    withdrawal in the closed year, a loan payment five days ahead. Nor does
//    a maturity dated yesterday go through without 315.
// The books, the balances, the movements and the tabulation are as they
// were after every refusal. With 315, a deposit dated yesterday into a
// contract opened yesterday still goes through.
TEST_F(LibrosSeguridadTest, NoCashLineIsDatedInAClosedYearBeforeItsContractOrUnderAMaturitysNumber) {
  const std::string y = std::to_string(anio_ - 1), hoy = std::to_string(anio_);
  Exec("select pabreperiodo(1, " + y + ", 0, 'ADM')");
  const std::string cierre =
      Scalar("select fpolizatexto(" + Scalar("select pcierraejercicio('3101-01-001', 'ADM', " + y + ", 1)") + ")");
  ASSERT_EQ(Scalar("select min(abierto) from periodo where sucursalid = 1 and ejercicio = " + y), "1");
  Exec("select pabreperiodo(1, " + hoy + ", 0, 'ADM')");
  Exec("insert into permisomodulo(serie, moduloid, valor) values ('CJR', 315, 1) "
       "on conflict (serie, moduloid) do update set valor = 1");
  CreaUsuario("VEN", nuevo_, kClaveUsuario, {{301, 1}, {312, 1}, {700, 1}});
  PGconn* ven = Psql(nuevo_, kClaveUsuario);

  Exec("insert into productop(clave, descripcion, clasificacionproductoid, aceptadepositos, aceptaretiros, "
       "autorizacionretiro, tasa, plazodefault, aplicaisr) values ('TIN', 'PRUEBA INVERSION', 2, 1, 1, 0, 8.5, 30, 0), "
       "('AA', 'PRUEBA AHORRO ACREDITADOS', 1, 1, 1, 0, 0, 0, 0)");
  Exec("insert into productoa(clave, descripcion, tipotablaamortizacion, tasanormal, tasamoratorio, aplicaiva, "
       "formulagastocobranza, finalidad) values ('TNIV', 'PRUEBA NIVELADO', 1, 3, 6, 0, 1, 1)");
  // A contract of the member opened on `desde` (an SQL date), of product
  // `producto`; an investment also matures on `vence` with `monto` at 8.5 %.
  auto contrato = [&](const char* producto, const std::string& desde, const std::string& vence = "",
                      const std::string& monto = "0", int estatus = 1, const std::string& eje = "0") {
    return Scalar(std::string("select icontrato(1, 'ADM', '") + producto + "', 0, " + socio_ + ", 'ADM', 0, 0, " +
                  desde + ", " + (vence.empty() ? desde : vence) + ", " + monto + ", " +
                  (monto == "0" ? "0, 0, " : "8.5, 1, ") + desde + ", 0, 0, " + eje + ", " + std::to_string(estatus) +
                  ")");
  };
  // `monto` paid in by the superuser (as a load would), dated `fecha`.
  auto siembra = [&](const std::string& id, const std::string& monto, const std::string& fecha) {
    Exec("select fdeposito(utransaccionid(1), " + socio_ + ", 0, " + id + ", 'ADM', " + fecha + ", '', " + monto +
         ", 0, '')");
  };
  const std::string antiguo = contrato("TAH", "make_date(" + y + ", 1, 1)");
  siembra(antiguo, "1000", "make_date(" + y + ", 1, 1)");
  const std::string deHoy = contrato("TAH", "current_date");
  siembra(deHoy, "1000", "current_date");
  const std::string deAyer = contrato("TAH", "current_date - 1");
  const std::string aa = contrato("AA", "make_date(" + y + ", 1, 1)");
  const std::string eje = contrato("TAH", "current_date");
  const std::string inversion = contrato("TIN", "current_date - 35", "current_date - 5", "10000", 4, eje);
  siembra(inversion, "10000", "current_date - 35");
  const std::string otraInversion = contrato("TIN", "current_date - 35", "current_date - 5", "10000", 4, eje);
  siembra(otraInversion, "10000", "current_date - 35");
  // A loan disbursed today (its first instalment due in 30 days) and one
  // authorised today, waiting for its disbursement.
  auto prestamo = [&](int estatus, const char* dispersion) {
    const std::string id = Scalar(
        "insert into prestamo(sucursalid, producto, usuario, gestor, promotor, clienteid, estatus, finalidad, "
        "condicionpago, tasaid, monto, noamortizaciones, tasanormal, tasamoratorio, periododias, quincenal, "
        "fechaentrega, fechadispersion, fechaprimerpago, noprestamo) values (1, 'TNIV', 'ADM', 'ADM', 'ADM', " +
        socio_ + ", " + std::to_string(estatus) + ", 1, 1, 1, 1000, 1, 3, 6, 30, 0, current_date, " + dispersion +
        ", current_date + 30, '') returning prestamoid");
    Exec("insert into amortizacion(prestamoid, fecha, monto, interes, numero, fechamoratorio) values (" + id +
         ", current_date + 30, 1000, 30, 1, current_date + 30)");
    return id;
  };
  const std::string vigente = prestamo(3, "current_date"), autorizado = prestamo(2, "NULL");

  // The maturity, processed as the window sends it, hands back its number.
  PGresult* r = PQexec(ven, ("select transaccionid from fretiroinversion('X', " + inversion +
                             ", 'VEN', to_char(current_date, 'DD/MM/YYYY'), 'TIN', 10000, 0, 0, 30, 0)").c_str());
  ASSERT_EQ(PQresultStatus(r), PGRES_TUPLES_OK) << PQresultErrorMessage(r);
  const std::string v = PQgetvalue(r, 0, 0);
  PQclear(r);
  EXPECT_EQ(Scalar("select origen || ' ' || serie from transaccion where transaccionid = " + v), "V VEN");
  EXPECT_EQ(Scalar("select string_agg(tipo || ' ' || monto || ' ' || (contratoid = " + eje + ") || ' ' || "
                   "(fecha = current_date), ', ' order by movimientoid) from movimientoahorro where transaccionid = " +
                   v),
            "R 10000.00 false true, D 10070.83 true true");
  EXPECT_EQ(Scalar("select neto from vencimientoinversion where transaccionid = " + v), "70.83");

  auto deposito = [&](const std::string& t, const std::string& id, const std::string& fecha, const char* serie) {
    return "select * from fdeposito(" + t + ", " + socio_ + ", 0, " + id + ", '" + serie + "', " + fecha +
           ", '', 500, 500, 'DEPOSITO')";
  };
  auto retiro = [&](const std::string& t, const std::string& id, const std::string& fecha, const char* serie) {
    return "select * from fretiro(" + t + ", " + socio_ + ", 0, " + id + ", '" + serie + "', " + fecha +
           ", '', 500, 500, 'RETIRO', 0)";
  };
  auto pagado = [](const std::string& t) { return "select itabulacion(1, 2, -1, 500, -500, '', '', '', " + t + ")"; };
  auto pago = [&](const std::string& t, const std::string& fecha, const char* serie) {
    return "select * from fabonoprestamo(" + t + ", " + socio_ + ", 0, 0, " + vigente + ", '" + serie + "', " +
           fecha + ", 0, 0, 0, 0, 500, 500, 0, 0, 0, 0, 0, '')";
  };
  const std::string junio = "make_date(" + y + ", 6, 15)", marzo = "make_date(" + y + ", 3, 10)";
  const std::string cerrado = " es del ejercicio " + y + " de la sucursal MATRIZ, que esta cerrado (poliza de cierre " +
                              cierre + ")";
  const std::string procesado = "es la del vencimiento del";
  struct Intento {
    std::string caso;
    PGconn* sesion;
    std::vector<std::string> sql;
    const char* codigo;
    std::string dice;
  };
  std::vector<Intento> intentos;
  const auto cajero = [&](const std::string& caso, std::vector<std::string> sql, const std::string& dice) {
    intentos.push_back({caso, psql_, std::move(sql), kRegla, dice});
  };
  const std::string t1 = Transaccion(), t2 = Transaccion(), t3 = Transaccion(), t4 = Transaccion(),
                    t5 = Transaccion(), t6 = Transaccion();
  cajero("315: deposito en el ejercicio cerrado", {deposito(t1, antiguo, junio, "CJR"), Cheque(t1, "500")},
         "15/06/" + y + cerrado);
  cajero("315: retiro en el ejercicio cerrado", {retiro(t2, antiguo, marzo, "CJR"), pagado(t2)},
         "10/03/" + y + cerrado);
  // Yesterday is this year's but on 1 January (it would be the closed year's).
  const bool ayerEsDeEsteAnio = Scalar("select extract(doy from current_date) > 1") == "t";
  if (ayerEsDeEsteAnio) {
    const std::string antes = "no registra movimientos con fecha anterior";
    cajero("315: deposito antes de abrir el contrato",
           {deposito(t3, deHoy, "current_date - 1", "CJR"), Cheque(t3, "500")}, antes);
    cajero("315: retiro antes de abrir el contrato", {retiro(t4, deHoy, "current_date - 1", "CJR"), pagado(t4)},
           antes);
    cajero("315: pago antes de la dispersion", {pago(t5, "current_date - 1", "CJR"), Cheque(t5, "500")},
           "no registra pagos con fecha anterior");
    cajero("315: dispersion antes de la autorizacion",
           {"select * from fdispersacredito(" + t6 + ", " + socio_ + ", 0, " + aa +
            ", 'CJR', current_date - 1, 'AA', 1000, 0, " + autorizado + ", 1000)"},
           "no se dispersa con fecha anterior");
  }
  const auto conVencimiento = [&](const std::string& caso, std::vector<std::string> sql) {
    intentos.push_back({caso, ven, std::move(sql), kSinPrivilegio, procesado});
  };
  conVencimiento("vencimiento: deposito de hoy", {deposito(v, eje, "current_date", "VEN"), Cheque(v, "500")});
  conVencimiento("vencimiento: deposito de manana", {deposito(v, eje, "current_date + 1", "VEN"), Cheque(v, "500")});
  conVencimiento("vencimiento: deposito del 01/01/1900",
                 {deposito(v, eje, "date '1900-01-01'", "VEN"), Cheque(v, "500")});
  conVencimiento("vencimiento: deposito en el ejercicio cerrado", {deposito(v, antiguo, junio, "VEN"), Cheque(v, "500")});
  conVencimiento("vencimiento: retiro en el ejercicio cerrado", {retiro(v, eje, junio, "VEN"), pagado(v)});
  conVencimiento("vencimiento: pago dentro de cinco dias", {pago(v, "current_date + 5", "VEN"), Cheque(v, "500")});
  conVencimiento("vencimiento: solo una linea de tabulacion", {Cheque(v, "500")});
  intentos.push_back({"vencimiento procesado ayer sin 315", ven,
                      {"select * from fretiroinversion('X', " + otraInversion +
                       ", 'VEN', to_char(current_date - 1, 'DD/MM/YYYY'), 'TIN', 10000, 0, 0, 30, 0)"},
                      kSinPrivilegio, "requiere el permiso de cambiar la fecha"});

  const auto huella = [&] {
    return Libros() + Scalar("select md5(string_agg(t, '|' order by t)) from ("
                             " select 'm' || m::text from movimientoahorro m union all"
                             " select 'b' || b::text from abono b union all"
                             " select 'a' || a::text from amortizacion a union all"
                             " select 'p' || p::text from prestamo p union all"
                             " select 'd' || d::text from dispersion d union all"
                             " select 't' || t::text from tabulacion t union all"
                             " select 'f' || f::text from folio f union all"
                             " select 'v' || v::text from vencimientoinversion v) x(t)");
  };
  const std::string antes = huella();
  for (const Intento& i : intentos) {
    SCOPED_TRACE(i.caso);
    const std::string error = Intenta(i.sesion, i.sql);
    EXPECT_EQ(error.rfind(i.codigo, 0), 0u) << "'" << error << "'";
    EXPECT_NE(error.find(i.dice), std::string::npos) << "'" << error << "'";
    EXPECT_EQ(huella(), antes);
  }

  // With 315, back to yesterday in an open month, on the day the contract
  // was opened: the contract holds the 500.00, moved yesterday.
  if (ayerEsDeEsteAnio) {
    const std::string t = Transaccion();
    EXPECT_EQ(Intenta(psql_, {deposito(t, deAyer, "current_date - 1", "CJR"), Cheque(t, "500")}), "");
    EXPECT_EQ(Scalar("select saldo || ' ' || (fechaultimomovimiento = current_date - 1) from contrato "
                     "where contratoid = " + deAyer),
              "500.00 true");
  }
}

}  // namespace

// A number that is none (NaN, an infinity), an amount past the largest the
// program takes, or a day that is none, typed into psql by the users who
// may call each money function, each committed alone: every one is refused
// with the words of an invalid amount or date, and no table holds such a
// value afterwards. PostgreSQL's numeric takes 'NaN', which is greater than
// 0 and equal to itself: "monto > 0" and the balance at commit let it
// through. The date permission (315) lets a teller date a deposit back
// within an open month, never to 01/01/1900 nor after today.
TEST_F(LibrosSeguridadTest, NoNumberThatIsNoneNorDayThatIsNoneGetsIntoTheBooks) {
  const std::string oficial = "o" + DbName(), proveedores = "p" + DbName();
  CreaUsuario("OFC", oficial, kClaveUsuario, {{501, 1}});
  CreaUsuario("PRV", proveedores, kClaveUsuario, {{600, 1}});
  PGconn *ofc = Psql(oficial, kClaveUsuario);
  PGconn *prv = Psql(proveedores, kClaveUsuario);
  Exec(
      "UPDATE permisomodulo SET valor = 1 WHERE serie = 'CJR' AND moduloid = "
      "315");
  const std::string prestamo = Scalar(
      "insert into prestamo(sucursalid, producto, usuario, gestor, promotor, "
      "clienteid, estatus, finalidad, "
      "condicionpago, tasaid, monto, noamortizaciones, tasanormal, "
      "tasamoratorio, periododias, fechaentrega, "
      "fechaprimerpago, nosolicitud) select 1, clave, 'ADM', 'ADM', 'ADM', " +
      socio_ +
      ", 1, 1, 1, 1, 1000, 1, 3, "
      "6, 30, current_date, current_date + 30, 31 from productoa order by "
      "clave limit 1 returning prestamoid");
  const std::string poliza = Asiento(periodo_, "current_date", "1101-01-001", "4101-01-001", "100", false);
  const std::string aval = "select iaval(0, " + prestamo +
                           ", 0, 0, 'AVAL', 'DE', 'PRUEBA', '', '', '', '', '', 0, "
                           "'', '', '', '', 0, 0, '', '', %s, 0, 0, '', '', 0, 0, 0, '')";
  const auto con = [](std::string plantilla, const std::string &v) {
    return plantilla.replace(plantilla.find("%s"), 2, v);
  };
  const std::string t1 = Transaccion(), t2 = Transaccion(), t3 = Transaccion(), t4 = Transaccion();
  const std::string proveedor =
      "select iproveedor('', '', '', '', 'PNAN', 'PROVEEDOR', '', '', '', '', "
      "'', '', '', '', '', '', %s, 0, 0, '', "
      "'', '', 1, 'PROVEEDOR', 0, 0, '', '', '')";
  // What each is refused with, as psql shows it (the session's LATIN1).
  const struct {
    const char *caso;
    PGconn *c;
    std::vector<std::string> sql;
    const char *dice;
  } casos[] = {
      {"depósito y cheque NaN",
       psql_,
       {Deposito(t1, "'NaN'"), Cheque(t1, "'NaN'")},
       "22023 ERROR:  El importe \xABNaN\xBB no es v"},
      {"cheque infinito",
       psql_,
       {Deposito(t2, "100"), Cheque(t2, "'Infinity'")},
       "22023 ERROR:  El importe \xABInfinity\xBB no es v"},
      {"depósito demasiado grande",
       psql_,
       {Deposito(t3, "1e15"), Cheque(t3, "1e15")},
       "\xBB es demasiado grande: el m\xE1ximo es 999,999,999,999.99."},
      {"depósito con fecha infinita",
       psql_,
       {Deposito(t4, "100", "CJR", "'infinity'"), Cheque(t4, "100")},
       "22023 ERROR:  La fecha \xABinfinity\xBB no es v"},
      {"depósito del 01/01/1900",
       psql_,
       {Deposito(t4, "100", "CJR", "date '1900-01-01'"), Cheque(t4, "100")},
       "no se puede usar: la caja registra con una fecha que no pase de hoy"},
      {"depósito de mañana",
       psql_,
       {Deposito(t4, "100", "CJR", "current_date + 1"), Cheque(t4, "100")},
       "no se puede usar: la caja registra con una fecha que no pase de hoy"},
      {"aval NaN", ofc, {con(aval, "'NaN'")}, "22023 ERROR:  El importe \xABNaN\xBB no es v"},
      {"garantía NaN",
       ofc,
       {"select * from igarantia(" + prestamo +
        ", 1, 0, 0, '', '', '', '', 'NaN', 0, '', '', 0, 'NaN', '', '', '', "
        "current_date, current_date)"},
       "22023 ERROR:  El importe \xABNaN\xBB no es v"},
      {"ministración NaN",
       ofc,
       {"select iministracion(" + prestamo + ", 1, current_date, 'NaN', 0, 0)"},
       "22023 ERROR:  El importe \xABNaN\xBB no es v"},
      {"amortización NaN",
       ofc,
       {"select * from iamortizacion(" + prestamo + ", current_date, 1, 'NaN', 'NaN')"},
       "22023 ERROR:  El importe \xABNaN\xBB no es v"},
      {"tabla de amortización con fecha infinita",
       ofc,
       {"select * from iamortizacion(" + prestamo + ", 'infinity', 1, 100, 1)"},
       "22023 ERROR:  La fecha \xABinfinity\xBB no es v"},
      {"partida NaN",
       con_,
       {"select imovipoliza(1, " + periodo_ + ", " + poliza +
            ", '1101-01-001', 'NaN', 0, '', 'X', 0, '', '', 0, "
            "'', '')",
        "select imovipoliza(1, " + periodo_ + ", " + poliza +
            ", '4101-01-001', 0, 'NaN', '', 'X', 0, '', '', 0, "
            "'', '')",
        "select faplicarpoliza(" + poliza + ")"},
       "22023 ERROR:  El importe \xABNaN\xBB no es v"},
      {"proveedor NaN", prv, {con(proveedor, "'NaN'")}, "22023 ERROR:  El importe \xABNaN\xBB no es v"},
      {"proveedor demasiado grande",
       prv,
       {con(proveedor, "1e13")},
       "\xBB es demasiado grande: el m\xE1ximo es 999,999,999,999.99."},
  };
  const std::string libros = Libros();
  for (const auto &k : casos) {
    SCOPED_TRACE(k.caso);
    const std::string e = Intenta(k.c, k.sql);
    EXPECT_NE(e.find(k.dice), std::string::npos) << e;
  }
  EXPECT_EQ(Libros(), libros);
  EXPECT_EQ(Count("from aval where prestamoid = " + prestamo), 0);
  EXPECT_EQ(Count("from proveedor where clave = 'PNAN'"), 0);
  // Back within an open month still goes through with the permission.
  const std::string t5 = Transaccion();
  const std::string ayer = Scalar(
      "select coalesce((select max(d)::date::text from "
      "generate_series(date_trunc('month', current_date), "
      "current_date - 1, interval '1 day') d), '')");
  if (!ayer.empty())
    EXPECT_EQ(Intenta(psql_, {Deposito(t5, "100", "CJR", "date '" + ayer + "'"), Cheque(t5, "100")}), "");

  // Whoever wrote them, no numeric, floating or date column holds one.
  const std::string buscar = Scalar(
      "select string_agg(format('select count(*) from %I where not (%I "
      "> ''-infinity'' and %I < ''infinity'')', "
      "c.table_name, c.column_name, c.column_name), ' union all ') from "
      "information_schema.columns c "
      "join information_schema.tables t using (table_schema, "
      "table_name) where c.table_schema = 'public' "
      "and t.table_type = 'BASE TABLE' and c.data_type in ('numeric', "
      "'double precision', 'real', 'date', "
      "'timestamp with time zone', 'timestamp without time zone')");
  EXPECT_EQ(Scalar("select sum(count) from (" + buscar + ") x"), "0");
}

// What a function works out of amounts that each pass, or a date sent as
// text, typed into psql by the users who may call each function: every one
// is refused in words with 22023 (never the raw "desbordamiento de campo
// numeric" or "timestamp fuera de rango"), and nothing of it is written.
// The figures, by hand:
//   contract 372,510.50 + deposit 999,999,999,999.99 = 1,000,000,372,510.49;
//   bank account 250,000.00 (the demo's opening balance) + deposit
//   999,999,999,999.99 = 1,000,000,249,999.99;
//   a loan of 999,999,999,999.99 at 999,999.999999 % a month, monthly:
//   i = 9,999.99999999 a period, first interest = round(999,999,999,999.99
//   x 9,999.99999999, 2) = 9,999,999,999,999,900.00 - 9,999.9999999999
//   = 9,999,999,999,989,900.00;
//   the same amount one day late at 300,000 % a month: 999,999,999,999.99
//   x 300,000 / 100 / 30 x 1 = 99,999,999,999,999.00 of default interest,
//   of which a payment of 100.00 leaves 99,999,999,999,899.00 owed.
// A loan whose periods put a due date past 31/12/9999 is refused as well,
// in words. A deposit that takes the contract exactly to
// 999,999,999,999.99 is kept.
TEST_F(LibrosSeguridadTest, AFigureThatWouldNotFitOrADayThatIsNoneIsRefusedInWords) {
  const std::string oficial = "o" + DbName(), autorizador = "z" + DbName();
  CreaUsuario("OFC", oficial, kClaveUsuario, {{501, 1}});
  CreaUsuario("AUT", autorizador, kClaveUsuario, {{316, 1}});
  PGconn* ofc = Psql(oficial, kClaveUsuario);
  PGconn* aut = Psql(autorizador, kClaveUsuario);
  PGconn* usr = Psql(usuario_, kClaveUsuario);  // the members' files (200)
  Exec("UPDATE contrato SET saldo = 372510.50 WHERE contratoid = " + contrato_);
  const std::string nocontrato = Scalar("select lpad(nocontrato::text, 6, '0') from contrato where contratoid = " +
                                        contrato_);
  const std::string prestamo = Scalar(
      "insert into prestamo(sucursalid, producto, usuario, gestor, promotor, clienteid, estatus, finalidad, "
      "condicionpago, tasaid, monto, noamortizaciones, tasanormal, tasamoratorio, periododias, fechaentrega, "
      "fechaprimerpago, nosolicitud) select 1, 'IND', 'ADM', 'ADM', 'ADM', " + socio_ +
      ", 1, 1, 1, 1, 999999999999.99, 12, 999999.999999, 999999.999999, 30, current_date, current_date + 30, 931 "
      "returning prestamoid");
  // Another whose periods of 2,000,000,000 days put its second due date
  // past 31/12/9999.
  const std::string plazo = Scalar(
      "insert into prestamo(sucursalid, producto, usuario, gestor, promotor, clienteid, estatus, finalidad, "
      "condicionpago, tasaid, monto, noamortizaciones, tasanormal, tasamoratorio, periododias, fechaentrega, "
      "fechaprimerpago, nosolicitud) select 1, 'IND', 'ADM', 'ADM', 'ADM', " + socio_ +
      ", 1, 1, 1, 1, 1000, 2, 3, 6, 2000000000, current_date, current_date + 30, 932 returning prestamoid");
  // A current loan of 999,999,999,999.99 without IVA, its one instalment
  // due yesterday, at 300,000 % a month of default interest.
  const std::string moroso = Scalar(
      "insert into prestamo(sucursalid, producto, usuario, gestor, promotor, clienteid, estatus, finalidad, "
      "condicionpago, tasaid, monto, noamortizaciones, tasanormal, tasamoratorio, periododias, fechaentrega, "
      "fechaprimerpago, nosolicitud, noprestamo) select 1, 'VIV', 'ADM', 'ADM', 'ADM', " + socio_ +
      ", 3, 1, 1, 1, 999999999999.99, 1, 0, 300000, 30, current_date - 31, current_date - 1, 933, 'VIV-GRANDE' "
      "returning prestamoid");
  Exec("insert into amortizacion(prestamoid, fecha, saldoinicial, monto, interes, iva, total, numero, "
       "fechamoratorio) values (" + moroso + ", current_date - 1, 999999999999.99, 999999999999.99, 0, 0, "
       "999999999999.99, 1, current_date - 1)");
  // The treasurer's deposit is written as its window writes it: the entry,
  // its lines and the movement naming them, in one transaction.
  const std::string enCurso = "current_setting('prueba.poliza')::integer";
  const auto lineaDeposito = [&](const char* cuenta, const char* debe, const char* haber) {
    return "select imovipoliza(1, " + periodo_ + ", " + enCurso + ", '" + cuenta + "', " + debe + ", " + haber +
           ", '', 'DEPOSITO', 0, '', '', 0, '', '')";
  };
  const std::string hoy = Scalar("select to_char(current_date, 'DD/MM/YYYY')");
  const std::string t = Transaccion(), t3 = Transaccion();
  // As psql shows it (the session's LATIN1).
  const std::string sePasa = " pasar\xED" "a de 999,999,999,999.99, lo m\xE1s que el sistema puede guardar: ser\xED" "a ";
  const auto autorizacion = [](const std::string& fecha) {
    return "select * from iautorizacion(0, 'AUT', '" + fecha + "', 10, 0, 0, 'CONVENIO', 0, 0)";
  };
  const struct {
    const char* caso;
    PGconn* c;
    std::vector<std::string> sql;
    std::string dice;
  } casos[] = {
      {"depósito que pasa el saldo del contrato",
       psql_,
       {Deposito(t, "999999999999.99"), Cheque(t, "999999999999.99")},
       "22023 ERROR:  El saldo del contrato " + nocontrato + sePasa + "1,000,000,372,510.49\n"},
      {"depósito que pasa el saldo de la cuenta de banco",
       tes_,
       {"select set_config('prueba.poliza', ipoliza(1, 'TES', " + periodo_ + ", current_date, 'I', "
        "fnopolizasiguiente(1, 'I', extract(year from current_date)::integer, "
        "extract(month from current_date)::integer), 0, '', 'DEPOSITO', NULL)::text, true)",
        "select set_config('prueba.linea', (" + lineaDeposito("1102-01-001", "999999999999.99", "0").substr(7) +
            ")::text, true)",
        lineaDeposito("2101-01-001", "0", "999999999999.99"),
        "select imovibanco(0, 0, 0, 'TES', 0, current_date, " + periodo_ + ", " + enCurso + ", 1, "
        "current_setting('prueba.linea')::integer, 0, '', 'F-1', 'DEPOSITANTE', 'DE', 999999999999.99)"},
       "22023 ERROR:  El saldo de la cuenta de banco BANCO MERCANTIL 0123456789" + sePasa + "1,000,000,249,999.99\n"},
      {"tabla del préstamo con el monto y la tasa más grandes",
       ofc,
       {"select * from samortizacionregenerar(" + prestamo + ")"},
       "22023 ERROR:  El inter\xE9s de la amortizaci\xF3n 1 del pr\xE9stamo de la solicitud 931" + sePasa +
           "9,999,999,999,989,900.00\n"},
      {"abono a un préstamo cuyo moratorio ya no cabe",
       psql_,
       {"select * from fabonoprestamo(" + t3 + ", " + socio_ + ", 0, 0, " + moroso +
            ", 'CJR', current_date, 0, 0, 0, 0, 100, 100, 0, 0, 0, 0, 0, '')",
        Cheque(t3, "100")},
       "22023 ERROR:  El inter\xE9s moratorio de la amortizaci\xF3n 1 del pr\xE9stamo VIV-GRANDE" + sePasa +
           "99,999,999,999,899.00\n"},
      {"tabla del préstamo que vence después de 9999",
       ofc,
       {"select * from samortizacionregenerar(" + plazo + ")"},
       "22023 ERROR:  La amortizaci\xF3n 2 vencer\xED" "a despu\xE9s del 31/12/9999, la \xFAltima fecha que el sistema "
       "guarda"},
      {"autorización del epoch", aut, {autorizacion("epoch")},
       "22023 ERROR:  La fecha \xAB" "epoch\xBB no es v\xE1lida: una fecha es un d\xED" "a del calendario"},
      {"autorización infinita", aut, {autorizacion("infinity")},
       "22023 ERROR:  La fecha \xABinfinity\xBB no es v\xE1lida: una fecha es un d\xED" "a del calendario"},
      {"autorización del 01/01/1900", aut, {autorizacion("01/01/1900")},
       "22023 ERROR:  La autorizaci\xF3n lleva la fecha del d\xED" "a en que se emite, hoy " + hoy +
           ", no el 01/01/1900\n"},
      {"edad de una fecha infinita", usr, {"select fedad('infinity')"},
       "22023 ERROR:  La fecha \xABinfinity\xBB no es v\xE1lida: una fecha es un d\xED" "a del calendario"},
  };
  const auto escrito = [this, &prestamo, &plazo, &moroso] {
    return Libros() + Scalar("select md5(string_agg(t, '|' order by t)) from ("
                             " select 'm' || m::text from movimientoahorro m union all"
                             " select 't' || t::text from tabulacion t union all"
                             " select 'a' || a::text from amortizacion a union all"
                             " select 'z' || z::text from autorizacion z union all"
                             " select 'b' || b::text from abono b union all"
                             " select 'p' || p::text from prestamo p where prestamoid in (" + prestamo + ", " +
                             plazo + ", " + moroso + ")) x(t)");
  };
  const std::string antes = escrito();
  for (const auto& k : casos) {
    SCOPED_TRACE(k.caso);
    const std::string e = Intenta(k.c, k.sql);
    EXPECT_EQ(e.rfind(k.dice, 0), 0u) << e;
  }
  EXPECT_EQ(escrito(), antes);

  // Up to the limit itself, the deposit is kept.
  const std::string t2 = Transaccion();
  EXPECT_EQ(Intenta(psql_, {Deposito(t2, "999999627489.49"), Cheque(t2, "999999627489.49")}), "");
  EXPECT_EQ(Saldo(), "999999999999.99");
}
