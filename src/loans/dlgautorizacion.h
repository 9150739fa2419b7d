// Interest-waiver authorisations. "Autorizaciones" lists those of a branch
// (or every branch, "<CONSOLIDADO>") dated in a month of a year; "Nuevo"
// records one ("Autorizacion": amounts of normal and default interest and a
// reason), and the database gives it a one-time key, shown once saved.
//
// dlgPideAutorizacion is the prompt of the payment and withdrawal windows:
// a key not used before, that may serve the member and the loan and waits
// in no line of the cash transaction, is accepted, and only then
// gAutorizacionID holds its id (0: no key accepted). Accepting uses
// nothing: the line it authorises uses the key when the cash desk
// registers it.
#pragma once

#include <wx/dialog.h>

#include "data/records/autorizacion.h"

class wxDatePickerCtrl;
class wxDateEvent;
class wxGrid;
class wxGridEvent;
class wxOwnerDrawnComboBox;
class wxTextCtrl;

class dlgAutorizacionGrid : public wxDialog {
 public:
  explicit dlgAutorizacionGrid(wxWindow* parent);

  enum { kIdNuevo = 0, kIdActualizar = 1, kIdAyuda = 5 };
  enum { kColId = 0, kColFecha, kColAutorizacion, kColEstatus, kColNormal, kColMoratorio, kColMotivo, kColClave,
         kColPrestamo };

  wxGrid* m_grid = nullptr;
  wxOwnerDrawnComboBox* m_sucursal = nullptr;
  wxTextCtrl* m_ejercicio = nullptr;
  wxTextCtrl* m_periodo = nullptr;

  // The branch of the filter: 0 for "<CONSOLIDADO>" or a name that is no branch.
  int SucursalElegida() const;
  // Empties the grid and writes the rows of the filter's month.
  void LlenaGrid();

  void OnActualizar(wxCommandEvent& event);
  void OnNuevo(wxCommandEvent& event);
  void OnGridCellLeftClick(wxGridEvent& event);
};

class dlgAutorizacion : public wxDialog {
 public:
  explicit dlgAutorizacion(wxWindow* parent);

  enum { kIdGuardar = 10005, kIdCampo = 10006, kIdFecha = 10008, kIdAyuda = 10009 };

  wxDatePickerCtrl* fecha = nullptr;
  wxTextCtrl* txtNormal = nullptr;
  wxTextCtrl* txtMoratorio = nullptr;
  wxTextCtrl* txtMotivo = nullptr;
  Autorizacion autorizacion;

  void OnGuardar(wxCommandEvent& event);
  void OnFechaChanged(wxDateEvent& event);

 private:
  void TomaFecha();
};

class dlgPideAutorizacion : public wxDialog {
 public:
  dlgPideAutorizacion(wxWindow* parent, int clienteId, int prestamoId);

  enum { kIdClave = 10004, kIdGuardar = 10005, kIdAyuda = 10007 };

  wxTextCtrl* txtClave = nullptr;
  int clienteId;
  int prestamoId;
  Autorizacion autorizacion;

  void OnGuardar(wxCommandEvent& event);
};
