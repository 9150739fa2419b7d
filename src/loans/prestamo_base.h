// The capture the loan windows share. DlgPrestamoBase is what the member's
// loan, the individual loan of a group and the group loan have in common:
// the save bar, the product, status, promoter, collector, funder, purpose
// and payment terms lists, the amount, the terms, the dates and the rates,
// the loan record and the ratings looked up for a member. DlgPrestamoSocioBase
// adds what the two individual loan windows share: the borrower (F3), the
// loan and cycle numbers, the ratings page, the guarantee and guarantor
// pages with their commands, the funder's references and the remarks.
//
// Each window keeps its own ids (handed to the base in IdsPrestamo), its
// own pages' layout where it differs, and its own save.
#pragma once

#include <string>
#include <vector>
#include <wx/dialog.h>

#include "data/records/aval.h"
#include "data/records/prestamo.h"

class Productoa;
class wxBoxSizer;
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
class Rejilla;
enum class Echo;

// The ids of a loan window's controls that the shared capture builds and
// binds (0: the window has no such control).
struct IdsPrestamo {
  int guardar = 0;
  int ayuda = 0;
  int buscarCliente = 0;
  int producto = 0;
  int estatus = 0;
  int promotor = 0;
  int gestor = 0;
  int fondeador = 0;
  int finalidad = 0;
  int condicionPago = 0;
  int fecha = 0;
  int fechaVencimiento = 0;
  int fechaPrimerPago = 0;
  int noAmortizaciones = 0;
  int periodoDias = 0;
  int monto = 0;
  int expedienteCompleto = 0;
  int nuevoAval = 0;
  int editarAval = 0;
  int eliminarAval = 0;
  int nuevaGarantia = 0;
  int editarGarantia = 0;
  int eliminarGarantia = 0;
};

// The ids of window `V` (its enum) for the shared capture: those every loan
// window has, and those of the individual loan windows.
template <class V>
IdsPrestamo IdsComunes() {
  IdsPrestamo i;
  i.guardar = V::kIdGuardar;
  i.ayuda = V::kIdAyuda;
  i.producto = V::kIdProducto;
  i.estatus = V::kIdEstatus;
  i.promotor = V::kIdPromotor;
  i.gestor = V::kIdGestor;
  i.fondeador = V::kIdFondeador;
  i.finalidad = V::kIdFinalidad;
  i.condicionPago = V::kIdCondicionPago;
  i.fecha = V::kIdFecha;
  i.fechaVencimiento = V::kIdFechaVencimiento;
  i.fechaPrimerPago = V::kIdFechaPrimerPago;
  i.noAmortizaciones = V::kIdNoAmortizaciones;
  i.periodoDias = V::kIdPeriodoDias;
  i.expedienteCompleto = V::kIdExpedienteCompleto;
  return i;
}
template <class V>
IdsPrestamo IdsSocio() {
  IdsPrestamo i = IdsComunes<V>();
  i.buscarCliente = V::kIdBuscarCliente;
  i.monto = V::kIdMonto;
  i.nuevoAval = V::kIdNuevoAval;
  i.editarAval = V::kIdEditarAval;
  i.eliminarAval = V::kIdEliminarAval;
  i.nuevaGarantia = V::kIdNuevaGarantia;
  i.editarGarantia = V::kIdEditarGarantia;
  i.eliminarGarantia = V::kIdEliminarGarantia;
  return i;
}

// F10 (save), F3 (the borrower's search) and F1 (help) as the window's keys;
// the focus on the borrower's key, and the member search's last result
// forgotten.
void TeclasCaptura(wxDialog* ventana, int idGuardar, int idBuscarCliente, int idAyuda, wxTextCtrl* clave);

// The first column `consulta` (a member's function, %li its id) gives, into
// `cifra`, for a member found (id not 0). `busca` is traced first, and when
// the member is missing, "Presentar dialogo y seleccionar "; `buscar` (when
// given) is traced before the query. `aCero` empties the figure first.
void CifraDelSocio(const char* consulta, long clienteid, int& cifra, Echo eco, const char* busca = nullptr,
                   const char* buscar = nullptr, bool aCero = false);

class DlgPrestamoBase : public wxDialog {
 public:
  DlgPrestamoBase(wxWindow* parent, const wxString& titulo, const IdsPrestamo& ids);

  // ---- controls
  wxToolBar* barra = nullptr;
  wxOwnerDrawnComboBox* cbProducto = nullptr;
  wxDatePickerCtrl* dpFecha = nullptr;
  wxOwnerDrawnComboBox* cbEstatus = nullptr;
  wxTextCtrl* txtNoSolicitud = nullptr;
  wxOwnerDrawnComboBox* cbPromotor = nullptr;
  wxOwnerDrawnComboBox* cbGestor = nullptr;
  wxOwnerDrawnComboBox* cbFondeador = nullptr;
  wxTextCtrl* txtMonto = nullptr;
  wxOwnerDrawnComboBox* cbFinalidad = nullptr;
  wxOwnerDrawnComboBox* cbCondicionPago = nullptr;
  wxTextCtrl* txtNoAmortizaciones = nullptr;
  wxTextCtrl* txtPeriodoDias = nullptr;
  wxDatePickerCtrl* dpFechaEntrega = nullptr;
  wxDatePickerCtrl* dpFechaVencimiento = nullptr;
  wxDatePickerCtrl* dpFechaPrimerPago = nullptr;
  wxTextCtrl* txtTasaNormal = nullptr;
  wxTextCtrl* txtTasaMoratorio = nullptr;
  wxCheckBox* chkExpedienteCompleto = nullptr;

  // ---- state
  Prestamo prestamo;          // the loan being edited
  int EstatusNoEditable = 0;  // 1: the stored loan's status locks its terms
  int calificacionScoring = 0;
  int calificacionBuro = 0;
  double reciprocidad = 0;

  // The liquid guarantee a request for `monto` of the product needs for the
  // member `clave`: into `reciprocidad`.
  virtual void CalculaReciprocidad(double monto, const std::string& producto, const wxString& clave);

  // ---- handlers
  void OnAyuda(wxCommandEvent& event);
  // The choices: the event traced, then the entry copied into the loan.
  void OnPromotor(wxCommandEvent& event);
  void OnGestor(wxCommandEvent& event);
  void OnFinalidad(wxCommandEvent& event);
  void OnCondicionPago(wxCommandEvent& event);
  void OnFondeador(wxCommandEvent& event);
  void OnFecha(wxDateEvent& event);
  // A number of payments given opens the period (unless the status locks
  // the terms) and moves the dates.
  void OnNoAmortizaciones(wxCommandEvent& event);

 protected:
  const IdsPrestamo ids_;
  // Whether the choices trace the event and the entry chosen.
  bool trazaElecciones_ = true;

  // The window's sizer with the save bar at its top.
  wxBoxSizer* IniciaRaiz(const wxString& ayudaGuardar);
  // The choices and dates bound to their handlers; the maturity and first
  // payment are the program's: their changes do nothing.
  void EnlazaCapturaComun();

  // The stored loan `prestamoId` read into the record; a failure is shown.
  void LeeGuardado(int prestamoId);
  // The product chosen into the record, its rates into their fields.
  void TomaProducto(const Productoa& producto);
  // A new loan: an empty record and empty working lists.
  void AbreVacio();
  // The logged-in user as promoter and collector (`traza`: traced).
  void UsuarioComoPromotor(bool traza);
  // The stored loan's promoter, collector, purpose, payment terms and funder
  // into their lists; its dates and rates into their fields.
  void MuestraPersonas(const Prestamo& p);
  void MuestraCatalogos(const Prestamo& p);
  void MuestraFechasTasas(const Prestamo& p);
  // The file flag, the dates and the rates from the fields into the record
  // (rates keep every digit typed).
  void CopiaFechasTasas(Prestamo& p);
  // Maturity and first payment from the delivery date and the terms.
  void CalculaFechas();

  // Errors of a command: rollback, then the "Error" box; the window stays.
  void MuestraError(const wxString& texto);
  void Cierra();
};

class DlgPrestamoSocioBase : public DlgPrestamoBase {
 public:
  DlgPrestamoSocioBase(wxWindow* parent, const IdsPrestamo& ids);

  // The ids both individual windows give their first controls.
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
  };

  // ---- controls
  wxNotebook* libro = nullptr;
  wxTextCtrl* txtClave = nullptr;
  wxTextCtrl* txtNombre = nullptr;
  wxTextCtrl* txtNoPrestamo = nullptr;
  wxTextCtrl* txtCiclo = nullptr;
  wxTextCtrl* txtDestino = nullptr;
  wxTextCtrl* txtCalificacionBuro = nullptr;
  wxTextCtrl* txtCalificacionScoring = nullptr;
  wxGrid* gridGarantias = nullptr;
  wxGrid* gridAvales = nullptr;
  wxTextCtrl* txtClienteFinanciera = nullptr;
  wxTextCtrl* txtLineaFinanciera = nullptr;
  wxTextCtrl* txtDisposicionFinanciera = nullptr;
  wxTextCtrl* txtContratoFinanciera = nullptr;
  wxTextCtrl* txtObservaciones = nullptr;

  // ---- state
  // The row last clicked in each grid; -1 until a click, and again after
  // the grid is refilled.
  int renglonAvales = -1;
  int renglonGarantias = -1;

  // Refills the guarantor grid from gAvales: number, member key (a member
  // guarantor's) and name.
  void LlenaGridAvales();
  // The borrower's ratings into calificacionScoring and calificacionBuro.
  virtual void BuscaCalificacionScoring(long clienteid) = 0;
  virtual void BuscaCalificacionBuro(long clienteid) = 0;

  // ---- handlers
  void OnMonto(wxCommandEvent& event);
  // Guarantors and guarantees.
  void OnNuevoAval(wxCommandEvent& event);
  void OnEditarAval(wxCommandEvent& event);
  void OnEliminarAval(wxCommandEvent& event);
  void OnNuevaGarantia(wxCommandEvent& event);
  void OnEditarGarantia(wxCommandEvent& event);
  void OnEliminarGarantia(wxCommandEvent& event);
  void OnGridClick(wxGridEvent& event);
  void OnGridDobleClick(wxGridEvent& event);

 protected:
  // How the window speaks of its guarantors and guarantees: the trace of
  // each command, and the styles of the "Seleccione el registro" box and of
  // the removal question.
  bool trazaPartidas_ = false;
  long estiloSeleccione_ = 0;
  long estiloEliminar_ = 0;

  // The amount's liquid guarantee field.
  wxTextCtrl* txtGarantia_ = nullptr;

  // The borrower's id.
  virtual long Socio() const = 0;
  // A guarantor's member key and name as the guarantor grid shows them.
  virtual wxString ClaveDeAval(long clienteid) = 0;
  virtual wxString NombreDeAval(const Aval& a) const = 0;
  // The liquid guarantee for the amount typed, shown in its field.
  void MuestraReciprocidad();
  // A product chosen: the borrower's ratings, the liquid guarantee and the
  // product's purpose.
  void CalificaProducto(const Productoa& producto, long clienteId);

  // The header from the borrower's key to the funder. `nuevo`: a loan not
  // yet stored (its status list). `numerosCapturables`: the loan and cycle
  // numbers are fields (the loan number locked) rather than the program's.
  void ConstruyeEncabezado(wxWindow* marco, wxFlexGridSizer* rejilla, bool nuevo, bool numerosCapturables);
  // The amount with its liquid guarantee (labelled `etiquetaGarantia`, red),
  // the purpose and payment terms, the number of payments and the period.
  wxTextCtrl* ConstruyeMontoPlazos(Rejilla& r, const wxString& etiquetaGarantia);
  // The ratings page, the guarantee page and the guarantor page.
  void ConstruyeCalificaciones(wxScrolledWindow* pagina);
  void ConstruyeGarantias(wxScrolledWindow* pagina);
  void ConstruyeAvales(wxScrolledWindow* pagina);
  // The funder's four references (`separadas`: an empty row after each).
  void ConstruyeReferencias(Rejilla& r, bool separadas);
  // The remarks field.
  void ConstruyeObservaciones(Rejilla& r);
  // Commands, F3, the amount, the terms and the grids bound to the shared
  // handlers.
  void EnlazaSocio();

  // The stored loan's header numbers, ratings and funder's references.
  void MuestraNumeros(const Prestamo& p);
  void MuestraCalificacionesGuardadas(const Prestamo& p);
  void MuestraReferencias(const Prestamo& p);
  // A status that locks the terms disables them.
  void BloqueaTerminos();
  // The fields both individual windows save, in the order they are read
  // (the first that does not read is the one named): the user, borrower,
  // numbers and terms; then, after the window's own, the amounts, ratings,
  // cycle, funder's references, destination and remarks.
  void CopiaNumerosPlazos(Prestamo& p, long clienteId);
  void CopiaImportesReferencias(Prestamo& p, const wxTextCtrl* garantia);
  // The member's ratings into their fields.
  void MuestraCalificaciones();

  int AvalDeFila() const;
  int GarantiaDeFila() const;
  // A row chosen (its key not -1); otherwise the "Seleccione el registro" box.
  bool Elegida(int clave);
  void RefrescaAvales();
  void RefrescaGarantias();
};
