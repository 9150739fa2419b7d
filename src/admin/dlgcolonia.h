// "Colonia" and "Municipio": the editors of one colony of a municipality
// and of one municipality of a state. -1 opens a new entry; another number
// is the entry's id, taken from the cache of its parent. A colony id the
// municipality does not hold opens the editor empty, as a new colony; a
// municipality id the state does not hold says so and the editor does not
// open. " Solo en BD local" keeps the change in this database (the plain
// functions); clear, the catalogue functions list it for the institution's
// other databases. A colony's postal code is the number its text starts
// with ("01000" is 1000, "123A" is 123), shown with five digits. A save
// keeps the caches (by id and, for colonies, by name) up to date, says
// "Registro Exitoso" and closes.
#pragma once

#include <wx/dialog.h>

#include "data/records/domicilio.h"

class wxCheckBox;
class wxTextCtrl;

class dlgColonia : public wxDialog {
 public:
  dlgColonia(wxWindow* parent, int id, int municipioid);
  ~dlgColonia() override;

  enum { kIdEtiqueta = 10004, kIdGuardar = 10005, kIdTexto = 10006, kIdAyuda = 10007, kIdLocal = 10008 };

  bool Abierto() const { return abierto; }
  int ShowModal() override;

  Colonia colonia;
  wxTextCtrl* txtCP = nullptr;
  wxTextCtrl* txtNombre = nullptr;
  wxCheckBox* chkLocal = nullptr;

  void OnGuardar(wxCommandEvent& event);

 private:
  bool abierto = true;
};

class dlgMunicipio : public wxDialog {
 public:
  dlgMunicipio(wxWindow* parent, int id, int estadoid);
  ~dlgMunicipio() override;

  enum { kIdEtiqueta = 10004, kIdGuardar = 10005, kIdTexto = 10006, kIdAyuda = 10007, kIdLocal = 10008 };

  bool Abierto() const { return abierto; }
  int ShowModal() override;

  Municipio municipio;
  wxTextCtrl* txtNombre = nullptr;
  wxCheckBox* chkLocal = nullptr;

  void OnGuardar(wxCommandEvent& event);

 private:
  bool abierto = true;
};
