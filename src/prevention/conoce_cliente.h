// "Conoce a tu cliente" (Prevención, module 1101): the compliance officer's
// list of members with their money-laundering risk level, the window that
// sets a member's level, and the member's risk matrix.
//
// The list's id is the member's id, and so is the id of the member's risk
// profile (clientepld keeps clientepldid = clienteid): the level window,
// the matrix and the customer-knowledge form all take that one id.
//  - dlgClientePLDGrid ("Conoce a tus clientes"): the members admitted in a
//    month of a year (period 0: the whole year), or the member found by
//    "F3-Buscar" (sclientepldgrid); Editar (or a double click), Matriz and
//    Conocimiento act on the row chosen at the time of the command, and
//    every fill forgets the chosen row. The branch box changes nothing:
//    neither list takes a branch.
//  - dlgClientePLD ("Conoce a tu cliente"): the member's key and name and
//    the level; a member without a level gets a new profile on save, one
//    with a level has it updated (a profile of id 0 is never updated).
//  - dlgMatrizCliente ("Matriz de riesgo"): smatrizriesgo's rows as the
//    database scores them, their "|" file and the matrix document.
#pragma once

#include <wx/dialog.h>

#include "data/records/clientepld.h"
#include "shell/reporte_frame.h"

class wxGridEvent;
class wxOwnerDrawnComboBox;
class wxTextCtrl;
class wxToolBar;

class dlgClientePLDGrid : public ReportFrame {
 public:
  enum {
    kIdBuscar = 0,
    kIdActualizar = 1,
    kIdEditar = 3,
    kIdAyuda = 6,
    kIdConocimiento = 7,
    kIdMatriz = 9,
    kIdSucursal = 10010,
    kIdEjercicio = 10011,
    kIdPeriodo = 10012,
  };
  explicit dlgClientePLDGrid(wxWindow* parent);

  wxTextCtrl* txtEjercicio = nullptr;
  wxTextCtrl* txtPeriodo = nullptr;
  // The list shows the member of `clave` (after a search) rather than the
  // period of the boxes.
  bool porClave = false;
  wxString clave;

  // The member id of the chosen row; -1 when no row is chosen.
  long IdElegido() const;
  // The period list of the boxes, and the list of the searched key.
  void LlenaGrid();
  void LlenaGridPorClave();

  void OnBuscar(wxCommandEvent& event);
  void OnEditar(wxCommandEvent& event);
  void OnMatriz(wxCommandEvent& event);
  void OnConocimiento(wxCommandEvent& event);
  void OnGridCellLeftDClick(wxGridEvent& event);

 protected:
  SqlCall Call() override;

 private:
  void Llena();
  // False, after the window's "Seleccione…" box, when no row is chosen.
  bool HayElegido(long id);
};

class dlgClientePLD : public wxDialog {
 public:
  enum { kIdGuardar = 10006, kIdNivel = 10007, kIdBuscar = 10008, kIdAyuda = 10009 };
  // `id`: the member (the profile's id is the member's).
  dlgClientePLD(wxWindow* parent, long id);

  ClientePLD registro;
  // The member the save is for: the loaded or shown member, then the one
  // of every search.
  long clienteId = 0;
  wxToolBar* barra = nullptr;
  wxTextCtrl* txtClave = nullptr;
  wxTextCtrl* txtNombre = nullptr;
  wxOwnerDrawnComboBox* cbNivel = nullptr;

  void OnGuardar(wxCommandEvent& event);
  void OnBuscar(wxCommandEvent& event);
  void OnNivelRiesgo(wxCommandEvent& event);
  void OnAyuda(wxCommandEvent& event);

 private:
  void Construye();
  void MuestraSocio(long id);
  void Guarda();
};

class dlgMatrizCliente : public ReportFrame {
 public:
  enum { kIdCsv = 2, kIdPdf = 3 };
  dlgMatrizCliente(wxWindow* parent, long id);

  long clienteId;

  void OnPdf(wxCommandEvent& event);
};
