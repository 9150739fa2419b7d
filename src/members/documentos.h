// "Check-List Documentación": the documents one member has to hand in, one
// row per document type, with who recorded the delivery, whether it was
// delivered, when, and whether a scanned copy is stored. A tick on
// "Entregado" asks "Registrar ?" and records the delivery; the tools store a
// PDF as the scanned copy of the chosen row, open it and delete it.
//
// The window is given the member's id. Every tool reads the document id of
// the last clicked row when it runs. "Digitalizado" follows the database:
// it is ticked only after a copy was stored and cleared only after it was
// deleted; a click on it changes nothing.
#pragma once

#include <string>
#include <wx/dialog.h>

class TableControl;
class wxBitmap;
class wxGridEvent;
struct SqlCall;

// What the check-lists of members' and loans' files share: the three tools
// (" F2-Ver Doc.", "F3-Capturar", "F4-Borrar"), the table (hidden document
// id and type, Documento, Usuario, Entregado, Fecha, Digitalizado), the keys
// F4, F10, F1, the delivery tick and the tools' handlers. A window says where
// its rows come from and how its scanned copies are read, stored and deleted.
class dlgCheckListDocumentos : public wxDialog {
 public:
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
  // The row of the last cell click (-1: none yet).
  int filaActual = -1;
  int documentoId = 0;
  int tipoDocumentoId = 0;

  // Fills the table from the window's call (which creates the missing
  // lines). A failed call shows the "Error" box and returns false.
  bool LlenaGrid();

  void OnCeldaClick(wxGridEvent& event);
  void OnVerDocumento(wxCommandEvent& event);
  void OnCapturar(wxCommandEvent& event);
  void OnBorrar(wxCommandEvent& event);

 protected:
  // `soloConId`: rows without a document id ignore clicks and no tool acts
  // on them.
  dlgCheckListDocumentos(wxWindow* parent, const wxBitmap& ver, const wxBitmap& capturar, long estiloBarra,
                         bool soloConId);

  virtual SqlCall Llamada() const = 0;
  // The scanned copy of a document type: exported to kDocumentoLocal (its
  // large object, 0 when none), stored from a file, deleted.
  virtual unsigned Exporta(int tipo) = 0;
  virtual void Guarda(const wxString& archivo, int tipo) = 0;
  virtual void Borra(int tipo) = 0;

 private:
  bool soloConId_;
  // The document of the last clicked row, read from the table now: sets
  // documentoId and tipoDocumentoId. False (after the "Seleccione el
  // registro" box) when no row was clicked.
  bool Elegido();
  void RegistraEntrega(int fila);
  void MuestraError(const wxString& texto);
};

class dlgDocumentos : public dlgCheckListDocumentos {
 public:
  dlgDocumentos(wxWindow* parent, long clienteId);
  long clienteId;

 protected:
  SqlCall Llamada() const override;
  unsigned Exporta(int tipo) override;
  void Guarda(const wxString& archivo, int tipo) override;
  void Borra(int tipo) override;
};
