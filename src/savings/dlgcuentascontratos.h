// The contracts of one member, opened from the member-files list
// ("Cuentas y Relaciones") with the member's id: the contract opening
// window fixed on that member, without key box, search or leasing table.
#pragma once

#include "contratos_socio.h"

class wxToolBar;

class dlgCuentasContratos : public dlgContratosSocio {
 public:
  // A failed read of the list shows the "Error" box; the window opens
  // empty.
  dlgCuentasContratos(wxWindow* parent, long clienteid);

  wxToolBar* barra = nullptr;
};
