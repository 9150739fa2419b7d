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

#include <wx/dialog.h>

class TableControl;
class wxGridEvent;

class dlgDocumentosP : public wxDialog {
 public:
  dlgDocumentosP(wxWindow* parent, long prestamoId);

  enum {
    kIdNuevo = 10005,
    kIdVacio = 10006,
    kIdVerDocumento = 10007,
    kIdCapturar = 10008,
    kIdBorrar = 10009,
    kIdAyuda = 10010,
  };
  enum { kColId = 0, kColTipo, kColDocumento, kColUsuario, kColEntregado, kColFecha, kColDigitalizado };

  TableControl* tabla;
  long prestamoId;
  int filaActual = -1;
  int documentoId = 0;
  int tipoDocumentoId = 0;

  // Fills the table from sdocumentoprestamo (creating the loan's missing
  // lines). A failed call shows the "Error" box and returns false.
  bool LoadDocumentos();

  void OnCeldaClick(wxGridEvent& event);
  void OnVerDocumento(wxCommandEvent& event);
  void OnCapturarDocumento(wxCommandEvent& event);
  void OnBorrarDocumento(wxCommandEvent& event);

 private:
  bool Elegido();
  void MuestraError(const wxString& texto);
};
