// "Estatus de prestamo": the ruling on one loan ("Dictamen"). The user picks
// the new status (request, authorised, rejected; the renewed and
// restructured statuses are listed but only the renewal and the restructure
// set them, and the server says so), may type observations and saves with
// F10. Authorising (status 2) needs module 505. Below, the loan's status
// history as the database recorded it, with its PDF ("estatusprestamo.pdf")
// and its "|" export ("estatusprestamo.csv", ISO-8859-1).
//
// A loan id that names no loan is never inserted from here: F10 says "No
// existe el préstamo".
#pragma once

#include <wx/arrstr.h>
#include <wx/dialog.h>

#include <vector>

#include "data/records/prestamo.h"

class wxGrid;
class wxOwnerDrawnComboBox;
class wxTextCtrl;

class dlgEstatusPrestamo : public wxDialog {
 public:
  dlgEstatusPrestamo(wxWindow* parent, long prestamoId);

  enum { kIdGuardar = 10006, kIdAyuda = 10007, kIdEstatus = 10008, kIdPdf = 10010, kIdCsv = 10011 };

  long prestamoId;
  Prestamo prestamo;
  wxOwnerDrawnComboBox* estatusCombo = nullptr;
  wxTextCtrl* observacionesText = nullptr;
  wxGrid* grid = nullptr;
  // The history as shown, then one row of five empty texts.
  std::vector<wxArrayString> rowTable;
  // The loan block printed above the PDF table: label and value.
  std::vector<wxArrayString> headerTable;

  void LlenaGrid();
  void OnEstatusChanged(wxCommandEvent& event);
  void OnGuardar(wxCommandEvent& event);
  void OnPDF(wxCommandEvent& event);
  void OnCSV(wxCommandEvent& event);
};
