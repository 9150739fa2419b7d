// "Amortizaciones": the instalment table of one loan as the database holds
// it, for editing: add and edit one instalment (in the instalment editor),
// delete the chosen one, or regenerate the whole table. Every command ends
// with a refill, and every refill forgets the chosen row: a command after
// a refill acts only on a row clicked again.
#pragma once

#include <wx/dialog.h>

class wxGrid;
class wxGridEvent;

class dlgAmortizaciones : public wxDialog {
 public:
  dlgAmortizaciones(wxWindow* parent, long prestamoId);

  enum { kIdActualizar = 10005, kIdNuevo = 10006, kIdEditar = 10007, kIdEliminar = 10008, kIdAyuda = 10010,
         kIdRegenerar = 10011 };
  enum { kColId = 0, kColNumero, kColFecha, kColCapital, kColInteres, kColIva, kColTotal };

  long prestamoId;
  wxGrid* grid = nullptr;
  // The row of the last click; -1: none since the last fill.
  int selectedRow = -1;

  void LlenaGrid();
  // The instalment id of the chosen row; 0 without one.
  long AmortizacionElegida() const;

  void OnActualizar(wxCommandEvent& event);
  void OnNuevo(wxCommandEvent& event);
  void OnEditar(wxCommandEvent& event);
  void OnEliminar(wxCommandEvent& event);
  void OnRegenerar(wxCommandEvent& event);
  void OnGridCellLeftClick(wxGridEvent& event);
};
