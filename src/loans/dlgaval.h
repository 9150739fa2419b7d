// "Aval": captures a new guarantor of the loan being edited, or corrects one
// of its working list gAvales. It works in memory only: the save puts the
// guarantor into gAvales and raises the loan record's modified flag, and the
// loan window's own save writes it. A guarantor may be a member of the
// institution: "Clave:" looks the member up and fills the form from the
// member's file. "Avala" lists the loans that a person with the typed names
// already guarantees.
//
// A second constructor shows one stored guarantor read-only (the guarantor
// consultation): nothing can be saved from it.
#pragma once

#include <wx/dialog.h>

#include "data/records/aval.h"
#include "data/records/cliente.h"
#include "members/formulario.h"

class Prestamo;
class wxCheckBox;
class wxNotebook;
class wxOwnerDrawnComboBox;
class wxTextCtrl;
class wxToolBar;

class dlgAval : public wxDialog {
 public:
  // `indice`: the key in gAvales of the guarantor to edit; -1 for a new one.
  dlgAval(wxWindow* parent, Prestamo* prestamo, int indice);
  // A stored guarantor, shown read-only.
  dlgAval(wxWindow* parent, const Aval& consultado);

  enum {
    kIdGuardar = 1002,
    kIdTipoVivienda = 1004,
    kIdEmpresa = 1005,
    kIdColonia = 1006,
    kIdMunicipio = 1007,
    kIdEstado = 1008,
    kIdBuscarCliente = 1009,
    kIdAvala = 1010,
  };

  wxToolBar* barra = nullptr;
  wxNotebook* libro = nullptr;
  // "Aval"
  wxTextCtrl* txtClave = nullptr;
  wxTextCtrl* txtPaterno = nullptr;
  wxTextCtrl* txtMaterno = nullptr;
  wxTextCtrl* txtNombre = nullptr;
  wxTextCtrl* txtRFC = nullptr;
  wxTextCtrl* txtParentesco = nullptr;
  // "Domicilio"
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
  wxTextCtrl* txtHorarioDomicilio = nullptr;
  wxTextCtrl* txtCelular = nullptr;
  wxTextCtrl* txtTelefonoRecados = nullptr;
  wxOwnerDrawnComboBox* cbTipoVivienda = nullptr;
  // "Trabajo"
  wxCheckBox* chkTieneTrabajo = nullptr;
  wxCheckBox* chkNegocioPropio = nullptr;
  wxOwnerDrawnComboBox* cbEmpresa = nullptr;
  wxTextCtrl* txtTelefonoTrabajo = nullptr;
  wxTextCtrl* txtHorarioTrabajo = nullptr;
  wxTextCtrl* txtIngresoMensual = nullptr;
  wxTextCtrl* txtIngresoExtra = nullptr;
  wxTextCtrl* txtGastoMensual = nullptr;
  // "Observaciones"
  wxTextCtrl* txtObservaciones = nullptr;

  Prestamo* prestamo = nullptr;  // the caller's loan; null when read-only
  int indice = -1;
  bool edicion = false;
  bool soloLectura = false;
  Aval aval;  // the working copy

  void OnGuardar(wxCommandEvent& event);
  void OnBuscarCliente(wxCommandEvent& event);
  void OnAvala(wxCommandEvent& event);
  void OnTipoVivienda(wxCommandEvent& event);
  void OnEmpresa(wxCommandEvent& event);
  void OnEstado(wxCommandEvent& event);
  void OnMunicipio(wxCommandEvent& event);
  void OnColonia(wxCommandEvent& event);

 private:
  void Construye();
  void Enlaza();
  // Shows `aval` in the controls.
  void Muestra();
  // Fills the form from a member's file.
  void LlenaDeCliente(const Cliente& c);
  // The address ids the cascade keeps in `domicilio_` into `aval`.
  void PasaDomicilio();
  void Cierra();

  // The address cascade works on a member record; its ids are the
  // guarantor's.
  Cliente domicilio_;
  ListasDomicilio listas_;
};
