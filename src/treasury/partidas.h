// What the bank deposit and withdrawal windows share: the panel with the
// lines of the movement's journal entry (grid, totals, new / edit / delete
// through the line editor) and the save that writes the entry and the
// movement together in one transaction. The journal-entry editor
// (accounting/dlgpoliza.h) shows its lines in the same panel.
#pragma once

#include <wx/panel.h>

#include "data/fecha.h"
#include "data/records/movibanco.h"
#include "data/records/poliza.h"

class wxGrid;
class wxGridEvent;
class wxKeyEvent;
class wxTextCtrl;
class wxToolBar;

class PanelPartidas : public wxPanel {
 public:
  // The columns after "Haber": a bank movement's lines show their
  // reference, concept and branch; a journal entry's (the editor's, in a
  // taller grid) their supplier, concept and reference.
  enum class Disposicion { Banco, Poliza };

  // The window's commands (tools and keys) reach the panel through
  // `ventana`, which installs the accelerators of kTeclas.
  PanelPartidas(wxWindow* padre, wxWindow* ventana, Poliza* poliza,
                Disposicion disposicion = Disposicion::Banco);

  enum { kIdEditar = 10006, kIdNuevo = 10007, kIdEliminar = 10008, kIdNuevaPartida = 10011 };
  enum { kColPosicion = 0, kColCuenta, kColNombre, kColDebe, kColHaber };
  enum { kColReferencia = 5, kColConcepto, kColSucursal };                  // Disposicion::Banco
  enum { kColProveedor = 5, kColConceptoPoliza, kColReferenciaPoliza };  // Disposicion::Poliza

  Poliza* poliza;
  const Disposicion disposicion;
  wxToolBar* barra = nullptr;
  wxGrid* grid = nullptr;
  wxTextCtrl* txtDebe = nullptr;
  wxTextCtrl* txtHaber = nullptr;
  int renglon = 0;  // the row of the last cell click
  int columna = 0;
  // An entry only shown (applied or cancelled): its lines are listed but no
  // line is added, changed or removed, by tool, key or double click.
  bool soloConsulta = false;
  // The grid as wide as its columns beside the row labels and the scroll
  // bar; grown after a fill, the window follows within the screen.
  void AjustaAncho();
  void SoloConsulta();

  // Shows the lines of gMoviPolizas not flagged deleted, at least 14 rows.
  void FillGrid();
  // Opens the line editor on a position (-1: a new line), then refills.
  void EditaPartida(long posicion);

  void OnNuevaPartida(wxCommandEvent& event);
  void OnNuevo(wxCommandEvent& event);
  void OnEditar(wxCommandEvent& event);
  void OnEliminar(wxCommandEvent& event);
  void OnGridCellLeftClick(wxGridEvent& event);
  void OnGridCellLeftDClick(wxGridEvent& event);
  void OnKeyDown(wxKeyEvent& event);

 private:
  bool RenglonConPartida() const;
};

// What the window puts into the entry and the movement when it saves.
struct DatosMovimiento {
  Fecha fecha;
  wxString serie;
  wxString numero;
  wxString beneficiario;
  wxString concepto;
  wxString tipoMovimiento;  // the first two characters of "Mov:"
  int chequeraid = 0;
  // A cheque whose number is the one the window proposed from the
  // checkbook's counter: the save draws it from the counter in its own
  // transaction (a number typed by hand is stored as typed).
  bool chequeDelContador = false;
};

// The key of the bank's line among the entry's lines (gMoviPolizas): the
// first live line on the ledger account of the checkbook, wherever it
// stands (a stored movement may list it after the other side); -1 when no
// line is on that account.
int LineaDelBanco(int chequeraid);

// The save of a deposit (tipoPoliza "I") or a withdrawal ("E"): finds the
// entry's period, asks "Registrar ?" and writes the entry with its lines
// and the movement in one transaction, which also draws the new entry's
// number (and a cheque's from the counter): a refused save spends none. The movement's amount is
// that of the bank's line (LineaDelBanco). Returns false when the user answered
// anything but Yes (nothing written); throws the failure's text, with the
// transaction still open: the caller rolls it back.
//
// A stored movement whose entry was not found is refused: saving it would
// insert the movement a second time.
bool GuardaMovimiento(Poliza& poliza, MoviBanco& movimiento, const DatosMovimiento& datos);
bool GuardaMovimiento(Poliza& poliza, MoviBancoR& movimiento, const DatosMovimiento& datos);
