// Two loan listings of Préstamos > Reportes, on the report frame, each
// with its table and its "|" file (no PDF):
//   * dlgRAsegImbursa "Reporte de préstamos para aseguradora imbursa": the
//     borrowers of the portfolio of a branch (or of all, "<CONSOLIDADO>")
//     at a date, with their holdings by kind of savings product and their
//     loans' balance, for the insurer Imbursa (rasegimbursa), written to
//     "asegimbursa.csv";
//   * dlgRAvales "Reporte de avales": the guarantors of the loans of a
//     branch in the portfolio today, with their address, telephones,
//     household and income (ravales), written to "avales.csv".
// Both functions are in db/loans/funciones/650_asegimbursa_avales.sql.
#pragma once

#include "shell/reporte_frame.h"

class dlgRAsegImbursa : public ReportFrame {
 public:
  explicit dlgRAsegImbursa(wxWindow* parent);
  enum { kIdCSV = 10006, kIdActualizar = 10007, kIdSucursal = 10008, kIdFecha = 10010, kIdAyuda = 10011 };
};

class dlgRAvales : public ReportFrame {
 public:
  explicit dlgRAvales(wxWindow* parent);
  enum { kIdCSV = 10006, kIdActualizar = 10007, kIdSucursal = 10008, kIdAyuda = 10009 };
};
