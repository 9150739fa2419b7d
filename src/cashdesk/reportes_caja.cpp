/*
 * Describes each cash-desk report window as a ReportDefinition (filters, columns, server call,
 * export settings) and leaves the running of it to the report frame. The definitions are built
 * before their window exists, so their lambdas take the frame as an argument and read its filters
 * when they run. During a fill, Call fixes the export title and makes the query. The three-table
 * windows also read two more results there, hold them in members and show them in LoadRows once
 * the detail has come. Their exports check RowsUsable, write the file and open it only if nothing
 * failed.
 */
#include "cashdesk/reportes_caja.h"

#include <string>
#include <vector>
#include <wx/msgdlg.h>
#include <wx/odcombo.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include "data/db.h"
#include "data/files.h"
#include "data/text.h"
#include "data/text_export.h"
#include "file_chooser.h"
#include "shell/abrir_archivo.h"
#include "shell/controles.h"
#include "shell/iconos.h"
#include "shell/report.h"
#include "shell/report_tables.h"
#include "shell/session.h"
#include "table/table_control.h"
#include "treasury/filtros.h"

namespace {

// Accented literals have to pass through here: a plain char pointer turned into a wxString is read
// in the current locale, which need not be UTF-8, and "Depósito" could then come out garbled or
// empty.
wxString U(const char* utf8) { return wxString::FromUTF8(utf8); }

// Returns void, so a handler that is itself void can write `return Error(...)` to show the box and
// leave in one statement.
void Error(wxWindow* parent, const wxString& texto) { wxMessageBox(texto, "Error", wxOK | wxICON_ERROR, parent); }

// `fuente` goes unchanged into the column's source. The folio report passes result positions 0 to
// 6 there; the other reports keep the default.
TableColumn Columna(const wxString& titulo, int ancho, CellKind tipo = CellKind::Text, int fuente = -2) {
  TableColumn c(titulo, ancho, tipo);
  c.source = fuente;
  if (tipo == CellKind::Date) c.align = wxALIGN_LEFT;
  return c;
}

// The refresh tool of a window that refills in its own way.
ReportTool Actualizar(int id, std::function<void(ReportFrame&)> hace) {
  // The action is Custom so that F2 runs `hace`: the three-table windows must refresh through
  // Llena, which also looks after the summary and the count. dlgRDepEfectivo, with one table, uses
  // the frame's own Refresh action instead.
  return {id, " F2-Actualizar", "Actualizar", ReportAction::Custom, std::move(hace), HerramientaActualizar()};
}

// "TITULO AL dd/mm/yyyy - SUCURSAL", from the first date filter.
ReporteCaja::Titulo FechaYSucursal(const char* formato) {
  // Only the pointer is captured, so `formato` must outlive the window; the callers pass string
  // literals. It needs two %s, the date first and the branch second.
  return [formato](ReporteCaja& r) {
    return wxString::Format(formato, wxString(r.ReadPickerDate(0).dmy), r.BranchText());
  };
}

}  // namespace

// ---------------------------------------------------------------- the cash-desk report

ReporteCaja::ReporteCaja(wxWindow* parent, ReportDefinition definition, Titulo titulo)
    : ReportFrame(parent,
                  [&definition] {
                    // Runs while the base class is still being initialised, so the title function
                    // is only stored here. The cast to ReporteCaja and the use of titulo_ are
                    // valid once the constructor has ended, because titulo_ is set after the base.
                    definition.pdf.title = [](ReportFrame& f) {
                      return static_cast<ReporteCaja&>(f).TituloExportacion();
                    };
                    return std::move(definition);
                  }()),
      titulo_(std::move(titulo)) {}

// Changing a filter after a fill does not change the title: fill for 01/03, pick 02/03 without
// refreshing, and an export still says 01/03.
wxString ReporteCaja::TituloExportacion() { return lleno_ ? ultimo_ : titulo_(*this); }

// The title is worked out next to the query so that both read the same filters. lleno_ marks that
// a query was asked for, not that it succeeded, and it never goes back to false.
SqlCall ReporteCaja::Call() {
  ultimo_ = titulo_(*this);
  lleno_ = true;
  return ReportFrame::Call();
}

// ---------------------------------------------------------------- the three tables

namespace {

using T = ReporteTablasCaja;

// The sections go to the "|" file under the cut's 14 columns, up to TOTAL:
// the analytic's 15th, its date, is always empty there.
constexpr size_t kTextosSeccionArchivo = 14;

// The tools of the three tables: refresh, PDF and "|" file.
ReportDefinition ConHerramientas(const TablasCaja& tablas) {
  // Works on a copy, because the constructor still needs `tablas` whole afterwards. The handlers
  // cast the frame to ReporteTablasCaja, so a definition made here must serve only that class and
  // those derived from it.
  ReportDefinition d = tablas.definicion;
  d.tools = {Actualizar(T::kIdActualizar, [](ReportFrame& f) { static_cast<T&>(f).Llena(); }),
             {T::kIdPDF, " PDF", "PDF", ReportAction::Custom, [](ReportFrame& f) { static_cast<T&>(f).OnPDF(); },
              wxBitmap(), tablas.pdf},
             {T::kIdCSV, " CSV", "CSV", ReportAction::Custom, [](ReportFrame& f) { static_cast<T&>(f).OnCSV(); },
              wxBitmap(), tablas.csv}};
  d.refreshId = T::kIdActualizar;
  return d;
}

}  // namespace

// The base is initialised before tablas_, so the definition and the title are taken from `tablas`
// while it is still whole. After the move the body must read tablas_, not the parameter.
ReporteTablasCaja::ReporteTablasCaja(wxWindow* parent, TablasCaja tablas)
    : ReporteCaja(parent, ConHerramientas(tablas), tablas.titulo), tablas_(std::move(tablas)) {
  const CellKind M = CellKind::Money;
  // Secciones reads these five columns, and the three of the tabulation, by number. A column added
  // or moved here has to be followed there, or the exports put figures under the wrong title.
  resumen = new TableControl(this, wxID_ANY, wxSize(795, 200),
                             {Columna("TP", 40), Columna(U("Descripción"), 295), Columna(U("Depósito"), 110, M),
                              Columna("Retiro", 110, M), Columna("Saldo", 110, M)});
  TableColumn cantidad("Cantidad", 150, CellKind::Number);
  cantidad.align = wxALIGN_CENTRE;
  tabulacion = new TableControl(this, wxID_ANY, wxSize(500, 200),
                                {Columna("Instrumento", 180), cantidad, Columna("Total", 150, M)});
  for (TableControl* t : {resumen, tabulacion}) t->EnableEditing(false);
  auto* secciones = new wxBoxSizer(wxHORIZONTAL);
  secciones->Add(resumen, 0, wxRIGHT, 5);
  secciones->Add(tabulacion, 0, 0, 0);
  // Between the toolbar and the detail.
  GetSizer()->Insert(2, secciones, 0, wxBOTTOM, 5);
  Refit();
  // Must stay last: filling writes to both tables, so they have to exist. Virtual calls made from
  // a constructor stop at this class, so an override of Call or LoadRows in a derived window would
  // not take part in this first fill.
  if (tablas_.llenaAlAbrir) Llena();
}

// Covers a fill that was left by an exception after Call had stored a result and before anything
// released it.
ReporteTablasCaja::~ReporteTablasCaja() { SueltaLeidas(); }

void ReporteTablasCaja::SueltaLeidas() {
  // Walks over the addresses of the two members so that the members themselves become null. That
  // makes a repeated call harmless, which matters because Call, LoadRows, Llena and the destructor
  // all call this.
  for (PGresult** r : {&resumenLeido_, &tabulacionLeida_}) {
    if (*r) PQclear(*r);
    *r = nullptr;
  }
}

bool ReporteTablasCaja::Llena() {
  // FillGrid leads to Call and, when the detail has come, to LoadRows. After a good fill LoadRows
  // has already released the two results; the release that follows is for a fill that stopped
  // between the two.
  const bool bien = FillGrid();
  SueltaLeidas();
  // A refusal of the server empties the three tables; a cancel or a lost
  // connection leaves them as they were, the detail too.
  if (!bien && LastFillFailed()) {
    resumen->Model().Empty();
    tabulacion->Model().Empty();
  }
  // A disbursement's line names its loan product at length: no text is cut.
  ColumnasAlContenido(resumen);
  ColumnasAlContenido(tabulacion);
  resumen->ForceRefresh();
  tabulacion->ForceRefresh();
  TraceLine("Actualizando datos");
  return bien;
}

// The summary and the count are read first and kept aside: they replace
// the tables shown only once the detail came too, so that a refresh that
// stops half-way never shows one day's summary over another day's detail.
SqlCall ReporteTablasCaja::Call() {
  // Drops what an interrupted fill may have left, since the assignments below would otherwise
  // overwrite the pointers and leak those results.
  SueltaLeidas();
  ExecRead(tablas_.resumen(*this), Echo::Bare);
  // Ownership passes from the global to the member. The global is set to null so that the next
  // read, or a ClearResult, cannot free the result kept here. If the second read throws, the
  // summary is still held by its member and is released later.
  resumenLeido_ = gResultado;
  gResultado = nullptr;
  ExecRead(tablas_.tabulacion(*this), Echo::Bare);
  tabulacionLeida_ = gResultado;
  gResultado = nullptr;
  // Reached only when both reads succeeded, so a failure in either of them leaves the title of the
  // earlier fill in place.
  return ReporteCaja::Call();
}

// Replaces all three tables together. The two upper ones are emptied first, so that a missing
// result shows an empty table and not the previous figures, and the results are released only
// after both loads have read them.
void ReporteTablasCaja::LoadRows(PGresult*& result) {
  resumen->Model().Empty();
  tabulacion->Model().Empty();
  if (resumenLeido_) resumen->Model().Load(resumenLeido_);
  if (tabulacionLeida_) tabulacion->Model().Load(tabulacionLeida_);
  SueltaLeidas();
  ReporteCaja::LoadRows(result);
}

std::vector<wxArrayString> ReporteTablasCaja::Secciones() const {
  // Builds title row, data rows and blank row for each table. With 3 summary rows and 2
  // instruments that is 1 + 3 + 1 + 1 + 2 + 1 = 9 rows.
  std::vector<wxArrayString> filas;
  // A row of the detail's columns: `valores` at the columns given.
  auto fila = [&](std::initializer_list<std::pair<int, wxString>> valores) {
    wxArrayString r;
    // Each row starts with as many blank texts as the detail has titles, 14 for the cut and 15 for
    // the analytic. The rows below write up to position 8, so a report needs at least nine titles.
    r.Add(wxString(), tablas_.titulos.size());
    for (const auto& [c, v] : valores) r[static_cast<size_t>(c)] = v;
    filas.push_back(r);
  };
  const TableModel& s = resumen->Model();
  // Figures go to positions 6 to 8, which both reports align to the right, so they line up with
  // the detail's amounts. The balance therefore stands in the detail's INTERES column, under its
  // own title SALDO.
  fila({{0, "TP"}, {1, U("DESCRIPCIÓN")}, {6, "DEPOSITO"}, {7, "RETIRO"}, {8, "SALDO"}});
  for (int r = 0; r < s.RowCount(); ++r)
    fila({{0, s.Text(r, 0)}, {1, s.Text(r, 1)}, {6, s.Text(r, 2)}, {7, s.Text(r, 3)}, {8, s.Text(r, 4)}});
  fila({});
  const TableModel& t = tabulacion->Model();
  fila({{0, "INSTRUMENTO"}, {6, "CANTIDAD"}, {7, "TOTAL"}});
  for (int r = 0; r < t.RowCount(); ++r) fila({{0, t.Text(r, 0)}, {6, t.Text(r, 1)}, {7, t.Text(r, 2)}});
  fila({});
  return filas;
}

void ReporteTablasCaja::OnPDF() {
  if (!RowsUsable()) return;
  const wxString path = WorkPath(tablas_.pdf);
  try {
    // The busy cursor ends with the try block, before the handler runs, so neither the error box
    // nor the opening of the file happens under it.
    wxBusyCursor busy;
    const LimitesLlamada limites = LimitesLlamada::Largos();
    // Eight amount columns, each as wide as its largest figure and its
    // thirteen-figure total, with the keys beside them: a portrait page
    // holds them only in letters too small to read, so the tables go on a
    // landscape page.
    pdfReporte doc(TituloExportacion(), wxLANDSCAPE);
    // "{nb}" is the placeholder that the PDF library replaces with the total number of pages,
    // which is known only when the document is closed.
    doc.AliasNbPages("{nb}");
    doc.renglones = 0;
    // The number of titles decides how many columns are printed, so the widths and alignments must
    // have at least as many entries.
    const int columnas = static_cast<int>(tablas_.titulos.size());
    PrintPdfTableRows(doc, Secciones(), tablas_.anchos, tablas_.alineacion, columnas);
    wxArrayString titulos;
    for (const wxString& c : tablas_.titulos) titulos.Add(c);
    if (tablas_.subtotales)
      PrintPdfTableSubtotales(Rows().Rows(), tablas_.anchos, doc, titulos, tablas_.alineacion, columnas,
                              tablas_.puntos);
    else
      PrintPdfTable(Rows().Rows(), tablas_.alineacion, tablas_.anchos, doc, titulos, columnas);
    doc.SaveAsFile(path);
  } catch (const AppError& e) {
    return Error(this, e.Message());
  }
  // A failed export has returned above, so an older file of the same name is not opened as if it
  // were the new one.
  OpenWithShell(path, this);
}

void ReporteTablasCaja::OnCSV() {
  if (!RowsUsable()) return;
  TraceLine("Generando archivo CSV");
  const wxString path = ExportPath(tablas_.csv);
  try {
    wxBusyCursor busy;
    const LimitesLlamada limites = LimitesLlamada::Largos();
    TextFileWriter out(path, TextEncoding::Latin1);
    std::vector<wxArrayString> secciones = Secciones();
    // Shortens the analytic's rows from 15 texts to 14 and leaves the cut's alone. Secciones gives
    // a fresh list at each call, so the PDF still gets full rows.
    for (wxArrayString& r : secciones)
      if (r.size() > kTextosSeccionArchivo) r.resize(kTextosSeccionArchivo);
    WriteRows(out, secciones, '|');
    wxString encabezado;
    // The separator is left out while the header is still empty, giving "TP|CLAVE|SERIE" with no
    // leading bar. This relies on the first title not being empty.
    for (const wxString& c : tablas_.titulos) encabezado += (encabezado.empty() ? "" : "|") + c;
    out.Line(encabezado);
    WriteRows(out, Rows(), '|');
    // The file is complete only here. An AppError thrown while writing jumps past this line and
    // past the opening of the file.
    out.Commit();
  } catch (const AppError& e) {
    return Error(this, e.Message());
  }
  OpenWithShell(path, this);
}

// ---------------------------------------------------------------- cash cut

namespace {

using C = dlgCorteCaja;

// The three calls share their arguments: branch, day and series.
SqlCall LlamadaCorte(ReportFrame& f, const char* funcion) {
  // `funcion` is joined to the SQL text as it stands, so it must be a fixed name from this code
  // and not something typed. The arguments must keep the order of the placeholders: branch, day,
  // series.
  return Sql((std::string("select * from ") + funcion + "(%i, '%s', '%s' );").c_str(), f.FindBranchId(),
             f.ReadPickerDate(0), f.FilterText(C::kIdSerie));
}

// A function and not a constant, so gUsuario is read each time a window is opened and the series
// box starts at the user of that moment.
TablasCaja TablasCorte() {
  TablasCaja t;
  ReportDefinition& d = t.definicion;
  d.title = "Corte de caja";
  d.filters = {ReportFilter::Branch(C::kIdSucursal), ReportFilter::Date(C::kIdFecha, "     Fecha:"),
               FiltroTexto(C::kIdSerie, "     Serie:", 3, 4, gUsuario)};
  d.helpId = C::kIdAyuda;
  d.helpSection = 32;  // the cash desk's
  const CellKind M = CellKind::Money;
  d.columns = {Columna("TP", 50),         Columna("Clave", 110),     Columna("Serie", 80),
               Columna("Folio", 85),      Columna("Factura", 85),    Columna(U("Póliza"), 80),
               Columna(U("Depósito"), 100, M), Columna("Retiro", 100, M), Columna("Interes", 95, M),
               Columna("Moratorio", 95, M), Columna("IVA", 95, M),   Columna("ISR", 95, M),
               Columna("IDE", 95, M),     Columna("Total", 100, M)};
  // The day's amounts, not the largest the program takes, size the amount
  // columns: all fourteen show at once on a screen 1,366 pixels wide, and
  // a column widens with a refresh whose amounts need it.
  for (TableColumn& c : d.columns) c.fitsValues = c.kind == M;
  d.gridSize = wxSize(1295, 300);
  d.call = [](ReportFrame& f) { return LlamadaCorte(f, "rcortecajadetalle"); };
  t.resumen = [](ReportFrame& f) { return LlamadaCorte(f, "rcortecajaresumen"); };
  t.tabulacion = [](ReportFrame& f) { return LlamadaCorte(f, "rcortecajatabulacion"); };
  t.titulo = FechaYSucursal("CORTE DE CAJA AL %s - %s");
  // The titles, widths and alignments are matched by position with the fourteen detail columns
  // above, so a new column needs an entry in all of them. The widths add up to 200 mm.
  t.titulos = {"TP",     "CLAVE",   "SERIE",     "FOLIO", "FACTURA", "POLIZA", "DEPOSITO",
               "RETIRO", "INTERES", "MORATORIO", "IVA",   "ISR",     "IDE",    "TOTAL"};
  t.anchos = {7, 20, 7, 11, 12, 11, 16, 16, 16, 16, 16, 16, 16, 20};
  t.alineacion = {0, 0, 0, 0, 0, 0, 2, 2, 2, 2, 2, 2, 2, 2};
  t.subtotales = true;
  t.puntos = 6;
  t.pdf = "cortecaja.pdf";
  t.csv = "cortecaja.csv";
  t.llenaAlAbrir = true;
  return t;
}

}  // namespace

dlgCorteCaja::dlgCorteCaja(wxWindow* parent) : ReporteTablasCaja(parent, TablasCorte()) {}

// ---------------------------------------------------------------- movements analytic

namespace {

using A = dlgRAnaliticoMovs;

// The three calls share their arguments: branch, the range of days and the
// series as typed.
SqlCall LlamadaAnalitico(ReportFrame& f, const char* funcion) {
  // The dates are numbered in the order of the date filters in the definition: 0 is the initial
  // date and 1 the final one. Swapping those filters would reverse the range sent to the server.
  return Sql((std::string("select * from ") + funcion + "(%i, '%s', '%s', '%s' );").c_str(), f.FindBranchId(),
             f.ReadPickerDate(0), f.ReadPickerDate(1), f.FilterText(A::kIdSerie));
}

// `subtotales` and `llenaAlAbrir` keep their default of false: the detail is printed by
// PrintPdfTable, and the window opens empty, so the user can set the range before the first query.
TablasCaja TablasAnalitico() {
  TablasCaja t;
  ReportDefinition& d = t.definicion;
  d.title = "Reporte de analitico de movimientos";
  d.filterColumns = 8;
  d.filters = {ReportFilter::Branch(A::kIdSucursal), ReportFilter::Date(A::kIdFechaInicial, "     Fecha Inicial:"),
               ReportFilter::Date(A::kIdFechaFinal, "     Fecha Final:"),
               FiltroTexto(A::kIdSerie, "     Serie:", 3, 4, gUsuario)};
  d.helpId = A::kIdAyuda;
  d.helpSection = 263;
  const CellKind M = CellKind::Money;
  d.columns = {Columna("TP", 50),          Columna("Clave", 100),         Columna("Serie", 70),
               Columna("Folio", 75),       Columna("Factura", 75),        Columna(U("Póliza"), 70),
               Columna(U("Depósito"), 100, M), Columna("Retiro", 100, M), Columna("Interes", 85, M),
               Columna("Moratorio", 85, M), Columna("IVA", 85, M),        Columna("ISR", 85, M),
               Columna("IDE", 85, M),      Columna("Total", 100, M),      Columna("Fecha", 100, CellKind::Date)};
  d.gridSize = wxSize(1295, 300);
  d.call = [](ReportFrame& f) { return LlamadaAnalitico(f, "ranaliticomovsdetalle"); };
  t.resumen = [](ReportFrame& f) { return LlamadaAnalitico(f, "ranaliticomovsresumen"); };
  t.tabulacion = [](ReportFrame& f) { return LlamadaAnalitico(f, "ranaliticomovstabulacion"); };
  t.titulo = [](ReporteCaja& r) {
    return wxString::Format("ANALITICO DE MOVIMIENTOS DEL  %s AL %s - %s ", wxString(r.ReadPickerDate(0).dmy),
                            wxString(r.ReadPickerDate(1).dmy), r.BranchText());
  };
  // Fifteen entries in each list, one more than the cut because of the date. That last column is
  // the one OnCSV cuts from the section rows, and the widths add up to 205 mm.
  t.titulos = {"TP",     "CLAVE",   "SERIE",     "FOLIO", "FACTURA", "POLIZA", "DEPOSITO", "RETIRO",
               "INTERES", "MORATORIO", "IVA",     "ISR",   "IDE",     "TOTAL",  "FECHA"};
  t.anchos = {10, 18, 10, 10, 10, 10, 15, 15, 15, 15, 15, 15, 12, 20, 15};
  t.alineacion = {0, 0, 0, 0, 0, 0, 2, 2, 2, 2, 2, 2, 2, 2, 1};
  t.pdf = "analiticomovs.pdf";
  t.csv = "analiticomovs.csv";
  return t;
}

}  // namespace

dlgRAnaliticoMovs::dlgRAnaliticoMovs(wxWindow* parent) : ReporteTablasCaja(parent, TablasAnalitico()) {}

// ---------------------------------------------------------------- folios

dlgFoliosGrid::dlgFoliosGrid(wxWindow* parent)
    : ReporteCaja(
          parent,
          [] {
            using F = dlgFoliosGrid;
            ReportDefinition d;
            d.title = "Reporte de folios";
            d.filterColumns = 10;
            d.filters = {ReportFilter::Branch(F::kIdSucursal),
                         ReportFilter::Date(F::kIdFechaInicial, " Fecha Inicial:"),
                         ReportFilter::Date(F::kIdFechaFinal, " Fecha Final:"),
                         FiltroTexto(F::kIdSerie, " Serie:", 3, 4, gUsuario),
                         ReportFilter::Choice(F::kIdEstatus, " Estatus:", {"<TODOS>", "VIGENTES", "CANCELADO"},
                                              "Estatus")};
            d.helpId = F::kIdAyuda;
            d.helpSection = 333;
            TableColumn monto = Columna("Monto", 120, CellKind::Money, 6);
            monto.redNegatives = true;
            // The grid does not follow the order of the result: Poliza takes position 3 ahead of
            // Fecha at 2, and Monto takes 6 ahead of Concepto at 5. The titles, widths and
            // alignments of the exports below follow the grid's order, so a column moved here must
            // be moved there too.
            d.columns = {Columna("Folio", 100, CellKind::Text, 0), Columna("Serie", 100, CellKind::Text, 1),
                         Columna("Poliza", 125, CellKind::Text, 3), Columna("Fecha", 125, CellKind::Date, 2),
                         Columna("Clave", 150, CellKind::Text, 4),  monto,
                         Columna("Concepto", 300, CellKind::Text, 5)};
            d.gridSize = wxSize(1050, 450);
            d.call = [](ReportFrame& f) {
              return Sql("select * from rfolios(%i,'%s', '%s','%s', %i);", f.FindBranchId(), f.ReadPickerDate(0),
                         f.ReadPickerDate(1), f.FilterText(F::kIdSerie),
                         static_cast<dlgFoliosGrid&>(f).Estatus());
            };
            d.text = ReportTextFile("folios.csv", "FOLIO|SERIE|POLIZA|FECHA|CLAVE|MONTO|CONCEPTO");
            d.pdf.file = "folios.pdf";
            d.pdf.titles = {"FOLIO", "SERIE", "POLIZA", "FECHA", "CLAVE", "MONTO", "CONCEPTO"};
            d.pdf.widths = {20, 20, 20, 20, 20, 30, 70};
            d.pdf.aligns = {2, 1, 1, 1, 1, 2, 0};
            return d;
          }(),
          [](ReporteCaja& r) {
            return wxString::Format("FOLIOS DEL  %s AL %s - %s", wxString(r.ReadPickerDate(0).dmy),
                                    wxString(r.ReadPickerDate(1).dmy), r.BranchText());
          }) {
  // No status chosen at first: every folio.
  static_cast<wxOwnerDrawnComboBox*>(Control(kIdEstatus))->SetSelection(wxNOT_FOUND);
}

// The position itself is sent to rfolios as the status, so reordering the choices in the filter
// changes what is asked of the server. With nothing chosen, wxNOT_FOUND is sent as -1.
int dlgFoliosGrid::Estatus() const {
  return static_cast<wxOwnerDrawnComboBox*>(Control(kIdEstatus))->GetSelection();
}

// ---------------------------------------------------------------- account statistics

dlgEstadisticoGrid::dlgEstadisticoGrid(wxWindow* parent)
    : ReporteCaja(
          parent,
          [] {
            using E = dlgEstadisticoGrid;
            ReportDefinition d;
            d.title = U("Reporte de estadístico de cuentas");
            d.filters = {ReportFilter::Branch(E::kIdSucursal), ReportFilter::Blank(), ReportFilter::Blank(),
                         ReportFilter::Date(E::kIdFecha, "Fecha:")};
            d.helpId = E::kIdAyuda;
            d.helpSection = 332;
            d.columns = {Columna("Producto", 100), Columna(U("Descripción"), 250),
                         Columna("No. Registros", 100, CellKind::Number), Columna("Saldo", 150, CellKind::Money)};
            d.gridSize = wxSize(630, 450);
            d.call = [](ReportFrame& f) {
              return Sql("select * from restadistico_ctas(%i,'%s');", f.FindBranchId(), f.ReadPickerDate(0));
            };
            // The text file and the PDF keep separate title lists, and they already differ ("NO.
            // REGISTROS" here, "NO. DE REGISTROS" there). A change of columns has to be made in
            // both.
            d.text = ReportTextFile("estadistico.csv", U("PRODUCTO|DESCRIPCIÓN|NO. REGISTROS|SALDO"));
            d.pdf.file = "estadistico.pdf";
            d.pdf.titles = {"PRODUCTO", U("DESCRIPCIÓN"), "NO. DE REGISTROS", "SALDO"};
            d.pdf.widths = {30, 70, 50, 50};
            d.pdf.aligns = {1, 0, 1, 2};
            return d;
          }(),
          FechaYSucursal("ESTADISTICO DE CUENTAS AL %s - %s")) {}

// ---------------------------------------------------------------- cash deposits

namespace {

// The layout's default name in the save dialog; its tool shows its kind.
const char* const kLayoutDepositos = "depositosefectivo.xml";

}  // namespace

dlgRDepEfectivo::dlgRDepEfectivo(wxWindow* parent)
    : ReporteCaja(
          parent,
          [] {
            using R = dlgRDepEfectivo;
            ReportDefinition d;
            d.title = "Depositos en efectivo";
            const ReportFilter b = ReportFilter::Blank();
            d.filters = {ReportFilter::Branch(R::kIdSucursal),
                         b, b, b, b,
                         ReportFilter::Date(R::kIdFechaInicial, "Fecha Inicial:"),
                         ReportFilter::Date(R::kIdFechaFinal, "Fecha Final:"),
                         b, b,
                         FiltroTexto(R::kIdImporte, "Importe >=:", kCaracteresImporte, kCaracteresImporte + 1, FormatAmountText(0.0), wxTE_RIGHT),
                         b, b, b, b};
            // This window lists its own tools and has none for a PDF. Refresh and Text are actions
            // of the frame and need no handler; only the layout brings its own.
            d.tools = {{R::kIdActualizar, " F2-Actualizar", "Actualizar", ReportAction::Refresh, nullptr, wxBitmap()},
                       {R::kIdCSV, " CSV", "CSV", ReportAction::Text, nullptr, wxBitmap()},
                       {R::kIdLayout, " Layout", "Layout", ReportAction::Custom,
                        [](ReportFrame& f) { static_cast<R&>(f).OnLayout(); }, wxBitmap(), kLayoutDepositos}};
            d.separatorAfterLast = true;
            d.helpId = R::kIdAyuda;
            d.helpSection = 263;
            TableColumn importe("Importe", 100, CellKind::Money);
            importe.redNegatives = true;
            d.columns = {Columna("Clave", 100),    Columna("Paterno", 100),  Columna("Materno", 100),
                         Columna("Nombre", 100),   Columna("RFC", 100),      Columna("CURP", 100),
                         Columna("Direccion", 200), Columna("Telefono", 100), Columna("Correo electronico", 100),
                         importe};
            d.gridSize = wxSize(1130, 400);
            d.call = [](ReportFrame& f) {
              return Sql("select * from rdepositosefectivo(%i, '%s', '%s', %f);", f.FindBranchId(),
                         f.ReadPickerDate(0), f.ReadPickerDate(1), static_cast<R&>(f).Minimo());
            };
            d.text = ReportTextFile(
                "depefectivo.csv",
                "CLAVE|PATERNO|MATERNO|NOMBRE|RFC|CURP|DIRECCION|TELEFONO|CORREO ELECTRONICO|IMPORTE");
            return d;
          }(),
          FechaYSucursal("DEPOSITOS EN EFECTIVO AL %s - %s")) {}

// Used by both the table's query and the layout's, so the two apply the same minimum for the same
// typed text.
double dlgRDepEfectivo::Minimo() const { return ParseAmountChecked(FilterText(kIdImporte)); }

// Reads the filters as they stand at the click and asks the server again. Unlike the text export
// it does not use the rows of the last fill, so the table need not have been filled.
void dlgRDepEfectivo::OnLayout() {
  // The text first: a call that fails asks for no file and touches none.
  std::string texto;
  try {
    wxBusyCursor busy;
    const LimitesLlamada limites = LimitesLlamada::Largos();
    // A count below 1 means the server gave no row, which is reported apart from a server error.
    // The result is released on each way out, the exception included.
    if (ExecRead(Sql("SELECT * FROM fdepositosefectivoxml(%i, '%s', '%s', %f);", FindBranchId(), ReadPickerDate(0),
                     ReadPickerDate(1), Minimo()),
                 Echo::Bare) < 1) {
      ClearResult();
      return Error(this, "La base de datos no compuso el archivo de depositos en efectivo.");
    }
    // Copied into a string of our own because the result is released on the next line, while the
    // text is still needed after the user has chosen a file.
    texto = CellText(0, 0);
    ClearResult();
  } catch (const AppError& e) {
    ClearResult();
    return Error(this, e.Message());
  }
  const wxString path = GetFileChooser().ChooseSave(this, "Seleccione el Archivo", kLayoutDepositos,
                                                    "XML Archivos (*.xml)|*.xml");
  // An empty path means the dialog was cancelled: the text is dropped without a message.
  if (path.empty()) return;
  try {
    TextFileWriter out(path, TextEncoding::Utf8);
    // The string_view hands over the bytes as they came from the database, without a detour
    // through wxString. The target file is settled only by the Commit that follows the closing
    // line end.
    out.Put(std::string_view(texto));
    out.EndLine();
    out.Commit();
  } catch (const AppError& e) {
    Error(this, e.Message());
  }
}
