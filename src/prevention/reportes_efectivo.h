// Prevención > Reportes: the members' cash operations the prevention rules
// watch ("Efectivo fisicas y morales 300,000.00 y 500,000.00", "... mayor a
// 1,000,000.00", "... moneda extranjera": refectivopfpld,
// refectivopfpldmayor, refectivopfpldext) and the loan recoveries by how
// they were paid ("Recuperacion PLD": rrecuperacionpld), for a branch (or
// all) and a range of dates, each with its "|" export.
//
// The three cash windows are one design and differ only in their values;
// the recovery window shares their ids and tools.
#pragma once

#include "shell/reporte_frame.h"

struct ReportesEfectivoIds {
  enum {
    kIdCsv = 10005,
    kIdActualizar = 10006,
    kIdSucursal = 10007,
    kIdFechaInicial = 10008,
    kIdFechaFinal = 10009,
    kIdAyuda = 10010,
  };
};

class dlgREfectivoPFPLD : public ReportFrame, public ReportesEfectivoIds {
 public:
  explicit dlgREfectivoPFPLD(wxWindow* parent);
};

class dlgREfectivoPFPLDMayor : public ReportFrame, public ReportesEfectivoIds {
 public:
  explicit dlgREfectivoPFPLDMayor(wxWindow* parent);
};

class dlgREfectivoPFPLDExt : public ReportFrame, public ReportesEfectivoIds {
 public:
  explicit dlgREfectivoPFPLDExt(wxWindow* parent);
};

class dlgRRecuperacionPLD : public ReportFrame, public ReportesEfectivoIds {
 public:
  explicit dlgRRecuperacionPLD(wxWindow* parent);
};
