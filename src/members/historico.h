// "Historico de movimientos": every movement of one member (savings
// deposits and withdrawals, loan payments) with a last "TOTAL" row. It opens
// with the whole history; " F2-Actualizar" narrows it to the chosen branch
// ("<CONSOLIDADO>": all) and dates. " PDF" prints what is shown under the
// member's key and name; " CSV" writes it as "|" text (ISO-8859-1).
#pragma once

#include "shell/report.h"
#include "shell/reporte_frame.h"

class dlgHistoricoCliente : public ReportFrame {
 public:
  dlgHistoricoCliente(wxWindow* parent, long clienteId);

  enum { kIdActualizar = 7, kIdPdf = 2, kIdCsv = 3, kIdFechaInicial = 4, kIdFechaFinal = 5, kIdSucursal = 6 };

  long clienteId;
  // The heading block of the PDF: "CLAVE:" and "NOMBRE:" with the member's
  // key and name, read when the window opens.
  ReportRows encabezado;
  // False until the first " F2-Actualizar": the fill shows the whole history.
  bool porRango = false;

  void OnPdfHistorico();

 protected:
  SqlCall Call() override;
};
