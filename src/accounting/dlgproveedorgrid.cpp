/*
 * Builds the supplier list with its filters, fills it from sproveedorgrid and opens the supplier
 * editor from it. The new and edit commands both end in Edita, which shows the editor modally and
 * then reads the list again, whatever the editor's result. LlenaGrid reads all three filter
 * controls, so they have to exist before the first fill.
 */
#include "dlgproveedorgrid.h"

#include <wx/grid.h>
#include <wx/msgdlg.h>
#include <wx/odcombo.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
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
#include "shell/iconos.h"

dlgProveedorGrid::dlgProveedorGrid(wxWindow* parent) : ListaFiltrada(parent, "Proveedores", 21) {
  auto* raiz = new wxBoxSizer(wxVERTICAL);
  CreaBarraLista();
  barra->AddTool(kIdNuevo, "Nuevo", HerramientaNuevo(), "Nuevo");
  barra->AddSeparator();
  barra->AddTool(kIdEditar, "Editar", IconoEditar(), "Editar");
  barra->AddSeparator();
  barra->Realize();
  raiz->Add(barra, 0, wxEXPAND);

  auto* filtro = new wxStaticBoxSizer(wxHORIZONTAL, this);
  txtClave = AgregaFiltro(filtro, "Clave:", kIdClave, kMaxClave, 21);
  txtRazonSocial = AgregaFiltro(filtro, "Razon Social:", kIdRazonSocial, kMaxRazonSocial, 41);
  Etiqueta(filtro, "Tipo:");
  cbTipo = CreaLista(filtro->GetStaticBox(), kIdTipo, 200, false, wxNullColour);
  // LlenaGrid sends an entry's position as the type, so the entries must stay in the order of
  // their numbers.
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
  EnlazaLista(kIdAyuda);
  // The type chosen asks again too.
  cbTipo->Bind(wxEVT_COMBOBOX, &dlgProveedorGrid::OnFiltroChanged, this);
  AbreLista({txtClave, txtRazonSocial});
  grid->SetFocus();
}

bool dlgProveedorGrid::LlenaGrid() {
  // With nothing selected GetSelection gives -1, which becomes type 0; choosing the third entry
  // sends 2.
  const int tipo = std::max(0, cbTipo->GetSelection());
  return Llena(Sql("select * from sproveedorgrid('%s', '%s', %i);", txtClave->GetValue(), txtRazonSocial->GetValue(),
                   tipo),
               wxString::FromUTF8("No se pudo leer la lista de proveedores."));
}

long dlgProveedorGrid::ProveedorElegido() const {
  // A row outside the grid's present rows, or an id cell that is not a whole number, gives 0,
  // which OnEditar refuses.
  if (renglon < 0 || renglon >= grid->GetNumberRows()) return 0;
  long id = 0;
  if (!grid->GetCellValue(renglon, kColId).ToLong(&id)) return 0;
  return id;
}

void dlgProveedorGrid::Edita(long id) {
  {
    // The inner block destroys the dialog before the list is read again.
    dlgProveedor d(this, id);
    d.ShowModal();
  }
  LlenaGrid();
  // A new supplier comes in as -1, so there is no id to look for after the refill.
  if (id <= 0) return;
  // The edited supplier in view again, where the refill put it.
  MuestraFila(kColId, wxString::Format("%ld", id), kColClave);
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

void dlgProveedorGrid::AbreElegido() {
  // The event only satisfies the handler's signature; OnEditar checks the chosen row itself.
  wxCommandEvent editar(wxEVT_MENU, kIdEditar);
  OnEditar(editar);
}
