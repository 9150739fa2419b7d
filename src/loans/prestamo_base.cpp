/*
 * Gives the loan windows their common behaviour: building controls, moving a loan between those
 * controls and the record prestamo, and keeping its guarantor and guarantee lists. A choice in a
 * list is written to prestamo at once, while typed numbers, dates and rates stay in the controls
 * until the Copia methods gather them. Guarantors and guarantees live in global maps, and their
 * grids are refilled from the maps after a command changes them. The methods use the controls
 * unchecked, so a window must build them before it binds events, shows a loan, locks terms or
 * copies values back.
 */
#include "prestamo_base.h"

#include <wx/accel.h>
#include <wx/checkbox.h>
#include <wx/datectrl.h>
#include <wx/dateevt.h>
#include <wx/grid.h>
#include <wx/msgdlg.h>
#include <wx/notebook.h>
#include <wx/odcombo.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>
#include <wx/stattext.h>

#include "buscadores.h"
#include "campos.h"
#include "dlgprestamogrupal.h"
#include "prestamo_comun.h"
#include "data/catalogues.h"
#include "data/db.h"
#include "data/text.h"
#include "members/formulario.h"
#include "members/iconos_expedientes.h"
#include "members/listas.h"
#include "shell/busqueda.h"
#include "shell/controles.h"
#include "shell/help.h"
#include "shell/iconos.h"
#include "shell/imagenes.h"
#include "shell/session.h"

namespace {

const wxColour kTextoRojo(255, 0, 0);

wxString TextoImporte(double v) { return FormatAmountText(v); }

// A key that is not in the catalogue gives empty text rather than an error.
wxString NombreUsuario(const char* serie) {
  auto u = gUsuarios.find(serie);
  return u == gUsuarios.end() ? wxString() : u->second.nombre.Wx();
}

}  // namespace

// SetAcceleratorTable replaces the window's whole table, so a window that needs another key must
// have it in this same table. The two global member fields are emptied too, so that a member left
// there by an earlier window is not taken for this one's.
void TeclasCaptura(wxDialog* ventana, int idGuardar, int idBuscarCliente, int idAyuda, wxTextCtrl* clave) {
  wxAcceleratorEntry teclas[3];
  teclas[0].Set(wxACCEL_NORMAL, WXK_F10, idGuardar);
  teclas[1].Set(wxACCEL_NORMAL, WXK_F3, idBuscarCliente);
  teclas[2].Set(wxACCEL_NORMAL, WXK_F1, idAyuda);
  ventana->SetAcceleratorTable(wxAcceleratorTable(3, teclas));
  clave->SetFocus();
  gClaveCliente.clear();
  gNombreCliente.clear();
}

// Reads one whole number about a member: the first cell of the first row of the query, which
// receives the member id as its argument. Without a member, or when the query gives no row, cifra
// ends as 0 if aCero is set and otherwise keeps the value it came with. The two trace texts may be
// null, which leaves out their lines.
void CifraDelSocio(const char* consulta, long clienteid, int& cifra, Echo eco, const char* busca, const char* buscar,
                   bool aCero) {
  if (busca) TraceLine(busca);
  // Comes before the member check so that a window without a member also loses the previous
  // figure.
  if (aCero) cifra = 0;
  if (clienteid == 0) {
    if (busca) TraceLine("Presentar dialogo y seleccionar ");
    return;
  }
  if (buscar) TraceLine(buscar);
  if (ExecRead(Sql(consulta, clienteid), eco) > 0) cifra = CellInt(0, 0);
  ClearResult();
}

// ---------------------------------------------------------------- every loan window

DlgPrestamoBase::DlgPrestamoBase(wxWindow* parent, const wxString& titulo, const IdsPrestamo& ids)
    : wxDialog(parent, wxID_ANY, titulo, wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      ids_(ids) {
  prestamo.Reset();
}

// Creates the toolbar with its save tool and returns the vertical sizer that holds it. The sizer
// is not attached to the window here; the caller adds the rest below the bar and sets it.
wxBoxSizer* DlgPrestamoBase::IniciaRaiz(const wxString& ayudaGuardar) {
  auto* raiz = new wxBoxSizer(wxVERTICAL);
  barra = CreaBarra(this);
  barra->AddTool(ids_.guardar, " F10-Guardar", ImagenPrograma("tool_guardar"), ayudaGuardar);
  // wxToolBar shows added tools only once realized, so a tool added later needs another Realize.
  barra->Realize();
  raiz->Add(barra, 0, wxEXPAND);
  return raiz;
}

// Connects the events by control id. Saving, the member search and OnNoAmortizaciones are not
// connected here or in EnlazaSocio, so a window that wants them must bind them itself.
void DlgPrestamoBase::EnlazaCapturaComun() {
  Bind(wxEVT_MENU, &DlgPrestamoBase::OnAyuda, this, ids_.ayuda);
  Bind(wxEVT_COMBOBOX, &DlgPrestamoBase::OnPromotor, this, ids_.promotor);
  Bind(wxEVT_COMBOBOX, &DlgPrestamoBase::OnGestor, this, ids_.gestor);
  Bind(wxEVT_COMBOBOX, &DlgPrestamoBase::OnFinalidad, this, ids_.finalidad);
  Bind(wxEVT_COMBOBOX, &DlgPrestamoBase::OnCondicionPago, this, ids_.condicionPago);
  Bind(wxEVT_COMBOBOX, &DlgPrestamoBase::OnFondeador, this, ids_.fondeador);
  Bind(wxEVT_DATE_CHANGED, &DlgPrestamoBase::OnFecha, this, ids_.fecha);
  // An empty handler ends the event here, since it does not call Skip. Changing the due date or
  // the first payment date triggers nothing; CopiaFechasTasas reads both pickers later.
  Bind(wxEVT_DATE_CHANGED, [](wxDateEvent&) {}, ids_.fechaVencimiento);
  Bind(wxEVT_DATE_CHANGED, [](wxDateEvent&) {}, ids_.fechaPrimerPago);
}

// LoadById takes no argument and works from the id in the record, so the id is set first. A failed
// load is shown and not passed on: the caller gets no result and carries on with whatever the
// record then holds.
void DlgPrestamoBase::LeeGuardado(int prestamoId) {
  prestamo.Set(prestamo.prestamoid, prestamoId);
  try {
    prestamo.LoadById();
  } catch (const AppError& e) {
    MuestraError(e.Message());
  }
}

// The product key goes into the record at once, but the rates go only into their fields, where the
// user may still change them before CopiaFechasTasas reads them. ChangeValue is used because,
// unlike SetValue, it raises no text event.
void DlgPrestamoBase::TomaProducto(const Productoa& producto) {
  prestamo.SetProducto(producto.clave.c_str());
  txtTasaNormal->ChangeValue(TextoTasa(producto.tasanormal));
  txtTasaMoratorio->ChangeValue(TextoTasa(producto.tasamoratorio));
}

// Starts a new loan. The guarantors, guarantees and disbursements are global and outlive a window,
// so without clearing them the new loan would begin with those of the last one opened.
void DlgPrestamoBase::AbreVacio() {
  prestamo.Reset();
  // Set after Reset so that the reset cannot undo it.
  prestamo.isNew = true;
  gAvales.clear();
  gGarantias.clear();
  gMinistraciones.clear();
}

// Proposes the session's user as both promoter and gestor, in the record and in the lists. A user
// missing from the catalogue leaves all four untouched.
void DlgPrestamoBase::UsuarioComoPromotor(bool traza) {
  auto u = gUsuarios.find(ToLatin1(gUsuario));
  if (u == gUsuarios.end()) return;
  if (traza) TraceLine("Promotor" + u->first);
  prestamo.SetPromotor(u->first);
  prestamo.SetGestor(u->first);
  MuestraEnLista(cbPromotor, u->second.nombre.Wx());
  MuestraEnLista(cbGestor, u->second.nombre.Wx());
}

void DlgPrestamoBase::MuestraPersonas(const Prestamo& p) {
  MuestraEnLista(cbPromotor, NombreUsuario(p.promotor));
  MuestraEnLista(cbGestor, NombreUsuario(p.gestor));
}

// Each catalogue is searched by the key stored in the loan; a key that is not found shows empty
// text, and the record keeps its key.
void DlgPrestamoBase::MuestraCatalogos(const Prestamo& p) {
  auto f = BuscaFinalidad(p.finalidad);
  MuestraEnLista(cbFinalidad, f == gFinalidades.end() ? wxString() : f->second.descripcion.Wx());
  auto c = BuscaCondicionPago(p.condicionpago);
  MuestraEnLista(cbCondicionPago, c == gCondicionesPago.end() ? wxString() : c->second.descripcion.Wx());
  auto fo = BuscaFondeo(p.fondeoid);
  MuestraEnLista(cbFondeador, fo == gFondeos.end() ? wxString() : fo->second.nombre.Wx());
}

// The loan's own date is not shown here, although CopiaFechasTasas reads dpFecha back, so that
// picker has to be filled separately.
void DlgPrestamoBase::MuestraFechasTasas(const Prestamo& p) {
  PonFechaPicker(dpFechaEntrega, p.fechaentrega);
  PonFechaPicker(dpFechaVencimiento, p.fechavencimiento);
  PonFechaPicker(dpFechaPrimerPago, p.fechaprimerpago);
  txtTasaNormal->ChangeValue(TextoTasa(p.tasanormal));
  txtTasaMoratorio->ChangeValue(TextoTasa(p.tasamoratorio));
}

// The record receives what the controls say now, including due and payment dates changed by hand
// after CalculaFechas proposed them.
void DlgPrestamoBase::CopiaFechasTasas(Prestamo& p) {
  p.Set(p.expedientecompleto, chkExpedienteCompleto->GetValue());
  p.SetFecha(FechaDe(dpFecha));
  p.SetFechaEntrega(FechaDe(dpFechaEntrega));
  p.SetFechaVencimiento(FechaDe(dpFechaVencimiento));
  p.SetFechaPrimerPago(FechaDe(dpFechaPrimerPago));
  p.Set(p.tasanormal, TasaDe(txtTasaNormal));
  p.Set(p.tasamoratorio, TasaDe(txtTasaMoratorio));
}

void DlgPrestamoBase::CalculaFechas() {
  MuestraFechasProgramadas(dpFechaEntrega, txtNoAmortizaciones, txtPeriodoDias, dpFechaVencimiento, dpFechaPrimerPago);
}

void DlgPrestamoBase::CalculaReciprocidad(double monto, const std::string& producto, const wxString& clave) {
  // If the calculation below throws, the member is left at 0 instead of holding the figure of an
  // earlier amount or product.
  reciprocidad = 0;
  reciprocidad = ReciprocidadSolicitud(monto, producto, clave);
}

void DlgPrestamoBase::OnAyuda(wxCommandEvent&) { ShowHelpSection(52); }

// This and the next four handlers pass on both the text shown and the position chosen, and the
// matching Elige function updates prestamo. That is why the Copia methods do not read these lists
// again.
void DlgPrestamoBase::OnPromotor(wxCommandEvent& event) {
  EligePromotor(prestamo, cbPromotor->GetValue(), event.GetInt(), trazaElecciones_);
}

void DlgPrestamoBase::OnGestor(wxCommandEvent& event) { EligeGestor(prestamo, cbGestor->GetValue(), event.GetInt(), trazaElecciones_); }

void DlgPrestamoBase::OnFinalidad(wxCommandEvent& event) {
  EligeFinalidad(prestamo, cbFinalidad->GetValue(), event.GetInt(), trazaElecciones_);
}

void DlgPrestamoBase::OnCondicionPago(wxCommandEvent& event) {
  EligeCondicionPago(prestamo, cbCondicionPago->GetValue(), event.GetInt(), trazaElecciones_);
}

void DlgPrestamoBase::OnFondeador(wxCommandEvent& event) {
  EligeFondeador(prestamo, cbFondeador->GetValue(), event.GetInt(), trazaElecciones_);
}

void DlgPrestamoBase::OnFecha(wxDateEvent&) { prestamo.SetFecha(FechaDe(dpFecha)); }

// Once a number of payments is given, opens the period field, which ConstruyeMontoPlazos leaves
// disabled, and works out the dates again. With the number missing it stops before either step.
void DlgPrestamoBase::OnNoAmortizaciones(wxCommandEvent&) {
  if (FaltaCantidad(txtNoAmortizaciones)) return;
  // With the value 1 BloqueaTerminos has disabled the period field, and enabling it here would
  // reopen a locked term.
  if (EstatusNoEditable != 1) {
    txtPeriodoDias->SetBackgroundColour(kColorCaptura);
    txtPeriodoDias->Enable();
  }
  CalculaFechas();
}

void DlgPrestamoBase::MuestraError(const wxString& texto) { MuestraErrorPrestamo(this, texto); }

void DlgPrestamoBase::Cierra() { CierraVentana(this); }

// ---------------------------------------------------------------- the individual loan windows

DlgPrestamoSocioBase::DlgPrestamoSocioBase(wxWindow* parent, const IdsPrestamo& ids)
    : DlgPrestamoBase(parent, "Prestamo individual", ids) {}

// Fills the grid with label and control pairs in reading order, so moving a call moves its row on
// screen. With numerosCapturables the loan number and cycle are entry fields; otherwise they are
// the program's text. The flag nuevo affects only which statuses are offered.
void DlgPrestamoSocioBase::ConstruyeEncabezado(wxWindow* marco, wxFlexGridSizer* rejilla, bool nuevo,
                                               bool numerosCapturables) {
  auto par = [&](const wxString& etiqueta, wxWindow* control) {
    rejilla->Add(Etiqueta(marco, etiqueta), 0, wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL | wxALL, 2);
    rejilla->Add(control, 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
  };
  txtClave = TextoCaptura(marco, 20, 21);
  // Added by hand because par takes a single window, while this cell joins the key field with its
  // search tool.
  rejilla->Add(Etiqueta(marco, "Clave:"), 0, wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL | wxALL, 2);
  rejilla->Add(
      ConBarra(txtClave, BarraDeUno(marco, ids_.buscarCliente, " F3 Buscar", HerramientaBuscar(), " F3 Buscar")), 0,
      wxALIGN_CENTER_VERTICAL | wxALL, 2);
  // The name is the program's; it is never cut.
  txtNombre = TextoPrograma(marco, 0, 31);
  // The blank label still takes up a label cell, which keeps the pairs after it in step.
  par(" ", txtNombre);

  cbProducto = CreaLista(marco, ids_.producto, 300);
  LlenaProductos(cbProducto, ProductoIndividual);
  par("Producto:", cbProducto);
  dpFecha = Fecha14(marco, ids_.fecha);
  dpFecha->Disable();
  par("Fecha:", dpFecha);

  cbEstatus = CreaLista(marco, ids_.estatus, 300);
  {
    // The statuses the loan may move to.
    std::vector<wxString> estatus;
    // The test reads prestamo.estatus, so a stored loan must be loaded before the header is built.
    // The list is filled once and does not follow a later change of the record's status.
    for (const auto& e : gEstatusPrestamo)
      if (EstatusGrupalOfrecido(nuevo, prestamo.estatus, e.first)) estatus.push_back(e.second.descripcion.Wx());
    LlenaLista(cbEstatus, estatus);
  }
  par("Estatus:", cbEstatus);
  txtNoSolicitud = TextoPrograma(marco, 10, 11, wxTE_RIGHT);
  par("No. de Solicitud:", txtNoSolicitud);
  if (numerosCapturables) {
    txtNoPrestamo = CampoTexto(marco, 20, 21, wxTE_RIGHT);
    // Even as an entry field the number starts disabled; a window that lets it be typed has to
    // enable it.
    txtNoPrestamo->Disable();
  } else {
    txtNoPrestamo = TextoPrograma(marco, 20, 21, wxTE_RIGHT);
  }
  par("No. de Prestamo:", txtNoPrestamo);
  txtCiclo = numerosCapturables ? CampoTexto(marco, 10, 11, wxTE_RIGHT) : TextoPrograma(marco, 10, 11, wxTE_RIGHT);
  par("Ciclo:", txtCiclo);

  // One list of names serves both the promoter and the gestor, so a position means the same user
  // in either.
  const std::vector<wxString> usuarios = Textos(gUsuarios, [](const Usuario& u) { return u.nombre.c_str(); });
  cbPromotor = CreaLista(marco, ids_.promotor, 350);
  LlenaLista(cbPromotor, usuarios);
  par("Promotor:", cbPromotor);
  cbGestor = CreaLista(marco, ids_.gestor, 350);
  LlenaLista(cbGestor, usuarios);
  par("Gestor:", cbGestor);
  cbFondeador = CreaLista(marco, ids_.fondeador, 350);
  LlenaLista(cbFondeador, Textos(gFondeos, [](const Fondeo& f) { return f.nombre.c_str(); }));
  par("Fondeador:", cbFondeador);
}

// Builds the amount, guarantee, purpose and payment fields. The guarantee label comes from the
// caller, and the guarantee field is returned so that the window can use it, for example as the
// argument of CopiaImportesReferencias.
wxTextCtrl* DlgPrestamoSocioBase::ConstruyeMontoPlazos(Rejilla& r, const wxString& etiquetaGarantia) {
  wxWindow* m = r.marco();
  txtMonto = r.Par("Monto:", TextoCaptura(m, kCaracteresImporte, kCaracteresImporte + 1, wxTE_RIGHT));
  txtMonto->SetForegroundColour(kTextoPrograma);
  // EnlazaSocio binds OnMonto on the dialog by this id; without it, typing an amount would not
  // update the guarantee.
  txtMonto->SetId(ids_.monto);
  // Worked out from the amount: it takes whatever figure comes, never left blank.
  txtGarantia_ = r.Par(etiquetaGarantia, TextoPrograma(m, 0, kCaracteresImporte + 1, wxTE_RIGHT));
  txtGarantia_->SetForegroundColour(kTextoRojo);

  cbFinalidad = r.Par("Finalidad:", CreaLista(m, ids_.finalidad, 130));
  LlenaLista(cbFinalidad, Descripciones(gFinalidades));
  ListaAlContenido(cbFinalidad);
  // The user does not pick the purpose: CalificaProducto sets it from the product.
  cbFinalidad->Disable();
  cbCondicionPago = r.Par(wxString::FromUTF8("Condición  de Pago:"), CreaLista(m, ids_.condicionPago, 450));
  LlenaLista(cbCondicionPago, Descripciones(gCondicionesPago));

  txtNoAmortizaciones = r.Par("No. de Amortizaciones:", TextoCaptura(m, 4, 11));
  txtNoAmortizaciones->SetId(ids_.noAmortizaciones);
  r.Vacio();
  r.Vacio();

  txtPeriodoDias = r.Par(wxString::FromUTF8("Periodo Días:"), CampoTexto(m, 4, 11));
  txtPeriodoDias->SetId(ids_.periodoDias);
  // Stays closed until OnNoAmortizaciones has a number of payments to work with.
  txtPeriodoDias->Disable();
  return txtGarantia_;
}

void DlgPrestamoSocioBase::ConstruyeCalificaciones(wxScrolledWindow* pagina) {
  Rejilla r(pagina, 2);
  wxWindow* m = r.marco();
  txtCalificacionBuro = r.Par(wxString::FromUTF8("Calificación Buro:"), TextoPrograma(m, 10, 11, wxTE_RIGHT));
  r.FilaVacia();
  txtCalificacionScoring =
      r.Par(wxString::FromUTF8("Calificación Scoring:"), TextoPrograma(m, 10, 11, wxTE_RIGHT));
  r.FilaVacia();
  chkExpedienteCompleto = r.Par("Expediente Completo:", new wxCheckBox(m, ids_.expedienteCompleto, wxEmptyString));
  r.FilaVacia();
}

void DlgPrestamoSocioBase::ConstruyeGarantias(wxScrolledWindow* pagina) {
  ConstruyeListaPartidas(pagina, gridGarantias, ids_.nuevaGarantia, ids_.editarGarantia, ids_.eliminarGarantia,
                         false);
}

void DlgPrestamoSocioBase::ConstruyeAvales(wxScrolledWindow* pagina) {
  ConstruyeListaPartidas(pagina, gridAvales, ids_.nuevoAval, ids_.editarAval, ids_.eliminarAval, true);
}

// With separadas a blank row follows each field. The lambda takes the member pointer by reference,
// so each call both creates the control and stores it. The destination field is not created here,
// yet MuestraReferencias and CopiaImportesReferencias use it, so the window has to create it.
void DlgPrestamoSocioBase::ConstruyeReferencias(Rejilla& r, bool separadas) {
  wxWindow* m = r.marco();
  auto fila = [&](const wxString& etiqueta, wxTextCtrl*& campo) {
    campo = r.Par(etiqueta, CampoTexto(m, 50, 51));
    if (separadas) r.FilaVacia();
  };
  fila("Cliente Financiera:", txtClienteFinanciera);
  fila("Linea Financiera:", txtLineaFinanciera);
  fila(wxString::FromUTF8("Disposición Financiera:"), txtDisposicionFinanciera);
  fila("Contrato Financiera:", txtContratoFinanciera);
}

void DlgPrestamoSocioBase::ConstruyeObservaciones(Rejilla& r) {
  txtObservaciones = CampoTexto(r.marco(), 255, 71, wxTE_MULTILINE);
  // The same 71 characters given to CampoTexto are turned into pixels, and the height of 90 leaves
  // room for several lines.
  txtObservaciones->SetMinSize(wxSize(AnchoCaracteres(71), 90));
  r.Par("Observaciones:", txtObservaciones);
}

// Connects the guarantor and guarantee commands, the amount and the common events. Call it after
// both lists are built, because the grids are used directly.
void DlgPrestamoSocioBase::EnlazaSocio() {
  auto comando = [this](int id, void (DlgPrestamoSocioBase::*h)(wxCommandEvent&)) {
    Bind(wxEVT_MENU, h, this, id);
  };
  comando(ids_.nuevoAval, &DlgPrestamoSocioBase::OnNuevoAval);
  comando(ids_.editarAval, &DlgPrestamoSocioBase::OnEditarAval);
  comando(ids_.eliminarAval, &DlgPrestamoSocioBase::OnEliminarAval);
  comando(ids_.nuevaGarantia, &DlgPrestamoSocioBase::OnNuevaGarantia);
  comando(ids_.editarGarantia, &DlgPrestamoSocioBase::OnEditarGarantia);
  comando(ids_.eliminarGarantia, &DlgPrestamoSocioBase::OnEliminarGarantia);
  // Fires on typing and on SetValue, but not on ChangeValue, so an amount put in with ChangeValue
  // does not recalculate the guarantee.
  Bind(wxEVT_TEXT, &DlgPrestamoSocioBase::OnMonto, this, ids_.monto);
  EnlazaCapturaComun();
  for (wxGrid* g : {gridGarantias, gridAvales}) {
    // Both grids share these handlers, which tell them apart by the event's object.
    g->Bind(wxEVT_GRID_CELL_LEFT_CLICK, &DlgPrestamoSocioBase::OnGridClick, this);
    g->Bind(wxEVT_GRID_CELL_LEFT_DCLICK, &DlgPrestamoSocioBase::OnGridDobleClick, this);
    g->Bind(wxEVT_GRID_CELL_CHANGED, [](wxGridEvent&) {});
  }
}

void DlgPrestamoSocioBase::MuestraNumeros(const Prestamo& p) {
  txtNoSolicitud->ChangeValue(wxString::Format("%i", p.nosolicitud));
  txtNoPrestamo->ChangeValue(p.noprestamo.Wx());
  txtCiclo->ChangeValue(wxString::Format("%i", p.ciclo));
}

// Shows the scores kept with the loan, without looking them up again. The stored scoring is
// written as an amount, while MuestraCalificaciones writes a fresh one as a whole number.
void DlgPrestamoSocioBase::MuestraCalificacionesGuardadas(const Prestamo& p) {
  txtCalificacionBuro->ChangeValue(wxString::Format("%i", p.calificacionburo));
  txtCalificacionScoring->ChangeValue(TextoImporte(p.calificacionscoring));
  chkExpedienteCompleto->SetValue(p.expedientecompleto);
}

void DlgPrestamoSocioBase::MuestraReferencias(const Prestamo& p) {
  txtClienteFinanciera->ChangeValue(p.clientefinanciera.Wx());
  txtLineaFinanciera->ChangeValue(p.lineafinanciera.Wx());
  txtDisposicionFinanciera->ChangeValue(p.disposicionfinanciera.Wx());
  txtContratoFinanciera->ChangeValue(p.contratofinanciera.Wx());
  txtDestino->ChangeValue(p.destino.Wx());
  txtObservaciones->ChangeValue(p.observaciones.Wx());
}

// Locks the terms when EstatusNoEditable is 1 and does nothing otherwise. It only disables, so it
// must run after the code that enables any of these controls. Promoter, gestor, references and
// remarks are left as they are.
void DlgPrestamoSocioBase::BloqueaTerminos() {
  if (EstatusNoEditable != 1) return;
  // The funding source too: a paid-out loan keeps the one it was granted
  // with, and the server refuses any other.
  for (wxWindow* w : std::initializer_list<wxWindow*>{cbProducto, cbEstatus, txtMonto, cbCondicionPago,
                                                      txtNoAmortizaciones, txtPeriodoDias, dpFechaEntrega,
                                                      dpFechaPrimerPago, txtTasaNormal, txtTasaMoratorio,
                                                      chkExpedienteCompleto, cbFondeador})
    w->Disable();
}

// One of three copies, with CopiaImportesReferencias and CopiaFechasTasas, that together gather
// the typed values before a save. It also stamps the session's user on the record. Product,
// promoter, gestor and the other list choices are not copied, since they are already in prestamo.
void DlgPrestamoSocioBase::CopiaNumerosPlazos(Prestamo& p, long clienteId) {
  p.SetUsuario(gUsuario);
  p.Set(p.clienteid, static_cast<int>(clienteId));
  p.Set(p.nosolicitud, Entero(txtNoSolicitud));
  p.SetNoPrestamo(Mayusculas(txtNoPrestamo));
  p.Set(p.noamortizaciones, Entero(txtNoAmortizaciones));
  p.Set(p.periododias, Entero(txtPeriodoDias));
}

// The guarantee field is a parameter, so each window decides which control supplies that figure.
void DlgPrestamoSocioBase::CopiaImportesReferencias(Prestamo& p, const wxTextCtrl* garantia) {
  // Amounts are rounded to cents.
  p.Set(p.garantialiquida, ImporteDe(garantia));
  p.Set(p.monto, ImporteDe(txtMonto));
  p.Set(p.calificacionscoring, ImporteDe(txtCalificacionScoring));
  p.Set(p.calificacionburo, Entero(txtCalificacionBuro));
  p.Set(p.ciclo, Entero(txtCiclo));
  p.SetClienteFinanciera(Mayusculas(txtClienteFinanciera));
  p.SetLineaFinanciera(Mayusculas(txtLineaFinanciera));
  p.SetDisposicionFinanciera(Mayusculas(txtDisposicionFinanciera));
  p.SetContratoFinanciera(Mayusculas(txtContratoFinanciera));
  p.SetDestino(Mayusculas(txtDestino));
  p.SetObservaciones(Mayusculas(txtObservaciones));
}

// Shows the scores held in the window's members from the last lookup, not those stored in the
// loan.
void DlgPrestamoSocioBase::MuestraCalificaciones() {
  txtCalificacionBuro->ChangeValue(wxString::Format("%i", calificacionBuro));
  txtCalificacionScoring->ChangeValue(wxString::Format("%i", calificacionScoring));
}

void DlgPrestamoSocioBase::MuestraReciprocidad() {
  // Shown as the amount is typed: one half typed ("1,2") shows nothing new.
  double monto = 0;
  // Text that is not yet a full amount leaves the last guarantee on screen. On the way to "1,200"
  // the step "1,2" is skipped, and the figure changes once the text parses again.
  if (!TryParseAmount(txtMonto->GetValue(), monto)) return;
  // Uses the product in the record, not the one in the list, so TomaProducto has to run before
  // this. An AppError goes on to the caller.
  CalculaReciprocidad(monto, prestamo.producto.c_str(), txtClave->GetValue());
  txtGarantia_->ChangeValue(TextoImporte(reciprocidad));
}

// Looks up both scores for the member, then refreshes the guarantee and takes the product's
// purpose. Each score is shown as soon as it is found, so a failure in the second lookup still
// leaves the first on screen.
void DlgPrestamoSocioBase::CalificaProducto(const Productoa& producto, long clienteId) {
  BuscaCalificacionBuro(clienteId);
  txtCalificacionBuro->ChangeValue(wxString::Format("%i", calificacionBuro));
  BuscaCalificacionScoring(clienteId);
  txtCalificacionScoring->ChangeValue(wxString::Format("%i", calificacionScoring));
  MuestraReciprocidad();
  // Written to the record directly because cbFinalidad is disabled and its handler will not do it.
  // A purpose missing from the catalogue is still stored, but the list keeps what it showed.
  prestamo.Set(prestamo.finalidad, producto.finalidad);
  auto finalidad = BuscaFinalidad(producto.finalidad);
  if (finalidad != gFinalidades.end()) MuestraEnLista(cbFinalidad, finalidad->second.descripcion.Wx());
}

// An emptied field is ignored and the last guarantee stays. Errors are shown here because the
// caller is the event loop, which has no use for them.
void DlgPrestamoSocioBase::OnMonto(wxCommandEvent&) {
  if (txtMonto->GetValue().IsEmpty()) return;
  try {
    MuestraReciprocidad();
  } catch (const AppError& e) {
    MuestraError(e.Message());
  }
}

// ---------------------------------------------------------------- guarantors and guarantees

int DlgPrestamoSocioBase::AvalDeFila() const { return ClaveElegida(gridAvales, renglonAvales, gAvales); }

// Turns the chosen grid row into a key of gGarantias; a negative result means that no row is
// chosen, which Elegida checks.
int DlgPrestamoSocioBase::GarantiaDeFila() const {
  return ClaveElegida(gridGarantias, renglonGarantias, gGarantias);
}

void DlgPrestamoSocioBase::LlenaGridAvales() {
  // Cleared before the rows go, since the same row number may belong to another guarantor after
  // the fill.
  renglonAvales = -1;
  if (gridAvales->GetNumberRows() > 0) gridAvales->DeleteRows(0, gridAvales->GetNumberRows());
  // Counts the deleted guarantors too, so the traced total can exceed the rows shown.
  if (trazaPartidas_) TraceLine("Total de Avales " + std::to_string(gAvales.size()));
  int fila = 0;
  for (const auto& e : gAvales) {
    const Aval& a = e.second;
    // Deleted guarantors remain in the map but get no row, and fila does not advance. With three
    // guarantors and the second deleted, the third lands in row 1 and is numbered 2, so a row
    // number is not a key and AvalDeFila must translate it.
    if (a.deleted) continue;
    if (gridAvales->GetNumberRows() < fila + 1) gridAvales->AppendRows(1);
    gridAvales->SetCellValue(fila, 0, wxString::Format("%i", fila + 1));
    // A guarantor without a member id has no key to show; the cell stays empty and only the name
    // is written.
    if (a.clienteid > 0) gridAvales->SetCellValue(fila, 1, ClaveDeAval(a.clienteid));
    gridAvales->SetCellValue(fila, 2, NombreDeAval(a));
    ++fila;
  }
  gridAvales->EnableEditing(false);
  gridAvales->ForceRefresh();
}

// Filling the grid can raise an AppError, which is shown here so that the commands need no
// handling of their own. The rows written before the failure stay.
void DlgPrestamoSocioBase::RefrescaAvales() {
  try {
    LlenaGridAvales();
  } catch (const AppError& e) {
    MuestraError(e.Message());
  }
}

// LlenaGridGarantias receives only the grid and cannot clear the chosen row, so that is done here;
// otherwise the next command could act on a different guarantee.
void DlgPrestamoSocioBase::RefrescaGarantias() {
  LlenaGridGarantias(gridGarantias);
  renglonGarantias = -1;
}

// Key 0 is a valid choice; only a negative key means none, and then the box is shown and the
// command must stop.
bool DlgPrestamoSocioBase::Elegida(int clave) {
  if (clave >= 0) return true;
  wxMessageBox("Seleccione el registro", "Error", estiloSeleccione_, this);
  return false;
}

// The key -1 asks for a new guarantor. The grid is refilled however the window was closed, because
// its result is not looked at, and the chosen row is lost with the refill.
void DlgPrestamoSocioBase::OnNuevoAval(wxCommandEvent&) {
  if (trazaPartidas_) TraceLine("Nuevo Aval");
  AbreAval(this, &prestamo, -1);
  RefrescaAvales();
}

void DlgPrestamoSocioBase::OnEditarAval(wxCommandEvent&) {
  if (trazaPartidas_) TraceLine("Editar Aval");
  const int clave = AvalDeFila();
  if (!Elegida(clave)) return;
  AbreAval(this, &prestamo, clave);
  RefrescaAvales();
}

void DlgPrestamoSocioBase::OnEliminarAval(wxCommandEvent&) {
  if (trazaPartidas_) TraceLine("Eliminar Aval");
  const int clave = AvalDeFila();
  if (!Elegida(clave)) return;
  if (!ConfirmaEliminar(this, estiloEliminar_)) return;
  if (trazaPartidas_) TraceLine(std::string(gAvales[clave].nombre.c_str()));
  // Marks the entry instead of erasing it, so the other keys stay as they were and the next fill
  // leaves it out.
  MarkLineDeleted(gAvales, clave);
  // Changing the map does not touch the loan, so the change has to be noted on the record by hand.
  prestamo.modified = true;
  RefrescaAvales();
}

// Unlike a guarantor, a guarantee is opened with the member as well, taken from Socio() at the
// moment of the command.
void DlgPrestamoSocioBase::OnNuevaGarantia(wxCommandEvent&) {
  if (trazaPartidas_) TraceLine("Nueva Garantia");
  AbreGarantia(this, &prestamo, Socio(), -1);
  RefrescaGarantias();
}

void DlgPrestamoSocioBase::OnEditarGarantia(wxCommandEvent&) {
  if (trazaPartidas_) TraceLine("Editar Garantia");
  const int clave = GarantiaDeFila();
  if (!Elegida(clave)) return;
  AbreGarantia(this, &prestamo, Socio(), clave);
  RefrescaGarantias();
}

void DlgPrestamoSocioBase::OnEliminarGarantia(wxCommandEvent&) {
  if (trazaPartidas_) TraceLine("Eliminar Garantia");
  const int clave = GarantiaDeFila();
  if (!Elegida(clave)) return;
  // EliminaPartida takes the dialog style, the map, the key and the modified flag, covering in one
  // call the steps that OnEliminarAval spells out; the grid is refilled only when it reports
  // success.
  if (EliminaPartida(this, estiloEliminar_, gGarantias, clave, prestamo.modified)) RefrescaGarantias();
}

void DlgPrestamoSocioBase::OnGridClick(wxGridEvent& event) {
  AnotaRenglon(event, gridAvales, renglonAvales, renglonGarantias);
}

// Records the row itself instead of relying on an earlier single click, then runs the edit command
// of that grid. The command event is left blank because the edit handlers do not read it. An event
// from any grid other than gridAvales is treated as one from the guarantees.
void DlgPrestamoSocioBase::OnGridDobleClick(wxGridEvent& event) {
  wxCommandEvent comando;
  if (event.GetEventObject() == gridAvales) {
    renglonAvales = event.GetRow();
    OnEditarAval(comando);
  } else {
    renglonGarantias = event.GetRow();
    OnEditarGarantia(comando);
  }
}
