/*
 * Creates or edits a bank account record through a form. The constructor picks the mode from the
 * row, builds the controls with Construye and fills them, and edits go into the dialog's own
 * chequera. OnGuardar runs Guarda, which copies the controls into that record, validates it, asks
 * for confirmation, writes to the database and only then updates gChequeras. The account box
 * carries its account as the first word of its text, while a choice in the branch box is read by
 * position.
 */
#include "dlgchequera.h"

#include <wx/accel.h>
#include <wx/datectrl.h>
#include <wx/dateevt.h>
#include <wx/msgdlg.h>
#include <wx/odcombo.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

#include "data/catalogues.h"
#include "data/db.h"
#include "data/records/catalogo.h"
#include "data/text.h"
#include "members/formulario.h"
#include "members/listas.h"
#include "shell/busqueda_cuenta.h"
#include "shell/controles.h"
#include "shell/help.h"
#include "shell/iconos.h"
#include "shell/imagenes.h"
#include "shell/session.h"

namespace {

constexpr int kIdEtiqueta = 10004;

wxString ComoImporte(double x) { return FormatAmountText(RoundCents(x)); }

// A text field of `ancho` characters accepting `maximo`.
wxTextCtrl* Campo(wxWindow* padre, int maximo, int ancho, bool derecha, bool captura) {
  auto* t = new wxTextCtrl(padre, dlgChequera::kIdTexto, "", wxDefaultPosition, wxDefaultSize,
                           derecha ? wxTE_RIGHT : 0);
  t->SetMaxLength(maximo);
  AnchoFijo(t, ancho);
  // The flag only changes the background: a field built without it can still be typed in, and
  // Guarda reads the balances back from such fields.
  if (captura) t->SetBackgroundColour(kColorCaptura);
  return t;
}

}  // namespace

wxString dlgChequera::TextoCuenta(const std::string& cuenta, const char* nombre) {
  // The account must come first and hold no spaces, because OnBuscarCuenta and Guarda recover it
  // with BeforeFirst(' '): "1102 BANCOS" gives "1102". The name is cut to 40 characters.
  return FromLatin1(TrimRightCopy(cuenta.c_str()) + " " + std::string(nombre).substr(0, 40));
}

dlgChequera::dlgChequera(wxWindow* parent, int row)
    : wxDialog(parent, wxID_ANY, "Chequera", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER) {
  TraceLine("iRecord == " + std::to_string(row));
  chequera.Reset();
  // Row -1 asks for a new record; another value is a position in gChequeras.
  const Chequera* enCache = row == -1 ? nullptr : Enesimo(gChequeras, row);
  // The entry is looked up again by id to get a pointer that can be written through, so LoadById
  // refreshes the cache itself.
  Chequera* existente = enCache ? &gChequeras[enCache->chequeraid] : nullptr;
  // The balances are the database's, which the movements keep: the cached
  // entry is refreshed before it is shown.
  if (existente) {
    try {
      existente->LoadById();
    } catch (const AppError& e) {
      RollbackTransaction();
      wxMessageBox(e.Message(), "Error", wxOK | wxICON_ERROR);
    }
  }
  Construye(existente == nullptr);
  if (existente == nullptr) {
    chequera.Reset();
    chequera.isNew = true;
    MuestraEnLista(cbSucursal, MayusculasLatin1(gNombreSucursal));
    // When MuestraEnLista leaves the box empty, the session's branch name is written in directly,
    // since Guarda refuses an empty box.
    if (cbSucursal->GetValue().empty()) cbSucursal->SetValue(MayusculasLatin1(gNombreSucursal));
    // The session's branch id is set here because OnSucursalSelected runs only when a branch is
    // picked from the list.
    if (chequera.sucursalid != gSucursalId) chequera.Set(chequera.sucursalid, gSucursalId);
  } else {
    chequera.CopyFrom(*existente);
    TraceLine(std::string("Fecha ") + std::string(chequera.fechainicio.iso).substr(0, 10));
    TraceLine("Chequera " + std::string(chequera.banco.c_str()));
    // A branch missing from the cache leaves the box empty: one has to be
    // chosen before the save.
    auto s = gSucursales.find(chequera.sucursalid);
    if (s != gSucursales.end()) cbSucursal->SetValue(s->second.nombre.Wx());
    txtNoCuenta->ChangeValue(chequera.nocuenta.Wx());
    txtBanco->ChangeValue(chequera.banco.Wx());
    const std::string cuenta = TrimRightCopy(chequera.cuenta.c_str());
    // The search covers the whole catalogue, while the list offers only part of it, so an inactive
    // account already in the record is found too.
    for (const auto& c : gCatalogo)
      if (TrimRightCopy(c.first.c_str()) == cuenta) cbCuenta->SetValue(TextoCuenta(c.first, c.second.nombre.c_str()));
    PonFecha(dpFechaInicio, chequera.fechainicio);
    txtSaldoInicial->ChangeValue(ComoImporte(chequera.saldoinicial));
    txtSaldoActual->ChangeValue(ComoImporte(chequera.saldoactual));
    txtNoCheque->ChangeValue(wxString::Format("%i", chequera.nocheque));
    txtSaldoConciliado->ChangeValue(ComoImporte(chequera.saldoconciliado));
  }
  wxAcceleratorEntry teclas[2];
  teclas[0].Set(wxACCEL_NORMAL, WXK_F10, kIdGuardar);
  teclas[1].Set(wxACCEL_NORMAL, WXK_F1, kIdAyuda);
  SetAcceleratorTable(wxAcceleratorTable(2, teclas));
  AjustaAPantalla(this);
  txtNoCuenta->SetFocus();
}

void dlgChequera::Construye(bool) {
  auto* raiz = new wxBoxSizer(wxVERTICAL);
  barra = CreaBarra(this);
  barra->AddTool(kIdGuardar, " F10-Guardar", ImagenPrograma("tool_guardar"), " Guardar");
  barra->AddSeparator();
  barra->Realize();
  raiz->Add(barra, 0, wxEXPAND);

  auto* marco = new wxStaticBoxSizer(wxVERTICAL, this);
  wxWindow* caja = marco->GetStaticBox();
  // The three columns are label, control and spacer. Each row must add exactly three cells, or the
  // ones after it slide out of place.
  auto* rejilla = new wxFlexGridSizer(3, 2, 2);
  auto fila = [&](const char* etiqueta, wxWindow* control, wxSizer* sizer = nullptr) {
    rejilla->Add(new wxStaticText(caja, kIdEtiqueta, wxString::FromUTF8(etiqueta)), 0,
                 wxALL | wxALIGN_CENTER_VERTICAL, 2);
    if (sizer)
      rejilla->Add(sizer, 0, wxALL | wxALIGN_CENTER_VERTICAL, 2);
    else
      rejilla->Add(control, 0, wxALL | wxALIGN_CENTER_VERTICAL, 2);
    rejilla->AddSpacer(0);
  };
  auto vacia = [&] {
    for (int i = 0; i < 3; ++i) rejilla->AddSpacer(AnchoCaracteres(1));
  };
  vacia();
  cbSucursal = CreaLista(caja, kIdSucursal, -1);
  {
    std::vector<wxString> sucursales;
    // The names go in the order of gSucursales; OnSucursalSelected turns a list position back into
    // a branch by counting along the same map.
    for (const auto& s : gSucursales) sucursales.push_back(s.second.nombre.Wx());
    LlenaLista(cbSucursal, sucursales);
  }
  fila("Sucursal:", cbSucursal);
  txtNoCuenta = Campo(caja, 30, 31, false, true);
  fila("No. Cuenta:", txtNoCuenta);
  txtBanco = Campo(caja, 30, 31, false, true);
  fila("Nombre Banco:", txtBanco);
  cbCuenta = CreaLista(caja, kIdCuenta, 400);
  {
    std::vector<wxString> cuentas;
    // Only accounts that take journal lines: the bank's movements post there.
    for (const auto& c : gCatalogo)
      if (c.second.tipo == 1 && c.second.inactiva == 0)
        cuentas.push_back(TextoCuenta(c.first, c.second.nombre.c_str()));
    LlenaLista(cbCuenta, cuentas);
  }
  auto* buscar = CreaBarra(caja);
  buscar->AddTool(kIdBuscar, "", HerramientaBuscar(), "Buscar");
  buscar->Realize();
  auto* par = new wxBoxSizer(wxHORIZONTAL);
  par->Add(cbCuenta, 0, wxALIGN_CENTER_VERTICAL);
  par->Add(buscar, 0, wxALIGN_CENTER_VERTICAL);
  fila("Cuenta Contable:", nullptr, par);
  dpFechaInicio = Fecha14(caja, kIdFecha);
  dpFechaInicio->SetName("datectrl");
  fila("Fecha Inicio:", dpFechaInicio);
  txtSaldoInicial = Campo(caja, kCaracteresImporte, kCaracteresImporte + 1, true, false);
  fila("Saldo Inicial:", txtSaldoInicial);
  txtSaldoActual = Campo(caja, kCaracteresImporte, kCaracteresImporte + 1, true, false);
  fila("Saldo Actual:", txtSaldoActual);
  // A cheque number has at most 9 digits: it must fit the stored integer.
  txtNoCheque = Campo(caja, 9, 16, true, true);
  fila("No. Cheque:", txtNoCheque);
  txtSaldoConciliado = Campo(caja, kCaracteresImporte, kCaracteresImporte + 1, true, false);
  fila("Saldo Conciliado:", txtSaldoConciliado);
  vacia();
  marco->Add(rejilla, 0, wxALL, 2);
  raiz->Add(marco, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
  SetSizer(raiz);

  Bind(wxEVT_MENU, &dlgChequera::OnGuardar, this, kIdGuardar);
  Bind(wxEVT_MENU, &dlgChequera::OnBuscarCuenta, this, kIdBuscar);
  Bind(wxEVT_MENU, &dlgChequera::OnAyuda, this, kIdAyuda);
  // The search button sits on a toolbar of its own. Its event is handled there without Skip, so it
  // does not travel on to the dialog's binding and the search opens once.
  buscar->Bind(wxEVT_TOOL, &dlgChequera::OnBuscarCuenta, this, kIdBuscar);
  cbSucursal->Bind(wxEVT_COMBOBOX, &dlgChequera::OnSucursalSelected, this);
  dpFechaInicio->Bind(wxEVT_DATE_CHANGED, &dlgChequera::OnFechaInicioChanged, this);
}

void dlgChequera::OnSucursalSelected(wxCommandEvent& event) {
  const int n = event.GetInt();
  TraceLine(std::to_string(n));
  auto it = gSucursales.begin();
  // Position 2 advances twice and lands on the third branch. A position past the last branch stops
  // at the end, and that case, like a negative one, leaves the record alone.
  for (int i = 0; it != gSucursales.end() && i < n; ++i) ++it;
  if (n < 0 || it == gSucursales.end()) return;
  TraceLine("Sucursal " + std::to_string(it->first));
  if (it->first != chequera.sucursalid) chequera.Set(chequera.sucursalid, it->first);
}

void dlgChequera::OnFechaInicioChanged(wxDateEvent&) { chequera.SetFechaInicio(FechaDe(dpFechaInicio)); }

void dlgChequera::OnBuscarCuenta(wxCommandEvent&) {
  {
    // The inner scope destroys the search dialog before the account in gCuentaContable is used.
    dlgBusquedaCuenta busqueda(this);
    busqueda.ShowModal();
  }
  // The account found is chosen from the list, which holds only the
  // accounts a bank account can post to.
  const std::string cuenta = TrimRightCopy(ToLatin1(gCuentaContable).c_str());
  if (cuenta.empty()) return;
  // Whole accounts are compared, so a search for "110" does not stop at "1102 BANCOS".
  for (unsigned i = 0; i < cbCuenta->GetCount(); ++i)
    if (ToLatin1(cbCuenta->GetString(i).BeforeFirst(' ')) == cuenta) return cbCuenta->SetSelection(static_cast<int>(i));
  wxMessageBox(wxString::FromUTF8("La cuenta ") + FromLatin1(cuenta) +
                   wxString::FromUTF8(" no es una cuenta afectable y activa del catálogo: la cuenta de banco lleva "
                                      "una cuenta donde se registran sus movimientos."),
               "Error", wxOK | wxICON_ERROR);
}

void dlgChequera::OnAyuda(wxCommandEvent&) { ShowHelpSection(41); }

void dlgChequera::Guarda() {
  TraceLine(std::to_string(gTotalesCatalogo[kTotalChequeras]));
  // The box's text is only tested for being empty; the branch that is saved is the id already in
  // chequera.sucursalid.
  if (cbSucursal->GetValue().empty()) throw AppError("No ha especificado la sucursal");
  // The date is read again because the change event does not fire for a date left untouched, such
  // as the initial one of a new record.
  chequera.SetFechaInicio(FechaDe(dpFechaInicio));
  chequera.SetNoCuenta(Mayusculas(txtNoCuenta));
  chequera.SetBanco(Mayusculas(txtBanco));
  const double inicial = ImporteDe(txtSaldoInicial);
  if (inicial != chequera.saldoinicial) chequera.Set(chequera.saldoinicial, inicial);
  const double actual = ImporteDe(txtSaldoActual);
  if (actual != chequera.saldoactual) chequera.Set(chequera.saldoactual, actual);
  const double conciliado = ImporteDe(txtSaldoConciliado);
  if (conciliado != chequera.saldoconciliado) chequera.Set(chequera.saldoconciliado, conciliado);
  const int cheque = Entero(txtNoCheque);
  if (cheque != chequera.nocheque) chequera.Set(chequera.nocheque, cheque);
  // Only the account is kept, without its name. An empty box gives an empty account, which goes on
  // to Validate.
  const wxString cuenta = cbCuenta->GetValue().BeforeFirst(' ');
  chequera.SetCuenta(cuenta);
  // Validation comes before the question, so only a record that passed is put to the user. Any
  // answer but yes leaves the dialog open with its values.
  chequera.Validate();
  if (wxMessageBox("Registrar ?", "Pregunta", wxYES_NO | wxICON_QUESTION) != wxYES) return;
  if (chequera.isNew) {
    // The cache and the total change only after the insert returns, so an AppError from it leaves
    // both as they were.
    chequera.Insert();
    gChequeras[chequera.chequeraid] = chequera;
    ++gTotalesCatalogo[kTotalChequeras];
  } else {
    chequera.Update();
    gChequeras.erase(chequera.chequeraid);
    gChequeras[chequera.chequeraid] = chequera;
  }
  wxMessageBox("Registro Exitoso", wxString::FromUTF8("Información"), wxOK | wxICON_INFORMATION);
  // EndModal may be called only on a dialog run with ShowModal, so one opened otherwise is hidden
  // instead.
  if (IsModal())
    EndModal(wxID_OK);
  else
    Hide();
}

void dlgChequera::OnGuardar(wxCommandEvent&) {
  // An AppError from the checks or from the database ends here alike, and the dialog stays open so
  // that the user can correct the form and save again.
  try {
    Guarda();
  } catch (const AppError& e) {
    RollbackTransaction();
    wxMessageBox(e.Message(), "Error", wxOK | wxICON_ERROR);
  }
}
