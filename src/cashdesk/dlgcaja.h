// "Registro de movimientos": the teller's window for one cash transaction of
// one member (Caja > Registro movimientos). The teller finds the member by
// key (F3), queues deposits, investments, disbursements and loan payments
// through the deposit launcher (F4) and withdrawals (F5), counts the cash,
// cheques and transfers received and paid out in the two tabulation grids,
// and registers everything with F10 into the till ("<CAJA>") or a bank
// account. The operation dialogs write nothing; F10 writes the whole
// transaction at once (RegistraTransaccion, caja_registro.h), then shows
// its folio and prints its receipts. The window also opens the member's
// loan and savings inquiries, the lease history, the folio cancellation
// and the receipt reprint.
#pragma once

#include <string>
#include <wx/datetime.h>
#include <wx/dialog.h>
#include <wx/weakref.h>

#include "cashdesk/caja_registro.h"
#include "data/records/transaccion.h"

class wxDatePickerCtrl;
class wxGrid;
class wxGridEvent;
class wxOwnerDrawnComboBox;
class wxTextCtrl;
class wxToolBar;

class dlgCaja : public wxDialog {
 public:
  enum {
    kIdBuscar = 10005,
    kIdDeposito = 10006,
    kIdRetiro = 10007,
    kIdCancelar = 10009,
    kIdConsultaPrestamos = 10012,
    kIdConsultaHaberes = 10013,
    kIdRegistrar = 10014,
    kIdReimprimir = 10015,
    kIdAyuda = 10017,
    kIdHistArrendamiento = 10018
  };
  // The columns of the tabulation grids.
  enum { kColCantidad = 0, kColValor = 1, kColImporte = 2, kColInstrumento = 3 };
  static constexpr int kRenglones = 16;
  static constexpr const char* kCaja = "<CAJA>";

  explicit dlgCaja(wxWindow* parent);

  long clienteId = 0;
  // The key that found the member; the operation dialogs receive it.
  std::string claveCliente;
  long tablonId = 0;
  long movibancoId = 0;
  // The transaction whose commit was sent and its answer lost, until it is
  // known whether it stands (0: none).
  int transaccionPorConfirmar = 0;
  // The window still holds that transaction's lines, as they were (a new
  // member, a cleared window or a line added since: false).
  bool lineasPorConfirmar = false;
  Transaccion transaccion;
  wxDateTime fechaApertura;

  wxToolBar* barra = nullptr;
  wxTextCtrl* txtClave = nullptr;
  wxTextCtrl* txtNombre = nullptr;
  wxTextCtrl* txtNombre2 = nullptr;
  wxDatePickerCtrl* dpFecha = nullptr;
  wxTextCtrl* txtFolio = nullptr;
  wxGrid* gridMovimientos = nullptr;
  wxGrid* gridRecibido = nullptr;
  wxGrid* gridPagado = nullptr;
  wxOwnerDrawnComboBox* cbCuenta = nullptr;
  wxTextCtrl* txtDepositosMes = nullptr;
  wxTextCtrl* txtIde = nullptr;
  wxTextCtrl* txtDepositos = nullptr;
  wxTextCtrl* txtRetiros = nullptr;
  wxTextCtrl* txtNeto = nullptr;
  wxTextCtrl* txtRecibido = nullptr;
  wxTextCtrl* txtPagado = nullptr;
  wxTextCtrl* txtNetoTabulado = nullptr;
  wxTextCtrl* txtCambio = nullptr;

  // Empty grids and figure boxes, the user's next folio (unless
  // `conFolio` is false), focus on the key.
  void ResetForm(bool conFolio = true);
  // The movement grid and the totals from the pending lines; the change
  // follows.
  void FillGrid();
  // The operation date of the picker.
  Fecha FechaOperacion() const;
  // What a tabulation grid holds; a cheque or transfer amount or a count
  // typed that does not read throws AppError naming it.
  Tabulado LeeTabulado(const wxGrid* grid) const;

  void OnBuscar(wxCommandEvent& event);
  void BuscaSocio();
  void MuestraFolio();
  void OnDeposito(wxCommandEvent& event);
  void OnRetiro(wxCommandEvent& event);
  void OnCancelar(wxCommandEvent& event);
  void OnConsultaPrestamos(wxCommandEvent& event);
  void OnConsultaHaberes(wxCommandEvent& event);
  void OnHistArrendamiento(wxCommandEvent& event);
  void OnReimprimir(wxCommandEvent& event);
  void OnRegistrar(wxCommandEvent& event);
  void OnHelp(wxCommandEvent& event);
  void OnTabulacionChanged(wxGridEvent& event);

 private:
  void LlenaTabulacion(wxGrid* grid, bool recibido);
  // The totals of the count into the figure boxes.
  void RecalculaTabulacion();
  // The box titled "Error", after which the window has its keys (F10)
  // again without a click (RecuperaFoco).
  void Error(const wxString& texto);
  // Gives the focus back to the control that had it last (the member's key
  // box if none can take it) when it is outside the window: a box over the
  // window, or the waiting box of a lost connection that disabled it,
  // leaves the window without one, and its keys would do nothing.
  void RecuperaFoco();
  wxWeakRef<wxWindow> ultimoFoco;
  bool Permiso(int modulo);
  bool HayCliente();
  // Looks the member up by key (fclientexclave); true when found.
  bool BuscaClave(const wxString& clave);
  void MuestraMes();
  void MuestraAvisos();
  // The cheque and transfer lines of the count, each with its bank data;
  // false when the teller closed a cheque window without saving.
  bool LineasDocumentos(const Tabulado& recibido, const Tabulado& pagado);
  // Looks that transaction up by its folio: true when it did not stand (the
  // lines may be registered); false when it stands (the window lets go of
  // its lines, as after a register) or the server could not say (a box
  // says so, and the next F10 looks again).
  bool ConfirmaPendiente();
  // The window after a commit: empty, then DespuesDeRegistrar.
  void TerminaRegistro(const ResultadoRegistro& r, const Fecha& fecha);
  // After the commit: the alert check, the folio, the receipts and the
  // next folio. A step that fails is named, with the folio, in one
  // warning at the end.
  void DespuesDeRegistrar(const ResultadoRegistro& r, const Fecha& fecha);
};
