// "Catalogo de Cuentas": the chart of accounts in the tax authority's XML
// for an exercise and a month (1 to 12), composed by fcatalogosatxml and
// proposed as <RFC><exercise><month>CT.xml.
#pragma once

#include "archivo_sat.h"

class dlgCatalogoFiscal : public dlgArchivoSat {
 public:
  explicit dlgCatalogoFiscal(wxWindow* parent);

 protected:
  void OnXml() override;
};
