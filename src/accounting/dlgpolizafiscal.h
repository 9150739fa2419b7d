// "Polizas": the journal entries in the tax authority's XML. The database
// has no composer for that file yet, and the authority's file also needs
// the request's type and order number, which the window does not ask for:
// the " XML" tool says that the option is not in this version instead of
// asking for a file it would leave empty.
#pragma once

#include "archivo_sat.h"

class dlgPolizaFiscal : public dlgArchivoSat {
 public:
  explicit dlgPolizaFiscal(wxWindow* parent);

 protected:
  void OnXml() override;
};
