// "Reporte de Diario": the lines of the journal entries dated in a range,
// of one branch or of all ("<CONSOLIDADO>"), of one entry type or all
// ("<TODAS>") and of one series or all (the series box left empty), as
// rdiario lists them, entry by entry: number, series, type, date, account
// and its name, debit, credit and the line's concept. The rows of the last
// refresh go to "reportediario.pdf" (titled with that refresh's dates and
// branch) and "reportediario.csv"; F1 shows the report's help.
//
// rdiario closes the lines with its own totals line (no entry, no date,
// "TOTALES" and the sums of the debits and credits): the PDF rules it off
// in bold. A line without a date shows a single blank in its place.
#pragma once

#include "shell/reporte_frame.h"

class dlgReporteDiario : public ReportFrame {
 public:
  explicit dlgReporteDiario(wxWindow* parent);

  enum { kIdSucursal = 10005, kIdTipo, kIdPdf, kIdCsv, kIdActualizar, kIdFechaInicial, kIdFechaFinal, kIdAyuda,
         kIdSerie };
  enum Columna { kNoPoliza, kSerie, kTipo, kFecha, kCuenta, kNombre, kDebe, kHaber, kConcepto };

 protected:
  void LoadRows(PGresult*& result) override;
};
