/*
 * Defines two loan reports as data: each function fills a ReportDefinition with filters, tools,
 * columns, query and export texts, and the window's constructor does no more than pass it to the
 * frame. The first has a table, a text file and a PDF, and leaves its query to a shared helper, as
 * it needs just a branch and a date. The second has no PDF and forms its own query from ten filter
 * places, two of them blank. In both, the table's columns and the file's header are separate lists
 * that must keep the same order.
 */
#include "loans/reportes_fondeo.h"

#include "data/catalogues.h"
#include "data/text.h"
#include "shell/filtros_reporte.h"

namespace {

// ---------------------------------------------------------------- housing agency

ReportDefinition Conavi() {
  using D = dlgRPrestamosConavi;
  ReportDefinition d;
  d.title = "Reporte de prestamos para conavi";
  d.helpId = D::kIdAyuda;
  d.helpSection = 263;
  d.refreshId = D::kIdActualizar;
  d.tools = ReportDefinition::StandardTools();
  d.filters = {ReportFilter::Branch(D::kIdSucursal), ReportFilter::Date(D::kIdFecha, "  Fecha:"),
               ReportFilter::Blank()};
  TableColumn monto("Monto", 100, CellKind::Money), saldo("Saldo", 100, CellKind::Money);
  // Set before the two columns are copied into the list below; a change to these variables after
  // that would not reach the table.
  monto.redNegatives = saldo.redNegatives = true;
  d.columns = {{"Clave", 100}, {"Curp", 150}, {"Nombre", 250}, monto, saldo, {"Estatus", 100}};
  // The columns add up to 800 pixels (100 + 150 + 250 + 100 + 100 + 100), which leaves 30 over.
  d.gridSize = wxSize(830, 400);
  // The 1 is the number of dates: one '%s' in the query and one Date filter above.
  d.call = CallOverBranchAndDates("select * from rprestamosconavi(%i, '%s' );", 1);
  d.text = ReportTextFile("prestamosconavi.csv", "CLAVE|CURP|NOMBRE|MONTO|SALDO|ESTATUS");
  d.pdf.file = "prestamosconavi.pdf";
  d.pdf.kind = PdfTableKind::Table;
  // The title names the date and branch of the rows printed: the last
  // refresh's, not what the filters say since.
  d.pdf.title = TitleDateBranch("PRESTAMOS CONAVI AL %s - %s");
  d.pdf.titles = {"CLAVE", "CURP", "NOMBRE", "MONTO", "SALDO", "ESTATUS"};
  // One width and one alignment for each of the six titles, in the same order; the 2s fall on the
  // two amounts. The widths add up to 200.
  d.pdf.widths = {20, 50, 70, 20, 20, 20};
  d.pdf.aligns = {0, 0, 0, 2, 2, 0};
  return d;
}

// ---------------------------------------------------------------- funder

std::vector<wxString> EntradasEstatus() {
  std::vector<wxString> out{"<TODOS>"};
  for (const auto& [id, e] : gEstatusPrestamo) out.push_back(FromLatin1(e.descripcion.c_str()));
  return out;
}

ReportDefinition Financiera() {
  using D = dlgPrestamosFinanciera;
  ReportDefinition d;
  // An accented literal goes through FromUTF8, since wxString would otherwise read its bytes in
  // the encoding of the current locale.
  d.title = wxString::FromUTF8("Reporte de préstamos para financiera");
  d.helpId = D::kIdAyuda;
  d.helpSection = 263;
  d.refreshId = D::kIdActualizar;
  d.tools = {{D::kIdActualizar, " F2-Actualizar", "Actualizar", ReportAction::Refresh, nullptr, wxBitmap()},
             {D::kIdCSV, " CSV", "CSV", ReportAction::Text, nullptr, wxBitmap()}};
  const ReportFilter nada = ReportFilter::Blank();
  // The order of the two Date filters matters: the query reads them by number, the initial date as
  // 0 and the final one as 1. The key boxes and the lists are found by their ids and may move
  // freely.
  d.filters = {ReportFilter::Branch(D::kIdSucursal),
               ReportFilter::Date(D::kIdFechaInicial, "     Fecha Inicial:"),
               ReportFilter::Date(D::kIdFechaFinal, "    Fecha Final:"),
               FiltroClave(D::kIdDeLaClave, "De la Clave:", wxEmptyString, "Buscar"),
               FiltroClave(D::kIdALaClave, "     A la Clave:", wxEmptyString, "Buscar"),
               nada, nada,
               FiltroLista(D::kIdPromotor, "Promotor:", EntradasGestores(true), 300, "Promotores"),
               FiltroLista(D::kIdProducto, "    Producto:", EntradasProductos(), 300, "Prestamos"),
               FiltroLista(D::kIdEstatus, "    Estatus:", EntradasEstatus(), 200, "Prestamos")};
  const char* titulos[] = {"Tipo Operacion", "Cliente Intermediario", "Linea", "Disposicion", "Cliente",
                           "Contrato", "Nombre", "Tipo Persona", "Sexo", "CURP", "RFC", "Entidad Federativa",
                           "Tipo de Producto", "Figura Juridica", "Tipo de Credito", "Producto/Cultivo", "Destino",
                           "Tipo Unidad", "Unidades a Habilitar", "Riego o Temporal", "Ciclo Agricola",
                           "Fecha Apertura", "Fecha Vencimiento", "Monto", "Moneda", "Periodicidad", "Estatus",
                           "Dias Atraso", "Capital Vigente", "Interes Vigente", "Capital Vencido",
                           "Interese Vencido", "Saldo", "Fecha", "Tipo Tasa", "Base Referencia",
                           "Puntos Adicionales", "Tasa anual"};
  // The 38 is the length of the list of titles and must change with it. The tests below go by
  // position from 0, so a title inserted in the middle shifts the kinds of the columns after it.
  for (int c = 0; c < 38; ++c) {
    CellKind tipo = CellKind::Text;
    // 21 and 22 are the opening and due dates, 33 is "Fecha"; 23 is "Monto", and 28 to 32 run from
    // "Capital Vigente" to "Saldo". Column 27, the days in arrears, stays text.
    if (c == 21 || c == 22 || c == 33) tipo = CellKind::Date;
    if (c == 23 || (c >= 28 && c <= 32)) tipo = CellKind::Money;
    // Points and rate keep the four decimals the server gives: a rate is
    // no amount of money and is not cut to cents.
    if (c == 36 || c == 37) tipo = CellKind::Number;
    d.columns.emplace_back(titulos[c], 100, tipo);
  }
  d.gridSize = wxSize(1100, 400);
  // Runs after this function has returned, so it captures nothing and reads the filters from the
  // frame it is given. Status goes as a number, while product, promoter and both keys go as quoted
  // text.
  d.call = [](ReportFrame& f) {
    return Sql("select * from rprestamosfinanciera(%i, '%s', '%s', '%s', '%s', '%s', %i, '%s' );",
               f.FindBranchId(), f.ReadPickerDate(0), f.ReadPickerDate(1), TextoClave(f, D::kIdDeLaClave),
               TextoClave(f, D::kIdALaClave), PrimeraPalabra(f, D::kIdProducto), Posicion(f, D::kIdEstatus),
               PrimeraPalabra(f, D::kIdPromotor));
  };
  d.text = ReportTextFile(
      "prestamosfinanciera.csv",
      "TIPO OPERACION|CLIENTE INTERMEDIARIO|LINEA|DISPOSICION|CLIENTE|CONTRATO|NOMBRE|TIPO PERSONA|SEXO|CURP|RFC|"
      "ENTIDAD FEDERATIVA|TIPO DE PRODUCTO|FIGURA JURIDICA|TIPO DE CREDITO|PRODUCTO/CULTIVO|DESTINO|TIPO UNIDAD|"
      "UNIDADES A HABILITAR|RIEGO O TEMPORAL|CICLO AGRICOLA|FECHA APERTURA|FECHA VENCIMIENTO|MONTO|MONEDA|"
      "PERIODICIDAD|ESTATUS|DIAS ATRASO|CAPITAL VIGENTE|INTERES VIGENTE|CAPITAL VENCIDO|INTERESES VENCIDOS|SALDO|"
      "FECHA|TIPO TASA|BASE REFERENCIA|PUNTOS ADICIONALES|TASA");
  return d;
}

}  // namespace

dlgRPrestamosConavi::dlgRPrestamosConavi(wxWindow* parent) : ReportFrame(parent, Conavi()) {}

dlgPrestamosFinanciera::dlgPrestamosFinanciera(wxWindow* parent) : ReportFrame(parent, Financiera()) {}
