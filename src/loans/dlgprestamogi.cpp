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

const wxColour kTextoRojo(255, 0, 0);

void Traza(const std::string& etiqueta, long long valor) { TraceLine(etiqueta + std::to_string(valor)); }

// The products of a member's loan: active, of classification 1.
bool Listado(const Productoa& p) { return p.activo && p.clasificacion == 1; }

wxString TextoImporte(double v) { return FormatAmountText(v); }

// A related party as its list shows it: paternal and maternal surnames and
// the name, joined by single blanks.
wxString TextoRelacionado(const Relacionado& r) {
  wxString out;
  for (const char* parte : {r.paterno.c_str(), r.materno.c_str(), r.nombre.c_str()}) {
    const wxString p = FromLatin1(parte).Trim().Trim(false);
    if (p.IsEmpty()) continue;
    if (!out.IsEmpty()) out += " ";
    out += p;
  }
  return out;
}

void SeleccioneElRegistro(wxWindow* padre) {
  wxMessageBox("Seleccione el registro", "Error", wxCANCEL | wxICON_ERROR, padre);
}

}  // namespace

// ---------------------------------------------------------------- building

dlgPrestamoGI::dlgPrestamoGI(wxWindow* parent, int prestamoId)
    : wxDialog(parent, wxID_ANY, "Prestamo individual", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER) {
  prestamo.Reset();
  modoMinistraciones = 1;
  nuevo = prestamoId == -1 ? 1 : 0;
  if (!nuevo) {
    prestamo.Set(prestamo.prestamoid, prestamoId);
    try {
      prestamo.LoadById();
    } catch (const AppError& e) {
      MuestraError(e.Message());
    }
    Traza("EstatusPrestamoID ", prestamo.estatus);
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
  wxAcceleratorEntry teclas[3];
  teclas[0].Set(wxACCEL_NORMAL, WXK_F10, kIdGuardar);
  teclas[1].Set(wxACCEL_NORMAL, WXK_F3, kIdBuscarCliente);
  teclas[2].Set(wxACCEL_NORMAL, WXK_F1, kIdAyuda);
  SetAcceleratorTable(wxAcceleratorTable(3, teclas));
  txtClave->SetFocus();
  gClaveCliente.clear();
  gNombreCliente.clear();
}

void dlgPrestamoGI::Construye() {
  auto* raiz = new wxBoxSizer(wxVERTICAL);
  barra = CreaBarra(this);
  barra->AddTool(kIdGuardar, " F10-Guardar", ImagenPrograma("tool_guardar"), " F10 Guardar");
  barra->Realize();
  raiz->Add(barra, 0, wxEXPAND);

  auto* caja = new wxStaticBoxSizer(wxVERTICAL, this);
  caja->Add(ConstruyeEncabezado(caja->GetStaticBox()), 0, wxALL, 2);
  raiz->Add(caja, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);

  libro = new wxNotebook(this, wxID_ANY);
  ConstruyeTerminos(PaginaDesplazable(libro, wxString::FromUTF8("Datos Crédito")));
  ConstruyeCalificaciones(PaginaDesplazable(libro, wxString::FromUTF8("Estadísticos")));
  ConstruyeListaPartidas(PaginaDesplazable(libro, wxString::FromUTF8("Garantías")), gridGarantias,
                         kIdNuevaGarantia, kIdEditarGarantia, kIdEliminarGarantia, false);
  ConstruyeListaPartidas(PaginaDesplazable(libro, "Avales"), gridAvales, kIdNuevoAval, kIdEditarAval,
                         kIdEliminarAval, true);
  ConstruyeFinanciera(PaginaDesplazable(libro, "Adicionales"));
  ConstruyeObservaciones(PaginaDesplazable(libro, "Observaciones"));
  libro->SetSelection(0);
  raiz->Add(libro, 1, wxEXPAND);

  SetSizer(raiz);
  AjustaAPantalla(this);
  Enlaza();
}

wxSizer* dlgPrestamoGI::ConstruyeEncabezado(wxWindow* marco) {
  auto* rejilla = new wxFlexGridSizer(4, 2, 4);
  auto par = [&](const wxString& etiqueta, wxWindow* control) {
    rejilla->Add(Etiqueta(marco, etiqueta), 0, wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL | wxALL, 2);
    rejilla->Add(control, 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
  };
  txtClave = TextoCaptura(marco, 20, 21);
  rejilla->Add(Etiqueta(marco, "Clave:"), 0, wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL | wxALL, 2);
  rejilla->Add(ConBarra(txtClave, BarraDeUno(marco, kIdBuscarCliente, " F3 Buscar", HerramientaBuscar(), " F3 Buscar")),
               0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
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
    std::vector<wxString> estatus;
    for (const auto& e : gEstatusPrestamo)
      if (EstatusGrupalOfrecido(nuevo == 1, prestamo.estatus, e.first)) estatus.push_back(e.second.descripcion.Wx());
    LlenaLista(cbEstatus, estatus);
  }
  par("Estatus:", cbEstatus);
  txtNoSolicitud = TextoPrograma(marco, 10, 11, wxTE_RIGHT);
  par("No. de Solicitud:", txtNoSolicitud);
  txtNoPrestamo = TextoPrograma(marco, 20, 21, wxTE_RIGHT);
  par("No. de Prestamo:", txtNoPrestamo);
  txtCiclo = TextoPrograma(marco, 10, 11, wxTE_RIGHT);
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
  return rejilla;
}

void dlgPrestamoGI::ConstruyeTerminos(wxScrolledWindow* pagina) {
  Rejilla r(pagina, 4);
  wxWindow* m = r.marco();
  txtMonto = r.Par("Monto:", TextoCaptura(m, kCaracteresImporte, kCaracteresImporte + 1, wxTE_RIGHT));
  txtMonto->SetForegroundColour(kTextoPrograma);
  txtMonto->SetId(kIdMonto);
  txtReciprocidad = r.Par("Reciprocidad:", TextoPrograma(m, 0, kCaracteresImporte + 1, wxTE_RIGHT));
  txtReciprocidad->SetForegroundColour(kTextoRojo);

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
  txtDestino = r.Par("Destino:", CampoTexto(m, 50, 51));
  txtDestino->SetId(kIdEtiqueta);

  txtPagosGracia = r.Par("No. de Pagos de Gracia:", CampoTexto(m, 2, 11));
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

void dlgPrestamoGI::ConstruyeCalificaciones(wxScrolledWindow* pagina) {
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

void dlgPrestamoGI::ConstruyeFinanciera(wxScrolledWindow* pagina) {
  Rejilla r(pagina, 2);
  wxWindow* m = r.marco();
  txtClienteFinanciera = r.Par("Cliente Financiera:", CampoTexto(m, 50, 51));
  r.FilaVacia();
  txtLineaFinanciera = r.Par("Linea Financiera:", CampoTexto(m, 50, 51));
  r.FilaVacia();
  txtDisposicionFinanciera = r.Par(wxString::FromUTF8("Disposición Financiera:"), CampoTexto(m, 50, 51));
  r.FilaVacia();
  txtContratoFinanciera = r.Par("Contrato Financiera:", CampoTexto(m, 50, 51));
  r.FilaVacia();
  chkCreditoRelacionado =
      r.Par(wxString::FromUTF8("Crédito Relacionado:"), new wxCheckBox(m, kIdCreditoRelacionado, wxEmptyString));
  cbRelacionado = r.Par("Se Relaciona con:", CreaLista(m, kIdRelacionado, 450, false, *wxWHITE));
  {
    std::vector<wxString> relacionados;
    for (const auto& e : gRelacionados) relacionados.push_back(TextoRelacionado(e.second));
    LlenaLista(cbRelacionado, relacionados);
  }
  cbRelacionado->Disable();
}

void dlgPrestamoGI::ConstruyeObservaciones(wxScrolledWindow* pagina) {
  Rejilla r(pagina, 2);
  wxWindow* m = r.marco();
  txtObservaciones = CampoTexto(m, 255, 71, wxTE_MULTILINE);
  txtObservaciones->SetMinSize(wxSize(AnchoCaracteres(71), 90));
  r.Par("Observaciones:", txtObservaciones);
}

void dlgPrestamoGI::Enlaza() {
  auto comando = [this](int id, void (dlgPrestamoGI::*h)(wxCommandEvent&)) { Bind(wxEVT_MENU, h, this, id); };
  auto lista = [this](int id, void (dlgPrestamoGI::*h)(wxCommandEvent&)) { Bind(wxEVT_COMBOBOX, h, this, id); };
  auto texto = [this](int id, void (dlgPrestamoGI::*h)(wxCommandEvent&)) { Bind(wxEVT_TEXT, h, this, id); };
  comando(kIdGuardar, &dlgPrestamoGI::OnGuardar);
  comando(kIdAyuda, &dlgPrestamoGI::OnAyuda);
  comando(kIdBuscarCliente, &dlgPrestamoGI::OnBuscarCliente);
  comando(kIdNuevaGarantia, &dlgPrestamoGI::OnNuevaGarantia);
  comando(kIdEditarGarantia, &dlgPrestamoGI::OnEditarGarantia);
  comando(kIdEliminarGarantia, &dlgPrestamoGI::OnEliminarGarantia);
  comando(kIdNuevoAval, &dlgPrestamoGI::OnNuevoAval);
  comando(kIdEditarAval, &dlgPrestamoGI::OnEditarAval);
  comando(kIdEliminarAval, &dlgPrestamoGI::OnEliminarAval);
  lista(kIdProducto, &dlgPrestamoGI::OnProducto);
  lista(kIdEstatus, &dlgPrestamoGI::OnEstatus);
  lista(kIdPromotor, &dlgPrestamoGI::OnPromotor);
  lista(kIdGestor, &dlgPrestamoGI::OnGestor);
  lista(kIdFinalidad, &dlgPrestamoGI::OnFinalidad);
  lista(kIdCondicionPago, &dlgPrestamoGI::OnCondicionPago);
  lista(kIdRelacionado, &dlgPrestamoGI::OnRelacionado);
  lista(kIdFondeador, &dlgPrestamoGI::OnFondeador);
  Bind(wxEVT_DATE_CHANGED, &dlgPrestamoGI::OnFecha, this, kIdFecha);
  Bind(wxEVT_DATE_CHANGED, &dlgPrestamoGI::OnFechaEntrega, this, kIdFechaEntrega);
  Bind(wxEVT_DATE_CHANGED, [](wxDateEvent&) {}, kIdFechaVencimiento);
  Bind(wxEVT_DATE_CHANGED, [](wxDateEvent&) {}, kIdFechaPrimerPago);
  texto(kIdNoAmortizaciones, &dlgPrestamoGI::OnNoAmortizaciones);
  texto(kIdPeriodoDias, &dlgPrestamoGI::OnPeriodoDias);
  texto(kIdMonto, &dlgPrestamoGI::OnMonto);
  Bind(wxEVT_TEXT, [](wxCommandEvent&) {}, kIdMeses);
  Bind(wxEVT_TEXT, [](wxCommandEvent&) {}, kIdDiaPago);
  Bind(wxEVT_CHECKBOX, [](wxCommandEvent&) {}, kIdQuincenal);
  Bind(wxEVT_CHECKBOX, &dlgPrestamoGI::OnCreditoRelacionado, this, kIdCreditoRelacionado);
  libro->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, &dlgPrestamoGI::OnPagina, this);
  for (wxGrid* g : {gridGarantias, gridAvales}) {
    g->Bind(wxEVT_GRID_CELL_LEFT_CLICK, &dlgPrestamoGI::OnGridClick, this);
    g->Bind(wxEVT_GRID_CELL_LEFT_DCLICK, &dlgPrestamoGI::OnGridDobleClick, this);
    g->Bind(wxEVT_GRID_CELL_RIGHT_CLICK, [](wxGridEvent& e) { e.Skip(); });
    g->Bind(wxEVT_GRID_CELL_CHANGED, [](wxGridEvent&) {});
  }
}

// ---------------------------------------------------------------- opening

void dlgPrestamoGI::AbreNuevo() {
  prestamo.Reset();
  prestamo.isNew = true;
  estatusInicial = 0;
  gAvales.clear();
  gGarantias.clear();
  gMinistraciones.clear();
  Traza("EstatusNoEditable", EstatusNoEditable);
  SetPromotorGestorDefault();
}

void dlgPrestamoGI::SetPromotorGestorDefault() {
  auto u = gUsuarios.find(ToLatin1(gUsuario));
  if (u == gUsuarios.end()) return;
  TraceLine("Promotor" + u->first);
  prestamo.SetPromotor(u->first);
  prestamo.SetGestor(u->first);
  MuestraEnLista(cbPromotor, u->second.nombre.Wx());
  MuestraEnLista(cbGestor, u->second.nombre.Wx());
}

void dlgPrestamoGI::Carga() {
  TraceLine("Entro a llenar dialogo ");
  const Prestamo& p = prestamo;
  txtClave->Disable();
  clienteId = p.clienteid;
  Cliente cliente;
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
    auto estatus = BuscaEstatusPrestamo(p.estatus);
    MuestraEnLista(cbEstatus, estatus == gEstatusPrestamo.end() ? wxString() : estatus->second.descripcion.Wx());
  }
  estatusInicial = p.estatus;
  txtNoSolicitud->ChangeValue(wxString::Format("%i", p.nosolicitud));
  txtNoPrestamo->ChangeValue(p.noprestamo.Wx());
  txtCiclo->ChangeValue(wxString::Format("%i", p.ciclo));
  auto nombreUsuario = [](const char* serie) {
    auto u = gUsuarios.find(serie);
    return u == gUsuarios.end() ? wxString() : u->second.nombre.Wx();
  };
  MuestraEnLista(cbPromotor, nombreUsuario(p.promotor));
  MuestraEnLista(cbGestor, nombreUsuario(p.gestor));
  // The stored reciprocity is shown, not worked out again.
  txtMonto->ChangeValue(TextoImporte(p.monto));
  txtReciprocidad->ChangeValue(TextoImporte(p.garantialiquida));
  {
    auto f = BuscaFinalidad(p.finalidad);
    MuestraEnLista(cbFinalidad, f == gFinalidades.end() ? wxString() : f->second.descripcion.Wx());
    auto c = BuscaCondicionPago(p.condicionpago);
    MuestraEnLista(cbCondicionPago, c == gCondicionesPago.end() ? wxString() : c->second.descripcion.Wx());
    auto fo = BuscaFondeo(p.fondeoid);
    MuestraEnLista(cbFondeador, fo == gFondeos.end() ? wxString() : fo->second.nombre.Wx());
  }
  txtNoAmortizaciones->ChangeValue(wxString::Format("%i", p.noamortizaciones));
  txtPeriodoDias->ChangeValue(wxString::Format("%i", p.periododias));
  txtPeriodoDias->SetBackgroundColour(kColorCaptura);
  txtPeriodoDias->Enable();
  txtPagosGracia->ChangeValue(wxString::Format("%i", p.pagosgracia));
  txtMeses->ChangeValue(wxString::Format("%i", p.meses));
  txtDiaPago->ChangeValue(wxString::Format("%i", p.diapago));
  chkQuincenal->SetValue(p.quincenal);
  PonFechaPicker(dpFechaEntrega, p.fechaentrega);
  PonFechaPicker(dpFechaVencimiento, p.fechavencimiento);
  PonFechaPicker(dpFechaPrimerPago, p.fechaprimerpago);
  txtTasaNormal->ChangeValue(TextoTasa(p.tasanormal));
  txtTasaMoratorio->ChangeValue(TextoTasa(p.tasamoratorio));
  txtCalificacionBuro->ChangeValue(wxString::Format("%i", p.calificacionburo));
  txtCalificacionScoring->ChangeValue(TextoImporte(p.calificacionscoring));
  chkExpedienteCompleto->SetValue(p.expedientecompleto);
  LlenaGridAvales();
  RefrescaGarantias();
  txtClienteFinanciera->ChangeValue(p.clientefinanciera.Wx());
  txtLineaFinanciera->ChangeValue(p.lineafinanciera.Wx());
  txtDisposicionFinanciera->ChangeValue(p.disposicionfinanciera.Wx());
  txtContratoFinanciera->ChangeValue(p.contratofinanciera.Wx());
  txtDestino->ChangeValue(p.destino.Wx());
  txtObservaciones->ChangeValue(p.observaciones.Wx());
  chkCreditoRelacionado->SetValue(p.creditorelacionado != 0);
  Traza("", p.relacionadoid);
  {
    auto r = gRelacionados.find(p.relacionadoid);
    MuestraEnLista(cbRelacionado, r == gRelacionados.end() ? wxString() : TextoRelacionado(r->second));
  }
  if (p.creditorelacionado == 1) cbRelacionado->Enable();
  if (EstatusNoEditable == 1) {
    for (wxWindow* w : std::initializer_list<wxWindow*>{
             cbProducto, cbEstatus, txtMonto, cbCondicionPago, txtNoAmortizaciones, txtPeriodoDias, dpFechaEntrega,
             dpFechaPrimerPago, txtTasaNormal, txtTasaMoratorio, chkExpedienteCompleto})
      w->Disable();
  }
}

// ---------------------------------------------------------------- look-ups

void dlgPrestamoGI::BuscaClaveCliente(long id) {
  Traza("ClienteID -> ", id);
  claveClienteAval.clear();
  if (ExecRead(Sql("select * from fbuscaclavecliente(%li)", id)) > 0) claveClienteAval = CellText(0, 0);
  ClearResult();
}

void dlgPrestamoGI::BuscaCiclo(long clienteid) {
  TraceLine("Busca Ciclo");
  if (clienteid == 0) {
    TraceLine("Presentar dialogo y seleccionar ");
    return;
  }
  TraceLine("Buscar ciclo ");
  if (ExecRead(Sql("select * from fcicloprestamo(%li)", clienteid)) > 0) ciclo = CellInt(0, 0);
  ClearResult();
}

void dlgPrestamoGI::BuscaCalificacionScoring(long clienteid) {
  TraceLine("Busca Calificacion Scoring");
  if (clienteid == 0) {
    TraceLine("Presentar dialogo y seleccionar ");
    return;
  }
  TraceLine("Buscar Calficiacion Scoring ");
  if (ExecRead(Sql("select * from fcalificacionscoring(%li)", clienteid)) > 0) calificacionScoring = CellInt(0, 0);
  ClearResult();
}

void dlgPrestamoGI::BuscaCalificacionBuro(long clienteid) {
  TraceLine("Busca Calificacion Buro");
  if (clienteid == 0) {
    TraceLine("Presentar dialogo y seleccionar ");
    return;
  }
  TraceLine("Buscar Calficiacion Buro ");
  if (ExecRead(Sql("select * from fcalificacionburo(%li)", clienteid)) > 0) calificacionBuro = CellInt(0, 0);
  ClearResult();
}

void dlgPrestamoGI::CalculaReciprocidad(double monto, const std::string& producto, const wxString& clave) {
  reciprocidad = 0;
  reciprocidad = ReciprocidadSolicitud(monto, producto, clave);
}

void dlgPrestamoGI::MuestraReciprocidad() {
  // Shown as the amount is typed: one half typed ("1,2") shows nothing new.
  double monto = 0;
  if (!TryParseAmount(txtMonto->GetValue(), monto)) return;
  CalculaReciprocidad(monto, prestamo.producto.c_str(), txtClave->GetValue());
  txtReciprocidad->ChangeValue(TextoImporte(reciprocidad));
}

// ---------------------------------------------------------------- member

void dlgPrestamoGI::OnBuscarCliente(wxCommandEvent&) {
  const wxString clave = MayusculasLatin1(txtClave->GetValue());
  TraceLine("Busca cliente" + ToLatin1(clave));
  try {
    if (!clave.IsEmpty()) {
      TraceLine("Buscar cliente en base a la captura ");
      if (ClienteDeClave(clave, txtNombre, clienteId, Echo::Query)) {
        Traza("ClienteID ", clienteId);
        RevisaAvisos(clienteId);
      }
    } else {
      TraceLine("Presentar dialogo y seleccionar ");
      const Cliente cliente = ClienteDeBusqueda(this, txtClave, txtNombre);
      clienteId = cliente.isNew ? 0 : cliente.clienteid;
      Traza(".ClienteID  ", clienteId);
      RevisaAvisos(clienteId);
    }
    MuestraReciprocidad();
  } catch (const AppError& e) {
    MuestraError(e.Message());
  }
}

// ---------------------------------------------------------------- choices

void dlgPrestamoGI::OnProducto(wxCommandEvent& event) {
  TraceLine(std::to_string(event.GetInt()));
  const std::string buscado = ToLatin1(cbProducto->GetValue());
  const Productoa* producto = nullptr;
  for (const auto& e : gProductosa)
    if (buscado == e.second.descripcion.c_str()) {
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
    if (clienteId > 0) {
      cliente.clienteid = static_cast<int>(clienteId);
      cliente.LoadById();
    }
    prestamo.Set(prestamo.sucursalid, cliente.isNew ? 0 : cliente.sucursalid);
    // The numbers are drawn when the loan is saved.
    if (prestamo.estatus != 2) txtNoPrestamo->Clear();
    BuscaCiclo(clienteId);
    txtCiclo->ChangeValue(wxString::Format("%i", ciclo));
    BuscaCalificacionBuro(clienteId);
    txtCalificacionBuro->ChangeValue(wxString::Format("%i", calificacionBuro));
    BuscaCalificacionScoring(clienteId);
    txtCalificacionScoring->ChangeValue(wxString::Format("%i", calificacionScoring));
    MuestraReciprocidad();
    prestamo.Set(prestamo.finalidad, producto->finalidad);
    auto finalidad = BuscaFinalidad(producto->finalidad);
    if (finalidad != gFinalidades.end()) MuestraEnLista(cbFinalidad, finalidad->second.descripcion.Wx());
  } catch (const AppError& e) {
    MuestraError(e.Message());
  }
}

void dlgPrestamoGI::OnEstatus(wxCommandEvent& event) {
  TraceLine(std::to_string(event.GetInt()));
  const Item40* e =
      PorTexto(gEstatusPrestamo, cbEstatus->GetValue(), [](const Item40& i) { return i.descripcion.c_str(); });
  if (!e) return;
  Traza("Estatus Prestamo ", e->id);
  prestamo.Set(prestamo.estatus, e->id);
  // Status 2 gets its number when the loan is saved.
  if (e->id != 2) txtNoPrestamo->Clear();
}

void dlgPrestamoGI::OnPromotor(wxCommandEvent& event) {
  EligePromotor(prestamo, cbPromotor->GetValue(), event.GetInt());
}

void dlgPrestamoGI::OnGestor(wxCommandEvent& event) { EligeGestor(prestamo, cbGestor->GetValue(), event.GetInt()); }

void dlgPrestamoGI::OnFinalidad(wxCommandEvent& event) {
  EligeFinalidad(prestamo, cbFinalidad->GetValue(), event.GetInt());
}

void dlgPrestamoGI::OnCondicionPago(wxCommandEvent& event) {
  EligeCondicionPago(prestamo, cbCondicionPago->GetValue(), event.GetInt());
}

void dlgPrestamoGI::OnFondeador(wxCommandEvent& event) {
  EligeFondeador(prestamo, cbFondeador->GetValue(), event.GetInt());
}

void dlgPrestamoGI::OnRelacionado(wxCommandEvent& event) {
  const int n = cbRelacionado->GetSelection();
  TraceLine(std::to_string(event.GetInt()));
  if (n < 0) return;
  int i = 0;
  for (const auto& e : gRelacionados) {
    if (i++ != n) continue;
    Traza("FondeadorID  ", e.first);
    prestamo.Set(prestamo.relacionadoid, e.first);
    return;
  }
}

void dlgPrestamoGI::OnCreditoRelacionado(wxCommandEvent&) { cbRelacionado->Enable(chkCreditoRelacionado->GetValue()); }

// ---------------------------------------------------------------- dates and amount

void dlgPrestamoGI::CalculaFechas() {
  MuestraFechasProgramadas(dpFechaEntrega, txtNoAmortizaciones, txtPeriodoDias, dpFechaVencimiento, dpFechaPrimerPago);
}

void dlgPrestamoGI::OnFecha(wxDateEvent&) { prestamo.SetFecha(FechaDe(dpFecha)); }

void dlgPrestamoGI::OnFechaEntrega(wxDateEvent&) {
  prestamo.SetFechaEntrega(FechaDe(dpFechaEntrega));
  if (PlazosCapturados(this, txtNoAmortizaciones, txtPeriodoDias)) CalculaFechas();
}

void dlgPrestamoGI::OnNoAmortizaciones(wxCommandEvent&) {
  if (FaltaCantidad(txtNoAmortizaciones)) return;
  if (EstatusNoEditable != 1) {
    txtPeriodoDias->SetBackgroundColour(kColorCaptura);
    txtPeriodoDias->Enable();
  }
  CalculaFechas();
}

void dlgPrestamoGI::OnPeriodoDias(wxCommandEvent&) {
  if (FaltaCantidad(txtPeriodoDias)) return;
  CalculaFechas();
}

void dlgPrestamoGI::OnMonto(wxCommandEvent&) {
  if (txtMonto->GetValue().IsEmpty()) return;
  try {
    MuestraReciprocidad();
  } catch (const AppError& e) {
    MuestraError(e.Message());
  }
}

// ---------------------------------------------------------------- saving

void dlgPrestamoGI::MuestraError(const wxString& texto) { MuestraErrorPrestamo(this, texto); }

void dlgPrestamoGI::OnAyuda(wxCommandEvent&) { ShowHelpSection(52); }

void dlgPrestamoGI::Cierra() { CierraVentana(this); }

void dlgPrestamoGI::CopiaControles() {
  Prestamo& p = prestamo;
  p.SetUsuario(gUsuario);
  p.Set(p.clienteid, static_cast<int>(clienteId));
  p.Set(p.nosolicitud, Entero(txtNoSolicitud));
  p.SetNoPrestamo(Mayusculas(txtNoPrestamo));
  p.Set(p.noamortizaciones, Entero(txtNoAmortizaciones));
  p.Set(p.periododias, Entero(txtPeriodoDias));
  p.Set(p.pagosgracia, Entero(txtPagosGracia));
  p.Set(p.meses, Entero(txtMeses));
  p.Set(p.diapago, Entero(txtDiaPago));
  p.Set(p.quincenal, chkQuincenal->GetValue());
  p.Set(p.expedientecompleto, chkExpedienteCompleto->GetValue());
  p.SetFecha(FechaDe(dpFecha));
  p.SetFechaEntrega(FechaDe(dpFechaEntrega));
  p.SetFechaVencimiento(FechaDe(dpFechaVencimiento));
  p.SetFechaPrimerPago(FechaDe(dpFechaPrimerPago));
  p.Set(p.tasanormal, TasaDe(txtTasaNormal));
  p.Set(p.tasamoratorio, TasaDe(txtTasaMoratorio));
  p.Set(p.garantialiquida, ImporteDe(txtReciprocidad));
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
  p.Set(p.creditorelacionado, chkCreditoRelacionado->GetValue() ? 1 : 0);
  p.Set(p.noministraciones, 1);
}

void dlgPrestamoGI::OnGuardar(wxCommandEvent&) {
  txtNoSolicitud->ChangeValue(wxString::Format("%i", prestamo.nosolicitud));
  const Prestamo antes = prestamo;
  const wxString solicitudAntes = txtNoSolicitud->GetValue();
  const wxString numeroAntes = txtNoPrestamo->GetValue();
  try {
    CopiaControles();
    if (!prestamo.modified) return;
    prestamo.Validate();
    if (wxMessageBox("Registrar ?", "Pregunta", wxYES_NO | wxYES_DEFAULT | wxICON_QUESTION, this) != wxYES) return;
    BeginTransaction();
    // The numbers, drawn inside the save's transaction.
    if (prestamo.isNew) {
      if (prestamo.sucursalid == 0) prestamo.Set(prestamo.sucursalid, static_cast<int>(gSucursalId));
      prestamo.Set(prestamo.nosolicitud, prestamo.NextNoSolicitud());
      txtNoSolicitud->ChangeValue(wxString::Format("%i", prestamo.nosolicitud));
      prestamo.SetNoPrestamo(prestamo.estatus == 2 ? prestamo.NextNoPrestamo() : "");
      txtNoPrestamo->ChangeValue(prestamo.noprestamo.Wx());
    } else if (estatusInicial == 1) {
      prestamo.SetNoPrestamo(prestamo.estatus == 2 ? prestamo.NextNoPrestamo() : "");
      txtNoPrestamo->ChangeValue(prestamo.noprestamo.Wx());
    }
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
    txtNoSolicitud->ChangeValue(solicitudAntes);
    txtNoPrestamo->ChangeValue(numeroAntes);
    return;
  }
  wxMessageBox("Registro Exitoso", wxString::FromUTF8("Información"), wxOK, this);
  Cierra();
}

// ---------------------------------------------------------------- guarantees and guarantors

void dlgPrestamoGI::LlenaGridAvales() {
  renglonAvales = -1;
  if (gridAvales->GetNumberRows() > 0) gridAvales->DeleteRows(0, gridAvales->GetNumberRows());
  TraceLine("Total de Avales " + std::to_string(gAvales.size()));
  int fila = 0;
  for (const auto& e : gAvales) {
    const Aval& a = e.second;
    if (a.deleted) continue;
    if (gridAvales->GetNumberRows() < fila + 1) gridAvales->AppendRows(1);
    gridAvales->SetCellValue(fila, 0, wxString::Format("%i", fila + 1));
    if (a.clienteid > 0) {
      BuscaClaveCliente(a.clienteid);
      gridAvales->SetCellValue(fila, 1, FromLatin1(claveClienteAval));
    }
    gridAvales->SetCellValue(fila, 2, a.nombre.Wx() + " " + a.paterno.Wx() + " " + a.materno.Wx());
    ++fila;
  }
  gridAvales->EnableEditing(false);
  gridAvales->ForceRefresh();
}

void dlgPrestamoGI::RefrescaGarantias() {
  LlenaGridGarantias(gridGarantias);
  renglonGarantias = -1;
}

void dlgPrestamoGI::RefrescaAvales() {
  try {
    LlenaGridAvales();
  } catch (const AppError& e) {
    MuestraError(e.Message());
  }
}

int dlgPrestamoGI::GarantiaDeFila() const {
  return ClaveElegida(gridGarantias, renglonGarantias, gGarantias);
}

int dlgPrestamoGI::AvalDeFila() const {
  return ClaveElegida(gridAvales, renglonAvales, gAvales);
}

void dlgPrestamoGI::OnGridClick(wxGridEvent& event) {
  AnotaRenglon(event, gridAvales, renglonAvales, renglonGarantias);
}

void dlgPrestamoGI::OnGridDobleClick(wxGridEvent& event) {
  wxCommandEvent comando;
  if (event.GetEventObject() == gridAvales) {
    renglonAvales = event.GetRow();
    OnEditarAval(comando);
  } else {
    renglonGarantias = event.GetRow();
    OnEditarGarantia(comando);
  }
}

void dlgPrestamoGI::OnPagina(wxBookCtrlEvent& event) {
  renglonGarantias = -1;
  renglonAvales = -1;
  event.Skip();
}

void dlgPrestamoGI::OnNuevaGarantia(wxCommandEvent&) {
  TraceLine("Nueva Garantia");
  AbreGarantia(this, &prestamo, clienteId, -1);
  RefrescaGarantias();
}

void dlgPrestamoGI::OnEditarGarantia(wxCommandEvent&) {
  TraceLine("Editar Garantia");
  const int clave = GarantiaDeFila();
  if (clave < 0) {
    SeleccioneElRegistro(this);
    return;
  }
  AbreGarantia(this, &prestamo, clienteId, clave);
  RefrescaGarantias();
}

void dlgPrestamoGI::OnEliminarGarantia(wxCommandEvent&) {
  TraceLine("Eliminar Garantia");
  const int clave = GarantiaDeFila();
  if (clave < 0) {
    SeleccioneElRegistro(this);
    return;
  }
  if (EliminaPartida(this, wxYES_NO | wxICON_QUESTION, gGarantias, clave, prestamo.modified)) RefrescaGarantias();
}

void dlgPrestamoGI::OnNuevoAval(wxCommandEvent&) {
  TraceLine("Nuevo Aval");
  AbreAval(this, &prestamo, -1);
  RefrescaAvales();
}

void dlgPrestamoGI::OnEditarAval(wxCommandEvent&) {
  TraceLine("Editar Aval");
  const int clave = AvalDeFila();
  if (clave < 0) {
    SeleccioneElRegistro(this);
    return;
  }
  AbreAval(this, &prestamo, clave);
  RefrescaAvales();
}

void dlgPrestamoGI::OnEliminarAval(wxCommandEvent&) {
  TraceLine("Eliminar Aval");
  const int clave = AvalDeFila();
  if (clave < 0) {
    SeleccioneElRegistro(this);
    return;
  }
  if (!ConfirmaEliminar(this, wxYES_NO | wxICON_QUESTION)) return;
  TraceLine(std::string(gAvales[clave].nombre.c_str()));
  MarkLineDeleted(gAvales, clave);
  prestamo.modified = true;
  RefrescaAvales();
}
