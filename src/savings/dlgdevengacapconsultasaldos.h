// "Devengamiento de captación": the interest one savings contract has
// accrued, month by month (sdevengacapconsultasaldos): the last day counted,
// the average balance and the interest. Opened by the balance inquiry on the
// contract chosen there; it only reads.
#pragma once

#include <wx/dialog.h>

class TableControl;

class dlgDevengaCapConsultaSaldos : public wxDialog {
 public:
  dlgDevengaCapConsultaSaldos(wxWindow* parent, long contratoId);
  long contratoId;
  TableControl* grid = nullptr;
  void FillGrid();
};
