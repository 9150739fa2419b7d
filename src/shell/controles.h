// Pieces the shell's dialogs share: the toolbar of labelled tools and the
// label-and-field rows of their forms.
#pragma once

#include <functional>
#include <initializer_list>
#include <vector>
#include <wx/gdicmn.h>
#include <wx/string.h>

#include "data/text.h"

class wxFlexGridSizer;
class wxFont;
class wxGrid;
class wxGridCellRenderer;
class wxOwnerDrawnComboBox;
class wxStaticText;
class wxNotebook;
class wxScrolledWindow;
class wxBitmap;
class wxSizer;
class wxTextCtrl;
class wxToolBar;
class wxTopLevelWindow;
class wxWindow;

// A horizontal toolbar whose tools show their label beside a 27 x 27 image.
// Add the tools, then call Realize().
wxToolBar* CreaBarra(wxWindow* padre);

// ---------------------------------------------------------------- list windows
//
// The catalogue lists: a read-only grid of whole rows under a toolbar, F1 for
// the window's help.

// A column of a list: its title (UTF-8) and width in pixels.
struct ColumnaLista {
  const char* titulo;
  int ancho;
};

// A read-only grid of `tam` with the given columns, no row labels, titles
// left-aligned, whole rows chosen and white grid lines.
wxGrid* CreaGridLista(wxWindow* padre, const wxSize& tam, std::initializer_list<ColumnaLista> columnas);

// Empties a list and its selection.
void VaciaGridLista(wxGrid* lista);

struct SqlCall;
// Refills a list from the rows of `llamada` (traced bare): cell (r, c) is
// `celda(r, c)`, by default the result's column c as text. A call the
// server refuses rolls back, leaves the list empty and says so in an
// "Error" box over `ventana` that starts with `aviso`: an empty list never
// stands for a failed query. False then. The columns fit their contents.
bool LlenaGridLista(wxGrid* lista, const SqlCall& llamada, wxWindow* ventana, const wxString& aviso,
                    const std::function<wxString(int fila, int columna)>& celda = {});

// F1 sends the menu command `id` (the window's help) to `ventana`.
void AyudaConF1(wxWindow* ventana, int id);

// A small toolbar with one labelled tool, to stand beside a field, and the
// row that puts a field and its toolbar side by side in one cell.
wxToolBar* BarraDeUno(wxWindow* padre, int id, const wxString& etiqueta, const wxBitmap& imagen,
                      const wxString& ayuda);
wxSizer* ConBarra(wxWindow* campo, wxToolBar* barra);

// A right-aligned label and a text field with the light-yellow background of
// the fields a user fills, added to a two-column grid. The field gets `id`;
// `ancho` in pixels (fixed), `maximo` characters (0: no limit).
wxTextCtrl* AgregaCampo(wxWindow* padre, wxFlexGridSizer* rejilla, int id, const wxString& etiqueta,
                        const wxString& valor, int ancho, int maximo = 0, long estilo = 0, int borde = 5);

// A text box takes at most `maximo` characters, what its column stores,
// instead of having the text cut when it is saved. A single-line box
// refuses what would pass it (the capture layer says so); a multi-line one,
// which the toolkit does not limit, keeps the first `maximo` characters
// and an "Error" box says how long the text was and what was kept.
void LimitaCaracteres(wxTextCtrl* campo, int maximo);

// `n` times the width of the text "0" (gAnchoCaracter).
int AnchoCaracteres(int n);
// Fixes a text box's width to show `n` characters (AnchoCaracteres, or as
// many "0" of the box's own font when its letters are larger) inside its
// own frame and padding.
void AnchoFijo(wxTextCtrl* campo, int n);

// ---------------------------------------------------------------- values shown whole
//
// A teller reads every figure whole: an amount box shows the largest amount,
// a list its longest entry, a grid column its widest cell.

// The largest amount a window shows is the largest a person may type
// (ImporteMayor(), "-999,999,999,999.99", kCaracteresImporte characters:
// data/text.h).

// Fixes an amount box's width to show ImporteMayor() in the box's own font,
// inside its frame and padding.
void AnchoImporte(wxTextCtrl* campo);
// A box of a sum of several amounts (the cash desk's totals): one figure
// more than the largest amount, -9,999,999,999,999.99.
void AnchoTotal(wxTextCtrl* campo);

// A caption in a font of its own (the large letters of the payment and
// entry windows). The desktop measures a label's own font only once the
// label is on screen, after AjustaAPantalla has sized the window: the
// caption's room is measured here, in its font.
wxStaticText* Rotulo(wxWindow* padre, int id, const wxString& texto, const wxFont& fuente, long estilo = 0);

// Widens a combo list (once filled) to show its longest entry whole in its
// own font; it never becomes narrower.
void ListaAlContenido(wxOwnerDrawnComboBox* lista);

// Widens every shown column of a grid (once filled) to its title and its
// widest text cell, each in its font; a column never becomes narrower. Tick
// cells are left alone. A column that shows an amount ("1,234.50") takes
// the largest amount the program accepts (AnchoColumnaImporte), unless it
// was marked ColumnaDeCifrasFijas. The program's tables break a title at
// its blanks: theirs counts on two lines at most.
void ColumnasAlContenido(wxGrid* grid);

// The least width each column of a grid shows its values in (a hidden or
// tick column: its width as it is): what ColumnasAlContenido measures,
// from nothing up. No value or title is cut at these widths.
std::vector<int> AnchosMinimos(wxGrid* grid);

// What a grid needs to show all its columns: the columns, its row labels,
// the room of its vertical scroll bar and its border.
int AnchoParaTodasLasColumnas(const wxGrid* grid);

// Fits a grid's columns into a grid `ancho` pixels wide where their least
// widths (AnchosMinimos) allow it: each column gives up part of what it
// holds beyond them, in proportion. False, leaving the columns alone, when
// even their least widths do not fit: the grid scrolls sideways.
bool ColumnasAlAncho(wxGrid* grid, int ancho);

// The width of a grid column that shows 999,999,999,999.99 whole in the
// grid's letters.
int AnchoColumnaImporte(wxGrid* grid);

// Marks a column whose amounts are fixed by their nature (a note's face
// value, 0.10 to 1,000.00): it keeps to what it shows and takes no room for
// the largest amount. CifrasFijas tells a cell of such a column by its
// renderer.
void ColumnaDeCifrasFijas(wxGrid* grid, int columna);
bool CifrasFijas(const wxGridCellRenderer* pintor);

// Widens a grid to show all its columns, as far as `limite` pixels allow
// (-1: the screen, less a margin for its window), fitting the columns into
// them where they can (ColumnasAlAncho); a window refitted after it keeps
// the grid's width. True when it grew.
bool RejillaAlAnchoDeColumnas(wxGrid* grid, int limite = -1);

// The same for a grid of a window already shown, within the room the
// screen leaves it beside what its window holds: the window widens with it
// and stays on the screen.
void VentanaAlAnchoDeRejilla(wxGrid* grid);

// ---------------------------------------------------------------- fitting the screen
//
// Every window fits the screen it opens on (the smallest in use is 1366 x
// 768): pages taller than the screen scroll instead of being cut.

// A notebook page whose content scrolls up and down when the window is
// lower than the page. Give it a sizer as to any page.
wxScrolledWindow* PaginaDesplazable(wxNotebook* libro, const wxString& titulo);

// Sizes a window once its sizer is set: as large as its content wants, every
// notebook wide enough to show all its tabs, and no larger than the screen's
// work area; what does not fit in height comes out of the scrolling pages
// (PaginaDesplazable), which then scroll, and then out of its grids (their
// rows scroll), so that it leaves the desktop room for its title bar. The
// result is also the window's minimum size; the window is centred.
void AjustaAPantalla(wxTopLevelWindow* ventana);

// The width a notebook needs to show every tab without scroll arrows.
int AnchoPestanas(const wxNotebook* libro);
