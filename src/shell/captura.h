// What a person types that the toolkit would otherwise drop without a word:
// a date that does not exist, and a text longer than its box takes.
#pragma once

#include <cstddef>
#include <wx/datetime.h>
#include <wx/string.h>

class wxApp;
class wxDatePickerCtrl;
class wxTextCtrl;

// The date a picker holds. The desktop's picker keeps its previous day
// when the text typed in it is not a date it can take (31/02/2026, letters,
// a day before its range) and puts that day back on leaving the field, so a
// window would go on with another date than the one on the screen: such a
// text is refused with AppError, and the field shows again the day it holds.
// An empty text is no date only in a picker that allows none.
wxDateTime FechaDelPicker(const wxDatePickerCtrl* picker);

// The box that says a text did not fit: `largo` characters (0 when not
// known) against the `maximo` the field takes; `cortado` when the field
// kept the first `maximo` characters, otherwise the field took none;
// `pegado` when the text came from the clipboard.
wxString TextoExcedido(size_t largo, int maximo, bool cortado, bool pegado = false);

// Installs on the application object, once for the process (the program
// and the tests' windows alike), the boxes of what the toolkit refuses by
// itself: a paste or a text longer than a single-line box takes (the
// desktop takes none of it and tells only the program), and a date typed
// that does not exist when the person leaves its field.
void InstalaAvisosDeCaptura(wxApp& app);
