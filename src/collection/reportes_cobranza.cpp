/*
 * Builds three report windows: loans in arrears at one date, the collection expected in a period,
 * and the collection actions of a period. Each constructor starts from Base, adds filters, grid
 * columns, a query and the file and PDF layouts, and gives the finished definition to ReportFrame.
 * The query and some PDF titles are callbacks that read the filters from the frame when they run.
 * Within a definition the columns and their titles are matched by position only.
 */
#include "reportes_cobranza.h"

#include <wx/checkbox.h>

#include "shell/filtros_reporte.h"
#include "shell/session.h"

namespace {

// For labels with accented letters: the literal's bytes are read as UTF-8 whatever the locale of
// the machine.
wxString U(const char* utf8) { return wxString::FromUTF8(utf8); }

// What the three reports share: their tools (refresh, PDF, CSV), help and
// the member key boxes, whose tools carry no label.
ReportDefinition Base(const wxString& titulo, int idAyuda) {
  ReportDefinition d;
  d.title = titulo;
  d.helpId = idAyuda;
  d.helpSection = 263;
  return d;
}

// Fixes the last two arguments of FiltroClave, so that the key boxes of the three reports stay
// alike.
ReportFilter Clave(int id, const wxString& etiqueta) { return FiltroClave(id, etiqueta, wxEmptyString, "Buscar"); }

// Red negatives are the caller's choice here and do not follow from the kind: the expected
// collection asks for them on its money columns, the arrears report leaves them off.
TableColumn Columna(const wxString& titulo, int ancho, CellKind tipo = CellKind::Text, bool rojos = false) {
  TableColumn c(titulo, ancho, tipo);
  c.redNegatives = rojos;
  if (tipo == CellKind::Date) c.align = wxALIGN_LEFT;
  return c;
}

}  // namespace

// ---------------------------------------------------------------- portfolio in arrears

dlgCarteraVencidaGrid::dlgCarteraVencidaGrid(wxWindow* parent)
    : ReportFrame(parent, [] {
        // The definition is complete before the base class is constructed. The lambda can name the
        // kId constants because they are enumerators; it has no window to call.
        ReportDefinition d = Base("Cartera Mora", kIdAyuda);
        // The single date is the day the arrears are stated at, so this report has one date filter
        // where the other two have a start and an end. The entries of the three lists are obtained
        // here, while the definition is built.
        d.filters = {ReportFilter::Branch(kIdSucursal),
                     ReportFilter::Date(kIdFecha, "     Fecha:"),
                     ReportFilter::Blank(),
                     ReportFilter::Blank(),
                     Clave(kIdDeLaClave, "De la Clave:"),
                     Clave(kIdALaClave, "     A la Clave:"),
                     ReportFilter::Blank(),
                     ReportFilter::Blank(),
                     FiltroLista(kIdGestor, "Gestor:", EntradasGestores(true), 250, "Promotor"),
                     FiltroLista(kIdClasificacion, U("     Clasificación:"), EntradasClasificaciones(), 200,
                                 "Clasificacion"),
                     FiltroLista(kIdProducto, "     Producto:", EntradasProductos(), 300, "Saldos Prestamos")};
        const CellKind M = CellKind::Money, F = CellKind::Date;
        // 23 columns, the same number and order as the titles of the text file. Atraso and
        // Amort.Venc. are plain text columns, so they get no money treatment.
        d.columns = {Columna("Gestor", 150),        Columna("Grupo", 150),        Columna("Clave", 100),
                     Columna("Nombre", 150),        Columna("Prestamo", 100),     Columna("Entrega", 100, F),
                     Columna("Vencimiento", 100, F), Columna("Monto", 110, M),    Columna("Saldo", 110, M),
                     Columna("Imp.Amort.", 100, M), Columna("Atraso", 100),       Columna("Amort.Venc.", 100),
                     Columna("Cap. Vigente", 100, M), Columna("Cap.Venc.", 100, M), Columna("Interes", 100, M),
                     Columna("Moratorio", 100, M),  Columna("IVA", 100, M),       Columna("Total Pago", 100, M),
                     Columna("Garantia", 100, M),   Columna("Ultimo Pago", 100, F), Columna("Capital Riesgo", 100, M),
                     Columna("Direccion", 100),     Columna("Telefono", 100)};
        d.gridSize = wxSize(1130, 400);
        d.call = [](ReportFrame& f) {
          // The classification is sent as an integer taken from Posicion, while product and
          // collector go as quoted text from PrimeraPalabra. Product comes before collector here,
          // the reverse of their order among the filters.
          return Sql("select * from rcarteravencida(%i, '%s', '%s', '%s', %i, '%s', '%s');", f.FindBranchId(),
                     f.ReadPickerDate(0), TextoClave(f, kIdDeLaClave), TextoClave(f, kIdALaClave),
                     Posicion(f, kIdClasificacion), PrimeraPalabra(f, kIdProducto), PrimeraPalabra(f, kIdGestor));
        };
        d.text = ReportTextFile("carteramora.csv",
                                "GESTOR|GRUPO|CLAVE|NOMBRE|PRESTAMO|ENTREGA|VENCIMIENTO|MONTO|SALDO|IMP.AMORT.|"
                                "ATRASO|AMORT.VENC.|CAP. VIGENTE|CAP.VENC.|INTERES|MORATORIO|IVA|TOTAL PAGO|"
                                "GARANTIA|ULTIMO PAGO|CAPIAL RIESGO|DIRECCION|TELEFONO");
        d.pdf.file = "carteramora.pdf";
        d.pdf.kind = PdfTableKind::Landscape2;
        d.pdf.title = TitleDateBranch("CARTERA VENCIDA DE PRESTAMOS AL %s - %s");
        // The PDF stops at ULTIMO PAGO, the 20th column: the capital at risk, the address and the
        // telephone appear only in the grid and the text file.
        d.pdf.titles = {"GESTOR",    "GRUPO",      "CLAVE",       "NOMBRE",    "PRESTAMO", "ENTREGA",     "VENCIMIENTO",
                        "MONTO",     "SALDO",      "IMP.AMORT.",  "ATRASO",    "AMORT.VENC.", "CAP.VIGENTE.", "CAP.VENC.",
                        "INTERES",   "MORATORIO",  "IVA",         "TOTAL PAGO", "GARANTIA", "ULTIMO PAGO"};
        // Twenty widths adding up to 274, with the name the widest at 35. A column added to the
        // print needs a title, a width and an alignment at the same position.
        d.pdf.widths = {20, 15, 12, 35, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12};
        // Alignment 2 falls on the amounts and on ATRASO, 1 on AMORT.VENC. alone, and 0 on the
        // texts and dates.
        d.pdf.aligns = {0, 0, 0, 0, 0, 0, 0, 2, 2, 2, 2, 1, 2, 2, 2, 2, 2, 2, 2, 0};
        return d;
      }()) {}

// ---------------------------------------------------------------- expected collection

dlgCobranzaEsperada::dlgCobranzaEsperada(wxWindow* parent)
    : ReportFrame(parent, [] {
        ReportDefinition d = Base("Cobranza Esperada", kIdAyuda);
        // The factory receives the parent because the box can only be created once the frame
        // exists. The id is given twice, to the filter and to the control, and FilterChecked later
        // asks for that same id.
        ReportFilter agrupar = ReportFilter::Custom(kIdAgrupar, "     Agrupar:", [](wxWindow* padre) -> wxWindow* {
          return new wxCheckBox(padre, kIdAgrupar, wxEmptyString);
        });
        const ReportFilter nada = ReportFilter::Blank();
        // The blanks are part of the layout: they fill out the places after the branch, the dates,
        // the keys and the lists, so that the next filter starts where it should.
        d.filters = {ReportFilter::Branch(kIdSucursal),
                     nada, nada, nada, nada,
                     ReportFilter::Date(kIdFechaInicial, "Fecha Inicial:"),
                     ReportFilter::Date(kIdFechaFinal, "     Fecha Final:"),
                     nada, nada,
                     Clave(kIdDeLaClave, "De la Clave:"),
                     Clave(kIdALaClave, "     A la Clave:"),
                     nada, nada,
                     FiltroLista(kIdGestor, "Gestor:", EntradasGestores(true), 250, "Promotor"),
                     FiltroLista(kIdClasificacion, U("     Clasificación:"), EntradasClasificaciones(), 300,
                                 "Clasificacion"),
                     nada, nada,
                     FiltroLista(kIdProducto, "Producto:", EntradasProductos(), 300, "Saldos Prestamos"),
                     agrupar,
                     nada, nada};
        const CellKind M = CellKind::Money;
        // The collector is built apart because Columna has no alignment argument; it must be
        // adjusted before the list below copies it.
        TableColumn gestor = Columna("Gestor", 100);
        gestor.align = wxALIGN_RIGHT;
        d.columns = {gestor,
                     Columna("Grupo", 100),
                     Columna("Clave", 100),
                     Columna("Nombre", 100),
                     Columna("Fecha Amort.", 100, CellKind::Date),
                     Columna("Monto", 100, M, true),
                     Columna("Capital", 100, M, true),
                     Columna("Interes", 100, M, true),
                     Columna("Iva", 100, M, true),
                     Columna("Pago Total", 100, M, true),
                     Columna("Pagado", 100, M, true),
                     Columna("Bonificado", 100, M, true),
                     Columna("Diferencia", 100, M, true),
                     Columna("Vencidas", 100),
                     Columna("Vencido", 100, M, true)};
        d.gridSize = wxSize(1130, 400);
        d.call = [](ReportFrame& f) {
          // The member keys come before the dates in this call, while the other two reports send
          // the dates first. All four are quoted text in the format, so the argument order has to
          // be checked by hand when the call changes.
          return Sql("select * from rcobranzaesperada(%i, '%s', '%s', '%s', '%s', %i,  '%s', '%s',%i);",
                     f.FindBranchId(), TextoClave(f, kIdDeLaClave), TextoClave(f, kIdALaClave), f.ReadPickerDate(0),
                     f.ReadPickerDate(1), Posicion(f, kIdClasificacion), PrimeraPalabra(f, kIdProducto),
                     PrimeraPalabra(f, kIdGestor), f.FilterChecked(kIdAgrupar) ? 1 : 0);
        };
        d.text = ReportTextFile("cobranzaesperada.csv",
                                "GESTOR|GRUPO|CLAVE|NOMBRE|FECHA AMORT.|MONTO|CAPITAL|INTERES|IVA|PAGO TOTAL|PAGADO|"
                                "BONIFICADO|DIFERENCIA|VENCIDAS|VENCIDO");
        d.pdf.file = "cobranzaesperada.pdf";
        d.pdf.kind = PdfTableKind::Landscape;
        // Reads the dates again when the title is asked for, so a title made after a date was
        // changed shows the new date even if the rows were queried earlier. It prints the dmy text
        // of each date, where the query is passed the whole value.
        d.pdf.title = [](ReportFrame& f) {
          return wxString::Format("COBRANZA ESPERADA DEL %s AL %s - %s", wxString(f.ReadPickerDate(0).dmy),
                                  wxString(f.ReadPickerDate(1).dmy), f.BranchText());
        };
        // The print carries all 15 grid columns, unlike the arrears report, which leaves its last
        // three out.
        d.pdf.titles = {"GESTOR",     "GRUPO",  "CLAVE",      "NOMBRE",     "FECHA AMORT.",
                        "MONTO",      "CAPITAL", "INTERES",   "IVA",        "PAGO TOTAL",
                        "PAGADO",     "BONIFICADO", "DIFERENCIA", "VENCIDAS", "VENCIDO"};
        // The first five columns take 155 of the total of 275; the remaining ten, the figures,
        // take 12 each and share alignment 2.
        d.pdf.widths = {20, 40, 20, 60, 15, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12};
        d.pdf.aligns = {1, 0, 0, 0, 0, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2};
        return d;
      }()) {}

// ---------------------------------------------------------------- collection actions

dlgRGestion::dlgRGestion(wxWindow* parent)
    : ReportFrame(parent, [] {
        ReportDefinition d = Base("Reporte de gestion de cobranza", kIdAyuda);
        // Of the three reports, this is the one that sets its number of filter columns; the blanks
        // after the branch have to be counted against it.
        d.filterColumns = 4;
        // The collectors are asked for with gSucursalId, the session's branch at the time the
        // window is built. Choosing another branch in the first filter does not run this line
        // again.
        d.filters = {ReportFilter::Branch(kIdSucursal),
                     ReportFilter::Blank(),
                     ReportFilter::Blank(),
                     ReportFilter::Date(kIdFechaInicial, "Fecha Inicial:"),
                     ReportFilter::Date(kIdFechaFinal, "Fecha Final:"),
                     Clave(kIdDeLaClave, "De la Clave:"),
                     Clave(kIdALaClave, "A la Clave:"),
                     FiltroLista(kIdGestor, "Gestor:", EntradasGestores(true, gSucursalId), 300, "Promotores"),
                     FiltroLista(kIdCodigoAccion, "Codigo de Accion:", EntradasCodigosAccion(), 300, "CodigoAccion")};
        const CellKind F = CellKind::Date;
        // Texto and Resultado get 200, twice the width of the others, as they hold the free text
        // of an action.
        d.columns = {Columna("Gestor", 100),          Columna("Clave", 100),         Columna("Nombre", 100),
                     Columna("Prestamo", 100),        Columna("Fecha Gestion", 100, F), Columna("Evento", 100),
                     Columna("Fecha Vigencia", 100, F), Columna("Texto", 200),       Columna("Resultado", 200),
                     Columna("Codigo Accion", 100)};
        d.gridSize = wxSize(1230, 400);
        d.call = [](ReportFrame& f) {
          // Here the dates precede the keys. The action code closes the list as an integer from
          // Posicion, so it must stay paired with the final %i.
          return Sql("select * from rgestion(%i, '%s', '%s', '%s', '%s', '%s', %i );", f.FindBranchId(),
                     f.ReadPickerDate(0), f.ReadPickerDate(1), TextoClave(f, kIdDeLaClave),
                     TextoClave(f, kIdALaClave), PrimeraPalabra(f, kIdGestor), Posicion(f, kIdCodigoAccion));
        };
        d.text = ReportTextFile("gestion.csv",
                                "GESTOR|CLAVE|NOMBRE|PRESTAMO|FECHA GESTION|EVENTO|FECHA VIGENCIA|TEXTO|RESULTADO|"
                                "CODIGO ACCION");
        d.pdf.file = "gestion.pdf";
        d.pdf.kind = PdfTableKind::Landscape;
        // The title names the period alone; the branch chosen is not printed.
        d.pdf.title = [](ReportFrame& f) {
          return wxString::Format("GESTION DE COBRANZA DEL  %s AL %s", wxString(f.ReadPickerDate(0).dmy),
                                  wxString(f.ReadPickerDate(1).dmy));
        };
        // Nine titles for ten grid columns: the action code is left out of the print and remains
        // in the text file.
        d.pdf.titles = {"GESTOR", "CLAVE", "NOMBRE", "PRESTAMO", "FECHA ", "EVENTO", "VIGENCIA", "TEXTO", "RESULTADO"};
        // TEXTO and RESULTADO take 120 of the 270 in all, which leaves the other seven columns
        // 150.
        d.pdf.widths = {20, 15, 40, 15, 15, 30, 15, 60, 60};
        d.pdf.aligns = {0, 0, 0, 0, 0, 0, 0, 0, 0};
        return d;
      }()) {}
