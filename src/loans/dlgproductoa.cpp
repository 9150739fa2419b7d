/*
 * Builds the two-page window that edits one loan product, from filling the lists to writing the
 * record and refreshing the in-memory catalogue. The constructor empties `producto`, builds both
 * pages, loads the product at the given position if there is one, and only then binds the events.
 * From then on the catalogue lists write their choice into `producto` as soon as it is made, while
 * texts, check boxes and accounts stay in their controls until OnGuardar has CopiaFormulario
 * collect them. Lists and records are tied by position: a list is filled in its catalogue's order,
 * so an index in one is an index in the other. The accounts follow a second index, from 0 to
 * kCuentas - 1, shared by captions, fields, setters, lists and control ids.
 */
#include "dlgproductoa.h"

#include <iterator>
#include <wx/accel.h>
#include <wx/checkbox.h>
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
#include "data/catalogues.h"
#include "data/db.h"
#include "data/text.h"
#include "members/formulario.h"
#include "members/listas.h"
#include "shell/busqueda_cuenta.h"
#include "shell/controles.h"
#include "shell/cuentas_lista.h"
#include "shell/help.h"
#include "shell/iconos.h"
#include "shell/lista_productos.h"
#include "shell/imagenes.h"
#include "shell/session.h"

namespace {

// The literals here hold accented letters in UTF-8, so they are converted explicitly instead of by
// the current locale. Text taken from the records goes through FromLatin1 instead; mixing the two
// garbles the accents.
wxString U(const char* utf8) { return wxString::FromUTF8(utf8); }

// The 22 accounts in the product's column order: caption, field.
struct CampoCuenta {
  // The leading blanks are layout: captions that land in the right-hand column of the page start
  // with six of them, to set them off from the list on their left. Moving an account to the other
  // column in kOrdenPagina means changing its caption too.
  const char* etiqueta;
  // A pointer to member, so that one loop can read all the accounts. It serves reading only;
  // writing goes through the setters listed in PonCuentaDeProducto.
  Texto<40> Productoa::*campo;
};
// The position in this table is the account's index everywhere: kSetters, cbCuentas, numeros_ and
// the control ids use the same one. Index 7, for example, is "Pasivo IVA:" here and
// SetCuentaPasivoIVA there. Reordering this table alone would save accounts into the wrong
// columns.
const CampoCuenta kCampos[dlgProductoa::kCuentas] = {
    {"Activo Vigente:", &Productoa::cuentaactivovigente},
    {"      Activo Vencida:", &Productoa::cuentaactivovencida},
    {"Nor. Dev. Vig.:", &Productoa::cuentanordevvig},
    {"      Nor. Dev. Ven.:", &Productoa::cuentanordevven},
    {"Mora. Dev. Vig.:", &Productoa::cuentamoradevvig},
    {"      Mora. Dev. Ven.:", &Productoa::cuentamoradevven},
    {"Activo Reserva:", &Productoa::cuentaactivoreserva},
    {"Pasivo IVA:", &Productoa::cuentapasivoiva},
    {"      Pasivo IDE:", &Productoa::cuentapasivoide},
    {"Interés Normal:", &Productoa::cuentainteresnormal},
    {"      Interés Moratorio:", &Productoa::cuentainteresmoratorio},
    {"Int. Nor. No Cob. Vig.:", &Productoa::cuentaintnornocobvig},
    {"      Int. Mor. No Cob. Vig.:", &Productoa::cuentaintmornocobvig},
    {"Int. Nor. No Cob. Ven.:", &Productoa::cuentaintnornocobven},
    {"      Int. Mor. No Cob. Ven.:", &Productoa::cuentaintmornocobven},
    {"      Gastos Reserva:", &Productoa::cuentagastosreserva},
    {"Orden Deudor Normal:", &Productoa::cuentaordendeudornormal},
    {"Int. Nor. Bon.:", &Productoa::cuentaintnorbon},
    {"      Int. Mor. Bon.:", &Productoa::cuentaintmorbon},
    {"Orden Acredor Normal:", &Productoa::cuentaordenacredornormal},
    {"      Orden Acredor Mora.:", &Productoa::cuentaordenacredormora},
    {"      Orden Deudor Mora.:", &Productoa::cuentaordendeudormora},
};

// The page shows the accounts two to a row in this order (columns counted
// from 0 = "Activo Vigente:").
const int kOrdenPagina[dlgProductoa::kCuentas] = {0, 1, 2, 3, 4, 5, 6, 15, 7, 8, 9, 10, 11, 12, 13, 14, 17, 18, 16, 21, 19, 20};

// The position of `clave` in the map's order; -1 when absent.
template <class M, class K>
int Posicion(const M& mapa, const K& clave) {
  // A map has no positions, so the entry's is counted from the beginning. With keys 2, 5 and 9,
  // key 5 gives 1, which is also its row in a list filled from that map. EligeDeCatalogo makes the
  // opposite trip, from row to key.
  auto it = mapa.find(clave);
  return it == mapa.end() ? -1 : static_cast<int>(std::distance(mapa.begin(), it));
}

}  // namespace

// ---------------------------------------------------------------- accounts

wxString DescripcionCuenta(const std::string& cuenta) {
  // Tries three ways to find the account, from cheapest to dearest, and gives "number name" with
  // at most 40 characters of the name. A blank number or one that is not in the chart gives an
  // empty text, so a caller can't tell the two apart by the result.
  const std::string numero = SinBlancosFinales(cuenta.c_str());
  if (numero.empty()) return wxString();
  // The chart holds its numbers padded with blanks: the padded key first,
  // then any entry whose number reads the same.
  auto it = gCatalogo.find(cuenta);
  // The key as received may be trimmed while the chart's is padded: "1101" becomes "1101" and 36
  // blanks before the second search. The size test matters because resize would cut a number
  // longer than 40 characters.
  if (it == gCatalogo.end()) {
    std::string relleno = numero;
    if (relleno.size() < 40) relleno.resize(40, ' ');
    it = gCatalogo.find(relleno);
  }
  if (it == gCatalogo.end()) {
    // Last resort, a walk through the whole chart comparing trimmed numbers. It catches keys
    // padded to some other width, at a cost that grows with the chart.
    it = gCatalogo.begin();
    while (it != gCatalogo.end() && SinBlancosFinales(it->first.c_str()) != numero) ++it;
  }
  if (it == gCatalogo.end()) return wxString();
  return FromLatin1(numero) + " " + it->second.nombre.Wx().Left(40);
}

// `i` is used as it comes, so it has to lie between 0 and kCuentas - 1, as it does in the loop of
// Muestra.
const char* CuentaDeProducto(const Productoa& p, int i) { return (p.*kCampos[i].campo).c_str(); }

// The counterpart of CuentaDeProducto, with the same index and range. It goes through the record's
// setters rather than assigning the field, because OnGuardar decides by `producto.modified`
// whether there is anything to write.
void PonCuentaDeProducto(Productoa& p, int i, const std::string& cuenta) {
  using Setter = void (Productoa::*)(const TextIn&);
  // Must stay in the order of kCampos, entry by entry. The compiler checks the number of entries
  // only for excess and can't notice two of them swapped.
  static const Setter kSetters[dlgProductoa::kCuentas] = {
      &Productoa::SetCuentaActivoVigente,      &Productoa::SetCuentaActivoVencida,
      &Productoa::SetCuentaNorDevVig,          &Productoa::SetCuentaNorDevVen,
      &Productoa::SetCuentaMoraDevVig,         &Productoa::SetCuentaMoraDevVen,
      &Productoa::SetCuentaActivoReserva,      &Productoa::SetCuentaPasivoIVA,
      &Productoa::SetCuentaPasivoIDE,          &Productoa::SetCuentaInteresNormal,
      &Productoa::SetCuentaInteresMoratorio,   &Productoa::SetCuentaIntNorNoCobVig,
      &Productoa::SetCuentaIntMorNoCobVig,     &Productoa::SetCuentaIntNorNoCobVen,
      &Productoa::SetCuentaIntMorNoCobVen,     &Productoa::SetCuentaGastosReserva,
      &Productoa::SetCuentaOrdenDeudorNormal,  &Productoa::SetCuentaIntNorBon,
      &Productoa::SetCuentaIntMorBon,          &Productoa::SetCuentaOrdenAcredorNormal,
      &Productoa::SetCuentaOrdenAcredorMora,   &Productoa::SetCuentaOrdenDeudorMora,
  };
  (p.*kSetters[i])(cuenta);
}

// Reads the account from the list together with the numbers kept for that list, since the list
// itself shows number and name in one text.
std::string dlgProductoa::CuentaElegida(int i) const { return CuentaDeLista(cbCuentas[i], numeros_[i]); }

void dlgProductoa::MuestraCuenta(int i, const std::string& cuenta) { MuestraCuentaEnLista(cbCuentas[i], numeros_[i], cuenta); }

// ---------------------------------------------------------------- building

dlgProductoa::dlgProductoa(wxWindow* parent, int posicion)
    : wxDialog(parent, wxID_ANY, U("Productos de Préstamo"), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER) {
  // The record is emptied before anything else, because Carga leaves it untouched when there is no
  // product at `posicion`; that empty record is then the new product.
  producto.Reset();
  auto* raiz = new wxBoxSizer(wxVERTICAL);
  barra = CreaBarra(this);
  barra->AddTool(kIdGuardar, " F10-Guardar", ImagenPrograma("tool_guardar"), " Guardar");
  barra->Realize();
  raiz->Add(barra, 0, wxEXPAND);
  libro = new wxNotebook(this, wxID_ANY);
  paginas_.push_back(PaginaDesplazable(libro, "Generales"));
  ConstruyeGenerales(paginas_.back());
  paginas_.push_back(PaginaDesplazable(libro, "Cuentas"));
  ConstruyeCuentas(paginas_.back());
  libro->SetSelection(0);
  raiz->Add(libro, 1, wxEXPAND);
  SetSizer(raiz);
  AjustaAPantalla(this);
  Centre();

  // The controls must exist before loading, as Muestra fills them. Binding comes last, so the
  // handlers take no part in the loading.
  Carga(posicion);
  Enlaza();

  wxAcceleratorEntry teclas[2];
  // The keys send the same menu event as the toolbar button, so F10 and the click end in the same
  // OnGuardar.
  teclas[0].Set(wxACCEL_NORMAL, WXK_F10, kIdGuardar);
  teclas[1].Set(wxACCEL_NORMAL, WXK_F1, kIdAyuda);
  SetAcceleratorTable(wxAcceleratorTable(2, teclas));
  txtProducto->SetFocus();
}

// The grid has four columns and fills from left to right, one cell per Add, so each row has to add
// up to four cells. A control added or removed without adjusting the fillers shifts everything
// after it.
void dlgProductoa::ConstruyeGenerales(wxScrolledWindow* pagina) {
  auto* caja = new wxStaticBoxSizer(wxVERTICAL, pagina);
  // The controls are children of the static box, not of the page, which is how wxWidgets wants the
  // contents of a wxStaticBoxSizer to be parented.
  wxWindow* m = caja->GetStaticBox();
  auto* rejilla = new wxFlexGridSizer(4, 0, 0);
  caja->Add(rejilla, 0);
  auto etiqueta = [&](const char* texto) {
    rejilla->Add(new wxStaticText(m, kIdEtiqueta, U(texto)), 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
  };
  auto control = [&](wxWindow* w) { rejilla->Add(w, 0, wxALIGN_CENTER_VERTICAL | wxALL, 2); };
  auto relleno = [&] {
    rejilla->Add(new wxStaticText(m, kIdEtiqueta, wxEmptyString), 0, wxALIGN_CENTER_VERTICAL | wxALIGN_RIGHT | wxALL,
                 5);
  };
  auto fila = [&] {
    for (int i = 0; i < 4; ++i) relleno();
  };
  auto lista = [&](int id, int ancho, bool amarilla) {
    return CreaLista(m, id, ancho, false, amarilla ? kColorCaptura : *wxWHITE);
  };
  auto texto = [&](int maximo, int ch, bool amarillo, long estilo = 0) {
    return CampoTexto(m, maximo, ch, estilo, amarillo ? &kColorCaptura : nullptr);
  };
  auto casilla = [&](int id, const char* etiquetaCasilla) {
    auto* c = new wxCheckBox(m, id, U(etiquetaCasilla));
    rejilla->Add(c, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    return c;
  };

  fila();
  etiqueta("Clasificación:");
  control(cbClasificacion = lista(kIdClasificacion, 200, true));
  LlenaLista(cbClasificacion, Descripciones(gClasificacionesCredito));
  relleno();
  relleno();

  etiqueta("Producto:");
  // Wide enough for four capitals inside the toolkit's margins.
  control(txtProducto = texto(4, 7, true));
  etiqueta("Descripción:");
  control(txtDescripcion = texto(40, 41, true));
  fila();

  etiqueta("Finalidad:");
  control(cbFinalidad = lista(kIdFinalidad, 200, true));
  LlenaLista(cbFinalidad, Descripciones(gFinalidades));
  etiqueta("    Cuenta Reciprocidad:");
  control(cbCuentaReciprocidad = lista(kIdCuentaReciprocidad, 300, true));
  LlenaLista(cbCuentaReciprocidad, Descripciones(gProductosp));

  // One set of texts, in the order of gFormulas, fills the four formula lists. Their handlers and
  // Muestra both translate rows by that map, so sorting or filtering these texts would make a row
  // stand for another formula.
  const std::vector<wxString> formulas = Textos(gFormulas, [](const Formula& f) { return f.nombre.c_str(); });
  etiqueta("Tipo Tabla Amort.:");
  control(cbTipoTabla = lista(kIdTipoTabla, 300, true));
  LlenaLista(cbTipoTabla, Descripciones(gTiposTablaAmortizacion));
  ListaAlContenido(cbTipoTabla);
  etiqueta("    Gasto de Cobranza:");
  control(cbGastoCobranza = lista(kIdGastoCobranza, 200, false));
  LlenaLista(cbGastoCobranza, formulas);
  ListaAlContenido(cbGastoCobranza);

  etiqueta("Moratorio:");
  control(cbMoratorio = lista(kIdMoratorio, 200, false));
  LlenaLista(cbMoratorio, formulas);
  ListaAlContenido(cbMoratorio);
  etiqueta("    Interés:");
  control(cbInteres = lista(kIdInteres, 200, false));
  LlenaLista(cbInteres, formulas);
  ListaAlContenido(cbInteres);

  etiqueta("Seguro:");
  control(cbSeguro = lista(kIdSeguro, 200, false));
  LlenaLista(cbSeguro, formulas);
  ListaAlContenido(cbSeguro);
  etiqueta("    % Seguro:");
  control(txtPorcentajeSeguro = texto(10, 11, false));

  etiqueta("Tasa Normal:");
  control(txtTasaNormal = texto(10, 11, true));
  etiqueta("Tasa Moratorio:");
  control(txtTasaMoratorio = texto(10, 11, true));

  etiqueta("Tantos:");
  control(txtTantos = texto(10, 11, false));
  etiqueta("Días Traspaso:");
  control(txtDiasTraspaso = texto(10, 10, true));

  etiqueta("Monto Inicial:");
  control(txtMontoInicial = texto(kCaracteresImporte, kCaracteresImporte + 1, false, wxTE_RIGHT));
  etiqueta("Monto Final:");
  control(txtMontoFinal = texto(kCaracteresImporte, kCaracteresImporte + 1, false, wxTE_RIGHT));

  etiqueta("Plazo Máximo:");
  control(txtPlazoMaximo = texto(10, 11, false));
  etiqueta("No. Avales:");
  control(txtNoAvales = texto(10, 11, false));

  // Five check boxes take five cells, and the three fillers after them complete the second row: 5
  // + 3 = 8, two rows of four.
  chkAplicaIVA = casilla(kIdAplicaIVA, "Aplica IVA:");
  chkAplicaIDE = casilla(kIdAplicaIDE, "Aplica IDE:");
  chkAplicaSeguro = casilla(kIdAplicaSeguro, "Aplica Seguro:");
  chkCobAmortizacion = casilla(kIdCobAmortizacion, "Cob. Amortización Completa:");
  chkActivo = casilla(kIdActivo, "Activo:");
  relleno();
  relleno();
  relleno();

  auto* raiz = new wxBoxSizer(wxVERTICAL);
  raiz->Add(caja, 1, wxEXPAND | wxALL, 5);
  pagina->SetSizer(raiz);
}

void dlgProductoa::ConstruyeCuentas(wxScrolledWindow* pagina) {
  auto* caja = new wxStaticBoxSizer(wxVERTICAL, pagina);
  wxWindow* m = caja->GetStaticBox();
  auto* rejilla = new wxFlexGridSizer(4, 0, 0);
  caja->Add(rejilla, 0);
  for (int i = 0; i < 4; ++i)
    rejilla->Add(new wxStaticText(m, kIdEtiqueta, wxEmptyString), 0, wxALIGN_CENTER_VERTICAL | wxALIGN_RIGHT | wxALL, 5);

  // Every list holds the whole chart, in account-number order.
  wxArrayString textos;
  // `numeros` runs parallel to `textos`: the number at n belongs to the text at n. That is why a
  // blank number is skipped before either is added to.
  std::vector<std::string> numeros;
  textos.reserve(gCatalogo.size());
  numeros.reserve(gCatalogo.size());
  for (const auto& e : gCatalogo) {
    const std::string numero = SinBlancosFinales(e.first.c_str());
    if (numero.empty()) continue;
    numeros.push_back(numero);
    // The same form DescripcionCuenta gives: trimmed number, a blank and up to 40 characters of
    // the name.
    textos.Add(FromLatin1(numero) + " " + e.second.nombre.Wx().Left(40));
  }
  // `k` is the account's index, not its place on the page. The eighth cell, for example, has k =
  // 15, "Gastos Reserva:", and its list is cbCuentas[15] with id kIdPrimeraCuenta + 15. Storing by
  // place instead would break the match with kCampos.
  for (int k : kOrdenPagina) {
    rejilla->Add(new wxStaticText(m, kIdEtiqueta, U(kCampos[k].etiqueta)), 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
    auto* celda = new wxFlexGridSizer(1, 3, 0, 0);
    celda->AddGrowableCol(0);
    cbCuentas[k] = CreaLista(m, kIdPrimeraCuenta + k, 200);
    cbCuentas[k]->Append(textos);
    ListaAlContenido(cbCuentas[k]);
    // Each list gets its own copy of the numbers, so that list and numbers can be handed over as a
    // pair by index.
    numeros_[k] = numeros;
    celda->Add(cbCuentas[k], 0, wxALIGN_CENTER_VERTICAL);
    wxToolBar* buscar = CreaBarra(m);
    // The button's id carries the account's index, which OnBuscarCuenta recovers by subtracting
    // kIdPrimerBuscar.
    buscar->AddTool(kIdPrimerBuscar + k, wxEmptyString, HerramientaBuscar(), "Buscar");
    buscar->Realize();
    celda->Add(buscar, 0, wxEXPAND);
    rejilla->Add(celda, 0, wxALIGN_CENTER_VERTICAL);
  }

  auto* raiz = new wxBoxSizer(wxVERTICAL);
  raiz->Add(caja, 1, wxEXPAND | wxALL, 5);
  pagina->SetSizer(raiz);
}

void dlgProductoa::Enlaza() {
  Bind(wxEVT_MENU, &dlgProductoa::OnGuardar, this, kIdGuardar);
  Bind(wxEVT_MENU, &dlgProductoa::OnHelp, this, kIdAyuda);
  // Id ranges in Bind include both ends, hence the - 1: kCuentas buttons end at kIdPrimerBuscar +
  // kCuentas - 1.
  Bind(wxEVT_MENU, &dlgProductoa::OnBuscarCuenta, this, kIdPrimerBuscar, kIdPrimerBuscar + kCuentas - 1);
  // Picking an account only changes what its list shows: the save reads it.
  Bind(wxEVT_COMBOBOX, [](wxCommandEvent&) {}, kIdPrimeraCuenta, kIdPrimeraCuenta + kCuentas - 1);
  // The choices of these eight lists reach `producto` through their handlers alone;
  // CopiaFormulario doesn't read them again. A new catalogue list without a handler here would
  // show a choice that is never saved.
  Bind(wxEVT_COMBOBOX, &dlgProductoa::OnClasificacionCreditoChanged, this, kIdClasificacion);
  Bind(wxEVT_COMBOBOX, &dlgProductoa::OnFinalidadChanged, this, kIdFinalidad);
  Bind(wxEVT_COMBOBOX, &dlgProductoa::OnCuentaReciprocidadChanged, this, kIdCuentaReciprocidad);
  Bind(wxEVT_COMBOBOX, &dlgProductoa::OnTipoTablaChanged, this, kIdTipoTabla);
  Bind(wxEVT_COMBOBOX, &dlgProductoa::OnGastoCobranzaChanged, this, kIdGastoCobranza);
  Bind(wxEVT_COMBOBOX, &dlgProductoa::OnSeguroChanged, this, kIdSeguro);
  Bind(wxEVT_COMBOBOX, &dlgProductoa::OnMoratorioChanged, this, kIdMoratorio);
  Bind(wxEVT_COMBOBOX, &dlgProductoa::OnInteresChanged, this, kIdInteres);
}

// ---------------------------------------------------------------- loading

void dlgProductoa::Carga(int posicion) {
  // A new product: every field empty.
  if (CopiaProducto(gProductosa, posicion, producto)) Muestra();
}

// Fills the controls from `producto`, and is called only when a product was found. A value that is
// missing from its catalogue gives position -1, which is no row of the list.
void dlgProductoa::Muestra() {
  const Productoa& p = producto;
  for (int i = 0; i < kCuentas; ++i) MuestraCuenta(i, CuentaDeProducto(p, i));
  SeleccionaEnLista(cbCuentaReciprocidad, Posicion(gProductosp, std::string(p.productop.c_str())));
  SeleccionaEnLista(cbTipoTabla, Posicion(gTiposTablaAmortizacion, p.tipotablaamortizacion));
  SeleccionaEnLista(cbGastoCobranza, Posicion(gFormulas, p.formulagastocobranza));
  SeleccionaEnLista(cbSeguro, Posicion(gFormulas, p.formulaseguro));
  SeleccionaEnLista(cbMoratorio, Posicion(gFormulas, p.formulamoratorio));
  SeleccionaEnLista(cbInteres, Posicion(gFormulas, p.formulainteres));
  SeleccionaEnLista(cbFinalidad, Posicion(gFinalidades, p.finalidad));
  // ChangeValue, unlike SetValue, sends no text event, so filling the fields isn't taken for
  // typing.
  txtProducto->ChangeValue(p.clave.Wx());
  txtDescripcion->ChangeValue(p.descripcion.Wx());
  txtTasaNormal->ChangeValue(TextoTasa(p.tasanormal));
  txtTasaMoratorio->ChangeValue(TextoTasa(p.tasamoratorio));
  txtTantos->ChangeValue(wxString::Format("%i", p.tantos));
  txtDiasTraspaso->ChangeValue(wxString::Format("%i", p.diastraspaso));
  txtPorcentajeSeguro->ChangeValue(TextoTasa(p.porcentajeseguro));
  txtNoAvales->ChangeValue(wxString::Format("%i", p.noavales));
  txtMontoInicial->ChangeValue(FormatAmountText(p.montoinicial));
  txtMontoFinal->ChangeValue(FormatAmountText(p.montofinal));
  txtPlazoMaximo->ChangeValue(wxString::Format("%i", p.plazomaximo));
  chkAplicaIVA->SetValue(p.aplicaiva);
  chkAplicaIDE->SetValue(p.aplicaide);
  chkAplicaSeguro->SetValue(p.aplicaseguro);
  chkCobAmortizacion->SetValue(p.cobraamortizacioncompleta);
  SeleccionaEnLista(cbClasificacion, Posicion(gClasificacionesCredito, p.clasificacion));
  chkActivo->SetValue(p.activo);
  // Goes together with CopiaFormulario, which takes the key from its field only for a new product.
  if (!p.isNew) {
    // The key of a stored product names it everywhere: it stays.
    txtProducto->SetEditable(false);
    txtProducto->SetBackgroundColour(kColorPrograma);
    txtProducto->SetForegroundColour(kTextoPrograma);
  }
}

// ---------------------------------------------------------------- choices

namespace {

// The n-th entry of a catalogue picked in its list: the trace of the
// index, then of the label and the value, and the value into the record.
template <class M, class V>
void EligeDeCatalogo(const M& mapa, int n, const char* etiqueta, V valor) {
  TraceLine(std::to_string(n));
  // An index outside the catalogue, such as the -1 of a list without a selection, leaves the
  // record as it was; only the trace shows it.
  if (n < 0 || n >= static_cast<int>(mapa.size())) return;
  // Map iterators can't jump, so advance walks n entries. It lands on the right one because the
  // list was filled in this same order.
  auto it = mapa.begin();
  std::advance(it, n);
  valor(it->first, etiqueta);
}

}  // namespace

// This and the following handlers differ only in catalogue, label and field. The label is joined
// to the id for the trace: id 3 gives "ClasificacionCredito 3".
void dlgProductoa::OnClasificacionCreditoChanged(wxCommandEvent& event) {
  EligeDeCatalogo(gClasificacionesCredito, event.GetInt(), "ClasificacionCredito ", [this](int id, const char* e) {
    TraceLine(e + std::to_string(id));
    producto.Set(producto.clasificacion, id);
  });
}

void dlgProductoa::OnFinalidadChanged(wxCommandEvent& event) {
  EligeDeCatalogo(gFinalidades, event.GetInt(), "Finalidad ", [this](int id, const char* e) {
    TraceLine(e + std::to_string(id));
    producto.Set(producto.finalidad, id);
  });
}

// The one catalogue here whose key is a text, so it is traced as it is and stored through its own
// setter.
void dlgProductoa::OnCuentaReciprocidadChanged(wxCommandEvent& event) {
  EligeDeCatalogo(gProductosp, event.GetInt(), "Productosp ", [this](const std::string& clave, const char* e) {
    TraceLine(e + clave);
    producto.SetProductop(clave);
  });
}

void dlgProductoa::OnTipoTablaChanged(wxCommandEvent& event) {
  EligeDeCatalogo(gTiposTablaAmortizacion, event.GetInt(), "Tipo Tabla ", [this](int id, const char* e) {
    TraceLine(e + std::to_string(id));
    producto.Set(producto.tipotablaamortizacion, id);
  });
}

void dlgProductoa::OnGastoCobranzaChanged(wxCommandEvent& event) {
  EligeDeCatalogo(gFormulas, event.GetInt(), "Gasto Cobranza ", [this](int id, const char* e) {
    TraceLine(e + std::to_string(id));
    producto.Set(producto.formulagastocobranza, id);
  });
}

void dlgProductoa::OnSeguroChanged(wxCommandEvent& event) {
  EligeDeCatalogo(gFormulas, event.GetInt(), "Seguro ", [this](int id, const char* e) {
    TraceLine(e + std::to_string(id));
    producto.Set(producto.formulaseguro, id);
  });
}

void dlgProductoa::OnMoratorioChanged(wxCommandEvent& event) {
  EligeDeCatalogo(gFormulas, event.GetInt(), "Moratorio ", [this](int id, const char* e) {
    TraceLine(e + std::to_string(id));
    producto.Set(producto.formulamoratorio, id);
  });
}

void dlgProductoa::OnInteresChanged(wxCommandEvent& event) {
  EligeDeCatalogo(gFormulas, event.GetInt(), "Interes ", [this](int id, const char* e) {
    TraceLine(e + std::to_string(id));
    producto.Set(producto.formulainteres, id);
  });
}

// Only changes what the list shows; the account enters `producto` when CopiaFormulario reads the
// list on saving.
void dlgProductoa::OnBuscarCuenta(wxCommandEvent& event) {
  const int i = event.GetId() - kIdPrimerBuscar;
  if (i < 0 || i >= kCuentas) return;
  // Closing the search without taking an account leaves the field as it was.
  const std::string numero = BuscaCuentaContable(this);
  if (numero.empty()) return;
  MuestraCuenta(i, numero);
}

// ---------------------------------------------------------------- save

void dlgProductoa::OnHelp(wxCommandEvent&) { ShowHelpSection(51); }

// The rollback comes before the message because the box waits for the user, and a transaction
// would otherwise stay open all that time. It also runs for the validation errors, which are
// thrown before anything is written.
void dlgProductoa::MuestraError(const wxString& texto) {
  RollbackTransaction();
  wxMessageBox(texto, "Error", wxOK | wxICON_ERROR, this);
}

// EndModal is valid only for a dialog run with ShowModal; one shown modeless is just hidden, and
// not destroyed here.
void dlgProductoa::Cierra() {
  if (IsModal())
    EndModal(wxID_OK);
  else
    Hide();
}

// Brings into `producto` what the list handlers haven't already put there. It has to run before
// the checks in OnGuardar, which look at the record and not at the controls.
void dlgProductoa::CopiaFormulario() {
  Productoa& p = producto;
  if (p.isNew) p.SetClave(Mayusculas(txtProducto));
  p.SetDescripcion(Mayusculas(txtDescripcion));
  p.Set(p.tasanormal, TasaDe(txtTasaNormal));
  p.Set(p.tasamoratorio, TasaDe(txtTasaMoratorio));
  p.Set(p.tantos, Entero(txtTantos));
  p.Set(p.diastraspaso, Entero(txtDiasTraspaso));
  p.Set(p.porcentajeseguro, TasaDe(txtPorcentajeSeguro));
  p.Set(p.noavales, Entero(txtNoAvales));
  p.Set(p.montoinicial, ImporteDe(txtMontoInicial));
  p.Set(p.montofinal, ImporteDe(txtMontoFinal));
  p.Set(p.plazomaximo, Entero(txtPlazoMaximo));
  p.Set(p.aplicaiva, chkAplicaIVA->GetValue());
  p.Set(p.aplicaide, chkAplicaIDE->GetValue());
  p.Set(p.aplicaseguro, chkAplicaSeguro->GetValue());
  p.Set(p.cobraamortizacioncompleta, chkCobAmortizacion->GetValue());
  // Each account is read from its list and stored under the same index, the reverse of the first
  // loop in Muestra.
  for (int i = 0; i < kCuentas; ++i) PonCuentaDeProducto(p, i, CuentaElegida(i));
  p.Set(p.activo, chkActivo->GetValue());
}

void dlgProductoa::OnGuardar(wxCommandEvent&) {
  TraceLine(std::to_string(gTotalesCatalogo[kTotalProductosA]));
  // The checks, the copy and the write share one way out: an AppError thrown by any of them skips
  // the closing, so the window stays open with what was typed.
  try {
    CopiaFormulario();
    if (SinBlancosFinales(producto.clave.c_str()).empty())
      throw AppError("No ha especificado la Clave del Producto");
    // Trim removes trailing blanks, so a description made only of blanks counts as missing.
    if (FromLatin1(producto.descripcion.c_str()).Trim().IsEmpty())
      throw AppError(U("No ha especificado la Descripción del Producto"));
    // Nothing changed: nothing to write, nothing to report.
    if (!producto.modified) return;
    // Any answer but Yes leaves the window open. The record already holds the form's values by
    // now, and the next attempt copies them again.
    if (wxMessageBox("Registrar ?", "Pregunta", wxYES_NO | wxYES_DEFAULT | wxICON_QUESTION, this) != wxYES) return;
    const std::string clave = producto.clave.c_str();
    if (producto.isNew) {
      // The database goes first: if Insert throws, the catalogue in memory and its count stay as
      // they were.
      producto.Insert();
      TraceLine("Termina Alta");
      // emplace does nothing when the key is already there, so any entry under it is removed
      // first; otherwise the old copy would remain.
      gProductosa.erase(clave);
      gProductosa.emplace(clave, producto);
      TraceLine("Inserto en map");
      ++gTotalesCatalogo[kTotalProductosA];
      TraceLine("Actualizo no de productos");
    } else {
      // Same order as for a new product, but the count stays, since one entry takes the place of
      // another. The key can't have changed, so the erase hits the product's own entry.
      producto.Update();
      gProductosa.erase(clave);
      gProductosa.emplace(clave, producto);
    }
    wxMessageBox("Registro Exitoso", U("Información"), wxOK | wxICON_INFORMATION, this);
    // Reached only after a successful write; a modal caller gets wxID_OK from it.
    Cierra();
  } catch (const AppError& e) {
    MuestraError(e.Message());
  }
}
