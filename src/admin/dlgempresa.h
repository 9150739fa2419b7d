// "Empresa": the editor of one employer company (gEmpresas): its name and
// its address, whose state, municipality and colony are chosen from the
// address catalogue and whose postal code follows from the colony. -1 opens
// a new company; another number is the company's position in gEmpresas in
// id order (past the end: the editor says so and does not open).
#pragma once

#include <wx/dialog.h>

#include "data/records/empresa.h"
#include "domicilio.h"

class wxTextCtrl;

class dlgEmpresa : public wxDialog {
 public:
  dlgEmpresa(wxWindow* parent, int row);
  ~dlgEmpresa() override;

  enum { kIdTexto = 10005, kIdColonia = 10006, kIdMunicipio = 10007, kIdEstado = 10008, kIdAyuda = 10009,
         kIdGuardar = 10010 };

  bool Abierto() const { return abierto; }
  int ShowModal() override;

  Empresa empresa;
  wxTextCtrl* txtNombre = nullptr;
  wxTextCtrl* txtCalle = nullptr;
  wxTextCtrl* txtNoExt = nullptr;
  wxTextCtrl* txtNoInt = nullptr;
  wxTextCtrl* txtCP = nullptr;
  wxTextCtrl* txtEntreCalles = nullptr;
  wxTextCtrl* txtReferencia = nullptr;
  ListasDomicilioAdmin domicilio;

  void OnGuardar(wxCommandEvent& event);
  void OnEstadoSelected(wxCommandEvent& event);
  void OnMunicipioSelected(wxCommandEvent& event);
  void OnColoniaSelected(wxCommandEvent& event);

 private:
  bool abierto = true;
};
