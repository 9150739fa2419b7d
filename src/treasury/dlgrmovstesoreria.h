// "Reporte de movimientos bancarios": the movements of one bank account in
// a year and month (rmovstesoreria; month 0, the whole year), each with
// the balance before it, its deposit or withdrawal and the balance after
// it, by date or with the cheques first by their number; exported as
// "movstesoreria.pdf" and "movstesoreria.csv".
//
// The account is the one chosen in the list (its ledger account is sent),
// even when two bank accounts share a number. The exports write the rows
// of the last fill, and the PDF's title names that fill's account, year,
// month and branch, not the boxes as they were edited since; with no rows
// they write nothing and say so.
#pragma once

#include "shell/reporte_frame.h"

class dlgRMovsTesoreria : public ReportFrame {
 public:
  explicit dlgRMovsTesoreria(wxWindow* parent);

  enum { kIdEtiqueta = 10004, kIdPDF = 10005, kIdCSV = 10006, kIdActualizar = 10007, kIdSucursal = 10008,
         kIdCuenta = 10009, kIdAyuda = 10010, kIdOrden = 10011, kIdEjercicio = 10012, kIdPeriodo = 10013 };

  // The title of the last fill's rows: "MOVIMIENTOS BANCARIOS %s (%i - %i) %s".
  wxString titulo;

  void Exporta(bool pdf);

 protected:
  SqlCall Call() override;
};
