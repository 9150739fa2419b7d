// "Poliza": one journal entry, new or existing: its header (branch, date,
// type, series, number, concept) and its lines, which live in the working
// list gMoviPolizas and are captured one at a time in the line editor
// (accounting/dlgmovipoliza.h) through the lines panel the bank movements
// use (treasury/partidas.h).
//
// The save writes the header and every line in one transaction that the
// database commits only when the entry balances; a refused save leaves the
// window, the record and the lines as they were, so the corrected entry is
// saved whole. A new entry belongs to the session's branch and draws its
// number inside that transaction (a failed save gives it back); an
// existing one keeps its branch, number and series, and its period is
// looked up for its own branch. The application date is the database's:
// shown, never sent. An applied or a cancelled entry is only shown.
#pragma once

#include <wx/dialog.h>

#include "data/records/poliza.h"

class PanelPartidas;
class wxDatePickerCtrl;
class wxKeyEvent;
class wxOwnerDrawnComboBox;
class wxTextCtrl;
class wxToolBar;

// The journal entries' module (the "Pólizas" option).
constexpr int kModuloPolizas = 601;

class dlgPoliza : public wxDialog {
 public:
  // The caller prepares the record and gMoviPolizas: a record just reset
  // and an empty list for a new entry, or both loaded by Poliza::LoadById.
  dlgPoliza(wxWindow* parent, Poliza poliza);

  enum { kIdGuardar = 10101, kIdAyuda, kIdTipo };

  Poliza poliza;

  wxToolBar* barra = nullptr;
  wxOwnerDrawnComboBox* cbSucursal = nullptr;
  wxDatePickerCtrl* dpFecha = nullptr;
  wxOwnerDrawnComboBox* cbTipo = nullptr;
  wxTextCtrl* txtSerie = nullptr;
  wxTextCtrl* txtNumero = nullptr;
  wxTextCtrl* txtConcepto = nullptr;
  wxTextCtrl* txtUltimaModificacion = nullptr;
  wxTextCtrl* txtFechaAplicacion = nullptr;
  PanelPartidas* partidas = nullptr;

  void OnGuardar(wxCommandEvent& event);
  void OnTipoSelected(wxCommandEvent& event);
  void OnAyuda(wxCommandEvent& event);
  void OnTecla(wxKeyEvent& event);

 private:
  void Muestra();
  // The save's steps; false when the user answered No. Throws AppError.
  bool Guarda();
  bool Aplicada() const;
  // The entry is cancelled (the database says so when it is shown): it is
  // only shown, like an applied one.
  bool cancelada_ = false;
};

// Loads the entry and its lines (gMoviPolizas) and shows it in the editor;
// an entry that is gone, or a read the server refuses, says so in an
// "Error" box instead.
void EditaPoliza(wxWindow* padre, long polizaid);
