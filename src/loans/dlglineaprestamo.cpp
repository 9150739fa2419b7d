/*
 * Captures a credit line for one member and saves it as a new record or as a change to a stored
 * one. A stored line is read before the controls exist; the window is then built, and AbreNuevo or
 * MuestraLinea fills it. The member, product and term handlers put numbers, rates and dates on
 * screen, and OnGuardar reads those fields back into linea and writes it in one transaction.
 * ClienteID holds the chosen member, and cliente is reloaded from it when the branch is needed.
 */
#include "dlglineaprestamo.h"

#include <climits>
#include <wx/datectrl.h>
#include <wx/dateevt.h>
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
#include "dlgprestamogrupal.h"
#include "prestamo_base.h"
#include "prestamo_comun.h"
#include "data/catalogues.h"
#include "data/db.h"
#include "data/text.h"
#include "members/formulario.h"
#include "members/listas.h"
#include "shell/busqueda.h"
#include "shell/controles.h"
#include "shell/help.h"
#include "shell/iconos.h"
#include "shell/imagenes.h"
#include "shell/session.h"

namespace {

const wxColour kFondoContrato(255, 0, 0);
const wxColour kTextoContrato(255, 255, 0);

wxString U(const char* utf8) { return wxString::FromUTF8(utf8); }

// The users who may promote or collect: active, of the login branch.
bool DeLaSucursal(const Usuario& u) { return u.activo && u.sucursalid == gSucursalId; }

void Traza(const char* etiqueta, long long valor) { TraceLine(etiqueta + std::to_string(valor)); }

wxString NombreUsuario(const char* serie) {
  auto u = gUsuarios.find(serie);
  return u == gUsuarios.end() ? wxString() : u->second.nombre.Wx();
}

}  // namespace

// ---------------------------------------------------------------- building

dlgLineaPrestamo::dlgLineaPrestamo(wxWindow* parent, int lineaId)
    : wxDialog(parent, wxID_ANY, "Linea de Credito (Contrato)", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER) {
  cliente.Reset();
  linea.Reset();
  // A stored line is read first: the status list depends on its status.
  if (lineaId != -1) {
    try {
      abierto = LeeLinea(lineaId);
      if (!abierto)
        wxMessageBox(wxString::Format(U("No existe la línea de crédito %d"), lineaId), "Error",
                     wxOK | wxICON_ERROR, parent);
    } catch (const AppError& e) {
      abierto = false;
      MuestraError(e.Message());
    }
  }
  Construye(lineaId);
  if (abierto) {
    try {
      if (lineaId == -1)
        AbreNuevo();
      else
        MuestraLinea();
    } catch (const AppError& e) {
      abierto = false;
      MuestraError(e.Message());
    }
  }
  // The member search starts from a clean result.
  TeclasCaptura(this, kIdGuardar, kIdBuscarCliente, kIdAyuda, txtClave);
}

// A line that could not be opened answers wxID_CANCEL without showing anything, so the caller sees
// a cancelled dialog.
int dlgLineaPrestamo::ShowModal() {
  if (!abierto) return wxID_CANCEL;
  return wxDialog::ShowModal();
}

// Returns false for an id below 1 or one with no record. LoadById reads by the id already in the
// record and leaves isNew set when it finds nothing; the record is then blanked again, so the
// failed id does not stay in it.
bool dlgLineaPrestamo::LeeLinea(int lineaId) {
  if (lineaId < 1) return false;
  linea.Set(linea.lineaprestamoid, lineaId);
  linea.LoadById();
  if (linea.isNew) {
    linea.Reset();
    return false;
  }
  Traza("EstatusPrestamoID ", linea.estatus);
  // Statuses 1 and 2 give 0 and the rest give 1: for status 3 MuestraLinea will disable the
  // product list.
  EstatusNoEditable = (linea.estatus == 1 || linea.estatus == 2) ? 0 : 1;
  return true;
}

// Enlaza comes last because the handlers use controls from both the header and the page; an event
// arriving earlier could meet a pointer not yet set.
void dlgLineaPrestamo::Construye(int lineaId) {
  auto* raiz = new wxBoxSizer(wxVERTICAL);
  barra = CreaBarra(this);
  barra->AddTool(kIdGuardar, " F10-Guardar", ImagenPrograma("tool_guardar"), " F10 Guardar");
  barra->Realize();
  raiz->Add(barra, 0, wxEXPAND);

  auto* caja = new wxStaticBoxSizer(wxVERTICAL, this);
  ConstruyeEncabezado(caja, lineaId);
  raiz->Add(caja, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);

  libro = new wxNotebook(this, wxID_ANY);
  paginas_.push_back(PaginaDesplazable(libro, "     Datos de la linea"));
  ConstruyeDatos(paginas_.back());
  libro->SetSelection(0);
  raiz->Add(libro, 1, wxEXPAND);

  SetSizer(raiz);
  AjustaAPantalla(this);
  Centre();
  Enlaza();
}

// The grid has four columns, that is two pairs of label and control to a row, and the cells fill
// in the order of the calls. A missing or extra cell would shift everything after it.
void dlgLineaPrestamo::ConstruyeEncabezado(wxStaticBoxSizer* caja, int lineaId) {
  wxWindow* marco = caja->GetStaticBox();
  auto* rejilla = new wxFlexGridSizer(4, 2, 4);
  caja->Add(rejilla, 0, wxALL, 2);
  auto etiqueta = [&](const wxString& texto) {
    rejilla->Add(new wxStaticText(marco, kIdEtiqueta, texto), 0, wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL | wxALL, 2);
  };
  auto control = [&](wxWindow* w) { rejilla->Add(w, 0, wxALIGN_CENTER_VERTICAL | wxALL, 2); };
  auto vacio = [&] { rejilla->Add(new wxStaticText(marco, kIdEtiqueta, " "), 0, wxALL, 2); };

  txtClave = TextoCaptura(marco, 20, 21);
  etiqueta("Clave:");
  rejilla->Add(ConBarra(txtClave, BarraDeUno(marco, kIdBuscarCliente, " F3 Buscar", HerramientaBuscar(), " F3 Buscar")),
               0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
  // The name is the program's; it is never cut.
  txtNombre = TextoPrograma(marco, 0, 31);
  etiqueta(" ");
  control(txtNombre);

  cbProducto = CreaLista(marco, kIdProducto, 300);
  LlenaProductos(cbProducto, ProductoIndividual);
  etiqueta("Producto:");
  control(cbProducto);
  dpFecha = Fecha14(marco, kIdFecha);
  dpFecha->Disable();
  etiqueta("Fecha:");
  control(dpFecha);

  cbEstatus = CreaLista(marco, kIdEstatus, 300);
  {
    // The statuses the line may move to: those a loan may.
    std::vector<wxString> estatus;
    for (const auto& e : gEstatusPrestamo)
      if (EstatusGrupalOfrecido(lineaId == -1, linea.estatus, e.first)) estatus.push_back(e.second.descripcion.Wx());
    LlenaLista(cbEstatus, estatus);
  }
  etiqueta("Estatus:");
  control(cbEstatus);
  vacio();
  vacio();

  txtNoSolicitud = TextoPrograma(marco, 10, 11, wxTE_RIGHT);
  etiqueta("No. de Solicitud:");
  control(txtNoSolicitud);
  txtNoContrato = CampoTexto(marco, 20, 21, wxTE_RIGHT | wxTE_READONLY, &kFondoContrato);
  txtNoContrato->SetForegroundColour(kTextoContrato);
  etiqueta("No. Contrato:");
  control(txtNoContrato);

  std::vector<wxString> promotores;
  for (const auto& e : gUsuarios)
    if (DeLaSucursal(e.second)) promotores.push_back(e.second.nombre.Wx());
  cbPromotor = CreaLista(marco, kIdPromotor, 350, true);
  LlenaLista(cbPromotor, promotores);
  etiqueta("Promotor:");
  control(cbPromotor);
  cbGestor = CreaLista(marco, kIdGestor, 350, true);
  LlenaLista(cbGestor, promotores);
  etiqueta("Gestor:");
  control(cbGestor);
  cbCapturista = CreaLista(marco, kIdCapturista, 350);
  // This list takes all users, not just the active ones of the login branch, so a line captured
  // elsewhere can still show its name.
  LlenaLista(cbCapturista, Textos(gUsuarios, [](const Usuario& u) { return u.nombre.c_str(); }));
  etiqueta("Capturista:");
  control(cbCapturista);
  vacio();
  vacio();
}

void dlgLineaPrestamo::ConstruyeDatos(wxScrolledWindow* pagina) {
  Rejilla r(pagina, 4);
  wxWindow* m = r.marco();
  txtMonto = r.Par("Monto:", TextoCaptura(m, kCaracteresImporte, kCaracteresImporte + 1, wxTE_RIGHT));
  txtMonto->SetId(kIdMonto);
  r.FinDeFila();

  txtNoDisposiciones = r.Par("No. de Disposiciones:", TextoCaptura(m, 4, 11));
  txtNoDisposiciones->SetId(kIdNoDisposiciones);
  txtPeriodoDias = r.Par(U("Periodo Días:"), TextoCaptura(m, 4, 11));
  txtPeriodoDias->SetId(kIdPeriodoDias);
  r.FinDeFila();

  dpFechaEntrega = r.Par("Fecha de Entrega:", Fecha14(m, kIdFechaEntrega));
  dpFechaVencimiento = r.Par("Fecha de Vencimiento:", Fecha14(m, kIdFechaVencimiento));
  dpFechaPrimerPago = r.Par("Fecha de 1er Pago:", Fecha14(m, kIdFechaPrimerPago));
  r.FinDeFila();

  txtTasaNormal = r.Par("Tasa Normal:", TextoCaptura(m, 10, 11, wxTE_RIGHT));
  txtTasaMoratorio = r.Par("Tasa Moratorio:", TextoCaptura(m, 10, 11, wxTE_RIGHT));
  r.FinDeFila();

  txtObservaciones = CampoTexto(m, 255, 41, wxTE_MULTILINE);
  txtObservaciones->SetMinSize(wxSize(AnchoCaracteres(41), 60));
  r.Par("Observaciones:", txtObservaciones);
  r.FinDeFila();
}

// Binds on the dialog itself: these are command events, which travel up from the controls, and the
// id picks the handler. The ids must therefore match those given when the controls were made.
void dlgLineaPrestamo::Enlaza() {
  Bind(wxEVT_MENU, &dlgLineaPrestamo::OnGuardar, this, kIdGuardar);
  Bind(wxEVT_MENU, &dlgLineaPrestamo::OnAyuda, this, kIdAyuda);
  Bind(wxEVT_MENU, &dlgLineaPrestamo::OnBuscarCliente, this, kIdBuscarCliente);
  Bind(wxEVT_COMBOBOX, &dlgLineaPrestamo::OnProducto, this, kIdProducto);
  Bind(wxEVT_COMBOBOX, &dlgLineaPrestamo::OnEstatus, this, kIdEstatus);
  Bind(wxEVT_COMBOBOX, &dlgLineaPrestamo::OnPromotor, this, kIdPromotor);
  Bind(wxEVT_COMBOBOX, &dlgLineaPrestamo::OnGestor, this, kIdGestor);
  Bind(wxEVT_DATE_CHANGED, &dlgLineaPrestamo::OnFecha, this, kIdFecha);
  Bind(wxEVT_DATE_CHANGED, &dlgLineaPrestamo::OnFechaEntrega, this, kIdFechaEntrega);
  Bind(wxEVT_DATE_CHANGED, &dlgLineaPrestamo::OnFechaPrimerPago, this, kIdFechaPrimerPago);
  // The user may set the maturity by hand: nothing follows from it.
  Bind(wxEVT_DATE_CHANGED, [](wxDateEvent&) {}, kIdFechaVencimiento);
  Bind(wxEVT_TEXT, &dlgLineaPrestamo::OnNoDisposiciones, this, kIdNoDisposiciones);
  Bind(wxEVT_TEXT, &dlgLineaPrestamo::OnPeriodoDias, this, kIdPeriodoDias);
}

// The status is found by its text, since the list holds just the statuses on offer and a position
// in it is not a position in gEstatusPrestamo. Both sides are compared as Latin-1.
void dlgLineaPrestamo::OnEstatus(wxCommandEvent&) {
  const std::string buscado = ToLatin1(cbEstatus->GetValue());
  for (const auto& e : gEstatusPrestamo)
    if (buscado == e.second.descripcion.c_str()) {
      Traza("Estatus Prestamo ", e.first);
      linea.Set(linea.estatus, e.first);
      return;
    }
}

// This list is filtered too, so the name leads back to the user, and the first user with that name
// is taken. The record keeps the user's key, which NombreUsuario turns back into a name.
void dlgLineaPrestamo::OnPromotor(wxCommandEvent&) {
  const std::string buscado = ToLatin1(cbPromotor->GetValue());
  for (const auto& e : gUsuarios)
    if (buscado == e.second.nombre.c_str()) {
      TraceLine(std::string("Promotor") + e.first);
      linea.SetPromotor(e.first);
      return;
    }
}

// Works as OnPromotor does, for the gestor field.
void dlgLineaPrestamo::OnGestor(wxCommandEvent&) {
  const std::string buscado = ToLatin1(cbGestor->GetValue());
  for (const auto& e : gUsuarios)
    if (buscado == e.second.nombre.c_str()) {
      TraceLine(std::string("Gestor ") + e.first);
      linea.SetGestor(e.first);
      return;
    }
}

void dlgLineaPrestamo::OnFecha(wxDateEvent&) { linea.SetFecha(FechaDe(dpFecha)); }

// ---------------------------------------------------------------- opening

void dlgLineaPrestamo::AbreNuevo() {
  // isNew makes OnGuardar insert rather than update, while esNuevo opens the member search and the
  // drawing of numbers in OnProducto. ClienteID 0 stands for no member chosen yet.
  linea.Reset();
  linea.isNew = true;
  estatusInicial = 0;
  esNuevo = 1;
  ClienteID = 0;
  Traza("EstatusNoEditable", EstatusNoEditable);
  AsignaPromotorGestor();
  cbPromotor->Disable();
  cbGestor->Disable();
  cbCapturista->Disable();
  auto autorizado = BuscaEstatusPrestamo(2);
  if (autorizado != gEstatusPrestamo.end()) MuestraEnLista(cbEstatus, autorizado->second.descripcion.Wx());
  // Set directly in the record, so the line is authorised (2) even if the catalogue has no such
  // entry to show; the list is then locked.
  linea.Set(linea.estatus, 2);
  cbEstatus->Disable();
  txtMonto->ChangeValue(FormatAmountText(0));
  // Typed as a person types them: the term rule puts the first payment and
  // the maturity 360 days after the delivery.
  txtNoDisposiciones->SetValue("1");
  // SetValue sends a text event, and this second one finds both terms filled in, so OnPeriodoDias
  // can compute the maturity as 1 x 360 days.
  txtPeriodoDias->SetValue("360");
}

// A login user who is not in gUsuarios leaves the three names and the two keys empty. The
// capturista is only shown here; OnGuardar sets it in the record.
void dlgLineaPrestamo::AsignaPromotorGestor() {
  auto u = gUsuarios.find(ToLatin1(gUsuario));
  if (u == gUsuarios.end()) return;
  TraceLine(std::string("Promotor") + u->first);
  linea.SetPromotor(u->first);
  linea.SetGestor(u->first);
  MuestraEnLista(cbPromotor, u->second.nombre.Wx());
  MuestraEnLista(cbGestor, u->second.nombre.Wx());
  MuestraEnLista(cbCapturista, u->second.nombre.Wx());
}

void dlgLineaPrestamo::MuestraLinea() {
  const LineaPrestamo& l = linea;
  esNuevo = 0;
  TraceLine("Entro a llenar dialogo ");
  txtClave->Disable();
  ClienteID = l.clienteid;
  cliente.clienteid = static_cast<int>(ClienteID);
  cliente.LoadById();
  txtClave->ChangeValue(cliente.clave.Wx());
  txtNombre->ChangeValue(NombreSocio(cliente));

  PonFechaPicker(dpFecha, l.fecha);
  {
    // A product that is gone from the catalogue, or is not an individual one, is passed on as an
    // empty text; linea keeps its key, and the save does not touch it unless OnProducto has run.
    auto producto = BuscaProductoa(l.producto.c_str());
    MuestraEnLista(cbProducto, producto != gProductosa.end() && ProductoIndividual(producto->second)
                                   ? producto->second.descripcion.Wx()
                                   : wxString());
  }
  {
    // The list offers the statuses the line may move to; the one it holds
    // is shown even when it is not among them (an authorised line).
    auto estatus = BuscaEstatusPrestamo(l.estatus);
    const wxString cargado = estatus == gEstatusPrestamo.end() ? wxString() : estatus->second.descripcion.Wx();
    MuestraCargado(cbEstatus, cargado);
  }
  estatusInicial = l.estatus;
  txtNoSolicitud->ChangeValue(wxString::Format("%i", l.nosolicitud));
  txtNoContrato->ChangeValue(l.nocontrato.Wx());
  MuestraEnLista(cbPromotor, NombreUsuario(l.promotor));
  MuestraEnLista(cbGestor, NombreUsuario(l.gestor));
  MuestraEnLista(cbCapturista, NombreUsuario(l.capturista));
  txtMonto->ChangeValue(FormatAmountText(l.monto));
  // ChangeValue sends no text event, so showing the terms sets off no date calculation. The stored
  // dates appear as saved, even if the maturity is not disposiciones times period.
  txtNoDisposiciones->ChangeValue(wxString::Format("%i", l.nodisposiciones));
  txtPeriodoDias->ChangeValue(wxString::Format("%i", l.periododias));
  PonFechaPicker(dpFechaEntrega, l.fechaentrega);
  PonFechaPicker(dpFechaVencimiento, l.fechavencimiento);
  PonFechaPicker(dpFechaPrimerPago, l.fechaprimerpago);
  txtTasaNormal->ChangeValue(TextoTasa(l.tasanormal));
  txtTasaMoratorio->ChangeValue(TextoTasa(l.tasamoratorio));
  txtObservaciones->ChangeValue(l.observaciones.Wx());
  if (EstatusNoEditable == 1) cbProducto->Disable();
  for (wxWindow* w : std::initializer_list<wxWindow*>{cbPromotor, cbGestor, cbCapturista, cbEstatus}) w->Disable();
}

// ---------------------------------------------------------------- member and product

void dlgLineaPrestamo::OnBuscarCliente(wxCommandEvent&) {
  TraceLine("Busca cliente");
  // A stored line keeps its member and its contract number.
  if (esNuevo != 1) return;
  // A typed key is looked up directly and an empty one opens the search. Either way ClienteID is
  // the result that counts, as OnProducto and the save work from it.
  const wxString clave = MayusculasLatin1(txtClave->GetValue());
  TraceLine(ToLatin1(clave));
  try {
    if (!clave.IsEmpty()) {
      TraceLine("Buscar cliente en base a la captura ");
      if (ClienteDeClave(clave, txtNombre, ClienteID, Echo::Bare)) Traza("ClienteID ", ClienteID);
    } else {
      TraceLine("Presentar dialogo y seleccionar ");
      const Cliente elegido = ClienteDeBusqueda(this, txtClave, txtNombre);
      if (elegido.isNew) {
        // Closed without a choice: no member, as the empty key says.
        ClienteID = 0;
      } else {
        cliente = elegido;
        ClienteID = cliente.clienteid;
        if (cliente.personaid == 2) txtNombre->ChangeValue(cliente.razonsocial.Wx());
      }
      Traza(".ClienteID  ", ClienteID);
    }
    // The contract number depends on the member, so it is asked for again after either path, also
    // when the search was closed without a choice.
    BuscaNoContrato();
  } catch (const AppError& e) {
    MuestraError(e.Message());
  }
}

// The number depends on member and product together, so both OnBuscarCliente and OnProducto call
// this, in whichever order the user fills them in. With no row the field is cleared, which also
// removes the number of an earlier choice.
void dlgLineaPrestamo::BuscaNoContrato() {
  wxString numero;
  if (ExecRead(Sql("SELECT * from flineaprestamosiguientecliente(%li, '%s');", ClienteID, linea.producto.c_str()),
               Echo::Bare) > 0)
    numero = FromLatin1(TrimRightCopy(CellText(0, 0)));
  ClearResult();
  txtNoContrato->ChangeValue(numero);
}

void dlgLineaPrestamo::OnProducto(wxCommandEvent& event) {
  TraceLine(std::to_string(event.GetInt()));
  // The same filter that filled the list has to be given here, so that the selected position
  // stands for the same product.
  const Productoa* producto = ProductoDeLista(cbProducto, ProductoIndividual);
  if (!producto) return;
  TraceLine(std::string("Producto ") + producto->clave.c_str());
  linea.SetProducto(producto->clave.c_str());
  // The product's rates overwrite whatever was in the fields; the user may change them afterwards,
  // and OnGuardar takes the fields, not the product.
  txtTasaNormal->ChangeValue(TextoTasa(producto->tasanormal));
  txtTasaMoratorio->ChangeValue(TextoTasa(producto->tasamoratorio));
  try {
    // The branch comes from the member, not from the login, and must be in the record before
    // NextNoSolicitud is called.
    if (ClienteID > 0) {
      cliente.clienteid = static_cast<int>(ClienteID);
      cliente.LoadById();
      linea.Set(linea.sucursalid, cliente.sucursalid);
    }
    if (esNuevo == 1) {
      // The request number runs per branch: it is drawn once the member
      // (and so the branch) is known, here or at the save.
      if (ClienteID > 0 && linea.sucursalid > 0)
        txtNoSolicitud->ChangeValue(wxString::Format("%i", linea.NextNoSolicitud()));
      BuscaNoContrato();
    }
  } catch (const AppError& e) {
    MuestraError(e.Message());
  }
}

// ---------------------------------------------------------------- terms and dates

// Recomputed as the person types: a term that does not read yet moves no
// date (the save reads it strictly).
void dlgLineaPrestamo::CalculaPrimerPago() {
  // Delivery plus one period: delivery on 1 March with a period of 30 days gives 31 March.
  long long p = 0;
  if (!TryParseInteger(txtPeriodoDias->GetValue(), p)) return;
  PonFechaMasDias(dpFechaPrimerPago, FechaDe(dpFechaEntrega), p);
}

void dlgLineaPrestamo::CalculaVencimiento() {
  // Delivery plus all the periods: 12 disposiciones of 30 days put the maturity 360 days after it.
  // The first payment date plays no part.
  long long d = 0, p = 0;
  if (!TryParseInteger(txtNoDisposiciones->GetValue(), d) || !TryParseInteger(txtPeriodoDias->GetValue(), p)) return;
  PonFechaMasDias(dpFechaVencimiento, FechaDe(dpFechaEntrega), d * p);
}

// The date is stored before the checks, so it is kept even when a missing term stops the
// calculation.
void dlgLineaPrestamo::OnFechaEntrega(wxDateEvent&) {
  linea.SetFechaEntrega(FechaDe(dpFechaEntrega));
  if (SinCapturar(txtNoDisposiciones)) {
    wxMessageBox("No ha especificado el No. de Amortizaciones", U("Información"), wxOK | wxICON_INFORMATION, this);
    return;
  }
  if (SinCapturar(txtPeriodoDias)) {
    wxMessageBox("No ha especificado el Periodo de Pago", U("Información"), wxOK | wxICON_INFORMATION, this);
    return;
  }
  CalculaVencimiento();
  CalculaPrimerPago();
}

// Silent on an empty field, unlike OnFechaEntrega, because this runs at each keystroke, also while
// the field is being cleared to type another value.
void dlgLineaPrestamo::OnNoDisposiciones(wxCommandEvent&) {
  if (SinCapturar(txtNoDisposiciones)) return;
  CalculaPrimerPago();
  CalculaVencimiento();
}

// Both dates start again from the delivery, so a first payment or maturity set by hand is
// replaced.
void dlgLineaPrestamo::OnPeriodoDias(wxCommandEvent&) {
  if (SinCapturar(txtPeriodoDias)) return;
  CalculaPrimerPago();
  CalculaVencimiento();
}

// Recomputes the maturity from the delivery and the terms, so a maturity set by hand goes back to
// the calculated one.
void dlgLineaPrestamo::OnFechaPrimerPago(wxDateEvent&) { CalculaVencimiento(); }

// ---------------------------------------------------------------- save

void dlgLineaPrestamo::MuestraError(const wxString& texto) { MuestraErrorPrestamo(this, texto); }

void dlgLineaPrestamo::OnAyuda(wxCommandEvent&) { ShowHelpSection(52); }

void dlgLineaPrestamo::Cierra() { CierraVentana(this); }

// Reads the fields, validates, asks and writes, with two catch levels: the inner one restores
// linea, the outer one shows the message and leaves the window open for another attempt.
void dlgLineaPrestamo::OnGuardar(wxCommandEvent&) {
  try {
    // A stored line that was a request loses its contract number unless it
    // is authorised.
    if (!linea.isNew && estatusInicial == 1 && linea.estatus != 2) txtNoContrato->Clear();
    linea.SetCapturista(ToLatin1(gUsuario));
    linea.Set(linea.clienteid, static_cast<int>(ClienteID));
    // A new line gets its number inside the transaction below, so it is not read here.
    if (!linea.isNew) linea.Set(linea.nosolicitud, Entero(txtNoSolicitud));
    linea.SetNoContrato(Mayusculas(txtNoContrato));
    linea.Set(linea.nodisposiciones, Entero(txtNoDisposiciones));
    linea.Set(linea.periododias, Entero(txtPeriodoDias));
    linea.SetFecha(FechaDe(dpFecha));
    linea.SetFechaEntrega(FechaDe(dpFechaEntrega));
    linea.SetFechaVencimiento(FechaDe(dpFechaVencimiento));
    linea.SetFechaPrimerPago(FechaDe(dpFechaPrimerPago));
    linea.Set(linea.tasanormal, TasaDe(txtTasaNormal));
    linea.Set(linea.tasamoratorio, TasaDe(txtTasaMoratorio));
    linea.Set(linea.monto, ImporteDe(txtMonto));
    linea.SetObservaciones(Mayusculas(txtObservaciones));
    if (!linea.modified) return;
    // Runs before the question and the transaction, so an AppError from it goes straight to the
    // outer catch with nothing written.
    linea.Validate();
    if (wxMessageBox("Registrar ?", "Pregunta", wxYES_NO | wxYES_DEFAULT | wxICON_QUESTION, this) != wxYES) return;

    const bool nuevo = linea.isNew;
    // A failed save leaves the record as it was before it (still to be
    // written), so the next attempt writes it exactly once.
    LineaPrestamo antes;
    // Taken after the fields were read, so a restored record holds what the user typed together
    // with isNew as it was before the insert.
    antes.CopyFrom(linea);
    try {
      BeginTransaction();
      if (nuevo) {
        // The request number shown, or the next one of the member's branch
        // when none was drawn yet; drawn inside the save, so a failed save
        // gives it back.
        int solicitud = Entero(txtNoSolicitud);
        // A number of 1 or more from the screen is used as it stands, say 57; a 0 has to be
        // replaced by one drawn here.
        if (solicitud < 1) {
          cliente.clienteid = static_cast<int>(ClienteID);
          cliente.LoadById();
          linea.Set(linea.sucursalid, cliente.sucursalid);
          solicitud = linea.NextNoSolicitud();
        }
        linea.Set(linea.nosolicitud, solicitud);
        linea.Insert();
      } else {
        linea.Update();
      }
      // Inside the inner try, so a commit that fails restores the record as well.
      CommitTransaction();
    } catch (const AppError&) {
      linea.CopyFrom(antes);
      throw;
    }
    txtNoSolicitud->ChangeValue(wxString::Format("%i", linea.nosolicitud));
    wxMessageBox("Registro Exitoso", U("Información"), wxOK | wxICON_INFORMATION, this);
    Cierra();
  } catch (const AppError& e) {
    MuestraError(e.Message());
  }
}
