// Prevención > Reportes > "Operaciones relevantes", "Operaciones
// inusuales" and "Operaciones preocupantes": the operations the institution
// reports to the authority for a branch (or all) and a range of dates, in
// the authority's 41 columns as the database composes them (ropr, ropi,
// ropp), their "|" export ("ropr.csv", "ropi.csv", "ropp.csv") and the
// authority's layout file (roprlayout, ropilayout, ropplayout), saved where
// the user chooses under a name made of the prevention parameters' keys and
// the end date.
//
// The three windows are one design: they differ only in their values
// (reportes_autoridad.cpp holds them as a table).
#pragma once

#include "shell/reporte_frame.h"

struct ReportesAutoridadIds {
  enum {
    kIdCsv = 10005,
    kIdLayout = 10006,
    kIdActualizar = 10007,
    kIdSucursal = 10008,
    kIdFechaInicial = 10009,
    kIdFechaFinal = 10010,
    kIdAyuda = 10011,
  };
};

class dlgROPI : public ReportFrame, public ReportesAutoridadIds {
 public:
  explicit dlgROPI(wxWindow* parent);
};

class dlgROPP : public ReportFrame, public ReportesAutoridadIds {
 public:
  explicit dlgROPP(wxWindow* parent);
};

class dlgROPR : public ReportFrame, public ReportesAutoridadIds {
 public:
  explicit dlgROPR(wxWindow* parent);
};
