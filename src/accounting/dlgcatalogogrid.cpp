#include "dlgcatalogogrid.h"

#include <wx/accel.h>
#include <wx/grid.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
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
#include "shell/help.h"
#include "shell/iconos.h"

namespace {

wxString U(const char* utf8) { return wxString::FromUTF8(utf8); }

void Error(wxWindow* padre, const wxString& texto) {
  wxMessageBox(texto, "Error", wxOK | wxICON_ERROR, padre);
}

// A filter box `ancho` characters wide taking at most `maximo`.
wxTextCtrl* Filtro(wxWindow* padre, int id, int maximo, int ancho) {
  auto* t = new wxTextCtrl(padre, id, "");
  t->SetMaxLength(maximo);
  AnchoFijo(t, ancho);
  return t;
}

}  // namespace

dlgCatalogoGrid::dlgCatalogoGrid(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Cuentas", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER) {
  auto* raiz = new wxBoxSizer(wxVERTICAL);
  barra = new wxToolBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                        wxTB_HORIZONTAL | wxTB_TEXT | wxTB_NODIVIDER | wxTB_FLAT);
  barra->SetToolBitmapSize(wxSize(27, 27));
  barra->AddTool(kIdNuevo, "Nuevo", HerramientaNuevo(), "Nuevo");
  barra->AddTool(kIdEditar, "Editar", IconoEditar(), "Editar");
  barra->AddTool(kIdEliminar, "Eliminar", HerramientaBorrar(), "Eliminar");
  barra->Realize();
  raiz->Add(barra, 0, wxEXPAND);

  auto* filtro = new wxStaticBoxSizer(wxHORIZONTAL, this);
  wxWindow* caja = filtro->GetStaticBox();
  auto etiqueta = [&](const char* t) {
    filtro->Add(new wxStaticText(caja, wxID_ANY, t), 0, wxALL | wxALIGN_CENTER_VERTICAL, 2);
  };
  etiqueta("Cuenta:");
  txtCuenta = Filtro(caja, kIdCuenta, kMaxCuenta, 21);
  filtro->Add(txtCuenta, 0, wxALL | wxALIGN_CENTER_VERTICAL, 2);
  etiqueta("Nombre:");
  txtNombre = Filtro(caja, kIdNombre, kMaxNombre, 41);
  filtro->Add(txtNombre, 0, wxALL | wxALIGN_CENTER_VERTICAL, 2);
  raiz->Add(filtro, 0, wxEXPAND | wxALL, 2);

  grid = CreaGridLista(this, wxSize(800, 400), {{"Cuenta", 200}, {"A", 20}, {"Nombre", 560}});
  raiz->Add(grid, 1, wxEXPAND);
  SetSizer(raiz);

  Bind(wxEVT_MENU, &dlgCatalogoGrid::OnNuevo, this, kIdNuevo);
  Bind(wxEVT_MENU, &dlgCatalogoGrid::OnEditar, this, kIdEditar);
  Bind(wxEVT_MENU, &dlgCatalogoGrid::OnEliminar, this, kIdEliminar);
  Bind(wxEVT_MENU, &dlgCatalogoGrid::OnAyuda, this, kIdAyuda);
  grid->Bind(wxEVT_GRID_CELL_LEFT_CLICK, &dlgCatalogoGrid::OnGridCellLeftClick, this);
  grid->Bind(wxEVT_GRID_CELL_LEFT_DCLICK, &dlgCatalogoGrid::OnGridCellDClick, this);
  Bind(wxEVT_CHAR_HOOK, &dlgCatalogoGrid::OnEnterKey, this);
  AyudaConF1(this, kIdAyuda);

  LlenaGrid();
  // Bound once the list is filled: every keystroke in a filter asks again.
  txtCuenta->Bind(wxEVT_TEXT, &dlgCatalogoGrid::OnFiltroChanged, this);
  txtNombre->Bind(wxEVT_TEXT, &dlgCatalogoGrid::OnFiltroChanged, this);
  AjustaAPantalla(this);
  txtCuenta->SetFocus();
}

bool dlgCatalogoGrid::LlenaGrid() {
  TraceLine("Llena Grid de prestamos");
  // The rows change: no row stays chosen.
  renglon = -1;
  return LlenaGridLista(
      grid, Sql("select * from scatalogogrid('%s', '%s');", txtCuenta->GetValue(), txtNombre->GetValue()), this,
      U("No se pudo leer el catálogo de cuentas."), [](int r, int c) -> wxString {
        if (c == kColCuenta) return FromLatin1(NumeroCuenta(CellText(r, 0)));
        if (c == kColAfectable) return CellInt(r, 1) == 1 ? "*" : " ";
        return CellString(r, c);
      });
}

wxString dlgCatalogoGrid::CuentaElegida() const {
  if (renglon < 0 || renglon >= grid->GetNumberRows()) return wxString();
  return FromLatin1(NumeroCuenta(ToLatin1(grid->GetCellValue(renglon, kColCuenta)).c_str()));
}

wxString dlgCatalogoGrid::Elegida(const char* aviso) {
  TraceLine(std::to_string(renglon));
  const wxString cuenta = CuentaElegida();
  if (cuenta.empty()) wxMessageBox(aviso, "Error", wxOK | wxCANCEL | wxICON_ERROR, this);
  return cuenta;
}

void dlgCatalogoGrid::Edita(const wxString& cuenta, int fila) {
  {
    dlgCatalogo d(this, cuenta, fila);
    d.ShowModal();
  }
  LlenaGrid();
  if (cuenta.empty()) return;
  // The edited account in view again, where the refill put it.
  for (int r = 0; r < grid->GetNumberRows(); ++r)
    if (grid->GetCellValue(r, kColCuenta) == cuenta) {
      grid->MakeCellVisible(r, kColCuenta);
      break;
    }
}

void dlgCatalogoGrid::OnNuevo(wxCommandEvent&) { Edita(wxString(), -1); }

void dlgCatalogoGrid::OnEditar(wxCommandEvent&) {
  const wxString cuenta = Elegida("Seleccione el registro a Editar");
  if (!cuenta.empty()) Edita(cuenta, renglon);
}

void dlgCatalogoGrid::OnGridCellDClick(wxGridEvent& event) {
  const int fila = event.GetRow();
  if (fila < 0 || fila >= grid->GetNumberRows()) return;
  renglon = fila;
  Edita(CuentaElegida(), renglon);
}

void dlgCatalogoGrid::OnEliminar(wxCommandEvent&) {
  const wxString cuenta = Elegida("Seleccione el registro a Eliminar");
  if (cuenta.empty()) return;
  const int fila = renglon;
  const std::string numero = ToLatin1(cuenta);
  TraceLine("Borrra la cuenta--> " + numero);
  const wxString pregunta = "Esta Usted Seguro de Borrar la Cuenta Contable " + cuenta + " " +
                            grid->GetCellValue(fila, kColNombre) + " ?";
  if (wxMessageBox(pregunta, "Borrar", wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION, this) != wxYES) return;
  TraceLine("Borrando cuenta ");
  try {
    Catalogo c;
    c.SetCuenta(numero);
    c.Delete();
  } catch (const AppError& e) {
    ClearResult();
    RollbackTransaction();
    Error(this, e.Message());
    return;
  }
  // Out of the cache every other window reads the chart from, and out of
  // its count.
  auto it = gCatalogo.find(ClaveCatalogo(numero.c_str()));
  if (it != gCatalogo.end()) {
    TraceLine("Borrando la cuenta " + std::string(it->second.cuenta.c_str()));
    gCatalogo.erase(it);
    TraceLine("borre de map ok");
    --gTotalesCatalogo[kTotalCatalogo];
  }
  grid->DeleteRows(fila, 1);
  grid->ClearSelection();
  renglon = -1;
  grid->ForceRefresh();
}

void dlgCatalogoGrid::OnAyuda(wxCommandEvent&) { ShowHelpSection(601); }

void dlgCatalogoGrid::OnFiltroChanged(wxCommandEvent&) { LlenaGrid(); }

void dlgCatalogoGrid::OnGridCellLeftClick(wxGridEvent& event) {
  renglon = event.GetRow();
  event.Skip();
}

void dlgCatalogoGrid::OnEnterKey(wxKeyEvent& event) {
  if (event.GetKeyCode() == WXK_RETURN || event.GetKeyCode() == WXK_NUMPAD_ENTER) TraceLine("return presionado");
  event.Skip();
}
