// The loan portfolio's reports at the size of a real cooperative: the
// portfolio by arrears buckets and the state of the portfolio, the loan
// balances, the loan-loss reserve and the credit bureau's files of persons
// and of companies, each as the window sends it beside a plain set-based
// select of the same rows and columns, on a sample picked from the data.
#pragma once

#include <libpq-fe.h>

#include <string>
#include <vector>

#include "llamadas.h"

// The sample: the branch with the most loans in force, and the last day of
// the month before the current one (its year and month for the monthly
// sheets), the cut-off a month's reports and bureau files are made at.
struct MuestraCartera {
  std::string sucursal, fecha, anio, mes;
};

MuestraCartera EligeMuestraCartera(PGconn* c);
std::vector<Par> ParesCartera(PGconn* c, const MuestraCartera& m);
// The sample picked from the data, then its pairs.
std::vector<Par> ParesCartera(PGconn* c);
