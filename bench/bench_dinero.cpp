// The money path at the size of a real cooperative: what a teller or an
// officer asks all day, each call timed on the large demo data beside a
// plain indexed select of the same rows, with their ratio (goal: at most 3).
// Then the plan of every call, checked for sequential scans of the large
// tables, and the accrual of one month over every loan, in loans per second.
//
// Run it through scripts/bench, which loads the large data
// (bench/datos_grandes.sql and bench/datos_dinero.sql) on a throw-away
// server and names the database in VESKO_BENCH_DB. Standard output (the
// data layer's trace) goes to /dev/null; the figures go to standard error.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "data/db.h"
#include "data/records/transaccion.h"
#include "llamadas.h"
#include "medianas.h"
#include "planes.h"
#include "shell/session.h"

namespace {

int Filas(const std::string& texto) {
  PGresult* res = PQexec(gConexion, texto.c_str());
  const int n = PQntuples(res);
  PQclear(res);
  return n;
}


// The cash desk's register of a deposit and a loan payment, as one teller
// runs it, against the plain statements that read and write the same rows:
// the contract and its movement, the user's counters and the folio, the
// loan, its instalments, the payment and what it covered (rolled back, so
// the data stays as it was).
Par Registro(const Muestra& m) {
  Par p;
  p.nombre = "Registro deposito y abono";
  p.plano = {"BEGIN",
             "select saldo from contrato where contratoid = " + m.contratoid + " for update",
             "update contrato set saldo = saldo + 100 where contratoid = " + m.contratoid,
             "update usuario set folio = folio + 1, factura = factura + 1 where serie = 'ADM'",
             "insert into movimientoahorro(transaccionid, folioid, tipo, clienteid, contratoid, usuario, fecha, "
             "producto, monto, saldo) select 1, (select min(folioid) from folio), 'D', clienteid, contratoid, 'ADM', "
             "current_date, producto, 100, saldo from contrato where contratoid = " + m.contratoid,
             "select * from prestamo where prestamoid = " + m.prestamoid + " for update",
             "select * from amortizacion where prestamoid = " + m.prestamoid + " and estatus = 0 order by numero",
             "insert into abono(transaccionid, clienteid, prestamoid, usuario, fecha, total, importe) values (1, " +
                 m.clienteid + ", " + m.prestamoid + ", 'ADM', current_date, 50, 50)",
             "update amortizacion set interespagado = interespagado + 50 where amortizacionid = (select "
             "min(amortizacionid) from amortizacion where estatus = 0 and prestamoid = " + m.prestamoid + ")",
             "insert into abonoamortizacion(abonoid, amortizacionid, interes) select "
             "currval(pg_get_serial_sequence('abono', 'abonoid')), min(amortizacionid), 50 from amortizacion "
             "where estatus = 0 and prestamoid = " + m.prestamoid,
             "update prestamo set fechaultimoabono = current_date where prestamoid = " + m.prestamoid,
             "insert into folio(serie, numero, tipo, transaccionid, fecha) select 'ADM', folio, 2, "
             "nextval('transaccion_seq'), current_date from usuario where serie = 'ADM'",
             "ROLLBACK"};
  const int clienteid = std::stoi(m.clienteid), contratoid = std::stoi(m.contratoid),
            prestamoid = std::stoi(m.prestamoid);
  const std::string producto = m.producto;
  p.propia = [clienteid, contratoid, prestamoid, producto] {
    Transaccion t;
    t.Clear();
    t.SetFecha(Fecha::Today());
    Deposito d;
    d.clienteid = clienteid;
    d.contratoid = contratoid;
    d.usuario.Set("ADM");
    d.producto.Set(producto.c_str());
    d.monto = 100;
    d.concepto.Set("DEPOSITO");
    AddPendingLine(gCajaDepositos, d);
    Abono a;
    a.clienteid = clienteid;
    a.prestamoid = prestamoid;
    a.usuario.Set("ADM");
    a.total = 1;
    AddPendingLine(gCajaAbonos, a);
    t.efectivo = 101;
    t.Register();
    t.Clear();
  };
  p.llamadas = {"(Transaccion::Register)"};
  return p;
}


}  // namespace

int main(int argc, char** argv) {
  const char* db = std::getenv("VESKO_BENCH_DB");
  const std::string base = db && *db ? db : "vesko_bench";
  try {
    OpenConnection(wxString(), wxString(), base, wxString(), wxString());
  } catch (const AppError& e) {
    std::cerr << "sin conexion: " << e.what() << "\n";
    return 1;
  }
  std::fflush(stdout);
  const int nulo = open("/dev/null", O_WRONLY);
  dup2(nulo, STDOUT_FILENO);
  close(nulo);

  if (std::atol(Valor(gConexion, "select count(*) from movimientoahorro").c_str()) < 100000) {
    std::cerr << "la base " << base << " no tiene los datos del dinero (bench/datos_dinero.sql)\n";
    return 1;
  }
  const Muestra m = EligeMuestra(gConexion);
  gSucursalId = 1;
  gUsuario = "ADM";
  std::cerr << "Base " << base << ": socios " << Valor(gConexion, "select count(*) from cliente") << ", prestamos "
            << Valor(gConexion, "select count(*) from prestamo") << ", cuotas " << Valor(gConexion, "select count(*) from amortizacion")
            << ", contratos " << Valor(gConexion, "select count(*) from contrato") << ", movimientos "
            << Valor(gConexion, "select count(*) from movimientoahorro") << "\nMuestra: sucursal " << m.sucursal << ", mes "
            << m.mes << "/" << m.anio << ", dia " << m.dia << ", socio " << m.clave << " (" << m.clienteid
            << "), prestamo " << m.prestamoid << ", contrato " << m.contratoid << ", nombre '" << m.fragmento
            << "'\n";

  std::vector<Par> pares = Operaciones(gConexion, m);
  pares.push_back(Registro(m));
  for (const Par& p : pares) {
    if (!p.propia)
      std::cerr << p.nombre << ": " << Filas(p.llamadas[0]) << " filas; plano " << Filas(p.plano[0]) << "\n";
    benchmark::RegisterBenchmark(("Llamada/" + p.nombre).c_str(), [p](benchmark::State& s) {
      for (auto _ : s) {
        if (p.propia)
          p.propia();
        else
          LeeCeldas(gConexion, p.llamadas);
      }
    })->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark(("Plano/" + p.nombre).c_str(), [p](benchmark::State& s) {
      for (auto _ : s) LeeCeldas(gConexion, p.plano);
    })->Unit(benchmark::kMillisecond)->UseRealTime();
  }

  std::map<std::string, double> mediana = CorreMedianas(argc, argv, 5, "0.2");

  // A filter that named none of these: the rest stays out of the way too.
  if (mediana.empty()) {
    CloseConnection();
    return 0;
  }
  bool cumple = true;
  std::cerr << "\n";
  for (const Par& p : pares) {
    const double llamada = mediana["Llamada/" + p.nombre];
    const double plano = mediana["Plano/" + p.nombre];
    if (llamada <= 0 || plano <= 0) continue;
    const double razon = llamada / plano;
    cumple = cumple && razon <= 3;
    std::fprintf(stderr, "%-30s mediana: llamada %8.3f ms   select plano %8.3f ms   razon %5.2f %s\n",
                 p.nombre.c_str(), llamada, plano, razon, razon <= 3 ? "(meta <= 3: cumple)" : "(meta <= 3: NO CUMPLE)");
  }

  // The plans on the large data, as the planner chooses them by itself.
  std::cerr << "\n";
  for (const Par& p : pares) {
    if (p.propia) continue;
    for (const std::string& llamada : p.llamadas) {
      const std::vector<std::string> tablas = RecorridosSecuenciales(gConexion, llamada, false);
      std::string lista;
      for (const std::string& t : tablas) lista += " " + t;
      cumple = cumple && tablas.empty();
      std::fprintf(stderr, "Plan %-60.60s %s\n", llamada.c_str(),
                   tablas.empty() ? "sin recorridos secuenciales" : ("RECORRE:" + lista).c_str());
    }
  }

  // The accrual of the month over every loan in force, once, with the time
  // the program gives a process (its window runs it so).
  const LimitesLlamada limites = LimitesLlamada::Largos();
  const auto inicio = std::chrono::steady_clock::now();
  const std::string filas = Valor(gConexion, "select fdevengaprestamos(" + m.anio + ", " + m.mes + ")");
  const double segundos = std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
  std::fprintf(stderr, "\nDevengamiento %s/%s: %s prestamos en %.1f s: %.0f prestamos por segundo\n", m.mes.c_str(),
               m.anio.c_str(), filas.c_str(), segundos, segundos > 0 ? std::atof(filas.c_str()) / segundos : 0.0);
  CloseConnection();
  return cumple ? 0 : 2;
}
