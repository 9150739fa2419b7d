/*
 * Captures or edits one loan in a window that shares its base with dlgPrestamo but has its own
 * terms, a link to a related party and a different way of saving. The constructor reads a stored
 * loan, builds the controls and fills them through AbreNuevo or Carga. Choice handlers write into
 * the shared `prestamo` record at once, and CopiaControles adds the other fields at save time.
 * OnGuardar draws the numbers and writes the loan inside one transaction, guided by
 * `estatusInicial`, the status held before any choice; if that fails, it puts the record back from
 * a copy.
 */
#include "dlgprestamogi.h"

#include <algorithm>
#include <wx/accel.h>
#include <wx/checkbox.h>
#include <wx/datectrl.h>
#include <wx/dateevt.h>
#include <wx/grid.h>
#include <wx/msgdlg.h>
#include <wx/notebook.h>
#include <wx/odcombo.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

#include "buscadores.h"
#include "campos.h"
#include "dlgaval.h"
#include "dlggarantia.h"
#include "dlgprestamogrupal.h"
#include "prestamo_comun.h"
#include "shell/permiso.h"
#include "data/catalogues.h"
#include "data/db.h"
#include "data/records/cliente.h"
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

void Traza(const std::string& etiqueta, long long valor) { TraceLine(etiqueta + std::to_string(valor)); }

wxString TextoImporte(double v) { return FormatAmountText(v); }

// A related party as its list shows it: paternal and maternal surnames and
// the name, joined by single blanks.
wxString TextoRelacionado(const Relacionado& r) {
  // Fills the list and is used again by Carga to pick the stored party, so both sides compare
  // exactly the same string. A blank part adds no separator: "A", "", "B" gives "A B".
  wxString out;
  for (const char* parte : {r.paterno.c_str(), r.materno.c_str(), r.nombre.c_str()}) {
    const wxString p = FromLatin1(parte).Trim().Trim(false);
    if (p.IsEmpty()) continue;
    if (!out.IsEmpty()) out += " ";
    out += p;
  }
  return out;
}

}  // namespace

// ---------------------------------------------------------------- building

dlgPrestamoGI::dlgPrestamoGI(wxWindow* parent, int prestamoId)
    : DlgPrestamoSocioBase(parent, IdsSocio<dlgPrestamoGI>()) {
  // Each guarantor and guarantee command is traced; the boxes ask without OK.
  trazaPartidas_ = true;
  estiloSeleccione_ = wxCANCEL | wxICON_ERROR;
  estiloEliminar_ = wxYES_NO | wxICON_QUESTION;
  prestamo.Reset();
  modoMinistraciones = 1;
  // An id of -1 asks for a new loan; any other is read before the controls exist, so the status is
  // already known when they are built.
  nuevo = prestamoId == -1 ? 1 : 0;
  if (!nuevo) {
    LeeGuardado(prestamoId);
    Traza("EstatusPrestamoID ", prestamo.estatus);
    // Statuses 1 and 2 give 0, and another one, such as 4, gives 1.
    EstatusNoEditable = (prestamo.estatus == 1 || prestamo.estatus == 2) ? 0 : 1;
  }
  Construye();
  try {
    if (nuevo)
      AbreNuevo();
    else
      Carga();
  } catch (const AppError& e) {
    MuestraError(e.Message());
  }
  TeclasCaptura(this, kIdGuardar, kIdBuscarCliente, kIdAyuda, txtClave);
}

void dlgPrestamoGI::Construye() {
  auto* raiz = IniciaRaiz(" F10 Guardar");

  auto* caja = new wxStaticBoxSizer(wxVERTICAL, this);
  auto* rejilla = new wxFlexGridSizer(4, 2, 4);
  ConstruyeEncabezado(caja->GetStaticBox(), rejilla, nuevo == 1, false);
  caja->Add(rejilla, 0, wxALL, 2);
  raiz->Add(caja, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);

  libro = new wxNotebook(this, wxID_ANY);
  ConstruyeTerminos(PaginaDesplazable(libro, wxString::FromUTF8("Datos Crédito")));
  ConstruyeCalificaciones(PaginaDesplazable(libro, wxString::FromUTF8("Estadísticos")));
  ConstruyeGarantias(PaginaDesplazable(libro, wxString::FromUTF8("Garantías")));
  ConstruyeAvales(PaginaDesplazable(libro, "Avales"));
  ConstruyeFinanciera(PaginaDesplazable(libro, "Adicionales"));
  ConstruyeObservaciones(PaginaDesplazable(libro, "Observaciones"));
  libro->SetSelection(0);
  raiz->Add(libro, 1, wxEXPAND);

  // The sizer has to be in place before the window is fitted to the screen, and the handlers are
  // bound last, after the controls have been created and filled.
  SetSizer(raiz);
  AjustaAPantalla(this);
  Enlaza();
}

void dlgPrestamoGI::ConstruyeTerminos(wxScrolledWindow* pagina) {
  Rejilla r(pagina, 4);
  wxWindow* m = r.marco();
  // The base builds this field together with the amount and the terms. It shows garantialiquida
  // under another label: Carga fills it from there, and CopiaControles passes it to
  // CopiaImportesReferencias.
  txtReciprocidad = ConstruyeMontoPlazos(r, "Reciprocidad:");
  txtDestino = r.Par("Destino:", CampoTexto(m, 50, 51));
  txtDestino->SetId(kIdEtiqueta);

  txtPagosGracia = r.Par("No. de Pagos de Gracia:", CampoTexto(m, 2, 11));
  // Grace payments, months, payment day and the fortnightly box are built closed. Carga fills them
  // from the record and CopiaControles reads them back with the rest.
  txtPagosGracia->Disable();
  r.Vacio();
  r.Vacio();

  txtMeses = r.Par("Meses:", CampoTexto(m, 2, 11));
  txtMeses->SetId(kIdMeses);
  txtMeses->Disable();
  txtDiaPago = r.Par("Dia de Pago:", CampoTexto(m, 2, 11));
  txtDiaPago->SetId(kIdDiaPago);
  txtDiaPago->Disable();

  chkQuincenal = r.Par("Quincenal:", new wxCheckBox(m, kIdQuincenal, wxEmptyString));
  chkQuincenal->Disable();
  r.Vacio();
  r.Vacio();

  dpFechaEntrega = r.Par("Fecha de Entrega:", Fecha14(m, kIdFechaEntrega));
  dpFechaVencimiento = r.Par("Fecha de Vencimiento:", Fecha14(m, kIdFechaVencimiento));
  // wxDateTime takes day, month and year, so the range runs from 1 January 2000 to 12 December
  // 2050; the first payment gets the same one.
  dpFechaVencimiento->SetRange(wxDateTime(1, wxDateTime::Jan, 2000), wxDateTime(12, wxDateTime::Dec, 2050));
  dpFechaVencimiento->Disable();
  dpFechaPrimerPago = r.Par("Fecha de 1er Pago:", Fecha14(m, kIdFechaPrimerPago));
  dpFechaPrimerPago->SetRange(wxDateTime(1, wxDateTime::Jan, 2000), wxDateTime(12, wxDateTime::Dec, 2050));
  r.Vacio();
  r.Vacio();

  txtTasaNormal = r.Par("Tasa Normal:", TextoCaptura(m, 10, 11, wxTE_RIGHT));
  txtTasaMoratorio = r.Par("Tasa Moratorio:", TextoCaptura(m, 10, 11, wxTE_RIGHT));
  r.FilaVacia();
}

void dlgPrestamoGI::ConstruyeFinanciera(wxScrolledWindow* pagina) {
  Rejilla r(pagina, 2);
  wxWindow* m = r.marco();
  ConstruyeReferencias(r, true);
  chkCreditoRelacionado =
      r.Par(wxString::FromUTF8("Crédito Relacionado:"), new wxCheckBox(m, kIdCreditoRelacionado, wxEmptyString));
  cbRelacionado = r.Par("Se Relaciona con:", CreaLista(m, kIdRelacionado, 450, false, *wxWHITE));
  {
    std::vector<wxString> relacionados;
    // The entries follow the order of gRelacionados, with none left out. OnRelacionado relies on
    // this to turn a position back into a key, so sorting or filtering here would have to be
    // repeated there.
    for (const auto& e : gRelacionados) relacionados.push_back(TextoRelacionado(e.second));
    LlenaLista(cbRelacionado, relacionados);
  }
  // Stays closed until the box above it is ticked, or until Carga finds a loan that is already
  // related.
  cbRelacionado->Disable();
}

void dlgPrestamoGI::ConstruyeObservaciones(wxScrolledWindow* pagina) {
  Rejilla r(pagina, 2);
  // The qualified call reaches the base's version for the grid, which this method's own name
  // hides.
  DlgPrestamoSocioBase::ConstruyeObservaciones(r);
}

void dlgPrestamoGI::Enlaza() {
  Bind(wxEVT_MENU, &dlgPrestamoGI::OnGuardar, this, kIdGuardar);
  Bind(wxEVT_MENU, &dlgPrestamoGI::OnBuscarCliente, this, kIdBuscarCliente);
  Bind(wxEVT_COMBOBOX, &dlgPrestamoGI::OnProducto, this, kIdProducto);
  Bind(wxEVT_COMBOBOX, &dlgPrestamoGI::OnEstatus, this, kIdEstatus);
  Bind(wxEVT_COMBOBOX, &dlgPrestamoGI::OnRelacionado, this, kIdRelacionado);
  Bind(wxEVT_DATE_CHANGED, &dlgPrestamoGI::OnFechaEntrega, this, kIdFechaEntrega);
  Bind(wxEVT_TEXT, &dlgPrestamoGI::OnNoAmortizaciones, this, kIdNoAmortizaciones);
  Bind(wxEVT_TEXT, &dlgPrestamoGI::OnPeriodoDias, this, kIdPeriodoDias);
  // These three handlers only consume the event: without Skip it goes no further, and a change in
  // months, payment day or the fortnightly box starts no calculation.
  Bind(wxEVT_TEXT, [](wxCommandEvent&) {}, kIdMeses);
  Bind(wxEVT_TEXT, [](wxCommandEvent&) {}, kIdDiaPago);
  Bind(wxEVT_CHECKBOX, [](wxCommandEvent&) {}, kIdQuincenal);
  Bind(wxEVT_CHECKBOX, &dlgPrestamoGI::OnCreditoRelacionado, this, kIdCreditoRelacionado);
  // Bound to the notebook itself; OnPagina skips the event so that other handlers still receive
  // it.
  libro->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, &dlgPrestamoGI::OnPagina, this);
  EnlazaSocio();
  for (wxGrid* g : {gridGarantias, gridAvales}) g->Bind(wxEVT_GRID_CELL_RIGHT_CLICK, [](wxGridEvent& e) { e.Skip(); });
}

// ---------------------------------------------------------------- opening

void dlgPrestamoGI::AbreNuevo() {
  AbreVacio();
  // Not 1, so OnGuardar's branch for stored loans that began in status 1 does not apply; a new
  // loan is numbered because its record is new.
  estatusInicial = 0;
  Traza("EstatusNoEditable", EstatusNoEditable);
  UsuarioComoPromotor(true);
}

void dlgPrestamoGI::Carga() {
  TraceLine("Entro a llenar dialogo ");
  const Prestamo& p = prestamo;
  txtClave->Disable();
  clienteId = p.clienteid;
  Cliente cliente;
  // A loan without a borrower skips the query, and the key and the name are taken from the blank
  // record.
  if (clienteId > 0) {
    cliente.clienteid = static_cast<int>(clienteId);
    cliente.LoadById();
  }
  txtClave->ChangeValue(cliente.clave.Wx());
  txtNombre->ChangeValue(NombreSocio(cliente));
  PonFechaPicker(dpFecha, p.fecha);
  {
    auto producto = BuscaProductoa(p.producto.c_str());
    MuestraEnLista(cbProducto, producto == gProductosa.end() ? wxString() : producto->second.descripcion.Wx());
    // The status the loan holds shows even when it is not among the ones
    // it may move to.
    auto estatus = BuscaEstatusPrestamo(p.estatus);
    MuestraCargado(cbEstatus, estatus == gEstatusPrestamo.end() ? wxString() : estatus->second.descripcion.Wx());
  }
  // Keeps the status as loaded. OnEstatus changes prestamo.estatus but not this copy, and
  // OnGuardar compares the two to decide whether a stored loan gets its number.
  estatusInicial = p.estatus;
  MuestraNumeros(p);
  MuestraPersonas(p);
  // The stored reciprocity is shown, not worked out again.
  txtMonto->ChangeValue(TextoImporte(p.monto));
  txtReciprocidad->ChangeValue(TextoImporte(p.garantialiquida));
  MuestraCatalogos(p);
  // ChangeValue raises no text event, so filling the terms does not work out the stored dates
  // again.
  txtNoAmortizaciones->ChangeValue(wxString::Format("%i", p.noamortizaciones));
  txtPeriodoDias->ChangeValue(wxString::Format("%i", p.periododias));
  txtPeriodoDias->SetBackgroundColour(kColorCaptura);
  txtPeriodoDias->Enable();
  txtPagosGracia->ChangeValue(wxString::Format("%i", p.pagosgracia));
  txtMeses->ChangeValue(wxString::Format("%i", p.meses));
  txtDiaPago->ChangeValue(wxString::Format("%i", p.diapago));
  chkQuincenal->SetValue(p.quincenal);
  MuestraFechasTasas(p);
  MuestraCalificacionesGuardadas(p);
  LlenaGridAvales();
  RefrescaGarantias();
  MuestraReferencias(p);
  chkCreditoRelacionado->SetValue(p.creditorelacionado != 0);
  Traza("", p.relacionadoid);
  {
    auto r = gRelacionados.find(p.relacionadoid);
    // A related party missing from gRelacionados is passed as an empty text; the record keeps its
    // id.
    MuestraEnLista(cbRelacionado, r == gRelacionados.end() ? wxString() : TextoRelacionado(r->second));
  }
  // CopiaControles writes 1 for a ticked box, so a loan related from this window reopens with the
  // list ready to change.
  if (p.creditorelacionado == 1) cbRelacionado->Enable();
  // Comes last so that the fields enabled while filling do not undo the lock.
  BloqueaTerminos();
}

// ---------------------------------------------------------------- look-ups

void dlgPrestamoGI::BuscaClaveCliente(long id) {
  Traza("ClienteID -> ", id);
  // Emptied first, so a member without a key does not inherit the one found for the guarantor
  // before.
  claveClienteAval.clear();
  if (ExecRead(Sql("select * from fbuscaclavecliente(%li)", id)) > 0) claveClienteAval = CellText(0, 0);
  ClearResult();
}

void dlgPrestamoGI::BuscaCiclo(long clienteid) {
  // Leaves the figure in `ciclo`, from which OnProducto copies it to its field.
  CifraDelSocio("select * from fcicloprestamo(%li)", clienteid, ciclo, Echo::Query, "Busca Ciclo", "Buscar ciclo ");
}

void dlgPrestamoGI::BuscaCalificacionScoring(long clienteid) {
  CifraDelSocio("select * from fcalificacionscoring(%li)", clienteid, calificacionScoring, Echo::Query,
                "Busca Calificacion Scoring", "Buscar Calficiacion Scoring ");
}

void dlgPrestamoGI::BuscaCalificacionBuro(long clienteid) {
  CifraDelSocio("select * from fcalificacionburo(%li)", clienteid, calificacionBuro, Echo::Query,
                "Busca Calificacion Buro", "Buscar Calficiacion Buro ");
}

// ---------------------------------------------------------------- member

void dlgPrestamoGI::OnBuscarCliente(wxCommandEvent&) {
  const wxString clave = MayusculasLatin1(txtClave->GetValue());
  TraceLine("Busca cliente" + ToLatin1(clave));
  try {
    if (!clave.IsEmpty()) {
      TraceLine("Buscar cliente en base a la captura ");
      // The notices are shown only when the typed key finds a member; the name and the id are
      // filled in by the call itself.
      if (ClienteDeClave(clave, txtNombre, clienteId, Echo::Query)) {
        Traza("ClienteID ", clienteId);
        RevisaAvisos(clienteId);
      }
    } else {
      TraceLine("Presentar dialogo y seleccionar ");
      const Cliente cliente = ClienteDeBusqueda(this, txtClave, txtNombre);
      // A search that brings back no stored member leaves 0, not the borrower found earlier.
      clienteId = cliente.isNew ? 0 : cliente.clienteid;
      Traza(".ClienteID  ", clienteId);
      RevisaAvisos(clienteId);
    }
    // Refreshed after both paths, since the figure depends on the member.
    MuestraReciprocidad();
  } catch (const AppError& e) {
    MuestraError(e.Message());
  }
}

// ---------------------------------------------------------------- choices

void dlgPrestamoGI::OnProducto(wxCommandEvent& event) {
  TraceLine(std::to_string(event.GetInt()));
  // Passes no predicate, where dlgPrestamo passes ProductoIndividual. Without a match the record
  // stays as it was.
  const Productoa* producto = ProductoDeLista(cbProducto, nullptr);
  if (!producto) return;
  TraceLine(std::string("Producto ") + producto->clave.c_str());
  try {
    TomaProducto(*producto);
    Cliente cliente;
    if (clienteId > 0) {
      cliente.clienteid = static_cast<int>(clienteId);
      cliente.LoadById();
    }
    // Branch 0 means that no member has been loaded yet; for a new loan OnGuardar replaces it with
    // the session's branch before drawing any number.
    prestamo.Set(prestamo.sucursalid, cliente.isNew ? 0 : cliente.sucursalid);
    // The numbers are drawn when the loan is saved.
    if (prestamo.estatus != 2) txtNoPrestamo->Clear();
    BuscaCiclo(clienteId);
    txtCiclo->ChangeValue(wxString::Format("%i", ciclo));
    CalificaProducto(*producto, clienteId);
  } catch (const AppError& e) {
    MuestraError(e.Message());
  }
}

void dlgPrestamoGI::OnEstatus(wxCommandEvent& event) {
  TraceLine(std::to_string(event.GetInt()));
  const Item40* e =
      PorTexto(gEstatusPrestamo, cbEstatus->GetValue(), [](const Item40& i) { return i.descripcion.c_str(); });
  if (!e) return;
  // Authorising asks the authorisation, as the group loan window does;
  // refused, the status stays the one the loan had before the choice.
  if (e->id == 2 && !PermisoConcedido(505, this)) {
    // The record has not been changed at this point, so it still holds the status to which the box
    // returns.
    auto anterior = BuscaEstatusPrestamo(prestamo.estatus);
    const wxString texto = anterior == gEstatusPrestamo.end() ? wxString() : anterior->second.descripcion.Wx();
    MuestraCargado(cbEstatus, texto);
    return;
  }
  Traza("Estatus Prestamo ", e->id);
  prestamo.Set(prestamo.estatus, e->id);
  // Status 2 gets its number when the loan is saved.
  if (e->id != 2) txtNoPrestamo->Clear();
}

void dlgPrestamoGI::OnRelacionado(wxCommandEvent& event) {
  const int n = cbRelacionado->GetSelection();
  TraceLine(std::to_string(event.GetInt()));
  // The selection is -1 when no entry is chosen, and the record then keeps its party.
  if (n < 0) return;
  int i = 0;
  for (const auto& e : gRelacionados) {
    // Walks the map until the counter reaches the position: for position 2, `i` is compared as 0,
    // 1 and 2, and the third key is stored. This holds because the list was filled in the same
    // order.
    if (i++ != n) continue;
    Traza("FondeadorID  ", e.first);
    prestamo.Set(prestamo.relacionadoid, e.first);
    return;
  }
}

// Only opens or closes the list. The flag reaches the record in CopiaControles, and relacionadoid
// changes only when a party is chosen.
void dlgPrestamoGI::OnCreditoRelacionado(wxCommandEvent&) { cbRelacionado->Enable(chkCreditoRelacionado->GetValue()); }

// ---------------------------------------------------------------- dates and amount

void dlgPrestamoGI::OnFechaEntrega(wxDateEvent&) {
  // The record takes the new date before the terms are tested, so it is kept even when they are
  // still missing.
  prestamo.SetFechaEntrega(FechaDe(dpFechaEntrega));
  if (PlazosCapturados(this, txtNoAmortizaciones, txtPeriodoDias)) CalculaFechas();
}

void dlgPrestamoGI::OnPeriodoDias(wxCommandEvent&) {
  if (FaltaCantidad(txtPeriodoDias)) return;
  CalculaFechas();
}

// ---------------------------------------------------------------- saving

void dlgPrestamoGI::CopiaControles() {
  // Collects the typed fields and the boxes; product, status and related party were written by
  // their handlers when chosen.
  Prestamo& p = prestamo;
  CopiaNumerosPlazos(p, clienteId);
  p.Set(p.pagosgracia, Entero(txtPagosGracia));
  p.Set(p.meses, Entero(txtMeses));
  p.Set(p.diapago, Entero(txtDiaPago));
  p.Set(p.quincenal, chkQuincenal->GetValue());
  CopiaFechasTasas(p);
  CopiaImportesReferencias(p, txtReciprocidad);
  p.Set(p.creditorelacionado, chkCreditoRelacionado->GetValue() ? 1 : 0);
  // A loan saved from this window always counts one tranche, so the field is not shown.
  p.Set(p.noministraciones, 1);
}

void dlgPrestamoGI::OnGuardar(wxCommandEvent&) {
  // The control is set from the record before CopiaControles runs, so both hold the same request
  // number when the copying starts.
  txtNoSolicitud->ChangeValue(wxString::Format("%i", prestamo.nosolicitud));
  // Taken before CopiaControles touches anything, so a failed save can go back to the record as
  // the handlers had left it, choices included.
  const Prestamo antes = prestamo;
  const wxString solicitudAntes = txtNoSolicitud->GetValue();
  const wxString numeroAntes = txtNoPrestamo->GetValue();
  try {
    CopiaControles();
    if (!prestamo.modified) return;
    prestamo.Validate();
    if (wxMessageBox("Registrar ?", "Pregunta", wxYES_NO | wxYES_DEFAULT | wxICON_QUESTION, this) != wxYES) return;
    // Opened only after the user has agreed, so no transaction waits on the question. No return
    // lies between here and the commit; the only other way out is the catch.
    BeginTransaction();
    // The numbers, drawn inside the save's transaction.
    if (prestamo.isNew) {
      // Must come before the numbers are drawn, as the counters are kept by branch.
      if (prestamo.sucursalid == 0) prestamo.Set(prestamo.sucursalid, static_cast<int>(gSucursalId));
      prestamo.Set(prestamo.nosolicitud, prestamo.NextNoSolicitud());
      txtNoSolicitud->ChangeValue(wxString::Format("%i", prestamo.nosolicitud));
      // A new loan gets a loan number only if it is saved directly in status 2; in any other
      // status the number is stored empty.
      prestamo.SetNoPrestamo(prestamo.estatus == 2 ? prestamo.NextNoPrestamo() : "");
      txtNoPrestamo->ChangeValue(prestamo.noprestamo.Wx());
    } else if (estatusInicial == 1) {
      // Covers stored loans that were in status 1 when opened. Going from 1 to 2 draws a number,
      // while going from 1 to 3 or staying in 1 stores an empty one. A loan opened in status 2
      // does not come through here and keeps its number.
      prestamo.SetNoPrestamo(prestamo.estatus == 2 ? prestamo.NextNoPrestamo() : "");
      txtNoPrestamo->ChangeValue(prestamo.noprestamo.Wx());
    }
    // The numbers are already in the record here, so the same statement that writes the loan
    // writes them too.
    if (prestamo.isNew)
      prestamo.Insert();
    else
      prestamo.Update();
    CommitTransaction();
  } catch (const AppError& e) {
    MuestraError(e.Message());
    // Nothing was written: the record and the numbers as before the save
    // (the working lists were put back by the record's own save).
    prestamo = antes;
    // The controls are restored separately, because assigning the record does not change what they
    // show. The numbers drawn in the failed attempt disappear from view.
    txtNoSolicitud->ChangeValue(solicitudAntes);
    txtNoPrestamo->ChangeValue(numeroAntes);
    return;
  }
  wxMessageBox("Registro Exitoso", wxString::FromUTF8("Información"), wxOK, this);
  Cierra();
}

// ---------------------------------------------------------------- guarantees and guarantors

wxString dlgPrestamoGI::ClaveDeAval(long clienteid) {
  // The key travels through claveClienteAval, which the call clears first, so a member without a
  // key gives an empty text.
  BuscaClaveCliente(clienteid);
  return FromLatin1(claveClienteAval);
}

// Given name first with fixed blanks between the parts, unlike TextoRelacionado, which starts with
// the surnames and leaves out empty parts.
wxString dlgPrestamoGI::NombreDeAval(const Aval& a) const { return a.nombre.Wx() + " " + a.paterno.Wx() + " " + a.materno.Wx(); }

void dlgPrestamoGI::OnPagina(wxBookCtrlEvent& event) {
  // -1 means that no row is chosen: a row picked on one page does not stay chosen after a change
  // of page, and the user has to pick it again.
  renglonGarantias = -1;
  renglonAvales = -1;
  event.Skip();
}
