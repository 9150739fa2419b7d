// The windows that list one member's records (the notice board, the
// collection actions): "Clave:" and the member's name above a toolbar
// ("F3-Buscar", "Nuevo", "Editar" and the window's own tools) and a table.
// F3 looks the member up by the key typed, or through the member search when
// the key names nobody, and lists its records; F4 adds one for the member
// listed, F5 or a double click edits the record chosen. Every listing
// forgets the record chosen, so that a command never acts on another
// member's record; the listing after an editor closes lists the member found
// again, whatever the key box holds by then.
#pragma once

#include <vector>
#include <wx/bitmap.h>
#include <wx/dialog.h>

#include "table/table_model.h"

class TableControl;
class wxGridEvent;
class wxTextCtrl;

class ListaDeSocio : public wxDialog {
 public:
  enum { kIdBuscar = 10005, kIdNuevo = 10006, kIdEditar = 10007, kIdAyuda = 10009 };

  // A tool of the window's own, after "Editar".
  struct Herramienta {
    int id;
    wxString etiqueta;
    wxBitmap imagen;
    wxString ayuda;
  };

  wxTextCtrl* txtClave = nullptr;
  wxTextCtrl* txtNombre = nullptr;
  TableControl* grid = nullptr;
  // The member found by the last search (0: none) and the key it was found by.
  long clienteId = 0;
  wxString claveCliente;
  // The row last clicked and the id in its first column (-1 and 0: none).
  int filaElegida = -1;
  long elegidoId = 0;

  // Lists the member found again (after an editor).
  void FillGrid();
  void OnBuscar(wxCommandEvent& event);
  void OnGridCellLeftClick(wxGridEvent& event);
  virtual void OnNuevo(wxCommandEvent& event) = 0;
  virtual void OnEditar(wxCommandEvent& event) = 0;

 protected:
  // The first column of `columnas` holds each record's id.
  ListaDeSocio(wxWindow* parent, const wxString& titulo, std::vector<TableColumn> columnas,
               const wxSize& tamGrid, const std::vector<Herramienta>& herramientas, int seccionAyuda);

  // The member's records into the table (its rows are empty on entry).
  virtual void Lista() = 0;
  // "Debe seleccionar primeramente al cliente !!!" when no member is found.
  bool HayCliente();
  // "Seleccione el registro a Editar" when no record is chosen.
  bool HayElegido();
  // The "Error" box after a rollback.
  void Error(const wxString& texto);

 private:
  // The member of a key: its id and name; false when none.
  bool BuscaClave(const wxString& clave);
  void ListaDeNuevo();
};
