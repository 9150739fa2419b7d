// "Check-List Documentación" of a loan: the documents the loan's file asks
// for, one row per document type, with who recorded the delivery, whether
// it was delivered, when, and whether a scanned copy is stored. The
// delivery tick works as in the member's check-list; the tools open,
// store (a PDF) and delete the scanned copy of the clicked row.
//
// Rows without a document id (there are none when the loan's file asks for
// nothing) ignore clicks. "Digitalizado" follows the database: ticked only
// after a store succeeded, cleared only after a delete did.
#pragma once

#include "members/documentos.h"

class dlgDocumentosP : public dlgCheckListDocumentos {
 public:
  dlgDocumentosP(wxWindow* parent, long prestamoId);
  long prestamoId;

 protected:
  SqlCall Llamada() const override;
  unsigned Exporta(int tipo) override;
  void Guarda(const wxString& archivo, int tipo) override;
  void Borra(int tipo) override;
};
