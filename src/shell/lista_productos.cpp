/*
 * Turns toolbar commands, F1 and clicks on rows into calls to AbreEditor, which the derived window
 * supplies. A cell click only records the row in fila; the key is read from the grid when a
 * command needs it. The derived window has to create grid before it calls EnlazaComandos, which
 * binds to it.
 */
#include "lista_productos.h"

#include "controles.h"
#include "help.h"

ListaProductos::ListaProductos(wxWindow* parent, const wxString& titulo, int seccionAyuda)
    : wxDialog(parent, wxID_ANY, titulo, wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      seccionAyuda_(seccionAyuda) {}

void ListaProductos::EnlazaComandos() {
  AyudaConF1(this, kIdAyuda);
  Bind(wxEVT_MENU, &ListaProductos::OnNuevo, this, kIdNuevo);
  Bind(wxEVT_MENU, &ListaProductos::OnEditar, this, kIdEditar);
  Bind(wxEVT_MENU, &ListaProductos::OnAyuda, this, kIdAyuda);
  grid->Bind(wxEVT_GRID_CELL_LEFT_CLICK, &ListaProductos::OnGridCellLeftClick, this);
  Bind(wxEVT_CHAR_HOOK, &ListaProductos::OnKeyDown, this);
}

std::string ListaProductos::ProductoElegido() const { return ClaveEnFila(grid, fila, 0); }

void ListaProductos::OnNuevo(wxCommandEvent&) { AbreEditor(std::string()); }

void ListaProductos::OnEditar(wxCommandEvent&) {
  TraceLine(std::to_string(fila));
  const std::string clave = ProductoElegido();
  // AbreEditor takes an empty key as a new product, so editing with no row chosen has to stop
  // here.
  if (clave.empty()) {
    wxMessageBox("Seleccione el registro a Editar", "Error", wxOK | wxCANCEL | wxICON_ERROR, this);
    return;
  }
  AbreEditor(clave);
}

void ListaProductos::AbreFila(int r) {
  fila = r;
  const std::string clave = ProductoElegido();
  if (!clave.empty()) AbreEditor(clave);
}

void ListaProductos::OnAyuda(wxCommandEvent&) { ShowHelpSection(seccionAyuda_); }

void ListaProductos::OnGridCellLeftClick(wxGridEvent& event) {
  fila = event.GetRow();
  // Skipping lets the grid still move its own cursor to the cell.
  event.Skip();
}

void ListaProductos::OnKeyDown(wxKeyEvent& event) {
  if (event.GetKeyCode() == WXK_RETURN || event.GetKeyCode() == WXK_NUMPAD_ENTER) TraceLine("return presionado");
  event.Skip();
}
