// "Lineas de credito (Contratos)": the credit lines of one branch (or of
// every branch, "<CONSOLIDADO>") captured in one month of one year, or the
// lines of one member; the way in to the credit-line editor for a new line
// or the chosen one.
//
// The grid's hidden first column holds each row's line id: "Editar" and a
// double click read the id of the chosen row when they run. It is the loan
// lists' grid (listaprestamos.h) with the grid's default lines: the fill,
// the choice, the "Error" box of a failed fill, the month (F2) or the member
// found with "F3-Buscar" (also F3), and the refill in the mode it was
// showing after the editor closes.
#pragma once

#include "listaprestamos.h"

class dlgLineaPrestamoGrid : public ListaPrestamosPeriodo {
 public:
  explicit dlgLineaPrestamoGrid(wxWindow* parent);

  enum { kIdBuscar = 0, kIdNuevo = 1, kIdActualizar = 2, kIdEditar = 3, kIdAyuda = 7 };
  enum { kColId = 0, kColSolicitud, kColContrato, kColFecha, kColEstatus, kColClave, kColNombre, kColMonto };

  wxToolBar* barra = nullptr;
  wxGrid* gridLineas = nullptr;  // the list's grid

  // The lines of the branch, year and month of the filters.
  void LlenaGrid() override;
  // The lines of the branch and member claveCliente.
  void LlenaGridCliente() override;
  // The line id in the chosen row; 0 when no row is chosen.
  long LineaElegida() const { return PrestamoElegidoId(); }

  void OnNuevo(wxCommandEvent& event);
  void OnEditar(wxCommandEvent& event) override;

 private:
  void Construye();
};
