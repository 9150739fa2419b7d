// What the two loan lists share ("Prestamos" and "Prestamos Ministrados"):
// a read-only grid whose hidden first column holds each row's loan id, its
// fill from a stored function, the chosen row, the row checks of the
// commands, the printed forms of the chosen loan and the way into the group
// loan windows.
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

class wxGrid;
class wxGridEvent;
class wxKeyEvent;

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

 protected:
  ListaPrestamos(wxWindow* parent, const wxString& titulo);

  wxGrid* CreaGrid(wxWindow* padre, const wxSize& tamano, const std::vector<Columna>& columnas);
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

 private:
  std::vector<Columna> columnas_;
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
