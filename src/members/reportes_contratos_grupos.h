// Two lists of Promoción > Reportes, each over one stored function:
//
// "Reporte de contratos": the members' savings and investment contracts of
// a branch (or all, "<CONSOLIDADO>"), a range of member keys, a promoter and
// a contract status, over rcontratos (db/savings/funciones/
// 654_contratos_grupos.sql). Both key boxes have their "Buscar" tool; the
// list sends the keys as typed. PDF "rcontratos.pdf" (landscape) and "|"
// file "contratos.csv".
//
// "Reporte de grupos": the solidarity groups of a branch, or of all with a
// SUB-TOTAL line per branch, and the TOTAL line, over rgrupos. PDF
// "grupos.pdf" (portrait; the SUB-TOTAL lines and the last line in bold)
// and "|" file "grupos.csv".
//
// Nothing is asked until " F2-Actualizar"; the exports write the rows of
// the last refresh.
#pragma once

#include "shell/reporte_frame.h"

class dlgRContratos : public ReportFrame {
 public:
  explicit dlgRContratos(wxWindow* parent);
  enum { kIdPDF = 10005, kIdCSV = 10006, kIdActualizar = 10007, kIdSucursal = 10008, kIdPromotor = 10009,
         kIdEstatus = 10010, kIdDeLaClave = 10011, kIdALaClave = 10012, kIdAyuda = 10013 };
};

class dlgRGrupos : public ReportFrame {
 public:
  explicit dlgRGrupos(wxWindow* parent);
  enum { kIdPDF = 10005, kIdCSV = 10006, kIdActualizar = 10007, kIdSucursal = 10008, kIdAyuda = 10009 };
};
