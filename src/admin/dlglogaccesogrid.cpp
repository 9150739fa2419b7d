/*
 * Sets up a ReportFrame for one user's accesses. Definicion supplies the filters, tools, columns
 * and export layouts, Call builds the query from serie and the two pickers, and LoadRows turns the
 * result into table rows and records the dates that the PDF title prints.
 */
#include "dlglogaccesogrid.h"

#include "data/text.h"
#include "shell/iconos.h"

namespace {

ReportDefinition Definicion() {
  ReportDefinition d;
  d.title = "Log de Accesos al Sistema";
  d.filters = {ReportFilter::Date(dlgLogAccesoGrid::kIdFechaInicial, "     Fecha Inicial:"),
               ReportFilter::Date(dlgLogAccesoGrid::kIdFechaFinal, "    Fecha Final:")};
  d.filterColumns = 4;
  d.tools = {
      {dlgLogAccesoGrid::kIdActualizar, "Actualizar", "Actualizar", ReportAction::Refresh, nullptr,
       HerramientaActualizar()},
      {dlgLogAccesoGrid::kIdPdf, "PDF", "PDF", ReportAction::Pdf, nullptr, HerramientaPdf()},
      {dlgLogAccesoGrid::kIdCsv, "CSV", "CSV", ReportAction::Text, nullptr, HerramientaCsv()},
  };
  d.refreshId = dlgLogAccesoGrid::kIdActualizar;
  // Kept outside the ids 10005 to 10009 of the class's enum, so help does not answer to another
  // control's id.
  d.helpId = 10010;
  // The grid columns, the text header, the PDF titles and the cells added in LoadRows share one
  // order and must change together.
  d.columns = {{"Usuario", 260}, {"Fecha", 150}, {"Modulo", 550}, {"Acceso", 80}};
  d.gridSize = wxSize(1100, 400);
  d.gridGrows = true;
  d.text = ReportTextFile("logacceso.csv", "USUARIO|FECHA|MODULO|ACCESO");
  d.pdf.file = "logacceso.pdf";
  d.pdf.title = [](ReportFrame& f) {
    // The cast holds because Definicion is local to this source and only dlgLogAccesoGrid passes
    // it to a frame.
    auto& d = static_cast<dlgLogAccesoGrid&>(f);
    return wxString::Format("BITACORA DE ACCESOS DEL %s AL %s", d.desde, d.hasta);
  };
  d.pdf.titles = {"USUARIO", "FECHA", "MODULO", "ACCESO"};
  d.pdf.widths = {60, 25, 100, 10};
  d.pdf.aligns = {0, 0, 0, 0};
  return d;
}

}  // namespace

dlgLogAccesoGrid::dlgLogAccesoGrid(wxWindow* parent, const wxString& serie_)
    : ReportFrame(parent, Definicion()), serie(serie_) {
  desde = wxString(ReadPickerDate(0).dmy);
  hasta = wxString(ReadPickerDate(1).dmy);
  grid->SetFocus();
}

SqlCall dlgLogAccesoGrid::Call() {
  // The indexes follow the order of d.filters: 0 is the initial date, 1 the final one.
  const Fecha inicial = ReadPickerDate(0), final_ = ReadPickerDate(1);
  return Sql("select * from rlogacceso('%s', '%s', '%s' );", serie, inicial, final_);
}

void dlgLogAccesoGrid::LoadRows(PGresult*& result) {
  TableModel& filas = Rows();
  const int n = PQntuples(result);
  for (int i = 0; i < n; ++i) {
    // Sixteen characters keep the time to the minute: "2024-03-05 14:27:31" becomes "2024-03-05
    // 14:27".
    const wxString fecha = FromLatin1(PQgetvalue(result, i, 1)).Left(16);
    // Only the exact text "1" reads "Si"; a null, which PQgetvalue returns as an empty string,
    // reads "No".
    filas.AddRow({FromLatin1(PQgetvalue(result, i, 0)), fecha, FromLatin1(PQgetvalue(result, i, 2)),
                  std::string(PQgetvalue(result, i, 3)) == "1" ? "Si" : "No"});
  }
  // The PDF's title names the days these rows were read for.
  desde = wxString(ReadPickerDate(0).dmy);
  hasta = wxString(ReadPickerDate(1).dmy);
  TraceLine("Actualizando datos");
}
