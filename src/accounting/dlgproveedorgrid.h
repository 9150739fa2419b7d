// "Proveedores": the suppliers as the database lists them for two filter
// texts (the beginning of the key, part of the company name) and a type,
// and the way in to the supplier editor (accounting/dlgproveedor.h) for a
// new supplier or the chosen one. There is no delete.
//
// Every fill asks the database again (sproveedorgrid), empties the grid
// first and forgets the chosen row, so Editar never opens a supplier whose
// row is gone from the list. Editar acts on the id in the chosen row at the
// time of the command.
#pragma once

#include "listafiltrada.h"

class wxOwnerDrawnComboBox;

class dlgProveedorGrid : public ListaFiltrada {
 public:
  explicit dlgProveedorGrid(wxWindow* parent);

  enum { kIdNuevo = 0, kIdEditar = 1, kIdAyuda = 3, kIdClave = 4, kIdRazonSocial = 5, kIdTipo = 6 };
  enum { kColId = 0, kColClave, kColRazonSocial };
  static constexpr int kMaxClave = 20;
  static constexpr int kMaxRazonSocial = 255;

  wxTextCtrl* txtClave = nullptr;
  wxTextCtrl* txtRazonSocial = nullptr;
  wxOwnerDrawnComboBox* cbTipo = nullptr;

  // Empties the grid and lists the suppliers that match the filters; false
  // (and a box saying why) when the list could not be read.
  bool LlenaGrid() override;

  void OnNuevo(wxCommandEvent& event);
  void OnEditar(wxCommandEvent& event);

  // The id in the chosen row (0 when no row is chosen).
  long ProveedorElegido() const;

 private:
  void Edita(long id);
  void AbreElegido() override;
};
