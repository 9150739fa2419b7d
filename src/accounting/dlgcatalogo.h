// "Cuenta": one ledger account of the chart of accounts, new or taken
// from the account cache gCatalogo. The save sends icatalogo or ucatalogo
// and then puts the account as the server keeps it into the cache under
// its padded number (a new one also raises the account count), so every
// other accounting window sees it without a reload.
//
// An existing account keeps its number: the box is read-only. Its parent
// shows even when the cache lacks it, and stays as stored unless the user
// picks another one.
#pragma once

#include <string>
#include <vector>
#include <wx/dialog.h>

#include "data/records/catalogo.h"

class wxCheckBox;
class wxOwnerDrawnComboBox;
class wxTextCtrl;
class wxToolBar;

class dlgCatalogo : public wxDialog {
 public:
  // `cuenta`: the account's number as the list shows it; `row` -1 for a
  // new account (the number is then ignored).
  dlgCatalogo(wxWindow* parent, const wxString& cuenta, int row);

  enum { kIdAcumula = 10005, kIdRubro = 10006, kIdNaturaleza = 10007, kIdTipo = 10008, kIdCtaMayor = 10009,
         kIdGuardar = 10010, kIdInactiva = 10011, kIdTexto = 10012, kIdAyuda = 10013, kIdBuscar = 10014 };
  // What the boxes take: the record's widths as the calls send them.
  static constexpr int kMaxCuenta = 40;
  static constexpr int kMaxNombre = 100;
  static constexpr int kMaxAgrupador = 11;
  static constexpr int kMaxNivel = 10;

  Catalogo catalogo;
  wxToolBar* barra = nullptr;
  wxTextCtrl* txtCuenta = nullptr;
  wxOwnerDrawnComboBox* cbAcumula = nullptr;
  wxTextCtrl* txtNombre = nullptr;
  wxOwnerDrawnComboBox* cbRubro = nullptr;
  wxOwnerDrawnComboBox* cbNaturaleza = nullptr;
  wxOwnerDrawnComboBox* cbTipo = nullptr;
  wxTextCtrl* txtAgrupador = nullptr;
  wxOwnerDrawnComboBox* cbCtaMayor = nullptr;
  wxTextCtrl* txtNivel = nullptr;
  wxCheckBox* chkInactiva = nullptr;

  void OnGuardar(wxCommandEvent& event);
  void OnAyuda(wxCommandEvent& event);
  void OnBuscar(wxCommandEvent& event);
  void OnRubroSelected(wxCommandEvent& event);
  void OnNaturalezaSelected(wxCommandEvent& event);
  void OnTipoSelected(wxCommandEvent& event);
  void OnCtaMayorSelected(wxCommandEvent& event);

  // The number of the parent the list shows ("" for none).
  std::string AcumulaElegida() const;

 private:
  void Construye();
  // Finds the account in the cache, or asks the server when the cache
  // lacks it; true when it exists.
  bool Carga(const wxString& cuenta);
  void Muestra();
  void Guarda();
  std::vector<std::string> numeros_;  // the parent list's account numbers, entry by entry
};
