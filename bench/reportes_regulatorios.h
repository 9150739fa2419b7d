// The reports for outside bodies and for the prevention desk at the size of
// a real cooperative: the members' deposits of a quarter for the supervisor
// (R08 D0841 and its SITI file), the cash operations and the alerts of a
// month, one member's loan statement and the share capital of a month, each
// as the windows send them beside a plain set-based select of the same rows
// and columns, on a sample picked from the data.
#pragma once

#include <libpq-fe.h>

#include <string>
#include <vector>

#include "llamadas.h"

// The sample: the busiest branch, the month before the current one, the
// last quarter closed before it, and a member of that branch with a loan in
// force and the most payments, with the loan's delivery day.
struct MuestraRegulatoria {
  std::string sucursal, anio, mes, anioTrimestre, trimestre, clave, prestamoid, entrega, hoy;
};

MuestraRegulatoria EligeMuestraRegulatoria(PGconn* c);
std::vector<Par> ParesRegulatorios(PGconn* c);
