// "Castigar prestamo": the write-off of one loan in force at a date the user
// picks (today unless changed). F10 asks "Registrar ?" and sends the loan,
// the session user and the date; the server refuses what cannot be written
// off, and the loan keeps its collector.
#pragma once

#include <wx/dialog.h>

#include "data/records/prestamo.h"

class wxDatePickerCtrl;
class wxDateEvent;

class dlgCastiga : public wxDialog {
 public:
  dlgCastiga(wxWindow* parent, int prestamoId);

  enum { kIdGuardar = 10006, kIdFecha = 10007, kIdAyuda = 10008 };

  int prestamoId;
  wxDatePickerCtrl* fecha = nullptr;
  // Carries only the loan id, the user and the date.
  Prestamo castigo;

  void OnFechaChanged(wxDateEvent& event);
  void OnGuardar(wxCommandEvent& event);

 private:
  void TomaFecha();
};
