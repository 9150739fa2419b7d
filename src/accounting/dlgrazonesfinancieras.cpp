/*
 * Configures EstadoCompuesto with a query of four integers and a page label read as UTF-8 for its
 * accent.
 */
#include "accounting/dlgrazonesfinancieras.h"

dlgRazonesFinancieras::dlgRazonesFinancieras(wxWindow* parent)
    : EstadoCompuesto(parent, {"Razones Financieras", "SELECT * FROM frazonesfinancierasxml(%i, %i, %i, %i);",
                               "razonesfinancieras", ReportComposedText::Document::Plain, 8, wxString(),
                               wxString::FromUTF8("PÁGINA: %d/{nb}")}) {}
