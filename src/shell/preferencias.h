// Where the login connects: branch key, database, server and port.
#pragma once

#include <wx/dialog.h>

class wxTextCtrl;

class dlgPreferencias : public wxDialog {
 public:
  explicit dlgPreferencias(wxWindow* parent);

  wxTextCtrl* sucursal;
  wxTextCtrl* baseDatos;
  wxTextCtrl* servidor;
  wxTextCtrl* puerto;

  void OnGuardar(wxCommandEvent& event);
};
