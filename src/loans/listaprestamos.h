// What the loan lists share ("Prestamos", "Prestamos Ministrados" and the
// credit lines, "Lineas de credito (Contratos)"): a read-only grid whose
// hidden first column holds each row's loan (or line) id, its fill from a
// stored function, the chosen row, the row checks of the commands, the
// refresh, help and double-click edit, the printed forms of the chosen loan
// and the way into the group loan windows. The lists by month or member add
// the branch, year and month filter and the member search
// (ListaPrestamosPeriodo).
//
// Every fill empties the grid and clears the choice first; a fill whose
// query fails says so in the "Error" box instead of passing an empty grid
// off as a month without loans. Commands read the loan id and the cells of
// the row chosen when they run; without one they say "Seleccione ...".
#pragma once

#include <vector>
#include <wx/dialog.h>

#include "data/db.h"
#include "formatos_prestamo.h"

class wxBitmap;
class wxBoxSizer;
class wxGrid;
class wxGridEvent;
class wxKeyEvent;
class wxOwnerDrawnComboBox;
class wxTextCtrl;
class wxToolBar;

// The "Error" box of a list command.
void MuestraErrorLista(wxWindow* ventana, const wxString& texto);

// The group loan windows, shown modally over `padre` and destroyed.
enum class VentanaGrupal {
  PrestamoGrupal,  // "Prestamo grupal": the whole group loan (-1: a new one)
  Integrantes,     // the members' loans of a group loan
};
void AbreVentanaGrupal(wxWindow* padre, VentanaGrupal ventana, int prestamoId);

class ListaPrestamos : public wxDialog {
 public:
  // How a column's cell is written from its result column.
  enum class Celda { Texto, Fecha, Importe };
  struct Columna {
    const char* titulo;
    int ancho;        // 0: hidden
    int alineacion;   // horizontal; -1 the grid's default
    Celda tipo;
  };

  wxGrid* grid = nullptr;
  // The grid row of the last cell click; -1: none (again after every fill).
  int renglon = -1;

  // The loan id in the chosen row; 0 when no row is chosen.
  long PrestamoElegidoId() const;
  // A cell of the chosen row ("" without one).
  wxString CeldaElegida(int col) const;
  // Chooses the row of loan `id` when the grid shows it (as a click would).
  void EligePrestamo(long id);

  // The list's own fill (the month of the filters, or every row).
  virtual void LlenaGrid() = 0;
  // Opens the chosen row: the edit command and the double click.
  virtual void OnEditar(wxCommandEvent& event) = 0;
  // F2: the list's own fill again.
  virtual void OnActualizar(wxCommandEvent& event);
  void OnNuevoGrupal(wxCommandEvent& event);
  void OnAyuda(wxCommandEvent& event);
  void OnGridCellLeftDClick(wxGridEvent& event);

 protected:
  ListaPrestamos(wxWindow* parent, const wxString& titulo);

  // A tool and the separator after it.
  static void Herramienta(wxToolBar* barra, int id, const char* etiqueta, const wxBitmap& imagen,
                          const char* ayuda);
  // `lineasBlancas`: white grid lines (the loan lists); else the default.
  wxGrid* CreaGrid(wxWindow* padre, const wxSize& tamano, const std::vector<Columna>& columnas,
                   bool lineasBlancas = true);
  // The end of a list's construction: binds the refresh, help and edit
  // commands and the double click, fills the grid, sizes and centres the
  // window, sets F2 (refresh), F1 (help) and, when `teclaF3` is an id, F3,
  // and shows a failed fill over `parent` once built.
  void Abre(wxWindow* parent, int idActualizar, int idAyuda, int idEditar, int teclaF3 = -1);
  // The fill in the mode the list is showing.
  virtual void Rellena() { LlenaGrid(); }
  // Refills in the mode the list is showing, then chooses loan `id` again.
  void Refresca(long id = 0);
  // The chosen loan of a command, its id traced: 0, after the box, without one.
  long ElegidoTrazado(const char* mensaje);
  // Empties the grid and the choice, then writes every row of the call.
  void Llena(const char* traza, const SqlCall& llamada);
  // The row check of the commands: false, after the box, without a row.
  bool HayElegido(const char* mensaje);
  // Runs a command: an AppError rolls back and shows the "Error" box.
  template <class F>
  void Ejecuta(F&& f);
  // The chosen loan for a printed form.
  PrestamoElegido Elegido(int sucursalId, int colClave, int colNombre, bool grupal) const;
  void Imprime(const DocumentoPrestamo& documento, int sucursalId, int colClave, int colNombre, bool grupal);

  void OnGridCellLeftClick(wxGridEvent& event);
  void OnKeyDown(wxKeyEvent& event);

  // The trace of a click's id ("PrestamoID ").
  const char* trazaId_ = "PrestamoID ";

 private:
  std::vector<Columna> columnas_;
  int idEditar_ = -1;
};

// A list of one month of one branch (or of every branch, "<CONSOLIDADO>"),
// or of one member found with the search; after a command it refills in the
// mode it was showing, and F2 shows the month again.
class ListaPrestamosPeriodo : public ListaPrestamos {
 public:
  wxOwnerDrawnComboBox* cbSucursal = nullptr;
  wxTextCtrl* txtEjercicio = nullptr;
  wxTextCtrl* txtPeriodo = nullptr;
  int porCliente = 0;     // 1 while the grid shows one member's rows
  wxString claveCliente;  // the member key of the last member search

  // The rows of the branch and member claveCliente.
  virtual void LlenaGridCliente() = 0;
  // The branch of the filter: 0 for "<CONSOLIDADO>" or a name that is no branch.
  int SucursalElegida() const;

  void OnActualizar(wxCommandEvent& event) override;
  void OnBuscar(wxCommandEvent& event);

 protected:
  using ListaPrestamos::ListaPrestamos;

  // The filter box under the tools: branch (the session's), year and month
  // (today's); `espacioPeriodo` puts a gap before the month too.
  void CreaFiltro(wxBoxSizer* raiz, bool espacioPeriodo);
  void Rellena() override;
};

template <class F>
void ListaPrestamos::Ejecuta(F&& f) {
  try {
    f();
  } catch (const AppError& e) {
    RollbackTransaction();
    MuestraErrorLista(this, e.Message());
  }
}
