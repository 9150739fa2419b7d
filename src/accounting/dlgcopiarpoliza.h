// "Copiar poliza": makes a new journal entry as a copy of an existing one,
// dated on the day chosen. The database composes the copy (its number,
// period and lines, and whether that date may take it); the window passes
// the entry, the session's user and the date, then reads the copy back and
// shows its series and number. A refused copy leaves the window open with
// the date chosen, so another can be tried.
#pragma once

#include <wx/dialog.h>

class wxDatePickerCtrl;
class wxTextCtrl;
class wxToolBar;

class dlgCopiarPoliza : public wxDialog {
 public:
  dlgCopiarPoliza(wxWindow* parent, long polizaid);

  enum { kIdGuardar = 2, kIdFecha = 3, kIdSerie = 4 };

  long polizaid;
  wxToolBar* barra = nullptr;
  wxDatePickerCtrl* dpFecha = nullptr;
  wxTextCtrl* txtSerie = nullptr;

  void OnGuardar(wxCommandEvent& event);
};
