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

#include "prestamo_base.h"
#include "data/records/lineaprestamo.h"

class wxScrolledWindow;

class dlgPrestamo : public DlgPrestamoSocioBase {
 public:
  dlgPrestamo(wxWindow* parent, int prestamoId, int ministraciones);

  // Ids of the controls and commands (the first ones are the base's).
  enum {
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

  // ---- controls of its own (the shared ones are the base's)
  wxOwnerDrawnComboBox* cbLinea = nullptr;
  // "     Datos Crédito"
  wxTextCtrl* txtGarantiaLiq = nullptr;
  wxTextCtrl* txtMinistraciones = nullptr;  // only when ministraciones > 1
  wxOwnerDrawnComboBox* cbTasa = nullptr;
  wxTextCtrl* txtPuntos = nullptr;
  wxTextCtrl* txtComisionApertura = nullptr;
  // "Adicionales"
  wxTextCtrl* txtRelacionadoCon = nullptr;
  wxTextCtrl* txtTipoRelacion = nullptr;
  wxTextCtrl* txtRiesgoCon = nullptr;
  wxTextCtrl* txtTipoRiesgo = nullptr;
  // "Obs. y Seg. Garantia"
  wxTextCtrl* txtSeguroGarantia = nullptr;

  // ---- state
  LineaPrestamo linea;       // the stored loan's credit line
  long ClienteID = 0;        // the borrower; 0 until one is found
  int esNuevo = 1;           // 1 for a loan not yet saved
  int ministraciones = 1;    // the tranches the opener expects
  std::string claveAval;     // a guarantor's member key while the grid fills

  // ---- operations
  // The logged-in user as promoter and collector (a new loan).
  void AsignaPromotorGestor();
  // The key of the member `id` into claveAval ("" when none).
  void BuscaClaveCliente(long id);
  void BuscaCalificacionScoring(long clienteid) override;
  void BuscaCalificacionBuro(long clienteid) override;
  // The liquid guarantee of a request: into `reciprocidad`.
  void CalculaReciprocidad(double monto, const std::string& producto, const wxString& clave) override;

  // ---- handlers
  // Copies the controls into the loan record (each setter raises the
  // modified flag only on a change).
  void CopiaControles();
  void OnGuardar(wxCommandEvent& event);
  void OnBuscarCliente(wxCommandEvent& event);
  void OnLineaChanged(wxCommandEvent& event);
  void OnProductoChanged(wxCommandEvent& event);
  void OnEstatusChanged(wxCommandEvent& event);
  void OnTasaChanged(wxCommandEvent& event);
  void OnFechaEntregaChanged(wxDateEvent& event);
  void OnNoAmortizacionesChanged(wxCommandEvent& event);
  void OnPeriodoDiasChanged(wxCommandEvent& event);
  // Tranches.
  void OnMinistraciones(wxCommandEvent& event);

 private:
  bool abierto = true;

  void Construye(int prestamoId);
  void ConstruyeDatosCredito(wxScrolledWindow* pagina);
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
  wxString ClaveDeAval(long clienteid) override;
  wxString NombreDeAval(const Aval& a) const override;
  long Socio() const override { return ClienteID; }

  std::vector<wxScrolledWindow*> paginas_;
};
