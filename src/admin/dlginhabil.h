// "Inhabil": the editor of one non-working day of a branch (gInhabiles).
// -1 opens a new day (today, the login branch); another number is the
// day's position in gInhabiles in id order, as the list shows it (a
// position past the end says so and the editor does not open). The save
// upper-cases the concept, needs a branch and a concept, asks
// "Registrar ?", inserts or updates, brings the catalogue up to date, says
// "Registro Exitoso" and closes.
#pragma once

#include <wx/datetime.h>
#include <wx/dialog.h>

#include "data/records/inhabil.h"

class wxDateEvent;
class wxDatePickerCtrl;
class wxOwnerDrawnComboBox;
class wxTextCtrl;

class dlgInhabil : public wxDialog {
 public:
  dlgInhabil(wxWindow* parent, int iRecord);
  ~dlgInhabil() override;

  enum { kIdConcepto = 10006, kIdSucursal = 10007, kIdFecha = 10008, kIdAyuda = 10009 };

  bool Abierto() const { return abierto; }
  int ShowModal() override;

  Inhabil inhabil;
  wxDateTime fecha;
  wxOwnerDrawnComboBox* cbSucursal = nullptr;
  wxDatePickerCtrl* dpFecha = nullptr;
  wxTextCtrl* txtConcepto = nullptr;

  void OnGuardar(wxCommandEvent& event);
  void OnSucursalSelected(wxCommandEvent& event);
  void OnFechaChanged(wxDateEvent& event);

 private:
  bool abierto = true;
};
