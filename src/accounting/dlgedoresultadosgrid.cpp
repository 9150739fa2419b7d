/*
 * Passes the statement's query, titles and file names to EstadoCompuesto and adds no behaviour.
 */
#include "accounting/dlgedoresultadosgrid.h"

dlgEdoResultadosGrid::dlgEdoResultadosGrid(wxWindow* parent)
    : EstadoCompuesto(parent, {"Estado de Resultados", "SELECT * FROM festadoderesultadosxml(%i, %i, %i, %i);",
                               "estadoderesultados", ReportComposedText::Document::Plain, 8, "estadoresultados"}) {}
