// What the loan catalogue windows (credit lines, loan products,
// instalments) share: rates shown and read with every digit they have,
// dates put into pickers only when the picker can take them, the member's
// name as the loan windows show it, and the fit of a window with notebook
// pages on a 1366 x 768 screen.
#pragma once

#include "shell/controles.h"

#include <string>
#include <vector>
#include <wx/string.h>

#include "data/fecha.h"

class Cliente;
enum class Echo;
class wxBitmap;
class wxDatePickerCtrl;
class wxDialog;
class wxNotebook;
class wxScrolledWindow;
class wxSizer;
class wxTextCtrl;
class wxToolBar;
class wxWindow;

// A rate, a percentage or a factor as a window shows it: every digit it
// has, at least two decimals (2.125 stays 2.125; 3 shows 3.00; 1.006 stays
// 1.006). Independent of the process locale.
wxString TextoTasa(double v);
// A rate typed (ParseRateChecked): "." as the decimal point whatever the
// locale, every digit kept, empty is 0; letters, an exponent or a comma out
// of a thousands group throw AppError naming the text.
double TasaDe(const wxTextCtrl* t);

// A field whose text, upper-cased, is empty or exactly "0" has not been
// given ("00" has, and counts as 0).
bool SinCapturar(const wxTextCtrl* t);

// Shows a date in a picker when the picker can take it (a real day of a
// year from 1900 to 9999, within the picker's range); otherwise the picker
// keeps what it showed. Raises no date-changed event. True when shown.
bool PonFechaPicker(wxDatePickerCtrl* picker, const Fecha& fecha);
// `desde` plus `dias` days (which may be any size or negative) into the
// picker, when the result is a date the picker can take.
bool PonFechaMasDias(wxDatePickerCtrl* picker, const Fecha& desde, long long dias);

// The member's name as the loan windows show it: a company (person type 2)
// by its legal name, a person by paternal surname, maternal surname and
// given names joined by single blanks.
wxString NombreSocio(const Cliente& c);

// The member whose key is `clave`: when there is one, its id into `id` and
// its name into `nombre`, and true; otherwise "NO ENCONTRADO" shown, `id`
// 0, and false.
bool ClienteDeClave(const wxString& clave, wxTextCtrl* nombre, long& id, Echo eco);
// Shows the member search and puts the key and name chosen into the
// fields; the member chosen, new (isNew) when none was.
Cliente ClienteDeBusqueda(wxWindow* padre, wxTextCtrl* clave, wxTextCtrl* nombre);


// A page of a notebook whose content scrolls when the window cannot show
// it whole.
