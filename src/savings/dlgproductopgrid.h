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
#include <wx/dialog.h>

class wxGrid;
class wxGridEvent;
class wxKeyEvent;
class wxToolBar;

class dlgProductopGrid : public wxDialog {
 public:
  explicit dlgProductopGrid(wxWindow* parent);

  enum { kIdNuevo = 0, kIdEditar = 1, kIdEliminar = 2, kIdAyuda = 4 };
  enum { kColProducto = 0, kColClasificacion, kColDescripcion, kColEstatus };

  wxToolBar* barra = nullptr;
  wxGrid* grid = nullptr;
  int fila = -1;  // the row of the last cell click; -1: none

  // Reloads gProductosp from the server and shows it. A failed read shows
  // the "Error" box and leaves the list empty.
  void FillGrid();
  // Shows gProductosp as it is and clears the choice.
  void PintaGrid();
  // The product key in the chosen row ("" when no row is chosen).
  std::string ProductoElegido() const;

  void OnNuevo(wxCommandEvent& event);
  void OnEditar(wxCommandEvent& event);
  void OnEliminar(wxCommandEvent& event);
  void OnAyuda(wxCommandEvent& event);
  void OnGridCellLeftClick(wxGridEvent& event);
  void OnCellDoubleClick(wxGridEvent& event);
  void OnKeyDown(wxKeyEvent& event);

 private:
  // Opens the editor on the product with key `clave` ("" for a new one),
  // then fills the list again.
  void AbreEditor(const std::string& clave);
};
