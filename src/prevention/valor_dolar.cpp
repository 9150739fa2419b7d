/*
 * Builds the whole window as one ReportDefinition and hands it to ReportFrame, which does the
 * filtering, reading and exporting. The definition ties the filters to one database call, whose
 * rows feed the grid, the PDF and the text file.
 */
#include "prevention/valor_dolar.h"

dlgRValorDolar::dlgRValorDolar(wxWindow* parent)
    : ReportFrame(parent, [] {
        ReportDefinition d;
        d.title = "Reporte de valor de dolar por fecha";
        d.filterColumns = 4;
        // The two blanks fill the rest of the branch's line, so both dates share the second one.
        d.filters = {ReportFilter::Branch(kIdSucursal), ReportFilter::Blank(), ReportFilter::Blank(),
                     ReportFilter::Date(kIdFechaInicial, "Fecha Inicial:"),
                     ReportFilter::Date(kIdFechaFinal, "Fecha Final:")};
        d.tools = {{kIdActualizar, " F2-Actualizar", "Actualizar", ReportAction::Refresh, nullptr, wxBitmap()},
                   {kIdPDF, " PDF", "PDF", ReportAction::Pdf, nullptr, wxBitmap()},
                   {kIdCSV, " CSV", "CSV", ReportAction::Text, nullptr, wxBitmap()}};
        d.refreshId = kIdActualizar;
        d.helpId = kIdAyuda;
        d.helpSection = 261;
        TableColumn fecha("Fecha", 250, CellKind::Date);
        fecha.align = wxALIGN_LEFT;
        // The rate as the server writes it (four decimals), right-aligned.
        d.columns = {fecha, {"Tipo de cambio", 250, CellKind::Number}};
        d.blankDates = true;
        d.gridSize = wxSize(530, 400);
        // The placeholders take the branch id, then the start and end dates.
        d.call = CallOverBranchAndDates("select * from rvalordolar(%i,'%s', '%s');");
        d.text = ReportTextFile("rvalordolar.csv", "FECHA|TIPO DE CAMBIO");
        d.pdf.file = "rvalordolar.pdf";
        // The title names the range and branch of the rows printed.
        d.pdf.title = TitleDatesBranch("REPORTE DE TIPO DE CAMBIO DE DOLAR DEL %s AL %s - %s");
        // Titles, widths and alignments go by position and keep the order of d.columns: date
        // first, rate second.
        d.pdf.titles = {"FECHA", "TIPO DE CAMBIO"};
        d.pdf.widths = {60, 60};
        d.pdf.aligns = {1, 1};
        return d;
      }()) {}
