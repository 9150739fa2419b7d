// "Log tablon": the change log of one notice, oldest first, one row per
// insert or update of the notice. From the second row on, a cell whose
// text differs from the one above it is red. " CSV" writes the rows to
// "logtablon.csv" in ISO-8859-1 ("|", CR and LF inside a cell become blanks,
// so every row is one line of ten fields).
#pragma once

#include <vector>
#include <wx/arrstr.h>
#include <wx/dialog.h>

class wxGrid;

class dlgLogTablon : public wxDialog {
 public:
  dlgLogTablon(wxWindow* parent, int tablonId);
  ~dlgLogTablon() override;

  enum { kIdCsv = 10002 };

  wxGrid* grid = nullptr;
  int tablonId;
  std::vector<wxArrayString> rows;

  void FillGrid();
  void OnCSV(wxCommandEvent& event);
};
