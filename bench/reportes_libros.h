// The accounting reports at a cooperative's month end: the trial balance
// of a month and of the exercise's closing, the general ledger of an
// account for the year, the balance sheet and the income statement, each
// as its window sends it, beside a plain set-based select of the same
// figures, on a sample picked from the books' data (bench/datos_libros.sql).
#pragma once

#include <libpq-fe.h>

#include <string>
#include <vector>

#include "llamadas.h"

// The sample: the last exercise with a closing, its branch with the most
// lines, that branch's busiest month and its busiest afectable account.
struct MuestraLibros {
  std::string ejercicio, sucursal, mes, cuenta;
};

MuestraLibros EligeMuestraLibros(PGconn* c);
std::vector<Par> ParesLibros(PGconn* c, const MuestraLibros& m);
std::vector<Par> ParesLibros(PGconn* c);
