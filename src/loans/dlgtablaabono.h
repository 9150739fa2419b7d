// "Tabla de amortizaciones": the payment table of one loan as the database
// works it out today (stablaabono): per instalment its number, due date,
// capital, interest, default interest owed, IVA, total, status, days late
// and last payment date. Read-only; the payment window opens it with the
// chosen loan. A failed query says so and leaves the table empty.
#pragma once

#include <wx/dialog.h>

class TableControl;
class wxToolBar;

class dlgTablaAbono : public wxDialog {
 public:
  dlgTablaAbono(wxWindow* parent, int prestamoId);

  enum { kColNumero = 0, kColFecha, kColCapital, kColInteres, kColMoratorio, kColIva, kColTotal,
         kColEstatus, kColDias, kColFechaPago };

  wxToolBar* barra = nullptr;
  TableControl* grid = nullptr;
  int prestamoId;

  void LlenaGrid();
};
