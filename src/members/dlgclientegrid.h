// "Expedientes": the member files of one year and month, the door to
// everything kept per member. It creates person and company files, opens
// the chosen member's file, finds one member by key, and opens the member's
// related windows.
//
// The list shows the member cache gClientes (refilled by LoadClientes for
// the typed "Ejercicio" and "Periodo") from the highest member id down. The
// hidden first column holds each row's member id: every command reads the
// id of the chosen row when it runs and hands that id on, never the row
// number. A refill keeps the choice on the same member when it is still
// listed and clears it otherwise.
#pragma once

#include <wx/dialog.h>

#include <string>

struct FormaImpresa;
class wxChoice;
class wxGrid;
class wxGridEvent;
class wxKeyEvent;
class wxTextCtrl;
class wxToolBar;

class dlgClienteGrid : public wxDialog {
 public:
  explicit dlgClienteGrid(wxWindow* parent);

  // Command ids of the tools and keys.
  enum {
    kIdBuscar = 0,
    kIdActualizar = 1,
    kIdNuevaFisica = 2,
    kIdNuevaMoral = 3,
    kIdEditar = 4,
    kIdCuentas = 5,
    kIdSolicitud = 8,
    kIdCheckList = 9,
    kIdAvisoPrivacidad = 10,
    kIdConocimientoPLD = 11,
    kIdDocumentacion = 12,
    kIdAyuda = 14,
    kIdLog = 15,
  };
  // Grid columns.
  enum { kColId = 0, kColSolicitud, kColFecha, kColEstatus, kColClave, kColNombre, kColTipo, kColPersona };

  wxToolBar* barra1;
  wxToolBar* barra2;
  wxChoice* cmbSucursal;
  wxTextCtrl* txtEjercicio;
  wxTextCtrl* txtPeriodo;
  wxGrid* grid;
  // The row of the last click on a cell (-1: none).
  int renglon = -1;

  // Paints gClientes into the grid, highest member id first.
  void LlenaGrid();
  // Reloads gClientes for the typed year and month and repaints. A failed
  // query throws (the grid is left empty).
  void Recargar();
  // The member id in the chosen row, 0 when no row is chosen.
  long ClienteElegido() const;

  void OnActualizar(wxCommandEvent& event);
  void OnBuscar(wxCommandEvent& event);
  void OnNuevaFisica(wxCommandEvent& event);
  void OnNuevaMoral(wxCommandEvent& event);
  void OnEditar(wxCommandEvent& event);
  void OnCuentasRelaciones(wxCommandEvent& event);
  void OnDocumentacion(wxCommandEvent& event);
  void OnLogExpediente(wxCommandEvent& event);
  void OnSolicitud(wxCommandEvent& event);
  void OnCheckList(wxCommandEvent& event);
  void OnAvisoPrivacidad(wxCommandEvent& event);
  void OnConocimientoPLD(wxCommandEvent& event);
  void OnAyuda(wxCommandEvent& event);
  void OnGridCellLeftClick(wxGridEvent& event);
  void OnGridCellLeftDClick(wxGridEvent& event);
  void OnKeyDown(wxKeyEvent& event);

 private:
  void Construye();
  // Runs a command: an AppError rolls back and shows the "Error" box.
  template <class F>
  void Ejecuta(F&& f);
  // The refill after a member window closed, reporting its own failure.
  void RecargaTrasVentana();
  // The chosen member's id, or the "Seleccione..." box and 0.
  long Elegido(const wxString& aviso);
  // A related window of the chosen member that this version lacks.
  void VentanaRelacionada(const char* traza, const wxString& opcion, const wxString& aviso);
  // A printed form of the chosen row's member, by the key the row shows.
  void ImprimeFormato(const FormaImpresa& forma, const std::string& traza);
};
