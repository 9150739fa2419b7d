/*
 * Binds the base check-list to one loan, answering its query, export, store and delete hooks with
 * the loan's id.
 */
#include "dlgdocumentosp.h"

#include "data/db.h"
#include "data/records/prestamo.h"
#include "shell/iconos.h"

dlgDocumentosP::dlgDocumentosP(wxWindow* parent, long prestamoId_)
    : dlgCheckListDocumentos(parent, HerramientaPdf(), HerramientaNuevo(), 0, true), prestamoId(prestamoId_) {
  TraceLine("PrestamoID " + std::to_string(prestamoId));
  // Filled at this point because Llamada needs prestamoId, and its override is not in force while
  // the base is being built.
  LlenaGrid();
}

SqlCall dlgDocumentosP::Llamada() const { return Sql("SELECT * from sdocumentoprestamo(%li);", prestamoId); }
unsigned dlgDocumentosP::Exporta(int tipo) { return Prestamo::ExportDocumento(prestamoId, tipo); }
void dlgDocumentosP::Guarda(const wxString& archivo, int tipo) {
  TraceLine(std::to_string(prestamoId));
  Prestamo::StoreDocumento(archivo, prestamoId, tipo);
}
void dlgDocumentosP::Borra(int tipo) { Prestamo::DeleteDocumento(prestamoId, tipo); }
