// The administration catalogue lists, all of one shape (lista_catalogo.h):
// companies ("Empresas"), non-working days ("Inhabiles"), occupations
// ("Ocupaciones"), branches ("Sucursales") and users ("Usuarios", whose
// "Log Accesos" opens the chosen user's access log instead of a deletion).
#pragma once

#include "lista_catalogo.h"

class dlgEmpresasGrid : public ListaCatalogo {
 public:
  explicit dlgEmpresasGrid(wxWindow* parent);
};

class dlgInhabilesGrid : public ListaCatalogo {
 public:
  explicit dlgInhabilesGrid(wxWindow* parent);
};

class dlgOcupacionGrid : public ListaCatalogo {
 public:
  explicit dlgOcupacionGrid(wxWindow* parent);
};

class dlgSucursalGrid : public ListaCatalogo {
 public:
  explicit dlgSucursalGrid(wxWindow* parent);
};

class dlgUsuarioGrid : public ListaCatalogo {
 public:
  explicit dlgUsuarioGrid(wxWindow* parent);
};
