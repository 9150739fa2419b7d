// Upgrading an institution's database with scripts/db: the rows stay, each
// change file is applied once, the functions are this version's, a failing
// change leaves everything as it was (and the numbers other sessions drew
// meanwhile), every failure ends with the loader's words, two loaders at
// once take turns, the databases of earlier releases upgrade to a fresh
// load's catalogue, and a newer database, or one older than the oldest
// release the loader upgrades, is refused untouched.
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "savings_fixture.h"

namespace fs = std::filesystem;

namespace {

std::string Leer(const std::string& ruta) {
  std::ifstream in(ruta, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void Escribir(const fs::path& ruta, const std::string& texto) {
  std::ofstream out(ruta, std::ios::binary);
  out << texto;
}

std::string Comillas(const std::string& s) {
  std::string r = "'";
  for (char c : s) r += (c == '\'') ? std::string("'\\''") : std::string(1, c);
  return r + "'";
}

// Runs a shell command; its exit status, and what it wrote (both streams)
// in `salida`.
int Corre(const std::string& comando, std::string* salida) {
  FILE* p = popen((comando + " 2>&1").c_str(), "r");
  if (!p) return -1;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) salida->append(buf, n);
  int st = pclose(p);
  return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

// scripts/db on database `db`, loading the copy of db/ in `carpeta` (the
// real one when empty).
int CargaDb(const std::string& db, const std::string& carpeta, std::string* salida) {
  std::string env = "PGDATABASE=" + Comillas(db);
  if (!carpeta.empty()) env += " VESKO_DB_DIR=" + Comillas(carpeta);
  return Corre(env + " bash " + Comillas(VESKO_SOURCE_DIR "/scripts/db"), salida);
}

// Every row of a query on database `db`, one line each (cells joined by |);
// "ERROR: ..." when it fails.
std::string Consulta(const std::string& db, const std::string& sql) {
  PGconn* c = PQconnectdb(("dbname='" + db + "'").c_str());
  PQsetClientEncoding(c, "UTF8");
  PGresult* r = PQexec(c, sql.c_str());
  std::string out;
  if (PQresultStatus(r) != PGRES_TUPLES_OK && PQresultStatus(r) != PGRES_COMMAND_OK) {
    out = std::string("ERROR: ") + PQresultErrorMessage(r);
  } else {
    for (int i = 0; i < PQntuples(r); ++i) {
      for (int j = 0; j < PQnfields(r); ++j) out += (j ? "|" : "") + std::string(PQgetvalue(r, i, j));
      out += "\n";
    }
  }
  PQclear(r);
  PQfinish(c);
  return out;
}

// The catalogue's fingerprint: functions, grants, tables, columns, indexes,
// constraints, triggers and views.
std::string Catalogo(const std::string& db) { return Consulta(db, Leer(VESKO_SQL_CATALOGO)); }

// The rows of every table, by table.
std::map<std::string, long long> Filas(const std::string& db) {
  std::map<std::string, long long> filas;
  std::istringstream in(Consulta(
      db,
      "select c.relname, (xpath('/row/n/text()', query_to_xml(format('select count(*) as n from %s', "
      "c.oid::regclass), false, true, '')))[1]::text from pg_class c "
      "where c.relnamespace = 'public'::regnamespace and c.relkind = 'r' order by 1"));
  std::string linea;
  while (std::getline(in, linea)) {
    auto bar = linea.find('|');
    if (bar != std::string::npos) filas[linea.substr(0, bar)] = std::stoll(linea.substr(bar + 1));
  }
  return filas;
}

// The rows of `despues` for the tables of `antes`: what an upgrade kept.
std::map<std::string, long long> Comunes(const std::map<std::string, long long>& antes,
                                         const std::map<std::string, long long>& despues) {
  std::map<std::string, long long> r;
  for (const auto& [tabla, n] : antes) {
    auto it = despues.find(tabla);
    r[tabla] = it == despues.end() ? -1 : it->second;
  }
  return r;
}

// The tables whose rows differ between two counts, to show in a failure.
std::string Diferencias(const std::map<std::string, long long>& a, const std::map<std::string, long long>& b) {
  std::string r;
  for (const auto& [tabla, n] : a) {
    auto it = b.find(tabla);
    if (it == b.end() || it->second != n)
      r += tabla + ": " + std::to_string(n) + " -> " + (it == b.end() ? "no está" : std::to_string(it->second)) + "\n";
  }
  return r;
}

// A catalogue with its check constraints written without casts and
// parentheses: a dump restored writes `x IN (...)` checks with other casts
// than the statement that made them, for the same rule.
std::string SinConversiones(const std::string& catalogo) {
  std::istringstream in(catalogo);
  std::string linea, r;
  while (std::getline(in, linea)) {
    if (linea.rfind("restriccion ", 0) == 0 && linea.find(" CHECK ") != std::string::npos) {
      for (const char* c : {"::character varying", "::text[]", "::text", "(", ")"})
        for (size_t p; (p = linea.find(c)) != std::string::npos;) linea.erase(p, strlen(c));
    }
    r += linea + "\n";
  }
  return r;
}

// What a load may change beside the catalogue and the rows: the database's
// settings and every sequence's state.
std::string Ajustes(const std::string& db) {
  return Consulta(db,
                  "select s.setconfig::text from pg_db_role_setting s join pg_database d on d.oid = s.setdatabase "
                  "where d.datname = current_database() and s.setrole = 0");
}
std::string AjustesYSecuencias(const std::string& db) {
  return Ajustes(db) + Consulta(db, "select schemaname, sequencename, last_value from pg_sequences order by 1, 2");
}

// The last line a run wrote: the loader's last word.
std::string UltimaLinea(const std::string& salida) {
  std::string s = salida;
  while (!s.empty() && s.back() == '\n') s.pop_back();
  return s.substr(s.rfind('\n') + 1);
}

// A new database `db` holding the dump `volcado` (under tests/sql) of what
// an earlier release's scripts/db --demo loaded; "" when it restored, else
// what went wrong.
std::string RestauraVolcado(const std::string& db, const std::string& volcado) {
  PGconn* admin = AdminConnection();
  PQclear(PQexec(admin, ("DROP DATABASE IF EXISTS " + db + " WITH (FORCE)").c_str()));
  PGresult* r = PQexec(admin, ("CREATE DATABASE " + db + " ENCODING 'UTF8' TEMPLATE template0").c_str());
  std::string error = PQresultStatus(r) == PGRES_COMMAND_OK ? "" : PQerrorMessage(admin);
  PQclear(r);
  PQfinish(admin);
  if (!error.empty()) return error;
  std::string salida;
  // Its member-search key called another function by its bare name, so its
  // indexes rebuild only with public on the restore's search path (change
  // 0001 ends that).
  if (Corre("gzip -dc " + Comillas(std::string(VESKO_SOURCE_DIR "/tests/sql/") + volcado) +
                " | sed \"s/set_config('search_path', '', false)/set_config('search_path', 'public', false)/\""
                " | psql -X -q -v ON_ERROR_STOP=1 --single-transaction -o /dev/null -d " + Comillas(db),
            &salida) != 0)
    return salida.empty() ? "no se restauró " + volcado : salida;
  return "";
}

void BorraBase(const std::string& db) {
  PGconn* admin = AdminConnection();
  PQclear(PQexec(admin, ("DROP DATABASE IF EXISTS " + db + " WITH (FORCE)").c_str()));
  PQfinish(admin);
}

// The numbers of this version's change files.
std::set<int> NumerosDeCambio() {
  std::set<int> numeros;
  for (const auto& area : fs::directory_iterator(VESKO_SOURCE_DIR "/db"))
    if (fs::is_directory(area.path() / "cambios"))
      for (const auto& f : fs::directory_iterator(area.path() / "cambios"))
        if (f.path().extension() == ".sql") numeros.insert(std::stoi(f.path().filename().string()));
  return numeros;
}

// The program's version as numbers ("1.0.36": 1, 0, 36), and back.
std::vector<long> Componentes() {
  std::vector<long> c;
  std::istringstream in(VESKO_VERSION);
  for (std::string x; std::getline(in, x, '.');) c.push_back(std::stol(x));
  return c;
}
std::string Version(const std::vector<long>& c) {
  std::string v;
  for (size_t k = 0; k < c.size(); ++k) v += (k ? "." : "") + std::to_string(c[k]);
  return v;
}

// A copy of db/ that a test may change, which the project's scripts/db
// loads (VESKO_DB_DIR); or, given a version, a copy of the program of that
// version: its loader (scripts/db and what it sources), its db/ and its
// VERSION, in a folder whose name holds a space, as an installation's may.
// Removed with the fixture.
class CopiaDb {
 public:
  explicit CopiaDb(const std::string& version = "") : programa_(!version.empty()) {
    raiz_ = fs::temp_directory_path() / ((programa_ ? "vesko programa " : "vesko-db-") + std::to_string(getpid()) +
                                         "-" + std::to_string(reinterpret_cast<uintptr_t>(this)));
    fs::remove_all(raiz_);
    db_ = programa_ ? raiz_ / "db" : raiz_;
    fs::create_directories(raiz_);
    fs::copy(VESKO_SOURCE_DIR "/db", db_, fs::copy_options::recursive);
    if (programa_) {
      fs::create_directories(raiz_ / "scripts");
      for (const char* f : {"db", "lib.sh"})
        fs::copy_file(fs::path(VESKO_SOURCE_DIR "/scripts") / f, raiz_ / "scripts" / f);
      Escribir(raiz_ / "VERSION", version + "\n");
    }
  }
  ~CopiaDb() { fs::remove_all(raiz_); }
  // Its db/.
  std::string Ruta() const { return db_.string(); }
  void Pon(const std::string& relativa, const std::string& texto) {
    fs::create_directories((db_ / relativa).parent_path());
    Escribir(db_ / relativa, texto);
  }
  // Its load of database `db`, with `entorno` (variables) before it.
  int Carga(const std::string& db, std::string* salida, const std::string& entorno = "") const {
    std::string orden = entorno + " PGDATABASE=" + Comillas(db);
    if (programa_)
      orden += " bash " + Comillas((raiz_ / "scripts" / "db").string());
    else
      orden += " VESKO_DB_DIR=" + Comillas(Ruta()) + " bash " + Comillas(VESKO_SOURCE_DIR "/scripts/db");
    return Corre(orden, salida);
  }
  // The same load running beside the test: its exit status and output once
  // it ends.
  std::future<std::pair<int, std::string>> CargaAparte(const std::string& db) const {
    return std::async(std::launch::async, [this, db] {
      std::string salida;
      const int st = Carga(db, &salida);
      return std::make_pair(st, salida);
    });
  }

 private:
  bool programa_;
  fs::path raiz_, db_;
};

// A change of this test's own: a column with a default on the members and a
// new table.
const char* kCambioColumna =
    "ALTER TABLE cliente ADD COLUMN pruebaactualizacion integer NOT NULL DEFAULT 7;\n"
    "CREATE TABLE pruebaactualizacion (id serial PRIMARY KEY, texto text NOT NULL);\n";
// A function in two versions whose result type differs: the upgrade must
// drop the old one to create the new.
const char* kFuncionVieja =
    "CREATE FUNCTION fpruebaactualizacion() RETURNS integer LANGUAGE sql AS $$ SELECT 1 $$;\n";
const char* kFuncionNueva =
    "CREATE FUNCTION fpruebaactualizacion() RETURNS text LANGUAGE sql AS $$ SELECT 'nueva' $$;\n";

class ActualizacionTest : public SavingsTest {
 protected:
  // The member's savings contract with two deposits and a disbursed loan
  // with a payment: the rows an upgrade must keep.
  void MovimientosDelSocio() {
    const int contrato = NuevoContrato("TAH");
    for (const char* monto : {"300", "450.50"})
      Scalar("select saldo from fdeposito(utransaccionid(1), " + std::to_string(socio) + ", 0, " +
             std::to_string(contrato) + ", 'ADM', current_date, 'TAH', " + monto + ", " + monto + ", '')");
    const int prestamo = PrestamoDispersado();
    Scalar("select abonoid from fabonoprestamo(0, " + std::to_string(socio) + ", 0, 0, " +
           std::to_string(prestamo) + ", 'ADM', '2025-02-15', 0, 0, 0, 0, 500, 500, 0, 0, 0, 0, 0, '')");
    ASSERT_EQ(Count("from movimientoahorro where contratoid = " + std::to_string(contrato)), 2);
    ASSERT_EQ(Count("from abono where prestamoid = " + std::to_string(prestamo)), 1);
  }
  // The client's connection stays out of the loader's way.
  void SinCliente() {
    RollbackTransaction();
    CloseConnection();
  }

  // The tests below hold a load at a gate: a change file of theirs waits at
  // pg_advisory_xact_lock(kCompuerta) while the test's `compuerta`
  // connection holds that key, so that the test acts while the load runs.
  static constexpr int kCompuerta = 4242;
  using Carga = std::future<std::pair<int, std::string>>;
  // Waits until `n` sessions of the database wait for an advisory lock (the
  // key `clave`, or any when 0): a load at the gate, a loader for the
  // loader's lock. False, with the gate opened, when one of `cargas` ended
  // first (what it said then shows why).
  bool Esperan(int n, int clave, PGconn* compuerta, std::initializer_list<const Carga*> cargas) {
    const std::string sql =
        "select count(*) from pg_locks where locktype = 'advisory' and not granted and database = "
        "(select oid from pg_database where datname = current_database())" +
        (clave ? " and objid = " + std::to_string(clave) : std::string());
    for (;;) {
      if (std::stoi(Scalar(sql)) >= n) return true;
      for (const Carga* c : cargas) {
        if (c->wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
          Run(compuerta, "select pg_advisory_unlock_all()");
          return false;
        }
      }
      usleep(50000);
    }
  }
};

}  // namespace

// A database with members, a loan with its payment and a contract with its
// movements takes a change file and a changed function: every row stays,
// the new column holds its default, the function answers as the new
// version writes it, the change is recorded once, and a second run changes
// nothing at all.
TEST_F(ActualizacionTest, AnUpgradeKeepsEveryRowAndAppliesEachChangeOnce) {
  MovimientosDelSocio();
  SinCliente();
  CopiaDb copia;
  std::string salida;
  copia.Pon("shell/funciones/999_prueba.sql", kFuncionVieja);
  ASSERT_EQ(CargaDb(DbName(), copia.Ruta(), &salida), 0) << salida;
  ASSERT_EQ(Consulta(DbName(), "select fpruebaactualizacion()"), "1\n");
  auto antes = Filas(DbName());
  antes.erase("vesko_cambio");  // one row more: looked at below
  const std::string indice = Scalar("select 'cliente_busqueda_nombre'::regclass::oid");
  ASSERT_GT(antes.at("cliente"), 0);
  ASSERT_GT(antes.at("abono"), 0);
  ASSERT_GT(antes.at("movimientoahorro"), 1);

  copia.Pon("members/cambios/9000_prueba.sql", kCambioColumna);
  copia.Pon("shell/funciones/999_prueba.sql", kFuncionNueva);
  salida.clear();
  ASSERT_EQ(CargaDb(DbName(), copia.Ruta(), &salida), 0) << salida;
  const auto despues = Filas(DbName());
  EXPECT_EQ(Comunes(antes, despues), antes) << Diferencias(antes, despues);
  EXPECT_EQ(despues.at("pruebaactualizacion"), 0);
  EXPECT_EQ(Count("from cliente where pruebaactualizacion <> 7"), 0);
  EXPECT_EQ(Consulta(DbName(), "select fpruebaactualizacion()"), "nueva\n");
  EXPECT_EQ(Consulta(DbName(), "select numero, archivo from vesko_cambio where numero = 9000"),
            "9000|members/cambios/9000_prueba.sql\n");
  // The member search's indexes rest on a function: they are the same ones.
  EXPECT_EQ(Scalar("select 'cliente_busqueda_nombre'::regclass::oid"), indice);
  EXPECT_EQ(Count("from cliente where fclavebusqueda(nombre) like '%'"), antes.at("cliente"));
  // The function is one of the users' own, with their grant, as on a fresh load.
  EXPECT_EQ(Scalar("select has_function_privilege('vesko_usuarios', 'fpruebaactualizacion()', 'execute')"), "t");

  const std::string catalogo = Catalogo(DbName());
  const std::string cambios = Consulta(DbName(), "select numero, archivo, aplicado from vesko_cambio order by 1");
  salida.clear();
  ASSERT_EQ(CargaDb(DbName(), copia.Ruta(), &salida), 0) << salida;
  EXPECT_NE(salida.find("0 cambios de tablas pendientes"), std::string::npos) << salida;
  EXPECT_EQ(Catalogo(DbName()), catalogo);
  EXPECT_EQ(Consulta(DbName(), "select numero, archivo, aplicado from vesko_cambio order by 1"), cambios);
  EXPECT_EQ(Filas(DbName()), despues) << Diferencias(despues, Filas(DbName()));
}

// A change that fails takes the changes before it along: the database is
// at its earlier version, nothing of the good change is there, and the
// loader names the file that failed. The numbers the run drew from a
// sequence are spent, as any rolled-back transaction's: none is put back.
TEST_F(ActualizacionTest, AFailingChangeLeavesTheDatabaseAsItWasAndNamesTheFile) {
  SinCliente();
  // A setting of the institution's own, which a finished load would set back.
  Exec("alter database \"" + DbName() + "\" set tcp_keepalives_idle to 77");
  const std::string catalogo = Catalogo(DbName());
  const auto filas = Filas(DbName());
  const std::string ajustes = Ajustes(DbName());
  const std::string clientes = "select nextval('cliente_clienteid_seq')";
  const long long cliente = std::stoll(Scalar(clientes));
  CopiaDb copia;
  copia.Pon("members/cambios/8999_numeros.sql",
            "SELECT nextval('cliente_clienteid_seq'), nextval('folio_folioid_seq') FROM generate_series(1, 5);\n");
  copia.Pon("members/cambios/9000_prueba.sql", kCambioColumna);
  copia.Pon("loans/cambios/9001_falla.sql", "ALTER TABLE prestamo ADD COLUMN x integer REFERENCES noexiste;\n");
  copia.Pon("shell/funciones/999_prueba.sql", kFuncionNueva);
  std::string salida;
  EXPECT_NE(CargaDb(DbName(), copia.Ruta(), &salida), 0);
  EXPECT_NE(salida.find("falló " + copia.Ruta() + "/loans/cambios/9001_falla.sql"), std::string::npos) << salida;
  EXPECT_NE(salida.find("quedó como estaba"), std::string::npos) << salida;
  EXPECT_EQ(Catalogo(DbName()), catalogo);
  EXPECT_EQ(Filas(DbName()), filas);
  EXPECT_EQ(Ajustes(DbName()), ajustes);
  EXPECT_NE(ajustes.find("tcp_keepalives_idle=77"), std::string::npos) << ajustes;
  EXPECT_EQ(Count("from vesko_cambio where numero >= 8999"), 0);
  EXPECT_EQ(std::stoll(Scalar(clientes)), cliente + 6);
}

// The clients draw numbers while a load runs: two deposits that waited for
// the tables the load held (one sent while it drew its own numbers, one
// while it held the folios) and went through once the load failed. The
// failed load puts back no number, so the deposits after it take numbers
// that nobody holds (the transaction, the folio, the savings movement); the
// load's own numbers are left unused.
TEST_F(ActualizacionTest, AFailedLoadLeavesTheNumbersOtherSessionsDrew) {
  const std::string deposito = "select movimientoid from fdeposito(utransaccionid(1), " + std::to_string(socio) +
                               ", 0, " + std::to_string(NuevoContrato("TAH")) +
                               ", 'ADM', current_date, 'TAH', 100, 100, '')";
  SinCliente();
  PGconn* compuerta = Other();
  const int segunda = kCompuerta + 1;
  Run(compuerta,
      "select pg_advisory_lock(" + std::to_string(kCompuerta) + "), pg_advisory_lock(" + std::to_string(segunda) + ")");
  CopiaDb copia;
  // The load draws numbers of its own, waits at the gate, then holds the
  // folios, waits at the second gate, and fails.
  const std::string espera = "SELECT pg_advisory_xact_lock(" + std::to_string(kCompuerta) + ");\n";
  const std::string espera2 = "SELECT pg_advisory_xact_lock(" + std::to_string(segunda) + ");\n";
  copia.Pon("members/cambios/9000_falla.sql",
            "SELECT nextval('folio_folioid_seq'), nextval('transaccion_seq') FROM generate_series(1, 3);\n" + espera +
                "LOCK TABLE folio IN SHARE MODE;\n" + espera2 + "SELECT 1/0;\n");
  Carga carga = copia.CargaAparte(DbName());
  ASSERT_TRUE(Esperan(1, kCompuerta, compuerta, {&carga})) << carga.get().second;
  PGconn* primero = Other();
  PQsendQuery(primero, deposito.c_str());
  WaitUntilBlocked(primero);
  Run(compuerta, "select pg_advisory_unlock(" + std::to_string(kCompuerta) + ")");
  ASSERT_TRUE(Esperan(1, segunda, compuerta, {&carga})) << carga.get().second;
  PGconn* cajero = Other();
  PQsendQuery(cajero, deposito.c_str());
  WaitUntilBlocked(cajero);
  Run(compuerta, "select pg_advisory_unlock(" + std::to_string(segunda) + ")");
  std::vector<std::string> movimientos = {Result(primero), Result(cajero)};
  const auto [estado, salida] = carga.get();
  EXPECT_NE(estado, 0);
  EXPECT_EQ(UltimaLinea(salida), "[vesko] falló " + copia.Ruta() +
                                     "/members/cambios/9000_falla.sql:5: la base de datos " + DbName() +
                                     " quedó como estaba")
      << salida;
  EXPECT_EQ(Count("from vesko_cambio where numero = 9000"), 0);

  for (int i = 0; i < 2; ++i) movimientos.push_back(Scalar(deposito));
  EXPECT_EQ(Rows("select count(distinct m.movimientoid), count(distinct m.folioid), count(distinct m.transaccionid) "
                 "from movimientoahorro m where m.movimientoid in (" +
                 movimientos[0] + ", " + movimientos[1] + ", " + movimientos[2] + ", " + movimientos[3] + ")"),
            (Table{{"4", "4", "4"}}));
}

// An upgrade beside a teller's open transaction: the load takes every table
// at once before its first change, never some of them while it waits for
// the rest, so the teller's transaction, which holds a contract and then
// reads the members (the load's change alters the members, then the
// contracts), goes through and commits, and the load follows it. A
// transaction still open when the load's wait runs out: the load says that
// clients are working, and the database is as it was.
TEST_F(ActualizacionTest, AnUpgradeWaitsForTheClientsTransactionsInOneOrder) {
  const int contrato = NuevoContrato("TAH");
  SinCliente();
  CopiaDb copia;
  copia.Pon("members/cambios/9000_prueba.sql", std::string(kCambioColumna) +
                                                   "ALTER TABLE contrato ADD COLUMN pruebacontrato integer;\n");
  PGconn* cajero = Other();
  const std::string id = std::to_string(contrato);
  ASSERT_EQ(Run(cajero, "begin; select contratoid::text from contrato where contratoid = " + id + " for update"), id);
  Carga carga = copia.CargaAparte(DbName());
  // The load asks for the tables again and again while the teller holds one.
  for (int i = 0; i < 600 && Scalar("select count(*) from pg_stat_activity where query like 'DO %LOCK TABLE%'") == "0";
       ++i)
    usleep(50000);
  usleep(300000);
  EXPECT_EQ(Run(cajero, "select count(*) > 0 from cliente"), "t");
  EXPECT_EQ(Run(cajero, "commit; select 'hecho'"), "hecho");
  const auto [estado, salida] = carga.get();
  EXPECT_EQ(estado, 0) << salida;
  EXPECT_EQ(Count("from vesko_cambio where numero = 9000"), 1);
  EXPECT_EQ(Scalar("select pruebacontrato is null from contrato where contratoid = " + id), "t");

  CopiaDb otra;
  otra.Pon("members/cambios/9000_prueba.sql", std::string(kCambioColumna) +
                                                  "ALTER TABLE contrato ADD COLUMN pruebacontrato integer;\n");
  otra.Pon("members/cambios/9001_prueba.sql", "ALTER TABLE contrato ADD COLUMN otraprueba integer;\n");
  const std::string catalogo = Catalogo(DbName());
  Run(cajero, "begin; select 1 from contrato limit 1 for update");
  std::string dicho;
  EXPECT_NE(otra.Carga(DbName(), &dicho, "VESKO_DB_ESPERA=1"), 0);
  EXPECT_EQ(UltimaLinea(dicho), "[vesko] hay clientes trabajando en la base de datos " + DbName() +
                                    ": cierre los clientes (o espere a que terminen sus operaciones) y vuelva a "
                                    "correr la carga; la base de datos " + DbName() + " quedó como estaba")
      << dicho;
  Run(cajero, "rollback");
  EXPECT_EQ(Catalogo(DbName()), catalogo);
  EXPECT_EQ(Count("from vesko_cambio where numero = 9001"), 0);
}

// Two loaders of one database at once take turns, and each looks at the
// database only once it holds the loader's lock: a second loader of the
// same version finds the first one's change applied and nothing to do; one
// of an earlier version that waited for a later one refuses, and the later
// version's function, version and branch stay as it left them.
TEST_F(ActualizacionTest, TwoLoadersAtOnceTakeTurnsAndTheSecondSeesWhatTheFirstLeft) {
  SinCliente();
  // A branch that accepts this version's clients, as a load leaves it.
  Exec("update sucursal set version = '" VESKO_VERSION "' where sucursalid = 1");
  PGconn* compuerta = Other();
  const std::string clave = std::to_string(kCompuerta);
  const std::string espera = "SELECT pg_advisory_xact_lock(" + clave + ");\n";
  // This version's program with a change of its own, which waits at the gate.
  CopiaDb esta(VESKO_VERSION);
  esta.Pon("members/cambios/9000_prueba.sql", kCambioColumna + espera);
  // The next version's: that change, one more (at the gate) and a function
  // of its own.
  const std::vector<long> v = Componentes();
  const std::string nueva = Version({v[0], v[1], v[2] + 1});
  CopiaDb posterior(nueva);
  posterior.Pon("members/cambios/9000_prueba.sql", kCambioColumna);
  posterior.Pon("loans/cambios/9001_prueba.sql", "CREATE TABLE pruebaposterior (id integer);\n" + espera);
  posterior.Pon("shell/funciones/999_prueba.sql", kFuncionNueva);
  // The first program's load held at the gate, the second's waiting for the
  // loader's lock, then the gate opened: both loads' status and output.
  auto alMismoTiempo = [&](const CopiaDb& primero, const CopiaDb& segundo) {
    Run(compuerta, "select pg_advisory_lock(" + clave + ")");
    Carga a = primero.CargaAparte(DbName());
    EXPECT_TRUE(Esperan(1, kCompuerta, compuerta, {&a}));
    Carga b = segundo.CargaAparte(DbName());
    EXPECT_TRUE(Esperan(2, 0, compuerta, {&a, &b}));
    Run(compuerta, "select pg_advisory_unlock(" + clave + ")");
    return std::make_pair(a.get(), b.get());
  };

  const auto [primera, segunda] = alMismoTiempo(esta, esta);
  EXPECT_EQ(primera.first, 0) << primera.second;
  EXPECT_EQ(segunda.first, 0) << segunda.second;
  EXPECT_NE(segunda.second.find("otra carga de la base de datos " + DbName() + " está en curso"), std::string::npos)
      << segunda.second;
  EXPECT_NE(segunda.second.find("0 cambios de tablas pendientes"), std::string::npos) << segunda.second;
  EXPECT_EQ(Count("from vesko_cambio where numero = 9000"), 1);
  EXPECT_EQ(Count("from cliente where pruebaactualizacion <> 7"), 0);

  const auto [deLaNueva, deEsta] = alMismoTiempo(posterior, esta);
  EXPECT_EQ(deLaNueva.first, 0) << deLaNueva.second;
  EXPECT_NE(deEsta.first, 0);
  EXPECT_EQ(UltimaLinea(deEsta.second),
            "[vesko] la base de datos " + DbName() + " es de una versión más nueva del programa (la " + nueva +
                "; este programa es la " VESKO_VERSION "): use el programa que la actualizó; la base de datos " +
                DbName() + " quedó como estaba")
      << deEsta.second;
  EXPECT_EQ(Consulta(DbName(), "select fpruebaactualizacion()"), "nueva\n");
  EXPECT_EQ(Scalar("select version from vesko_version order by cargada desc limit 1"), nueva);
  EXPECT_EQ(Scalar("select version from sucursal where sucursalid = 1"), nueva);
  EXPECT_EQ(Count("from vesko_cambio where numero = 9001"), 1);
}

// Whatever stops a load, its last line is the loader's words, naming the
// file that failed when one did, and the database is as it was: a failing
// change of a program in a folder whose name holds a space, a deferred
// foreign key that fails only at the commit, a role that may read the
// database but does not own it, and one that may not even read it.
TEST_F(ActualizacionTest, EveryFailureEndsWithTheLoadersWords) {
  SinCliente();
  const std::string rol = "l" + DbName();
  Exec("create role " + rol + " login");
  Exec("create role " + rol + "_lee login in role pg_read_all_data");
  const std::string antes = Catalogo(DbName()) + Ajustes(DbName());
  CopiaDb copia(VESKO_VERSION);
  const struct {
    const char* caso;
    std::string cambio, entorno, dice;
  } casos[] = {
      {"un cambio que falla", "SELECT 1;\nSELECT 1/0;\n", "",
       "falló " + copia.Ruta() + "/members/cambios/9000_prueba.sql:2"},
      // (in a schema of its own, which the load's later steps leave alone)
      {"una llave diferida",
       "CREATE SCHEMA pruebadiferida;\n"
       "CREATE TABLE pruebadiferida.socio (clienteid integer REFERENCES cliente DEFERRABLE INITIALLY DEFERRED);\n"
       "INSERT INTO pruebadiferida.socio VALUES (-1);\n",
       "", "falló la carga"},
      {"un rol que lee y no es dueño", kCambioColumna, "PGUSER=" + rol + "_lee", "falló la carga"},
      {"un rol que no lee", kCambioColumna, "PGUSER=" + rol, "falló la carga"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    copia.Pon("members/cambios/9000_prueba.sql", c.cambio);
    std::string salida;
    EXPECT_NE(copia.Carga(DbName(), &salida, c.entorno), 0);
    EXPECT_EQ(UltimaLinea(salida), "[vesko] " + c.dice + ": la base de datos " + DbName() + " quedó como estaba")
        << salida;
    EXPECT_EQ(Catalogo(DbName()) + Ajustes(DbName()), antes);
    EXPECT_EQ(Count("from vesko_cambio where numero = 9000"), 0);
  }
  Exec("drop role " + rol);
  Exec("drop role " + rol + "_lee");
}

// A database that a newer program upgraded (it holds a change this program
// does not have, past its last or among its own numbers) is refused,
// untouched, in words that say what to do and that the database was left
// as it was; so is a change number used twice.
TEST_F(ActualizacionTest, ANewerDatabaseAndARepeatedChangeNumberAreRefused) {
  SinCliente();
  const std::string catalogo = Catalogo(DbName());
  const std::string fin = ": use el programa que la actualizó; la base de datos " + DbName() + " quedó como estaba";
  const struct {
    const char* numero;
    const char* dice;
  } casos[] = {
      {"9999", "es de una versión más nueva del programa (tiene el cambio 9999; este programa llega al "},
      {"25", "tiene el cambio 25, que este programa no trae"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.numero);
    ASSERT_EQ(NumerosDeCambio().count(std::stoi(c.numero)), 0u);
    Exec("insert into vesko_cambio(numero, archivo) values (" + std::string(c.numero) + ", 'members/cambios/" +
         c.numero + "_otro.sql')");
    std::string salida;
    EXPECT_NE(CargaDb(DbName(), "", &salida), 0);
    const std::string ultima = UltimaLinea(salida);
    EXPECT_NE(ultima.find(c.dice), std::string::npos) << salida;
    EXPECT_EQ(ultima.substr(ultima.size() - std::min(ultima.size(), fin.size())), fin) << salida;
    EXPECT_EQ(Catalogo(DbName()), catalogo);
    Exec("delete from vesko_cambio where numero = " + std::string(c.numero));
  }

  CopiaDb copia;
  copia.Pon("members/cambios/9000_uno.sql", "SELECT 1;\n");
  copia.Pon("loans/cambios/9000_otro.sql", "SELECT 2;\n");
  std::string salida;
  EXPECT_NE(CargaDb(DbName(), copia.Ruta(), &salida), 0);
  EXPECT_EQ(UltimaLinea(salida),
            "[vesko] dos archivos de cambio llevan el número 9000 (loans/cambios/9000_otro.sql, "
            "members/cambios/9000_uno.sql); la base de datos " +
                DbName() + " quedó como estaba")
      << salida;
  EXPECT_EQ(Count("from vesko_cambio where numero >= 9000"), 0);
}

// A database that a later version loaded, whatever its change files, is
// refused before anything runs: its functions, its branch's client version,
// its version rows, settings and sequences stay as that version left them
// (the newer clients can still log in). Versions compare as numbers, part
// by part: an earlier version whose last part has fewer digits is not
// taken for a later one, and loads.
TEST_F(ActualizacionTest, ADatabaseOfALaterVersionIsRefusedBeforeAnythingRuns) {
  SinCliente();
  Exec("alter database \"" + DbName() + "\" set tcp_keepalives_idle to 77");
  Exec("create function fsolonueva() returns integer language sql as $$ select 1 $$");
  // A day ahead: the row stays the latest however long the loads below take
  // on a busy machine.
  Exec("insert into vesko_version(version, cargada) values ('', now() + interval '1 day')");
  const std::vector<long> v = Componentes();
  ASSERT_EQ(v.size(), 3u) << VESKO_VERSION;
  for (const std::string& nueva : {Version({v[0], v[1], v[2] + 1}), Version({v[0], v[1] + 1, 0}),
                                   Version({v[0], v[1], v[2] + 100}), Version({v[0] + 1, 0, 0})}) {
    SCOPED_TRACE(nueva);
    Exec("update vesko_version set version = '" + nueva +
         "' where cargada = (select max(v.cargada) from vesko_version v)");
    Exec("update sucursal set version = '" + nueva + "' where sucursalid = 1");
    const std::string antes = Catalogo(DbName()) + AjustesYSecuencias(DbName()) +
                              Consulta(DbName(), "select * from vesko_version order by cargada") +
                              Consulta(DbName(), "select sucursalid, version from sucursal order by 1");
    std::string salida;
    EXPECT_NE(CargaDb(DbName(), "", &salida), 0);
    EXPECT_NE(salida.find("la base de datos " + DbName() + " es de una versión más nueva del programa (la " +
                          nueva + "; este programa es la " VESKO_VERSION ")"),
              std::string::npos)
        << salida;
    EXPECT_EQ(Catalogo(DbName()) + AjustesYSecuencias(DbName()) +
                  Consulta(DbName(), "select * from vesko_version order by cargada") +
                  Consulta(DbName(), "select sucursalid, version from sucursal order by 1"),
              antes);
    EXPECT_EQ(Scalar("select valida from fversionvalida(1, '" + nueva + "')"), "1");
  }

  // 1.0.9 is before 1.0.36, though "9" sorts after "36" as text.
  if (v[2] >= 10) {
    const std::string anterior = Version({v[0], v[1], 9});
    Exec("update vesko_version set version = '" + anterior +
         "' where cargada = (select max(v.cargada) from vesko_version v)");
    Exec("update sucursal set version = '" + anterior + "' where sucursalid = 1");
    std::string salida;
    ASSERT_EQ(CargaDb(DbName(), "", &salida), 0) << salida;
    EXPECT_EQ(Scalar("select version from sucursal where sucursalid = 1"), VESKO_VERSION);
    EXPECT_EQ(Scalar("select to_regprocedure('fsolonueva()') is null"), "t");
  }
}

// The cash desk knows its rounding instrument by its id, 17: a database
// where 17 is another instrument (one of the institution's own, added
// before the rounding existed) is refused, untouched, by the change that
// brings the rounding, with the instrument named.
TEST_F(ActualizacionTest, AnInstrument17ThatIsNotTheRoundingStopsTheUpgrade) {
  SinCliente();
  Exec("delete from vesko_cambio where numero = 18");
  Exec("update instrumento set descripcion = 'DOLAR', valor = 20, tabulable = 1 where instrumentoid = 17");
  const std::string catalogo = Catalogo(DbName());
  std::string salida;
  EXPECT_NE(CargaDb(DbName(), "", &salida), 0);
  EXPECT_NE(salida.find("El instrumento 17 (DOLAR) no es el redondeo de la caja"), std::string::npos) << salida;
  EXPECT_NE(salida.find("falló " VESKO_SOURCE_DIR "/db/savings/cambios/0018_"), std::string::npos) << salida;
  EXPECT_EQ(Catalogo(DbName()), catalogo);
  EXPECT_EQ(Scalar("select descripcion || ' ' || tabulable from instrumento where instrumentoid = 17"), "DOLAR 1");
  EXPECT_EQ(Count("from vesko_cambio where numero = 18"), 0);
}

// A database that already holds a number that is none (NaN, an infinity)
// or an infinite date, written before the tables refused them, stops the
// upgrade that brings the refusal, naming the table and the row, and
// nothing changes; once the row is put right the upgrade goes through and
// the tables refuse such a value from any writer, saying where.
TEST_F(ActualizacionTest, ANaNAlreadyStoredStopsTheUpgradeNamingItsRow) {
  SinCliente();
  // The database as it was before the change: no checks, no refusals.
  Exec(
      "DO $$ DECLARE r record; BEGIN FOR r IN SELECT conrelid::regclass AS t, "
      "conname FROM pg_constraint "
      "WHERE conname LIKE '%\\_finito' LOOP EXECUTE format('ALTER TABLE %s "
      "DROP CONSTRAINT %I', r.t, r.conname); "
      "END LOOP; END $$");
  Exec(
      "DROP FUNCTION frechazanumero(text, text, numeric), frechazafecha(text, "
      "text, text)");
  Exec("delete from vesko_cambio where numero = 64");
  const std::string socio = Scalar("select min(clienteid) from cliente");
  const std::string ingreso = Scalar("select ingresomensual from cliente where clienteid = " + socio);
  Exec("update cliente set ingresomensual = 'NaN' where clienteid = " + socio);
  const std::string catalogo = Catalogo(DbName());
  std::string salida;
  EXPECT_NE(CargaDb(DbName(), "", &salida), 0);
  EXPECT_NE(salida.find("La tabla cliente guarda un número que no lo es (NaN o "
                        "infinito) o una fecha infinita en "
                        "la fila " +
                        socio + ":"),
            std::string::npos)
      << salida;
  EXPECT_NE(salida.find("falló " VESKO_SOURCE_DIR "/db/base/cambios/0064_"), std::string::npos) << salida;
  EXPECT_EQ(Catalogo(DbName()), catalogo);
  EXPECT_EQ(Scalar("select ingresomensual from cliente where clienteid = " + socio), "NaN");

  // An infinite date elsewhere is found the same way.
  Exec("update cliente set ingresomensual = " + ingreso + " where clienteid = " + socio);
  const std::string periodo = Scalar("select min(periodoid) from periodo");
  Exec("update periodo set fechainicial = '-infinity' where periodoid = " + periodo);
  salida.clear();
  EXPECT_NE(CargaDb(DbName(), "", &salida), 0);
  EXPECT_NE(salida.find("La tabla periodo guarda"), std::string::npos) << salida;
  EXPECT_NE(salida.find("en la fila " + periodo + ":"), std::string::npos) << salida;
  EXPECT_EQ(Count("from vesko_cambio where numero = 64"), 0);

  Exec(
      "update periodo set fechainicial = make_date(ejercicio, periodo, 1) "
      "where periodoid = " +
      periodo);
  salida.clear();
  ASSERT_EQ(CargaDb(DbName(), "", &salida), 0) << salida;
  EXPECT_EQ(Count("from vesko_cambio where numero = 64"), 1);
  // Now no writer gets one in, not even the superuser.
  const struct {
    const char *sql;
    const char *dice;
  } casos[] = {
      {"update cliente set ingresomensual = 'NaN'", "El valor «NaN» no es válido en cliente.ingresomensual"},
      {"update prestamo set tasanormal = 'Infinity'", "El valor «Infinity» no es válido en prestamo.tasanormal"},
      {"update periodo set fechafinal = 'infinity'", "La fecha «infinity» no es válida en periodo.fechafinal"},
  };
  for (const auto &c : casos) {
    SCOPED_TRACE(c.sql);
    EXPECT_NE(Consulta(DbName(), c.sql).find(c.dice), std::string::npos);
  }
}

// The databases of earlier releases, as dumps (gzip, plain SQL) of what
// that release's scripts/db --demo loaded, and what their rows must read
// once upgraded, beside the rows, change files, privileges and catalogue
// that every one is held to.
struct VersionAnterior {
  const char* nombre;
  const char* volcado;  // under tests/sql
  // rows that the upgrade adds to a table (reference data of a change, and
  // the change log's snapshot of each loan a change moves)
  std::map<std::string, long long> nuevas;
  // queries and the rows they must return after the upgrade
  std::vector<std::pair<std::string, std::string>> filas;
};

const VersionAnterior kVersionesAnteriores[] = {
    // The version before the change record (demo members, loans, contracts
    // and movements). Three of its individual loans were stored in group 0,
    // where "Dictamen" could not authorise them: they go to group 1, where
    // the individual loan window files its loans, each with a snapshot in
    // its change log.
    {"AntesDelRegistroDeCambios",
     "anterior.sql.gz",
     {{"prestamolog", 3}},
     {{"select prestamoid, grupoid from prestamo where integranteid = 0 order by 1",
       "1|1\n2|1\n3|1\n4|1\n5|1\n8|1\n"}}},
    // The oldest release this program upgrades (commit dc62a3a, the first
    // that indexed the member search), with the demo's movements. Its other
    // indexes are older than the table files': the transaction number of a
    // payment, a disbursement and a bank movement indexed above 0 only, the
    // folios of a day by date and series, no index of a teller's folios nor
    // of a member's groups; the upgrade leaves them as a fresh load writes
    // them (the catalogue's comparison says so).
    {"Anteriordc62a3a",
     "anterior_dc62a3a.sql.gz",
     {{"instrumento", 1}, {"prestamolog", 3}},
     {}},
    // The release before table changes had files of their own (commit
    // 158aa22): one folder of files holding tables and functions together,
    // loaded once. Its tables lack what was added to the table files later
    // (the rounding instrument, a savings movement's disbursement, the
    // record of transaction numbers, a bank deposit's instrument), and its
    // stored files are readable by every user. Beside the demo it holds a
    // member SJ009158 with an AH contract, a cash deposit of 1,500.00 (three
    // notes of 500), the cash desk's bank deposit of it and a bank deposit
    // of 2,750.25 by transfer (the bank line's reference TRANSFERENCIA), and
    // the member's photo.
    {"Anterior158aa22",
     "anterior_158aa22.sql.gz",
     // the rounding instrument; the snapshot of its loan 3, moved from group
     // 0 to group 1
     {{"instrumento", 1}, {"prestamolog", 1}},
     {// The deposit, in the member's history (which reads the movement's
      // disbursement): a desk deposit, not a disbursement.
      {"select h.descripcion, h.total from cliente c, fhistoricocliente(c.clienteid, 0, null, null) h "
       "where c.clave = 'SJ009158'",
       "DEPOSITO AH|1500.00\nTOTAL|1500.00\n"},
      // The cash desk's deposit is the till's cash, its amount; the window's
      // says its instrument in its bank line: a transfer.
      {"select origen, importe, instrumento, finstrumentobanco(instrumento) from movibanco order by movibancoid",
       "C|1500.00|1500.00|EFECTIVO\nB|2750.25|-1.00|TRANSFERENCIA\n"},
      {"select prestamoid, grupoid from prestamo order by 1", "1|1\n2|1\n3|1\n"},
      // Its folio, whose transaction number was drawn before numbers were
      // recorded, keeps the branch of its count: the head office's reports
      // still hold it.
      {"select folioid, sucursalid from folio order by 1", "1|1\n"},
      {"select instrumentoid, descripcion, valor, tabulable, moneda from instrumento where instrumentoid > 14 "
       "order by 1",
       "15|TRANSFERENCIA|0.00|1|MXN\n16|CHEQUE|0.00|1|MXN\n17|REDONDEO|0.00|0|MXN\n"},
      // The photo keeps its bytes and is the system's alone: the rights the
      // release gave every user and the storing login on it are gone.
      {"select encode(lo_get(c.fotooid), 'hex'), m.lomacl from cliente c "
       "join pg_largeobject_metadata m on m.oid = c.fotooid where c.clave = 'SJ009158'",
       "89504e470d0a1a0a|{vesko_propietario=rw/vesko_propietario}\n"}}},
};

void PrintTo(const VersionAnterior& v, std::ostream* os) { *os << v.volcado; }

class ActualizacionAnteriorTest : public ::testing::TestWithParam<VersionAnterior> {};

// A database that an earlier release loaded, restored from its dump on a
// new database, upgrades: its rows stay (with the reference rows its
// changes add, and no other), every change file is recorded once, the
// privilege check passes, its catalogue is that of a fresh load, and its
// rows read as the table says.
TEST_P(ActualizacionAnteriorTest, TheEarlierVersionsDatabaseUpgradesToAFreshLoadsCatalogue) {
  const VersionAnterior& version = GetParam();
  const std::string db = "t_" + std::to_string(getpid()) + "_anterior";
  ASSERT_EQ(RestauraVolcado(db, version.volcado), "");
  std::string salida;
  // The program's version may have moved since: a row more there is right.
  auto antes = Filas(db);
  antes.erase("vesko_version");
  ASSERT_GT(antes.at("cliente"), 0);
  ASSERT_GT(antes.at("prestamo"), 0);
  ASSERT_GT(antes.at("movimientoahorro"), 0);
  ASSERT_EQ(antes.count("vesko_cambio"), 0u);

  ASSERT_EQ(CargaDb(db, "", &salida), 0) << salida;
  auto esperadas = antes;
  for (const auto& [tabla, n] : version.nuevas) esperadas.at(tabla) += n;
  EXPECT_EQ(Comunes(antes, Filas(db)), esperadas) << Diferencias(esperadas, Filas(db));
  // Every change file this version brings, applied once: "0" the first tables.
  std::string cambios = "0\n";
  for (int n : NumerosDeCambio()) cambios += std::to_string(n) + "\n";
  EXPECT_EQ(Consulta(db, "select numero from vesko_cambio order by 1"), cambios);
  EXPECT_EQ(Consulta(db, Leer(VESKO_SQL_PRIVILEGIOS)), "");
  EXPECT_EQ(SinConversiones(Catalogo(db)), SinConversiones(Catalogo(TemplateDbName())));
  for (const auto& [sql, filas] : version.filas) EXPECT_EQ(Consulta(db, sql), filas) << sql;
  // Its branch accepted that release's clients: it accepts this one's.
  EXPECT_EQ(Consulta(db, "select version, (select valida from fversionvalida(1, '" VESKO_VERSION "'))"
                         " from sucursal where sucursalid = 1"),
            std::string(VESKO_VERSION) + "|1\n");

  BorraBase(db);
}

INSTANTIATE_TEST_SUITE_P(Versiones, ActualizacionAnteriorTest, ::testing::ValuesIn(kVersionesAnteriores),
                         [](const ::testing::TestParamInfo<VersionAnterior>& i) { return i.param.nombre; });

// A database older than the oldest release this program upgrades (commit
// 7fc2dab, just before it: no member-search indexes, nor what the change
// files and functions take as there) is refused before anything runs, in
// words that name the oldest release upgraded and what to do; nothing of it
// changes.
TEST(ActualizacionMasAntiguaTest, ADatabaseBeforeTheOldestReleaseUpgradedIsRefusedUntouched) {
  const std::string db = "t_" + std::to_string(getpid()) + "_antigua";
  ASSERT_EQ(RestauraVolcado(db, "anterior_7fc2dab.sql.gz"), "");
  const std::string antes = Catalogo(db) + AjustesYSecuencias(db);
  const auto filas = Filas(db);
  ASSERT_GT(filas.at("cliente"), 0);
  std::string salida;
  EXPECT_NE(CargaDb(db, "", &salida), 0);
  EXPECT_NE(salida.find("la base de datos " + db +
                        " es anterior a la versión más antigua que este programa actualiza, la 1.0.21 con los "
                        "índices de búsqueda de socios"),
            std::string::npos)
      << salida;
  EXPECT_NE(salida.find("cargue con este programa una base de datos nueva"), std::string::npos) << salida;
  EXPECT_EQ(salida.find("ERROR"), std::string::npos) << salida;
  EXPECT_EQ(Catalogo(db) + AjustesYSecuencias(db), antes);
  EXPECT_EQ(Filas(db), filas) << Diferencias(filas, Filas(db));
  BorraBase(db);
}

// A 1.0.21 database holding the rows that earlier changes kept outside the
// rules they brought without validating them: member 71 of sex 2 with its
// key in lower case, member 72 with a six-digit postcode and a key with a
// leading space, member 3 with a key ending in a tab; loan 3 (authorised,
// in group 0) for -5.00 and loan 5 (cancelled, in group 0) for 0.00. Group
// 1 is LAS ROSAS, whose two members' loans 6 and 7 are its own; loans 3, 4
// and 5 are individual ones that the upgrade files under group 1. Loans 2
// and 4 were paid out by payment order: loan 2's transfer was cancelled,
// loan 4's first transfer (OP-IND-01-000002) too, and the one standing was
// renumbered by the treasury (TRANSF 88231). The seeding writes the rows
// as that release's tables held them, with its triggers off.
const char* kFilasConservadas =
    "SET session_replication_role = replica;\n"
    "UPDATE cliente SET clave = 'sj007100', sexo = 2 WHERE clienteid = 71;\n"
    "UPDATE cliente SET clave = ' SJ007200', cp = 123456 WHERE clienteid = 72;\n"
    "UPDATE cliente SET clave = E'SJ000300\\t' WHERE clienteid = 3;\n"
    "UPDATE prestamo SET monto = -5 WHERE prestamoid = 3;\n"
    "UPDATE prestamo SET monto = 0, estatus = 5 WHERE prestamoid = 5;\n"
    "INSERT INTO dispersion(dispersionid, transaccionid, clienteid, usuario, fecha, producto, monto, prestamoid, "
    "montodispersado, neto) VALUES (901, 0, 1, 'ADM', '2026-12-16', 'IND', 18000, 2, 18000, 18000), "
    "(902, 0, 71, 'ADM', '2026-09-07', 'IND', 12000, 4, 12000, 12000);\n"
    "INSERT INTO movibancor(movibancoid, columna1, columna3, fecha, chequeraid, sucursalid, numero, tipomovimiento, "
    "importe, cancelado) VALUES (911, 1, 2, '2026-12-16', 1, 1, 'OP-IND-01-000001', 'TR', 18000, 1), "
    "(912, 71, 4, '2026-09-07', 1, 1, 'OP-IND-01-000002', 'TR', 12000, 1), "
    "(913, 71, 4, '2026-09-07', 1, 1, 'TRANSF 88231', 'TR', 12000, 0);\n";

// The releases a database may have passed through before this program
// upgrades it: none (straight from 1.0.21), or 1.0.22 (change 0030 cancels
// loan 3 and sets the amount rule without validating it) and then 1.0.30,
// each with its own loader, taken from the project's history.
struct Camino {
  const char* nombre;
  std::vector<const char*> versiones;  // commits whose program loads first
};
const Camino kCaminos[] = {{"Directo", {}}, {"Por1022Y1030", {"4469799", "49a8e7f"}}};
void PrintTo(const Camino& c, std::ostream* os) { *os << c.nombre; }

class ActualizacionConservadasTest : public ::testing::TestWithParam<Camino> {};

// Every change file goes through over those rows: each row stays, breaking
// the rule it broke (the rule still unvalidated), the keys are written as
// the windows type them, the loans sit in group 1, the payment orders'
// disbursements are linked to the standing transfer that names their loan
// and never to a cancelled one, group 1 saves with its stored values, and
// the catalogue is a fresh load's but for the rules left unvalidated.
TEST_P(ActualizacionConservadasTest, AnUpgradeGoesThroughTheRowsEarlierChangesKept) {
  const std::string db = "t_" + std::to_string(getpid()) + "_conservadas";
  ASSERT_EQ(RestauraVolcado(db, "anterior_dc62a3a.sql.gz"), "");
  ASSERT_EQ(Consulta(db, kFilasConservadas).rfind("ERROR", 0), std::string::npos);
  const auto antes = Filas(db);
  std::string salida;
  for (const char* commit : GetParam().versiones) {
    // A copy of the sources without the project's history (an archive, a
    // shallow clone) cannot take the earlier releases' loaders.
    if (Corre("git -C " + Comillas(VESKO_SOURCE_DIR) + " cat-file -e " + commit + "^{commit}", &salida) != 0)
      GTEST_SKIP() << "sin la historia del proyecto no se tiene el programa de " << commit;
    const fs::path carpeta = fs::temp_directory_path() / ("vesko version " + std::to_string(getpid()) + commit);
    fs::remove_all(carpeta);
    fs::create_directories(carpeta);
    ASSERT_EQ(Corre("git -C " + Comillas(VESKO_SOURCE_DIR) + " archive " + commit +
                        " db scripts/db scripts/lib.sh VERSION | tar -x -C " + Comillas(carpeta.string()),
                    &salida),
              0)
        << salida;
    const int estado = Corre("PGDATABASE=" + Comillas(db) + " bash " + Comillas((carpeta / "scripts/db").string()),
                             &salida);
    fs::remove_all(carpeta);
    ASSERT_EQ(estado, 0) << salida;
  }
  ASSERT_EQ(CargaDb(db, "", &salida), 0) << salida;

  const auto despues = Filas(db);
  for (const auto& [tabla, n] : antes) EXPECT_GE(despues.at(tabla), n) << tabla;
  auto sinValidar = [](std::string catalogo) {
    for (size_t p; (p = catalogo.find(" NOT VALID")) != std::string::npos;) catalogo.erase(p, 10);
    return SinConversiones(catalogo);
  };
  EXPECT_EQ(sinValidar(Catalogo(db)), sinValidar(Catalogo(TemplateDbName())));
  const std::pair<const char*, const char*> filas[] = {
      {"select clienteid, clave, sexo, cp from cliente where clienteid in (3, 71, 72) order by 1",
       "3|SJ000300|1|20030\n71|SJ007100|2|20000\n72|SJ007200|1|123456\n"},
      {"select conname from pg_constraint where not convalidated and conname in "
       "('prestamo_monto_mayor_que_cero', 'cliente_sexo_check', 'cliente_cp_check') order by 1",
       "cliente_cp_check\ncliente_sexo_check\nprestamo_monto_mayor_que_cero\n"},
      {"select prestamoid, monto, estatus, grupoid from prestamo where prestamoid in (3, 4, 5) order by 1",
       "3|-5.00|5|1\n4|12000.00|3|1\n5|0.00|5|1\n"},
      {"select dispersionid, movibancoid from dispersion where dispersionid in (901, 902) order by 1",
       "901|0\n902|913\n"},
      // Its own loans (6 and 7) name its two members.
      {"select ugrupo(1, 1, 'LAS ROSAS', 2, '10:00')", "1\n"},
  };
  for (const auto& [sql, esperado] : filas) EXPECT_EQ(Consulta(db, sql), esperado) << sql;
  // Its two members, not the four borrowers of the loans filed under it.
  EXPECT_NE(Consulta(db, "select ugrupo(1, 1, 'LAS ROSAS', 1, '10:00')").find("de 2 integrantes: no puede tener 1"),
            std::string::npos);
  BorraBase(db);
}

INSTANTIATE_TEST_SUITE_P(Caminos, ActualizacionConservadasTest, ::testing::ValuesIn(kCaminos),
                         [](const ::testing::TestParamInfo<Camino>& i) { return i.param.nombre; });

// A load that fails says why in the loader's words, before its last line:
// the file and line, the table, the rule (with the system's words for it
// when it has them) and the row by its key, never the row's data, which
// PostgreSQL's own detail holds whole (the member's name, RFC and CURP); a
// change file's own refusal as it stands; a server out of reach as such.
// psql's error is not printed.
TEST_F(ActualizacionTest, TheLoadersWordsNameTheRowByItsKeyNotItsData) {
  SinCliente();
  const std::string rfc = Scalar("select rfc from cliente where clienteid = 1");
  ASSERT_FALSE(rfc.empty());
  CopiaDb copia(VESKO_VERSION);
  const std::string archivo = copia.Ruta() + "/members/cambios/9000_prueba.sql:1: ";
  const struct {
    const char* caso;
    const char* cambio;
    std::string entorno, dice;
  } casos[] = {
      {"una regla", "UPDATE cliente SET sexo = 5 WHERE clienteid = 1;", "",
       archivo + "en la tabla cliente, en la fila de clienteid 1, no se cumple la regla cliente_sexo_check "
                 "(«El «Sexo» del socio es 0 (masculino) o 1 (femenino)»)"},
      {"un dato obligatorio", "UPDATE cliente SET nombre = NULL WHERE clienteid = 1;", "",
       archivo + "en la tabla cliente, en la fila de clienteid 1, falta el dato de la columna nombre"},
      {"una clave repetida", "UPDATE cliente SET clave = 'SJ000101' WHERE clienteid = 1;", "",
       archivo + "en la tabla cliente, dos filas tendrían el mismo valor de la regla de datos únicos cliente_clave"},
      {"las palabras del cambio", "DO $$ BEGIN RAISE EXCEPTION 'Palabras del cambio'; END $$;", "",
       archivo + "Palabras del cambio"},
      {"sin servidor", "SELECT 1;", "PGPORT=1", "no hay servidor de PostgreSQL"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    copia.Pon("members/cambios/9000_prueba.sql", c.cambio);
    std::string salida;
    EXPECT_NE(copia.Carga(DbName(), &salida, c.entorno), 0);
    EXPECT_NE(salida.find("[vesko] " + c.dice), std::string::npos) << salida;
    EXPECT_EQ(UltimaLinea(salida).find("[vesko] falló "), 0u) << salida;
    for (const std::string& nunca : {rfc, std::string("ERROR"), std::string("DETAIL"), std::string("Failing row"),
                                     std::string("La fila que falla")})
      EXPECT_EQ(salida.find(nunca), std::string::npos) << salida;
    EXPECT_EQ(Count("from vesko_cambio where numero = 9000"), 0);
  }
}

// Rows that a table's new rule cannot keep stop the upgrade that brings
// it, naming them, and the database stays as it was: two members' keys
// that differ only by a tab, and a second set of prevention parameters
// (every rule reads the first). Once they are put right the upgrade goes
// through, the key is written without its tab, no writer gets such a row
// in again, and a key is found however it is typed.
TEST_F(ActualizacionTest, RowsANewRuleCannotKeepStopTheUpgradeNamingThem) {
  SinCliente();
  const struct {
    const char* caso;
    const char* antes;    // the database as it was before the change
    const char* numero;   // the change
    const char* dice;
    const char* arreglo;  // what the staff put right
    const char* rechazo;  // a write the rule refuses afterwards
  } casos[] = {
      {"claves",
       "drop index cliente_clave; "
       "create unique index cliente_clave on cliente(upper(btrim(clave))) where btrim(clave) <> ''; "
       "update cliente set clave = E'SJ000100\\t' where clienteid = 2",
       "126", "misma clave escrita en mayúsculas y sin espacios, tabuladores ni saltos de línea: SJ000100 (socios 1, 2)",
       "update cliente set clave = E'\\tsj000101\\r\\n' where clienteid = 2",
       "update cliente set clave = E'SJ000100\\u00A0' where clienteid = 2"},
      {"parametros",
       "drop index parametropld_uno; delete from parametropld; "
       "insert into parametropld(parametropldid, claveorganosupervisor, montousd) values (1, 'A', 100), (2, 'B', -5)",
       "127", "tiene más de un juego de parámetros de prevención (filas 1, 2)",
       "delete from parametropld where parametropldid = 2",
       "insert into parametropld(claveorganosupervisor) values ('C')"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    Exec(c.antes);
    Exec(std::string("delete from vesko_cambio where numero = ") + c.numero);
    const std::string catalogo = Catalogo(DbName());
    std::string salida;
    EXPECT_NE(CargaDb(DbName(), "", &salida), 0);
    EXPECT_NE(salida.find(c.dice), std::string::npos) << salida;
    EXPECT_NE(salida.find(std::string("falló " VESKO_SOURCE_DIR "/db/members/cambios/0") + c.numero + "_"),
              std::string::npos)
        << salida;
    EXPECT_EQ(Catalogo(DbName()), catalogo);
    Exec(c.arreglo);
    salida.clear();
    ASSERT_EQ(CargaDb(DbName(), "", &salida), 0) << salida;
    EXPECT_EQ(Count(std::string("from vesko_cambio where numero = ") + c.numero), 1);
    EXPECT_NE(Consulta(DbName(), c.rechazo).rfind("ERROR", 0), std::string::npos) << c.rechazo;
  }
  EXPECT_EQ(Scalar("select clave from cliente where clienteid = 2"), "SJ000101");
  Exec("update cliente set fotooid = 1 where clienteid = 1");
  EXPECT_EQ(Consulta(DbName(), "select (select clienteid from fclienteformato('sj000100 ')), "
                               "(select clienteid from fclienteidfoto(E'sj000100\\t')), "
                               "(select count(*) from scliente(E'\\t'))"),
            "1|1|0\n");
}
