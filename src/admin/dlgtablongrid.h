// "Tablón de Avisos": the notices of one member. F3 looks the member up by
// the key typed (or through the member search) and lists its notices; F4
// adds a notice for the member listed, F5 (or a double click) edits the
// notice chosen, "Log tablon" shows its change log. Every listing forgets
// the notice chosen, so a command never acts on another member's notice.
#pragma once

#include <wx/dialog.h>

class TableControl;
class wxGridEvent;
class wxTextCtrl;

class dlgTablonGrid : public wxDialog {
 public:
  explicit dlgTablonGrid(wxWindow* parent);
  ~dlgTablonGrid() override;

  enum { kIdBuscar = 10005, kIdNuevo = 10006, kIdEditar = 10007, kIdAyuda = 10009, kIdLog = 10010 };

  wxTextCtrl* txtClave = nullptr;
  wxTextCtrl* txtNombre = nullptr;
  TableControl* grid = nullptr;
  long clienteId = 0;
  int filaElegida = -1;
  int tablonId = 0;

  // Looks the key up again and lists the notices (after the editor).
  void FillGrid();
  void OnBuscar(wxCommandEvent& event);
  void OnNuevo(wxCommandEvent& event);
  void OnEditar(wxCommandEvent& event);
  void OnLogTablon(wxCommandEvent& event);
  void OnGridCellLeftClick(wxGridEvent& event);

 private:
  // The member of a key: its id and name; false when none.
  bool BuscaClave(const wxString& clave);
  void ListaAvisos();
};
