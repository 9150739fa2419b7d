/*
 * Builds, fills and saves the editor of a savings product around one working copy, `producto`. The
 * constructor lays out the two pages, lets `Carga` copy the stored record and show it, and only
 * then binds the events. From there the classification and yield lists write straight into
 * `producto`, while texts, ticks and accounts stay in their controls until `OnGuardar` calls
 * `CopiaFormulario`. The shared map `gProductosp` is replaced entry by entry, and only after the
 * database call has returned. The nine accounts run through one index, the `Cuenta` value, which
 * links the record's fields, the lists, the search tools and `numeros_`.
 */
#include "dlgproductop.h"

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

#include "data/catalogues.h"
#include "data/db.h"
#include "data/text.h"
#include "loans/campos.h"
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

// The accented literals are UTF-8; a plain conversion to wxString would go by the current locale
// and could garble them.
wxString U(const char* utf8) { return wxString::FromUTF8(utf8); }

// Ties an account's label to its field and its setter through member pointers, so that loops can
// treat the nine accounts alike.
struct CampoCuenta {
  const char* etiqueta;
  Texto<40> Productop::*campo;
  void (Productop::*poner)(const TextIn&);
};
// Indexed by `Cuenta`, so the rows must keep the order of that enum and not that of the page:
// `kIVA` is 8 and stands last here, yet it is drawn fourth.
const CampoCuenta kCampos[dlgProductop::kCuentas] = {
    {"Cuenta Movimiento:", &Productop::cuentamovimiento, &Productop::SetCuentaMovimiento},
    {"Cuenta ISR:", &Productop::cuentaisr, &Productop::SetCuentaISR},
    {"Cuenta IDE:", &Productop::cuentaide, &Productop::SetCuentaIDE},
    {"Cuenta Int. Pagado:", &Productop::cuentaintpagado, &Productop::SetCuentaIntPagado},
    {"Cuenta Orden Deudor:", &Productop::cuentaordendeudor, &Productop::SetCuentaOrdenDeudor},
    {"Cuenta Orden Acredor:", &Productop::cuentaordenacredor, &Productop::SetCuentaOrdenAcredor},
    {"Cuenta Int. Devengado:", &Productop::cuentaintdevengado, &Productop::SetCuentaIntDevengado},
    {"Int. Dev. No Pagado:", &Productop::cuentaintdevnopagado, &Productop::SetCuentaIntDevNoPagado},
    {"Cuenta IVA:", &Productop::cuentaiva, &Productop::SetCuentaIVA},
};

// The order of the accounts on the page.
const dlgProductop::Cuenta kOrdenPagina[] = {
    dlgProductop::kMovimiento,   dlgProductop::kISR,         dlgProductop::kIDE,
    dlgProductop::kIVA,          dlgProductop::kIntPagado,   dlgProductop::kIntDevengado,
    dlgProductop::kIntDevNoPagado, dlgProductop::kOrdenDeudor, dlgProductop::kOrdenAcredor,
};

}  // namespace

// `i` is not checked: it must be from 0 to `kCuentas` - 1, or the read goes past the table. The
// same holds for the setter below.
const char* CuentaDeProductop(const Productop& p, int i) { return (p.*kCampos[i].campo).c_str(); }

void PonCuentaDeProductop(Productop& p, int i, const std::string& cuenta) { (p.*kCampos[i].poner)(cuenta); }

// ---------------------------------------------------------------- accounts

std::string dlgProductop::CuentaElegida(int i) const { return CuentaDeLista(cbCuentas[i], numeros_[i]); }

void dlgProductop::MuestraCuenta(int i, const std::string& cuenta) { MuestraCuentaEnLista(cbCuentas[i], numeros_[i], cuenta); }

// ---------------------------------------------------------------- building

dlgProductop::dlgProductop(wxWindow* parent, int posicion)
    : wxDialog(parent, wxID_ANY, U("Producto de captación"), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER) {
  // `Carga` leaves the record alone when it finds nothing to copy, so a new product starts from
  // this state.
  producto.Reset();
  auto* raiz = new wxBoxSizer(wxVERTICAL);
  barra = CreaBarra(this);
  barra->AddTool(kIdGuardar, " F10-Guardar", ImagenPrograma("tool_guardar"), " Guardar");
  barra->Realize();
  raiz->Add(barra, 0, wxEXPAND);
  libro = new wxNotebook(this, wxID_ANY);
  wxScrolledWindow* generales = PaginaDesplazable(libro, "Generales");
  ConstruyeGenerales(generales);
  wxScrolledWindow* parametros = PaginaDesplazable(libro, U("Parámetros"));
  ConstruyeParametros(parametros);
  libro->SetSelection(0);
  raiz->Add(libro, 1, wxEXPAND);
  SetSizer(raiz);
  AjustaAPantalla(this);
  Centre();

  // Needs both pages built, as `Muestra` writes into their controls. It runs before the Bind
  // calls, so no selection event raised while filling can reach the handlers.
  Carga(posicion);

  Bind(wxEVT_MENU, &dlgProductop::OnGuardar, this, kIdGuardar);
  Bind(wxEVT_MENU, &dlgProductop::OnAyuda, this, kIdAyuda);
  // One handler serves the whole range of ids, 10029 to 10037, and works out the account from the
  // id.
  Bind(wxEVT_MENU, &dlgProductop::OnBuscarCuenta, this, kIdPrimerBuscar, kIdPrimerBuscar + kCuentas - 1);
  // Picking an account only changes what its list shows: the save reads it.
  Bind(wxEVT_COMBOBOX, [](wxCommandEvent&) {}, kIdPrimeraCuenta, kIdPrimeraCuenta + kCuentas - 1);
  Bind(wxEVT_COMBOBOX, &dlgProductop::OnClasificacionSelected, this, kIdClasificacion);
  Bind(wxEVT_COMBOBOX, &dlgProductop::OnRendimientoSelected, this, kIdRendimiento);

  // The keys send the same command events as the tools, so they share their handlers. F3 is tied
  // to the first search tool (10029 + 0), the movement account, whichever list has the focus.
  wxAcceleratorEntry teclas[3];
  teclas[0].Set(wxACCEL_NORMAL, WXK_F10, kIdGuardar);
  teclas[1].Set(wxACCEL_NORMAL, WXK_F1, kIdAyuda);
  teclas[2].Set(wxACCEL_NORMAL, WXK_F3, kIdPrimerBuscar + kMovimiento);
  SetAcceleratorTable(wxAcceleratorTable(3, teclas));
  txtProducto->SetFocus();
}

void dlgProductop::ConstruyeGenerales(wxWindow* pagina) {
  Rejilla r(pagina, 2);
  wxWindow* m = r.marco();
  // Wide enough for four capitals inside the toolkit's margins.
  txtProducto = r.Par("Producto:", TextoCaptura(m, 4, 7));
  cbClasificacion = r.Par(U("Clasificación:"), CreaLista(m, kIdClasificacion, 250));
  // `Muestra` and `OnClasificacionSelected` take entry n of this list as the nth element of the
  // map, so the entries must keep the map's order.
  LlenaLista(cbClasificacion, Descripciones(gClasificacionesProducto));
  txtDescripcion = r.Par(U("Descripción:"), TextoCaptura(m, 40, 41));
  txtTasa = r.Par(U("Tasa Interés:"), CampoTexto(m, 10, 11));
  txtPlazoInicial = r.Par("Plazo Inicial:", CampoTexto(m, 10, 11));
  txtPlazoFinal = r.Par("Plazo Final:", CampoTexto(m, 10, 11));
  txtPlazoDefault = r.Par("Plazo Default:", CampoTexto(m, 10, 11));
  txtMontoInicial = r.Par("Monto Inicial:", CampoTexto(m, kCaracteresImporte, kCaracteresImporte + 1, wxTE_RIGHT));
  txtMontoFinal = r.Par("Monto Final:", CampoTexto(m, kCaracteresImporte, kCaracteresImporte + 1, wxTE_RIGHT));
  cbRendimiento = r.Par("Rendimiento:", CreaLista(m, kIdRendimiento, 350, false, *wxWHITE));
  {
    // `textos` and `rendimientos_` grow in step: entry 0 is "<NO APLICA>" with an empty key, and
    // the first product of the map is entry 1 in both. Adding to one alone would make a choice
    // store the wrong product.
    std::vector<wxString> textos = {"<NO APLICA>"};
    rendimientos_.push_back(std::string());
    for (const auto& e : gProductosp) {
      rendimientos_.push_back(e.first);
      textos.push_back(e.second.clave.Wx() + " " + e.second.descripcion.Wx());
    }
    LlenaLista(cbRendimiento, textos);
  }
  // A tick carries its own text, so it goes into the sizer as a single item, without the separate
  // label that `Par` takes.
  auto casilla = [&](const char* texto) {
    auto* c = new wxCheckBox(m, wxID_ANY, U(texto));
    r.sizer()->Add(c, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    return c;
  };
  chkAceptaDepositos = casilla("Acepta Depósitos");
  chkAceptaRetiros = casilla("Acepta Retiros");
  chkManejaSaldo = casilla("Maneja Saldo");
  chkRetiroRendimiento = casilla("Retiro Rendimiento Mensual");
  chkAutorizacionRetiro = casilla("Autorización Retiro");
  chkActivo = casilla("Activo");
}

void dlgProductop::ConstruyeParametros(wxWindow* pagina) {
  Rejilla r(pagina, 3);
  wxWindow* m = r.marco();
  r.FilaVacia();
  // Every list holds the whole chart, in account-number order.
  wxArrayString textos;
  std::vector<std::string> numeros;
  for (const auto& e : gCatalogo) {
    const std::string numero = SinBlancosFinales(e.first.c_str());
    // An empty number means "no account" to the rest of the editor, so such an entry could not be
    // told from no choice. Skipping it before both additions keeps `numeros` and `textos` in step.
    if (numero.empty()) continue;
    numeros.push_back(numero);
    textos.Add(FromLatin1(numero) + " " + e.second.nombre.Wx().Left(40));
  }
  // Drawing follows the page order, but ids and arrays go by `k`: the VAT account is drawn fourth
  // and still gets list id 10007 + 8 = 10015 and search id 10029 + 8 = 10037.
  for (Cuenta k : kOrdenPagina) {
    if (k == kOrdenDeudor) r.FilaVacia();
    r.Etiqueta(U(kCampos[k].etiqueta));
    cbCuentas[k] = CreaLista(m, kIdPrimeraCuenta + k, 300);
    cbCuentas[k]->Append(textos);
    ListaAlContenido(cbCuentas[k]);
    // Each list has its own copy of the numbers, because an account missing from the chart becomes
    // an extra entry in one list only.
    numeros_[k] = numeros;
    r.Control(ConBarra(cbCuentas[k], BarraDeUno(m, kIdPrimerBuscar + k, wxEmptyString, HerramientaBuscar(), "Buscar")));
    // Every account fills three cells: label, list with its search tool, and a tick or a blank.
    // Without the blank, the next account's label would move up into the third cell.
    wxCheckBox* casilla = nullptr;
    switch (k) {
      case kISR: casilla = chkAplicaISR = new wxCheckBox(m, wxID_ANY, "Aplica ISR"); break;
      case kIDE: casilla = chkAplicaIDE = new wxCheckBox(m, wxID_ANY, "Aplica IDE"); break;
      case kIVA: casilla = chkAplicaIVA = new wxCheckBox(m, wxID_ANY, "Aplica IVA"); break;
      case kOrdenDeudor: casilla = chkManejaCuentaOrden = new wxCheckBox(m, wxID_ANY, "Maneja Cuenta Orden"); break;
      default: break;
    }
    if (casilla)
      r.sizer()->Add(casilla, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    else
      r.Vacio();
  }
}

// ---------------------------------------------------------------- loading

void dlgProductop::Carga(int posicion) {
  // A new product: every field empty.
  if (CopiaProducto(gProductosp, posicion, producto)) Muestra();
}

// Uses `ChangeValue` for the texts because, unlike `SetValue`, it sends no text event.
void dlgProductop::Muestra() {
  const Productop& p = producto;
  for (int i = 0; i < kCuentas; ++i) MuestraCuenta(i, CuentaDeProductop(p, i));
  {
    // An empty yield key matches entry 0, "<NO APLICA>". A key that is not listed leaves -1, no
    // choice; the record still keeps it, since the save does not read this list.
    int posicion = -1;
    for (size_t i = 0; i < rendimientos_.size(); ++i)
      if (rendimientos_[i] == SinBlancosFinales(p.productorendimiento.c_str())) posicion = static_cast<int>(i);
    SeleccionaEnLista(cbRendimiento, posicion);
  }
  {
    // Turns the classification id into its position in the map. An unknown id shows no choice and
    // stays in the record until the user picks another.
    auto it = gClasificacionesProducto.find(p.clasificacionproductoid);
    SeleccionaEnLista(cbClasificacion, it == gClasificacionesProducto.end()
                                    ? -1
                                    : static_cast<int>(std::distance(gClasificacionesProducto.begin(), it)));
  }
  txtProducto->ChangeValue(p.clave.Wx());
  txtDescripcion->ChangeValue(p.descripcion.Wx());
  chkAceptaDepositos->SetValue(p.aceptadepositos);
  chkAceptaRetiros->SetValue(p.aceptaretiros);
  chkManejaSaldo->SetValue(p.manejasaldo);
  chkRetiroRendimiento->SetValue(p.retirorendimientomensual);
  chkAutorizacionRetiro->SetValue(p.autorizacionretiro);
  chkActivo->SetValue(p.activo);
  chkAplicaISR->SetValue(p.aplicaisr);
  chkAplicaIDE->SetValue(p.aplicaide);
  chkAplicaIVA->SetValue(p.aplicaiva);
  chkManejaCuentaOrden->SetValue(p.manejacuentaorden);
  // The save reads these texts back even if nobody touched them, so a format that dropped digits
  // here would alter the stored values.
  txtTasa->ChangeValue(TextoTasa(p.tasa));
  txtPlazoInicial->ChangeValue(wxString::Format("%i", p.plazoinicial));
  txtPlazoFinal->ChangeValue(wxString::Format("%i", p.plazofinal));
  txtPlazoDefault->ChangeValue(wxString::Format("%i", p.plazodefault));
  txtMontoInicial->ChangeValue(FormatAmountText(p.montoinicial));
  txtMontoFinal->ChangeValue(FormatAmountText(p.montofinal));
  if (!p.isNew) {
    // The key of a stored product names it everywhere: it stays.
    txtProducto->SetEditable(false);
    txtProducto->SetBackgroundColour(kColorPrograma);
    txtProducto->SetForegroundColour(kTextoPrograma);
  }
}

// ---------------------------------------------------------------- choices

void dlgProductop::OnClasificacionSelected(wxCommandEvent& event) {
  TraceLine(std::to_string(event.GetInt()) + " " + ToLatin1(cbClasificacion->GetValue()));
  const int n = cbClasificacion->GetSelection();
  if (n < 0 || n >= static_cast<int>(gClasificacionesProducto.size())) return;
  // Relies on the list having the map's order: entry 0 is the first element, whatever its id.
  auto it = std::next(gClasificacionesProducto.begin(), n);
  TraceLine("ClasificacionProducto " + std::to_string(it->first));
  producto.Set(producto.clasificacionproductoid, it->first);
}

void dlgProductop::OnRendimientoSelected(wxCommandEvent& event) {
  const int n = cbRendimiento->GetSelection();
  if (n < 0 || n >= static_cast<int>(rendimientos_.size())) return;
  TraceLine(std::to_string(event.GetInt()));
  TraceLine(rendimientos_[static_cast<size_t>(n)]);
  // Entry 0 stores the empty key, which removes the yield product. `CopiaFormulario` does not copy
  // this list, so the choice has to be stored here.
  producto.SetProductoRendimiento(rendimientos_[static_cast<size_t>(n)]);
}

void dlgProductop::OnBuscarCuenta(wxCommandEvent& event) {
  // Undoes the numbering of `ConstruyeParametros`: tool 10037 gives 8, the VAT account.
  const int i = event.GetId() - kIdPrimerBuscar;
  if (i < 0 || i >= kCuentas) return;
  // Closing the search without taking an account leaves the list as it was.
  const std::string numero = BuscaCuentaContable(this);
  if (numero.empty()) return;
  // Only the list changes; the record receives the number when the form is saved.
  MuestraCuenta(i, numero);
}

// ---------------------------------------------------------------- save

void dlgProductop::OnAyuda(wxCommandEvent&) { ShowHelpSection(31); }

// Everything goes through `Set` or a setter because `OnGuardar` decides by `producto.modified`
// whether there is anything to write; a plain assignment would bypass that.
void dlgProductop::CopiaFormulario() {
  Productop& p = producto;
  // Blanks are cut at the right end and then at the left, so " AH " becomes "AH". A stored
  // product's key is not read back from its box.
  if (p.isNew) p.SetClave(Mayusculas(txtProducto).Trim(true).Trim(false));
  p.SetDescripcion(Mayusculas(txtDescripcion));
  p.Set(p.manejasaldo, chkManejaSaldo->GetValue());
  p.Set(p.aceptadepositos, chkAceptaDepositos->GetValue());
  p.Set(p.aceptaretiros, chkAceptaRetiros->GetValue());
  p.Set(p.aplicaide, chkAplicaIDE->GetValue());
  p.Set(p.aplicaisr, chkAplicaISR->GetValue());
  p.Set(p.manejacuentaorden, chkManejaCuentaOrden->GetValue());
  p.Set(p.tasa, TasaDe(txtTasa));
  p.Set(p.plazoinicial, Entero(txtPlazoInicial));
  p.Set(p.plazofinal, Entero(txtPlazoFinal));
  p.Set(p.montoinicial, ImporteDe(txtMontoInicial));
  p.Set(p.montofinal, ImporteDe(txtMontoFinal));
  p.Set(p.plazodefault, Entero(txtPlazoDefault));
  p.Set(p.retirorendimientomensual, chkRetiroRendimiento->GetValue());
  p.Set(p.autorizacionretiro, chkAutorizacionRetiro->GetValue());
  p.Set(p.activo, chkActivo->GetValue());
  p.Set(p.aplicaiva, chkAplicaIVA->GetValue());
  for (int i = 0; i < kCuentas; ++i) PonCuentaDeProductop(p, i, CuentaElegida(i));
}

void dlgProductop::OnGuardar(wxCommandEvent&) {
  TraceLine(std::to_string(gTotalesCatalogo[kTotalProductosP]));
  try {
    CopiaFormulario();
    // Nothing changed: nothing to write, nothing to report.
    if (!producto.modified) return;
    // By now the form is already in `producto`. Answering no keeps those values and leaves the
    // editor open, so the next save asks again.
    if (wxMessageBox("Registrar ?", "Pregunta", wxYES_NO | wxICON_QUESTION, this) != wxYES) return;
    if (producto.isNew) {
      producto.Insert();
      const std::string clave = producto.clave.c_str();
      // `emplace` does not overwrite an existing key, so without the `erase` an old entry would
      // survive. If `Insert` throws, neither the map nor the count has been touched.
      gProductosp.erase(clave);
      gProductosp.emplace(clave, producto);
      ++gTotalesCatalogo[kTotalProductosP];
    } else {
      // The key cannot have changed, so the entry replaced below is the product's own and the
      // count stays as it is.
      producto.Update();
      const std::string clave = producto.clave.c_str();
      gProductosp.erase(clave);
      gProductosp.emplace(clave, producto);
    }
  } catch (const AppError& e) {
    // The product keeps what was copied and stays marked: a retry sends it
    // again.
    RollbackTransaction();
    wxMessageBox(e.Message(), "Error", wxOK | wxICON_ERROR, this);
    return;
  }
  wxMessageBox("Registro Exitoso", U("Información"), wxOK | wxICON_INFORMATION, this);
  // `EndModal` is valid only while `ShowModal` is running. A window opened with `Show` is merely
  // hidden, and hiding does not destroy it.
  if (IsModal())
    EndModal(wxID_OK);
  else
    Hide();
}
