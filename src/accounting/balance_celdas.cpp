/*
 * Holds the helpers that statement grids use to format amounts, find a line by its key, add
 * finished rows and set up matching table and PDF columns.
 */
#include "accounting/balance_celdas.h"

#include "data/text.h"
#include "shell/reporte_frame.h"

wxString TextoImporteBalance(std::string_view latin1) {
  size_t inicio = 0;
  while (inicio < latin1.size() && (latin1[inicio] == ' ' || latin1[inicio] == '\t')) ++inicio;
  // Blanks alone count as no amount, so the cell stays empty instead of reaching the formatter.
  if (inicio == latin1.size()) return wxString();
  std::string texto;
  AppendAmountText(texto, latin1.substr(inicio));
  return wxString::FromAscii(texto.c_str());
}

int LineasPorClave::Agrega(std::string_view clave) {
  // emplace leaves an existing key alone while the counter still advances: adding A, B, A returns
  // 0, 1, 2, and Linea("A") stays 0.
  lineas_.emplace(std::string(clave), cuantas_);
  return cuantas_++;
}

int LineasPorClave::Linea(std::string_view clave) const {
  const auto it = lineas_.find(std::string(clave));
  return it == lineas_.end() ? -1 : it->second;
}

void MuestraLineas(ReportFrame& ventana, const std::vector<wxArrayString>& lineas) {
  TableModel& modelo = ventana.Rows();
  ventana.grid->BeginBatch();
  for (const wxArrayString& linea : lineas) modelo.AddRow(linea);
  ventana.grid->EndBatch();
}

void TablaDeEstado(ReportDefinition& d, const std::vector<ColumnaEstado>& importes, const wxString& archivo,
                   const wxString& cabecera) {
  d.columns = {{" ", 300}};
  d.pdf.titles = {" "};
  d.pdf.widths = {40};
  d.pdf.aligns = {0};
  // One pass fills the grid's and the PDF's lists, which keeps their columns in step.
  for (const ColumnaEstado& i : importes) {
    TableColumn c(i.titulo, i.ancho, CellKind::Money);
    c.redNegatives = true;
    d.columns.push_back(c);
    d.pdf.titles.push_back(i.titulo);
    d.pdf.widths.push_back(12);
    d.pdf.aligns.push_back(2);
  }
  d.gridGrows = true;
  d.text = ReportTextFile(archivo + ".csv", cabecera);
  d.pdf.file = archivo + ".pdf";
  d.pdf.kind = PdfTableKind::Landscape2;
}
