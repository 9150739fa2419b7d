// "Log expediente": every recorded state of one member's file, one row per
// state in the order the database keeps them, 78 columns of texts as the
// server gives them. A cell that differs from the one above it is red.
// " CSV" writes the rows to "logexpediente.csv" (ISO-8859-1, "|").
#pragma once

#include <wx/arrstr.h>
#include <wx/dialog.h>

#include <vector>

class wxGrid;

class dlgLogCliente : public wxDialog {
 public:
  dlgLogCliente(wxWindow* parent, long clienteId);

  enum { kIdCsv = 2 };
  static constexpr int kColumnas = 78;

  long clienteId;
  wxGrid* grid;
  // The texts of the fill, row by row; the export writes them.
  std::vector<wxArrayString> filas;

  // Fills the grid from slogcliente. A failed call shows the "Error" box
  // and returns false.
  bool LlenaGrid();
  void OnCsv(wxCommandEvent& event);
};
