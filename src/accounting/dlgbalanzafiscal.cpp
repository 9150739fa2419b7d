/*
 * Turns the tick box into the document's type letter and file suffix, then leaves the rest to
 * GeneraArchivo.
 */
#include "dlgbalanzafiscal.h"

#include <wx/checkbox.h>

#include "data/records/catalogo.h"

dlgBalanzaFiscal::dlgBalanzaFiscal(wxWindow* parent)
    : dlgArchivoSat(parent, wxString::FromUTF8("Balanza de Comprobación"), true) {}

void dlgBalanzaFiscal::OnXml() {
  // Read once and captured by value: the suffix in the proposed name and the type written inside
  // the XML cannot disagree.
  const bool complementaria = chkComplementaria->GetValue();
  const wxString tipo = complementaria ? "C" : "N";
  GeneraArchivo({13, "escriba el mes, de 1 a 12, o 13 para la balanza de cierre del ejercicio.",
                 complementaria ? "BC" : "BN", [tipo](int ejercicio, int mes, const wxString& ruta) {
                   WriteBalanzaSatXml(tipo, ejercicio, mes, ruta);
                 }});
}
