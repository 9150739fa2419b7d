/*
 * Edits one supplier: a form shows a blank or stored Proveedor, and saving writes it back. The
 * constructor builds the controls, resets or loads the record, shows it, and only then binds the
 * events. The drop-down lists write to the record as soon as something is chosen, while the text
 * boxes are read only by Guarda, which then validates, asks and inserts or updates. List positions
 * get their meaning from gEstados, municipios_ and numeros_, so each list must stay in step with
 * its source. Errors of loading and saving come as AppError to Carga and OnGuardar, which roll
 * back and show them.
 */
#include "dlgproveedor.h"

#include <wx/accel.h>
#include <wx/msgdlg.h>
#include <wx/odcombo.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

#include <algorithm>
#include <iterator>

#include "data/catalogues.h"
#include "data/db.h"
#include "data/text.h"
#include "members/formulario.h"
#include "members/listas.h"
#include "shell/controles.h"
#include "shell/cuentas_lista.h"
#include "shell/help.h"
#include "shell/imagenes.h"
#include "shell/modales.h"

namespace {

wxString U(const char* utf8) { return wxString::FromUTF8(utf8); }

void Error(wxWindow* padre, const wxString& texto) {
  wxMessageBox(texto, "Error", wxOK | wxICON_ERROR, padre);
}

// What a box takes: the characters the window offers for it, and never
// more than the record keeps, so that nothing typed is cut on the way.
template <size_t N>
int Limite(int ofrecido, const Texto<N>&) {
  // N comes from the field's type, so the field may still be empty. A box offering 255 characters
  // over a Texto<100> takes 100; one offering 5 over the same field takes 5.
  return std::min(ofrecido, static_cast<int>(N));
}

// Shows a stored text in a box offering `ofrecido` characters; one longer
// than the box's limit (written by other means) shows whole rather than
// not at all.
template <size_t N>
void MuestraTexto(wxTextCtrl* caja, const Texto<N>& campo, int ofrecido) {
  // The limit is the greater of the box's own and the stored length: with a limit of 20, a text of
  // 25 raises it to 25. It is set before the text goes in, and ChangeValue sends no text event.
  caja->SetMaxLength(std::max<unsigned long>(Limite(ofrecido, campo), campo.size()));
  caja->ChangeValue(campo.Wx());
}

// An amount as typed ("1,500" or "1500.00"); a text that is not one is
// refused, naming its box.
double ImporteTecleado(const wxTextCtrl* caja, const char* etiqueta) {
  // The error is thrown again with the label in front, because Guarda reads several figures and
  // the message alone would not tell which box it means.
  try {
    return ParseAmountChecked(caja->GetValue());
  } catch (const AppError& e) {
    throw AppError(U(etiqueta) + " " + e.Message());
  }
}

// The days of credit: a whole number the box's four characters hold.
int Dias(const wxTextCtrl* caja) {
  // The range 0 to 9999 is also what makes the cast to int lossless.
  try {
    return static_cast<int>(ParseIntegerChecked(caja->GetValue(), 0, 9999));
  } catch (const AppError& e) {
    throw AppError("Dias Credito: " + e.Message());
  }
}

// The seven account lists: label, trace word, the record's field and its
// setter, in the order of their ids.
struct ListaCuenta {
  const char* etiqueta;
  const char* traza;
  // Pointers to members let one loop and one handler serve the seven lists: Muestra reads through
  // campo and OnCuentaSelected writes through pon, so both must name the same account of the
  // record.
  Texto<40> Proveedor::*campo;
  void (Proveedor::*pon)(const TextIn&);
};
// Row k belongs to cbCuentas[k], numeros_[k] and control id kIdPrimeraCuenta + k. Row 2, for
// instance, is "Proveedor Iva:" in all of them, so moving a row moves its list on the form as
// well.
const ListaCuenta kListasCuenta[dlgProveedor::kCuentas] = {
    {"Proveedor 0%:", "Proveedor0 ", &Proveedor::cuentaproveedor0, &Proveedor::SetCuentaProveedor0},
    {"Proveedor Subtotal :", "Proveedor Subtotal ", &Proveedor::cuentaproveedorsubtotal,
     &Proveedor::SetCuentaProveedorSubtotal},
    {"Proveedor Iva:", "Proveedor Iva ", &Proveedor::cuentaproveedoriva, &Proveedor::SetCuentaProveedorIva},
    {"Proveedor Excento:", "Proveedor Excento ", &Proveedor::cuentaproveedorexcento,
     &Proveedor::SetCuentaProveedorExcento},
    {"Compras 0%:", "Compras0 ", &Proveedor::cuentacompras0, &Proveedor::SetCuentaCompras0},
    {"Compras 16%:", "Compras16 ", &Proveedor::cuentacompras16, &Proveedor::SetCuentaCompras16},
    {"Cuenta Iva:", "CuentaIva ", &Proveedor::cuentaiva, &Proveedor::SetCuentaIva},
};

// The characters each box offers (the record may keep fewer).
constexpr int kMaxClave = 20, kMaxRazonSocial = 255, kMaxRFC = 20, kMaxNombre = 100, kMaxContacto = 100,
              kMaxCalle = 100, kMaxNoExt = 25, kMaxNoInt = 10, kMaxColonia = 100, kMaxCP = 5, kMaxTelefono = 25,
              kMaxFax = 40, kMaxEmail = 100, kMaxHorario = 20, kMaxImporte = kCaracteresImporte, kMaxDias = 4,
              kMaxObservaciones = 512;

}  // namespace

// An id of -1 opens a blank supplier; other ids are loaded. The controls come first because the
// steps after them disable the key box and fill the form. A failed load does not stop the window:
// it opens with what the record then holds.
dlgProveedor::dlgProveedor(wxWindow* parent, long id)
    : wxDialog(parent, wxID_ANY, "Proveedor", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER) {
  Construye();
  if (id == -1) {
    proveedor.Reset();
    // Guarda chooses between Insert and Update by this flag, and Muestra leaves the figures blank
    // by it.
    proveedor.isNew = true;
  } else {
    Carga(id);
    // The key names the supplier: a stored one is never renamed here.
    txtClave->Disable();
  }
  Muestra();

  // The events are bound after Muestra, so nothing done while filling the form can reach
  // OnEstadoSelected, which would set the stored municipality to 0.
  Bind(wxEVT_MENU, &dlgProveedor::OnGuardar, this, kIdGuardar);
  Bind(wxEVT_MENU, &dlgProveedor::OnAyuda, this, kIdAyuda);
  cbTipo->Bind(wxEVT_COMBOBOX, &dlgProveedor::OnTipoSelected, this);
  cbEstado->Bind(wxEVT_COMBOBOX, &dlgProveedor::OnEstadoSelected, this);
  cbMunicipio->Bind(wxEVT_COMBOBOX, &dlgProveedor::OnMunicipioSelected, this);
  for (wxOwnerDrawnComboBox* lista : cbCuentas) lista->Bind(wxEVT_COMBOBOX, &dlgProveedor::OnCuentaSelected, this);

  wxAcceleratorEntry teclas[2];
  teclas[0].Set(wxACCEL_NORMAL, WXK_F10, kIdGuardar);
  teclas[1].Set(wxACCEL_NORMAL, WXK_F1, kIdAyuda);
  SetAcceleratorTable(wxAcceleratorTable(2, teclas));
  AjustaAPantalla(this);
  txtClave->SetFocus();
}

void dlgProveedor::Construye() {
  // The record is not loaded yet at this point; its fields serve only to give Limite their
  // capacities.
  const Proveedor& p = proveedor;
  auto* raiz = new wxBoxSizer(wxVERTICAL);
  barra = CreaBarra(this);
  barra->AddTool(kIdGuardar, " F10-Guardar", ImagenPrograma("tool_guardar"), " F10 Guardar");
  barra->Realize();
  raiz->Add(barra, 0, wxEXPAND);

  // The form scrolls when the screen is lower than it.
  auto* hoja = new wxScrolledWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxVSCROLL | wxTAB_TRAVERSAL);
  // Only the vertical step is set, in line with the window's vertical scroll bar; a horizontal
  // step of 0 means no sideways scrolling.
  hoja->SetScrollRate(0, 12);
  Rejilla r(hoja, 4);
  wxWindow* m = r.marco();
  auto marcado = [&](int maximo, int ancho, long estilo = 0) { return TextoCaptura(m, maximo, ancho, estilo); };
  auto libre = [&](int maximo, int ancho, long estilo = 0) { return CampoTexto(m, maximo, ancho, estilo); };

  txtClave = r.Par("Clave:", marcado(Limite(kMaxClave, p.clave), 21));
  cbTipo = r.Par("Tipo:", CreaLista(m, kIdTipo, 200));
  // The position in this list is the stored type itself: choosing "1 = Prov de Gastos" stores 1,
  // and Muestra selects position 1 for it. The entries cannot be reordered without changing what
  // stored records mean.
  LlenaLista(cbTipo, {"0 = Prov de compras", "1 = Prov de Gastos", "2 = Prov de los 2"});
  txtRazonSocial = r.Par("Razon Social:", marcado(Limite(kMaxRazonSocial, p.razonsocial), 51));
  txtRFC = r.Par("RFC:", marcado(Limite(kMaxRFC, p.rfc), 21));
  txtNombre = r.Par("Nombre:", marcado(Limite(kMaxNombre, p.nombre), 51));
  r.FinDeFila();
  txtContacto1 = r.Par("Contacto 1:", libre(Limite(kMaxContacto, p.contacto1), 51));
  txtContacto2 = r.Par("Contacto 2:", libre(Limite(kMaxContacto, p.contacto2), 51));
  r.FilaVacia();
  cbEstado = r.Par("Estado:", CreaLista(m, kIdEstado, 300));
  // The states go in gEstados order, which both directions rely on: Muestra counts the distance to
  // an id, and OnEstadoSelected takes the nth element.
  LlenaLista(cbEstado, Textos(gEstados, [](const Estado& e) { return e.nombre.c_str(); }));
  r.FinDeFila();
  // Left empty here, as its contents depend on the state; ListaMunicipios fills it.
  cbMunicipio = r.Par("Municipio:", CreaLista(m, kIdMunicipio, 400));
  r.FinDeFila();
  txtCalle = r.Par("Calle:", marcado(Limite(kMaxCalle, p.calle), 51));
  r.FinDeFila();
  txtNoExt = r.Par("No. Ext:", marcado(Limite(kMaxNoExt, p.noext), 16));
  txtNoInt = r.Par("No. Int.:", libre(Limite(kMaxNoInt, p.noint), 11));
  txtColonia = r.Par("Colonia:", marcado(Limite(kMaxColonia, p.colonia), 41));
  txtCP = r.Par("C.P.:", marcado(Limite(kMaxCP, p.cp), 6));
  r.FilaVacia();
  txtTelefono = r.Par("Telefono:", libre(Limite(kMaxTelefono, p.telefono), 26));
  txtFax = r.Par("Fax:", libre(Limite(kMaxFax, p.fax), 41));
  txtEmail = r.Par("E-Mail:", marcado(Limite(kMaxEmail, p.email), 41));
  txtHorario = r.Par("Horario:", libre(Limite(kMaxHorario, p.horario), 21));
  r.FilaVacia();
  txtLimiteCredito = r.Par("Limite Credito:", libre(kMaxImporte, kMaxImporte + 1, wxTE_RIGHT));
  txtSaldoCredito = r.Par("Saldo Credito:", libre(kMaxImporte, kMaxImporte + 1, wxTE_RIGHT));
  txtDiasCredito = r.Par("Dias Credito:", libre(kMaxDias, 11));
  r.FinDeFila();
  for (int k = 0; k < kCuentas; ++k) {
    cbCuentas[k] = r.Par(U(kListasCuenta[k].etiqueta), CreaLista(m, kIdPrimeraCuenta + k, 300));
    // From here on each list travels with its own numeros_[k]; showing an account and reading the
    // chosen one both need the same pair.
    LlenaListaCuentas(cbCuentas[k], numeros_[k]);
  }
  r.FilaVacia();
  txtObservaciones = r.Par("Observaciones:", libre(Limite(kMaxObservaciones, p.observaciones), 51));
  r.FinDeFila();

  raiz->Add(hoja, 1, wxEXPAND);
  SetSizer(raiz);
}

// Loads by the id placed in the record, which is why it is set after Reset. An error is shown here
// and does not reach the constructor, which goes on to show the form.
void dlgProveedor::Carga(long id) {
  proveedor.Reset();
  proveedor.Set(proveedor.proveedorid, static_cast<int>(id));
  try {
    proveedor.LoadById();
  } catch (const AppError& e) {
    // The form stays empty: with no key it cannot be saved over the
    // supplier it failed to read.
    ClearResult();
    RollbackTransaction();
    Error(this, e.Message());
  }
}

// Copies the record to the controls. The municipality comes after the state, because its list
// depends on it.
void dlgProveedor::Muestra() {
  const Proveedor& p = proveedor;
  MuestraTexto(txtClave, p.clave, kMaxClave);
  MuestraTexto(txtRazonSocial, p.razonsocial, kMaxRazonSocial);
  MuestraTexto(txtRFC, p.rfc, kMaxRFC);
  MuestraTexto(txtNombre, p.nombre, kMaxNombre);
  MuestraTexto(txtContacto1, p.contacto1, kMaxContacto);
  MuestraTexto(txtContacto2, p.contacto2, kMaxContacto);
  MuestraTexto(txtCalle, p.calle, kMaxCalle);
  MuestraTexto(txtNoExt, p.noext, kMaxNoExt);
  MuestraTexto(txtNoInt, p.noint, kMaxNoInt);
  MuestraTexto(txtColonia, p.colonia, kMaxColonia);
  MuestraTexto(txtCP, p.cp, kMaxCP);
  MuestraTexto(txtTelefono, p.telefono, kMaxTelefono);
  MuestraTexto(txtFax, p.fax, kMaxFax);
  MuestraTexto(txtEmail, p.email, kMaxEmail);
  MuestraTexto(txtHorario, p.horario, kMaxHorario);
  MuestraTexto(txtObservaciones, p.observaciones, kMaxObservaciones);
  // A new supplier's boxes start empty; a stored one shows its figures.
  if (p.isNew) {
    txtLimiteCredito->ChangeValue(wxString());
    txtSaldoCredito->ChangeValue(wxString());
    txtDiasCredito->ChangeValue(wxString());
    SeleccionaEnLista(cbTipo, -1);
  } else {
    // As with the texts, the limit grows when the stored figure is longer than the box allows:
    // 12345 days take five characters, so that box's limit rises from 4 to 5.
    for (wxTextCtrl* caja : {txtLimiteCredito, txtSaldoCredito}) {
      const wxString importe = FormatAmountText(caja == txtLimiteCredito ? p.limitecredito : p.saldocredito);
      caja->SetMaxLength(std::max<unsigned long>(kMaxImporte, importe.length()));
      caja->ChangeValue(importe);
    }
    const wxString dias = wxString::Format("%i", p.diascredito);
    txtDiasCredito->SetMaxLength(std::max<unsigned long>(kMaxDias, dias.length()));
    txtDiasCredito->ChangeValue(dias);
    SeleccionaEnLista(cbTipo, p.tipo);
  }

  // Turns the stored id into a list position by counting from the start of the map: with states 1,
  // 5 and 9, id 5 lies at distance 1. An id not found selects nothing.
  auto estado = gEstados.find(p.estadoid);
  SeleccionaEnLista(cbEstado,
                    estado == gEstados.end() ? -1 : static_cast<int>(std::distance(gEstados.begin(), estado)));
  // Must run before the search below, since it refills municipios_. A state not in the catalogue
  // is passed as 0, which leaves the municipality list empty.
  ListaMunicipios(estado == gEstados.end() ? 0 : p.estadoid);
  // A state or municipality the catalogue lacks (0 included) shows blank.
  const auto municipio = std::find(municipios_.begin(), municipios_.end(), p.municipioid);
  SeleccionaEnLista(cbMunicipio,
                    municipio == municipios_.end() ? -1 : static_cast<int>(municipio - municipios_.begin()));

  // Stored accounts stay as they are, in the chart or not.
  for (int k = 0; k < kCuentas; ++k) {
    MuestraCuentaEnLista(cbCuentas[k], numeros_[k], (p.*(kListasCuenta[k].campo)).c_str());
    ListaAlContenido(cbCuentas[k]);
  }
  ListaAlContenido(cbEstado);
}

// Empties the list and the ids first, so state 0 ends with both empty and municipalities of the
// former state cannot remain. Otherwise it reads the state's municipalities into gMunicipios and
// copies them from there.
void dlgProveedor::ListaMunicipios(int estadoid) {
  VaciaLista(cbMunicipio);
  municipios_.clear();
  if (estadoid == 0) return;
  LoadMunicipios(estadoid);
  for (const auto& e : gMunicipios) {
    // The id and the name are added in the same pass, so entry n of the list always has its id in
    // municipios_[n].
    municipios_.push_back(e.first);
    cbMunicipio->Append(e.second.nombre.Wx());
  }
}

// Gives the account chosen in list k, or an empty string when k names no list; the caller takes an
// empty string as nothing to store.
std::string dlgProveedor::CuentaElegida(int k) const {
  if (k < 0 || k >= kCuentas) return std::string();
  return CuentaDeLista(cbCuentas[k], numeros_[k]);
}

void dlgProveedor::OnTipoSelected(wxCommandEvent& event) {
  const int n = event.GetInt();
  TraceLine(std::to_string(n));
  // A negative position means no entry is chosen; the type already in the record stays.
  if (n >= 0) proveedor.Set(proveedor.tipo, n);
}

void dlgProveedor::OnEstadoSelected(wxCommandEvent& event) {
  const int n = event.GetInt();
  TraceLine(std::to_string(n));
  // The reverse of the distance counted in Muestra. A position without a state gives null, and the
  // record is left alone.
  const Estado* estado = Enesimo(gEstados, n);
  if (!estado) return;
  TraceLine("Estado " + std::to_string(estado->estadoid));
  proveedor.Set(proveedor.estadoid, estado->estadoid);
  // Another state, or the same one again: the municipality is asked anew.
  proveedor.Set(proveedor.municipioid, 0);
  // Relisting follows the reset to 0, so the record and the emptied choice agree until the user
  // picks a municipality.
  ListaMunicipios(estado->estadoid);
  // Picking a state counts as a change even when it is the one already stored, so Guarda does not
  // stop at its test of modified.
  proveedor.modified = true;
}

void dlgProveedor::OnMunicipioSelected(wxCommandEvent& event) {
  const int n = event.GetInt();
  TraceLine(std::to_string(n));
  // Tested while n is still signed: cast to size_t, -1 would become a huge index.
  if (n < 0 || n >= static_cast<int>(municipios_.size())) return;
  const int id = municipios_[static_cast<size_t>(n)];
  TraceLine("Municipio " + std::to_string(id));
  proveedor.Set(proveedor.municipioid, id);
  proveedor.modified = true;
}

void dlgProveedor::OnCuentaSelected(wxCommandEvent& event) {
  // The seven lists share this handler, and the control's id tells which one sent the event:
  // kIdPrimeraCuenta + 3 gives k = 3, "Proveedor Excento:".
  const int k = event.GetId() - kIdPrimeraCuenta;
  if (k < 0 || k >= kCuentas) return;
  TraceLine(std::to_string(event.GetInt()));
  const std::string numero = CuentaElegida(k);
  // With no account behind the choice, the record keeps the one it had.
  if (numero.empty()) return;
  TraceLine(kListasCuenta[k].traza + numero);
  (proveedor.*(kListasCuenta[k].pon))(numero);
}

void dlgProveedor::OnAyuda(wxCommandEvent&) { ShowHelpSection(52); }

// Reads the boxes into the record, validates, asks and writes, in that order; errors go up to
// OnGuardar. After a No the record keeps the typed values and stays marked as modified, so the
// next save asks again.
void dlgProveedor::Guarda() {
  Proveedor& p = proveedor;
  // The figures first: one that does not read leaves the record as it was.
  const double limite = ImporteTecleado(txtLimiteCredito, "Limite Credito:");
  const double saldo = ImporteTecleado(txtSaldoCredito, "Saldo Credito:");
  const int dias = Dias(txtDiasCredito);
  p.SetClave(Mayusculas(txtClave));
  p.SetRazonSocial(Mayusculas(txtRazonSocial));
  p.SetRFC(Mayusculas(txtRFC));
  p.SetNombre(Mayusculas(txtNombre));
  p.SetContacto1(Mayusculas(txtContacto1));
  p.SetContacto2(Mayusculas(txtContacto2));
  p.SetCalle(Mayusculas(txtCalle));
  p.SetNoExt(Mayusculas(txtNoExt));
  p.SetNoInt(Mayusculas(txtNoInt));
  p.SetColonia(Mayusculas(txtColonia));
  p.SetCP(Mayusculas(txtCP));
  p.SetTelefono(Mayusculas(txtTelefono));
  p.SetFax(Mayusculas(txtFax));
  p.SetEmail(Mayusculas(txtEmail));
  p.SetHorario(Mayusculas(txtHorario));
  // Stored only now, though parsed at the top: by this point the three figures are known to be
  // good.
  p.Set(p.limitecredito, limite);
  p.Set(p.saldocredito, saldo);
  p.Set(p.diascredito, dias);
  p.SetObservaciones(Mayusculas(txtObservaciones));
  // With nothing changed it returns without validation, question or message, and the window stays
  // open.
  if (!p.modified) return;
  // Runs before the question, so the user is not asked to confirm a record that is then refused.
  // Its result is not read here, so a refusal has to come as an exception.
  p.Validate();
  if (wxMessageBox("Registrar ?", "Pregunta", wxYES_NO | wxICON_QUESTION, this) != wxYES) return;

  if (p.isNew)
    p.Insert();
  else
    p.Update();
  // Reads the supplier catalogue again after the write and before the window closes, so that
  // whoever uses it next finds the saved data.
  LoadProveedores();
  wxMessageBox("Registro Exitoso", U("Información"), wxOK | wxICON_INFORMATION, this);
  CierraVentana(this);
}

// One catch serves figures that do not parse, refused records and server errors alike. The window
// stays open with the texts as typed, so the user can correct them and save again.
void dlgProveedor::OnGuardar(wxCommandEvent&) {
  try {
    Guarda();
  } catch (const AppError& e) {
    ClearResult();
    RollbackTransaction();
    Error(this, e.Message());
  }
}
