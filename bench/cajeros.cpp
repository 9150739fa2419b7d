/*
 * Sets up a group of teller processes over one shared set of savings contracts and loans, runs
 * them at once and checks the database they leave. The constructor makes the login roles and users
 * and writes the chosen members to a text file; Corre hands that file's path to each process and
 * adds up the one-line results they write; Verifica looks for inconsistencies in the shared rows.
 * Index i of roles_ and of series_ names the same teller. The admin connection is borrowed: it is
 * used up to the destructor and is not closed here, so it must outlive the object.
 */
#include "cajeros.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <stdexcept>

extern char** environ;

namespace {

// Runs a statement and returns its first cell, or an empty text when there are no rows, as after a
// command. Throws std::runtime_error on failure, so the constructor stops at the first step that
// fails.
std::string Ejecuta(PGconn* c, const std::string& sql) {
  PGresult* r = PQexec(c, sql.c_str());
  const ExecStatusType st = PQresultStatus(r);
  if (st != PGRES_TUPLES_OK && st != PGRES_COMMAND_OK) {
    // The message belongs to the result, so it is copied before PQclear frees it.
    std::string error = PQresultErrorMessage(r);
    PQclear(r);
    throw std::runtime_error(sql.substr(0, 200) + ": " + error);
  }
  std::string v = PQntuples(r) > 0 && PQnfields(r) > 0 ? PQgetvalue(r, 0, 0) : "";
  PQclear(r);
  return v;
}

// Every row of the first column.
std::vector<std::string> Columna(PGconn* c, const std::string& sql) {
  PGresult* r = PQexec(c, sql.c_str());
  std::vector<std::string> v;
  // A query that fails yields its error as if it were a row. Verifica takes a row as a fault, so a
  // check that could not run is reported instead of passing as empty.
  if (PQresultStatus(r) != PGRES_TUPLES_OK) {
    v.push_back(sql.substr(0, 120) + ": " + PQresultErrorMessage(r));
  } else {
    for (int i = 0; i < PQntuples(r); ++i) v.push_back(PQgetvalue(r, i, 0));
  }
  PQclear(r);
  return v;
}

// Wall clock time, because the start moment is compared in other processes, which read the same
// clock.
long long AhoraMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

Cajeros::Cajeros(PGconn* admin, const std::string& base, const std::string& programa, int n, int socios)
    : admin_(admin), base_(base), programa_(programa) {
  // The database's name keeps groups on different databases apart; the result files' names are
  // built on this one.
  archivoSocios_ = "/tmp/vesko-cajeros-" + base + ".txt";
  Ejecuta(admin_, "SET client_min_messages = warning");
  for (int i = 1; i <= n; ++i) {
    // Teller 3 gets Z03 and teller 12 gets Z12.
    const std::string serie = std::string(i < 10 ? "Z0" : "Z") + std::to_string(i % 100);
    // Roles belong to the whole server and not to one database, hence the database's name in them.
    const std::string rol = "cajero" + std::to_string(i) + "_" + base;
    // A role left by an earlier run would make CREATE ROLE fail.
    Ejecuta(admin_, "DROP ROLE IF EXISTS " + rol);
    Ejecuta(admin_, "CREATE ROLE " + rol + " LOGIN IN ROLE vesko_usuarios");
    roles_.push_back(rol);
    series_.push_back(serie);
    // A teller that an earlier run on the same data left (its folios and
    // invoices name its series, so its row stays) is taken up as it is:
    // its folios and invoices go on from its counters, without a gap.
    Ejecuta(admin_, "INSERT INTO usuario(serie, sucursalid, departamentoid, cuenta, usuarioid, nombre, folio, "
                    "factura, fechacambiopassword, activo) VALUES ('" + serie + "', 1, 1, "
                    "'1101-01-001', '" + rol + "', 'CAJERO " + serie + "', 0, 0, current_date, 1) "
                    "ON CONFLICT (serie) DO UPDATE SET sucursalid = 1, departamentoid = 1, "
                    "cuenta = EXCLUDED.cuenta, usuarioid = EXCLUDED.usuarioid, nombre = EXCLUDED.nombre, "
                    "fechacambiopassword = current_date, activo = 1");
    // A teller holds the cash desk's module and its registration, nothing
    // else.
    Ejecuta(admin_, "DELETE FROM permisomodulo WHERE serie = '" + serie + "'");
    Ejecuta(admin_, "INSERT INTO permisomodulo(serie, moduloid, valor) VALUES ('" + serie + "', 301, 1), ('" +
                        serie + "', 312, 1)");
  }

  // The shared members: one savings contract that takes deposits and
  // withdrawals, and the loan in force that owes the most capital; members
  // who left (BAJA) take no deposit, so none of them.
  Ejecuta(admin_, "DROP TABLE IF EXISTS cajerosocios");
  // DISTINCT ON keeps the first row of each member in the ORDER BY, that is, the lowest prestamoid
  // that meets the conditions. The 20000 of capital still owed leaves room above the 5000 that the
  // teller holds back when it works out a payment.
  Ejecuta(admin_,
          "CREATE TABLE cajerosocios AS "
          "SELECT DISTINCT ON (p.clienteid) p.clienteid, c.contratoid, c.producto, p.prestamoid "
          "  FROM prestamo p "
          "  JOIN LATERAL (SELECT c.contratoid, c.producto FROM contrato c JOIN productop pp ON pp.clave = c.producto "
          "                 WHERE c.clienteid = p.clienteid AND c.estatuscontratoid IN (1, 4) "
          "                   AND pp.aceptadepositos = 1 AND pp.aceptaretiros = 1 "
          "                 ORDER BY c.contratoid LIMIT 1) c ON true "
          " WHERE p.estatus = 3 AND p.grupoid = 0 "
          "   AND EXISTS (SELECT 1 FROM cliente k WHERE k.clienteid = p.clienteid AND k.estatusclienteid <> 3) "
          "   AND (SELECT sum(a.monto - a.capitalpagado) FROM amortizacion a WHERE a.prestamoid = p.prestamoid) "
          "       > 20000 "
          " ORDER BY p.clienteid, p.prestamoid LIMIT " + std::to_string(socios));
  const int hallados = std::stoi(Ejecuta(admin_, "SELECT count(*) FROM cajerosocios"));
  if (hallados < socios)
    throw std::runtime_error("solo " + std::to_string(hallados) + " socios con ahorro y préstamo vigente");
  // One deposit of 1000000 for each contract listed. The tellers withdraw at most 300 at a time,
  // so one contract stands more than 3300 withdrawals even without further deposits.
  Ejecuta(admin_,
          "SELECT fdeposito(utransaccionid(1), clienteid, 0, contratoid, 'ADM', current_date, producto, "
          "1000000, 1000000, 'APERTURA DE PRUEBA') FROM cajerosocios ORDER BY contratoid");
  // The array comes back as text such as {12,15}, which Verifica puts back into its queries with a
  // cast to int[].
  contratos_ = Ejecuta(admin_, "SELECT array_agg(contratoid ORDER BY contratoid) FROM cajerosocios");
  prestamos_ = Ejecuta(admin_, "SELECT array_agg(prestamoid ORDER BY prestamoid) FROM cajerosocios");

  // The teller reads these four fields separated by blanks, so a product key must not contain one.
  // The stream closes as the constructor ends, before Corre can start a reader.
  std::ofstream out(archivoSocios_);
  PGresult* r = PQexec(admin_, "SELECT clienteid, contratoid, producto, prestamoid FROM cajerosocios ORDER BY 1");
  for (int i = 0; i < PQntuples(r); ++i)
    out << PQgetvalue(r, i, 0) << " " << PQgetvalue(r, i, 1) << " " << PQgetvalue(r, i, 2) << " "
        << PQgetvalue(r, i, 3) << "\n";
  PQclear(r);
}

Cajeros::~Cajeros() {
  for (const std::string& rol : roles_) {
    // A teller's backend may still be leaving.
    for (int i = 0; i < 50; ++i) {
      // Up to 50 attempts with a tenth of a second after each failure, about 5 seconds for a role;
      // then the loop goes on to the next one without raising an error.
      PGresult* r = PQexec(admin_, ("DROP ROLE IF EXISTS " + rol).c_str());
      const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
      PQclear(r);
      if (ok) break;
      usleep(100000);
    }
  }
  std::remove(archivoSocios_.c_str());
}

// Starts the processes, waits for them to end and adds up their results. `n` may not exceed the
// number of tellers the constructor made: at() throws std::out_of_range beyond it.
ResultadoCajeros Cajeros::Corre(int n, double segundos, unsigned semilla) {
  const long long inicio = AhoraMs() + 1500;  // time for every teller to connect
  std::vector<pid_t> procesos;
  std::vector<std::string> archivos;
  for (int i = 0; i < n; ++i) {
    const std::string archivo = archivoSocios_ + ".resultado" + std::to_string(i);
    // A result from an earlier run must go, or a teller that writes nothing would seem to have
    // finished.
    std::remove(archivo.c_str());
    archivos.push_back(archivo);
    // The order is the one vesko_cajero reads its arguments in. Seeds differ between tellers and
    // between runs: seed 2 gives teller 3 the value 203.
    std::vector<std::string> args = {programa_,     base_,
                                     roles_.at(i),  series_.at(i),
                                     archivoSocios_, std::to_string(inicio),
                                     std::to_string(segundos), std::to_string(semilla * 100 + i),
                                     archivo};
    // posix_spawn wants a null-terminated array of pointers. They point into `args`, which must
    // stay unchanged until the call returns.
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(&a[0]);
    argv.push_back(nullptr);
    // The data layer's trace goes to standard output: not wanted here.
    posix_spawn_file_actions_t acciones;
    posix_spawn_file_actions_init(&acciones);
    posix_spawn_file_actions_addopen(&acciones, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    if (posix_spawn(&pid, programa_.c_str(), &acciones, nullptr, argv.data(), environ) == 0)
      procesos.push_back(pid);
    posix_spawn_file_actions_destroy(&acciones);
  }
  ResultadoCajeros r;
  // Each teller writes its line as it ends, so the files are read only after all have been waited
  // for. The exit status is not used; the result file tells how it went.
  for (pid_t pid : procesos) waitpid(pid, nullptr, 0);
  if (static_cast<int>(procesos.size()) < n) r.errores.push_back("no se pudo iniciar " + programa_);
  for (const std::string& archivo : archivos) {
    std::ifstream in(archivo);
    long t = 0, f = 0;
    double s = 0;
    if (!(in >> t >> f >> s)) {
      r.errores.push_back("un cajero no dejó resultado");
      continue;
    }
    std::string primera;
    // The rest of the line is the first failure's text, with the blank that separates it from the
    // numbers. A teller that could not connect also counts one failure, so its reason gets here.
    std::getline(in, primera);
    r.transacciones += t;
    r.fallas += f;
    // The tellers overlap in time, so the longest one counts and not the sum: two with 500
    // transactions each in 10 and 10.4 seconds give 1000 / 10.4, about 96 per second.
    if (s > r.segundos) r.segundos = s;
    if (f > 0) r.errores.push_back(primera);
    std::remove(archivo.c_str());
  }
  return r;
}

// Each check selects only the rows that break its rule, and each row becomes one text. The checks
// cover all the series the constructor made, even if Corre ran fewer.
std::vector<std::string> Cajeros::Verifica() {
  std::vector<std::string> fallas;
  auto agrega = [&](const std::string& que, const std::string& sql) {
    for (const std::string& v : Columna(admin_, sql)) fallas.push_back(que + ": " + v);
  };
  const std::string series = [&] {
    std::string s;
    for (const std::string& x : series_) s += (s.empty() ? "'" : ",'") + x + "'";
    return s;
  }();
  // The left join and the coalesce make a contract without movements compare its balance with 0.
  agrega("saldo distinto de sus movimientos",
         "SELECT c.contratoid || ' ' || c.saldo || ' ' || coalesce(sum(CASE m.tipo WHEN 'D' THEN m.monto "
         "ELSE -m.monto END), 0) FROM contrato c LEFT JOIN movimientoahorro m ON m.contratoid = c.contratoid "
         "WHERE c.contratoid = ANY('" + contratos_ + "'::int[]) GROUP BY c.contratoid, c.saldo "
         "HAVING c.saldo <> coalesce(sum(CASE m.tipo WHEN 'D' THEN m.monto ELSE -m.monto END), 0)");
  agrega("saldo distinto del último movimiento",
         "SELECT c.contratoid FROM contrato c WHERE c.contratoid = ANY('" + contratos_ + "'::int[]) "
         "AND c.saldo <> (SELECT m.saldo FROM movimientoahorro m WHERE m.contratoid = c.contratoid "
         "ORDER BY m.movimientoid DESC LIMIT 1)");
  // Folios 1, 2 and 4 give a count of 3 against a maximum of 4 and are reported. A series without
  // folios forms no group and passes.
  agrega("folios con huecos",
         "SELECT serie || ' ' || count(*) || ' de ' || max(numero) FROM folio WHERE serie IN (" + series +
         ") GROUP BY serie HAVING count(*) <> max(numero) OR min(numero) <> 1");
  agrega("folio de usuario distinto",
         "SELECT f.folioid FROM folio f JOIN movimientoahorro m ON m.folioid = f.folioid "
         "WHERE f.serie IN (" + series + ") AND (f.transaccionid <> m.transaccionid OR f.serie <> m.usuario)");
  // Several payments of one transaction may share an invoice; the same number in two transactions
  // may not.
  agrega("factura repetida",
         "SELECT usuario || ' ' || factura FROM abono WHERE usuario IN (" + series + ") "
         "GROUP BY usuario, factura HAVING count(DISTINCT transaccionid) > 1");
  // The user's counter must equal the number of different invoices used: a counter of 7 with 6
  // invoices means a number was lost.
  agrega("facturas con huecos",
         "SELECT u.serie FROM usuario u WHERE u.serie IN (" + series + ") AND u.factura <> "
         "(SELECT count(DISTINCT a.factura) FROM abono a WHERE a.usuario = u.serie)");
  agrega("transacción de dos cajeros",
         "SELECT transaccionid FROM (SELECT transaccionid, usuario FROM movimientoahorro "
         "WHERE contratoid = ANY('" + contratos_ + "'::int[]) UNION SELECT transaccionid, usuario FROM abono "
         "WHERE prestamoid = ANY('" + prestamos_ + "'::int[])) t GROUP BY transaccionid "
         "HAVING count(DISTINCT usuario) > 1");
  // The inner join leaves out instalments that no payment has touched.
  agrega("cuota distinta de sus abonos",
         "SELECT a.amortizacionid FROM amortizacion a JOIN abonoamortizacion x ON x.amortizacionid = "
         "a.amortizacionid WHERE a.prestamoid = ANY('" + prestamos_ + "'::int[]) "
         "GROUP BY a.amortizacionid, a.capitalpagado, a.interespagado "
         "HAVING a.capitalpagado <> sum(x.capital) OR a.interespagado <> sum(x.interes)");
  return fallas;
}
