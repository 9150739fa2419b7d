// Figure validation (Contabilidad > Reportes auxiliares > Validacion de
// cifras): for one branch or every branch ("<CONSOLIDADO>"), an exercise
// and a month, one row per concept with the balances of the six months
// ending at that month, its budget and the variation, as rvalidacioncifras
// writes them (nine texts, shown, printed and exported unchanged). The PDF
// is "validacioncifras.pdf", the "|" file "validacioncifras.csv".
#pragma once

#include "shell/reporte_frame.h"

class dlgRValidacionCifras : public ReportFrame {
 public:
  explicit dlgRValidacionCifras(wxWindow* parent);
  // The year and month boxes carry ids of their own so that each is read
  // apart (the labels keep the toolkit's).
  enum { kIdSucursal = 10005, kIdPDF = 10006, kIdCSV = 10007, kIdActualizar = 10008, kIdEjercicio = 10011,
         kIdPeriodo = 10012 };
};
