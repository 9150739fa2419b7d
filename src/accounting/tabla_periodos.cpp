/*
 * Creates, fills and reads back a grid of branch periods whose last column is a tick box. One
 * column order ties the three steps together: rows are added in the order of the titles, and the
 * ticked ones are read by their ColumnaPeriodo positions. A separate helper turns typed text into
 * a whole number and reports a failure on screen instead of throwing.
 */
#include "tabla_periodos.h"

#include <wx/msgdlg.h>

#include "data/text.h"
#include "table/table_control.h"

TableControl* CreaTablaPeriodos(wxWindow* padre, const wxString& tituloId, const wxString& tituloMarca,
                                int alineacion) {
  std::vector<TableColumn> columnas = {
      {tituloId, -1},      {"Sucursal", 100}, {"PeriodoID", -1},
      {"Ejercicio", 100},  {"Periodo", 100},  {"Estatus", 100},
      {tituloMarca, 100, CellKind::Check}};
  // Stops short of the tick column, which keeps its own alignment.
  for (int c = 0; c < kColPeriodoMarca; ++c) columnas[static_cast<size_t>(c)].align = alineacion;
  auto* tabla = new TableControl(padre, wxID_ANY, wxSize(530, 300), columnas);
  tabla->EnableEditing(false);
  return tabla;
}

void LlenaTablaPeriodos(TableControl* tabla, const SqlCall& llamada, wxWindow* ventana) {
  TableModel& m = tabla->Model();
  m.Empty();
  try {
    const int n = ExecRead(llamada, Echo::Bare);
    for (int i = 0; i < n; ++i)
      m.AddRow({CellString(i, 0), CellString(i, 1), CellString(i, 2), CellString(i, 3), CellString(i, 4),
                CellInt(i, 5) == 1 ? "ABIERTO" : CellInt(i, 5) == -1 ? "SIN ABRIR" : "CERRADO", "0"});
    ClearResult();
  } catch (const AppError& e) {
    ClearResult();
    // Emptied before the message box opens, since the box runs its own event loop and the grid may
    // repaint meanwhile.
    m.Empty();
    wxMessageBox(e.Message(), "Error", wxOK | wxICON_ERROR, ventana);
  }
  tabla->ForceRefresh();
}

std::vector<PeriodoMarcado> PeriodosMarcados(const TableControl* tabla) {
  std::vector<PeriodoMarcado> marcados;
  const TableModel& m = tabla->Model();
  for (int fila = 0; fila < m.RowCount(); ++fila) {
    const bool marcada = m.Checked(fila, kColPeriodoMarca);
    TraceLine(marcada ? "1" : "0");
    if (!marcada) continue;
    // `fila` is a position in the table as it stands now, so a refill makes it stale.
    marcados.push_back({fila, static_cast<int>(m.Integer(fila, kColPeriodoSucursalId)),
                        static_cast<int>(m.Integer(fila, kColPeriodoEjercicio)),
                        static_cast<int>(m.Integer(fila, kColPeriodoMes))});
  }
  return marcados;
}

bool EnteroDeCaja(wxWindow* ventana, const wxString& texto, int& valor) {
  try {
    // Bad text throws before the assignment happens, which is what keeps `valor` unchanged.
    valor = static_cast<int>(ParseIntegerChecked(texto));
    return true;
  } catch (const AppError& e) {
    wxMessageBox(e.Message(), "Error", wxOK | wxICON_ERROR, ventana);
    return false;
  }
}
