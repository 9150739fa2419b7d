// What the spreadsheet reads from a file the program hands it: gnumeric's
// own converter (ssconvert, from the same package) opens the file as the
// spreadsheet does and says what each cell holds.
#pragma once

#include <map>
#include <string>
#include <wx/string.h>

struct CeldaLeida {
  bool numero = false;   // a number (a date is a number too); otherwise text
  std::string valor;     // the value kept: "1545.98", "000018", "43511" for 15/02/2019
  std::string mostrado;  // the text the cell shows, in the C locale ("1,545.98")
};

// The cells of a workbook of one sheet by their name ("A1", "C2"); empty
// cells are not there. Fails the calling test (and returns no cells) when gnumeric
// cannot read the file.
std::map<std::string, CeldaLeida> LeeConGnumeric(const wxString& path);
