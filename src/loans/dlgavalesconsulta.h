// Read-only consultations about guarantors, each the rows of one stored
// function in a grid:
//  - dlgAvala ("Avala"): the loans that a person, named by surnames and
//    given names, guarantees;
//  - dlgAvaladosConsultaSaldos ("Avalados de prestamos"): the loans in force
//    that a member guarantees, with their balances;
//  - dlgAvalesConsultaSaldos ("Avales de prestamo"): the guarantors of one
//    loan; a double click shows the guarantor read-only.
// A failed read leaves the grid empty.
#pragma once

#include <functional>
#include <initializer_list>
#include <vector>
#include <wx/dialog.h>

#include "data/db.h"

class wxGrid;
class wxGridEvent;

// The shape they share: a resizable window holding only a grid, whole rows
// selected, no row labels, nothing editable.
class dlgConsultaAvales : public wxDialog {
 public:
  wxGrid* grid = nullptr;

 protected:
  struct Columna {
    const char* titulo;
    int ancho;
  };
  dlgConsultaAvales(wxWindow* parent, const wxString& titulo, const wxSize& tamano,
                    std::initializer_list<Columna> columnas);
  // Runs the call and puts its rows into the grid; `importe` is the column
  // shown as an amount (-1: none); `porFila` sees each row of the result.
  void Llena(const SqlCall& llamada, int columnas, int importe = -1,
             const std::function<void(int)>& porFila = {});
};

class dlgAvala : public dlgConsultaAvales {
 public:
  dlgAvala(wxWindow* parent, const wxString& paterno, const wxString& materno, const wxString& nombre);
  void LlenaGrid();
  wxString paterno, materno, nombre;
};

class dlgAvaladosConsultaSaldos : public dlgConsultaAvales {
 public:
  dlgAvaladosConsultaSaldos(wxWindow* parent, int clienteId);
  void LlenaGrid();
  int clienteId;
};

class dlgAvalesConsultaSaldos : public dlgConsultaAvales {
 public:
  dlgAvalesConsultaSaldos(wxWindow* parent, int prestamoId);
  void LlenaGrid();
  void OnGridCellLeftDClick(wxGridEvent& event);
  int prestamoId;

 private:
  // The guarantor id of each row (the function's fourth column).
  std::vector<int> avales_;
};
