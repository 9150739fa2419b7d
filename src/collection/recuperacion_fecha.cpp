/*
 * Sets up the report window on loan payments recovered in a period by filling a ReportDefinition
 * and handing it to the ReportFrame base; the constructor body is empty. The definition ties
 * together the filters, the query built from them and three layouts of the query's result: grid,
 * text file and PDF. The layouts are parallel lists matched by position, so a change to the
 * result's columns has to be carried through them all.
 */
#include "recuperacion_fecha.h"

#include <wx/checkbox.h>

#include "shell/filtros_reporte.h"

namespace {

// Money columns show negatives in red and dates go to the left, unless alineacion overrides the
// side. wxALIGN_LEFT is 0, so -1 has to stand for "not given" and the test below has to be >= 0.
TableColumn Columna(const wxString& titulo, CellKind tipo = CellKind::Text, int alineacion = -1) {
  TableColumn c(titulo, 100, tipo);
  c.redNegatives = tipo == CellKind::Money;
  if (tipo == CellKind::Date) c.align = wxALIGN_LEFT;
  if (alineacion >= 0) c.align = alineacion;
  return c;
}

}  // namespace

dlgRecuperacionFecha::dlgRecuperacionFecha(wxWindow* parent)
    : ReportFrame(parent, [] {
        // This lambda runs before the base class is constructed, so it may use the id constants
        // but nothing of the window itself.
        ReportDefinition d;
        d.title = wxString::FromUTF8("Recuperación por Fecha");
        d.helpId = kIdAyuda;
        d.helpSection = 842;
        d.tools = {{kIdActualizar, "F2-Actualizar", "F2-Actualizar", ReportAction::Refresh, nullptr, wxBitmap()},
                   {kIdPDF, "PDF", "PDF", ReportAction::Pdf, nullptr, wxBitmap()},
                   {kIdCSV, "CSV", "CSV", ReportAction::Text, nullptr, wxBitmap()}};
        const ReportFilter nada = ReportFilter::Blank();
        ReportFilter agrupar = ReportFilter::Custom(kIdAgrupar, "     Agrupar:", [](wxWindow* padre) -> wxWindow* {
          return new wxCheckBox(padre, kIdAgrupar, wxEmptyString);
        });
        // The order of the list matters: nada holds an empty place, and removing one shifts the
        // filters after it.
        d.filters = {ReportFilter::Branch(kIdSucursal),
                     nada, nada, nada, nada,
                     ReportFilter::Date(kIdFechaInicial, "Fecha Inicial:"),
                     ReportFilter::Date(kIdFechaFinal, "     Fecha Final:"),
                     nada, nada,
                     FiltroClave(kIdDeLaClave, "De la Clave:", wxEmptyString, "Buscar"),
                     FiltroClave(kIdALaClave, "     A la Clave:", wxEmptyString, "Buscar"),
                     nada, nada,
                     FiltroLista(kIdGestor, "Gestor:", EntradasGestores(true), 250, "Promotor"),
                     agrupar,
                     nada, nada};
        const CellKind M = CellKind::Money;
        // These 20 columns and the titles of the text file run in the same order; the PDF takes
        // the first 16.
        d.columns = {Columna("Clave"),         Columna("Nombre"),    Columna("Grupo"),
                     Columna("RFC"),           Columna("Prestamo"),  Columna("Monto", M),
                     Columna("Tipo"),          Columna("Fecha", CellKind::Date), Columna("Folio"),
                     Columna("Serie"),         Columna("Capital", M), Columna("Interes", M),
                     Columna("Moratorio", M),  Columna("IVA", M),    Columna("Gto. Cobranza", M),
                     Columna("Total", M),      Columna("Dias mora"), Columna("Estatus"),
                     Columna("% Comision", CellKind::Text, wxALIGN_RIGHT),
                     // the commission keeps the table's left alignment
                     Columna("Comision", M, wxALIGN_LEFT)};
        d.gridSize = wxSize(1130, 400);
        d.call = [](ReportFrame& f) {
          // The dates are read by index, 0 for the start and 1 for the end, the other filters by
          // control id. The tick box travels as 1 or 0.
          return Sql("select * from rrecuperacionfecha(%i, '%s', '%s', '%s', '%s', '%s', %i);", f.FindBranchId(),
                     f.ReadPickerDate(0), f.ReadPickerDate(1), TextoClave(f, kIdDeLaClave),
                     TextoClave(f, kIdALaClave), PrimeraPalabra(f, kIdGestor), f.FilterChecked(kIdAgrupar) ? 1 : 0);
        };
        d.text = ReportTextFile("recuperacionfecha.csv",
                                "CLAVE|NOMBRE|GRUPO|RFC|PRESTAMO|MONTO|TIPO|FECHA|FOLIO|SERIE|CAPITAL|INTERES|"
                                "MORATORIO|IVA|GTO. COBRANZA|TOTAL|DIAS MORA|ESTATUS|% COMISION|COMISION");
        d.pdf.file = "recuperacionfecha.pdf";
        d.pdf.kind = PdfTableKind::Landscape;
        d.pdf.title = TitleDatesBranch(wxString::FromUTF8("RECUPERACIÓN POR FECHA DEL %s AL %s - %s"));
        d.pdf.titles = {"CLAVE", "NOMBRE",  "GRUPO",   "RFC",       "PRESTAMO", "MONTO",     "TIPO",  "FECHA",
                        "FOLIO", "SERIE",   "CAPITAL", "INTERES",   "MORATORIO", "IVA",      "GTO. COB.", "TOTAL"};
        // One entry for each printed title, as in the alignments below: the sixth, MONTO, is 15
        // wide with alignment 2, which the other money columns share. The widths add up to 264.
        d.pdf.widths = {18, 50, 25, 20, 15, 15, 8, 15, 10, 8, 15, 15, 15, 10, 10, 15};
        d.pdf.aligns = {0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 2, 2, 2, 2, 2};
        return d;
      }()) {}
