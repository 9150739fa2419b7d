// The loan portfolio's reports at the size of a real cooperative: the
// portfolio by arrears buckets and its state by days late, the loan
// balances, the loan-loss reserve sheets of the commercial, consumer and
// housing loans and the credit bureau's files of persons and of
// companies, each timed as the window sends it beside a plain
// set-based select of the same rows (goal: at most twice its time), then
// the plan of every call checked for sequential scans of the large tables.
//
// Run it through scripts/bench, which loads the large data
// (bench/datos_dinero.sql, then bench/datos_cartera.sql: companies, the
// reserve table, the bureau's parameters) and names the database in
// VESKO_BENCH_DB. The figures go to standard error.
#include <cstdlib>
#include <iostream>
#include <string>

#include "comparacion.h"
#include "llamadas.h"
#include "reportes_cartera.h"

int main(int argc, char** argv) {
  std::string base;
  PGconn* c = ConectaBench(base);
  if (!c) return 1;
  if (std::atol(Valor(c, "select count(*) from prestamo").c_str()) < 10000 ||
      Valor(c, "select count(*) from cliente where personaid = 2") == "0") {
    std::cerr << "la base " << base << " no tiene los datos de la cartera (bench/datos_dinero.sql y "
              << "bench/datos_cartera.sql)\n";
    PQfinish(c);
    return 1;
  }
  const MuestraCartera m = EligeMuestraCartera(c);
  std::cerr << "Base " << base << ": socios " << Valor(c, "select count(*) from cliente") << " (personas morales "
            << Valor(c, "select count(*) from cliente where personaid = 2") << "), prestamos "
            << Valor(c, "select count(*) from prestamo") << " (vigentes o castigados "
            << Valor(c, "select count(*) from prestamo where estatus in (3, 6)") << ": comerciales, consumo, vivienda "
            << Valor(c, "select count(*) filter (where pa.clasificacion = 1) || ', ' || count(*) filter (where "
                        "pa.clasificacion = 2) || ', ' || count(*) filter (where pa.clasificacion = 3) from prestamo p "
                        "join productoa pa on pa.clave = p.producto where p.estatus in (3, 6)")
            << "), cuotas "
            << Valor(c, "select count(*) from amortizacion") << ", abonos " << Valor(c, "select count(*) from abono")
            << ", avales " << Valor(c, "select count(*) from aval") << "\nMuestra: sucursal " << m.sucursal
            << " (prestamos " << Valor(c, "select count(*) from prestamo where sucursalid = " + m.sucursal)
            << "), fecha de corte " << m.fecha << " (" << m.mes << "/" << m.anio << ")\n";
  const int estado = ComparaPares(c, ParesCartera(c, m), 2.0, argc, argv);
  PQfinish(c);
  return estado;
}
