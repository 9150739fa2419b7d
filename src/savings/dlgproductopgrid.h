// "Productos de captación": the savings and investment products, read
// again from the server on every fill (the cache gProductosp), the way in
// to the product editor for a new product or the chosen one, and the
// deletion of a product.
//
// Every fill shows exactly the products of the cache and clears the
// choice. Commands read the key in the chosen row when they run. A product
// the server refuses to delete (one with contracts) keeps its row and its
// cache entry.
#pragma once

#include <string>

#include "shell/lista_productos.h"

class dlgProductopGrid : public ListaProductos {
 public:
  explicit dlgProductopGrid(wxWindow* parent);

  enum { kColProducto = 0, kColClasificacion, kColDescripcion, kColEstatus };

  // Reloads gProductosp from the server and shows it. A failed read shows
  // the "Error" box and leaves the list empty.
  void FillGrid();
  // Shows gProductosp as it is and clears the choice.
  void PintaGrid();

  void OnEliminar(wxCommandEvent& event);
  void OnCellDoubleClick(wxGridEvent& event);

 private:
  // Opens the editor on the product with key `clave` ("" for a new one),
  // then fills the list again.
  void AbreEditor(const std::string& clave) override;
};
