// The insurer's listings (Préstamos > Reportes > Reportes Aseguradora),
// over the functions of db/loans/funciones/616_aseguradora.sql:
//   dlgPrestamosAsegFecha    the insured loans at a date, with what each
//                            owes (rprestamosaseguradorafecha);
//   dlgPrestamosAseguradora  the borrowers of the loans delivered over a
//                            period, narrowed by promoter, product and status,
//                            with their holdings and their loan's balance
//                            (rprestamosaseguradora).
// Both are one report (ReporteAseguradora): refresh and "|" file, no PDF, and
// both write their rows to "prestamosaseguradora.csv": the last export of
// either is what the file holds. A date the server leaves empty (a birth
// date not captured) shows as one blank.
#pragma once

#include <vector>

#include "shell/reporte_frame.h"

class ReporteAseguradora : public ReportFrame {
 public:
  enum {
    kIdCSV = 10006, kIdActualizar = 10007, kIdSucursal = 10008, kIdPromotor = 10009, kIdProducto = 10010,
    kIdEstatus = 10011, kIdFechaInicial = 10012, kIdFecha = 10013, kIdAyuda = 10014
  };

 protected:
  ReporteAseguradora(wxWindow* parent, ReportDefinition definition, std::vector<int> fechas);
  void LoadRows(PGresult*& result) override;

 private:
  std::vector<int> fechas_;  // the date columns
};

class dlgPrestamosAsegFecha : public ReporteAseguradora {
 public:
  explicit dlgPrestamosAsegFecha(wxWindow* parent);
};

class dlgPrestamosAseguradora : public ReporteAseguradora {
 public:
  explicit dlgPrestamosAseguradora(wxWindow* parent);
};
