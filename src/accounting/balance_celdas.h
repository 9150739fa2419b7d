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

// The table of a statement grid and its exports: the concept column (300
// pixels, 40 mm on paper), then an amount column per title (red when
// negative; 12 mm and right-aligned on paper), the "|" text with the
// caller's header and the landscape PDF, under `archivo` ".csv" and ".pdf".
struct ColumnaEstado {
  wxString titulo;
  int ancho;  // pixels
};
void TablaDeEstado(ReportDefinition& d, const std::vector<ColumnaEstado>& importes, const wxString& archivo,
                   const wxString& cabecera);
