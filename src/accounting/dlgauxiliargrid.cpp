/*
 * Shows one account's movements in a grid that is filled while the window is being built. The
 * public constructors, by period or by dates, both lead to a private one that composes the title,
 * stores the filters and starts the fill. Call turns those filters into the query, and LoadRows
 * loads the result, sums debits and credits and appends the totals line. A double click reads the
 * entry's id from the last column and passes it to the registered opener.
 */
#include "accounting/dlgauxiliargrid.h"

#include <memory>

#include <wx/msgdlg.h>

#include "data/catalogues.h"
#include "data/records/catalogo.h"
#include "data/text.h"
#include "shell/opciones.h"

namespace {

using D = dlgAuxiliarGrid;

// The account's name as the chart holds it ("" for an account it lacks).
wxString NombreCuenta(const std::string& cuenta) {
  const auto it = gCatalogo.find(ClaveCatalogo(cuenta.c_str()));
  return it == gCatalogo.end() ? wxString() : it->second.nombre.Wx().Strip(wxString::trailing);
}

wxString NombreSucursal(int id) {
  if (id == 0) return "<CONSOLIDADO>";
  // A branch the catalogue lacks still gets a readable name: id 7 gives "SUCURSAL 7".
  const auto it = gSucursales.find(id);
  return it == gSucursales.end() ? wxString::Format("SUCURSAL %i", id)
                                 : it->second.nombre.Wx().Strip(wxString::trailing);
}

wxString Periodo(bool porFechas, int ejercicio, int periodo, const Fecha& desde, const Fecha& hasta) {
  // With dates the exercise and period are ignored, which is why the constructor by dates can pass
  // 0 for both.
  if (porFechas) return wxString::Format("del %s al %s", desde.dmy, hasta.dmy);
  if (periodo == 13) return wxString::Format("Ejercicio %i Periodo 13 (Cierre)", ejercicio);
  return wxString::Format("Ejercicio %i Periodo %i", ejercicio, periodo);
}

ReportDefinition Definicion(const wxString& descripcion) {
  ReportDefinition d;
  d.title = "Auxiliar " + descripcion;
  d.tools = {{D::kIdPdf, " PDF", "PDF", ReportAction::Pdf, nullptr, wxBitmap()},
             {D::kIdCsv, " CSV", "CSV", ReportAction::Text, nullptr, wxBitmap()}};
  d.refreshId = 10007;  // no refresh tool: the ledger fills once
  // These ten columns must keep the order of the kCol constants, since LoadRows and OnPoliza
  // address cells by them.
  d.columns = {{"Fecha", 100, CellKind::Date},          {"Serie", 45},
               {"T", 35},                                {"No.", 60, CellKind::Number},
               {"Concepto", 250},                        {"Saldo Inicial", 125, CellKind::Money},
               {"Debe", 125, CellKind::Money},           {"Haber", 125, CellKind::Money},
               {"Saldo Final", 125, CellKind::Money},    {"", -1}};
  for (int c = D::kColSaldoInicial; c <= D::kColSaldoFinal; ++c) d.columns[static_cast<size_t>(c)].redNegatives = true;
  d.columns[D::kColFecha].align = wxALIGN_LEFT;
  d.columns[D::kColTipo].align = wxALIGN_RIGHT;
  d.gridSize = wxSize(1000, 500);
  d.gridGrows = true;
  // The export names the ledger on a line of its own above the titles.
  d.text = ReportTextFile("auxiliar.csv", descripcion + "\r\nFecha|Serie|T|No.|Concepto|Saldo Inicial|Debe|Haber|Saldo Final");
  d.pdf.file = "auxiliar.pdf";
  const wxString titulo = "AUXILIAR " + descripcion.Upper();
  // The title is captured by value because the lambda outlives this function's locals.
  d.pdf.title = [titulo](ReportFrame&) { return titulo; };
  // Titles, widths and aligns run in parallel, nine of each: the tenth grid column, the entry's
  // id, has no place on paper.
  d.pdf.titles = {"Fecha", "Serie", "Tipo", "No", "Concepto", "Saldo Inicial", "Debe", "Haber", "Saldo Final"};
  d.pdf.widths = {15, 8, 8, 12, 60, 24, 24, 24, 24};
  d.pdf.aligns = {0, 1, 1, 2, 0, 2, 2, 2, 2};
  d.pdf.kind = PdfTableKind::Totals;
  d.pdf.fontSize = 5;
  return d;
}

wxString Describe(const wxString& cuenta, bool porFechas, int ejercicio, int periodo, const Fecha& desde,
                  const Fecha& hasta, int sucursal) {
  const std::string numero = ToLatin1(cuenta);
  wxString nombre = NombreCuenta(numero);
  wxString s = cuenta.Strip(wxString::both);
  // An account without a name adds nothing here, so the text goes straight from its number to the
  // period.
  if (!nombre.empty()) s += " " + nombre;
  return s + " - " + Periodo(porFechas, ejercicio, periodo, desde, hasta) + " - " + NombreSucursal(sucursal);
}

}  // namespace

dlgAuxiliarGrid::dlgAuxiliarGrid(wxWindow* parent, const wxString& c, int e, int p, int s)
    : dlgAuxiliarGrid(parent, c, e, p, Fecha(), Fecha(), false, s) {}

dlgAuxiliarGrid::dlgAuxiliarGrid(wxWindow* parent, const wxString& c, const Fecha& d, const Fecha& h, int s)
    : dlgAuxiliarGrid(parent, c, 0, 0, d, h, true, s) {}

// The title is composed from the parameters because the base class is built before the members;
// calling Descripcion() at that point would read fields not yet set.
dlgAuxiliarGrid::dlgAuxiliarGrid(wxWindow* parent, const wxString& c, int e, int p, const Fecha& d,
                                 const Fecha& h, bool f, int s)
    : ReportFrame(parent, Definicion(Describe(c, f, e, p, d, h, s))),
      cuenta(ToLatin1(c.Strip(wxString::both))),
      ejercicio(e),
      periodo(p),
      porFechas(f),
      desde(d),
      hasta(h),
      sucursal(s) {
  grid->Bind(wxEVT_GRID_CELL_LEFT_DCLICK, &dlgAuxiliarGrid::OnPoliza, this);
  // The fill has to wait for this body: Call reads the filter members and LoadRows writes the
  // totals, and none of them exist while the base constructor runs.
  FillGrid();
}

void dlgAuxiliarGrid::Muestra(wxWindow* parent, const wxString& c, int e, int p, int s) {
  // Declared outside the block so that the window outlives the wait cursor, which ends before the
  // modal loop starts. The window is destroyed when this function returns.
  std::unique_ptr<dlgAuxiliarGrid> d;
  {
    wxBusyCursor ocupado;
    d = std::make_unique<dlgAuxiliarGrid>(parent, c, e, p, s);
  }
  d->ShowModal();
}

void dlgAuxiliarGrid::Muestra(wxWindow* parent, const wxString& c, const Fecha& desde, const Fecha& hasta, int s) {
  std::unique_ptr<dlgAuxiliarGrid> d;
  {
    wxBusyCursor ocupado;
    d = std::make_unique<dlgAuxiliarGrid>(parent, c, desde, hasta, s);
  }
  d->ShowModal();
}

wxString dlgAuxiliarGrid::Descripcion() const {
  return Describe(wxString(cuenta.c_str(), wxConvISO8859_1), porFechas, ejercicio, periodo, desde, hasta, sucursal);
}

SqlCall dlgAuxiliarGrid::Call() {
  // Both queries pass four arguments to the same function name; the casts mark the first two as
  // dates rather than exercise and period.
  if (porFechas)
    return Sql("select * from sauxiliar(cast('%s' as date),cast('%s' as date),'%s',%i);", desde, hasta, cuenta,
               sucursal);
  return Sql("select * from sauxiliar(%i,%i,'%s',%i);", ejercicio, periodo, cuenta, sucursal);
}

void dlgAuxiliarGrid::LoadRows(PGresult*& result) {
  // The database runs the balance; the ledger shows it and sums the two
  // columns, then closes with the totals line.
  TableModel& m = Rows();
  m.Load(result);
  // Starting from zero keeps a repeated load from adding to earlier sums. The loop ends before the
  // totals line is added, so that line is never counted in itself: debits of 100 and 50 give 150.
  // An empty result still gets its line, with zero sums.
  totalDebe = totalHaber = 0;
  for (int r = 0; r < m.RowCount(); ++r) {
    totalDebe += m.Amount(r, kColDebe);
    totalHaber += m.Amount(r, kColHaber);
  }
  wxArrayString sumas;
  // One cell per grid column; the id cell stays blank, so the totals line has no entry to open.
  sumas.resize(10);
  sumas[kColConcepto] = "SUMAS .....";
  sumas[kColDebe] = FormatAmountText(totalDebe);
  sumas[kColHaber] = FormatAmountText(totalHaber);
  m.AddRow(sumas);
  totalRows = 1;
}

void dlgAuxiliarGrid::OnPoliza(wxGridEvent& event) {
  const int fila = event.GetRow();
  filaSeleccionada = fila;
  if (fila < 0 || fila >= Rows().RowCount()) return;
  const long id = static_cast<long>(Rows().Integer(fila, kColPoliza));
  TraceLine("Buscar auxiliar contable si la cuenta es afectable Row " + std::to_string(fila) + "   Col " +
            std::to_string(event.GetCol()) + " " + std::to_string(id));
  if (id < 1) return;  // the totals line
  // Nothing opens when no opener has been registered.
  if (const AbrePoliza& abre = PolizaRegistrada()) abre(this, id);
}
