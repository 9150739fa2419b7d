/*
 * Runs the window for one individual loan, from reading or blanking the record to saving it. The
 * constructor loads a stored loan first, builds the controls, and only then fills them through
 * AbreNuevo or MuestraPrestamo; a failure along the way clears `abierto`, which ShowModal obeys.
 * Choices, the delivery date and the borrower search write into the shared `prestamo` record at
 * once, while typed fields stay in their controls until CopiaControles collects them for
 * OnGuardar. The status decides how much can be edited, and `esNuevo` decides whether a request
 * number is drawn and whether tranches can be opened.
 */
#include "dlgprestamo.h"

#include <algorithm>
#include <climits>
#include <wx/accel.h>
#include <wx/checkbox.h>
#include <wx/datectrl.h>
#include <wx/dateevt.h>
#include <wx/display.h>
#include <wx/grid.h>
#include <wx/msgdlg.h>
#include <wx/notebook.h>
#include <wx/odcombo.h>
#include <wx/panel.h>
#include <wx/scrolwin.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>
#include <wx/statbox.h>

#include "buscadores.h"
#include "campos.h"
#include "dlgaval.h"
#include "dlggarantia.h"
#include "dlgministraciones.h"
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
#include "shell/opciones.h"
#include "shell/session.h"

namespace {

// The room a window may take: the screen's work area, and never more than
// a 1366 x 768 screen leaves below a title bar.
constexpr int kAnchoMaximo = 1366;
// This gives 728 pixels. AjustaAPantalla takes the same 40 off the screen's work area and keeps
// the smaller figure: an area 1040 high still gives 728, one 700 high gives 660.
constexpr int kAltoMaximo = 768 - 40;

// An amount as the window shows it: rounded to cents, with thousands commas.
wxString TextoImporte(double v) { return FormatAmountText(v); }

// Opens or closes a rate field: open is editable, yellow, blue text;
// closed is read-only, grey, blue text.
void Abre(wxTextCtrl* t, bool abierto) {
  // Read-only rather than disabled: the field still takes the focus and its text can be selected
  // and copied.
  t->SetEditable(abierto);
  t->SetBackgroundColour(abierto ? kColorCaptura : kColorPrograma);
  t->SetForegroundColour(kTextoPrograma);
  // New colours show only at the next paint, so one is requested here.
  t->Refresh();
}

// Given names and surnames joined by single blanks.
wxString NombreCompleto(const char* nombre, const char* paterno, const char* materno) {
  // The parts are joined in the order of the arguments, whatever the parameters are called:
  // MuestraPrestamo passes the surnames first, NombreDeAval the given name first. A blank part
  // adds no separator, so "A", "", "B" gives "A B".
  wxString out;
  for (const char* parte : {nombre, paterno, materno}) {
    // Trim() cuts the blanks on the right and Trim(false) those on the left, so a field holding
    // only blanks counts as empty below.
    const wxString p = FromLatin1(parte).Trim().Trim(false);
    if (p.IsEmpty()) continue;
    if (!out.IsEmpty()) out += " ";
    out += p;
  }
  return out;
}

// std::to_string has to stay: adding the bare number to a const char* would move the pointer
// instead of joining text.
void Traza(const char* etiqueta, long long valor) { TraceLine(etiqueta + std::to_string(valor)); }

}  // namespace

// ---------------------------------------------------------------- building

dlgPrestamo::dlgPrestamo(wxWindow* parent, int prestamoId, int ministracionesEsperadas)
    : DlgPrestamoSocioBase(parent, IdsSocio<dlgPrestamo>()), ministraciones(ministracionesEsperadas) {
  // Choices and guarantor commands leave no trace; the boxes ask with OK.
  trazaElecciones_ = false;
  estiloSeleccione_ = wxOK | wxCANCEL | wxICON_ERROR;
  estiloEliminar_ = wxYES_NO | wxYES_DEFAULT | wxICON_QUESTION;
  // Both records are blanked before any read, because LeePrestamo sets nothing but the id by
  // itself.
  prestamo.Reset();
  linea.Reset();
  // A stored loan is read first: the status list depends on its status.
  if (prestamoId != -1) {
    try {
      // The result is false for an id below 1 as well as for one without a row, so 0 gets the same
      // message as a loan that does not exist.
      abierto = LeePrestamo(prestamoId);
      if (!abierto)
        wxMessageBox(wxString::Format(wxString::FromUTF8("No existe el préstamo %d"), prestamoId), "Error",
                     wxOK | wxICON_ERROR, parent);
    } catch (const AppError& e) {
      abierto = false;
      MuestraError(e.Message());
    }
  }
  // Built even when the read failed, so the object is complete though unfilled; the next line then
  // skips the filling.
  Construye(prestamoId);
  if (!abierto) return;
  // Filling writes into the controls, so it has to follow Construye. A server failure here clears
  // `abierto` too, and a half-filled window is never shown.
  try {
    if (prestamoId == -1)
      AbreNuevo();
    else
      MuestraPrestamo();
  } catch (const AppError& e) {
    abierto = false;
    MuestraError(e.Message());
    return;
  }
  // The field is null unless more than one tranche was expected.
  if (txtMinistraciones) txtMinistraciones->ChangeValue(wxString::Format("%i", prestamo.noministraciones));
  // The borrower's search starts from a clean result.
  TeclasCaptura(this, kIdGuardar, kIdBuscarCliente, kIdAyuda, txtClave);
}

int dlgPrestamo::ShowModal() {
  if (!abierto) return wxID_CANCEL;
  return wxDialog::ShowModal();
}

// The id goes into the record first because LoadById takes it from there. A record still marked
// new after the load means that no row was found; it is blanked again so that the unknown id does
// not stay behind. A server failure is not caught here and reaches the constructor.
bool dlgPrestamo::LeePrestamo(int prestamoId) {
  if (prestamoId < 1) return false;
  prestamo.Set(prestamo.prestamoid, prestamoId);
  prestamo.LoadById();
  if (prestamo.isNew) {
    prestamo.Reset();
    return false;
  }
  Traza("EstatusPrestamoID ", prestamo.estatus);
  // Statuses 1 and 2 give 0; another one, such as 3, gives 1, and MuestraPrestamo then also closes
  // the opening fee, the credit line, the rate type and the points.
  EstatusNoEditable = (prestamo.estatus == 1 || prestamo.estatus == 2) ? 0 : 1;
  return true;
}

// Lays out the header box and then the notebook, and binds the handlers last, so that events
// raised while the controls are created and filled do not reach them.
void dlgPrestamo::Construye(int prestamoId) {
  auto* raiz = IniciaRaiz(" F10 Guardar");

  auto* caja = new wxStaticBoxSizer(wxVERTICAL, this);
  // Four columns hold two pairs of label and field in each row, with gaps of 2 pixels between rows
  // and 4 between columns.
  auto* rejilla = new wxFlexGridSizer(4, 2, 4);
  // The header controls are children of the static box itself, which is the parent
  // wxStaticBoxSizer expects for what it contains.
  wxWindow* marco = caja->GetStaticBox();
  ConstruyeEncabezado(marco, rejilla, prestamoId == -1, true);
  cbLinea = CreaLista(marco, kIdLinea, 200);
  rejilla->Add(Etiqueta(marco, "Linea (Contrato):"), 0, wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL | wxALL, 2);
  rejilla->Add(cbLinea, 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
  caja->Add(rejilla, 0, wxALL, 2);
  raiz->Add(caja, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);

  libro = new wxNotebook(this, wxID_ANY);
  // Each page goes into the notebook and also into `paginas_`, which AjustaAPantalla walks to
  // measure and shrink them. The scroll rate must not be zero, or a page cut to the screen could
  // not be scrolled.
  auto pagina = [this](const wxString& titulo) {
    auto* p = new wxScrolledWindow(libro, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
    p->SetScrollRate(10, 10);
    libro->AddPage(p, titulo);
    paginas_.push_back(p);
    return p;
  };
  ConstruyeDatosCredito(pagina(wxString::FromUTF8("     Datos Crédito")));
  ConstruyeCalificaciones(pagina(wxString::FromUTF8("Estadísticos")));
  ConstruyeGarantias(pagina(wxString::FromUTF8("Garantías")));
  ConstruyeAvales(pagina("Avales"));
  ConstruyeAdicionales(pagina("Adicionales"));
  ConstruyeObservaciones(pagina(wxString::FromUTF8("Obs. y Seg. Garantia")));
  libro->SetSelection(0);
  raiz->Add(libro, 1, wxEXPAND);

  SetSizer(raiz);
  // Needs the root sizer set just above and all the pages in `paginas_`. Centre comes after it
  // because it works from the final size.
  AjustaAPantalla();
  Centre();
  Enlaza();
}

// Works in two passes. The pages first ask for their full content and the window is measured; any
// excess over the screen is then taken from the pages and the window is measured again. Resetting
// the minimum sizes at the start undoes an earlier cut, so ListaLineas can call it again when its
// list grows. With pages 700 high, a window asking for 800, a limit of 728 and a 17 pixel bar, the
// excess is 72 and the page height becomes 700 - 72 - 17 = 611.
void dlgPrestamo::AjustaAPantalla() {
  wxSizer* raiz = GetSizer();
  // Each page asks for its whole content first.
  int altoPaginas = 0, anchoPaginas = 0;
  std::vector<wxSize> contenidos;
  for (wxScrolledWindow* p : paginas_) {
    // The page must have its sizer by now, so this can run only after the pages have been built.
    const wxSize c = p->GetSizer()->GetMinSize();
    contenidos.push_back(c);
    p->SetMinSize(c);
    altoPaginas = std::max(altoPaginas, c.y);
    anchoPaginas = std::max(anchoPaginas, c.x);
  }
  const int pantalla = wxDisplay::GetFromWindow(this);
  const wxRect area = wxDisplay(pantalla == wxNOT_FOUND ? 0u : static_cast<unsigned>(pantalla)).GetClientArea();
  // A screen 1920 wide still gives 1366 and one 1280 wide gives 1280. An area reported without
  // width or height counts as the maximum.
  const int anchoLimite = std::min(area.width > 0 ? area.width : kAnchoMaximo, kAnchoMaximo);
  const int altoLimite = std::min(area.height > 0 ? area.height - 40 : kAltoMaximo, kAltoMaximo);
  // The size the contents ask for, uncut (the toolkit's fitting size is
  // already cut to the screen).
  const wxSize pedido = ClientToWindowSize(raiz->GetMinSize());
  // A positive result is the number of pixels that do not fit; zero or less means that direction
  // needs no cut.
  const int sobraAlto = pedido.y - altoLimite;
  const int sobraAncho = pedido.x - anchoLimite;
  if (sobraAlto > 0 || sobraAncho > 0) {
    // Too big: the pages give up the excess and scroll their content.
    const int barraV = wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, this);
    const int barraH = wxSystemSettings::GetMetric(wxSYS_HSCROLL_Y, this);
    // The cut also leaves room for the scroll bar, and stops at 120 pixels high and 300 wide so
    // that a page stays usable. A direction without excess keeps the full content size.
    const int altoPagina = sobraAlto > 0 ? std::max(120, altoPaginas - sobraAlto - barraH) : altoPaginas;
    const int anchoPagina = sobraAncho > 0 ? std::max(300, anchoPaginas - sobraAncho - barraV) : anchoPaginas;
    // The minimum of the two sizes only ever shrinks a page: with a cut height of 611, a page that
    // needs 300 stays at 300.
    for (size_t i = 0; i < paginas_.size(); ++i)
      paginas_[i]->SetMinSize(
          wxSize(std::min(contenidos[i].x, anchoPagina), std::min(contenidos[i].y, altoPagina)));
  }
  // Measured again with the pages already cut. The limits are applied once more because the floors
  // of 120 and 300 can leave the window larger than the screen allows.
  const wxSize ajustado = ClientToWindowSize(raiz->GetMinSize());
  const wxSize final(std::min(ajustado.x, anchoLimite), std::min(ajustado.y, altoLimite));
  // As the minimum size, it also stops the user from dragging the window smaller than its fitted
  // contents.
  SetMinSize(final);
  SetSize(final);
}

void dlgPrestamo::ConstruyeDatosCredito(wxScrolledWindow* pagina) {
  Rejilla r(pagina, 4);
  wxWindow* m = r.marco();
  // The base builds the amount and term fields and hands back the one labelled here.
  // MuestraPrestamo fills it from garantialiquida, and CopiaControles gives it to
  // CopiaImportesReferencias.
  txtGarantiaLiq = ConstruyeMontoPlazos(r, "Garantia Liq.:");
  txtDestino = CampoTexto(m, 250, 51, wxTE_MULTILINE);
  txtDestino->SetId(kIdEtiqueta);
  txtDestino->SetMinSize(wxSize(AnchoCaracteres(51), 52));
  r.Par("Destino:", txtDestino);

  // With one tranche there is neither field nor button and the pointer stays null, which is why
  // the constructor and CopiaControles test it.
  if (ministraciones > 1) {
    txtMinistraciones = TextoCaptura(m, 2, 11);
    r.Etiqueta("Ministraciones:");
    r.Control(ConBarra(txtMinistraciones,
                       BarraDeUno(m, kIdMinistraciones, "Ministraciones", IconoCuentas(), " Ministraciones")));
  }

  dpFechaEntrega = r.Par("Fecha de Entrega:", Fecha14(m, kIdFechaEntrega));
  dpFechaVencimiento = r.Par("Fecha de Vencimiento:", Fecha14(m, kIdFechaVencimiento));
  // The maturity is a result of CalculaFechas, so it is closed to the user. The first payment is
  // proposed by the same calculation but is left open here.
  dpFechaVencimiento->Disable();
  dpFechaPrimerPago = r.Par("Fecha de 1er Pago:", Fecha14(m, kIdFechaPrimerPago));
  // The two blanks fill out the row of four after a lone pair, so the next pair starts a row of
  // its own.
  r.Vacio();
  r.Vacio();

  cbTasa = r.Par("Tasa:", CreaLista(m, kIdTasa, 130));
  // OnTasaChanged finds the chosen rate again by this text and not by its position, so the
  // descriptions have to differ from one another.
  LlenaLista(cbTasa, Textos(gTasas, [](const Tasa& t) { return t.descripcion.c_str(); }));
  ListaAlContenido(cbTasa);
  r.Vacio();
  r.Vacio();

  txtTasaNormal = r.Par("Tasa Normal:", TextoCaptura(m, 10, 11, wxTE_RIGHT));
  txtTasaMoratorio = r.Par("Tasa Moratorio:", TextoCaptura(m, 10, 11, wxTE_RIGHT));
  // Starts as a program field while the two rates above are capture fields; TasasAbiertas swaps
  // the two sides according to the rate type.
  txtPuntos = r.Par("Puntos:", TextoPrograma(m, 10, 11, wxTE_RIGHT));
  r.Vacio();
  r.Vacio();

  txtComisionApertura = r.Par("Comision por apertura:", CampoTexto(m, kCaracteresImporte, kCaracteresImporte + 1, wxTE_RIGHT));
  for (int i = 0; i < 6; ++i) r.Vacio();
}

void dlgPrestamo::ConstruyeAdicionales(wxScrolledWindow* pagina) {
  Rejilla r(pagina, 2);
  wxWindow* m = r.marco();
  ConstruyeReferencias(r, false);
  r.FilaVacia();
  // These four texts are kept as typed while the window is open; CopiaControles turns them into
  // capitals.
  txtRelacionadoCon = r.Par("Relacionado con:", CampoTexto(m, 100, 51));
  txtTipoRelacion = r.Par("Tipo relacion:", CampoTexto(m, 100, 81));
  r.FilaVacia();
  txtRiesgoCon = r.Par("Riesgo con:", CampoTexto(m, 100, 51));
  txtTipoRiesgo = r.Par("Tipo riesgo:", CampoTexto(m, 100, 81));
}

void dlgPrestamo::ConstruyeObservaciones(wxScrolledWindow* pagina) {
  Rejilla r(pagina, 2);
  // The qualified name is required: this class's method of the same name takes a page and hides
  // the base's, which takes the grid.
  DlgPrestamoSocioBase::ConstruyeObservaciones(r);
  r.FilaVacia();
  txtSeguroGarantia = CampoTexto(r.marco(), 100, 71, wxTE_MULTILINE);
  txtSeguroGarantia->SetMinSize(wxSize(AnchoCaracteres(71), 60));
  r.Par("Seguro Garantia:", txtSeguroGarantia);
}

void dlgPrestamo::Enlaza() {
  // The handlers sit on the dialog, to which command events climb from the controls. Toolbar tools
  // and accelerator keys both arrive as wxEVT_MENU, so one binding serves a button and its key.
  Bind(wxEVT_MENU, &dlgPrestamo::OnGuardar, this, kIdGuardar);
  Bind(wxEVT_MENU, &dlgPrestamo::OnBuscarCliente, this, kIdBuscarCliente);
  Bind(wxEVT_MENU, &dlgPrestamo::OnMinistraciones, this, kIdMinistraciones);
  Bind(wxEVT_COMBOBOX, &dlgPrestamo::OnProductoChanged, this, kIdProducto);
  Bind(wxEVT_COMBOBOX, &dlgPrestamo::OnEstatusChanged, this, kIdEstatus);
  Bind(wxEVT_COMBOBOX, &dlgPrestamo::OnTasaChanged, this, kIdTasa);
  Bind(wxEVT_COMBOBOX, &dlgPrestamo::OnLineaChanged, this, kIdLinea);
  Bind(wxEVT_DATE_CHANGED, &dlgPrestamo::OnFechaEntregaChanged, this, kIdFechaEntrega);
  Bind(wxEVT_TEXT, &dlgPrestamo::OnNoAmortizacionesChanged, this, kIdNoAmortizaciones);
  Bind(wxEVT_TEXT, &dlgPrestamo::OnPeriodoDiasChanged, this, kIdPeriodoDias);
  EnlazaSocio();
}

// ---------------------------------------------------------------- opening

void dlgPrestamo::AbreNuevo() {
  AbreVacio();
  // Stays 1 until OnGuardar's insert succeeds. Meanwhile OnProductoChanged draws request numbers
  // and OnMinistraciones refuses to open.
  esNuevo = 1;
  Traza("EstatusNoEditable ", EstatusNoEditable);
  AsignaPromotorGestor();
}

void dlgPrestamo::AsignaPromotorGestor() { UsuarioComoPromotor(false); }

// Copies the stored record into the controls. ClienteID is set early because ListaLineas queries
// with it, and the locks come last so that the fields opened on the way do not undo them.
void dlgPrestamo::MuestraPrestamo() {
  const Prestamo& p = prestamo;
  esNuevo = 0;
  TraceLine("Entro a llenar dialogo ");
  txtClave->Disable();
  ClienteID = p.clienteid;

  Cliente cliente;
  cliente.clienteid = static_cast<int>(ClienteID);
  cliente.LoadById();
  txtClave->ChangeValue(cliente.clave.Wx());
  // A personaid of 2 shows the business name; any other value shows both surnames and then the
  // given name.
  txtNombre->ChangeValue(cliente.personaid == 2 ? cliente.razonsocial.Wx()
                                                : NombreCompleto(cliente.paterno, cliente.materno, cliente.nombre));

  PonFechaPicker(dpFecha, p.fecha);
  {
    auto producto = BuscaProductoa(p.producto.c_str());
    // A product missing from the catalogue, or one that is not individual, is shown as an empty
    // text while the record keeps its key.
    MuestraEnLista(cbProducto, producto != gProductosa.end() && ProductoIndividual(producto->second)
                                   ? producto->second.descripcion.Wx()
                                   : wxString());
  }
  {
    auto estatus = BuscaEstatusPrestamo(p.estatus);
    // A request or an authorised loan is not among its own choices (it
    // moves on from them): the box still shows the status it has.
    MuestraCargado(cbEstatus, estatus == gEstatusPrestamo.end() ? wxString() : estatus->second.descripcion.Wx());
  }
  MuestraNumeros(p);
  MuestraPersonas(p);
  txtMonto->ChangeValue(TextoImporte(p.monto));
  txtGarantiaLiq->ChangeValue(TextoImporte(p.garantialiquida));
  MuestraCatalogos(p);
  {
    auto t = BuscaTasa(p.tasaid);
    MuestraEnLista(cbTasa, t == gTasas.end() ? wxString() : t->second.descripcion.Wx());
    // A rate that is not found is treated like one with `variable` 0: the two rates are open and
    // the points closed.
    TasasAbiertas(t == gTasas.end() || t->second.variable == 0);
  }
  // ChangeValue raises no text event, unlike SetValue, so filling the terms does not start
  // CalculaFechas and the stored dates are shown as they were saved.
  txtNoAmortizaciones->ChangeValue(wxString::Format("%i", p.noamortizaciones));
  txtPeriodoDias->ChangeValue(wxString::Format("%i", p.periododias));
  txtPeriodoDias->SetBackgroundColour(kColorCaptura);
  txtPeriodoDias->Enable();
  MuestraFechasTasas(p);
  txtPuntos->ChangeValue(TextoTasa(p.puntos));
  MuestraCalificacionesGuardadas(p);

  LlenaGridAvales();
  LlenaGridGarantias(gridGarantias);

  MuestraReferencias(p);
  txtRelacionadoCon->ChangeValue(p.relacionadocon.Wx());
  txtTipoRelacion->ChangeValue(p.tiporelacion.Wx());
  txtRiesgoCon->ChangeValue(p.riesgocon.Wx());
  txtTipoRiesgo->ChangeValue(p.tiporiesgo.Wx());
  txtComisionApertura->ChangeValue(TextoImporte(p.comisionapertura));
  txtSeguroGarantia->ChangeValue(p.segurogarantia.Wx());

  // The list has to be filled before a line can be picked in it. The text passed below is composed
  // as ListaLineas composes its entries: contract, blank, amount.
  ListaLineas();
  linea.Reset();
  linea.lineaprestamoid = p.lineaprestamoid;
  linea.LoadById();
  // An id of 0 means a loan without a line, and a line still marked new was not found; in both
  // cases nothing is picked.
  if (p.lineaprestamoid > 0 && !linea.isNew)
    MuestraEnLista(cbLinea, linea.nocontrato.Wx() + " " + FormatAmountText(linea.monto));

  BloqueaTerminos();
  // A locked loan keeps its opening fee and its credit line as well, and
  // its rate type and points, terms as its rates are.
  if (EstatusNoEditable == 1) {
    // The list type is spelled out because the four controls have different classes, and a plain
    // brace list would have no common type to deduce.
    for (wxWindow* w : std::initializer_list<wxWindow*>{txtComisionApertura, cbLinea, cbTasa, txtPuntos}) w->Disable();
  }
}

wxString dlgPrestamo::ClaveDeAval(long clienteid) {
  BuscaClaveCliente(clienteid);
  return FromLatin1(claveAval);
}

wxString dlgPrestamo::NombreDeAval(const Aval& a) const { return NombreCompleto(a.nombre, a.paterno, a.materno); }

void dlgPrestamo::BuscaClaveCliente(long id) {
  // Cleared before the query so that a guarantor without a key does not show the key of the one
  // before; it also stays empty if the query throws.
  claveAval.clear();
  if (ExecRead(Sql("select * from fbuscaclavecliente(%li)", id), Echo::Bare) > 0) claveAval = CellText(0, 0);
  ClearResult();
}

// The entries carry text only, without the line's id. OnLineaChanged runs the same query and
// composes the same text to find the id again, so the query, the columns and the format must
// change in both places together.
void dlgPrestamo::ListaLineas() {
  VaciaLista(cbLinea);
  std::vector<wxString> lineas;
  const int filas = ExecRead(Sql("SELECT * from slineasvigentes(%li);", ClienteID), Echo::Bare);
  // The cells belong to the current result, so the texts are copied out before ClearResult.
  for (int r = 0; r < filas; ++r) lineas.push_back(CellString(r, 1) + " " + FormatAmountText(CellAmount(r, 2)));
  ClearResult();
  LlenaLista(cbLinea, lineas);
  // A line reads whole ("SJ009200-PER-01 20,000.00"): the list widens to
  // its longest entry, and the window with it, within the screen.
  const int antes = cbLinea->GetMinSize().x;
  ListaAlContenido(cbLinea);
  // The window is measured again only when the list has become wider.
  if (cbLinea->GetMinSize().x <= antes) return;
  AjustaAPantalla();
  const int pantalla = wxDisplay::GetFromWindow(this);
  const wxRect area = wxDisplay(pantalla == wxNOT_FOUND ? 0u : static_cast<unsigned>(pantalla)).GetClientArea();
  const wxRect r = GetScreenRect();
  // GetRight is the last pixel inside, hence the + 1: with a last column of 1919 and a window 1000
  // wide, x becomes 920 and the window ends exactly at 1919. The maximum keeps the left edge on
  // the screen when the window is wider than the area.
  if (r.GetRight() > area.GetRight()) Move(std::max(area.x, area.GetRight() - r.width + 1), r.y);
}

// ---------------------------------------------------------------- borrower

void dlgPrestamo::OnBuscarCliente(wxCommandEvent&) {
  const wxString clave = MayusculasLatin1(txtClave->GetValue());
  // Kept to recognise a real change of borrower: finding the same member again leaves the credit
  // line and the ratings alone.
  const long anterior = ClienteID;
  try {
    if (clave.IsEmpty()) {
      const Cliente cliente = ClienteDeBusqueda(this, txtClave, txtNombre);
      // When the search gives back no stored member the borrower becomes 0, a value OnGuardar
      // refuses.
      ClienteID = cliente.isNew ? 0 : cliente.clienteid;
      RevisaAvisos(ClienteID);
    } else if (ClienteDeClave(clave, txtNombre, ClienteID, Echo::Bare)) {
      RevisaAvisos(ClienteID);
    }
    Traza("ClienteID ", ClienteID);
    if (ClienteID != anterior) {
      // Another borrower: the line belonged to the last one, and so did the
      // ratings.
      prestamo.Set(prestamo.lineaprestamoid, 0);
      // Zeroed before the queries, so a look-up that fails cannot leave the last member's ratings
      // behind.
      calificacionBuro = 0;
      calificacionScoring = 0;
      BuscaCalificacionBuro(ClienteID);
      BuscaCalificacionScoring(ClienteID);
      MuestraCalificaciones();
    }
    MuestraReciprocidad();
    ListaLineas();
  } catch (const AppError& e) {
    MuestraError(e.Message());
  }
}

void dlgPrestamo::OnLineaChanged(wxCommandEvent&) {
  // An entry has no id of its own, so the rows are read again and the first whose text equals the
  // chosen one gives the id in column 0.
  const wxString elegida = cbLinea->GetValue();
  try {
    const int filas = ExecRead(Sql("SELECT * from slineasvigentes(%li);", ClienteID), Echo::Bare);
    for (int r = 0; r < filas; ++r) {
      if (CellString(r, 1) + " " + FormatAmountText(CellAmount(r, 2)) == elegida) {
        prestamo.Set(prestamo.lineaprestamoid, CellInt(r, 0));
        Traza("LineaPrestamoID ", prestamo.lineaprestamoid);
        break;
      }
    }
    ClearResult();
  } catch (const AppError& e) {
    MuestraError(e.Message());
  }
}

void dlgPrestamo::BuscaCalificacionScoring(long clienteid) {
  // CifraDelSocio receives the variable to fill; this look-up and the bureau one differ only in
  // the server function and in that variable.
  CifraDelSocio("select * from fcalificacionscoring(%li)", clienteid, calificacionScoring, Echo::Bare);
}

void dlgPrestamo::BuscaCalificacionBuro(long clienteid) {
  CifraDelSocio("select * from fcalificacionburo(%li)", clienteid, calificacionBuro, Echo::Bare);
}

void dlgPrestamo::CalculaReciprocidad(double monto, const std::string& producto, const wxString& clave) {
  // Starting from 0 makes an answer without rows mean a reciprocity of zero, and not the figure of
  // an earlier request.
  reciprocidad = 0;
  if (ExecRead(Sql("select * from freciprocidadsolicitud('%s','%s', %.6f)", producto, clave, monto), Echo::Bare) >
      0)
    reciprocidad = CellAmount(0, 0);
  ClearResult();
}

// ---------------------------------------------------------------- choices

void dlgPrestamo::OnProductoChanged(wxCommandEvent&) {
  // Applies the same ProductoIndividual test that MuestraPrestamo uses for a stored product.
  // Without a match the record is left untouched.
  const Productoa* producto = ProductoDeLista(cbProducto, ProductoIndividual);
  if (!producto) return;
  TraceLine(std::string("Producto ") + producto->clave.c_str());
  try {
    TomaProducto(*producto);
    Cliente cliente;
    cliente.clienteid = static_cast<int>(ClienteID);
    cliente.LoadById();
    // A product chosen before the member is found numbers the request in the
    // session's branch: branch 0 has counters of its own, which would repeat
    // the branch's numbers.
    prestamo.Set(prestamo.sucursalid, cliente.sucursalid > 0 ? cliente.sucursalid : gSucursalId);
    if (esNuevo == 1) {
      // Has to follow the assignment of sucursalid, since the counters are kept by branch. A loan
      // already saved keeps the request number it has.
      prestamo.Set(prestamo.nosolicitud, prestamo.NextNoSolicitud());
      txtNoSolicitud->ChangeValue(wxString::Format("%i", prestamo.nosolicitud));
    }
    // An authorised loan is numbered by the server in the save's
    // transaction: a product chosen (or chosen again) spends no number.
    if (prestamo.estatus != 2) txtNoPrestamo->Clear();
    CalificaProducto(*producto, ClienteID);
  } catch (const AppError& e) {
    MuestraError(e.Message());
  }
}

void dlgPrestamo::OnEstatusChanged(wxCommandEvent&) {
  const Item40* e =
      PorTexto(gEstatusPrestamo, cbEstatus->GetValue(), [](const Item40& i) { return i.descripcion.c_str(); });
  if (!e) return;
  // Authorising asks the authorisation, as the group loan window does;
  // refused, the status stays the one the loan had before the choice.
  if (e->id == 2 && !PermisoConcedido(505, this)) {
    // prestamo.estatus has not been touched yet, so it still names the status to return to.
    // MuestraCargado is used because that status may not be among the list's choices.
    auto anterior = BuscaEstatusPrestamo(prestamo.estatus);
    const wxString texto = anterior == gEstatusPrestamo.end() ? wxString() : anterior->second.descripcion.Wx();
    MuestraCargado(cbEstatus, texto);
    return;
  }
  Traza("Estatus Prestamo ", e->id);
  prestamo.Set(prestamo.estatus, e->id);
  if (e->id != 2) txtNoPrestamo->Clear();
}

void dlgPrestamo::OnTasaChanged(wxCommandEvent&) {
  const Tasa* t = PorTexto(gTasas, cbTasa->GetValue(), [](const Tasa& i) { return i.descripcion.c_str(); });
  if (!t) return;
  prestamo.Set(prestamo.tasaid, t->id);
  // A rate with `variable` other than 0 is captured as points, the rest as normal and default
  // rates. The side being closed is also emptied, so values typed for the earlier choice do not go
  // into the save.
  if (t->variable != 0) {
    TasasAbiertas(false);
    txtTasaNormal->Clear();
    txtTasaMoratorio->Clear();
  } else {
    TasasAbiertas(true);
    txtPuntos->Clear();
  }
}

void dlgPrestamo::TasasAbiertas(bool tasas) {
  Abre(txtTasaNormal, tasas);
  Abre(txtTasaMoratorio, tasas);
  Abre(txtPuntos, !tasas);
}

// ---------------------------------------------------------------- terms and dates

void dlgPrestamo::CalculaFechas() {
  // Recomputed as the person types: a term that does not read yet moves no
  // date (the save reads it strictly).
  long long n = 0, p = 0;
  if (!TryParseInteger(txtNoAmortizaciones->GetValue(), n) || !TryParseInteger(txtPeriodoDias->GetValue(), p))
    return;
  // Both dates are replaced together, so a first payment set by hand is overwritten when the
  // delivery date, the number of payments or the period changes.
  const FechasProgramadas f = CalculaFechasGrupo(FechaDe(dpFechaEntrega), n, p);
  PonFechaPicker(dpFechaVencimiento, f.vencimiento);
  PonFechaPicker(dpFechaPrimerPago, f.primerPago);
}

void dlgPrestamo::OnFechaEntregaChanged(wxDateEvent&) {
  // The record takes the date at once, even when the terms are missing and the other two dates
  // cannot be worked out yet.
  prestamo.SetFechaEntrega(FechaDe(dpFechaEntrega));
  if (SinCapturar(txtNoAmortizaciones)) {
    wxMessageBox("No ha especificado el No. de Amortizaciones", wxString::FromUTF8("Información"),
                 wxOK | wxICON_INFORMATION, this);
    return;
  }
  if (SinCapturar(txtPeriodoDias)) {
    wxMessageBox("No ha especificado el Periodo de Pago", wxString::FromUTF8("Información"),
                 wxOK | wxICON_INFORMATION, this);
    return;
  }
  CalculaFechas();
}

void dlgPrestamo::OnNoAmortizacionesChanged(wxCommandEvent&) {
  // No message here, unlike the delivery date's handler: the field is empty for a moment whenever
  // a number is being retyped.
  if (SinCapturar(txtNoAmortizaciones)) return;
  txtPeriodoDias->SetBackgroundColour(kColorCaptura);
  txtPeriodoDias->Enable();
  CalculaFechas();
}

void dlgPrestamo::OnPeriodoDiasChanged(wxCommandEvent&) {
  if (SinCapturar(txtPeriodoDias)) return;
  CalculaFechas();
}

// ---------------------------------------------------------------- commands

void dlgPrestamo::CopiaControles() {
  // Gathers what the handlers have not already written. Product, status, rate type and credit line
  // are in the record from the moment they were chosen.
  Prestamo& p = prestamo;
  // These two values are fixed for every loan saved from this window, whatever the record held.
  p.Set(p.grupoid, 1);
  p.Set(p.tipointegranteid, 4);
  CopiaNumerosPlazos(p, ClienteID);
  CopiaFechasTasas(p);
  // Points keep every digit typed.
  p.Set(p.puntos, TasaDe(txtPuntos));
  p.Set(p.cargoadicional, 0.0);
  CopiaImportesReferencias(p, txtGarantiaLiq);
  p.SetRelacionadoCon(Mayusculas(txtRelacionadoCon));
  p.SetTipoRelacion(Mayusculas(txtTipoRelacion));
  p.SetRiesgoCon(Mayusculas(txtRiesgoCon));
  p.SetTipoRiesgo(Mayusculas(txtTipoRiesgo));
  p.Set(p.comisionapertura, ImporteDe(txtComisionApertura));
  p.SetSeguroGarantia(Mayusculas(txtSeguroGarantia));
  // Without the tranche field the loan is saved with a count of 1.
  p.Set(p.noministraciones, ministraciones > 1 && txtMinistraciones ? Entero(txtMinistraciones) : 1);
}

void dlgPrestamo::OnGuardar(wxCommandEvent&) {
  try {
    // A new loan is saved with the request number it shows, drawn when its
    // product was chosen. Only a loan still without one draws it here, before
    // "Registrar ?", so the number asked about is the number saved. A failed
    // save leaves it shown, and the retry saves that same number.
    if (prestamo.isNew && Entero(txtNoSolicitud) < 1) {
      // Before a product gives the member's branch, the session's numbers it.
      if (prestamo.sucursalid == 0) prestamo.Set(prestamo.sucursalid, gSucursalId);
      // Only the control receives the number here, so this has to come before CopiaControles.
      txtNoSolicitud->ChangeValue(wxString::Format("%i", prestamo.NextNoSolicitud()));
    }
    CopiaControles();
    // Saving an unchanged loan ends here without a message or a write, and the window stays open.
    if (!prestamo.modified) return;
    if (ClienteID < 1) throw AppError("No ha especificado el Cliente");
    if (!prestamo.Validate()) return;
    // Refused before "Registrar ?": a loan lends an amount above zero.
    prestamo.ValidateAmount();
    if (wxMessageBox("Registrar ?", "Pregunta", wxYES_NO | wxYES_DEFAULT | wxICON_QUESTION, this) != wxYES) return;
    if (prestamo.isNew) {
      prestamo.Insert();
      // Lowered only once Insert has returned; if it throws, the loan still counts as new and a
      // retry inserts it again.
      esNuevo = 0;
    } else {
      prestamo.Update();
    }
    // The number the server gave an authorised loan, behind "Registro Exitoso".
    txtNoPrestamo->ChangeValue(prestamo.noprestamo.Wx());
  } catch (const AppError& e) {
    MuestraError(e.Message());
    return;
  }
  wxMessageBox("Registro Exitoso", wxString::FromUTF8("Información"), wxOK | wxICON_INFORMATION, this);
  Cierra();
}

// ---------------------------------------------------------------- tranches

void dlgPrestamo::OnMinistraciones(wxCommandEvent&) {
  if (esNuevo == 1) {
    wxMessageBox("El prestamo aun no esta guardado, Verifique !!!", "Error", wxOK | wxCANCEL | wxICON_ERROR, this);
    return;
  }
  // The tranche window works on this window's own record through the pointer, not on a copy. It is
  // modal and local to this call, so the record outlives it.
  dlgMinistraciones d(this, &prestamo);
  d.ShowModal();
}
