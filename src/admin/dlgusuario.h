// "Usuario": the editor of one user of the system (gUsuarios) with its
// database login and its permission on every module, one page per menu.
// -1 opens a new user (its code from fseriesiguiente, the login branch, no
// permissions until a department is chosen, which fills every page with the
// department's defaults); another number is the user's position in
// gUsuarios (past the end, or a code the server cannot give: the "Error"
// box, and the editor does not open).
//
// The password is never read back: for an existing user the box starts
// empty and an empty box keeps the login's password. The save writes the
// login role, the user row and the permissions in one transaction; the
// server puts the user into the administrators' group when module 102 is
// allowed and takes it out otherwise. The receipt and invoice counters
// ("Folio:", "Factura :") are typed for a new user only: an existing
// user's are shown read-only and its save leaves them as the server keeps
// them (the cash desk draws them meanwhile).
#pragma once

#include <wx/dialog.h>

#include "data/records/usuario.h"

class TableControl;
class wxCheckBox;
class wxDatePickerCtrl;
class wxDateEvent;
class wxNotebook;
class wxOwnerDrawnComboBox;
class wxTextCtrl;

class dlgUsuario : public wxDialog {
 public:
  dlgUsuario(wxWindow* parent, int posicion);
  ~dlgUsuario() override;

  enum {
    kIdEtiqueta = 10004,
    kIdTexto = 10005,
    kIdSucursal = 10006,
    kIdDepartamento = 10007,
    kIdCuenta = 10008,
    kIdAyuda = 10009,
    kIdBuscar = 10010,
    kIdGuardar = 10011,
    kIdFecha = 10012,
  };
  // The pages, in order, and the menu whose modules each lists.
  static constexpr int kPaginas = 9;
  static const int kMenus[kPaginas];
  static const char* const kTitulos[kPaginas];

  bool Abierto() const { return abierto; }
  int ShowModal() override;

  Usuario usuario;
  wxOwnerDrawnComboBox *cbSucursal = nullptr, *cbDepartamento = nullptr, *cbCuenta = nullptr;
  wxTextCtrl *txtClave = nullptr, *txtUsuario = nullptr, *txtPassword = nullptr, *txtNombre = nullptr,
             *txtFolio = nullptr, *txtSerie = nullptr, *txtFactura = nullptr;
  wxDatePickerCtrl* dpFecha = nullptr;
  wxCheckBox* chkActivo = nullptr;
  wxNotebook* libro = nullptr;
  TableControl* tablas[kPaginas] = {};

  // One page's table: a new user lists every module of the menu, allowed
  // when it belongs to the department, and adds the missing ones to
  // gPermisosUsuario; an existing user lists the permissions it holds.
  void FillPermisos(TableControl* tabla, bool nuevo, int menu, int departamento);
  // One page's ticks back into gPermisosUsuario.
  void ReadPermisos(TableControl* tabla);

  void OnGuardar(wxCommandEvent& event);
  void OnSucursal(wxCommandEvent& event);
  void OnDepartamento(wxCommandEvent& event);
  void OnCuenta(wxCommandEvent& event);
  void OnBuscar(wxCommandEvent& event);
  void OnFechaCambioPassword(wxDateEvent& event);

 private:
  bool abierto = true;
  void Muestra();
  void LlenaPaginas(bool nuevo, int departamento);
};
