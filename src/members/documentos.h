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

// Where a check-list table keeps what the delivery tick needs: the hidden
// document id, the user, the tick and the date columns.
struct ColumnasEntrega {
  int id;
  int usuario;
  int entregado;
  int fecha;
};

// The click on the delivery tick of row `fila` (the table control has just
// toggled it): asks "Registrar ?"; Yes records the new state with the
// current user and today's date (udocumento) and shows them in the row, No
// puts the tick back and sends nothing. A failed write shows the "Error"
// box and puts the tick back as well. True when the delivery was recorded.
// Shared by the check-lists of members' and loans' files.
bool RegistraEntrega(wxWindow* parent, TableControl* tabla, int fila, const ColumnasEntrega& columnas);

// The layout shared by the check-lists of members and loans: the three tools
// (" F2-Ver Doc.", "F3-Capturar", "F4-Borrar", with the window's images and
// any extra toolbar style), the table (hidden document id and type,
// Documento, Usuario, Entregado, Fecha, Digitalizado), the keys F4, F10, F1
// and the window's sizer. The ids are dlgDocumentos' own; the window binds
// its tool and click handlers.
TableControl* ConstruyeCheckList(wxDialog* ventana, const wxBitmap& ver, const wxBitmap& capturar, long estiloBarra);

// A check-list row's texts: the document type's name (its code when the
// cache lacks it) and the name of the user with that serie.
wxString NombreTipoDocumento(int tipo);
wxString NombreUsuarioDocumento(const std::string& serie);

class dlgDocumentos : public wxDialog {
 public:
  dlgDocumentos(wxWindow* parent, long clienteId);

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
  long clienteId;
  // The row of the last cell click (-1: none yet).
  int filaActual = -1;
  int documentoId = 0;
  int tipoDocumentoId = 0;

  // Fills the table from sdocumentoingreso (creating the member's missing
  // lines). A failed call shows the "Error" box and returns false.
  bool LlenaGrid();

  void OnCeldaClick(wxGridEvent& event);
  void OnVerDocumento(wxCommandEvent& event);
  void OnCapturar(wxCommandEvent& event);
  void OnBorrar(wxCommandEvent& event);

 private:
  // The document of the last clicked row, read from the table now: sets
  // documentoId and tipoDocumentoId. False (after the "Seleccione el
  // registro" box) when no row was clicked.
  bool Elegido();
  void MuestraError(const wxString& texto);
};
