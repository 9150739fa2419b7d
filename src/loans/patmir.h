// "Reporte patmir" (Préstamos > Reportes > Patmir): the members registered
// over a range of dates, of one branch or of all ("<CONSOLIDADO>"), narrowed
// by a range of member keys (each box with its search tool), a promoter and
// "graduated" members only (share capital complete), in the programme's 42
// columns (rpatmir, db/accounting/funciones/580_patmir.sql).
//
// " CSV" writes the rows to "patmir.csv" ("|", all 42 columns); " LAYOUT"
// saves the programme's layout file, which the database composes
// (rpatmirlayout: the first 41 columns, quoted where a field holds a comma
// or a quote), where the user chooses. Both name what the last refresh
// showed: the layout is asked with the last refresh's filters, not with
// what the controls say since (before any refresh, with the controls').
#pragma once

#include "shell/reporte_frame.h"

class dlgRPatmir : public ReportFrame {
 public:
  explicit dlgRPatmir(wxWindow* parent);
  enum { kIdCSV = 10006, kIdActualizar = 10007, kIdSucursal = 10008, kIdFechaInicial = 10009,
         kIdFechaFinal = 10010, kIdAyuda = 10011, kIdPromotor = 10012, kIdGraduados = 10013,
         kIdLayout = 10014, kIdDeLaClave = 10015, kIdALaClave = 10016 };

  // The layout's call: the last refresh's filters (the controls' before any).
  SqlCall LlamadaLayout() const;
};
