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

#include "buscadores.h"
#include "campos.h"
#include "dlgaval.h"
#include "dlggarantia.h"
#include "dlgministraciones.h"
#include "prestamo_comun.h"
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

const wxColour kTextoRojo(255, 0, 0);

// The room a window may take: the screen's work area, and never more than
// a 1366 x 768 screen leaves below a title bar.
constexpr int kAnchoMaximo = 1366;
constexpr int kAltoMaximo = 768 - 40;

wxString Numero(long long v) { return wxString::Format("%lld", v); }

// An amount as the window shows it: rounded to cents, with thousands commas.
wxString TextoImporte(double v) { return FormatAmountText(v); }

// A text field the user fills, with the blue text of the values it holds.
wxTextCtrl* Captura(wxWindow* padre, int maximo, int ch, long estilo = 0) {
  wxTextCtrl* t = TextoCaptura(padre, maximo, ch, estilo);
  t->SetForegroundColour(kTextoPrograma);
  return t;
}

// Opens or closes a rate field: open is editable, yellow, blue text;
// closed is read-only, grey, blue text.
void Abre(wxTextCtrl* t, bool abierto) {
  t->SetEditable(abierto);
  t->SetBackgroundColour(abierto ? kColorCaptura : kColorPrograma);
  t->SetForegroundColour(kTextoPrograma);
  t->Refresh();
}

// Given names and surnames joined by single blanks.
wxString NombreCompleto(const char* nombre, const char* paterno, const char* materno) {
  wxString out;
  for (const char* parte : {nombre, paterno, materno}) {
    const wxString p = FromLatin1(parte).Trim().Trim(false);
    if (p.IsEmpty()) continue;
    if (!out.IsEmpty()) out += " ";
    out += p;
  }
  return out;
}

// The products the window lists: active, of classification 1.
bool Listado(const Productoa& p) { return p.activo && p.clasificacion == 1; }

void Traza(const char* etiqueta, long long valor) { TraceLine(etiqueta + std::to_string(valor)); }

}  // namespace

// ---------------------------------------------------------------- building

dlgPrestamo::dlgPrestamo(wxWindow* parent, int prestamoId, int ministracionesEsperadas)
    : wxDialog(parent, wxID_ANY, "Prestamo individual", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      ministraciones(ministracionesEsperadas) {
  prestamo.Reset();
  linea.Reset();
  // A stored loan is read first: the status list depends on its status.
  if (prestamoId != -1) {
    try {
      abierto = LeePrestamo(prestamoId);
      if (!abierto)
        wxMessageBox(wxString::Format(wxString::FromUTF8("No existe el préstamo %d"), prestamoId), "Error",
                     wxOK | wxICON_ERROR, parent);
    } catch (const AppError& e) {
      abierto = false;
      MuestraError(e.Message());
    }
  }
  Construye(prestamoId);
  if (!abierto) return;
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
  if (txtMinistraciones) txtMinistraciones->ChangeValue(wxString::Format("%i", prestamo.noministraciones));

  wxAcceleratorEntry teclas[3];
  teclas[0].Set(wxACCEL_NORMAL, WXK_F10, kIdGuardar);
  teclas[1].Set(wxACCEL_NORMAL, WXK_F3, kIdBuscarCliente);
  teclas[2].Set(wxACCEL_NORMAL, WXK_F1, kIdAyuda);
  SetAcceleratorTable(wxAcceleratorTable(3, teclas));
  txtClave->SetFocus();
  // The borrower's search starts from a clean result.
  gClaveCliente.clear();
  gNombreCliente.clear();
}

int dlgPrestamo::ShowModal() {
  if (!abierto) return wxID_CANCEL;
  return wxDialog::ShowModal();
}

bool dlgPrestamo::LeePrestamo(int prestamoId) {
  if (prestamoId < 1) return false;
  prestamo.Set(prestamo.prestamoid, prestamoId);
  prestamo.LoadById();
  if (prestamo.isNew) {
    prestamo.Reset();
    return false;
  }
  Traza("EstatusPrestamoID ", prestamo.estatus);
  EstatusNoEditable = (prestamo.estatus == 1 || prestamo.estatus == 2) ? 0 : 1;
  return true;
}

void dlgPrestamo::Construye(int prestamoId) {
  auto* raiz = new wxBoxSizer(wxVERTICAL);
  barra = CreaBarra(this);
  barra->AddTool(kIdGuardar, " F10-Guardar", ImagenPrograma("tool_guardar"), " F10 Guardar");
  barra->Realize();
  raiz->Add(barra, 0, wxEXPAND);

  auto* caja = new wxStaticBoxSizer(wxVERTICAL, this);
  auto* rejilla = new wxFlexGridSizer(4, 2, 4);
  ConstruyeEncabezado(caja->GetStaticBox(), rejilla, prestamoId);
  caja->Add(rejilla, 0, wxALL, 2);
  raiz->Add(caja, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);

  libro = new wxNotebook(this, wxID_ANY);
  auto pagina = [this](const wxString& titulo) {
    auto* p = new wxScrolledWindow(libro, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
    p->SetScrollRate(10, 10);
    libro->AddPage(p, titulo);
    paginas_.push_back(p);
    return p;
  };
  ConstruyeDatosCredito(pagina(wxString::FromUTF8("     Datos Crédito")));
  ConstruyeEstadisticos(pagina(wxString::FromUTF8("Estadísticos")));
  ConstruyeListaPartidas(pagina(wxString::FromUTF8("Garantías")), gridGarantias, kIdNuevaGarantia,
                         kIdEditarGarantia, kIdEliminarGarantia, false);
  ConstruyeListaPartidas(pagina("Avales"), gridAvales, kIdNuevoAval, kIdEditarAval, kIdEliminarAval, true);
  ConstruyeAdicionales(pagina("Adicionales"));
  ConstruyeObservaciones(pagina(wxString::FromUTF8("Obs. y Seg. Garantia")));
  libro->SetSelection(0);
  raiz->Add(libro, 1, wxEXPAND);

  SetSizer(raiz);
  AjustaAPantalla();
  Centre();
  Enlaza();
}

void dlgPrestamo::AjustaAPantalla() {
  wxSizer* raiz = GetSizer();
  // Each page asks for its whole content first.
  int altoPaginas = 0, anchoPaginas = 0;
  std::vector<wxSize> contenidos;
  for (wxScrolledWindow* p : paginas_) {
    const wxSize c = p->GetSizer()->GetMinSize();
    contenidos.push_back(c);
    p->SetMinSize(c);
    altoPaginas = std::max(altoPaginas, c.y);
    anchoPaginas = std::max(anchoPaginas, c.x);
  }
  const int pantalla = wxDisplay::GetFromWindow(this);
  const wxRect area = wxDisplay(pantalla == wxNOT_FOUND ? 0u : static_cast<unsigned>(pantalla)).GetClientArea();
  const int anchoLimite = std::min(area.width > 0 ? area.width : kAnchoMaximo, kAnchoMaximo);
  const int altoLimite = std::min(area.height > 0 ? area.height - 40 : kAltoMaximo, kAltoMaximo);
  // The size the contents ask for, uncut (the toolkit's fitting size is
  // already cut to the screen).
  const wxSize pedido = ClientToWindowSize(raiz->GetMinSize());
  const int sobraAlto = pedido.y - altoLimite;
  const int sobraAncho = pedido.x - anchoLimite;
  if (sobraAlto > 0 || sobraAncho > 0) {
    // Too big: the pages give up the excess and scroll their content.
    const int barraV = wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, this);
    const int barraH = wxSystemSettings::GetMetric(wxSYS_HSCROLL_Y, this);
    const int altoPagina = sobraAlto > 0 ? std::max(120, altoPaginas - sobraAlto - barraH) : altoPaginas;
    const int anchoPagina = sobraAncho > 0 ? std::max(300, anchoPaginas - sobraAncho - barraV) : anchoPaginas;
    for (size_t i = 0; i < paginas_.size(); ++i)
      paginas_[i]->SetMinSize(
          wxSize(std::min(contenidos[i].x, anchoPagina), std::min(contenidos[i].y, altoPagina)));
  }
  const wxSize ajustado = ClientToWindowSize(raiz->GetMinSize());
  const wxSize final(std::min(ajustado.x, anchoLimite), std::min(ajustado.y, altoLimite));
  SetMinSize(final);
  SetSize(final);
}

void dlgPrestamo::ConstruyeEncabezado(wxWindow* marco, wxFlexGridSizer* rejilla, int prestamoId) {
  auto par = [&](const wxString& etiqueta, wxWindow* control) {
    rejilla->Add(Etiqueta(marco, etiqueta), 0, wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL | wxALL, 2);
    rejilla->Add(control, 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
  };
  txtClave = TextoCaptura(marco, 20, 21);
  rejilla->Add(Etiqueta(marco, "Clave:"), 0, wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL | wxALL, 2);
  rejilla->Add(ConBarra(txtClave, BarraDeUno(marco, kIdBuscarCliente, " F3 Buscar", HerramientaBuscar(), " F3 Buscar")),
               0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
  // The name is the program's; it is never cut.
  txtNombre = TextoPrograma(marco, 0, 31);
  par(" ", txtNombre);

  cbProducto = CreaLista(marco, kIdProducto, 300);
  {
    std::vector<wxString> productos;
    for (const auto& e : gProductosa)
      if (Listado(e.second)) productos.push_back(e.second.descripcion.Wx());
    LlenaLista(cbProducto, productos);
  }
  par("Producto:", cbProducto);
  dpFecha = Fecha14(marco, kIdFecha);
  dpFecha->Disable();
  par("Fecha:", dpFecha);

  cbEstatus = CreaLista(marco, kIdEstatus, 300);
  {
    // The statuses the loan may move to.
    std::vector<int> permitidos;
    bool todos = false;
    if (prestamoId == -1)
      permitidos = {1, 2};
    else if (prestamo.estatus == 1)
      permitidos = {2, 7};
    else if (prestamo.estatus == 2)
      permitidos = {5};
    else
      todos = true;
    std::vector<wxString> estatus;
    for (const auto& e : gEstatusPrestamo)
      if (todos || std::find(permitidos.begin(), permitidos.end(), e.first) != permitidos.end())
        estatus.push_back(e.second.descripcion.Wx());
    LlenaLista(cbEstatus, estatus);
  }
  par("Estatus:", cbEstatus);
  txtNoSolicitud = TextoPrograma(marco, 10, 11, wxTE_RIGHT);
  par("No. de Solicitud:", txtNoSolicitud);

  txtNoPrestamo = CampoTexto(marco, 20, 21, wxTE_RIGHT);
  txtNoPrestamo->Disable();
  par("No. de Prestamo:", txtNoPrestamo);
  txtCiclo = CampoTexto(marco, 10, 11, wxTE_RIGHT);
  par("Ciclo:", txtCiclo);

  const std::vector<wxString> usuarios = Textos(gUsuarios, [](const Usuario& u) { return u.nombre.c_str(); });
  cbPromotor = CreaLista(marco, kIdPromotor, 350);
  LlenaLista(cbPromotor, usuarios);
  par("Promotor:", cbPromotor);
  cbGestor = CreaLista(marco, kIdGestor, 350);
  LlenaLista(cbGestor, usuarios);
  par("Gestor:", cbGestor);

  cbFondeador = CreaLista(marco, kIdFondeador, 350);
  LlenaLista(cbFondeador, Textos(gFondeos, [](const Fondeo& f) { return f.nombre.c_str(); }));
  par("Fondeador:", cbFondeador);
  cbLinea = CreaLista(marco, kIdLinea, 200);
  par("Linea (Contrato):", cbLinea);
}

void dlgPrestamo::ConstruyeDatosCredito(wxScrolledWindow* pagina) {
  Rejilla r(pagina, 4);
  wxWindow* m = r.marco();
  txtMonto = r.Par("Monto:", Captura(m, kCaracteresImporte, kCaracteresImporte + 1, wxTE_RIGHT));
  txtMonto->SetId(kIdMonto);
  // Worked out from the amount: it takes whatever figure comes, never left blank.
  txtGarantiaLiq = r.Par("Garantia Liq.:", TextoPrograma(m, 0, kCaracteresImporte + 1, wxTE_RIGHT));
  txtGarantiaLiq->SetForegroundColour(kTextoRojo);

  cbFinalidad = r.Par("Finalidad:", CreaLista(m, kIdFinalidad, 130));
  LlenaLista(cbFinalidad, Descripciones(gFinalidades));
  ListaAlContenido(cbFinalidad);
  cbFinalidad->Disable();
  cbCondicionPago = r.Par(wxString::FromUTF8("Condición  de Pago:"), CreaLista(m, kIdCondicionPago, 450));
  LlenaLista(cbCondicionPago, Descripciones(gCondicionesPago));

  txtNoAmortizaciones = r.Par("No. de Amortizaciones:", TextoCaptura(m, 4, 11));
  txtNoAmortizaciones->SetId(kIdNoAmortizaciones);
  r.Vacio();
  r.Vacio();

  txtPeriodoDias = r.Par(wxString::FromUTF8("Periodo Días:"), CampoTexto(m, 4, 11));
  txtPeriodoDias->SetId(kIdPeriodoDias);
  txtPeriodoDias->Disable();
  txtDestino = CampoTexto(m, 250, 51, wxTE_MULTILINE);
  txtDestino->SetId(kIdEtiqueta);
  txtDestino->SetMinSize(wxSize(AnchoCaracteres(51), 52));
  r.Par("Destino:", txtDestino);

  if (ministraciones > 1) {
    txtMinistraciones = TextoCaptura(m, 2, 11);
    r.Etiqueta("Ministraciones:");
    r.Control(ConBarra(txtMinistraciones,
                       BarraDeUno(m, kIdMinistraciones, "Ministraciones", IconoCuentas(), " Ministraciones")));
  }

  dpFechaEntrega = r.Par("Fecha de Entrega:", Fecha14(m, kIdFechaEntrega));
  dpFechaVencimiento = r.Par("Fecha de Vencimiento:", Fecha14(m, kIdFechaVencimiento));
  dpFechaVencimiento->Disable();
  dpFechaPrimerPago = r.Par("Fecha de 1er Pago:", Fecha14(m, kIdFechaPrimerPago));
  r.Vacio();
  r.Vacio();

  cbTasa = r.Par("Tasa:", CreaLista(m, kIdTasa, 130));
  LlenaLista(cbTasa, Textos(gTasas, [](const Tasa& t) { return t.descripcion.c_str(); }));
  ListaAlContenido(cbTasa);
  r.Vacio();
  r.Vacio();

  txtTasaNormal = r.Par("Tasa Normal:", TextoCaptura(m, 10, 11, wxTE_RIGHT));
  txtTasaMoratorio = r.Par("Tasa Moratorio:", TextoCaptura(m, 10, 11, wxTE_RIGHT));
  txtPuntos = r.Par("Puntos:", TextoPrograma(m, 10, 11, wxTE_RIGHT));
  r.Vacio();
  r.Vacio();

  txtComisionApertura = r.Par("Comision por apertura:", CampoTexto(m, kCaracteresImporte, kCaracteresImporte + 1, wxTE_RIGHT));
  for (int i = 0; i < 6; ++i) r.Vacio();
}

void dlgPrestamo::ConstruyeEstadisticos(wxScrolledWindow* pagina) {
  Rejilla r(pagina, 2);
  wxWindow* m = r.marco();
  txtCalificacionBuro = r.Par(wxString::FromUTF8("Calificación Buro:"), TextoPrograma(m, 10, 11, wxTE_RIGHT));
  r.FilaVacia();
  txtCalificacionScoring =
      r.Par(wxString::FromUTF8("Calificación Scoring:"), TextoPrograma(m, 10, 11, wxTE_RIGHT));
  r.FilaVacia();
  chkExpedienteCompleto = r.Par("Expediente Completo:", new wxCheckBox(m, kIdExpedienteCompleto, wxEmptyString));
  r.FilaVacia();
}

void dlgPrestamo::ConstruyeAdicionales(wxScrolledWindow* pagina) {
  Rejilla r(pagina, 2);
  wxWindow* m = r.marco();
  txtClienteFinanciera = r.Par("Cliente Financiera:", CampoTexto(m, 50, 51));
  txtLineaFinanciera = r.Par("Linea Financiera:", CampoTexto(m, 50, 51));
  txtDisposicionFinanciera = r.Par(wxString::FromUTF8("Disposición Financiera:"), CampoTexto(m, 50, 51));
  txtContratoFinanciera = r.Par("Contrato Financiera:", CampoTexto(m, 50, 51));
  r.FilaVacia();
  txtRelacionadoCon = r.Par("Relacionado con:", CampoTexto(m, 100, 51));
  txtTipoRelacion = r.Par("Tipo relacion:", CampoTexto(m, 100, 81));
  r.FilaVacia();
  txtRiesgoCon = r.Par("Riesgo con:", CampoTexto(m, 100, 51));
  txtTipoRiesgo = r.Par("Tipo riesgo:", CampoTexto(m, 100, 81));
}

void dlgPrestamo::ConstruyeObservaciones(wxScrolledWindow* pagina) {
  Rejilla r(pagina, 2);
  wxWindow* m = r.marco();
  txtObservaciones = CampoTexto(m, 255, 71, wxTE_MULTILINE);
  txtObservaciones->SetMinSize(wxSize(AnchoCaracteres(71), 90));
  r.Par("Observaciones:", txtObservaciones);
  r.FilaVacia();
  txtSeguroGarantia = CampoTexto(m, 100, 71, wxTE_MULTILINE);
  txtSeguroGarantia->SetMinSize(wxSize(AnchoCaracteres(71), 60));
  r.Par("Seguro Garantia:", txtSeguroGarantia);
}

void dlgPrestamo::Enlaza() {
  auto comando = [this](int id, void (dlgPrestamo::*h)(wxCommandEvent&)) { Bind(wxEVT_MENU, h, this, id); };
  auto lista = [this](int id, void (dlgPrestamo::*h)(wxCommandEvent&)) { Bind(wxEVT_COMBOBOX, h, this, id); };
  auto texto = [this](int id, void (dlgPrestamo::*h)(wxCommandEvent&)) { Bind(wxEVT_TEXT, h, this, id); };
  comando(kIdGuardar, &dlgPrestamo::OnGuardar);
  comando(kIdAyuda, &dlgPrestamo::OnAyuda);
  comando(kIdBuscarCliente, &dlgPrestamo::OnBuscarCliente);
  comando(kIdNuevoAval, &dlgPrestamo::OnNuevoAval);
  comando(kIdEditarAval, &dlgPrestamo::OnEditarAval);
  comando(kIdEliminarAval, &dlgPrestamo::OnEliminarAval);
  comando(kIdNuevaGarantia, &dlgPrestamo::OnNuevaGarantia);
  comando(kIdEditarGarantia, &dlgPrestamo::OnEditarGarantia);
  comando(kIdEliminarGarantia, &dlgPrestamo::OnEliminarGarantia);
  comando(kIdMinistraciones, &dlgPrestamo::OnMinistraciones);
  lista(kIdProducto, &dlgPrestamo::OnProductoChanged);
  lista(kIdEstatus, &dlgPrestamo::OnEstatusChanged);
  lista(kIdPromotor, &dlgPrestamo::OnPromotorChanged);
  lista(kIdGestor, &dlgPrestamo::OnGestorChanged);
  lista(kIdFinalidad, &dlgPrestamo::OnFinalidadChanged);
  lista(kIdCondicionPago, &dlgPrestamo::OnCondicionPagoChanged);
  lista(kIdFondeador, &dlgPrestamo::OnFondeadorChanged);
  lista(kIdTasa, &dlgPrestamo::OnTasaChanged);
  lista(kIdLinea, &dlgPrestamo::OnLineaChanged);
  Bind(wxEVT_DATE_CHANGED, &dlgPrestamo::OnFechaChanged, this, kIdFecha);
  Bind(wxEVT_DATE_CHANGED, &dlgPrestamo::OnFechaEntregaChanged, this, kIdFechaEntrega);
  // The maturity and first payment are the program's: their changes do nothing.
  Bind(wxEVT_DATE_CHANGED, [](wxDateEvent&) {}, kIdFechaVencimiento);
  Bind(wxEVT_DATE_CHANGED, [](wxDateEvent&) {}, kIdFechaPrimerPago);
  texto(kIdNoAmortizaciones, &dlgPrestamo::OnNoAmortizacionesChanged);
  texto(kIdPeriodoDias, &dlgPrestamo::OnPeriodoDiasChanged);
  texto(kIdMonto, &dlgPrestamo::OnMontoChanged);
  for (wxGrid* g : {gridGarantias, gridAvales}) {
    g->Bind(wxEVT_GRID_CELL_LEFT_CLICK, &dlgPrestamo::OnGridCellLeftClick, this);
    g->Bind(wxEVT_GRID_CELL_LEFT_DCLICK, &dlgPrestamo::OnGridCellLeftDClick, this);
    g->Bind(wxEVT_GRID_CELL_CHANGED, [](wxGridEvent&) {});
  }
}

// ---------------------------------------------------------------- opening

void dlgPrestamo::AbreNuevo() {
  prestamo.Reset();
  prestamo.isNew = true;
  esNuevo = 1;
  gAvales.clear();
  gGarantias.clear();
  gMinistraciones.clear();
  Traza("EstatusNoEditable ", EstatusNoEditable);
  AsignaPromotorGestor();
}

void dlgPrestamo::AsignaPromotorGestor() {
  auto u = gUsuarios.find(ToLatin1(gUsuario));
  if (u == gUsuarios.end()) return;
  prestamo.SetPromotor(u->first);
  prestamo.SetGestor(u->first);
  MuestraEnLista(cbPromotor, u->second.nombre.Wx());
  MuestraEnLista(cbGestor, u->second.nombre.Wx());
}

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
  txtNombre->ChangeValue(cliente.personaid == 2 ? cliente.razonsocial.Wx()
                                                : NombreCompleto(cliente.paterno, cliente.materno, cliente.nombre));

  PonFechaPicker(dpFecha, p.fecha);
  {
    auto producto = BuscaProductoa(p.producto.c_str());
    MuestraEnLista(cbProducto, producto != gProductosa.end() && Listado(producto->second)
                                   ? producto->second.descripcion.Wx()
                                   : wxString());
  }
  {
    auto estatus = BuscaEstatusPrestamo(p.estatus);
    MuestraEnLista(cbEstatus, estatus == gEstatusPrestamo.end() ? wxString() : estatus->second.descripcion.Wx());
  }
  txtNoSolicitud->ChangeValue(wxString::Format("%i", p.nosolicitud));
  txtNoPrestamo->ChangeValue(p.noprestamo.Wx());
  txtCiclo->ChangeValue(Numero(p.ciclo));
  auto nombreUsuario = [](const char* serie) {
    auto u = gUsuarios.find(serie);
    return u == gUsuarios.end() ? wxString() : u->second.nombre.Wx();
  };
  MuestraEnLista(cbPromotor, nombreUsuario(p.promotor));
  MuestraEnLista(cbGestor, nombreUsuario(p.gestor));
  txtMonto->ChangeValue(TextoImporte(p.monto));
  txtGarantiaLiq->ChangeValue(TextoImporte(p.garantialiquida));
  {
    auto f = BuscaFinalidad(p.finalidad);
    MuestraEnLista(cbFinalidad, f == gFinalidades.end() ? wxString() : f->second.descripcion.Wx());
    auto c = BuscaCondicionPago(p.condicionpago);
    MuestraEnLista(cbCondicionPago, c == gCondicionesPago.end() ? wxString() : c->second.descripcion.Wx());
  }
  {
    auto t = BuscaTasa(p.tasaid);
    MuestraEnLista(cbTasa, t == gTasas.end() ? wxString() : t->second.descripcion.Wx());
    TasasAbiertas(t == gTasas.end() || t->second.variable == 0);
  }
  {
    auto f = BuscaFondeo(p.fondeoid);
    MuestraEnLista(cbFondeador, f == gFondeos.end() ? wxString() : f->second.nombre.Wx());
  }
  txtNoAmortizaciones->ChangeValue(wxString::Format("%i", p.noamortizaciones));
  txtPeriodoDias->ChangeValue(wxString::Format("%i", p.periododias));
  txtPeriodoDias->SetBackgroundColour(kColorCaptura);
  txtPeriodoDias->Enable();
  PonFechaPicker(dpFechaEntrega, p.fechaentrega);
  PonFechaPicker(dpFechaVencimiento, p.fechavencimiento);
  PonFechaPicker(dpFechaPrimerPago, p.fechaprimerpago);
  txtTasaNormal->ChangeValue(TextoTasa(p.tasanormal));
  txtTasaMoratorio->ChangeValue(TextoTasa(p.tasamoratorio));
  txtPuntos->ChangeValue(TextoTasa(p.puntos));
  txtCalificacionBuro->ChangeValue(wxString::Format("%i", p.calificacionburo));
  txtCalificacionScoring->ChangeValue(TextoImporte(p.calificacionscoring));
  chkExpedienteCompleto->SetValue(p.expedientecompleto);

  LlenaGridAvales();
  LlenaGridGarantias(gridGarantias);

  txtClienteFinanciera->ChangeValue(p.clientefinanciera.Wx());
  txtLineaFinanciera->ChangeValue(p.lineafinanciera.Wx());
  txtDisposicionFinanciera->ChangeValue(p.disposicionfinanciera.Wx());
  txtContratoFinanciera->ChangeValue(p.contratofinanciera.Wx());
  txtDestino->ChangeValue(p.destino.Wx());
  txtObservaciones->ChangeValue(p.observaciones.Wx());
  txtRelacionadoCon->ChangeValue(p.relacionadocon.Wx());
  txtTipoRelacion->ChangeValue(p.tiporelacion.Wx());
  txtRiesgoCon->ChangeValue(p.riesgocon.Wx());
  txtTipoRiesgo->ChangeValue(p.tiporiesgo.Wx());
  txtComisionApertura->ChangeValue(TextoImporte(p.comisionapertura));
  txtSeguroGarantia->ChangeValue(p.segurogarantia.Wx());

  ListaLineas();
  linea.Reset();
  linea.lineaprestamoid = p.lineaprestamoid;
  linea.LoadById();
  if (p.lineaprestamoid > 0 && !linea.isNew)
    MuestraEnLista(cbLinea, linea.nocontrato.Wx() + " " + FormatAmountText(linea.monto));

  if (EstatusNoEditable == 1) {
    for (wxWindow* w : std::initializer_list<wxWindow*>{
             cbProducto, cbEstatus, txtMonto, cbCondicionPago, txtNoAmortizaciones, txtPeriodoDias, dpFechaEntrega,
             dpFechaPrimerPago, txtTasaNormal, txtTasaMoratorio, chkExpedienteCompleto})
      w->Disable();
  }
}

void dlgPrestamo::LlenaGridAvales() {
  renglonAvales = -1;
  if (gridAvales->GetNumberRows() > 0) gridAvales->DeleteRows(0, gridAvales->GetNumberRows());
  int fila = 0;
  for (const auto& e : gAvales) {
    const Aval& a = e.second;
    if (a.deleted) continue;
    if (gridAvales->GetNumberRows() < fila + 1) gridAvales->AppendRows(1);
    gridAvales->SetCellValue(fila, 0, wxString::Format("%i", fila + 1));
    if (a.clienteid > 0) {
      BuscaClaveCliente(a.clienteid);
      gridAvales->SetCellValue(fila, 1, FromLatin1(claveAval));
    } else {
      gridAvales->SetCellValue(fila, 1, wxString());
    }
    gridAvales->SetCellValue(fila, 2, NombreCompleto(a.nombre, a.paterno, a.materno));
    ++fila;
  }
  gridAvales->EnableEditing(false);
  gridAvales->ForceRefresh();
}

void dlgPrestamo::BuscaClaveCliente(long id) {
  claveAval.clear();
  if (ExecRead(Sql("select * from fbuscaclavecliente(%li)", id), Echo::Bare) > 0) claveAval = CellText(0, 0);
  ClearResult();
}

void dlgPrestamo::ListaLineas() {
  VaciaLista(cbLinea);
  std::vector<wxString> lineas;
  const int filas = ExecRead(Sql("SELECT * from slineasvigentes(%li);", ClienteID), Echo::Bare);
  for (int r = 0; r < filas; ++r) lineas.push_back(CellString(r, 1) + " " + FormatAmountText(CellAmount(r, 2)));
  ClearResult();
  LlenaLista(cbLinea, lineas);
}

// ---------------------------------------------------------------- borrower

void dlgPrestamo::OnBuscarCliente(wxCommandEvent&) {
  const wxString clave = MayusculasLatin1(txtClave->GetValue());
  const long anterior = ClienteID;
  try {
    if (clave.IsEmpty()) {
      const Cliente cliente = ClienteDeBusqueda(this, txtClave, txtNombre);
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
  if (clienteid == 0) return;
  if (ExecRead(Sql("select * from fcalificacionscoring(%li)", clienteid), Echo::Bare) > 0)
    calificacionScoring = CellInt(0, 0);
  ClearResult();
}

void dlgPrestamo::BuscaCalificacionBuro(long clienteid) {
  if (clienteid == 0) return;
  if (ExecRead(Sql("select * from fcalificacionburo(%li)", clienteid), Echo::Bare) > 0)
    calificacionBuro = CellInt(0, 0);
  ClearResult();
}

void dlgPrestamo::CalculaReciprocidad(double monto, const std::string& producto, const wxString& clave) {
  reciprocidad = 0;
  if (ExecRead(Sql("select * from freciprocidadsolicitud('%s','%s', %.6f)", producto, clave, monto), Echo::Bare) >
      0)
    reciprocidad = CellAmount(0, 0);
  ClearResult();
}

void dlgPrestamo::MuestraReciprocidad() {
  // Shown as the amount is typed: one half typed ("1,2") shows nothing new.
  double monto = 0;
  if (!TryParseAmount(txtMonto->GetValue(), monto)) return;
  CalculaReciprocidad(monto, prestamo.producto.c_str(), txtClave->GetValue());
  txtGarantiaLiq->ChangeValue(TextoImporte(reciprocidad));
}

void dlgPrestamo::MuestraCalificaciones() {
  txtCalificacionBuro->ChangeValue(wxString::Format("%i", calificacionBuro));
  txtCalificacionScoring->ChangeValue(wxString::Format("%i", calificacionScoring));
}

// ---------------------------------------------------------------- choices

void dlgPrestamo::OnProductoChanged(wxCommandEvent&) {
  const std::string buscado = ToLatin1(cbProducto->GetValue());
  const Productoa* producto = nullptr;
  for (const auto& e : gProductosa)
    if (Listado(e.second) && buscado == e.second.descripcion.c_str()) {
      producto = &e.second;
      break;
    }
  if (!producto) return;
  TraceLine(std::string("Producto ") + producto->clave.c_str());
  try {
    prestamo.SetProducto(producto->clave.c_str());
    txtTasaNormal->ChangeValue(TextoTasa(producto->tasanormal));
    txtTasaMoratorio->ChangeValue(TextoTasa(producto->tasamoratorio));
    Cliente cliente;
    cliente.clienteid = static_cast<int>(ClienteID);
    cliente.LoadById();
    // A product chosen before the member is found numbers the request in the
    // session's branch: branch 0 has counters of its own, which would repeat
    // the branch's numbers.
    prestamo.Set(prestamo.sucursalid, cliente.sucursalid > 0 ? cliente.sucursalid : gSucursalId);
    if (esNuevo == 1) {
      prestamo.Set(prestamo.nosolicitud, prestamo.NextNoSolicitud());
      txtNoSolicitud->ChangeValue(wxString::Format("%i", prestamo.nosolicitud));
    }
    if (prestamo.estatus != 2)
      txtNoPrestamo->Clear();
    else if (esNuevo == 1)
      txtNoPrestamo->ChangeValue(FromLatin1(prestamo.NextNoPrestamo()));
    BuscaCalificacionBuro(ClienteID);
    txtCalificacionBuro->ChangeValue(wxString::Format("%i", calificacionBuro));
    BuscaCalificacionScoring(ClienteID);
    txtCalificacionScoring->ChangeValue(wxString::Format("%i", calificacionScoring));
    MuestraReciprocidad();
    prestamo.Set(prestamo.finalidad, producto->finalidad);
    auto finalidad = BuscaFinalidad(producto->finalidad);
    if (finalidad != gFinalidades.end()) MuestraEnLista(cbFinalidad, finalidad->second.descripcion.Wx());
  } catch (const AppError& e) {
    MuestraError(e.Message());
  }
}

void dlgPrestamo::OnEstatusChanged(wxCommandEvent&) {
  const Item40* e =
      PorTexto(gEstatusPrestamo, cbEstatus->GetValue(), [](const Item40& i) { return i.descripcion.c_str(); });
  if (!e) return;
  Traza("Estatus Prestamo ", e->id);
  prestamo.Set(prestamo.estatus, e->id);
  if (e->id != 2) txtNoPrestamo->Clear();
}

void dlgPrestamo::OnPromotorChanged(wxCommandEvent&) {
  if (const std::string* serie = UsuarioDeNombre(cbPromotor->GetValue())) prestamo.SetPromotor(*serie);
}

void dlgPrestamo::OnGestorChanged(wxCommandEvent&) {
  if (const std::string* serie = UsuarioDeNombre(cbGestor->GetValue())) prestamo.SetGestor(*serie);
}

void dlgPrestamo::OnFinalidadChanged(wxCommandEvent&) {
  const Item80* f =
      PorTexto(gFinalidades, cbFinalidad->GetValue(), [](const Item80& i) { return i.descripcion.c_str(); });
  if (f) prestamo.Set(prestamo.finalidad, f->id);
}

void dlgPrestamo::OnCondicionPagoChanged(wxCommandEvent&) {
  const Item80* c =
      PorTexto(gCondicionesPago, cbCondicionPago->GetValue(), [](const Item80& i) { return i.descripcion.c_str(); });
  if (c) prestamo.Set(prestamo.condicionpago, c->id);
}

void dlgPrestamo::OnFondeadorChanged(wxCommandEvent&) {
  const Fondeo* f = PorTexto(gFondeos, cbFondeador->GetValue(), [](const Fondeo& i) { return i.nombre.c_str(); });
  if (f) prestamo.Set(prestamo.fondeoid, f->fondeoid);
}

void dlgPrestamo::OnTasaChanged(wxCommandEvent&) {
  const Tasa* t = PorTexto(gTasas, cbTasa->GetValue(), [](const Tasa& i) { return i.descripcion.c_str(); });
  if (!t) return;
  prestamo.Set(prestamo.tasaid, t->id);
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
  const Fecha entrega = FechaDe(dpFechaEntrega);
  const long long dias = std::max<long long>(INT_MIN, std::min<long long>(INT_MAX, n * p));
  PonFechaPicker(dpFechaVencimiento, Fecha::AddDays(entrega, static_cast<int>(dias)));
  PonFechaPicker(dpFechaPrimerPago, Fecha::AddDays(entrega, static_cast<int>(p)));
}

void dlgPrestamo::OnFechaChanged(wxDateEvent&) { prestamo.SetFecha(FechaDe(dpFecha)); }

void dlgPrestamo::OnFechaEntregaChanged(wxDateEvent&) {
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
  if (SinCapturar(txtNoAmortizaciones)) return;
  txtPeriodoDias->SetBackgroundColour(kColorCaptura);
  txtPeriodoDias->Enable();
  CalculaFechas();
}

void dlgPrestamo::OnPeriodoDiasChanged(wxCommandEvent&) {
  if (SinCapturar(txtPeriodoDias)) return;
  CalculaFechas();
}

void dlgPrestamo::OnMontoChanged(wxCommandEvent&) {
  if (txtMonto->GetValue().IsEmpty()) return;
  try {
    MuestraReciprocidad();
  } catch (const AppError& e) {
    MuestraError(e.Message());
  }
}

// ---------------------------------------------------------------- commands

void dlgPrestamo::MuestraError(const wxString& texto) { MuestraErrorPrestamo(this, texto); }

void dlgPrestamo::OnAyuda(wxCommandEvent&) { ShowHelpSection(52); }

void dlgPrestamo::Cierra() { CierraVentana(this); }

void dlgPrestamo::CopiaControles() {
  Prestamo& p = prestamo;
  p.SetUsuario(gUsuario);
  p.Set(p.clienteid, static_cast<int>(ClienteID));
  p.Set(p.grupoid, 1);
  p.Set(p.tipointegranteid, 4);
  p.Set(p.nosolicitud, Entero(txtNoSolicitud));
  p.SetNoPrestamo(Mayusculas(txtNoPrestamo));
  p.Set(p.noamortizaciones, Entero(txtNoAmortizaciones));
  p.Set(p.periododias, Entero(txtPeriodoDias));
  p.Set(p.expedientecompleto, chkExpedienteCompleto->GetValue());
  p.SetFecha(FechaDe(dpFecha));
  p.SetFechaEntrega(FechaDe(dpFechaEntrega));
  p.SetFechaVencimiento(FechaDe(dpFechaVencimiento));
  p.SetFechaPrimerPago(FechaDe(dpFechaPrimerPago));
  // Rates and points keep every digit typed; amounts are rounded to cents.
  p.Set(p.tasanormal, TasaDe(txtTasaNormal));
  p.Set(p.tasamoratorio, TasaDe(txtTasaMoratorio));
  p.Set(p.puntos, TasaDe(txtPuntos));
  p.Set(p.cargoadicional, 0.0);
  p.Set(p.garantialiquida, ImporteDe(txtGarantiaLiq));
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
  p.SetRelacionadoCon(Mayusculas(txtRelacionadoCon));
  p.SetTipoRelacion(Mayusculas(txtTipoRelacion));
  p.SetRiesgoCon(Mayusculas(txtRiesgoCon));
  p.SetTipoRiesgo(Mayusculas(txtTipoRiesgo));
  p.Set(p.comisionapertura, ImporteDe(txtComisionApertura));
  p.SetSeguroGarantia(Mayusculas(txtSeguroGarantia));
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
      txtNoSolicitud->ChangeValue(wxString::Format("%i", prestamo.NextNoSolicitud()));
    }
    CopiaControles();
    if (!prestamo.modified) return;
    if (ClienteID < 1) throw AppError("No ha especificado el Cliente");
    if (!prestamo.Validate()) return;
    // Refused before "Registrar ?": a loan lends an amount above zero.
    prestamo.ValidateAmount();
    if (wxMessageBox("Registrar ?", "Pregunta", wxYES_NO | wxYES_DEFAULT | wxICON_QUESTION, this) != wxYES) return;
    if (prestamo.isNew) {
      prestamo.Insert();
      esNuevo = 0;
    } else {
      prestamo.Update();
    }
  } catch (const AppError& e) {
    MuestraError(e.Message());
    return;
  }
  wxMessageBox("Registro Exitoso", wxString::FromUTF8("Información"), wxOK | wxICON_INFORMATION, this);
  Cierra();
}

// ---------------------------------------------------------------- guarantors, guarantees, tranches

namespace {

void SeleccioneElRegistro(wxWindow* padre) {
  wxMessageBox("Seleccione el registro", "Error", wxOK | wxCANCEL | wxICON_ERROR, padre);
}

}  // namespace

int dlgPrestamo::AvalDeFila() const {
  return ClaveElegida(gridAvales, renglonAvales, gAvales);
}

int dlgPrestamo::GarantiaDeFila() const {
  return ClaveElegida(gridGarantias, renglonGarantias, gGarantias);
}

void dlgPrestamo::RefrescaAvales() {
  try {
    LlenaGridAvales();
  } catch (const AppError& e) {
    MuestraError(e.Message());
  }
}

void dlgPrestamo::RefrescaGarantias() {
  LlenaGridGarantias(gridGarantias);
  renglonGarantias = -1;
}

void dlgPrestamo::OnNuevoAval(wxCommandEvent&) {
  AbreAval(this, &prestamo, -1);
  RefrescaAvales();
}

void dlgPrestamo::OnEditarAval(wxCommandEvent&) {
  const int clave = AvalDeFila();
  if (clave < 0) {
    SeleccioneElRegistro(this);
    return;
  }
  AbreAval(this, &prestamo, clave);
  RefrescaAvales();
}

void dlgPrestamo::OnEliminarAval(wxCommandEvent&) {
  const int clave = AvalDeFila();
  if (clave < 0) {
    SeleccioneElRegistro(this);
    return;
  }
  if (EliminaPartida(this, wxYES_NO | wxYES_DEFAULT | wxICON_QUESTION, gAvales, clave, prestamo.modified))
    RefrescaAvales();
}

void dlgPrestamo::OnNuevaGarantia(wxCommandEvent&) {
  AbreGarantia(this, &prestamo, ClienteID, -1);
  RefrescaGarantias();
}

void dlgPrestamo::OnEditarGarantia(wxCommandEvent&) {
  const int clave = GarantiaDeFila();
  if (clave < 0) {
    SeleccioneElRegistro(this);
    return;
  }
  AbreGarantia(this, &prestamo, ClienteID, clave);
  RefrescaGarantias();
}

void dlgPrestamo::OnEliminarGarantia(wxCommandEvent&) {
  const int clave = GarantiaDeFila();
  if (clave < 0) {
    SeleccioneElRegistro(this);
    return;
  }
  if (EliminaPartida(this, wxYES_NO | wxYES_DEFAULT | wxICON_QUESTION, gGarantias, clave, prestamo.modified))
    RefrescaGarantias();
}

void dlgPrestamo::OnMinistraciones(wxCommandEvent&) {
  if (esNuevo == 1) {
    wxMessageBox("El prestamo aun no esta guardado, Verifique !!!", "Error", wxOK | wxCANCEL | wxICON_ERROR, this);
    return;
  }
  dlgMinistraciones d(this, &prestamo);
  d.ShowModal();
}

void dlgPrestamo::OnGridCellLeftClick(wxGridEvent& event) {
  AnotaRenglon(event, gridAvales, renglonAvales, renglonGarantias);
}

void dlgPrestamo::OnGridCellLeftDClick(wxGridEvent& event) {
  wxCommandEvent comando;
  if (event.GetEventObject() == gridAvales) {
    renglonAvales = event.GetRow();
    OnEditarAval(comando);
  } else {
    renglonGarantias = event.GetRow();
    OnEditarGarantia(comando);
  }
}
