// Bonuses (Cobranza > Reportes > Bonificaciones): the loan payments on which
// interest or default interest was waived, of a period, a branch or all, a
// range of member keys and one collector or all (rbonificaciones composes
// every figure, the sub-totals by group when "Agrupar" is ticked and the
// TOTAL line). The PDF ("bonificaciones.pdf", landscape) and the "|" file
// ("bonificaciones.csv") carry all 15 columns.
#pragma once

#include "shell/reporte_frame.h"

class dlgRBonificaciones : public ReportFrame {
 public:
  explicit dlgRBonificaciones(wxWindow* parent);
  enum { kIdPDF = 10005, kIdCSV = 10006, kIdActualizar = 10007, kIdSucursal = 10008, kIdGestor = 10009,
         kIdDeLaClave = 10010, kIdALaClave = 10011, kIdFechaInicial = 10012, kIdFechaFinal = 10013,
         kIdAgrupar = 10014, kIdAyuda = 10015 };
};
