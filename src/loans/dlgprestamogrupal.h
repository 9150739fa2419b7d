// "Prestamo grupal": the loan of a solidarity group, captured as one loan per
// member. There is no group-loan row: the member loans share the group id
// and the request number, and from status 2 on the group's loan number with
// "-" and the member's number in the group.
//
// The window works on a loan id: -1 starts a new group loan (the members
// come from the group chosen, each with the amount typed in the grid);
// another id is one member loan, and the window shows every member loan of
// the same group and request number. The header (product, status, rate
// type, promoter, collector, funder, terms, dates and rates) is the same
// for every member; amount, ratings, cycle, role and remarks are each
// member's own.
//
// The save writes every member loan in one transaction, after "Registrar ?":
// the request number and the group's loan number are drawn inside it; a
// member row at 0.00 deletes that member's loan. Any failure rolls the whole
// group back and the window stays open with what was typed.
#pragma once

#include <string>
#include <vector>
#include <wx/dialog.h>

#include "prestamo_base.h"
#include "data/fecha.h"
#include "data/records/prestamo.h"

class wxCheckBox;
class wxDateEvent;
class wxDatePickerCtrl;
class wxGrid;
class wxGridEvent;
class wxOwnerDrawnComboBox;
class wxTextCtrl;
class wxToolBar;

// ---- rules of the group loan, by themselves

// Whether the status list of a group loan offers status `id`: a new group
// loan 1 and 2; a loaded one in status 1 offers 2 and 7, in status 2 offers
// 5; any other loaded status offers every status (and locks the form).
bool EstatusGrupalOfrecido(bool nuevo, int estatusCargado, int id);
// A loaded group loan whose status is neither 1 nor 2 is locked.
bool EstatusGrupalBloqueado(bool nuevo, int estatusCargado);

// The loan number a member loan is saved with. `referencia` is the group's
// loan number as the window shows it, `noIntegrante` the member's number in
// the group, `propio` the member loan's stored number.
// - a new group loan, or one loaded in status 1: status 2 gives
//   REFERENCIA-No. (upper case, trailing blanks of the reference dropped);
//   any other status no number;
// - a locked group loan: each member loan keeps its own number;
// - a group loan loaded in status 2: status 5 gives the reference as shown
//   (which choosing 5 empties); otherwise each keeps its own number.
std::string NumeroIntegrante(bool nuevo, int estatusInicial, bool bloqueado, int estatus,
                             const std::string& referencia, const std::string& noIntegrante,
                             const std::string& propio);

// The group's loan number within a member loan's number: the number without
// its "-No." suffix when it ends with the member's number, else as it is.
std::string ReferenciaDeNumero(const std::string& numero, int noIntegrante);

// The schedule dates of a delivery date D, N payments and P days between
// payments: maturity D + N x P days, first payment D + P days.
struct FechasProgramadas {
  Fecha vencimiento;
  Fecha primerPago;
};
FechasProgramadas CalculaFechasGrupo(const Fecha& entrega, long long n, long long p);

class dlgPrestamoGrupal : public DlgPrestamoBase {
 public:
  dlgPrestamoGrupal(wxWindow* parent, int prestamoId);

  enum {
    kIdTexto = 10005,
    kIdGuardar = 10006,
    kIdGrupo = 10007,
    kIdProducto = 10008,
    kIdEstatus = 10009,
    kIdPromotor = 10010,
    kIdGestor = 10011,
    kIdFinalidad = 10012,
    kIdCondicionPago = 10013,
    kIdFecha = 10014,
    kIdFechaEntrega = 10015,
    kIdFechaVencimiento = 10016,
    kIdFechaPrimerPago = 10017,
    kIdQuincenal = 10018,
    kIdExpedienteCompleto = 10019,
    kIdNoAmortizaciones = 10020,
    kIdPeriodoDias = 10021,
    kIdMeses = 10022,
    kIdDiaPago = 10023,
    kIdAyuda = 10024,
    kIdFondeador = 10025,
    kIdTasa = 10026,
  };

  // Columns of the members grid.
  enum {
    kColId = 0,
    kColNo,
    kColClave,
    kColNombre,
    kColMonto,
    kColReciprocidad,
    kColScoring,
    kColBuro,
    kColCiclo,
    kColIntegrante,
    kColObservaciones,
    kColumnas
  };

  // ---- controls of its own (the shared ones are the base's; `prestamo`
  // holds the header values)
  wxOwnerDrawnComboBox* cbGrupo = nullptr;
  wxTextCtrl* txtReferencia = nullptr;
  wxOwnerDrawnComboBox* cbTasa = nullptr;
  wxTextCtrl* txtPagosGracia = nullptr;
  wxTextCtrl* txtMeses = nullptr;
  wxTextCtrl* txtDiaPago = nullptr;
  wxCheckBox* chkQuincenal = nullptr;
  wxGrid* grid = nullptr;

  // ---- state
  int nuevo = 1;
  int estatusInicial = 0;
  long clienteId = 0;
  int integranteId = 0;
  int ciclo = 0;
  // The descriptions of gTiposIntegrante in id order, and their ids.
  std::vector<wxString> tiposIntegrante;
  std::vector<int> idsIntegrante;

  // ---- look-ups (a look-up without a row leaves its member at 0)
  void BuscaClienteId(const wxString& clave);
  void BuscaIntegranteId(int grupoid, long clienteid);
  void BuscaCiclo(long clienteid);
  void BuscaCalificacionScoring(long clienteid);
  void BuscaCalificacionBuro(long clienteid);

  // ---- grid
  void LlenaGridIntegrantes(int grupoid);
  void LlenaGridPrestamo(int grupoid, int nosolicitud);
  // Every column as wide as its widest text, and the grid as wide as its
  // columns (the window with it, within the screen).
  void AjustaRejilla();
  // The role shown for a role id ("" for an id not in the catalogue), and
  // the id of a role text (0 when none).
  wxString TextoIntegrante(int id) const;
  int IdIntegrante(const wxString& texto) const;

  // ---- handlers
  void OnGuardar(wxCommandEvent& event);
  void OnGrupo(wxCommandEvent& event);
  void OnProducto(wxCommandEvent& event);
  void OnEstatus(wxCommandEvent& event);
  void OnTasa(wxCommandEvent& event);
  void OnFechaEntrega(wxDateEvent& event);
  void OnGridCellChanged(wxGridEvent& event);
  void OnPeriodoDias(wxCommandEvent& event);

 private:
  void Construye();
  void Enlaza();
  void AbreNuevo();
  void Carga(int prestamoId);
  // The status the combo showed before the last choice.
  int estatusAnterior_ = 0;
  // Formats a member row's cells and recomputes its reciprocity.
  void FilaIntegrante(int fila);
  // Row `n` of the result read (its id, number, key and name) into row `n`
  // of the grid, added when missing.
  void PonIntegrante(int n);
  void Reciprocidades();
  void SumaMontos();
  // One member row into `m` (header values and the row's own).
  void LlenaIntegrante(Prestamo& m, int fila, const wxString& referencia);
  void Guarda();
};
