#include "dlgproveedorgrid.h"

#include <wx/grid.h>
#include <wx/msgdlg.h>
#include <wx/odcombo.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

#include <algorithm>
#include <string>

#include "accounting/dlgproveedor.h"
#include "data/db.h"
#include "data/text.h"
#include "members/iconos_expedientes.h"
#include "members/listas.h"
#include "shell/controles.h"
#include "shell/help.h"
#include "shell/iconos.h"

namespace {

wxString U(const char* utf8) { return wxString::FromUTF8(utf8); }

// A filter box `ancho` characters wide taking at most `maximo`.
wxTextCtrl* Filtro(wxWindow* padre, int id, int maximo, int ancho) {
  auto* t = new wxTextCtrl(padre, id, "");
  t->SetMaxLength(maximo);
  AnchoFijo(t, ancho);
  return t;
}

}  // namespace

dlgProveedorGrid::dlgProveedorGrid(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Proveedores", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER) {
  auto* raiz = new wxBoxSizer(wxVERTICAL);
  barra = new wxToolBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                        wxTB_HORIZONTAL | wxTB_TEXT | wxTB_NODIVIDER | wxTB_FLAT);
  barra->SetToolBitmapSize(wxSize(27, 27));
  barra->AddTool(kIdNuevo, "Nuevo", HerramientaNuevo(), "Nuevo");
  barra->AddSeparator();
  barra->AddTool(kIdEditar, "Editar", IconoEditar(), "Editar");
  barra->AddSeparator();
  barra->Realize();
  raiz->Add(barra, 0, wxEXPAND);

  auto* filtro = new wxStaticBoxSizer(wxHORIZONTAL, this);
  wxWindow* caja = filtro->GetStaticBox();
  auto etiqueta = [&](const char* t) {
    filtro->Add(new wxStaticText(caja, wxID_ANY, t), 0, wxALL | wxALIGN_CENTER_VERTICAL, 2);
  };
  etiqueta("Clave:");
  txtClave = Filtro(caja, kIdClave, kMaxClave, 21);
  filtro->Add(txtClave, 0, wxALL | wxALIGN_CENTER_VERTICAL, 2);
  etiqueta("Razon Social:");
  txtRazonSocial = Filtro(caja, kIdRazonSocial, kMaxRazonSocial, 41);
  filtro->Add(txtRazonSocial, 0, wxALL | wxALIGN_CENTER_VERTICAL, 2);
  etiqueta("Tipo:");
  cbTipo = CreaLista(caja, kIdTipo, 200, false, wxNullColour);
  LlenaLista(cbTipo, {"0 = Prov de compras", "1 = Prov de Gastos", "2 = Prov de los 2"});
  cbTipo->SetSelection(0);
  filtro->Add(cbTipo, 0, wxALL | wxALIGN_CENTER_VERTICAL, 2);
  raiz->Add(filtro, 0, wxEXPAND | wxALL, 2);

  grid = CreaGridLista(this, wxSize(630, 400), {{"ID", 0}, {"Clave", 150}, {"Razon Social", 450}});
  // The id is what Editar reads; nobody needs to see it.
  grid->HideCol(kColId);
  raiz->Add(grid, 1, wxEXPAND);
  SetSizer(raiz);

  Bind(wxEVT_MENU, &dlgProveedorGrid::OnNuevo, this, kIdNuevo);
  Bind(wxEVT_MENU, &dlgProveedorGrid::OnEditar, this, kIdEditar);
  Bind(wxEVT_MENU, &dlgProveedorGrid::OnAyuda, this, kIdAyuda);
  grid->Bind(wxEVT_GRID_CELL_LEFT_CLICK, &dlgProveedorGrid::OnGridCellLeftClick, this);
  grid->Bind(wxEVT_GRID_CELL_LEFT_DCLICK, &dlgProveedorGrid::OnGridCellDClick, this);
  Bind(wxEVT_CHAR_HOOK, &dlgProveedorGrid::OnEnterKey, this);
  AyudaConF1(this, kIdAyuda);

  LlenaGrid();
  // Bound once the list is filled: every keystroke in a filter, and every
  // type chosen, asks again.
  txtClave->Bind(wxEVT_TEXT, &dlgProveedorGrid::OnFiltroChanged, this);
  txtRazonSocial->Bind(wxEVT_TEXT, &dlgProveedorGrid::OnFiltroChanged, this);
  cbTipo->Bind(wxEVT_COMBOBOX, &dlgProveedorGrid::OnFiltroChanged, this);
  AjustaAPantalla(this);
  grid->SetFocus();
}

bool dlgProveedorGrid::LlenaGrid() {
  TraceLine("Llena Grid de prestamos");
  // The rows change: no row stays chosen.
  renglon = -1;
  const int tipo = std::max(0, cbTipo->GetSelection());
  return LlenaGridLista(grid,
                        Sql("select * from sproveedorgrid('%s', '%s', %i);", txtClave->GetValue(),
                            txtRazonSocial->GetValue(), tipo),
                        this, U("No se pudo leer la lista de proveedores."));
}

long dlgProveedorGrid::ProveedorElegido() const {
  if (renglon < 0 || renglon >= grid->GetNumberRows()) return 0;
  long id = 0;
  if (!grid->GetCellValue(renglon, kColId).ToLong(&id)) return 0;
  return id;
}

void dlgProveedorGrid::Edita(long id) {
  {
    dlgProveedor d(this, id);
    d.ShowModal();
  }
  LlenaGrid();
  if (id <= 0) return;
  // The edited supplier in view again, where the refill put it.
  const wxString buscado = wxString::Format("%ld", id);
  for (int r = 0; r < grid->GetNumberRows(); ++r)
    if (grid->GetCellValue(r, kColId) == buscado) {
      grid->MakeCellVisible(r, kColClave);
      break;
    }
}

void dlgProveedorGrid::OnNuevo(wxCommandEvent&) { Edita(-1); }

void dlgProveedorGrid::OnEditar(wxCommandEvent&) {
  const long id = ProveedorElegido();
  TraceLine(std::to_string(id));
  if (id <= 0) {
    wxMessageBox("Seleccione el registro a Editar", "Error", wxOK | wxCANCEL | wxICON_ERROR, this);
    return;
  }
  Edita(id);
}

void dlgProveedorGrid::OnGridCellDClick(wxGridEvent& event) {
  const int fila = event.GetRow();
  if (fila < 0 || fila >= grid->GetNumberRows()) return;
  renglon = fila;
  wxCommandEvent editar(wxEVT_MENU, kIdEditar);
  OnEditar(editar);
}

void dlgProveedorGrid::OnAyuda(wxCommandEvent&) { ShowHelpSection(21); }

void dlgProveedorGrid::OnFiltroChanged(wxCommandEvent&) { LlenaGrid(); }

void dlgProveedorGrid::OnGridCellLeftClick(wxGridEvent& event) {
  renglon = event.GetRow();
  event.Skip();
}

void dlgProveedorGrid::OnEnterKey(wxKeyEvent& event) {
  if (event.GetKeyCode() == WXK_RETURN || event.GetKeyCode() == WXK_NUMPAD_ENTER) TraceLine("return presionado");
  event.Skip();
}
