// "Consulta de Saldos": the balance inquiry of a member (found by key) or of
// a solidarity group (found by number, or by a member's group). It lists the
// loans and the savings contracts with their balances; a loan picked in the
// loans grid shows its instalments and what it owes at the calculation date.
// Its tools open the related consultations of the chosen member, loan or
// contract, and print the consultation of the chosen loan. It writes nothing.
//
// Each grid keeps its own choice: the loan commands and the amounts always
// act on the loan picked in the loans grid (prestamoId), the contract
// commands on the contract picked in the contracts grid (contratoId).
#pragma once

#include <wx/dialog.h>

#include "data/fecha.h"

class TableControl;
class wxDatePickerCtrl;
class wxDateEvent;
class wxGridEvent;
class wxTextCtrl;
class wxToolBar;
struct SqlCall;

class dlgConsultaSaldos : public wxDialog {
 public:
  explicit dlgConsultaSaldos(wxWindow* parent);

  enum {
    kIdAvales = 10005,
    kIdAvalados = 10006,
    kIdHistorico = 10007,
    kIdBuscarCliente = 10008,
    kIdBuscarGrupo = 10009,
    kIdFechaCalculo = 10010,
    kIdPrestamos = 10011,
    kIdContratos = 10012,
    kIdDevCaptacion = 10014,
    kIdImprimir = 10016,
    kIdExpediente = 10017,
    kIdDevPrestamo = 10018,
    kIdDetalleCalculo = 10019,
  };

  wxTextCtrl *txtClave, *txtNombre, *txtGrupo, *txtNombreGrupo;
  TableControl *gridPrestamos, *gridContratos, *gridAmortizaciones;
  wxTextCtrl *txtSaldoVencido, *txtInteres, *txtMoratorio, *txtGastoCobranza, *txtIVA, *txtTotalPago, *txtDias;
  wxDatePickerCtrl* dpFechaCalculo;
  wxToolBar* barra;

  bool modoGrupo = false;
  long clienteId = 0;
  long grupoId = 0;
  long prestamoId = 0;
  long contratoId = 0;

  void OnBuscarCliente(wxCommandEvent& event);
  void OnBuscarGrupo(wxCommandEvent& event);
  void OnPrestamosCellLeftClick(wxGridEvent& event);
  void OnPrestamosCellLeftDClick(wxGridEvent& event);
  void OnContratosCellLeftClick(wxGridEvent& event);
  void OnContratosCellLeftDClick(wxGridEvent& event);
  void OnFechaCalculoChanged(wxDateEvent& event);
  void OnImprimirConsulta(wxCommandEvent& event);
  void OnAvales(wxCommandEvent& event);
  void OnAvalados(wxCommandEvent& event);
  void OnHistorico(wxCommandEvent& event);
  void OnDevengamientoCaptacion(wxCommandEvent& event);
  void OnExpediente(wxCommandEvent& event);
  void OnDevengamientoPrestamo(wxCommandEvent& event);
  void OnDetalleCalculo(wxCommandEvent& event);

  // The loans and contracts of the member or the group.
  void FillMemberLoans();
  void FillGroupLoans();
  // Picks a loan row as a click does: its instalments and what it owes today.
  void SeleccionaPrestamo(int fila);
  // What the chosen loan owes at the date, into the amount boxes.
  void CalculaAbono(const Fecha& fecha);
  Fecha FechaCalculo() const;

 private:
  void Construye();
  void CargaCliente(const wxString& clave);
  void MuestraAvisos();
  void LimpiaSeleccion();
  void LimpiaImportes();
  // A query into a table; a failure says so and leaves the table empty.
  bool Llena(TableControl* tabla, const SqlCall& llamada);
  bool ModoCliente();
  void Error(const wxString& mensaje);
};
