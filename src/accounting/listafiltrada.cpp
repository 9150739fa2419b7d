/*
 * Runs a dialog whose list is read again as its filters change. A derived window creates the
 * toolbar, filters and grid, then calls EnlazaLista, which needs `grid` set, and AbreLista for the
 * first fill. Its LlenaGrid can do the reading through Llena; `renglon` carries the clicked row to
 * AbreElegido.
 */
#include "listafiltrada.h"

#include <wx/grid.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

#include "data/db.h"
#include "shell/controles.h"
#include "shell/help.h"

ListaFiltrada::ListaFiltrada(wxWindow* parent, const wxString& titulo, int seccionAyuda)
    : wxDialog(parent, wxID_ANY, titulo, wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      seccionAyuda_(seccionAyuda) {}

wxToolBar* ListaFiltrada::CreaBarraLista() {
  barra = new wxToolBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                        wxTB_HORIZONTAL | wxTB_TEXT | wxTB_NODIVIDER | wxTB_FLAT);
  barra->SetToolBitmapSize(wxSize(27, 27));
  return barra;
}

void ListaFiltrada::Etiqueta(wxStaticBoxSizer* filtro, const char* texto) {
  filtro->Add(new wxStaticText(filtro->GetStaticBox(), wxID_ANY, texto), 0, wxALL | wxALIGN_CENTER_VERTICAL, 2);
}

wxTextCtrl* ListaFiltrada::AgregaFiltro(wxStaticBoxSizer* filtro, const char* etiqueta, int id, int maximo,
                                        int ancho) {
  Etiqueta(filtro, etiqueta);
  // The controls are children of the static box, not of the dialog, as wxWidgets advises for what
  // a wxStaticBoxSizer holds.
  auto* t = new wxTextCtrl(filtro->GetStaticBox(), id, "");
  t->SetMaxLength(maximo);
  AnchoFijo(t, ancho);
  filtro->Add(t, 0, wxALL | wxALIGN_CENTER_VERTICAL, 2);
  return t;
}

void ListaFiltrada::EnlazaLista(int idAyuda) {
  Bind(wxEVT_MENU, &ListaFiltrada::OnAyuda, this, idAyuda);
  grid->Bind(wxEVT_GRID_CELL_LEFT_CLICK, &ListaFiltrada::OnGridCellLeftClick, this);
  grid->Bind(wxEVT_GRID_CELL_LEFT_DCLICK, &ListaFiltrada::OnGridCellDClick, this);
  Bind(wxEVT_CHAR_HOOK, &ListaFiltrada::OnEnterKey, this);
  AyudaConF1(this, idAyuda);
}

void ListaFiltrada::AbreLista(std::initializer_list<wxTextCtrl*> filtros) {
  // The result is not looked at: the window still opens, with its filters working, when the first
  // read fails.
  LlenaGrid();
  // Bound once the list is filled: every keystroke in a filter asks again.
  for (wxTextCtrl* t : filtros) t->Bind(wxEVT_TEXT, &ListaFiltrada::OnFiltroChanged, this);
  AjustaAPantalla(this);
}

bool ListaFiltrada::Llena(const SqlCall& llamada, const wxString& aviso,
                          const std::function<wxString(int fila, int columna)>& celda) {
  TraceLine("Llena Grid de prestamos");
  // The rows change: no row stays chosen.
  renglon = -1;
  return LlenaGridLista(grid, llamada, this, aviso, celda);
}

// Compares the text as the cell shows it. Without a match nothing moves, and `renglon` is not
// changed in either case.
void ListaFiltrada::MuestraFila(int columna, const wxString& valor, int visible) {
  for (int r = 0; r < grid->GetNumberRows(); ++r)
    if (grid->GetCellValue(r, columna) == valor) {
      grid->MakeCellVisible(r, visible);
      break;
    }
}

void ListaFiltrada::OnAyuda(wxCommandEvent&) { ShowHelpSection(seccionAyuda_); }

void ListaFiltrada::OnFiltroChanged(wxCommandEvent&) { LlenaGrid(); }

void ListaFiltrada::OnGridCellLeftClick(wxGridEvent& event) {
  renglon = event.GetRow();
  // Lets the grid go on to move its cursor to the cell.
  event.Skip();
}

void ListaFiltrada::OnGridCellDClick(wxGridEvent& event) {
  const int fila = event.GetRow();
  // AbreElegido can count on `renglon` being an existing row.
  if (fila < 0 || fila >= grid->GetNumberRows()) return;
  renglon = fila;
  AbreElegido();
}

void ListaFiltrada::OnEnterKey(wxKeyEvent& event) {
  if (event.GetKeyCode() == WXK_RETURN || event.GetKeyCode() == WXK_NUMPAD_ENTER) TraceLine("return presionado");
  // The hook sees keys before the focused control does; without this, typing in the filters would
  // stop working.
  event.Skip();
}
