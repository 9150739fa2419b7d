// What the statement grids by exercise and by branch share: how a line's
// amount reads in its cell, where each amount of a result goes, and how the
// lines reach the table.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>
#include <wx/arrstr.h>
#include <wx/string.h>

class ReportFrame;
struct ReportDefinition;

// An amount as the server sends it, as its cell shows it: two decimals and
// "," between thousands; an empty text (a heading line has no amount) stays
// empty, so a heading never reads 0.00.
wxString TextoImporteBalance(std::string_view latin1);

// The lines of a statement by their key, in the order they came: the
// place of every later amount is its key's line, whatever the order of the
// result that brings it. A key given twice keeps its first line.
class LineasPorClave {
 public:
  // Adds a line; returns its index.
  int Agrega(std::string_view clave);
  // The line of a key, or -1 when the lines lack it.
  int Linea(std::string_view clave) const;
  int Cuantas() const { return cuantas_; }

 private:
  std::unordered_map<std::string, int> lineas_;
  int cuantas_ = 0;
};

// The lines, built whole apart, become the window's rows in one go.
void MuestraLineas(ReportFrame& ventana, const std::vector<wxArrayString>& lineas);

// An amount column of a statement grid: its table column (red when
// negative) and its PDF column, 12 mm and right-aligned. The caller adds
// its title to the "|" header, where its own header puts the separators.
void ColumnaImporte(ReportDefinition& d, const wxString& titulo, int ancho);
