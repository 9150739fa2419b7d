// What the two windows of a member's contracts share ("Apertura de
// contratos y relaciones": the contract opening window dlgApertura and the
// member's contracts dlgCuentasContratos): the list of the member's
// contracts, the row choice, a new contract, editing the chosen one in the
// contract editor, and the printed investment contract.
//
// The list shows exactly the member's contracts, by contract number; every
// fill clears the choice. The hidden first column holds each row's contract
// id: every command reads the id of the chosen row when it runs, never a
// remembered row or id.
#pragma once

#include <functional>
#include <wx/dialog.h>

class wxGrid;
class wxGridEvent;
class wxSizer;

class dlgContratosSocio : public wxDialog {
 public:
  // Command ids of the tools and keys.
  enum {
    kIdBuscar = 10005,
    kIdNuevo = 10006,
    kIdEditar = 10007,
    kIdContrato = 10008,
    kIdAyuda = 10009,
    kIdTablaArrendamiento = 10010,
  };
  // Grid columns.
  enum { kColId = 0, kColTipo, kColContrato, kColInicio, kColVencimiento, kColSaldo, kColEstatus };

  wxGrid* grid = nullptr;
  // The member whose contracts are listed (0: none).
  long clienteid = 0;
  // The row of the last click on a cell (-1: none).
  int renglon = -1;

  // Refills the list with the member's contracts and clears the choice. A
  // failed read throws (the list is left empty).
  void LlenaContratos();
  // Empties the list and clears the choice.
  void VaciaContratos();
  // The contract id in the chosen row; 0 when no row is chosen.
  long ContratoElegido() const;

  void OnNuevo(wxCommandEvent& event);
  void OnEditar(wxCommandEvent& event);
  void OnContrato(wxCommandEvent& event);
  void OnAyuda(wxCommandEvent& event);
  void OnGridCellLeftClick(wxGridEvent& event);
  void OnGridCellLeftDClick(wxGridEvent& event);

 protected:
  dlgContratosSocio(wxWindow* parent);
  // The list, `alto` pixels high, with its handlers.
  wxGrid* CreaGrid(int alto);
  // After the contract editor closed: the list read again.
  virtual void TrasEditor();
  // Runs a command: an AppError rolls back and shows the "Error" box.
  void Ejecuta(const std::function<void()>& f);
  // Opens the contract editor on contract `contratoid` (0: a new one).
  void AbreEditor(long contratoid);
};
