/*
 * Edits one branch on a notebook of four pages and writes it to the database. The constructor
 * builds the controls, fills the state and region lists, then copies the chosen branch from
 * gSucursales into `sucursal` and shows it. Choices in the address and region lists are handled at
 * once with that working copy, while texts, numbers and ticks wait in their controls until
 * OnGuardar collects them. A save checks, asks, writes inside a transaction and only then replaces
 * the entry in gSucursales. When the branch cannot be loaded, `abierto` goes false and ShowModal
 * returns without showing the window.
 */
#include "dlgsucursal.h"

#include <cmath>
#include <locale>
#include <sstream>
#include <wx/checkbox.h>
#include <wx/notebook.h>
#include <wx/odcombo.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>
#include <wx/accel.h>

#include "data/catalogues.h"
#include "data/db.h"
#include "data/text.h"
#include "loans/campos.h"
#include "marco_editor.h"
#include "members/formulario.h"
#include "members/listas.h"
#include "shell/controles.h"
#include "shell/help.h"
#include "shell/imagenes.h"

namespace {

wxString U(const char* utf8) { return wxString::FromUTF8(utf8); }

// A number typed in a field: thousands commas and blanks around it
// dropped, "." as the decimal point whatever the locale; empty is 0. Any
// other text is refused with the field's label.
double Numero(const wxTextCtrl* t, const wxString& etiqueta) {
  // Commas are dropped wherever they stand, not only between thousands: "1,234.50" is read as
  // 1234.5 and "12,5" as 125.
  std::string s = ToLatin1(t->GetValue());
  s.erase(std::remove(s.begin(), s.end(), ','), s.end());
  // A text of nothing but commas and blanks ends here as 0 too, since the commas are already gone.
  const auto a = s.find_first_not_of(" \t");
  if (a == std::string::npos) return 0;
  s = s.substr(a, s.find_last_not_of(" \t") - a + 1);
  std::istringstream in(s);
  in.imbue(std::locale::classic());
  double v = 0;
  in >> v;
  // With the trailing blanks cut, a whole number leaves the stream at its end. "12abc" and "1 2"
  // stop earlier and are refused, as is a number too large for a double.
  if (in.fail() || !in.eof() || !std::isfinite(v))
    throw AppError(wxString::Format(U("\"%s\" no es un número: %s"), etiqueta, t->GetValue()));
  return v;
}

// Applies the same rounding to cents that OnGuardar applies when it reads these amounts back.
wxString TextoImporte(double v) { return FormatAmountText(RoundCents(v)); }

}  // namespace

// Builds the whole window before looking at `row`, because Muestra writes into the controls and
// needs them to exist. A failure does not leave the constructor as an exception: it is reported
// through NoAbre and remembered in `abierto`.
dlgSucursal::dlgSucursal(wxWindow* parent, int row)
    : wxDialog(parent, wxID_ANY, "Sucursal", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER) {
  sucursal.Reset();
  auto* raiz = new wxBoxSizer(wxVERTICAL);
  auto* barra = CreaBarra(this);
  barra->AddTool(kIdGuardar, " F10-Guardar", ImagenPrograma("tool_guardar"), " Guardar");
  barra->Realize();
  raiz->Add(barra, 0, wxEXPAND);
  libro = new wxNotebook(this, wxID_ANY);
  raiz->Add(libro, 1, wxEXPAND);

  const long der = wxTE_RIGHT;
  {
    Rejilla r(PaginaDesplazable(libro, "Generales"), 2);
    wxWindow* m = r.marco();
    r.FilaVacia();
    txtNombre = r.Par("Nombre:", TextoCaptura(m, 50, 51));
    txtRazonSocial = r.Par(U("Razón Social:"), TextoCaptura(m, 160, 41, wxTE_MULTILINE));
    txtRFC = r.Par("RFC:", TextoCaptura(m, 20, 21));
    r.FilaVacia();
    txtGerente = r.Par("Gerente:", CampoTexto(m, 80, 41));
    txtContador = r.Par("Contador:", CampoTexto(m, 80, 41));
    r.FilaVacia();
    txtCalle = r.Par("Calle:", TextoCaptura(m, 80, 41));
    txtNoExt = r.Par("No. Ext.:", TextoCaptura(m, 10, 11));
    txtNoInt = r.Par("No. Int.:", CampoTexto(m, 10, 11));
    // The three address lists and the postcode box are handed to `domicilio`, which works them as
    // a group. They must be assigned before ListaEstados runs further down.
    domicilio.colonia = r.Par("Colonia:", CreaLista(m, kIdColonia, 400));
    domicilio.municipio = r.Par("Municipio:", CreaLista(m, kIdMunicipio, 400));
    domicilio.estado = r.Par("Estado:", CreaLista(m, kIdEstado, 300));
    txtCP = r.Par("C.P.:", TextoCaptura(m, 5, 11));
    // Closed to typing: the postcode is shown through `domicilio`, and OnGuardar never reads this
    // box.
    txtCP->Disable();
    domicilio.cp = txtCP;
    txtTelefono = r.Par("Telefono:", CampoTexto(m, 20, 21));
    r.FilaVacia();
    cbRegion = r.Par(U("Región:"), CreaLista(m, kIdRegion, 200));
    r.FilaVacia();
  }
  {
    Rejilla r(PaginaDesplazable(libro, U("Comité y Consejo de Admin.")), 2);
    wxWindow* m = r.marco();
    r.FilaVacia();
    txtGerenteGeneral = r.Par("Gerente General:", CampoTexto(m, 80, 51));
    r.FilaVacia();
    txtContadorGeneral = r.Par("Contador General:", CampoTexto(m, 80, 51));
    r.FilaVacia();
    txtPresidenteConsejo = r.Par("Presidente Consejo:", CampoTexto(m, 80, 51));
    r.FilaVacia();
    txtPresidenteVigilancia = r.Par("Presidente Vigilancia:", CampoTexto(m, 80, 51));
    r.FilaVacia();
  }
  {
    Rejilla r(PaginaDesplazable(libro, "Tasas y Leyendas"), 2);
    wxWindow* m = r.marco();
    r.FilaVacia();
    txtNivelOperaciones = r.Par("Nivel de operaciones:", CampoTexto(m, 1, 51, der));
    txtNivelPrudencial = r.Par("Nivel Prudencial:", CampoTexto(m, 1, 51, der));
    r.FilaVacia();
    txtTasaIVA = r.Par("Tasa IVA %:", CampoTexto(m, 10, 11, der));
    txtTasaISR = r.Par("Tasa ISR %:", CampoTexto(m, 10, 11, der));
    txtParteExentaISR = r.Par("Parte exenta ISR $:", CampoTexto(m, 20, 21, der));
    txtTasaIDE = r.Par("Tasa IDE %:", CampoTexto(m, 10, 11, der));
    txtParteExentaIDE = r.Par("Parte exenta IDE $:", CampoTexto(m, 20, 21, der));
    txtParteSocial = r.Par("Monto Parte Social:", CampoTexto(m, 20, 21, der));
    txtLeyenda = r.Par("Leyenda Recibo:", CampoTexto(m, 201, 51, wxTE_MULTILINE));
    txtReserva = r.Par("% Reserva a aplicar:", CampoTexto(m, 10, 11, der));
    r.FilaVacia();
  }
  {
    Rejilla r(PaginaDesplazable(libro, "Parametros"), 2);
    wxWindow* m = r.marco();
    r.FilaVacia();
    chkEstatus = r.Par("Estatus:", new wxCheckBox(m, kIdEtiqueta, ""));
    r.FilaVacia();
    chkCentralizado = r.Par("Centralizado:", new wxCheckBox(m, kIdEtiqueta, ""));
    r.FilaVacia();
    txtHomoclave = r.Par("Homoclave:", TextoCaptura(m, 4, 11));
    txtHost = r.Par("Host:", TextoCaptura(m, 50, 51));
    txtDB = r.Par("DB:", TextoCaptura(m, 50, 51));
    txtEsquema = r.Par("Esquema:", TextoCaptura(m, 50, 21));
    txtVersion = r.Par("Version:", TextoCaptura(m, 20, 21));
    r.FilaVacia();
    txtDiasPassword = r.Par("Dias para cambio de password:", TextoCaptura(m, 10, 11));
    txtIntentos = r.Par("Intentos fallidos:", TextoCaptura(m, 10, 11));
    txtMinutos = r.Par("Minutos de inactividad:", TextoCaptura(m, 10, 11));
    r.FilaVacia();
  }
  libro->SetSelection(0);
  domicilio.ListaEstados();
  // Filled from gRegiones in its own order, so a position in the list is also a position in the
  // catalogue. OnRegionSelected depends on that; sorting the list alone would pick wrong regions.
  LlenaLista(cbRegion, Descripciones(gRegiones));
  SetSizer(raiz);
  AjustaAPantalla(this);

  // The keys send the same menu event and id as a toolbar button, so F10 and the Guardar tool both
  // arrive at OnGuardar through one Bind.
  wxAcceleratorEntry teclas[2];
  teclas[0].Set(wxACCEL_NORMAL, WXK_F10, kIdGuardar);
  teclas[1].Set(wxACCEL_NORMAL, WXK_F1, kIdAyuda);
  SetAcceleratorTable(wxAcceleratorTable(2, teclas));
  Bind(wxEVT_MENU, &dlgSucursal::OnGuardar, this, kIdGuardar);
  Bind(wxEVT_MENU, [](wxCommandEvent&) { ShowHelpSection(12); }, kIdAyuda);
  Bind(wxEVT_COMBOBOX, &dlgSucursal::OnEstadoSelected, this, kIdEstado);
  Bind(wxEVT_COMBOBOX, &dlgSucursal::OnMunicipioSelected, this, kIdMunicipio);
  Bind(wxEVT_COMBOBOX, &dlgSucursal::OnColoniaSelected, this, kIdColonia);
  Bind(wxEVT_COMBOBOX, &dlgSucursal::OnRegionSelected, this, kIdRegion);
  txtNombre->SetFocus();

  if (row == -1) {
    sucursal.Reset();
    sucursal.isNew = true;
    return;
  }
  // Enesimo gives null when `row` is past the end, for instance 5 when only five branches exist,
  // as positions count from 0.
  const Sucursal* s = Enesimo(gSucursales, row);
  if (!s) {
    abierto = false;
    NoAbre(parent, wxString::Format("No existe el registro %d", row));
    return;
  }
  sucursal.CopyFrom(*s);
  // The copy starts as unchanged. OnGuardar relies on this to tell an edited branch from one
  // merely looked at.
  sucursal.ClearFlags();
  TraceLine(std::string("Sucursal ") + sucursal.nombre.c_str());
  // Filling the window can fail with an AppError. A half-filled editor must not be shown, since
  // saving it would write the blank fields over the branch.
  try {
    Muestra();
  } catch (const AppError& e) {
    abierto = false;
    NoAbre(parent, e.Message());
  }
}

dlgSucursal::~dlgSucursal() = default;

// Lets a caller construct the dialog and call this without testing Abierto first: an editor that
// could not load answers as if cancelled.
int dlgSucursal::ShowModal() { return abierto ? wxDialog::ShowModal() : wxID_CANCEL; }

// Copies the record into the controls. It uses ChangeValue, which sends no text event, so filling
// the window does not look like typing.
void dlgSucursal::Muestra() {
  const Sucursal& s = sucursal;
  txtNombre->ChangeValue(s.nombre.Wx());
  txtHost->ChangeValue(s.host.Wx());
  txtDB->ChangeValue(s.basedatos.Wx());
  txtEsquema->ChangeValue(s.esquema.Wx());
  txtCalle->ChangeValue(s.calle.Wx());
  txtNoInt->ChangeValue(s.noint.Wx());
  txtNoExt->ChangeValue(s.noext.Wx());
  // State, municipality, colony and postcode go in one call because the lists depend on one
  // another.
  domicilio.Muestra(s.estadoid, s.municipioid, s.coloniaid, static_cast<long>(s.cp));
  // A region the catalogue does not hold leaves the list blank, to be chosen.
  MuestraEnLista(cbRegion, Descripcion(gRegiones, s.regionid));
  txtRazonSocial->ChangeValue(s.razonsocial.Wx());
  txtRFC->ChangeValue(s.rfc.Wx());
  txtGerente->ChangeValue(s.gerente.Wx());
  txtContador->ChangeValue(s.contador.Wx());
  txtHomoclave->ChangeValue(s.homoclave.Wx());
  txtNivelOperaciones->ChangeValue(wxString::Format("%i", s.niveloperaciones));
  txtNivelPrudencial->ChangeValue(wxString::Format("%i", s.nivelprudencial));
  // Rates go through TextoTasa and not TextoImporte, which would round them to cents.
  txtTasaISR->ChangeValue(TextoTasa(s.tasaisr));
  txtTasaIVA->ChangeValue(TextoTasa(s.tasaiva));
  txtTasaIDE->ChangeValue(TextoTasa(s.tasaide));
  txtReserva->ChangeValue(TextoTasa(s.reserva));
  txtParteExentaISR->ChangeValue(TextoImporte(s.parteexentaisr));
  txtParteExentaIDE->ChangeValue(TextoImporte(s.parteexentaide));
  txtParteSocial->ChangeValue(TextoImporte(s.partesocial));
  txtLeyenda->ChangeValue(s.leyendarecibo.Wx());
  txtVersion->ChangeValue(s.version.Wx());
  txtGerenteGeneral->ChangeValue(s.gerentegeneral.Wx());
  txtContadorGeneral->ChangeValue(s.contadorgeneral.Wx());
  txtPresidenteConsejo->ChangeValue(s.presidenteconsejo.Wx());
  txtPresidenteVigilancia->ChangeValue(s.presidentevigilancia.Wx());
  txtTelefono->ChangeValue(s.telefono.Wx());
  // Just the value 1 ticks the box; OnGuardar turns the tick back into 1 or 0.
  chkCentralizado->SetValue(s.centralizado == 1);
  chkEstatus->SetValue(s.estatus == 1);
  txtDiasPassword->ChangeValue(wxString::Format("%i", s.diascambiopassword));
  txtIntentos->ChangeValue(wxString::Format("%i", s.intentosfallidos));
  txtMinutos->ChangeValue(wxString::Format("%i", s.minutosinactividad));
}

// Passes the working record along with the chosen position, because OnGuardar collects nothing
// from the address lists. An error is shown and the editor stays open. The municipality and colony
// handlers follow the same pattern.
void dlgSucursal::OnEstadoSelected(wxCommandEvent& event) {
  try {
    domicilio.EligeEstado(sucursal, event.GetInt());
  } catch (const AppError& e) {
    ErrorDeEditor(this, e.Message());
  }
}

void dlgSucursal::OnMunicipioSelected(wxCommandEvent& event) {
  try {
    domicilio.EligeMunicipio(sucursal, event.GetInt());
  } catch (const AppError& e) {
    ErrorDeEditor(this, e.Message());
  }
}

void dlgSucursal::OnColoniaSelected(wxCommandEvent& event) {
  try {
    domicilio.EligeColonia(sucursal, event.GetInt());
  } catch (const AppError& e) {
    ErrorDeEditor(this, e.Message());
  }
}

// Puts the id of the chosen region straight into the record; OnGuardar does not look at the list
// again.
void dlgSucursal::OnRegionSelected(wxCommandEvent& event) {
  TraceLine(std::to_string(event.GetInt()));
  const Item50* r = Enesimo(gRegiones, event.GetInt());
  // A position with no region behind it leaves the record's region as it was.
  if (!r) return;
  TraceLine("Region " + std::to_string(r->id));
  sucursal.Set(sucursal.regionid, r->id);
}

// Runs in a fixed order: parse, fill the record, validate, ask, write, then refresh the shared
// list. An AppError from any step ends in the outer catch, which shows the message and leaves the
// window open with what was typed.
void dlgSucursal::OnGuardar(wxCommandEvent&) {
  TraceLine(std::to_string(gTotalesCatalogo[kTotalSucursales]));
  try {
    // The numbers first: one that is not a number changes nothing.
    const double tasaiva = Numero(txtTasaIVA, "Tasa IVA %:");
    const double tasaisr = Numero(txtTasaISR, "Tasa ISR %:");
    const double tasaide = Numero(txtTasaIDE, "Tasa IDE %:");
    const double reserva = Numero(txtReserva, "% Reserva a aplicar:");
    // Amounts are rounded on reading, so 1,234.567 becomes 1234.57, while a rate such as 16.125 is
    // kept whole.
    const double exentaisr = RoundCents(Numero(txtParteExentaISR, "Parte exenta ISR $:"));
    const double exentaide = RoundCents(Numero(txtParteExentaIDE, "Parte exenta IDE $:"));
    const double social = RoundCents(Numero(txtParteSocial, "Monto Parte Social:"));

    Sucursal& s = sucursal;
    // The limits here repeat the ones given to the controls in the constructor, 50 for the name or
    // 160 for the legal name. Change both together, or text the box accepts would be cut on
    // saving.
    s.SetNombre(TextoLimitado(txtNombre, 50));
    s.SetHost(TextoLimitado(txtHost, 50));
    s.SetDB(TextoLimitado(txtDB, 50));
    s.SetEsquema(TextoLimitado(txtEsquema, 50));
    s.SetCalle(TextoLimitado(txtCalle, 80));
    s.SetNoExt(TextoLimitado(txtNoExt, 10));
    s.SetNoInt(TextoLimitado(txtNoInt, 10));
    s.SetRazonSocial(TextoLimitado(txtRazonSocial, 160));
    s.SetRFC(TextoLimitado(txtRFC, 20));
    s.SetGerente(TextoLimitado(txtGerente, 80));
    s.SetContador(TextoLimitado(txtContador, 80));
    s.SetHomoclave(TextoLimitado(txtHomoclave, 4));
    s.SetLeyendaRecibo(TextoLimitado(txtLeyenda, 201));
    s.SetVersion(TextoLimitado(txtVersion, 20));
    s.SetGerenteGeneral(TextoLimitado(txtGerenteGeneral, 80));
    s.SetContadorGeneral(TextoLimitado(txtContadorGeneral, 80));
    s.SetPresidenteConsejo(TextoLimitado(txtPresidenteConsejo, 80));
    s.SetPresidenteVigilancia(TextoLimitado(txtPresidenteVigilancia, 80));
    s.SetTelefono(TextoLimitado(txtTelefono, 20));
    s.Set(s.niveloperaciones, Entero(txtNivelOperaciones));
    s.Set(s.nivelprudencial, Entero(txtNivelPrudencial));
    s.Set(s.diascambiopassword, Entero(txtDiasPassword));
    s.Set(s.intentosfallidos, Entero(txtIntentos));
    s.Set(s.minutosinactividad, Entero(txtMinutos));
    s.Set(s.tasaiva, tasaiva);
    s.Set(s.tasaisr, tasaisr);
    s.Set(s.tasaide, tasaide);
    s.Set(s.reserva, reserva);
    s.Set(s.parteexentaisr, exentaisr);
    s.Set(s.parteexentaide, exentaide);
    s.Set(s.partesocial, social);
    s.Set(s.estatus, chkEstatus->GetValue() ? 1 : 0);
    s.Set(s.centralizado, chkCentralizado->GetValue() ? 1 : 0);
    // Nothing to write: no question is asked and the window stays open.
    if (!s.modified) return;
    // Validated before the question, so the user is not asked to confirm a branch that would then
    // be refused.
    s.Validate();
    // Answering no writes nothing, but the record keeps the values just read and stays marked as
    // changed, so the next save asks again.
    if (!ConfirmaRegistro(nullptr)) return;
    // Taken before the write, so the count below does not depend on what Insert does to the flag.
    const bool nuevo = s.isNew;
    // Snapshot of the typed values as they stand before the database is touched.
    Sucursal antes;
    antes.CopyFrom(s);
    try {
      BeginTransaction();
      if (nuevo)
        s.Insert();
      else
        s.Update();
      CommitTransaction();
    } catch (const AppError&) {
      // Undoes whatever the failed write changed in the record. A new branch is therefore still
      // new and a retry inserts it, where otherwise it might try to update a row that was never
      // committed.
      s.CopyFrom(antes);
      throw;
    }
    // The count and gSucursales change only after the commit, so a failed save leaves both as they
    // were.
    if (nuevo) ++gTotalesCatalogo[kTotalSucursales];
    // Erased first because emplace leaves an existing key untouched and would keep the old data.
    // For a new branch the erase finds nothing.
    gSucursales.erase(s.sucursalid);
    gSucursales.emplace(s.sucursalid, s);
    RegistroExitoso();
    Close(true);
  } catch (const AppError& e) {
    ErrorDeEditor(nullptr, e.Message());
  }
}
