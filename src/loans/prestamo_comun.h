// What the loan windows (the member's loan, the individual loan of a group,
// the group loan and the credit line) share: the rows of their guarantor and
// guarantee grids, the terms that set the schedule dates, the catalogue
// choices they copy into the loan, their product lists, and their error box
// and closing. The loan windows' common capture is DlgPrestamoBase
// (prestamo_base.h).
#pragma once

#include <string>
#include <wx/string.h>

#include "data/record.h"
#include "shell/modales.h"

class Prestamo;
class Productoa;
class wxOwnerDrawnComboBox;
class wxDatePickerCtrl;
class wxDialog;
class wxGrid;
class wxGridEvent;
class wxTextCtrl;
class wxWindow;

// The key of the entry that row `fila` of a grid shows: the (fila + 1)-th
// entry not removed, in key order; -1 when there is none.
template <class Line>
int ClaveDeFila(const WorkingList<Line>& lista, int fila) {
  if (fila < 0) return -1;
  int n = 0;
  for (const auto& e : lista) {
    if (e.second.deleted) continue;
    if (n == fila) return e.first;
    ++n;
  }
  return -1;
}

// The row chosen in a grid, when it still exists and shows an entry.
bool FilaUsable(wxGrid* grid, int fila);

// The key of the entry on the chosen row of a grid; -1 when the row shows
// none.
template <class Line>
int ClaveElegida(wxGrid* grid, int fila, const WorkingList<Line>& lista) {
  return FilaUsable(grid, fila) ? ClaveDeFila(lista, fila) : -1;
}

// A page's guarantor list (avales: No., Clave, Nombre) or guarantee list
// (a hidden No., Tipo Garantia) under a bar of Nuevo, Editar and Eliminar.
void ConstruyeListaPartidas(wxWindow* pagina, wxGrid*& grid, int idNuevo, int idEditar, int idEliminar,
                            bool avales);

// A click on the guarantor grid or the guarantee grid: the row becomes the
// chosen one of the grid clicked.
void AnotaRenglon(wxGridEvent& event, const wxGrid* gridAvales, int& renglonAvales, int& renglonGarantias);

// Asks (with the question box style given) and, on a yes, marks the entry
// removed and the loan modified. True when removed.
bool ConfirmaEliminar(wxWindow* padre, long estilo);
template <class Line>
bool EliminaPartida(wxWindow* padre, long estilo, WorkingList<Line>& lista, int clave, bool& modificado) {
  if (!ConfirmaEliminar(padre, estilo)) return false;
  MarkLineDeleted(lista, clave);
  modificado = true;
  return true;
}

// The guarantor window (-1: a new guarantor) and the guarantee window (-1:
// a new guarantee; a member must be chosen first) for a loan.
void AbreAval(wxWindow* padre, Prestamo* p, int clave);
void AbreGarantia(wxWindow* padre, Prestamo* p, long clienteId, int clave);

// The pending transaction rolled back and the message in an "Error" box.
void MuestraErrorPrestamo(wxWindow* padre, const wxString& texto);

// A count field not given: nothing typed, a value of 0 or less, or a text
// that does not read as a number yet.
bool FaltaCantidad(const wxTextCtrl* t);
// Tells which term does not read or is missing (instalments first, then
// the period); true when both are given.
bool PlazosCapturados(wxWindow* padre, const wxTextCtrl* noAmortizaciones, const wxTextCtrl* periodoDias);
// The due date and first payment date of a group-style schedule, from the
// delivery date and the terms, into their pickers.
void MuestraFechasProgramadas(const wxDatePickerCtrl* entrega, const wxTextCtrl* noAmortizaciones,
                              const wxTextCtrl* periodoDias, wxDatePickerCtrl* vencimiento,
                              wxDatePickerCtrl* primerPago);

// The user (by serie) whose name is `nombre`; null when none is.
const std::string* UsuarioDeNombre(const wxString& nombre);

// The choices of the individual and group loan windows: the event traced,
// then the entry named by the list's text (when there is one) copied into
// the loan (`traza` false: nothing traced).
void EligePromotor(Prestamo& p, const wxString& texto, int evento, bool traza = true);
void EligeGestor(Prestamo& p, const wxString& texto, int evento, bool traza = true);
void EligeFinalidad(Prestamo& p, const wxString& texto, int evento, bool traza = true);
void EligeCondicionPago(Prestamo& p, const wxString& texto, int evento, bool traza = true);
void EligeFondeador(Prestamo& p, const wxString& texto, int evento, bool traza = true);

// The products of a member's loan or credit line: active, of classification 1.
bool ProductoIndividual(const Productoa& p);
// The products `listado` takes into a list, by description.
void LlenaProductos(wxOwnerDrawnComboBox* lista, bool (*listado)(const Productoa&));
// The product the list's text describes among those `listado` takes (every
// product when it is null); null when none is.
const Productoa* ProductoDeLista(const wxOwnerDrawnComboBox* lista, bool (*listado)(const Productoa&));

// The cash collateral a request for `monto` of the product needs for the
// member `clave` (0 when the database names none).
double ReciprocidadSolicitud(double monto, const std::string& producto, const wxString& clave);
