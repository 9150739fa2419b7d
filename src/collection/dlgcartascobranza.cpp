/*
 * Lists loans through a ReportFrame description and turns the ticked ones into a single PDF of
 * letters. The four letter tools share one routine and differ just in the Carta they pass: the
 * stored function, the file, and whether a letter goes to the debtor or to each guarantor. For
 * each letter the database gives the header, the footer and the body as markup, which is laid out
 * in a common document. The file is saved and opened only when at least one letter came out.
 */
#include "dlgcartascobranza.h"

#include <memory>
#include <vector>
#include <wx/datectrl.h>
#include <wx/msgdlg.h>

#include "data/db.h"
#include "data/files.h"
#include "shell/filtros_reporte.h"
#include "shell/abrir_archivo.h"
#include "shell/report.h"

namespace {

using Ids = dlgCartasCobranza;

ReportDefinition Definicion() {
  ReportDefinition d;
  d.title = "Cartas de cobranza";
  d.filters = {ReportFilter::Branch(Ids::kIdSucursal),
               ReportFilter::Date(Ids::kIdFecha, "    Fecha:"),
               FiltroLista(Ids::kIdRango, "Rango:", EntradasRangosCartas(), 200, "Rangos"),
               FiltroClave(Ids::kIdDeLaClave, "De la Clave:", " F3 Buscar", " F3 Buscar"),
               FiltroClave(Ids::kIdALaClave, "     A la Clave:", " F3 Buscar", " F3 Buscar"),
               ReportFilter::Blank(),
               ReportFilter::Blank()};
  // The handler keeps a reference to the Carta, not a copy. That holds for the static constants
  // used below, which live as long as the program; a temporary Carta would be gone by the time the
  // button is pressed.
  auto carta = [](const Ids::Carta& c) {
    return [&c](ReportFrame& f) { static_cast<dlgCartasCobranza&>(f).Cartas(c); };
  };
  d.tools = {{Ids::kIdActualizar, " F2-Actualizar", "Actualizar", ReportAction::Refresh, nullptr, wxBitmap()},
             {Ids::kIdDeudor, " Deudor", " Deudor", ReportAction::Custom, carta(Ids::kDeudor), wxBitmap(),
              Ids::kDeudor.archivo},
             {Ids::kIdAval, " Aval", " Aval", ReportAction::Custom, carta(Ids::kAval), wxBitmap(), Ids::kAval.archivo},
             {Ids::kIdExtrajudicialDeudor, " Extrajudicial Deudor", "Extrajudicial Deudor", ReportAction::Custom,
              carta(Ids::kDeudorEx), wxBitmap(), Ids::kDeudorEx.archivo},
             {Ids::kIdExtrajudicialAval, " Extrajudicial Aval", "Extrajudicial Aval", ReportAction::Custom,
              carta(Ids::kAvalEx), wxBitmap(), Ids::kAvalEx.archivo},
             {Ids::kIdCsv, " CSV", "CSV", ReportAction::Text, nullptr, wxBitmap()}};
  d.refreshId = Ids::kIdActualizar;
  d.helpId = Ids::kIdAyuda;
  d.helpSection = 263;
  const CellKind M = CellKind::Money, F = CellKind::Date;
  // The loan id has no visible width but is exported: width 0, not hidden.
  d.columns = {{"PrestamoID", 0},      {"*", 100, CellKind::Check}, {"Dias", 100},     {"Promotor", 100},
               {"Clave", 100},         {"Nombre", 100},            {"Direccion", 100}, {"Ciudad", 100},
               {"Telefono", 100},      {"Prestamo", 100},          {"Entrega", 100, F}, {"Plazo", 100},
               {"Vencimiento", 100, F}, {"Monto", 100, M},         {"Pagado", 100, M}, {"Saldo", 100, M},
               {"Ult. Pago", 100, F},  {"Capital Venc.", 100, M},  {"Int. Normal", 100, M},
               {"Moratorio", 100, M},  {"Iva", 100, M},            {"Total", 100, M}};
  d.gridSize = wxSize(1100, 400);
  d.call = [](ReportFrame& f) {
    return Sql("select * from scartascobranza(%i, '%s', %i, '%s', '%s' );", f.FindBranchId(), f.ReadPickerDate(0),
               Posicion(f, Ids::kIdRango), TextoClave(f, Ids::kIdDeLaClave), TextoClave(f, Ids::kIdALaClave));
  };
  // The headings follow the order of the columns above, 22 of each, with the loan id of width 0
  // and the tick (GENERAR) included. A column added or moved there needs the same change here.
  d.text = ReportTextFile("cartascobranza.csv",
                          "PRESTAMOID|GENERAR|DIAS|PROMOTOR|CLAVE|NOMBRE|DIRECCION|CIUDAD|TELEFONO|PRESTAMO|ENTEGRA|"
                          "PLAZO|VENCIMIENTO|MONTO|PAGADO|SALDO|ULT.PAGO|CAPITAL VENC.|INT. NORMAL|MORATORIO|IVA|TOTAL");
  return d;
}

}  // namespace

// The placeholders must agree with the aval flag: Cartas passes the loan and the days late, and
// adds the guarantor's id as a third argument only when the flag is true.
const dlgCartasCobranza::Carta dlgCartasCobranza::kDeudor = {"SELECT * FROM fcartacobranzadeudorxml(%li, %i );",
                                                             false, "cartacobranzadeudor.pdf"};
const dlgCartasCobranza::Carta dlgCartasCobranza::kAval = {"SELECT * FROM fcartacobranzaavalxml(%li, %i, %i );", true,
                                                           "cartacobranzaaval.pdf"};
const dlgCartasCobranza::Carta dlgCartasCobranza::kDeudorEx = {
    "SELECT * FROM fcartacobranzadeudorexxml(%li, %i );", false, "cartacobranzadeudorex.pdf"};
const dlgCartasCobranza::Carta dlgCartasCobranza::kAvalEx = {"SELECT * FROM fcartacobranzaavalexxml(%li, %i, %i );",
                                                             true, "cartacobranzaavalex.pdf"};

dlgCartasCobranza::dlgCartasCobranza(wxWindow* parent) : ReportFrame(parent, Definicion()) {
  // The letters speak of today: the date is not the user's to change.
  Picker(0)->Disable();
}

bool dlgCartasCobranza::Cartas(const Carta& carta) {
  // The ticked loans, read now: id and days late.
  std::vector<std::pair<long long, long long>> elegidos;
  // Nothing has been deleted yet at this point, so a run without ticks leaves the working folder
  // as it was.
  for (int r = 0; r < Rows().RowCount(); ++r)
    if (Rows().Checked(r, kColMarca)) elegidos.emplace_back(Rows().Integer(r, kColPrestamo), Rows().Integer(r, kColDias));
  if (elegidos.empty()) {
    wxMessageBox(wxString::FromUTF8("Marque los préstamos a los que se enviará la carta"), "Error",
                 wxOK | wxICON_ERROR, this);
    return false;
  }
  // The old letter files of the working folder go before a run, so that
  // the folder keeps only the letters of the latest one.
  RemoveWorkFiles({"cc*.pdf", "cca*.pdf"});
  const wxString path = WorkPath(carta.archivo);
  int paginas = 0;
  try {
    wxBusyCursor ocupado;
    const LimitesLlamada limites = LimitesLlamada::Largos();
    pdfxmlEnmarcado doc;
    // Writes one letter. The texts and the body are copied out of the current result before it is
    // cleared, and the header and footer are set before the page they belong to is added. A call
    // that gives no row adds no page and is not counted.
    auto escribe = [&](const SqlCall& llamada) {
      if (ExecRead(llamada, Echo::Bare) == 0) return ClearResult();
      doc.SiguientesTextos(CellString(0, 0), CellString(0, 1));
      const wxString cuerpo = CellString(0, 3);
      ClearResult();
      AddMarkupPage(doc, cuerpo, 8);
      ++paginas;
    };
    for (const auto& [prestamo, dias] : elegidos) {
      if (!carta.aval) {
        escribe(Sql(carta.llamada, prestamo, static_cast<int>(dias)));
        continue;
      }
      // The guarantors' ids are copied first because escribe runs a query of its own for each
      // letter, which takes the place of the current result. With two loans ticked, one with two
      // guarantors and one with none, escribe runs twice and the second loan is passed over
      // without a message.
      std::vector<long long> avales;
      const int n = ExecRead(Sql("select * from savalescartascobranza(%li);", prestamo), Echo::Bare);
      for (int i = 0; i < n; ++i) avales.push_back(CellLong(i, 0));
      ClearResult();
      for (long long aval : avales) escribe(Sql(carta.llamada, prestamo, static_cast<int>(dias), aval));
    }
    // Counts letters, not loans: the error appears only when no ticked loan gave any, and then no
    // file is saved.
    if (paginas == 0) {
      wxMessageBox(carta.aval ? wxString::FromUTF8("Los préstamos marcados no tienen avales")
                              : wxString::FromUTF8("No hay cartas para los préstamos marcados"),
                   "Error", wxOK | wxICON_ERROR, this);
      return false;
    }
    doc.SaveAsFile(path);
  } catch (const AppError& e) {
    ClearResult();
    wxMessageBox(e.Message(), "Error", wxOK | wxICON_ERROR, this);
    return false;
  }
  // Reached only after the save has succeeded, and outside the block, so the busy cursor is
  // already gone when the file opens.
  OpenWithShell(path, this);
  return true;
}
