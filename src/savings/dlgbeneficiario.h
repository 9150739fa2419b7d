// "Beneficiario": one person related to the contract being edited (a
// beneficiary, a reference, a shareholder ...), an entry of the working
// list gBeneficiarios. It works in memory only: the save puts the person
// into gBeneficiarios and marks the contract modified when something
// changed; the contract editor's save writes it. A person may be a member:
// "Clave:" looks the member up and copies the member's names and address;
// a key that names no member is refused at the save ("Cliente no
// encontrado"). A cancelled member search leaves the form as it was. A
// percentage goes from 0 to 100, and the contract's beneficiaries add up
// to 100 at most: the save refuses more, naming the total (the database
// holds the same at commit).
//
// The address lists follow the member form: a new state empties the
// municipality and the colony, a new municipality the colony.
#pragma once

#include <wx/dialog.h>

#include "data/records/cliente.h"
#include "data/records/contrato.h"
#include "members/formulario.h"

class wxNotebook;
class wxOwnerDrawnComboBox;
class wxTextCtrl;
class wxToolBar;

class dlgBeneficiario : public wxDialog {
 public:
  // `clave`: the key in gBeneficiarios of the person to edit; -1 for a new
  // one.
  dlgBeneficiario(wxWindow* parent, Contrato& contrato, int clave);

  enum {
    kIdGuardar = 1002,
    kIdBuscar = 1003,
    kIdColonia = 1005,
    kIdMunicipio = 1006,
    kIdEstado = 1007,
  };

  wxToolBar* barra = nullptr;
  wxNotebook* libro = nullptr;
  wxTextCtrl* txtClave = nullptr;
  wxTextCtrl* txtPaterno = nullptr;
  wxTextCtrl* txtMaterno = nullptr;
  wxTextCtrl* txtNombre = nullptr;
  wxTextCtrl* txtRFC = nullptr;
  wxTextCtrl* txtRelacion = nullptr;
  wxTextCtrl* txtPorcentaje = nullptr;
  wxTextCtrl* txtCalle = nullptr;
  wxTextCtrl* txtNoExt = nullptr;
  wxTextCtrl* txtNoInt = nullptr;
  wxTextCtrl* txtEntreCalles = nullptr;
  wxOwnerDrawnComboBox* cbColonia = nullptr;
  wxOwnerDrawnComboBox* cbMunicipio = nullptr;
  wxOwnerDrawnComboBox* cbEstado = nullptr;
  wxTextCtrl* txtCP = nullptr;
  wxTextCtrl* txtReferenciaDomicilio = nullptr;
  wxTextCtrl* txtTelefonoCasa = nullptr;

  Contrato& contrato;
  int clave = -1;
  bool edicion = false;
  Beneficiario beneficiario;  // the working copy

  void OnGuardar(wxCommandEvent& event);
  void OnBuscar(wxCommandEvent& event);
  void OnEstado(wxCommandEvent& event);
  void OnMunicipio(wxCommandEvent& event);
  void OnColonia(wxCommandEvent& event);

 private:
  void Construye();
  void Muestra();
  // Refuses a percentage out of 0 to 100, or one that takes the
  // contract's beneficiaries (gBeneficiarios, the one edited left out)
  // past 100.
  void VerificaPorcentaje(double porcentaje) const;
  void LlenaDeCliente(const Cliente& c);
  // The ids the address lists keep in `domicilio_` into the working copy.
  void PasaDomicilio();
  // Runs a list handler: an AppError rolls back and shows the "Error" box.
  template <class F>
  void Ejecuta(F&& f);

  // The address cascade works on a member record; its ids are the person's.
  Cliente domicilio_;
  ListasDomicilio listas_;
};
