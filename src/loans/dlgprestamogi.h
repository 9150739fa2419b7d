// "Prestamo individual" of a group loan's member: completes one member loan
// that the group loan window created (its terms, ratings, funder's
// references, remarks) with its guarantees and guarantors. The loan list
// opens it with the member loan's id; -1 starts an empty loan (whose save
// asks for a group like every loan's).
//
// Pages: the loan terms, the ratings, "Garantías", "Avales", the funder's
// references and "Observaciones". The guarantees and guarantors are edited
// in the loan's working lists (gGarantias, gAvales) by the guarantee and
// guarantor editors and written with the loan in one transaction when it is
// saved; a removed line only carries its deleted flag until then.
//
// The save asks "Registrar ?" only when something changed; the loan number
// (status 2) and the request number of a new loan are drawn inside the
// save's transaction, after the confirmation. Every failure rolls back and
// ends in the "Error" box; the window stays open with the user's input.
#pragma once

#include <string>
#include <vector>
#include <wx/dialog.h>

#include "data/records/prestamo.h"

class wxBookCtrlEvent;
class wxCheckBox;
class wxDateEvent;
class wxDatePickerCtrl;
class wxGrid;
class wxGridEvent;
class wxNotebook;
class wxOwnerDrawnComboBox;
class wxScrolledWindow;
class wxSizer;
class wxTextCtrl;
class wxToolBar;

class dlgPrestamoGI : public wxDialog {
 public:
  dlgPrestamoGI(wxWindow* parent, int prestamoId);

  enum {
    kIdEtiqueta = 10004,
    kIdTexto = 10005,
    kIdGuardar = 10006,
    kIdProducto = 10007,
    kIdEstatus = 10008,
    kIdPromotor = 10009,
    kIdGestor = 10010,
    kIdFinalidad = 10011,
    kIdCondicionPago = 10012,
    kIdRelacionado = 10013,
    kIdFecha = 10014,
    kIdFechaEntrega = 10015,
    kIdFechaVencimiento = 10016,
    kIdFechaPrimerPago = 10017,
    kIdQuincenal = 10018,
    kIdCreditoRelacionado = 10019,
    kIdExpedienteCompleto = 10020,
    kIdNoAmortizaciones = 10021,
    kIdPeriodoDias = 10022,
    kIdMeses = 10023,
    kIdDiaPago = 10024,
    kIdMonto = 10025,
    kIdNuevoAval = 10026,
    kIdEditarAval = 10027,
    kIdEliminarAval = 10028,
    kIdBuscarCliente = 10029,
    kIdNuevaGarantia = 10032,
    kIdEditarGarantia = 10033,
    kIdEliminarGarantia = 10034,
    kIdAyuda = 10036,
    kIdFondeador = 10037,
  };

  // ---- controls
  wxToolBar* barra = nullptr;
  wxNotebook* libro = nullptr;
  wxTextCtrl* txtClave = nullptr;
  wxTextCtrl* txtNombre = nullptr;
  wxOwnerDrawnComboBox* cbProducto = nullptr;
  wxDatePickerCtrl* dpFecha = nullptr;
  wxOwnerDrawnComboBox* cbEstatus = nullptr;
  wxTextCtrl* txtNoSolicitud = nullptr;
  wxTextCtrl* txtNoPrestamo = nullptr;
  wxTextCtrl* txtCiclo = nullptr;
  wxOwnerDrawnComboBox* cbPromotor = nullptr;
  wxOwnerDrawnComboBox* cbGestor = nullptr;
  wxOwnerDrawnComboBox* cbFondeador = nullptr;
  // loan terms
  wxTextCtrl* txtMonto = nullptr;
  wxTextCtrl* txtReciprocidad = nullptr;
  wxOwnerDrawnComboBox* cbFinalidad = nullptr;
  wxOwnerDrawnComboBox* cbCondicionPago = nullptr;
  wxTextCtrl* txtNoAmortizaciones = nullptr;
  wxTextCtrl* txtPeriodoDias = nullptr;
  wxTextCtrl* txtDestino = nullptr;
  wxTextCtrl* txtPagosGracia = nullptr;
  wxTextCtrl* txtMeses = nullptr;
  wxTextCtrl* txtDiaPago = nullptr;
  wxCheckBox* chkQuincenal = nullptr;
  wxDatePickerCtrl* dpFechaEntrega = nullptr;
  wxDatePickerCtrl* dpFechaVencimiento = nullptr;
  wxDatePickerCtrl* dpFechaPrimerPago = nullptr;
  wxTextCtrl* txtTasaNormal = nullptr;
  wxTextCtrl* txtTasaMoratorio = nullptr;
  // ratings
  wxTextCtrl* txtCalificacionBuro = nullptr;
  wxTextCtrl* txtCalificacionScoring = nullptr;
  wxCheckBox* chkExpedienteCompleto = nullptr;
  // guarantees, guarantors
  wxGrid* gridGarantias = nullptr;
  wxGrid* gridAvales = nullptr;
  // funder's references
  wxTextCtrl* txtClienteFinanciera = nullptr;
  wxTextCtrl* txtLineaFinanciera = nullptr;
  wxTextCtrl* txtDisposicionFinanciera = nullptr;
  wxTextCtrl* txtContratoFinanciera = nullptr;
  wxCheckBox* chkCreditoRelacionado = nullptr;
  wxOwnerDrawnComboBox* cbRelacionado = nullptr;
  // remarks
  wxTextCtrl* txtObservaciones = nullptr;

  // ---- state
  Prestamo prestamo;
  int nuevo = 1;
  int estatusInicial = 0;
  int EstatusNoEditable = 0;
  long clienteId = 0;
  int modoMinistraciones = 1;
  int ciclo = 0;
  int calificacionScoring = 0;
  int calificacionBuro = 0;
  double reciprocidad = 0;
  // The row last clicked in each grid; -1 until a click, and again after
  // the grid is refilled or another page is shown.
  int renglonGarantias = -1;
  int renglonAvales = -1;
  std::string claveClienteAval;

  // ---- operations
  void LlenaGridAvales();
  void BuscaClaveCliente(long id);
  void BuscaCiclo(long clienteid);
  void BuscaCalificacionScoring(long clienteid);
  void BuscaCalificacionBuro(long clienteid);
  void CalculaReciprocidad(double monto, const std::string& producto, const wxString& clave);

  // ---- handlers
  void OnGuardar(wxCommandEvent& event);
  void OnAyuda(wxCommandEvent& event);
  void OnProducto(wxCommandEvent& event);
  void OnEstatus(wxCommandEvent& event);
  void OnPromotor(wxCommandEvent& event);
  void OnGestor(wxCommandEvent& event);
  void OnFinalidad(wxCommandEvent& event);
  void OnCondicionPago(wxCommandEvent& event);
  void OnRelacionado(wxCommandEvent& event);
  void OnFondeador(wxCommandEvent& event);
  void OnFecha(wxDateEvent& event);
  void OnFechaEntrega(wxDateEvent& event);
  void OnNoAmortizaciones(wxCommandEvent& event);
  void OnPeriodoDias(wxCommandEvent& event);
  void OnMonto(wxCommandEvent& event);
  void OnCreditoRelacionado(wxCommandEvent& event);
  void OnBuscarCliente(wxCommandEvent& event);
  void OnGridClick(wxGridEvent& event);
  void OnGridDobleClick(wxGridEvent& event);
  void OnPagina(wxBookCtrlEvent& event);
  void OnNuevaGarantia(wxCommandEvent& event);
  void OnEditarGarantia(wxCommandEvent& event);
  void OnEliminarGarantia(wxCommandEvent& event);
  void OnNuevoAval(wxCommandEvent& event);
  void OnEditarAval(wxCommandEvent& event);
  void OnEliminarAval(wxCommandEvent& event);

 private:
  void Construye();
  wxSizer* ConstruyeEncabezado(wxWindow* marco);
  void ConstruyeTerminos(wxScrolledWindow* pagina);
  void ConstruyeCalificaciones(wxScrolledWindow* pagina);
  void ConstruyeFinanciera(wxScrolledWindow* pagina);
  void ConstruyeObservaciones(wxScrolledWindow* pagina);
  void Enlaza();
  void AbreNuevo();
  void Carga();
  void SetPromotorGestorDefault();
  void CalculaFechas();
  void MuestraReciprocidad();
  void CopiaControles();
  int GarantiaDeFila() const;
  int AvalDeFila() const;
  void RefrescaGarantias();
  void RefrescaAvales();
  void Cierra();
  void MuestraError(const wxString& texto);
};
