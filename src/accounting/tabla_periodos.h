// The tick table of branch periods that the period, exercise-closing and
// accrual windows share: one row per period of a branch (its id, name,
// period id, exercise, month and status) with a tick box in the last
// column. The ticked rows are read when a command runs, each with its own
// branch, exercise and month as listed: what the boxes above the table say
// by then never reaches a row.
#pragma once

#include <vector>
#include <wx/string.h>

#include "data/db.h"

class TableControl;
class wxWindow;

// The columns, as the period functions return them (speriodos,
// speriodocierreejercicio): branch id, branch name, period id, exercise,
// month and 1 open / 0 closed; the last one is the tick.
enum ColumnaPeriodo {
  kColPeriodoSucursalId = 0,
  kColPeriodoSucursal,
  kColPeriodoId,
  kColPeriodoEjercicio,
  kColPeriodoMes,
  kColPeriodoEstatus,
  kColPeriodoMarca
};

// The table, 530 x 300 at first: the ids hidden, the tick column titled
// `tituloMarca`, the titles of the other columns with `alineacion`
// (wxALIGN_LEFT or wxALIGN_CENTRE). Nothing in it is typed.
TableControl* CreaTablaPeriodos(wxWindow* padre, const wxString& tituloId, const wxString& tituloMarca,
                                int alineacion);

// Refills the table from the rows of `llamada` (traced bare), every tick
// off, the status shown as "ABIERTO" (1), "SIN ABRIR" (-1: a month the
// branch has not opened) or "CERRADO" (anything else). A call the server
// refuses leaves the table empty and says so in an "Error" box over
// `ventana`: an empty table never stands for a failed query.
void LlenaTablaPeriodos(TableControl* tabla, const SqlCall& llamada, wxWindow* ventana);

// A ticked row as it is listed when the command reads it.
struct PeriodoMarcado {
  int fila;
  int sucursalid;
  int ejercicio;
  int periodo;
};
// The ticked rows, top to bottom; each one's "*" read is traced ("1"/"0").
std::vector<PeriodoMarcado> PeriodosMarcados(const TableControl* tabla);

// The number typed in an exercise or month box; an "Error" box over
// `ventana` naming the text when it is not a whole number (false, `valor`
// left alone). An empty box is 0.
bool EnteroDeCaja(wxWindow* ventana, const wxString& texto, int& valor);
