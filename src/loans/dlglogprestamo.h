// "Log prestamo": the change log of one loan, one row per snapshot the
// database kept (its date and time, then the loan's data as that change left
// it, 47 texts). A cell whose text differs from the cell above it is red, so
// each row shows what that change altered. " CSV" writes the log to
// "logprestamo.csv" ("|"-separated, ISO-8859-1).
#pragma once

#include <wx/arrstr.h>
#include <wx/dialog.h>

#include <vector>

class wxGrid;

class dlgLogPrestamo : public wxDialog {
 public:
  dlgLogPrestamo(wxWindow* parent, long prestamoId);

  enum { kIdCsv = 2 };
  static constexpr int kColumnas = 47;

  long prestamoId;
  wxGrid* grid = nullptr;
  // The texts the grid shows, one row per snapshot.
  std::vector<wxArrayString> rowTable;

  void LlenaGrid();
  void OnCSV(wxCommandEvent& event);
};
