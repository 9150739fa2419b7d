/*
 * Describes one report to ReportFrame as data: its filters, its grid columns, the query, and the
 * text and PDF outputs. A lambda run in the constructor's initialiser list builds the definition,
 * so the base class receives it complete and the constructor body stays empty. The nine columns
 * keep one order through the grid, the "|" heading and the PDF lists.
 */
#include "reportes_tabulacion.h"

#include "shell/session.h"

namespace {

TableColumn Dinero(const wxString& titulo, int ancho) {
  TableColumn c(titulo, ancho, CellKind::Money);
  c.redNegatives = true;
  return c;
}

}  // namespace

dlgTabulacionGrid::dlgTabulacionGrid(wxWindow* parent)
    : ReportFrame(parent, [] {
        ReportDefinition d;
        d.title = wxString::FromUTF8("Reporte de tabulación");
        d.helpId = kIdAyuda;
        d.helpSection = 331;
        d.filterColumns = 8;
        const ReportFilter nada = ReportFilter::Blank();
        d.filters = {ReportFilter::Branch(kIdSucursal), nada, nada, ReportFilter::Date(kIdFecha, "Fecha:"),
                     // The teller's own series at first.
                     ReportFilter::Text(kIdSerie, "    Serie:", 3, 4, gUsuario)};
        d.columns = {TableColumn("Trans.", 70),         Dinero("Cantidad", 75),
                     Dinero("Valor", 100),              Dinero("Total", 100),
                     TableColumn("Instrumento", 105),   TableColumn("Cheque", 100),
                     TableColumn("Cuenta", 110),        TableColumn("Banco", 110),
                     TableColumn("Folio", 110)};
        d.gridSize = wxSize(900, 500);
        // The lambda captures nothing and reads the filters from the frame it is given, so each
        // call takes them as they stand at that moment.
        d.call = [](ReportFrame& f) {
          return Sql("select * from rtabulacion(%i,'%s','%s');", f.FindBranchId(), f.ReadPickerDate(0),
                     f.FilterText(kIdSerie));
        };
        d.text = ReportTextFile("tabulacion.csv",
                                wxString::FromUTF8("TRANSACCIÓN|CANTIDAD|VALOR|TOTAL|INSTRUMENTO|CHEQUE|CUENTA|BANCO|FOLIO"));
        d.pdf.file = "tabulacion.pdf";
        d.pdf.title = TitleDateBranch(wxString::FromUTF8("TABULACIÓN AL %s - %s"));
        d.pdf.titles = {wxString::FromUTF8("TRANSACCIÓN"), "CANTIDAD", "VALOR", "TOTAL", "INSTRUMENTO",
                        "CHEQUE", "CUENTA", "BANCO", "FOLIO"};
        // Widths and alignments match the titles by position: adding or moving a column means
        // changing all three.
        d.pdf.widths = {18, 15, 20, 20, 30, 15, 30, 30, 20};
        d.pdf.aligns = {2, 2, 2, 2, 0, 0, 0, 0, 2};
        return d;
      }()) {}
