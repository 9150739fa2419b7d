// The compliance officer's analysis of the alerts (Prevención > "Analisis de
// Alertas"): dlgAnalisisAlertas lists the alerts that operations of a branch
// (or of all of them) raised between two dates, each with the receipt
// (folio and series) of the operation behind it (sanalisisalertas), and
// exports the list as "analisisalertas.pdf" and "analisisalertas.csv". It
// asks nothing of the server until the first refresh and writes nothing.
#pragma once

#include "shell/reporte_frame.h"

class dlgAnalisisAlertas : public ReportFrame {
 public:
  enum {
    kIdPdf = 10005,
    kIdCsv = 10006,
    kIdActualizar = 10007,
    kIdSucursal = 10008,
    kIdFechaInicial = 10009,
    kIdFechaFinal = 10010,
    kIdAyuda = 10011,
  };
  explicit dlgAnalisisAlertas(wxWindow* parent);
};
