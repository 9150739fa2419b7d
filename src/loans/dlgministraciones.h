// The disbursement tranches of a saved loan, in its working list
// gMinistraciones (keys 1 to n): "Ministraciones" lists them and adds,
// edits and removes them; "Ministración" edits one. Everything stays in
// memory and raises the loan record's modified flag; the loan's save turns
// the list into stored tranches. A removed tranche stays in the list,
// flagged, until that save deletes it, and is no longer shown.
#pragma once

#include <vector>
#include <wx/dialog.h>

#include "data/records/ministracion.h"

class Prestamo;
class wxDateEvent;
class wxDatePickerCtrl;
class wxGrid;
class wxGridEvent;
class wxOwnerDrawnComboBox;
class wxTextCtrl;
class wxToolBar;

class dlgMinistraciones : public wxDialog {
 public:
  dlgMinistraciones(wxWindow* parent, Prestamo* prestamo);

  enum { kIdNuevo = 0, kIdEditar = 1, kIdEliminar = 2, kIdAyuda = 4 };

  void LlenaGrid();
  void OnNuevo(wxCommandEvent& event);
  void OnEditar(wxCommandEvent& event);
  void OnEliminar(wxCommandEvent& event);
  void OnGridCellLeftClick(wxGridEvent& event);
  void OnGridCellLeftDClick(wxGridEvent& event);

  Prestamo* prestamo;
  wxGrid* grid = nullptr;
  int fila = -1;  // the row last clicked; -1 without one and after a refill
  // The key of the tranche each row shows.
  std::vector<int> claves;

 private:
  void Edita(int clave);
};

class dlgMinistracion : public wxDialog {
 public:
  // `indice`: the key of the tranche to edit; -1 for a new one.
  dlgMinistracion(wxWindow* parent, Prestamo* prestamo, int indice);

  enum { kIdGuardar = 10005, kIdMonto = 10006, kIdEstatus = 10007, kIdFecha = 10008, kIdAyuda = 10009 };

  void OnGuardar(wxCommandEvent& event);
  void OnEstatus(wxCommandEvent& event);
  void OnFecha(wxDateEvent& event);

  wxToolBar* barra = nullptr;
  wxTextCtrl* txtMonto = nullptr;
  wxDatePickerCtrl* dpFecha = nullptr;
  wxOwnerDrawnComboBox* cbEstatus = nullptr;

  Prestamo* prestamo;
  int indice;
  Ministracion ministracion;  // the working copy
  // The status id of each entry of "Estatus:".
  std::vector<int> estatus;

 private:
  void Cierra();
};
