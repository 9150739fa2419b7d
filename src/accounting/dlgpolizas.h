// "Polizas": the journal entries of a branch, year and month, by type and
// series, and the way in to every action on an entry: new and edit (the
// editor, accounting/dlgpoliza.h), cancel, copy (dlgcopiarpoliza.h), apply,
// and printing one entry or every listed one to "polizas.pdf" from the
// markup the database composes.
//
// Cancelled entries stay listed, in red, their concept beginning
// "CANCELADA - " (the database's text): they open in the editor only to be
// seen, print with "CANCELADA", and copy into an ordinary pending entry.
//
// The grid's hidden first column holds each row's entry id: every command
// acts on the chosen row's id and needs a chosen row; every fill clears the
// choice, so a command never lands on another entry after a refresh. A
// fill that fails says so instead of showing an empty list.
#pragma once

#include <wx/dialog.h>

#include <vector>

class wxCheckBox;
class wxGrid;
class wxGridEvent;
class wxOwnerDrawnComboBox;
class wxTextCtrl;
class wxToolBar;

class dlgPolizas : public wxDialog {
 public:
  explicit dlgPolizas(wxWindow* parent);

  enum { kIdActualizar = 10001, kIdNueva, kIdEditar, kIdCancelar, kIdCopiar, kIdPoliza, kIdMasiva,
         kIdAplicar, kIdAyuda };
  enum { kColId = 0, kColSucursal, kColFecha, kColAplicacion, kColUsuario, kColTipo, kColNumero,
         kColConcepto, kColReferencia };

  wxToolBar* barra = nullptr;
  wxOwnerDrawnComboBox* cbSucursal = nullptr;
  wxTextCtrl* txtEjercicio = nullptr;
  wxTextCtrl* txtPeriodo = nullptr;
  wxOwnerDrawnComboBox* cbTipo = nullptr;
  wxTextCtrl* txtSerie = nullptr;
  wxCheckBox* chkOrden = nullptr;
  wxGrid* grid = nullptr;
  int renglon = -1;    // the chosen row; -1: none
  int sucursalId = 0;  // the branch of the last fill; 0: every branch

  // Refills the grid from the filters; false (and a box saying why) when
  // the list could not be read.
  bool FillGrid();

  void OnActualizar(wxCommandEvent& event);
  void OnNueva(wxCommandEvent& event);
  void OnEditar(wxCommandEvent& event);
  void OnCancelar(wxCommandEvent& event);
  void OnCopiar(wxCommandEvent& event);
  void OnImprimePoliza(wxCommandEvent& event);
  void OnImpresionMasiva(wxCommandEvent& event);
  void OnAplicar(wxCommandEvent& event);
  void OnAyuda(wxCommandEvent& event);
  void OnGridCellLeftClick(wxGridEvent& event);
  void OnGridCellLeftDClick(wxGridEvent& event);

  // The chosen row's entry id; 0 when no row is chosen.
  long PolizaElegida() const;
  // A row's entry id, and its name as the boxes give it ("D ADM-12").
  long IdDe(int r) const;
  wxString NombreDe(int r) const;

 private:
  // The id of the chosen row, or 0 after the "Error" box `aviso`.
  long Elegida(const char* aviso);
  void Edita(long id);
  // The branch the "   Sucursal:" list shows: by its position, which
  // stands for an id ("<CONSOLIDADO>" and no choice: 0).
  int SucursalElegida() const;
  std::vector<int> sucursales_;  // the branch id of each entry of the list
};
