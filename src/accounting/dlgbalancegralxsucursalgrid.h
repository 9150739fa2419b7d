// "Reporte de balance general por sucursal": the balance sheet of one
// exercise and period side by side for every active branch: one row per
// balance-sheet line and a column per branch. The columns are the active
// branches when the window opens (a branch activated or deactivated later
// shows after reopening it); the exports title their columns with those
// same names. rbalancexsuc returns one group of lines per active branch;
// each amount is placed by its branch id and its line's key, so a group
// of a branch without a column is left out and a column whose branch sent
// nothing stays empty. "En Miles:" asks the server for thousands.
// Exports: a landscape PDF table ("balance_sucursal.pdf") and a "|" text
// ("balance_sucursal.csv"), both of the last refresh.
#pragma once

#include <vector>

#include "shell/reporte_frame.h"

class dlgBalanceGralxSucursalGrid : public ReportFrame {
 public:
  explicit dlgBalanceGralxSucursalGrid(wxWindow* parent);

  enum { kIdActualizar = 10010, kIdPdf, kIdCsv, kIdEjercicio, kIdPeriodo, kIdMiles };

  // A branch column: its branch and the title it shows.
  struct Columna {
    int sucursalid;
    wxString nombre;
  };
  // The branch columns, in order (the table's column 1 onwards).
  const std::vector<Columna>& Sucursales() const { return sucursales_; }

 protected:
  SqlCall Call() override;
  void LoadRows(PGresult*& result) override;

 private:
  dlgBalanceGralxSucursalGrid(wxWindow* parent, std::vector<Columna> sucursales);
  std::vector<Columna> sucursales_;
};
