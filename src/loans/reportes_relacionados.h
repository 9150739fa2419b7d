// Two reports for the regulator over the loan portfolio:
//
// "Reporte de prestamos Relacionados" (Préstamos > Reportes): the related-party
// loans at a date, of one branch or of all ("<CONSOLIDADO>"), over
// rprestamosrelacionados (db/accounting/funciones/582_relacionados.sql). The
// table and "prestamosrelacionados.csv" carry ten columns; the PDF the first
// nine (not the common-risk group).
//
// "Reporte de riesgo comun" (Prevención > Reportes): the borrowers who share
// a common risk and each group's total, over rriesgocomun. The three columns
// are shown and exported as the database writes them.
//
// Nothing is asked until " F2-Actualizar"; the exports write the rows of the
// last refresh, the PDF's title its dates and branch.
#pragma once

#include "shell/reporte_frame.h"

class dlgRPrestamosRelacionados : public ReportFrame {
 public:
  explicit dlgRPrestamosRelacionados(wxWindow* parent);
  enum { kIdPDF = 10005, kIdCSV = 10006, kIdActualizar = 10007, kIdSucursal = 10008, kIdFecha = 10009,
         kIdAyuda = 10010 };
};

class dlgRRiesgoComun : public ReportFrame {
 public:
  explicit dlgRRiesgoComun(wxWindow* parent);
  enum { kIdPDF = 10005, kIdCSV = 10006, kIdActualizar = 10007, kIdSucursal = 10008, kIdFechaInicial = 10009,
         kIdFechaFinal = 10010, kIdAyuda = 10011 };
};
