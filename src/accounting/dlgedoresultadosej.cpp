#include "accounting/dlgedoresultadosej.h"

#include <vector>

#include "accounting/balance_celdas.h"

dlgEdoResultadosEj::dlgEdoResultadosEj(wxWindow* parent)
    : EstadoPorEjercicio(parent, {"Estado de Resultados x Ejercicio", 60909, "edoresultados_ej",
                                  "ESTADO DE RESULTADOS x EJERCICIO %i - %s"}) {}

SqlCall dlgEdoResultadosEj::Call() {
  return Sql("select * from redoresultados_ej(%i,%i,%i);", Shown().branchId, Ejercicio(), Miles());
}

// The result (texto, importe, clave, periodo) lists the statement's lines
// once for each period, 1 to 13. The lines, their texts and order, are
// those of period 1; every amount goes to the line of its key in the
// column of its period, whatever order the rows come in. A heading's
// amount is NULL and its cells stay blank; a period outside 1 to 13 or a
// key the lines lack is left out, and a period that leaves a line out
// leaves its cell blank.
void dlgEdoResultadosEj::LoadRows(PGresult*& result) {
  enum { kTexto, kImporte, kClave, kPeriodo };
  const int n = PQntuples(result);
  LineasPorClave lineas;
  std::vector<wxArrayString> filas;
  for (int r = 0; r < n; ++r) {
    if (CellInt(r, kPeriodo, result) != 1) continue;
    lineas.Agrega(CellText(r, kClave, result));
    wxArrayString fila(static_cast<size_t>(kColCierre + 1), wxString());
    fila[kColTexto] = CellString(r, kTexto, result);
    filas.push_back(fila);
  }
  for (int r = 0; r < n; ++r) {
    const int periodo = CellInt(r, kPeriodo, result);
    if (periodo < 1 || periodo > kColCierre) continue;
    const int linea = lineas.Linea(CellText(r, kClave, result));
    if (linea >= 0)
      filas[static_cast<size_t>(linea)][static_cast<size_t>(periodo)] =
          TextoImporteBalance(CellText(r, kImporte, result));
  }
  MuestraLineas(*this, filas);
}
