// The reports for the supervisor and the prevention desk at the size of a
// real cooperative: the members' deposits of a quarter with its SITI file,
// the month's relevant cash operations and alerts, one member's loan
// statement and the month's share capital, each call timed on the large
// demo data beside a plain set-based select of the same rows (goal: at most
// 2), then the plan of every call checked for sequential scans of the large
// tables.
//
// Run it through scripts/bench, which loads bench/datos_dinero.sql and
// bench/datos_prevencion.sql and names the database in VESKO_BENCH_DB; or
// by hand with the libpq variables of a server holding them. The figures
// go to standard error.
#include <libpq-fe.h>

#include <cstdlib>
#include <iostream>
#include <string>

#include "comparacion.h"
#include "llamadas.h"
#include "reportes_regulatorios.h"

int main(int argc, char** argv) {
  std::string base;
  PGconn* c = ConectaBench(base);
  if (!c) return 1;
  if (std::atol(Valor(c, "select count(*) from alertapld").c_str()) < 1000) {
    std::cerr << "la base " << base << " no tiene los datos de prevencion (bench/datos_prevencion.sql)\n";
    PQfinish(c);
    return 1;
  }
  const MuestraRegulatoria m = EligeMuestraRegulatoria(c);
  std::cerr << "Base " << base << ": socios " << Valor(c, "select count(*) from cliente") << ", contratos "
            << Valor(c, "select count(*) from contrato") << ", movimientos "
            << Valor(c, "select count(*) from movimientoahorro") << ", prestamos "
            << Valor(c, "select count(*) from prestamo") << ", abonos " << Valor(c, "select count(*) from abono")
            << ", tabulacion " << Valor(c, "select count(*) from tabulacion") << "\nPrevencion: perfiles "
            << Valor(c, "select count(*) from clientepld") << ", alertas " << Valor(c, "select count(*) from alertapld")
            << ", lista " << Valor(c, "select count(*) from listapld") << ", relacionados "
            << Valor(c, "select count(*) from relacionado") << ", tipos de cambio "
            << Valor(c, "select count(*) from tipocambio") << ", cursos " << Valor(c, "select count(*) from cursopld")
            << "\nMuestra: sucursal " << m.sucursal << ", mes " << m.mes << "/" << m.anio << ", trimestre "
            << m.trimestre << "/" << m.anioTrimestre << ", socio " << m.clave << ", prestamo " << m.prestamoid
            << " (entregado " << m.entrega << ")\n";
  const int estado = ComparaPares(c, ParesRegulatorios(c), 2.0, argc, argv);
  PQfinish(c);
  return estado;
}
