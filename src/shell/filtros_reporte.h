// What the report windows built on the report frame share beyond the
// frame's own filters (the collection, portfolio and member reports): the
// member key boxes with their search tool ("De la Clave:", "A la Clave:"),
// the choice lists of collectors, action codes, classifications, products
// and letter ranges, and how a choice is read for the database.
//
// The choice lists open with nothing chosen: until the user picks an entry a
// list sends an empty text (collector, product) or -1 (a position), which the
// database reads as "all", as it reads "<TODOS>" and position 0.
#pragma once

#include <vector>
#include <wx/panel.h>
#include <wx/string.h>

#include "shell/reporte_frame.h"

class wxTextCtrl;
class wxToolBar;

// A member key box and, beside it, its search tool. The tool with the box
// empty opens the member search and puts the key chosen in the box (empty
// when none was chosen); with a key typed it looks that key up. Either way
// the member found is kept here (`clienteId`, 0 when none); the box keeps
// what it holds, and the lists send it as typed.
class CajaClave : public wxPanel {
 public:
  CajaClave(wxWindow* parent, int idHerramienta, const wxString& etiqueta, const wxString& ayuda);

  wxTextCtrl* texto;
  wxToolBar* barra;
  long clienteId = 0;

  void OnBuscar(wxCommandEvent& event);
};

// ---------------------------------------------------------------- filters

// "De la Clave:" or "A la Clave:" with its box (20 characters) and its tool.
ReportFilter FiltroClave(int idHerramienta, const wxString& etiqueta, const wxString& etiquetaHerramienta,
                         const wxString& ayuda);
// A read-only list `ancho` pixels wide with nothing chosen at first; picking
// an entry writes `traza` to standard output and nothing else.
ReportFilter FiltroLista(int id, const wxString& etiqueta, std::vector<wxString> entradas, int ancho,
                         const std::string& traza, const wxColour* fondo = nullptr);

// The entries of the lists: "<TODOS>" first where `todos`, so that a
// catalogue's k-th entry by ascending id stands at position k.
std::vector<wxString> ConTodos(bool todos, std::vector<wxString> entradas);
// Collectors: "SERIE NOMBRE" of every user, in ascending code order (only
// those of branch `sucursal` when it is above 0).
std::vector<wxString> EntradasGestores(bool todos, int sucursal = 0);
std::vector<wxString> EntradasCodigosAccion();
std::vector<wxString> EntradasClasificaciones();
// "CLAVE DESCRIPCION" of every loan product, in key order.
std::vector<wxString> EntradasProductos();
// "CLAVE DESCRIPCION" of every savings product, in key order (only those
// of classification `clasificacion` when it is above 0: 2 = investments).
std::vector<wxString> EntradasProductosCaptacion(bool todos, int clasificacion = 0);
std::vector<wxString> EntradasRangosCartas();
// The savings contracts' statuses.
std::vector<wxString> EntradasEstatusContrato();

// ---------------------------------------------------------------- reading them

// The key box's text (as typed), by the id of its tool.
wxString TextoClave(const ReportFrame& f, int idHerramienta);
// A list's text up to its first blank: a user code, a product key,
// "<TODOS>", or empty when nothing is chosen.
wxString PrimeraPalabra(const ReportFrame& f, int id);
// A list's chosen position: 0 for "<TODOS>", k for the k-th entry after
// it, -1 when nothing is chosen.
int Posicion(const ReportFrame& f, int id);
