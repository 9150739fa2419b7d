// "Carga": a bulk upload of savings deposits and withdrawals into the
// cash desk's pending transaction. The user picks a "|"-separated text
// file (UTF-8 or ISO-8859-1, a byte-order mark is honoured), one movement a
// line and no header:
//
//   member key|savings product|amount|dd/mm/yyyy|concept
//
// Each line becomes a row with the member (looked up by key) and the
// member's active contract of the product (fcontratocargadep). F10
// queues a deposit line (gCajaDepositos) for every positive amount and a
// withdrawal line (gCajaRetiros) for every negative one, then closes; the
// cash desk applies them when it registers its transaction (nothing is
// written to the database here). A line that cannot go is marked in the
// "Observaciones" column and is not queued: another number of fields, no
// member of that key, no active contract of the product, an amount or a
// date that cannot be read, a zero amount, a field longer than its line
// record holds (key 20, product 7, concept 255 characters), a product that
// takes no deposits (or withdrawals) or whose withdrawals need an
// authorisation key. Choosing another file empties the table first.
//
// The cash desk's deposit window opens it with the member it serves and
// its pending transaction, shows it modally and destroys it:
//
//   dlgCargaDepositos d(this, clienteId, &transaccion, clave);
//   d.ShowModal();
//
// The member and the transaction are kept for the opener's sake: the lines
// are queued for the members the file names, in the transaction's pending
// maps (process-wide), and take the transaction's number and date when it
// is registered.
#pragma once

#include <string>
#include <wx/dialog.h>

class TableControl;
class Transaccion;
class wxTextCtrl;
class wxToolBar;

class dlgCargaDepositos : public wxDialog {
 public:
  dlgCargaDepositos(wxWindow* parent, long clienteId, Transaccion* transaccion, const char* clave);

  enum { kIdSeleccionar = 10005, kIdGuardar = 10006 };
  enum Col { kCliente = 0, kContrato, kNumero, kClave, kNombre, kProducto, kImporte, kFecha, kConcepto,
             kObservaciones };

  long clienteId;
  std::string clave;
  Transaccion* transaccion;

  wxToolBar* barra = nullptr;
  wxTextCtrl* txtArchivo = nullptr;
  TableControl* grid = nullptr;

  // Reads `path` into the table (what the file chooser's answer does).
  void LeeArchivo(const wxString& path);

  void OnSeleccionarArchivo(wxCommandEvent& event);
  void OnGuardar(wxCommandEvent& event);
};
