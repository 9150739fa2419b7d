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
#include "planes.h"
#include "shell/session.h"

namespace {

volatile unsigned gSumidero = 0;

// Sends each text and reads every cell, nothing more.
void Lee(const std::vector<std::string>& textos) {
  unsigned suma = 0;
  for (const std::string& t : textos) {
    PGresult* res = PQexec(gConexion, t.c_str());
    if (PQresultStatus(res) != PGRES_TUPLES_OK && PQresultStatus(res) != PGRES_COMMAND_OK) {
      std::cerr << "FALLA " << t << ": " << PQresultErrorMessage(res);
      std::exit(3);
    }
    const int filas = PQntuples(res), columnas = PQnfields(res);
    for (int r = 0; r < filas; ++r)
      for (int c = 0; c < columnas; ++c) suma += static_cast<unsigned char>(PQgetvalue(res, r, c)[0]);
    PQclear(res);
  }
  gSumidero = gSumidero + suma;
}

int Filas(const std::string& texto) {
  PGresult* res = PQexec(gConexion, texto.c_str());
  const int n = PQntuples(res);
  PQclear(res);
  return n;
}

std::string Valor(const std::string& sql) {
  PGresult* res = PQexec(gConexion, sql.c_str());
  std::string v = PQresultStatus(res) == PGRES_TUPLES_OK && PQntuples(res) > 0 ? PQgetvalue(res, 0, 0) : "";
  if (PQresultStatus(res) != PGRES_TUPLES_OK) std::cerr << "FALLA " << sql << ": " << PQresultErrorMessage(res);
  PQclear(res);
  return v;
}

// One operation: the calls the program sends, and the plain indexed
// selects of the same rows.
struct Par {
  std::string nombre;
  std::vector<std::string> llamadas;
  std::vector<std::string> plano;
  std::function<void()> propia = nullptr;  // when the program's own code runs the operation
};

// The sample the operations work on, picked from the data.
struct Muestra {
  std::string sucursal, anio, mes, dia, clienteid, clave, fragmento, prestamoid, contratoid, producto;
};

Muestra Elige() {
  Muestra m;
  // The branch with the most cash movements, and the latest full month.
  m.sucursal = Valor("select c.sucursalid from contrato c join movimientoahorro x using (contratoid) "
                     "where x.fecha >= current_date - 30 group by 1 order by count(*) desc, 1 limit 1");
  m.anio = Valor("select extract(year from date_trunc('month', current_date) - interval '1 month')::int");
  m.mes = Valor("select extract(month from date_trunc('month', current_date) - interval '1 month')::int");
  // The busiest day of that branch in the last month.
  m.dia = Valor("select f.fecha from folio f join usuario u on u.serie = f.serie where u.sucursalid = " +
                m.sucursal + " and f.fecha >= current_date - 30 group by 1 order by count(*) desc, 1 limit 1");
  // A member of the branch with a loan in force and a savings contract.
  m.clienteid = Valor("select p.clienteid from prestamo p join contrato c on c.clienteid = p.clienteid "
                      "join productop pp on pp.clave = c.producto and pp.aceptadepositos = 1 "
                      "where p.estatus = 3 and p.sucursalid = " + m.sucursal +
                      " and c.estatuscontratoid in (1, 4) order by p.prestamoid desc limit 1");
  m.clave = Valor("select clave from cliente where clienteid = " + m.clienteid);
  m.prestamoid = Valor("select max(prestamoid) from prestamo where estatus = 3 and clienteid = " + m.clienteid);
  m.contratoid = Valor("select min(c.contratoid) from contrato c join productop pp on pp.clave = c.producto "
                       "and pp.aceptadepositos = 1 where c.estatuscontratoid in (1, 4) and c.clienteid = " +
                       m.clienteid);
  m.producto = Valor("select producto from contrato where contratoid = " + m.contratoid);
  // The first five letters of the most common given name.
  m.fragmento = Valor("select left(split_part(nombre, ' ', 1), 5) from cliente group by 1 "
                      "order by count(*) desc, 1 limit 1");
  return m;
}

std::vector<Par> Pares(const Muestra& m) {
  const std::string hoy = Valor("select current_date::text");
  const std::string desde = "make_date(" + m.anio + ", " + m.mes + ", 1)";
  const std::string hasta = "(" + desde + " + interval '1 month')::date";
  std::vector<Par> pares;
  pares.push_back(
      {"Socio por nombre",
       {"select * from sbusquedacliente('', '" + m.fragmento + "', '',' ', '');"},
       {"select c.clave, c.nombre, c.paterno, c.materno, c.estatusclienteid from cliente c "
        "where fclavebusqueda(c.nombre) like '%" + m.fragmento + "%' "
        "order by c.paterno, c.materno, c.nombre, c.clave, c.clienteid"}});
  pares.push_back({"Socio por clave",
                   {"select * from sbusquedacliente('" + m.clave + "', '', '',' ', '');",
                    "SELECT * from fclientexclave('" + m.clave + "');"},
                   {"select c.clave, c.nombre, c.paterno, c.materno, c.estatusclienteid from cliente c "
                    "where fclavebusqueda(c.clave) like '" + m.clave + "%'",
                    "select clienteid, paterno, materno, nombre from cliente where upper(btrim(clave)) = '" +
                        m.clave + "'"}});
  pares.push_back({"Expedientes del mes",
                   {"select * from scliente(" + m.anio + "," + m.mes + ");"},
                   {"select * from cliente where fechasolicitud >= " + desde + " and fechasolicitud < " + hasta +
                    " order by clienteid"}});
  pares.push_back({"Prestamos del mes",
                   {"select * from sprestamogrid(" + m.sucursal + ", " + m.anio + ", " + m.mes + ");"},
                   {"select p.prestamoid, p.nosolicitud, p.noprestamo, p.fecha, p.estatus, c.clave, c.paterno, "
                    "c.materno, c.nombre, p.monto from prestamo p left join cliente c on c.clienteid = p.clienteid "
                    "where p.sucursalid = " + m.sucursal + " and p.fecha >= " + desde + " and p.fecha < " + hasta +
                    " order by p.prestamoid"}});
  pares.push_back({"Prestamos del socio",
                   {"select * from sprestamogridcliente(0, '" + m.clave + "');"},
                   {"select p.prestamoid, p.nosolicitud, p.noprestamo, p.fecha, p.estatus, c.clave, c.paterno, "
                    "c.materno, c.nombre, p.monto from prestamo p join cliente c on c.clienteid = p.clienteid "
                    "where upper(btrim(c.clave)) = '" + m.clave + "' order by p.prestamoid"}});
  pares.push_back(
      {"Consulta de saldos",
       {"select * from fconsultaprestamos(" + m.clienteid + ");",
        "select * from sconsultasaldod(" + m.clienteid + ", cast('" + hoy + "' as date));",
        "select * from sconsultasaldoprestamos(" + m.clienteid + ",'" + hoy + "');"},
       {"select p.prestamoid, p.producto, p.estatus, sum(a.monto - a.capitalpagado) from prestamo p "
        "join amortizacion a on a.prestamoid = p.prestamoid where p.clienteid = " + m.clienteid +
        " group by p.prestamoid order by p.prestamoid",
        "select c.contratoid, c.producto, c.nocontrato, (select x.saldo from movimientoahorro x "
        "where x.contratoid = c.contratoid order by x.movimientoid desc limit 1) from contrato c "
        "where c.clienteid = " + m.clienteid + " order by c.contratoid",
        "select p.prestamoid, p.noprestamo, sum(a.monto - a.capitalpagado), sum(a.interes - a.interespagado) "
        "filter (where a.fecha <= current_date), sum(a.iva - a.ivapagado) filter (where a.fecha <= current_date) "
        "from prestamo p join amortizacion a on a.prestamoid = p.prestamoid where p.clienteid = " +
            m.clienteid + " and p.estatus in (3, 6) group by p.prestamoid order by p.prestamoid"}});
  pares.push_back({"Calculo de abono",
                   {"select * from scalculoabono(" + m.prestamoid + ",'" + hoy + "');"},
                   {"select prestamoid, sum(monto - capitalpagado), sum(monto - capitalpagado) filter (where fecha "
                    "<= current_date), sum(interes - interespagado) filter (where fecha <= current_date), "
                    "sum(iva - ivapagado) filter (where fecha <= current_date) from amortizacion where prestamoid = " +
                    m.prestamoid + " group by prestamoid"}});
  const std::string corte = "(" + m.sucursal + ", '" + m.dia + "', '')";
  pares.push_back(
      {"Corte de caja",
       {"select * from rcortecajaresumen" + corte + ";", "select * from rcortecajatabulacion" + corte + ";",
        "select * from rcortecajadetalle" + corte + ";"},
       {"select f.serie, f.numero, m.producto, m.tipo, m.monto from folio f join usuario u on u.serie = f.serie "
        "join movimientoahorro m on m.folioid = f.folioid where u.sucursalid = " + m.sucursal +
            " and f.fecha = '" + m.dia + "' order by m.producto",
        "select t.instrumentoid, sum(t.cantidad), sum(t.importe) from tabulacion t where t.transaccionid in "
        "(select f.transaccionid from folio f join usuario u on u.serie = f.serie where u.sucursalid = " +
            m.sucursal + " and f.fecha = '" + m.dia + "') group by 1 order by 1",
        "select f.serie, f.numero, m.producto, m.tipo, m.monto, b.factura, b.capital, b.interesnormal from folio f "
        "join usuario u on u.serie = f.serie left join movimientoahorro m on m.folioid = f.folioid "
        "left join abono b on b.transaccionid = f.transaccionid where u.sucursalid = " + m.sucursal +
            " and f.fecha = '" + m.dia + "' order by f.serie, f.numero"}});
  pares.push_back({"Movimientos de banco del mes",
                   {"select * from smovibanco(" + m.sucursal + "," + m.anio + "," + m.mes + ",'','');"},
                   {"select m.movibancoid, m.sucursalid, m.fecha, m.serie, m.tipomovimiento, m.numero, "
                    "m.beneficiario, m.importe from movibanco m where m.sucursalid = " + m.sucursal +
                    " and m.fecha >= " + desde + " and m.fecha < " + hasta + " and m.cancelado = 0 "
                    "union all select r.movibancoid, r.sucursalid, r.fecha, r.serie, r.tipomovimiento, r.numero, "
                    "r.beneficiario, r.importe from movibancor r where r.sucursalid = " + m.sucursal +
                    " and r.fecha >= " + desde + " and r.fecha < " + hasta + " and r.cancelado = 0 order by 3, 1"}});
  return pares;
}

// The cash desk's register of a deposit and a loan payment, as one teller
// runs it, against the plain statements that read and write the same rows
// (rolled back, so the data stays as it was).
Par Registro(const Muestra& m) {
  Par p;
  p.nombre = "Registro deposito y abono";
  const std::string hoy = Valor("select current_date::text");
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

// Keeps the median real time of each benchmark over its repetitions, in
// milliseconds.
class Recolector : public benchmark::ConsoleReporter {
 public:
  Recolector() : ConsoleReporter(OO_Tabular) {}
  std::map<std::string, double> mediana;
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs)
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
        mediana[run.run_name.function_name] =
            run.GetAdjustedRealTime() * benchmark::GetTimeUnitMultiplier(benchmark::kMillisecond) /
            benchmark::GetTimeUnitMultiplier(run.time_unit);
    ConsoleReporter::ReportRuns(runs);
  }
};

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

  if (std::atol(Valor("select count(*) from movimientoahorro").c_str()) < 100000) {
    std::cerr << "la base " << base << " no tiene los datos del dinero (bench/datos_dinero.sql)\n";
    return 1;
  }
  const Muestra m = Elige();
  gSucursalId = 1;
  gUsuario = "ADM";
  std::cerr << "Base " << base << ": socios " << Valor("select count(*) from cliente") << ", prestamos "
            << Valor("select count(*) from prestamo") << ", cuotas " << Valor("select count(*) from amortizacion")
            << ", contratos " << Valor("select count(*) from contrato") << ", movimientos "
            << Valor("select count(*) from movimientoahorro") << "\nMuestra: sucursal " << m.sucursal << ", mes "
            << m.mes << "/" << m.anio << ", dia " << m.dia << ", socio " << m.clave << " (" << m.clienteid
            << "), prestamo " << m.prestamoid << ", contrato " << m.contratoid << ", nombre '" << m.fragmento
            << "'\n";

  std::vector<Par> pares = Pares(m);
  pares.push_back(Registro(m));
  for (const Par& p : pares) {
    if (!p.propia)
      std::cerr << p.nombre << ": " << Filas(p.llamadas[0]) << " filas; plano " << Filas(p.plano[0]) << "\n";
    benchmark::RegisterBenchmark(("Llamada/" + p.nombre).c_str(), [p](benchmark::State& s) {
      for (auto _ : s) {
        if (p.propia)
          p.propia();
        else
          Lee(p.llamadas);
      }
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("Plano/" + p.nombre).c_str(), [p](benchmark::State& s) {
      for (auto _ : s) Lee(p.plano);
    })->Unit(benchmark::kMillisecond);
  }

  std::vector<char*> args = {argv[0]};
  char repeticiones[] = "--benchmark_repetitions=5";
  char intercalar[] = "--benchmark_enable_random_interleaving=true";
  char tiempo[] = "--benchmark_min_time=0.2";
  char agregados[] = "--benchmark_report_aggregates_only=true";
  for (char* a : {repeticiones, intercalar, tiempo, agregados}) args.push_back(a);
  for (int i = 1; i < argc; ++i) args.push_back(argv[i]);
  int nargs = static_cast<int>(args.size());
  benchmark::Initialize(&nargs, args.data());
  Recolector reporte;
  reporte.SetOutputStream(&std::cerr);
  reporte.SetErrorStream(&std::cerr);
  benchmark::RunSpecifiedBenchmarks(&reporte);
  benchmark::Shutdown();

  bool cumple = true;
  std::cerr << "\n";
  for (const Par& p : pares) {
    const double llamada = reporte.mediana["Llamada/" + p.nombre];
    const double plano = reporte.mediana["Plano/" + p.nombre];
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

  // The accrual of the month over every loan in force, once.
  const auto inicio = std::chrono::steady_clock::now();
  const std::string filas = Valor("select fdevengaprestamos(" + m.anio + ", " + m.mes + ")");
  const double segundos = std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
  std::fprintf(stderr, "\nDevengamiento %s/%s: %s prestamos en %.1f s: %.0f prestamos por segundo\n", m.mes.c_str(),
               m.anio.c_str(), filas.c_str(), segundos, segundos > 0 ? std::atof(filas.c_str()) / segundos : 0.0);
  CloseConnection();
  return cumple ? 0 : 2;
}
