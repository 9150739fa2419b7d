// The shape of the administration catalogue lists: a toolbar ("Nuevo",
// "Editar" and "Eliminar", or "Log Accesos"), a table with one row per entry
// of a cached catalogue in the map's order (column 0 the entry's key), the
// entry's editor opened for a new entry or the chosen row, and a deletion
// that removes the record, its cache entry and its row.
//
// Every fill makes the table exactly as long as the catalogue and forgets
// the chosen row; only a click on a row chooses it. Editar, Eliminar, Log
// Accesos and a double click act on the row chosen, and only while it
// exists (Editar without one: "Seleccione el registro a Editar").
#pragma once

#include <functional>
#include <vector>
#include <wx/arrstr.h>
#include <wx/dialog.h>

#include "table/table_model.h"

class TableControl;
class wxGridEvent;

struct DefinicionLista {
  wxString titulo;
  wxSize tamano;
  // Column 0 holds the entry's key (hidden when its width is negative).
  std::vector<TableColumn> columnas;
  int ayuda = 0;  // help section
  // Reloads the catalogue from the database before a fill (null: the
  // cache as it is).
  std::function<void()> recarga;
  // The rows, in the catalogue's order.
  std::function<std::vector<wxArrayString>()> filas;
  // Opens the editor: `fila` is the row (the entry's position), -1 for a
  // new entry; `clave` the text of column 0.
  std::function<void(wxWindow* padre, int fila, const wxString& clave)> edita;
  // Deletion (null: the list has no "Eliminar"): the question naming the
  // entry, then the delete in the database and in the cache.
  std::function<wxString(const wxString& clave)> pregunta;
  std::function<void(const wxString& clave)> elimina;
  // "Log Accesos" (null: no such tool).
  std::function<void(wxWindow* padre, const wxString& clave)> log;
};

class ListaCatalogo : public wxDialog {
 public:
  ListaCatalogo(wxWindow* parent, DefinicionLista definicion);
  ~ListaCatalogo() override;

  enum { kIdNuevo = 10001, kIdEditar = 10002, kIdEliminar = 10003, kIdLog = 10004, kIdAyuda = 10005 };

  TableControl* grid = nullptr;
  // The row of the last click on a cell; -1 after every fill and deletion.
  int filaElegida = -1;

  void FillGrid();
  void OnNuevo(wxCommandEvent& event);
  void OnEditar(wxCommandEvent& event);
  void OnEliminar(wxCommandEvent& event);
  void OnLogAccesos(wxCommandEvent& event);
  void OnGridCellLeftClick(wxGridEvent& event);
  void OnGridCellLeftDClick(wxGridEvent& event);

 private:
  DefinicionLista def_;
  // The chosen row while it exists; -1 otherwise.
  int Elegida() const;
  void Edita(int fila);
};
