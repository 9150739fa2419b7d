// "Prestamo individual": the window in which a loan officer captures a new
// individual loan or opens a stored one. A header (borrower, product,
// status, request and loan numbers, promoter, collector, funder, credit
// line) above six pages: the amount, terms, dates and rates; the ratings;
// the guarantees; the guarantors; the funder's references; the remarks.
//
// The window works on a loan id: -1 opens a new loan; another id opens that
// loan, which must exist (otherwise the window says so and does not open:
// ShowModal returns wxID_CANCEL at once). While it is open the working
// lists gAvales, gGarantias and gMinistraciones belong to it: a new loan
// starts them empty, a stored one as the loan's load left them.
//
// Every choice list writes its id or key into the loan record when the user
// picks an entry. The product fills in the rates, the request number (and
// the loan number of an authorised loan), the member's ratings, the liquid
// guarantee and the purpose. The delivery date, the number of payments and
// the days per period give the maturity and the first payment. F3 finds the
// borrower by key (or through the member search), shows the member's
// notices and lists the member's credit lines in force.
//
// Every handler that asks the server catches the failure: rollback, then the
// "Error" box; the window stays open with the user's input.
#pragma once

#include <string>
#include <vector>
#include <wx/dialog.h>

#include "data/records/lineaprestamo.h"
#include "data/records/prestamo.h"

class wxCheckBox;
class wxDateEvent;
class wxDatePickerCtrl;
class wxFlexGridSizer;
class wxGrid;
class wxGridEvent;
class wxNotebook;
class wxOwnerDrawnComboBox;
class wxScrolledWindow;
class wxTextCtrl;
class wxToolBar;

class dlgPrestamo : public wxDialog {
 public:
  dlgPrestamo(wxWindow* parent, int prestamoId, int ministraciones);

  // Ids of the controls and commands.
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
    kIdFecha = 10014,
    kIdFechaEntrega = 10015,
    kIdFechaVencimiento = 10016,
    kIdFechaPrimerPago = 10017,
    kIdExpedienteCompleto = 10019,
    kIdNoAmortizaciones = 10020,
    kIdPeriodoDias = 10021,
    kIdMonto = 10022,
    kIdNuevoAval = 10023,
    kIdEditarAval = 10024,
    kIdEliminarAval = 10025,
    kIdBuscarCliente = 10026,
    kIdNuevaGarantia = 10029,
    kIdEditarGarantia = 10030,
    kIdEliminarGarantia = 10031,
    kIdMinistraciones = 10032,
    kIdAyuda = 10033,
    kIdFondeador = 10034,
    kIdTasa = 10035,
    kIdLinea = 10036,
  };

  // True when the window is ready to be shown (a new loan, or a stored one
  // that was found and read).
  bool Abierto() const { return abierto; }
  // A window that could not open its loan is not shown: wxID_CANCEL.
  int ShowModal() override;

  // ---- controls
  wxToolBar* barra = nullptr;
  wxNotebook* libro = nullptr;
  // header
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
  wxOwnerDrawnComboBox* cbLinea = nullptr;
  // "     Datos Crédito"
  wxTextCtrl* txtMonto = nullptr;
  wxTextCtrl* txtGarantiaLiq = nullptr;
  wxOwnerDrawnComboBox* cbFinalidad = nullptr;
  wxOwnerDrawnComboBox* cbCondicionPago = nullptr;
  wxTextCtrl* txtNoAmortizaciones = nullptr;
  wxTextCtrl* txtPeriodoDias = nullptr;
  wxTextCtrl* txtDestino = nullptr;
  wxTextCtrl* txtMinistraciones = nullptr;  // only when ministraciones > 1
  wxDatePickerCtrl* dpFechaEntrega = nullptr;
  wxDatePickerCtrl* dpFechaVencimiento = nullptr;
  wxDatePickerCtrl* dpFechaPrimerPago = nullptr;
  wxOwnerDrawnComboBox* cbTasa = nullptr;
  wxTextCtrl* txtTasaNormal = nullptr;
  wxTextCtrl* txtTasaMoratorio = nullptr;
  wxTextCtrl* txtPuntos = nullptr;
  wxTextCtrl* txtComisionApertura = nullptr;
  // "Estadísticos"
  wxTextCtrl* txtCalificacionBuro = nullptr;
  wxTextCtrl* txtCalificacionScoring = nullptr;
  wxCheckBox* chkExpedienteCompleto = nullptr;
  // "Garantías", "Avales"
  wxGrid* gridGarantias = nullptr;
  wxGrid* gridAvales = nullptr;
  // "Adicionales"
  wxTextCtrl* txtClienteFinanciera = nullptr;
  wxTextCtrl* txtLineaFinanciera = nullptr;
  wxTextCtrl* txtDisposicionFinanciera = nullptr;
  wxTextCtrl* txtContratoFinanciera = nullptr;
  wxTextCtrl* txtRelacionadoCon = nullptr;
  wxTextCtrl* txtTipoRelacion = nullptr;
  wxTextCtrl* txtRiesgoCon = nullptr;
  wxTextCtrl* txtTipoRiesgo = nullptr;
  // "Obs. y Seg. Garantia"
  wxTextCtrl* txtObservaciones = nullptr;
  wxTextCtrl* txtSeguroGarantia = nullptr;

  // ---- state
  Prestamo prestamo;         // the loan being edited
  LineaPrestamo linea;       // the stored loan's credit line
  long ClienteID = 0;        // the borrower; 0 until one is found
  int EstatusNoEditable = 0; // 1: the stored loan's status locks its terms
  int esNuevo = 1;           // 1 for a loan not yet saved
  int ministraciones = 1;    // the tranches the opener expects
  // The row last clicked in each grid; -1 until a click, and again after
  // the grid is refilled.
  int renglonAvales = -1;
  int renglonGarantias = -1;
  int calificacionBuro = 0;
  int calificacionScoring = 0;
  double reciprocidad = 0;
  std::string claveAval;     // a guarantor's member key while the grid fills

  // ---- operations
  // The logged-in user as promoter and collector (a new loan).
  void AsignaPromotorGestor();
  // Refills the guarantor grid from gAvales.
  void LlenaGridAvales();
  // The key of the member `id` into claveAval ("" when none).
  void BuscaClaveCliente(long id);
  void BuscaCalificacionScoring(long clienteid);
  void BuscaCalificacionBuro(long clienteid);
  // The liquid guarantee of a request: into `reciprocidad`.
  void CalculaReciprocidad(double monto, const std::string& producto, const wxString& clave);

  // ---- handlers
  // Copies the controls into the loan record (each setter raises the
  // modified flag only on a change).
  void CopiaControles();
  void OnGuardar(wxCommandEvent& event);
  void OnAyuda(wxCommandEvent& event);
  void OnBuscarCliente(wxCommandEvent& event);
  void OnLineaChanged(wxCommandEvent& event);
  void OnProductoChanged(wxCommandEvent& event);
  void OnEstatusChanged(wxCommandEvent& event);
  void OnPromotorChanged(wxCommandEvent& event);
  void OnGestorChanged(wxCommandEvent& event);
  void OnFinalidadChanged(wxCommandEvent& event);
  void OnCondicionPagoChanged(wxCommandEvent& event);
  void OnFondeadorChanged(wxCommandEvent& event);
  void OnTasaChanged(wxCommandEvent& event);
  void OnFechaChanged(wxDateEvent& event);
  void OnFechaEntregaChanged(wxDateEvent& event);
  void OnNoAmortizacionesChanged(wxCommandEvent& event);
  void OnPeriodoDiasChanged(wxCommandEvent& event);
  void OnMontoChanged(wxCommandEvent& event);
  // Guarantors, guarantees and tranches.
  void OnNuevoAval(wxCommandEvent& event);
  void OnEditarAval(wxCommandEvent& event);
  void OnEliminarAval(wxCommandEvent& event);
  void OnNuevaGarantia(wxCommandEvent& event);
  void OnEditarGarantia(wxCommandEvent& event);
  void OnEliminarGarantia(wxCommandEvent& event);
  void OnMinistraciones(wxCommandEvent& event);
  void OnGridCellLeftClick(wxGridEvent& event);
  void OnGridCellLeftDClick(wxGridEvent& event);

 private:
  bool abierto = true;

  void Construye(int prestamoId);
  void ConstruyeEncabezado(wxWindow* marco, wxFlexGridSizer* rejilla, int prestamoId);
  void ConstruyeDatosCredito(wxScrolledWindow* pagina);
  void ConstruyeEstadisticos(wxScrolledWindow* pagina);
  void ConstruyeAdicionales(wxScrolledWindow* pagina);
  void ConstruyeObservaciones(wxScrolledWindow* pagina);
  void Enlaza();
  // Fits the window to its contents within the screen: pages taller or
  // wider than the room left scroll instead of being cut.
  void AjustaAPantalla();

  // Reads the stored loan (throws the server's sentence).
  bool LeePrestamo(int prestamoId);
  void AbreNuevo();
  void MuestraPrestamo();
  // The borrower's credit lines in force into cbLinea.
  void ListaLineas();
  // The rate fields typed for a stratum: flag 0 the rates, otherwise the points.
  void TasasAbiertas(bool tasas);
  // Maturity and first payment from the delivery date and the term.
  void CalculaFechas();
  // The liquid guarantee for the amount typed, shown in txtGarantiaLiq.
  void MuestraReciprocidad();
  void MuestraCalificaciones();

  // The working-list key of the entry the chosen row shows; -1 without one.
  int AvalDeFila() const;
  int GarantiaDeFila() const;
  void RefrescaAvales();
  void RefrescaGarantias();
  void Cierra();

  // Errors of a command: rollback, then the "Error" box; the window stays.
  void MuestraError(const wxString& texto);

  std::vector<wxScrolledWindow*> paginas_;
};
