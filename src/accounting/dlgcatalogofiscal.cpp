/*
 * Passes GeneraArchivo the highest month, 12, the suffix CT and WriteCatalogoSatXml as the writer
 * of the chosen path.
 */
#include "dlgcatalogofiscal.h"

#include "data/records/catalogo.h"

dlgCatalogoFiscal::dlgCatalogoFiscal(wxWindow* parent) : dlgArchivoSat(parent, "Catalogo de Cuentas", false) {}

void dlgCatalogoFiscal::OnXml() {
  GeneraArchivo({12, "escriba el mes, de 1 a 12.", "CT",
                 [](int ejercicio, int mes, const wxString& ruta) { WriteCatalogoSatXml(ejercicio, mes, ruta); }});
}
