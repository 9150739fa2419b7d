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
#include <wx/dialog.h>

class wxGrid;
class wxGridEvent;
class wxKeyEvent;
class wxToolBar;

class dlgProductoaGrid : public wxDialog {
 public:
  explicit dlgProductoaGrid(wxWindow* parent);

  enum { kIdNuevo = 0, kIdEditar = 1, kIdEliminar = 2, kIdAyuda = 4 };

  wxToolBar* barra = nullptr;
  wxGrid* grid = nullptr;
  int fila = -1;  // the row of the last cell click; -1: none

  // Shows gProductosa: "Producto", "Descripción", "ACTIVO" or "BAJA".
  void LlenaGrid();
  // The product key in the chosen row ("" when no row is chosen).
  std::string ProductoElegido() const;

  void OnNuevo(wxCommandEvent& event);
  void OnEditar(wxCommandEvent& event);
  void OnEliminar(wxCommandEvent& event);
  void OnAyuda(wxCommandEvent& event);
  void OnGridCellLeftClick(wxGridEvent& event);
  void OnGridCellLeftDClick(wxGridEvent& event);
  void OnKeyDown(wxKeyEvent& event);

 private:
  // Opens the editor on the product with key `clave` ("" for a new one).
  void AbreEditor(const std::string& clave);
};
