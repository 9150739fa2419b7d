/*
 * Lists the ledger accounts that match a number and a name, and opens dlgCatalogo on them or
 * deletes them. New, edit and AbreElegido all end in Edita, which refills the grid once the dialog
 * closes. They share renglon, the chosen row, which CuentaElegida turns into an account number. A
 * deletion goes to the server first, then to gCatalogo and its count, and last to the grid.
 */
#include "dlgcatalogogrid.h"

#include <wx/grid.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

#include <string>

#include "accounting/dlgcatalogo.h"
#include "data/catalogues.h"
#include "data/db.h"
#include "data/records/catalogo.h"
#include "data/text.h"
#include "members/iconos_expedientes.h"
#include "shell/controles.h"
#include "shell/iconos.h"

namespace {

wxString U(const char* utf8) { return wxString::FromUTF8(utf8); }

void Error(wxWindow* padre, const wxString& texto) {
  wxMessageBox(texto, "Error", wxOK | wxICON_ERROR, padre);
}

}  // namespace

dlgCatalogoGrid::dlgCatalogoGrid(wxWindow* parent) : ListaFiltrada(parent, "Cuentas", 601) {
  auto* raiz = new wxBoxSizer(wxVERTICAL);
  CreaBarraLista();
  barra->AddTool(kIdNuevo, "Nuevo", HerramientaNuevo(), "Nuevo");
  barra->AddTool(kIdEditar, "Editar", IconoEditar(), "Editar");
  barra->AddTool(kIdEliminar, "Eliminar", HerramientaBorrar(), "Eliminar");
  barra->Realize();
  raiz->Add(barra, 0, wxEXPAND);

  auto* filtro = new wxStaticBoxSizer(wxHORIZONTAL, this);
  txtCuenta = AgregaFiltro(filtro, "Cuenta:", kIdCuenta, kMaxCuenta, 21);
  txtNombre = AgregaFiltro(filtro, "Nombre:", kIdNombre, kMaxNombre, 41);
  raiz->Add(filtro, 0, wxEXPAND | wxALL, 2);

  grid = CreaGridLista(this, wxSize(800, 400), {{"Cuenta", 200}, {"A", 20}, {"Nombre", 560}});
  raiz->Add(grid, 1, wxEXPAND);
  SetSizer(raiz);

  Bind(wxEVT_MENU, &dlgCatalogoGrid::OnNuevo, this, kIdNuevo);
  Bind(wxEVT_MENU, &dlgCatalogoGrid::OnEditar, this, kIdEditar);
  Bind(wxEVT_MENU, &dlgCatalogoGrid::OnEliminar, this, kIdEliminar);
  EnlazaLista(kIdAyuda);
  AbreLista({txtCuenta, txtNombre});
  txtCuenta->SetFocus();
}

bool dlgCatalogoGrid::LlenaGrid() {
  // The lambda is asked for one cell at a time and reads the result of this query. The account
  // number is reformatted and a 1 in the second column becomes an asterisk; the name passes as it
  // comes.
  return Llena(Sql("select * from scatalogogrid('%s', '%s');", txtCuenta->GetValue(), txtNombre->GetValue()),
               U("No se pudo leer el catálogo de cuentas."), [](int r, int c) -> wxString {
                 if (c == kColCuenta) return FromLatin1(NumeroCuenta(CellText(r, 0)));
                 if (c == kColAfectable) return CellInt(r, 1) == 1 ? "*" : " ";
                 return CellString(r, c);
               });
}

wxString dlgCatalogoGrid::CuentaElegida() const {
  // The row can be -1, as after a deletion, or lie past the end of a shorter list; both give an
  // empty number.
  if (renglon < 0 || renglon >= grid->GetNumberRows()) return wxString();
  return FromLatin1(NumeroCuenta(ToLatin1(grid->GetCellValue(renglon, kColCuenta)).c_str()));
}

wxString dlgCatalogoGrid::Elegida(const char* aviso) {
  TraceLine(std::to_string(renglon));
  const wxString cuenta = CuentaElegida();
  // The notice is given here, so callers need only stop on an empty number.
  if (cuenta.empty()) wxMessageBox(aviso, "Error", wxOK | wxCANCEL | wxICON_ERROR, this);
  return cuenta;
}

// The inner block destroys the dialog before the refill, which runs whether or not anything was
// saved.
void dlgCatalogoGrid::Edita(const wxString& cuenta, int fila) {
  {
    dlgCatalogo d(this, cuenta, fila);
    d.ShowModal();
  }
  LlenaGrid();
  // For a new account this window does not know the number typed in the dialog, so there is no row
  // to look for.
  if (cuenta.empty()) return;
  // The edited account in view again, where the refill put it.
  MuestraFila(kColCuenta, cuenta, kColCuenta);
}

void dlgCatalogoGrid::OnNuevo(wxCommandEvent&) { Edita(wxString(), -1); }

void dlgCatalogoGrid::OnEditar(wxCommandEvent&) {
  const wxString cuenta = Elegida("Seleccione el registro a Editar");
  if (!cuenta.empty()) Edita(cuenta, renglon);
}

void dlgCatalogoGrid::AbreElegido() { Edita(CuentaElegida(), renglon); }

void dlgCatalogoGrid::OnEliminar(wxCommandEvent&) {
  const wxString cuenta = Elegida("Seleccione el registro a Eliminar");
  if (cuenta.empty()) return;
  // The row is held for the whole deletion, so the name in the question and the line removed at
  // the end belong together.
  const int fila = renglon;
  const std::string numero = ToLatin1(cuenta);
  TraceLine("Borrra la cuenta--> " + numero);
  const wxString pregunta = "Esta Usted Seguro de Borrar la Cuenta Contable " + cuenta + " " +
                            grid->GetCellValue(fila, kColNombre) + " ?";
  // No is the default button: pressing Enter by reflex keeps the account.
  if (wxMessageBox(pregunta, "Borrar", wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION, this) != wxYES) return;
  TraceLine("Borrando cuenta ");
  try {
    // A record holding only the number is enough for the deletion.
    Catalogo c;
    c.SetCuenta(numero);
    c.Delete();
  } catch (const AppError& e) {
    ClearResult();
    RollbackTransaction();
    Error(this, e.Message());
    // When the server refuses, the cache, its count and the grid all stay as they were.
    return;
  }
  // Out of the cache every other window reads the chart from, and out of
  // its count.
  auto it = gCatalogo.find(ClaveCatalogo(numero.c_str()));
  // The cache may lack the account, for example one added by another user; the count then stays
  // too. The trace reads the entry before erase destroys it.
  if (it != gCatalogo.end()) {
    TraceLine("Borrando la cuenta " + std::string(it->second.cuenta.c_str()));
    gCatalogo.erase(it);
    TraceLine("borre de map ok");
    --gTotalesCatalogo[kTotalCatalogo];
  }
  grid->DeleteRows(fila, 1);
  grid->ClearSelection();
  // The rows below move up: after deleting row 5, the former row 6 is row 5. Keeping the old
  // number would aim the next edit or deletion at an account the user never chose.
  renglon = -1;
  grid->ForceRefresh();
}
