// "Productos de prestamos": the loan products of the cache gProductosa in
// key order (active and inactive), the way in to the product editor for a
// new product or the chosen one, and the deletion of a product.
//
// Commands read the key in the chosen row when they run. Every refill
// shows exactly the products of the cache and clears the choice. A product
// the server refuses to delete (one with loans or credit lines) keeps its
// row and its cache entry.
#pragma once

#include <string>

#include "shell/lista_productos.h"

class dlgProductoaGrid : public ListaProductos {
 public:
  explicit dlgProductoaGrid(wxWindow* parent);

  // Shows gProductosa: "Producto", "Descripción", "ACTIVO" or "BAJA".
  void LlenaGrid();

  void OnEliminar(wxCommandEvent& event);
  void OnGridCellLeftDClick(wxGridEvent& event);

 private:
  // Opens the editor on the product with key `clave` ("" for a new one).
  void AbreEditor(const std::string& clave) override;
};
