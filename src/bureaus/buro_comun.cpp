/*
 * Splits a header line into fields and joins a chosen selection of them again.
 */
#include "bureaus/buro_comun.h"

#include <wx/tokenzr.h>

std::vector<wxString> CamposDelEncabezado(const char* encabezado) {
  std::vector<wxString> campos;
  // Empty fields are kept, since dropping one would shift every later place.
  wxStringTokenizer t(wxString::FromUTF8(encabezado), "|", wxTOKEN_RET_EMPTY_ALL);
  while (t.HasMoreTokens()) campos.push_back(t.GetNextToken());
  return campos;
}

wxString EncabezadoDe(const std::vector<wxString>& campos, const std::vector<size_t>& lugares) {
  wxString h;
  for (size_t i = 0; i < lugares.size(); ++i) {
    if (i) h += "|";
    h += campos.at(lugares[i]);
  }
  return h;
}
