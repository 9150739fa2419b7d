// "Estado de la Entidad": for one branch or all ("<CONSOLIDADO>", 0), an
// exercise and a period, every account restadoentidad gives with its
// charges and credits of the period and to date, exported to
// "estadoentidad.pdf" (titled with the last refresh's filters) and
// "estadoentidad.csv". "Socios" makes the members' report of the filters
// as they stand: the pie chart "clientes.png" of the members by the state
// of their loans (sdistribucionclientes: Atrasado, Pagado, Vencido), then
// "informesocios.pdf" from the markup finformeclientesxml composes, which
// shows the chart. A chart that could not be drawn stops the report with
// an "Error" box: the markup would print the page without it.
#pragma once

#include "shell/reporte_frame.h"

class dlgREstadoEntidad : public ReportFrame {
 public:
  explicit dlgREstadoEntidad(wxWindow* parent);

  enum { kIdSucursal = 10005, kIdPdf, kIdSocios, kIdCsv, kIdActualizar, kIdEjercicio, kIdPeriodo };
  enum Columna { kCuenta, kNombre, kCargos, kAbonos, kCargosAcumulados, kAbonosAcumulados };

  // The calls of the members' report for the filters as they are now:
  // branch, exercise and period (AppError for a number mistyped).
  SqlCall LlamadaDistribucion() const;
  SqlCall LlamadaInforme() const;

  // Draws "clientes.png" from the members' distribution, after removing
  // the old one; AppError when the call fails or no picture was written.
  void DibujaGrafica();
};
