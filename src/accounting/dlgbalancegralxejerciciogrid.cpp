#include "accounting/dlgbalancegralxejerciciogrid.h"

#include <vector>

#include "accounting/balance_celdas.h"

dlgBalanceGralxEjercicioGrid::dlgBalanceGralxEjercicioGrid(wxWindow* parent)
    : EstadoPorEjercicio(parent, {"Balance General x Ejercicio", 60907, "balance_ejercicio",
                                  "BALANCE x EJERCICIO %i - %s"}) {}

SqlCall dlgBalanceGralxEjercicioGrid::Call() {
  return Sql("select * from rbalancexejercicio(%i,%i,%i);", Shown().branchId, Ejercicio(), Miles());
}

// The lines and their January amounts come first (texto, importe, clave);
// then every further period, 2 to 13, brings (importe, clave) of its own.
// Each amount goes to the line of its key: a period may list its lines in
// another order, leave one out (its cell stays empty) or bring a key the
// lines lack (left out). All 13 calls use the filters of this refresh; if
// any fails the frame shows the server's sentence and empties the table, so
// the rows are built apart and reach it only when every call came back.
void dlgBalanceGralxEjercicioGrid::LoadRows(PGresult*& result) {
  const int n = PQntuples(result);
  LineasPorClave lineas;
  std::vector<wxArrayString> filas;
  filas.reserve(static_cast<size_t>(n));
  for (int r = 0; r < n; ++r) {
    lineas.Agrega(CellText(r, 2, result));
    wxArrayString fila(static_cast<size_t>(kColCierre + 1), wxString());
    fila[kColTexto] = CellString(r, 0, result);
    fila[1] = TextoImporteBalance(CellText(r, 1, result));
    filas.push_back(fila);
  }
  for (int periodo = 2; periodo <= kColCierre; ++periodo) {
    const int m = ExecRead(Sql("select * from rbalance_sdoperiodo(%i,%i,%i,%i);", Shown().branchId, Ejercicio(),
                               periodo, Miles()),
                           Echo::Bare);
    for (int r = 0; r < m; ++r) {
      const int linea = lineas.Linea(CellText(r, 1));
      if (linea >= 0) filas[static_cast<size_t>(linea)][static_cast<size_t>(periodo)] = TextoImporteBalance(CellText(r, 0));
    }
  }
  MuestraLineas(*this, filas);
}
