/*
 * Gathers a branch and two accounts in a dialog, then moves one account's balance to the other
 * with a single server call. The constructor fills the branch list and ids_ side by side, so a
 * position in the list is also an index into ids_. Choosing a branch updates sucursalId_, while
 * the accounts are not stored: saving reads them from their lists at that moment. Saving then
 * checks the accounts, asks, and runs the call between begin and commit, so a refusal at any step
 * before the call leaves the database untouched.
 */
#include "accounting/dlgtraspasasaldos.h"

#include <wx/accel.h>

#include <algorithm>

#include <wx/msgdlg.h>
#include <wx/odcombo.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/toolbar.h>

#include "accounting/filtro_cuenta.h"
#include "data/catalogues.h"
#include "data/db.h"
#include "data/text.h"
#include "members/listas.h"
#include "shell/controles.h"
#include "shell/imagenes.h"
#include "shell/modales.h"
#include "shell/session.h"

namespace {

// Returns void so that a handler can show the box and leave in one statement, "return Error(...)".
void Error(wxWindow* ventana, const wxString& texto) {
  wxMessageBox(texto, "Error", wxOK | wxICON_ERROR, ventana);
}

// The account as the user sees it in its list: its number and name.
wxString Mostrada(const CajaCuenta* caja) { return caja->lista->GetValue().Strip(wxString::both); }

}  // namespace

dlgTraspasaSaldos::dlgTraspasaSaldos(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Traspaso de saldos entre cuentas", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER) {
  auto* raiz = new wxBoxSizer(wxVERTICAL);
  // The label under its picture; F10 does what the tool does (the question
  // that follows defaults to No, so a stray key posts nothing).
  barra = new wxToolBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTB_HORIZONTAL | wxTB_TEXT | wxTB_FLAT);
  barra->SetToolBitmapSize(wxSize(27, 27));
  barra->AddTool(kIdGuardar, "   F10-Guardar", ImagenPrograma("tool_guardar"), "   F10-Guardar");
  barra->Realize();
  raiz->Add(barra, 0, wxEXPAND);

  auto* caja = new wxStaticBoxSizer(wxVERTICAL, this);
  wxWindow* m = caja->GetStaticBox();
  auto* celdas = new wxFlexGridSizer(2, 0, 0);
  auto etiqueta = [&](const wxString& texto) {
    celdas->Add(new wxStaticText(m, wxID_ANY, texto, wxDefaultPosition, wxDefaultSize, wxALIGN_RIGHT), 0,
                wxALL | wxALIGN_CENTER_VERTICAL | wxALIGN_RIGHT, 2);
  };
  celdas->AddSpacer(2);
  celdas->AddSpacer(2);

  etiqueta("Sucursal:");
  cbSucursal = CreaLista(m, kIdSucursal, 200);
  std::vector<wxString> nombres = {"<CONSOLIDADO>"};
  // ids_ must grow in step with nombres, starting with the 0 of "<CONSOLIDADO>": with branches 3
  // and 7 it ends as {0, 3, 7}, and list position 2 means branch 7.
  ids_ = {0};
  for (const auto& [id, s] : gSucursales) {
    nombres.push_back(s.nombre.Wx());
    ids_.push_back(id);
  }
  LlenaLista(cbSucursal, nombres);
  ListaAlContenido(cbSucursal);
  // The login branch, found by its id: a name written another way never
  // turns the transfer into one of every branch.
  const auto login = std::find(ids_.begin() + 1, ids_.end(), gSucursalId);
  // The search starts one past "<CONSOLIDADO>", but the position is counted from begin(), so it
  // matches the list: in {0, 3, 7} a login branch of 7 selects entry 2.
  if (login != ids_.end())
    cbSucursal->SetSelection(static_cast<int>(login - ids_.begin()));
  else
    MuestraEnLista(cbSucursal, gNombreSucursal);
  // Set by hand because selecting an entry from code raises no wxEVT_COMBOBOX: OnSucursal runs
  // only when the user picks a branch.
  sucursalId_ = gSucursalId;
  celdas->Add(cbSucursal, 0, wxALL | wxALIGN_CENTER_VERTICAL, 2);

  etiqueta("De la Cuenta:");
  cuentaDe = new CajaCuenta(m, kIdCuentaDe, kIdBuscarDe);
  celdas->Add(cuentaDe, 0, wxALL | wxALIGN_CENTER_VERTICAL, 2);
  etiqueta("A la Cuenta:");
  cuentaA = new CajaCuenta(m, kIdCuentaA, kIdBuscarA);
  celdas->Add(cuentaA, 0, wxALL | wxALIGN_CENTER_VERTICAL, 2);
  for (CajaCuenta* c : {cuentaDe, cuentaA}) c->lista->SetBackgroundColour(kColorCaptura);

  celdas->AddSpacer(2);
  celdas->AddSpacer(2);
  caja->Add(celdas, 0, wxALL, 2);
  raiz->Add(caja, 0, wxALL, 5);
  SetSizer(raiz);
  AjustaAPantalla(this);
  CentreOnParent(wxBOTH);

  // wxEVT_TOOL and wxEVT_MENU are the same event type in wxWidgets, so this one binding serves
  // both the toolbar button and the F10 accelerator, which sends a menu command with the same id.
  Bind(wxEVT_TOOL, &dlgTraspasaSaldos::OnGuardar, this, kIdGuardar);
  wxAcceleratorEntry f10(wxACCEL_NORMAL, WXK_F10, kIdGuardar);
  SetAcceleratorTable(wxAcceleratorTable(1, &f10));
  cbSucursal->Bind(wxEVT_COMBOBOX, &dlgTraspasaSaldos::OnSucursal, this);
  // The account lists' handlers only write to the trace; nothing is kept here that could differ
  // from what the list shows when saving.
  cuentaDe->lista->Bind(wxEVT_COMBOBOX,
                        [this](wxCommandEvent&) { TraceLine("Cuenta Inicial " + Cuenta(cuentaDe)); });
  cuentaA->lista->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) { TraceLine("Cuenta Final " + Cuenta(cuentaA)); });
}

// Takes the text up to the first space, so "1101 Caja" gives "1101". A text without a space is
// returned whole, and an empty list gives "", which OnGuardar relies on to detect a missing
// choice.
std::string dlgTraspasaSaldos::Cuenta(const CajaCuenta* caja) {
  return ToLatin1(caja->lista->GetValue().BeforeFirst(' '));
}

void dlgTraspasaSaldos::OnSucursal(wxCommandEvent&) {
  TraceLine("Sucursal");
  const int elegida = cbSucursal->GetSelection();
  // The position picks the id from ids_: 2 in {0, 3, 7} gives 7. No selection (-1) or a position
  // past the end gives 0.
  sucursalId_ = elegida >= 0 && static_cast<size_t>(elegida) < ids_.size() ? ids_[static_cast<size_t>(elegida)] : 0;
  if (sucursalId_ != 0) TraceLine("Sucursal " + std::to_string(sucursalId_));
}

void dlgTraspasaSaldos::OnGuardar(wxCommandEvent&) {
  TraceLine("Traspasando saldos");
  const std::string de = Cuenta(cuentaDe);
  const std::string a = Cuenta(cuentaA);
  if (de.empty()) return Error(this, "Seleccione la cuenta de la que se traspasa el saldo.");
  if (a.empty()) return Error(this, "Seleccione la cuenta a la que se traspasa el saldo.");
  // Only the numbers are compared, as they are what the server receives. Both are known to be
  // non-empty by now, so two blank lists get the "Seleccione" message and not this one.
  if (de == a)
    return Error(this, wxString::FromUTF8("La cuenta de origen y la de destino son la misma (") + FromLatin1(de) +
                           "): elija dos cuentas distintas.");

  const wxString sucursal = sucursalId_ == 0 ? wxString("en cada sucursal (<CONSOLIDADO>)")
                                             : "en la sucursal " + cbSucursal->GetValue();
  const wxString pregunta = wxString::FromUTF8("¿Traspasar el saldo de la cuenta ") + Mostrada(cuentaDe) +
                            "\na la cuenta " + Mostrada(cuentaA) + "\n" + sucursal + "?";
  // Closing the box or answering No leaves here, before any transaction has been opened.
  if (wxMessageBox(pregunta, "Pregunta", wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION, this) != wxYES) return;

  // The commit is inside the try, so an AppError from it is rolled back and shown just like one
  // from the call. The early return keeps the window open; the success box and the closing are
  // reached only after the commit.
  try {
    BeginTransaction();
    ExecWriteOnly(Sql("select ptraspasasaldos(%i,'%s','%s');", sucursalId_, de, a), Echo::Bare);
    CommitTransaction();
  } catch (const AppError& e) {
    RollbackTransaction();
    return Error(this, e.Message());
  }
  wxMessageBox("Registro Exitoso", wxString::FromUTF8("Información"), wxOK | wxICON_INFORMATION, this);
  CierraVentana(this);
}
