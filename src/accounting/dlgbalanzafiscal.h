// "Balanza de Comprobación": the trial balance in the tax authority's XML
// for an exercise and a month, normal (BN) or, with "Complementaría:"
// ticked, complementary (BC), composed by fbalanzasatxml and proposed as
// <RFC><exercise><month>BN.xml. Month 13 is the exercise's closing balance
// ("Mes 13" in the authority's layout): it keeps 13 in the name and is sent
// as 13; the server decides whether it can compose it.
#pragma once

#include "archivo_sat.h"

class dlgBalanzaFiscal : public dlgArchivoSat {
 public:
  explicit dlgBalanzaFiscal(wxWindow* parent);

 protected:
  void OnXml() override;
};
