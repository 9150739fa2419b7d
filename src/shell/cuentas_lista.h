// The account lists of the product editors: a read-only list of chart
// accounts and, beside it, the account numbers in its entries' order, and
// the account search that fills one.
#pragma once

#include <string>
#include <vector>

class wxOwnerDrawnComboBox;
class wxWindow;

// A number as the chart holds it, without its trailing blanks.
std::string SinBlancosFinales(const char* texto);

// Fills the list with the whole chart as cached (gCatalogo, in number
// order): each entry the number, a blank and the first 40 characters of
// the name; `numeros` gets the entries' numbers without trailing blanks.
void LlenaListaCuentas(wxOwnerDrawnComboBox* lista, std::vector<std::string>& numeros);

// Shows the entry at `posicion` (empty for -1); raises no event.
void SeleccionaEnLista(wxOwnerDrawnComboBox* lista, int posicion);

// The number of the chosen entry ("" when none).
std::string CuentaDeLista(const wxOwnerDrawnComboBox* lista, const std::vector<std::string>& numeros);

// Shows `cuenta` (blank for none). An account the chart (as cached) does
// not have stays as it is: it is added to the list, marked
// " (no está en el catálogo)".
void MuestraCuentaEnLista(wxOwnerDrawnComboBox* lista, std::vector<std::string>& numeros,
                          const std::string& cuenta);

// Opens the account search over `padre`: the number the user takes, or ""
// when the search closes without one (the last account taken, in
// gCuentaContable, then stays as it was).
std::string BuscaCuentaContable(wxWindow* padre);
