/*
 * Edits one Catalogo record in a dialog. The constructor builds the controls, loads the account
 * when a row was given, shows the record and only then binds the events. The lists write each
 * choice into the record as it is made; the text boxes, the parent and the inactive box are read
 * only in Guarda, which checks, asks, writes to the server and refreshes gCatalogo. A failed check
 * or write reaches OnGuardar as an AppError, is shown there and leaves the window open.
 */
#include "dlgcatalogo.h"

#include <wx/accel.h>
#include <wx/checkbox.h>
#include <wx/msgdlg.h>
#include <wx/odcombo.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

#include <algorithm>

#include "data/catalogues.h"
#include "data/db.h"
#include "data/text.h"
#include "members/formulario.h"
#include "members/listas.h"
#include "shell/controles.h"
#include "shell/cuentas_lista.h"
#include "shell/help.h"
#include "shell/iconos.h"
#include "shell/imagenes.h"
#include "shell/modales.h"

namespace {

wxString U(const char* utf8) { return wxString::FromUTF8(utf8); }

void Error(wxWindow* padre, const wxString& texto) {
  wxMessageBox(texto, "Error", wxOK | wxICON_ERROR, padre);
}

// A text box `ancho` characters wide (0: as wide as the sizer makes it)
// taking at most `maximo`: the toolkit refuses what goes past it (and the
// user is told), nothing is cut later.
wxTextCtrl* Campo(wxWindow* padre, int maximo, int ancho) {
  auto* t = new wxTextCtrl(padre, dlgCatalogo::kIdTexto, "");
  t->SetMaxLength(maximo);
  if (ancho > 0) AnchoFijo(t, ancho);
  t->SetBackgroundColour(kColorCaptura);
  return t;
}

// A list's choice stored in the record when it changes.
void Elige(Catalogo& c, void (Catalogo::*pon)(int), const char* traza, const wxCommandEvent& event) {
  // A negative position means that nothing is selected; the record then keeps the value it had.
  const int n = event.GetInt();
  TraceLine(traza + std::to_string(n));
  if (n >= 0) (c.*pon)(n);
}

}  // namespace

dlgCatalogo::dlgCatalogo(wxWindow* parent, const wxString& cuenta, int row)
    : wxDialog(parent, wxID_ANY, "Cuenta", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER) {
  catalogo.Reset();
  Construye();
  // With row -1 the test stops before Carga, whatever number was passed. An account that Carga
  // cannot find also ends up as a new, empty one with its number box open.
  const bool existente = row != -1 && Carga(cuenta);
  if (existente) {
    // The number is the account's key: an account is never renamed here.
    txtCuenta->SetEditable(false);
    txtCuenta->SetBackgroundColour(kColorPrograma);
    txtCuenta->SetForegroundColour(kTextoPrograma);
  }
  // Shown before the handlers below are bound, so an event raised while the lists are being filled
  // could not write into the record.
  Muestra();

  Bind(wxEVT_MENU, &dlgCatalogo::OnGuardar, this, kIdGuardar);
  Bind(wxEVT_MENU, &dlgCatalogo::OnAyuda, this, kIdAyuda);
  Bind(wxEVT_MENU, &dlgCatalogo::OnBuscar, this, kIdBuscar);
  // Picking a parent only changes what the list shows: the save reads it.
  cbAcumula->Bind(wxEVT_COMBOBOX, [](wxCommandEvent&) {});
  cbRubro->Bind(wxEVT_COMBOBOX, &dlgCatalogo::OnRubroSelected, this);
  cbNaturaleza->Bind(wxEVT_COMBOBOX, &dlgCatalogo::OnNaturalezaSelected, this);
  cbTipo->Bind(wxEVT_COMBOBOX, &dlgCatalogo::OnTipoSelected, this);
  cbCtaMayor->Bind(wxEVT_COMBOBOX, &dlgCatalogo::OnCtaMayorSelected, this);

  // The keys use the ids of the menu events, so F10 and the toolbar button both arrive at
  // OnGuardar.
  wxAcceleratorEntry teclas[3];
  teclas[0].Set(wxACCEL_NORMAL, WXK_F10, kIdGuardar);
  teclas[1].Set(wxACCEL_NORMAL, WXK_F1, kIdAyuda);
  teclas[2].Set(wxACCEL_NORMAL, WXK_F3, kIdBuscar);
  SetAcceleratorTable(wxAcceleratorTable(3, teclas));
  AjustaAPantalla(this);
  (existente ? txtNombre : txtCuenta)->SetFocus();
}

void dlgCatalogo::Construye() {
  auto* raiz = new wxBoxSizer(wxVERTICAL);
  barra = CreaBarra(this);
  barra->AddTool(kIdGuardar, " F10-Guardar", ImagenPrograma("tool_guardar"), " Guardar");
  barra->Realize();
  raiz->Add(barra, 0, wxEXPAND);

  auto* marco = new wxStaticBoxSizer(wxVERTICAL, this);
  wxWindow* caja = marco->GetStaticBox();
  auto* rejilla = new wxFlexGridSizer(2, 2, 2);
  // Adds a label and its field, the two cells of one row. When a sizer is given it takes the
  // field's place and the control is not looked at, hence the nullptr for the parent list.
  auto fila = [&](const char* etiqueta, wxWindow* control, wxSizer* sizer = nullptr) {
    rejilla->Add(new wxStaticText(caja, wxID_ANY, U(etiqueta)), 0, wxALL | wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL, 2);
    if (sizer)
      rejilla->Add(sizer, 0, wxALL | wxALIGN_CENTER_VERTICAL, 2);
    else
      rejilla->Add(control, 0, wxALL | wxALIGN_CENTER_VERTICAL, 2);
  };
  auto lista = [&](int id, const std::vector<wxString>& textos) {
    wxOwnerDrawnComboBox* l = CreaLista(caja, id, -1);
    LlenaLista(l, textos);
    ListaAlContenido(l);
    return l;
  };

  txtCuenta = Campo(caja, kMaxCuenta, kMaxCuenta + 1);
  fila("Cuenta:", txtCuenta);
  cbAcumula = CreaLista(caja, kIdAcumula, 400);
  // Fills the list and numeros_ in step. It must run before Muestra and AcumulaElegida, which turn
  // entries into account numbers through that vector.
  LlenaListaCuentas(cbAcumula, numeros_);
  fila("Acumula A:", nullptr,
       ConBarra(cbAcumula, BarraDeUno(caja, kIdBuscar, wxEmptyString, HerramientaBuscar(), "Buscar")));
  txtNombre = Campo(caja, kMaxNombre, 0);
  txtNombre->SetMinSize(wxSize(400, -1));
  fila("Nombre:", txtNombre);
  // The record stores the entry's position from 0, not the number in its text: "3.- Capital" is
  // stored as 2. Reordering or inserting entries, here or in the other fixed lists, would change
  // the meaning of accounts already saved.
  cbRubro = lista(kIdRubro, {"1.- Activo", "2.- Pasivo", "3.- Capital", "4.- Ingreso", "5.- Egreso", "6.- Orden",
                             "7.- Complementarias"});
  fila("Rubro:", cbRubro);
  cbNaturaleza = lista(kIdNaturaleza, {"Deudora", "Acredora"});
  fila("Naturaleza:", cbNaturaleza);
  cbTipo = lista(kIdTipo, {"Acumulable", "Afectable"});
  fila("Tipo:", cbTipo);
  txtAgrupador = Campo(caja, kMaxAgrupador, kMaxAgrupador + 1);
  fila("Agrupador:", txtAgrupador);
  cbCtaMayor = lista(kIdCtaMayor, {"No", "Si", "Titulo", "Sub-Titulo"});
  fila("Cta. de Mayor:", cbCtaMayor);
  txtNivel = Campo(caja, kMaxNivel, kMaxNivel + 1);
  fila("Nivel:", txtNivel);
  chkInactiva = new wxCheckBox(caja, kIdInactiva, "Cuenta Inactiva");
  fila("", chkInactiva);
  marco->Add(rejilla, 0, wxALL, 2);
  raiz->Add(marco, 0, wxEXPAND | wxALL, 5);
  SetSizer(raiz);
}

bool dlgCatalogo::Carga(const wxString& cuenta) {
  const std::string clave = ClaveCatalogo(ToLatin1(cuenta).c_str());
  // No usable number, so there is nothing to look up and the window opens as for a new account.
  if (clave.empty()) return false;
  auto it = gCatalogo.find(clave);
  if (it != gCatalogo.end()) {
    // The dialog works on a copy: changes the user abandons never reach the cache the other
    // windows read.
    catalogo.CopyFrom(it->second);
  } else {
    // Added since the cache was loaded (by another user): the server has it.
    catalogo.SetCuenta(clave);
    try {
      catalogo.LoadByCuenta();
    } catch (const AppError& e) {
      // PostgreSQL refuses further commands in a failed transaction, so it is rolled back before
      // the dialog goes on.
      ClearResult();
      RollbackTransaction();
      Error(this, e.Message());
    }
    // Still marked new after the read means that the account was not loaded. Reset also takes out
    // the number set above.
    if (catalogo.isNew) {
      catalogo.Reset();
      return false;
    }
  }
  TraceLine("Cuenta " + NumeroCuenta(catalogo.cuenta));
  return true;
}

void dlgCatalogo::Muestra() {
  const Catalogo& c = catalogo;
  txtCuenta->ChangeValue(FromLatin1(NumeroCuenta(c.cuenta)));
  // A longer name stored by other means shows whole rather than not at all.
  txtNombre->SetMaxLength(std::max<unsigned long>(kMaxNombre, c.nombre.size()));
  txtNombre->ChangeValue(c.nombre.Wx());
  // "<NINGUNA>" is the text for an account without a parent; the list is given an empty number
  // instead.
  const std::string padre = NumeroCuenta(c.acumula);
  MuestraCuentaEnLista(cbAcumula, numeros_, padre == "<NINGUNA>" ? std::string() : padre);
  SeleccionaEnLista(cbRubro, c.rubro);
  SeleccionaEnLista(cbNaturaleza, c.naturaleza);
  SeleccionaEnLista(cbTipo, c.tipo);
  SeleccionaEnLista(cbCtaMayor, c.ctamayor);
  txtAgrupador->ChangeValue(FromLatin1(NumeroCuenta(c.agrupador)));
  // A new account shows an empty level rather than a number nobody typed.
  txtNivel->ChangeValue(c.isNew ? wxString() : wxString::Format("%i", c.nivel));
  chkInactiva->SetValue(c.inactiva == 1);
}

std::string dlgCatalogo::AcumulaElegida() const { return CuentaDeLista(cbAcumula, numeros_); }

void dlgCatalogo::OnRubroSelected(wxCommandEvent& event) { Elige(catalogo, &Catalogo::SetRubro, "Rubro ", event); }
void dlgCatalogo::OnNaturalezaSelected(wxCommandEvent& event) {
  Elige(catalogo, &Catalogo::SetNaturaleza, "Naturaleza ", event);
}
void dlgCatalogo::OnTipoSelected(wxCommandEvent& event) { Elige(catalogo, &Catalogo::SetTipo, "Tipo Cta ", event); }
void dlgCatalogo::OnCtaMayorSelected(wxCommandEvent& event) {
  Elige(catalogo, &Catalogo::SetCtaMayor, "Cta Mayor ", event);
}

void dlgCatalogo::OnBuscar(wxCommandEvent&) {
  // Closing the search without taking an account leaves the parent as it was.
  const std::string numero = BuscaCuentaContable(this);
  if (!numero.empty()) MuestraCuentaEnLista(cbAcumula, numeros_, numero);
}

void dlgCatalogo::OnAyuda(wxCommandEvent&) { ShowHelpSection(601); }

void dlgCatalogo::Guarda() {
  Catalogo& c = catalogo;
  // Only a new account takes its number from the box; for an existing one the number is the key
  // that the update must find unchanged.
  if (c.isNew) c.SetCuenta(Mayusculas(txtCuenta).Trim(true).Trim(false));
  c.SetNombre(Mayusculas(txtNombre));
  c.SetAcumula(AcumulaElegida());
  c.SetAgrupador(Mayusculas(txtAgrupador).Trim(true).Trim(false));
  c.SetNivel(Entero(txtNivel));
  c.SetInactiva(chkInactiva->GetValue() ? 1 : 0);
  // Checked before the question, so the user is not asked to confirm data that does not pass.
  // Answering no leaves the window open with the record already holding the typed values; the next
  // save reads the boxes again.
  c.Validate();
  if (wxMessageBox("Registrar ?", "Pregunta", wxYES_NO | wxICON_QUESTION, this) != wxYES) return;

  // Noted before the write, which may clear the flag. With nothing modified the cache is left
  // alone, though the success message still appears.
  const bool escribe = c.modified;
  if (c.isNew)
    c.Insert();
  else
    c.Update();
  if (escribe) {
    // The cache takes the account as the server keeps it (its parent,
    // trimmed texts and date), under the padded number every window looks
    // it up by. A new key is one more account.
    const std::string clave = ClaveCatalogo(c.cuenta);
    // What the cache receives if the read below fails or finds nothing: the values just sent,
    // without their change flags.
    Catalogo guardada = c;
    guardada.ClearFlags();
    Catalogo leida;
    leida.SetCuenta(clave);
    try {
      leida.LoadByCuenta();
      if (!leida.isNew) guardada = leida;
    } catch (const AppError&) {
      // The save is done; the cache keeps the values as sent.
      ClearResult();
    }
    // The count has to be settled before the assignment below, because that creates the entry and
    // the key would no longer look new.
    if (gCatalogo.find(clave) == gCatalogo.end()) ++gTotalesCatalogo[kTotalCatalogo];
    gCatalogo[clave] = guardada;
  }
  wxMessageBox("Registro Exitoso", U("Información"), wxOK | wxICON_INFORMATION, this);
  CierraVentana(this);
}

void dlgCatalogo::OnGuardar(wxCommandEvent&) {
  // One handler serves both the checks and the write; what was typed stays in the boxes, to be
  // corrected and saved again.
  try {
    Guarda();
  } catch (const AppError& e) {
    ClearResult();
    RollbackTransaction();
    Error(this, e.Message());
  }
}
