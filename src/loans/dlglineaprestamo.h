// "Linea de Credito (Contrato)": the window in which a loan officer opens a
// credit line (a contract) for a member or reviews a stored one: the
// member, the product, the amount, the drawdowns and the days of a payment
// period, the line's dates, the rates, promoter, collector and capturing
// user, the request and contract numbers and remarks.
//
// The window works on a line id: -1 opens a new line (status 2, the
// logged-in user as promoter, collector and capturing user, "0.00", 1 and
// 360, the first payment and maturity a year of 360 days ahead); another
// id opens that line, which must exist (otherwise the window says so and
// does not open: ShowModal returns wxID_CANCEL at once).
//
// The delivery date, the number of drawdowns and the period keep the first
// payment (delivery + period) and the maturity (delivery + drawdowns x
// period) in step. F3 finds the member by key, or through the member
// search when the key is empty, and asks the database for the member's
// next contract number of the chosen product. A save needs a product, a
// status, a promoter, a collector and a member; it asks "Registrar ?",
// draws the request number of a new line and writes the line in one
// transaction. Every failure rolls back and shows the "Error" box; the
// window stays open with the user's input.
#pragma once

#include <vector>
#include <wx/dialog.h>

#include "data/records/cliente.h"
#include "data/records/lineaprestamo.h"

class wxDateEvent;
class wxDatePickerCtrl;
class wxNotebook;
class wxOwnerDrawnComboBox;
class wxScrolledWindow;
class wxStaticBoxSizer;
class wxTextCtrl;
class wxToolBar;

class dlgLineaPrestamo : public wxDialog {
 public:
  dlgLineaPrestamo(wxWindow* parent, int lineaId);

  enum {
    kIdEtiqueta = 10004,
    kIdTexto = 10005,
    kIdGuardar = 10006,
    kIdProducto = 10007,
    kIdEstatus = 10008,
    kIdPromotor = 10009,
    kIdGestor = 10010,
    kIdCapturista = 10011,
    kIdFecha = 10012,
    kIdFechaEntrega = 10013,
    kIdFechaVencimiento = 10014,
    kIdFechaPrimerPago = 10015,
    kIdNoDisposiciones = 10016,
    kIdPeriodoDias = 10017,
    kIdMonto = 10018,
    kIdBuscarCliente = 10019,
    kIdAyuda = 10022,
  };

  // True when the window is ready to be shown (a new line, or a stored one
  // that was found and read).
  bool Abierto() const { return abierto; }
  int ShowModal() override;

  // ---- controls
  wxToolBar* barra = nullptr;
  wxNotebook* libro = nullptr;
  wxTextCtrl* txtClave = nullptr;
  wxTextCtrl* txtNombre = nullptr;
  wxOwnerDrawnComboBox* cbProducto = nullptr;
  wxDatePickerCtrl* dpFecha = nullptr;
  wxOwnerDrawnComboBox* cbEstatus = nullptr;
  wxTextCtrl* txtNoSolicitud = nullptr;
  wxTextCtrl* txtNoContrato = nullptr;
  wxOwnerDrawnComboBox* cbPromotor = nullptr;
  wxOwnerDrawnComboBox* cbGestor = nullptr;
  wxOwnerDrawnComboBox* cbCapturista = nullptr;
  wxTextCtrl* txtMonto = nullptr;
  wxTextCtrl* txtNoDisposiciones = nullptr;
  wxTextCtrl* txtPeriodoDias = nullptr;
  wxDatePickerCtrl* dpFechaEntrega = nullptr;
  wxDatePickerCtrl* dpFechaVencimiento = nullptr;
  wxDatePickerCtrl* dpFechaPrimerPago = nullptr;
  wxTextCtrl* txtTasaNormal = nullptr;
  wxTextCtrl* txtTasaMoratorio = nullptr;
  wxTextCtrl* txtObservaciones = nullptr;

  // ---- state
  LineaPrestamo linea;    // the line being edited
  Cliente cliente;        // the line's member as last loaded
  long ClienteID = 0;     // the member the save writes; 0 until one is found
  int EstatusNoEditable = 0;  // 1: a stored line whose status is neither 1 nor 2
  int estatusInicial = 0;     // the stored line's status; 0 for a new line
  int esNuevo = 1;            // 1 for a line not yet saved

  // The logged-in user as promoter and collector (a new line).
  void AsignaPromotorGestor();

  // ---- handlers
  void OnGuardar(wxCommandEvent& event);
  void OnAyuda(wxCommandEvent& event);
  void OnProducto(wxCommandEvent& event);
  // The lists and the date the window keeps locked: a choice still reaches
  // the record.
  void OnEstatus(wxCommandEvent& event);
  void OnPromotor(wxCommandEvent& event);
  void OnGestor(wxCommandEvent& event);
  void OnFecha(wxDateEvent& event);
  void OnBuscarCliente(wxCommandEvent& event);
  void OnFechaEntrega(wxDateEvent& event);
  void OnFechaPrimerPago(wxDateEvent& event);
  void OnNoDisposiciones(wxCommandEvent& event);
  void OnPeriodoDias(wxCommandEvent& event);

 private:
  bool abierto = true;
  std::vector<wxScrolledWindow*> paginas_;

  void Construye(int lineaId);
  void ConstruyeEncabezado(wxStaticBoxSizer* caja, int lineaId);
  void ConstruyeDatos(wxScrolledWindow* pagina);
  void Enlaza();
  // Reads the stored line (throws the server's sentence); false when there
  // is none.
  bool LeeLinea(int lineaId);
  void AbreNuevo();
  void MuestraLinea();
  // The member's next contract number of the line's product into
  // txtNoContrato (emptied when the database gives none).
  void BuscaNoContrato();
  // First payment = delivery + period; maturity = delivery + drawdowns x period.
  void CalculaPrimerPago();
  void CalculaVencimiento();
  // Errors of a command: rollback, then the "Error" box; the window stays.
  void MuestraError(const wxString& texto);
  // Closes after a save: ends the modal loop, or hides a window shown
  // without one.
  void Cierra();
};
