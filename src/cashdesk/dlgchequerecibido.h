// "Datos del Deposito": the bank, account number and cheque number of one
// cheque or transfer line of the cash desk's tabulation. The window writes
// the three texts into the line it was given when the teller saves (F10
// and "Registrar ?"); it makes no database call. ShowModal answers wxID_OK
// after a save and wxID_CANCEL when the window was closed without one.
#pragma once

#include <wx/dialog.h>

class Tabulacion;
class wxTextCtrl;

class dlgChequeRecibido : public wxDialog {
 public:
  enum { kIdCampo = 10004, kIdGuardar = 10005 };
  dlgChequeRecibido(wxWindow* parent, Tabulacion* linea);

  wxTextCtrl* txtBanco = nullptr;
  wxTextCtrl* txtCuenta = nullptr;
  wxTextCtrl* txtCheque = nullptr;
  // True once the texts were copied into the line.
  bool guardado = false;

  void OnGuardar(wxCommandEvent& event);

 private:
  Tabulacion* linea_;
};
