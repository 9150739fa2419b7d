// The books at the size of a real cooperative: the trial balance of a month
// and of the closing, the general ledger of an account, the balance sheet
// and the income statement, each call timed on a year of journal lines
// beside a plain set-based select of the same figures, with their ratio
// (goal: at most 2); then the plan of every call, checked for sequential
// scans of the large tables.
//
// Run it through scripts/bench, which loads the large data
// (bench/datos_grandes.sql, bench/datos_dinero.sql and bench/datos_libros.sql)
// and names the database in VESKO_BENCH_DB. The figures go to standard
// error.
#include <libpq-fe.h>

#include <cstdlib>
#include <iostream>
#include <string>

#include "comparacion.h"
#include "reportes_libros.h"

int main(int argc, char** argv) {
  std::string base;
  PGconn* c = ConectaBench(base);
  if (!c) return 1;
  // The books' data is there when an exercise is closed with a year of lines.
  const MuestraLibros m = EligeMuestraLibros(c);
  const std::string delEjercicio =
      m.ejercicio.empty() ? "0"
                          : Valor(c, "select count(*) from movipoliza m join periodo pe on pe.periodoid = m.periodoid "
                                     "where pe.ejercicio = " + m.ejercicio);
  if (std::atol(delEjercicio.c_str()) < 100000) {
    std::cerr << "la base " << base << " no tiene los datos de los libros (bench/datos_libros.sql)\n";
    PQfinish(c);
    return 1;
  }
  std::cerr << "Base " << base << ": lineas " << Valor(c, "select count(*) from movipoliza") << " (del ejercicio "
            << m.ejercicio << ": " << delEjercicio << "), polizas " << Valor(c, "select count(*) from poliza") << ", cuentas "
            << Valor(c, "select count(*) from catalogo") << " (afectables "
            << Valor(c, "select count(*) from catalogo where tipo = 1") << ")\nMuestra: ejercicio " << m.ejercicio
            << ", sucursal " << m.sucursal << " ("
            << Valor(c, "select count(*) from movipoliza where sucursalid = " + m.sucursal) << " lineas), mes "
            << m.mes << ", cuenta " << m.cuenta << "\n";
  const int estado = ComparaPares(c, ParesLibros(c, m), 2.0, argc, argv);
  PQfinish(c);
  return estado;
}
