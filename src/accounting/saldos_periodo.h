// What the reports of the accounts' balances at the end of a period share
// ("Reporte de saldos de cuentas", "R01A0111 Catalogo minimo"): the branch,
// exercise and period filters, the refresh, PDF and CSV tools (ids 0, 1,
// 2), the three columns (account, name, final balance in red below zero)
// and the double click that opens an account's ledger for the exercise,
// period and branch of the last refresh.
#pragma once

#include <wx/grid.h>

#include "shell/reporte_frame.h"

namespace saldos_periodo {

enum { kIdActualizar = 0, kIdPdf = 1, kIdCsv = 2 };
enum Columna { kCuenta, kNombre, kSaldoFinal };

// The shared part of the definition; the window adds its call, files and
// PDF layout.
ReportDefinition Definicion(const wxString& titulo, int idSucursal, int idEjercicio, int idPeriodo);

// The ledger of the double-clicked row's account, modal; nothing on a row
// without an account (a sub-total, the totals) or outside the rows.
void AbreAuxiliar(ReportFrame& f, wxGridEvent& event, int idEjercicio, int idPeriodo);

}  // namespace saldos_periodo
