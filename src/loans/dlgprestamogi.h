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

#include "prestamo_base.h"

class wxBookCtrlEvent;
class wxScrolledWindow;
class wxSizer;

class dlgPrestamoGI : public DlgPrestamoSocioBase {
 public:
  dlgPrestamoGI(wxWindow* parent, int prestamoId);

  // Ids of the controls and commands (the first ones are the base's).
  enum {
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

  // ---- controls of its own (the shared ones are the base's)
  wxTextCtrl* txtReciprocidad = nullptr;
  wxTextCtrl* txtPagosGracia = nullptr;
  wxTextCtrl* txtMeses = nullptr;
  wxTextCtrl* txtDiaPago = nullptr;
  wxCheckBox* chkQuincenal = nullptr;
  // funder's references
  wxCheckBox* chkCreditoRelacionado = nullptr;
  wxOwnerDrawnComboBox* cbRelacionado = nullptr;

  // ---- state
  int nuevo = 1;
  int estatusInicial = 0;
  long clienteId = 0;
  int modoMinistraciones = 1;
  int ciclo = 0;
  std::string claveClienteAval;

  // ---- operations
  void BuscaClaveCliente(long id);
  void BuscaCiclo(long clienteid);
  void BuscaCalificacionScoring(long clienteid) override;
  void BuscaCalificacionBuro(long clienteid) override;

  // ---- handlers
  void OnGuardar(wxCommandEvent& event);
  void OnProducto(wxCommandEvent& event);
  void OnEstatus(wxCommandEvent& event);
  void OnRelacionado(wxCommandEvent& event);
  void OnFechaEntrega(wxDateEvent& event);
  void OnPeriodoDias(wxCommandEvent& event);
  void OnCreditoRelacionado(wxCommandEvent& event);
  void OnBuscarCliente(wxCommandEvent& event);
  void OnPagina(wxBookCtrlEvent& event);

 private:
  void Construye();
  void ConstruyeTerminos(wxScrolledWindow* pagina);
  void ConstruyeFinanciera(wxScrolledWindow* pagina);
  void ConstruyeObservaciones(wxScrolledWindow* pagina);
  void Enlaza();
  void AbreNuevo();
  void Carga();
  wxString ClaveDeAval(long clienteid) override;
  wxString NombreDeAval(const Aval& a) const override;
  long Socio() const override { return clienteId; }
  void CopiaControles();
};
