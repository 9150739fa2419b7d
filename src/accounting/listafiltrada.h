// What the filtered lists of accounting share ("Cuentas", "Proveedores"): a
// window with a toolbar, a box of filters whose every change asks the
// database again, a read-only list (shell/controles.h) and the row chosen
// in it, forgotten on every fill. A double click on a row opens it; F1 opens
// the list's help section; Enter leaves a trace.
#pragma once

#include <functional>
#include <initializer_list>
#include <wx/dialog.h>

class wxGrid;
class wxGridEvent;
class wxKeyEvent;
class wxStaticBoxSizer;
class wxTextCtrl;
class wxToolBar;
struct SqlCall;

class ListaFiltrada : public wxDialog {
 public:
  wxToolBar* barra = nullptr;
  wxGrid* grid = nullptr;
  int renglon = -1;  // the chosen row; -1: none

  // Empties the grid and lists the rows that match the filters; false (and
  // a box saying why) when the list could not be read.
  virtual bool LlenaGrid() = 0;

  void OnAyuda(wxCommandEvent& event);
  void OnFiltroChanged(wxCommandEvent& event);
  void OnGridCellLeftClick(wxGridEvent& event);
  void OnGridCellDClick(wxGridEvent& event);
  void OnEnterKey(wxKeyEvent& event);

 protected:
  // `seccionAyuda`: the help section F1 opens.
  ListaFiltrada(wxWindow* parent, const wxString& titulo, int seccionAyuda);

  // The toolbar, empty: text under 27-pixel pictures, flat.
  wxToolBar* CreaBarraLista();
  // A label in the filter box, then a filter text `ancho` characters wide
  // taking at most `maximo`.
  static void Etiqueta(wxStaticBoxSizer* filtro, const char* texto);
  static wxTextCtrl* AgregaFiltro(wxStaticBoxSizer* filtro, const char* etiqueta, int id, int maximo, int ancho);
  // Once the toolbar and the grid are built: help (F1 sends `idAyuda`), the
  // cell clicks and the keys.
  void EnlazaLista(int idAyuda);
  // Fills the list, then binds every change of `filtros` to a new fill and
  // fits the window to the screen.
  void AbreLista(std::initializer_list<wxTextCtrl*> filtros);
  // The fill: the trace, no chosen row, then the rows of `llamada` as
  // LlenaGridLista writes them.
  bool Llena(const SqlCall& llamada, const wxString& aviso,
             const std::function<wxString(int fila, int columna)>& celda = {});
  // Brings into view (at column `visible`) the first row whose column
  // `columna` reads `valor`.
  void MuestraFila(int columna, const wxString& valor, int visible);
  // A double click chose row `renglon`: open it.
  virtual void AbreElegido() = 0;

 private:
  int seccionAyuda_;
};
