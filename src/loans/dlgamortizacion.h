// "Amortizacion": one instalment of a loan's payment table, its number,
// date, principal and interest, written straight to the database. The
// loan's instalment list opens it with -1 for a new instalment or the id
// of the chosen one, and the loan whose table it lists.
//
// The save copies the fields into the instalment; when something changed
// it checks the figures (a number of 1 or more, no negative amount, not
// both amounts 0), asks "Registrar ?", inserts or updates the instalment,
// says "Registro Exitoso" and closes with code 1. A failure rolls back and
// shows the "Error" box; the window stays open with the user's input.
#pragma once

#include <wx/dialog.h>

#include "data/records/amortizacion.h"

class wxDatePickerCtrl;
class wxTextCtrl;
class wxToolBar;

class dlgAmortizacion : public wxDialog {
 public:
  dlgAmortizacion(wxWindow* parent, int amortizacionId, int prestamoId);

  enum { kIdEtiqueta = 10004, kIdTexto = 10005, kIdGuardar = 10006, kIdFecha = 10008 };

  // False when the stored instalment could not be read (the window said
  // why); ShowModal then returns wxID_CANCEL at once.
  bool Abierto() const { return abierto; }
  int ShowModal() override;

  wxToolBar* barra = nullptr;
  wxTextCtrl* txtNumero = nullptr;
  wxDatePickerCtrl* dpFecha = nullptr;
  wxTextCtrl* txtMonto = nullptr;
  wxTextCtrl* txtInteres = nullptr;

  int prestamoId;
  Amortizacion amortizacion;

  void OnGuardar(wxCommandEvent& event);

 private:
  bool abierto = true;
  void Carga(int amortizacionId);
};
