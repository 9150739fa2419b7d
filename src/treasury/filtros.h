// Filters the treasury report windows share: a text box sized to show its
// characters, the list of bank account numbers and a check box.
#pragma once

#include "shell/reporte_frame.h"

// A text box of at most `maximo` characters, `ancho` characters wide
// (frame and padding included), starting with `valor`.
ReportFilter FiltroTexto(int id, const wxString& etiqueta, int maximo, int ancho, const wxString& valor,
                         long estilo = 0);
// The bank account number of every checkbook (gChequeras, in id order);
// none chosen at first. Choosing one writes "Cuenta" to standard output.
ReportFilter FiltroCuentas(int id, const wxString& etiqueta);
// A check box without a label of its own, not ticked.
ReportFilter FiltroCasilla(int id, const wxString& etiqueta);
