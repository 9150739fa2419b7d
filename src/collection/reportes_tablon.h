// Notice-board report (Cobranza > Reportes > Tablon Avisos): the notices
// left on the members' files in a period, of one branch or all, a range of
// member keys, one gestor of the login branch or all and one notice type or
// all (rtablonavisos composes every row). The PDF ("tablonavisos.pdf",
// portrait) fits the page and wraps the notice texts; the "|" file
// ("tablonavisos.csv") keeps each notice on one line.
#pragma once

#include "shell/reporte_frame.h"

class dlgRTablonAvisos : public ReportFrame {
 public:
  explicit dlgRTablonAvisos(wxWindow* parent);
  enum { kIdPDF = 10005, kIdCSV = 10006, kIdActualizar = 10007, kIdSucursal = 10008, kIdGestor = 10009,
         kIdFechaInicial = 10010, kIdFechaFinal = 10011, kIdDeLaClave = 10012, kIdALaClave = 10013,
         kIdAyuda = 10014, kIdTipo = 10015 };
};
