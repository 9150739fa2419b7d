/*
 * Gives the composed-statement base a query with four integer slots, the export name and the
 * layout.
 */
#include "accounting/dlgcambioscapital.h"

dlgCambiosCapital::dlgCambiosCapital(wxWindow* parent)
    : EstadoCompuesto(parent, {"Cambios en el Capital", "SELECT * FROM fcambioscapitalxml(%i, %i, %i, %i);",
                               "cambioscapital", ReportComposedText::Document::PlainLandscape, 8}) {}
