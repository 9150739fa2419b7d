// "Abono Grupal": the payment of a group loan member by member. Choosing
// one of the member's current loans lists every member loan of its group
// with what each owes for the instalment (scalculopagogrupo); the teller
// types or distributes (F5) what each pays on the loan (Pago) and up to two
// savings deposits (Mov1, Mov2). F10 asks the server how each member's
// payment splits (the split its register records), queues one payment line
// per paying member in gCajaAbonos and one deposit line per deposit in
// gCajaDepositos, then closes; a payment the server refuses queues nothing.
// The rules live in pago_grupo.h; nothing is written to the database here.
#pragma once

#include <string>
#include <vector>
#include <wx/dialog.h>
#include <wx/stattext.h>

#include "collection/pago_grupo.h"
#include "data/fecha.h"
#include "data/records/abono.h"

class wxGrid;
class wxGridEvent;
class wxOwnerDrawnComboBox;
class wxTextCtrl;
class wxToolBar;

class dlgAbonoGrupal : public wxDialog {
 public:
  dlgAbonoGrupal(wxWindow* parent, long clienteId, const char* clave, Fecha fecha);

  enum { kIdTexto = 10004, kIdPrestamo = 10005, kIdDistribuir = 10006, kIdGuardar = 10007 };

  wxToolBar* barra = nullptr;
  wxOwnerDrawnComboBox* cbPrestamo = nullptr;
  wxTextCtrl* txtAbono = nullptr;
  wxToolBar* barraDistribuir = nullptr;
  wxGrid* grid = nullptr;
  wxTextCtrl* txtTotPago = nullptr;
  wxTextCtrl* txtTotMov1 = nullptr;
  wxTextCtrl* txtTotMov2 = nullptr;
  wxTextCtrl* txtTotal = nullptr;

  double PagoCargado() const { return pagoCargado_; }

  void OnPrestamoChanged(wxCommandEvent& event);
  void OnGridCellChanged(wxGridEvent& event);
  void OnDistribuir(wxCommandEvent& event);
  void OnGuardar(wxCommandEvent& event);
  void FillGrid();

 private:
  std::vector<FilaGrupo> Filas() const;
  void Escribe(const std::vector<FilaGrupo>& filas);
  void MuestraTotales(const TotalesGrupo& t);
  // Columns widened to their content, and the four totals within the
  // window; with `alinea` (a loan chosen), each under the column it adds
  // up (each of those columns as wide as its box).
  void AjustaColumnas(bool alinea = true);
  wxStaticText* espacioTotales = nullptr;

  long clienteId_;
  std::string clave_;
  Fecha fecha_;
  double pagoCargado_ = 0;
};
