/*
 * Asks ssconvert for the file twice, in a temporary folder of its own: as gnumeric's XML, which
 * gives each cell's type and kept value, and as "|" text, which gives what the cell shows. Both
 * passes count rows and columns from zero and name cells through the same function, so their
 * halves meet in one map entry. The folder is removed before the map is returned.
 */
#include "hoja_gnumeric.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <wx/filename.h>
#include <wx/xml/xml.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

#include "data/text.h"
#include "run_program.h"

namespace {

// Column letters have no zero digit, hence the - 1 before each division: column 25 is "Z", while
// column 26 starts as c = 27, gives "A", leaves 1 and gives "A" again, so "AA".
std::string CellName(long row, long column) {
  std::string letters;
  for (long c = column + 1; c > 0; c = (c - 1) / 26) letters.insert(letters.begin(), char('A' + (c - 1) % 26));
  return letters + std::to_string(row + 1);
}

bool Convert(const wxString& from, const std::string& to, const std::string& type, const std::string& options) {
  std::vector<std::string> argv = {"env", "LC_ALL=C.UTF-8", "ssconvert", "-T", type};
  if (!options.empty()) argv.insert(argv.end(), {"-O", options});
  argv.push_back(from.utf8_string());
  argv.push_back(to);
  const ProgramResult r = RunProgram(argv);
  EXPECT_TRUE(r.Succeeded()) << "ssconvert " << from << ": " << r.output;
  return r.Succeeded();
}

}  // namespace

std::map<std::string, CeldaLeida> LeeConGnumeric(const wxString& path) {
  std::map<std::string, CeldaLeida> cells;
  char pattern[] = "/tmp/vesko-hoja-XXXXXX";
  const std::string dir = mkdtemp(pattern);
  const std::string book = dir + "/hoja.gnumeric", shown = dir + "/hoja.txt";
  // The values and their types, from gnumeric's own (uncompressed) file.
  if (Convert(path, book, "Gnumeric_XmlIO:sax:0", "")) {
    wxXmlDocument doc;
    if (doc.Load(wxString::FromUTF8(book))) {
      std::vector<wxXmlNode*> pending = {doc.GetRoot()};
      while (!pending.empty()) {
        wxXmlNode* n = pending.back();
        pending.pop_back();
        if (n->GetName() == "gnm:Cell") {
          long row = 0, column = 0, type = 0;
          n->GetAttribute("Row").ToLong(&row);
          n->GetAttribute("Col").ToLong(&column);
          n->GetAttribute("ValueType").ToLong(&type);
          CeldaLeida& c = cells[CellName(row, column)];
          c.numero = type == 40;  // gnumeric's VALUE_FLOAT; 60 is a string
          c.valor = n->GetNodeContent().utf8_string();
          // gnumeric writes a number with all the digits of its long
          // double ("1545.97999999999999998"): the double it stands for.
          if (c.numero) c.valor = FormatShortest(ParseNumber(c.valor.c_str()));
        }
        // Siblings come off the stack last to first; the order does not matter, since each cell
        // writes its own key.
        for (wxXmlNode* k = n->GetChildren(); k; k = k->GetNext()) pending.push_back(k);
      }
    } else {
      ADD_FAILURE() << "gnumeric's file does not read: " << book;
    }
  }
  // What each cell shows: the sheet as text, fields between "|".
  if (Convert(path, shown, "Gnumeric_stf:stf_assistant", "separator=| format=preserve quoting-mode=never eol=unix")) {
    std::ifstream in(shown, std::ios::binary);
    std::string line;
    for (long row = 0; std::getline(in, line); ++row) {
      std::istringstream fields(line);
      std::string field;
      // An empty field still advances the column: in "a||b" the b lands in column C.
      for (long column = 0; std::getline(fields, field, '|'); ++column)
        if (!field.empty()) cells[CellName(row, column)].mostrado = field;
    }
  }
  wxFileName::Rmdir(wxString::FromUTF8(dir), wxPATH_RMDIR_RECURSIVE);
  return cells;
}
