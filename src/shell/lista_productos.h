// What the lists of savings and loan products share: the window with its
// toolbar commands, grid and F1 help, the key in the chosen row, a
// product's place in its cache for the editor, the deletion the user
// confirms, and forgetting a deleted product.
#pragma once

#include <iterator>
#include <string>
#include <wx/dialog.h>
#include <wx/grid.h>
#include <wx/msgdlg.h>

#include "data/catalogues.h"
#include "data/db.h"
#include "data/text.h"

class wxKeyEvent;
class wxToolBar;

// A list of products: its key in the first column. "Nuevo" and "Editar"
// (or a double click on a row) open the product editor; F1 opens the help
// section of the list. Commands read the key in the chosen row when they
// run.
class ListaProductos : public wxDialog {
 public:
  enum { kIdNuevo = 0, kIdEditar = 1, kIdEliminar = 2, kIdAyuda = 4 };

  wxToolBar* barra = nullptr;
  wxGrid* grid = nullptr;
  int fila = -1;  // the row of the last cell click; -1: none

  // The product key in the chosen row ("" when no row is chosen).
  std::string ProductoElegido() const;

  void OnNuevo(wxCommandEvent& event);
  void OnEditar(wxCommandEvent& event);
  void OnAyuda(wxCommandEvent& event);
  void OnGridCellLeftClick(wxGridEvent& event);
  void OnKeyDown(wxKeyEvent& event);

 protected:
  // `seccionAyuda`: the help section F1 opens.
  ListaProductos(wxWindow* parent, const wxString& titulo, int seccionAyuda);

  // Once the toolbar and the grid are built: F1, the commands "Nuevo",
  // "Editar" and help, the cell clicks and the keys.
  void EnlazaComandos();
  // A double click on row `r`: the editor on its product.
  void AbreFila(int r);
  // Opens the editor on the product with key `clave` ("" for a new one).
  virtual void AbreEditor(const std::string& clave) = 0;

 private:
  int seccionAyuda_;
};

// The key in column `columna` of row `fila` ("" when no row is chosen).
inline std::string ClaveEnFila(const wxGrid* lista, int fila, int columna) {
  if (fila < 0 || fila >= lista->GetNumberRows()) return std::string();
  return ToLatin1(lista->GetCellValue(fila, columna));
}

// Where the product `clave` stands in the key order of `cache`, for its
// editor: -1 for a new product (""). False, after an "Error" box, when the
// cache does not hold it.
template <class Mapa>
bool PosicionDeProducto(wxWindow* ventana, const Mapa& cache, const std::string& clave, int* posicion) {
  *posicion = -1;
  if (clave.empty()) return true;
  auto it = cache.find(clave);
  if (it == cache.end()) {
    wxMessageBox(wxString::Format("No existe el producto %s", FromLatin1(clave)), "Error", wxOK | wxICON_ERROR,
                 ventana);
    return false;
  }
  *posicion = static_cast<int>(std::distance(cache.begin(), it));
  return true;
}

// Asks whether to delete the product `nombre` and deletes it with `borra`
// (traced as `traza`). False when the user says no, or when the server
// refuses: then the transaction is rolled back and the reason shown in an
// "Error" box with the buttons `botonesError`.
template <class Borra>
bool EliminaProducto(wxWindow* ventana, const wxString& nombre, const std::string& traza, long botonesError,
                     Borra borra) {
  if (wxMessageBox(wxString::Format("Esta Usted Seguro de Eliminar el Producto %s", nombre), "Eliminar",
                   wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION, ventana) != wxYES)
    return false;
  TraceLine(traza);
  try {
    borra();
  } catch (const AppError& e) {
    RollbackTransaction();
    wxMessageBox(e.Message(), "Error", botonesError, ventana);
    return false;
  }
  return true;
}

// Forgets a deleted product: its entry in `cache` and one from its total in
// gTotalesCatalogo (slot `total`). `traza` names the product kind in the trace.
template <class Mapa>
void OlvidaProducto(Mapa& cache, const std::string& clave, int total, const std::string& traza) {
  auto it = cache.find(clave);
  if (it == cache.end()) return;
  TraceLine(traza + clave);
  cache.erase(it);
  TraceLine("borre de map ok");
  --gTotalesCatalogo[total];
}

// The product at `posicion` in the key order of `cache` into `producto`,
// for its editor; `producto` is reset first. False for a new product
// (`posicion` < 0).
template <class Mapa, class Producto>
bool CopiaProducto(const Mapa& cache, int posicion, Producto& producto) {
  producto.Reset();
  if (posicion < 0) return false;
  int n = 0;
  for (const auto& e : cache) {
    if (n++ == posicion) {
      producto.CopyFrom(e.second);
      TraceLine(std::string("Cuenta ") + producto.clave.c_str());
      break;
    }
  }
  return true;
}
