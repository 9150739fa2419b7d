// What the two movement auxiliaries share ("Auxiliar de Movimientos" and
// "Auxiliar de Movimientos para Auditoria"): the same filters, laid out
// alike (the branch; the initial and final accounts, each with its search
// tool; the initial and final dates), and the same reading of them at each
// refresh: the branch's id (0 for "<CONSOLIDADO>"), the accounts up to
// their first blank, the dates as yyyy-mm-dd.
//
// Both write "auxiliarmovimientos.csv" (each export replaces the other's).
// The exports and the PDF's title name the filters of the last refresh,
// not what the boxes say since.
#pragma once

#include "shell/reporte_frame.h"

class AuxiliarMovimientos : public ReportFrame {
 public:
  enum { kIdSucursal = 10005, kIdCuentaInicial = 10006, kIdCuentaFinal = 10007, kIdPDF = 10008,
         kIdCSV = 10009, kIdActualizar = 10010, kIdFechaInicial = 10011, kIdFechaFinal = 10012,
         kIdBuscarInicial = 10013, kIdBuscarFinal = 10014 };

  // The file both windows export to.
  static constexpr const char* kArchivoCsv = "auxiliarmovimientos.csv";

  // The refresh tool and the "|" export, with these windows' ids.
  static ReportTool Actualizar();
  static ReportTool Csv();

 protected:
  // `definition` without filters: they are added here.
  AuxiliarMovimientos(wxWindow* parent, ReportDefinition definition);

  // The refresh's call: `formato` filled with the branch id, the initial
  // and final accounts and the initial and final dates, as this refresh
  // read them.
  SqlCall Llamada(const char* formato);
};
