/*
 * Shows the savings products of the cache gProductosp in a four-column grid and leads to the
 * editor and to deletion. FillGrid reloads the cache and passes to PintaGrid, which draws from the
 * cache alone. Closing the editor goes back through FillGrid, while a completed deletion drops the
 * entry from the cache and only repaints.
 */
#include "dlgproductopgrid.h"

#include <wx/grid.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/toolbar.h>

#include "data/catalogues.h"
#include "data/db.h"
#include "data/records/productop.h"
#include "data/text.h"
#include "dlgproductop.h"
#include "members/formulario.h"
#include "members/iconos_expedientes.h"
#include "shell/controles.h"
#include "shell/iconos.h"
#include "shell/lista_productos.h"

namespace {

wxString U(const char* utf8) { return wxString::FromUTF8(utf8); }

}  // namespace

dlgProductopGrid::dlgProductopGrid(wxWindow* parent)
    : ListaProductos(parent, U("Productos de captación"), 31) {
  auto* raiz = new wxBoxSizer(wxVERTICAL);
  barra = CreaBarra(this);
  barra->AddTool(kIdNuevo, "Nuevo", HerramientaNuevo(), "Nuevo");
  barra->AddTool(kIdEditar, "Editar", IconoEditar(), "Editar");
  barra->AddTool(kIdEliminar, "Eliminar", HerramientaBorrar(), "Eliminar");
  barra->Realize();
  raiz->Add(barra, 0, wxEXPAND);

  grid = CreaGridLista(this, wxSize(730, 400),
                       {{"Producto", 100}, {"Clasificación", 200}, {"Descripción", 300}, {"Estatus", 100}});
  raiz->Add(grid, 1, wxEXPAND);
  SetSizer(raiz);
  Fit();
  SetMinSize(GetSize());
  Centre();

  EnlazaComandos();
  Bind(wxEVT_MENU, &dlgProductopGrid::OnEliminar, this, kIdEliminar);
  grid->Bind(wxEVT_GRID_CELL_LEFT_DCLICK, &dlgProductopGrid::OnCellDoubleClick, this);
  FillGrid();
  grid->SetFocus();
}

void dlgProductopGrid::FillGrid() {
  // A failed load is recognised by the growth of gCatalogosFallidos: 2 entries before and 3 after
  // mean this load failed, and back() is its message. Failures already in the list don't raise the
  // box.
  const size_t antes = gCatalogosFallidos.size();
  LoadProductosP();
  const bool fallo = gCatalogosFallidos.size() > antes;
  PintaGrid();
  if (fallo)
    wxMessageBox(U("No se pudo leer la lista de productos:\n") + gCatalogosFallidos.back(), "Error",
                 wxOK | wxICON_ERROR, this);
}

void dlgProductopGrid::PintaGrid() {
  TraceLine("Llena Grid");
  grid->BeginBatch();
  VaciaGridLista(grid);
  // The old rows are gone, so a kept index could point at a different product.
  fila = -1;
  grid->AppendRows(static_cast<int>(gProductosp.size()));
  int i = 0;
  for (const auto& e : gProductosp) {
    const Productop& p = e.second;
    grid->SetCellValue(i, kColProducto, p.clave.Wx());
    TraceLine("ClasificacionProductoID == " + std::to_string(p.clasificacionproductoid));
    grid->SetCellValue(i, kColClasificacion, Descripcion(gClasificacionesProducto, p.clasificacionproductoid));
    grid->SetCellValue(i, kColDescripcion, p.descripcion.Wx());
    grid->SetCellValue(i, kColEstatus, p.activo ? "ACTIVO" : "BAJA");
    ++i;
  }
  grid->EndBatch();
  grid->ForceRefresh();
}

void dlgProductopGrid::AbreEditor(const std::string& clave) {
  // The editor takes the product's position in the cache's key order.
  int posicion = -1;
  // The position is looked up just before opening because it shifts when the cache changes. If the
  // lookup fails, the list is reloaded and no editor opens.
  if (!PosicionDeProducto(this, gProductosp, clave, &posicion)) {
    FillGrid();
    return;
  }
  {
    dlgProductop d(this, posicion);
    d.ShowModal();
  }
  FillGrid();
}

void dlgProductopGrid::OnCellDoubleClick(wxGridEvent& event) { AbreFila(event.GetRow()); }

void dlgProductopGrid::OnEliminar(wxCommandEvent&) {
  const std::string clave = ProductoElegido();
  // An empty key means no product is chosen, so nothing is asked or deleted.
  if (clave.empty()) return;
  TraceLine("Eliminando la productop--> " + clave);
  wxString nombre = FromLatin1(clave);
  auto it = gProductosp.find(clave);
  // The prompt's name starts as the key and gains the description when the cache has one: "A1"
  // becomes "A1 Ahorro".
  if (it != gProductosp.end()) nombre += " " + it->second.descripcion.Wx();
  if (!EliminaProducto(this, nombre, "Eliminando productop ", wxOK | wxCANCEL | wxICON_ERROR,
                       [&] { Productop::Delete(clave); }))
    return;
  // Reached only once the deletion has gone through, so a refused one leaves the cache entry and
  // its row untouched.
  OlvidaProducto(gProductosp, clave, kTotalProductosP, "Eliminando el Productop ");
  PintaGrid();
}
