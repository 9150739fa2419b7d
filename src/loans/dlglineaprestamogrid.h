// "Lineas de credito (Contratos)": the credit lines of one branch (or of
// every branch, "<CONSOLIDADO>") captured in one month of one year, or the
// lines of one member; the way in to the credit-line editor for a new line
// or the chosen one.
//
// The grid's hidden first column holds each row's line id: "Editar" and a
// double click read the id of the chosen row when they run. Every fill
// empties the grid and clears the choice first; a fill whose query fails
// says so in the "Error" box instead of passing an empty grid off as a
// month without lines.
//
// The list shows the month (F2) or the member found with "F3-Buscar"; after
// the editor closes it refills in the mode it was showing.
#pragma once

#include <wx/dialog.h>

class wxGrid;
class wxGridEvent;
class wxKeyEvent;
class wxOwnerDrawnComboBox;
class wxTextCtrl;
class wxToolBar;
struct SqlCall;

class dlgLineaPrestamoGrid : public wxDialog {
 public:
  explicit dlgLineaPrestamoGrid(wxWindow* parent);

  enum { kIdBuscar = 0, kIdNuevo = 1, kIdActualizar = 2, kIdEditar = 3, kIdAyuda = 7 };
  enum { kColId = 0, kColSolicitud, kColContrato, kColFecha, kColEstatus, kColClave, kColNombre, kColMonto };

  wxToolBar* barra = nullptr;
  wxOwnerDrawnComboBox* cbSucursal = nullptr;
  wxTextCtrl* txtEjercicio = nullptr;
  wxTextCtrl* txtPeriodo = nullptr;
  wxGrid* gridLineas = nullptr;
  int renglon = -1;      // the grid row of the last cell click; -1: none
  int porCliente = 0;    // 1 while the grid shows one member's lines
  wxString claveCliente; // the member key of the last member search

  // The lines of the branch, year and month of the filters.
  void LlenaGrid();
  // The lines of the branch and member claveCliente.
  void LlenaGridCliente();
  // The line id in the chosen row; 0 when no row is chosen.
  long LineaElegida() const;

  void OnActualizar(wxCommandEvent& event);
  void OnBuscar(wxCommandEvent& event);
  void OnNuevo(wxCommandEvent& event);
  void OnEditar(wxCommandEvent& event);
  void OnAyuda(wxCommandEvent& event);
  void OnGridCellLeftClick(wxGridEvent& event);
  void OnGridCellDClick(wxGridEvent& event);
  void OnKeyDown(wxKeyEvent& event);

 private:
  void Construye();
  // The branch of the filter: the id of the branch named in cbSucursal, 0
  // for "<CONSOLIDADO>" (every branch).
  int SucursalElegida() const;
  // Empties the grid and the choice, then puts in every row of the call.
  void Llena(const char* traza, const SqlCall& llamada);
  // Refills in the mode the list is showing, reporting a failure.
  void Refresca();
  // Runs a command: an AppError rolls back and shows the "Error" box.
  template <class F>
  void Ejecuta(F&& f);
};
