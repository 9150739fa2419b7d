/*
 * Lists the cached loan products and routes the toolbar and a double click to the editor or to
 * deletion. The constructor builds toolbar and grid, fills the grid and only then binds the
 * events. Opening the editor or deleting a product ends in LlenaGrid, which rebuilds the rows from
 * gProductosa.
 */
#include "dlgproductoagrid.h"

#include <wx/grid.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/toolbar.h>

#include "data/catalogues.h"
#include "data/db.h"
#include "data/text.h"
#include "dlgproductoa.h"
#include "members/iconos_expedientes.h"
#include "shell/controles.h"
#include "shell/iconos.h"
#include "shell/lista_productos.h"

namespace {

// These positions follow the order of the column list given to CreaGridLista; reorder both
// together.
enum { kColProducto = 0, kColDescripcion, kColEstatus };

}  // namespace

dlgProductoaGrid::dlgProductoaGrid(wxWindow* parent)
    : ListaProductos(parent, "Productos de prestamos", 51) {
  auto* raiz = new wxBoxSizer(wxVERTICAL);
  barra = CreaBarra(this);
  barra->AddTool(kIdNuevo, "Nuevo", HerramientaNuevo(), "Nuevo");
  barra->AddSeparator();
  barra->AddTool(kIdEditar, "Editar", IconoEditar(), "Editar");
  barra->AddSeparator();
  barra->AddTool(kIdEliminar, "Eliminar", HerramientaBorrar(), "Eliminar");
  barra->Realize();
  raiz->Add(barra, 0, wxEXPAND);

  grid = CreaGridLista(this, wxSize(680, 400), {{"Producto", 100}, {"Descripción", 450}, {"Estatus", 100}});
  raiz->Add(grid, 1, wxEXPAND);
  SetSizer(raiz);
  LlenaGrid();
  Fit();
  SetMinSize(GetSize());
  Centre();

  EnlazaComandos();
  Bind(wxEVT_MENU, &dlgProductoaGrid::OnEliminar, this, kIdEliminar);
  grid->Bind(wxEVT_GRID_CELL_LEFT_DCLICK, &dlgProductoaGrid::OnGridCellLeftDClick, this);
  grid->SetFocus();
}

void dlgProductoaGrid::LlenaGrid() {
  TraceLine("Llena Grid");
  grid->BeginBatch();
  VaciaGridLista(grid);
  fila = -1;
  // SetCellValue needs existing rows, so one per cached product is appended before the loop
  // writes.
  grid->AppendRows(static_cast<int>(gProductosa.size()));
  int i = 0;
  for (const auto& e : gProductosa) {
    grid->SetCellValue(i, kColProducto, e.second.clave.Wx());
    grid->SetCellValue(i, kColDescripcion, e.second.descripcion.Wx());
    grid->SetCellValue(i, kColEstatus, e.second.activo ? "ACTIVO" : "BAJA");
    ++i;
  }
  grid->EndBatch();
  grid->ForceRefresh();
}

void dlgProductoaGrid::AbreEditor(const std::string& clave) {
  // The editor takes the product's position in the cache's key order.
  int posicion = -1;
  // When no position can be given for the key, the refill brings the rows back in line with the
  // cache.
  if (!PosicionDeProducto(this, gProductosa, clave, &posicion)) {
    LlenaGrid();
    return;
  }
  {
    dlgProductoa d(this, posicion);
    d.ShowModal();
  }
  // Refilled however the editor was closed, which also clears the choice.
  LlenaGrid();
}

void dlgProductoaGrid::OnGridCellLeftDClick(wxGridEvent& event) { AbreFila(event.GetRow()); }

void dlgProductoaGrid::OnEliminar(wxCommandEvent&) {
  const std::string clave = ProductoElegido();
  if (clave.empty()) return;
  TraceLine("Eliminando la productoa--> " + clave);
  if (!EliminaProducto(this, FromLatin1(clave), "Eliminando productoa ", wxOK | wxICON_ERROR,
                       [&] { Productoa::Delete(clave); }))
    return;
  // Reached only after EliminaProducto reports success, so a refused deletion leaves cache and
  // rows alone.
  OlvidaProducto(gProductosa, clave, kTotalProductosA, "Eliminando el Productoa ");
  LlenaGrid();
}
