// "Grupo": a new solidarity group or a stored one, with its branch, name,
// payment hour and members. Members are chosen in the member search and
// added at the end with the next number; afterwards only their mark ("*")
// changes. Nothing reaches the database until F10, which writes the group
// and every member in one transaction (all or nothing) and closes with 1.
//
// A member is in a group once: choosing one already listed is refused. A
// row whose key names no member stops the save before anything is written.
#pragma once

#include <map>
#include <string>
#include <wx/dialog.h>

#include "data/records/grupo.h"

class TableControl;
class wxOwnerDrawnComboBox;
class wxTextCtrl;
class wxToolBar;

// The gGrupos entry of a group id, or gGrupos.end().
std::map<int, Grupo>::iterator GroupMapFind(int grupoid);

class dlgGrupo : public wxDialog {
 public:
  // `grupoId` -1: a new group.
  dlgGrupo(wxWindow* parent, int grupoId);

  enum { kIdEtiqueta = 10004, kIdGuardar = 10005, kIdNuevo = 10006, kIdCampo = 10007, kIdSucursal = 10008,
         kIdAyuda = 10009 };
  // Columns of the members table.
  enum { kColId = 0, kColNumero, kColClave, kColNombre, kColMarca };

  Grupo grupo;
  wxToolBar* barra = nullptr;
  wxOwnerDrawnComboBox* cbSucursal = nullptr;
  wxTextCtrl* txtNombre = nullptr;
  wxTextCtrl* txtHora = nullptr;
  wxToolBar* barraIntegrantes = nullptr;
  TableControl* tablaIntegrantes = nullptr;
  int idCliente = 0;  // the member id of the last key found

  // Fills the members table from the database.
  void LlenaGridIntegrantes(int grupoid);
  // Sets idCliente to the member with that key; false when there is none.
  bool BuscaClienteId(const std::string& clave);

  void OnGuardar(wxCommandEvent& event);
  void OnAgregarIntegrante(wxCommandEvent& event);
  void OnSucursal(wxCommandEvent& event);
  void OnAyuda(wxCommandEvent& event);

 private:
  void Carga(int grupoId);
  void Error(const wxString& texto);
};
