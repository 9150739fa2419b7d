/*
 * Supplies the shared composed-statement dialog with this report's title, four-integer query,
 * output name, plain document style and point size.
 */
#include "accounting/dlgorigenaplicacion.h"

dlgOrigenAplicacion::dlgOrigenAplicacion(wxWindow* parent)
    : EstadoCompuesto(parent, {wxString::FromUTF8("Origen - Aplicación"),
                               "SELECT * FROM forigenaplicacionxml(%i, %i, %i, %i);", "origenaplicacion",
                               ReportComposedText::Document::Plain, 6}) {}
