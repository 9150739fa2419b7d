// "Ocupacion": the editor of one occupation of the catalogue gOcupaciones
// (the names the member file offers as a member's occupation). -1 opens a
// new occupation; another number is an occupation id, read again from the
// database (an id it does not hold says so and the editor does not open).
// The save upper-cases the name, asks "Registrar ?", inserts or updates,
// brings the catalogue up to date, says "Registro Exitoso" and closes.
#pragma once

#include <wx/dialog.h>

#include "data/records/ocupacion.h"

class wxTextCtrl;

class dlgOcupacion : public wxDialog {
 public:
  dlgOcupacion(wxWindow* parent, int iRecord);
  ~dlgOcupacion() override;

  enum { kIdTexto = 10006, kIdAyuda = 10007 };

  bool Abierto() const { return abierto; }
  int ShowModal() override;

  wxTextCtrl* txtNombre = nullptr;
  Ocupacion ocupacion;

  void OnGuardar(wxCommandEvent& event);

 private:
  bool abierto = true;
};
