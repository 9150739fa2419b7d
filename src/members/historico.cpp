/*
 * Shows one member's movements in a report window whose filters, tools and columns are declared as
 * data in a definition handed to the base frame. The constructor loads the member for the PDF
 * heading and then fills the grid. Each fill asks Call() for its query: the first covers the whole
 * history, later ones the chosen branch and dates. The PDF is built from the rows already in the
 * grid, so it follows the last fill and not filters changed since.
 */
#include "historico.h"

#include <wx/filefn.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>

#include "data/db.h"
#include "data/files.h"
#include "data/records/cliente.h"
#include "data/text.h"
#include "shell/abrir_archivo.h"
#include "shell/iconos.h"
#include "shell/report.h"
#include "shell/report_tables.h"

namespace {

wxString U(const char* utf8) { return wxString::FromUTF8(utf8); }

// Shared by the tool's definition and the handler that writes the file, so that both mean the same
// document.
const char* const kPdfHistorico = "historicomovimientos.pdf";

ReportDefinition Definicion() {
  ReportDefinition d;
  d.title = "Historico de movimientos";
  d.filters = {ReportFilter::Branch(dlgHistoricoCliente::kIdSucursal),
               ReportFilter::Date(dlgHistoricoCliente::kIdFechaInicial, "Fecha Inicial:"),
               ReportFilter::Date(dlgHistoricoCliente::kIdFechaFinal, "Fecha Final:")};
  d.tools = {
      {dlgHistoricoCliente::kIdActualizar, " F2-Actualizar", "Actualizar", ReportAction::Refresh, nullptr,
       HerramientaActualizar()},
      {dlgHistoricoCliente::kIdPdf, " PDF", "PDF", ReportAction::Custom,
       [](ReportFrame& f) { static_cast<dlgHistoricoCliente&>(f).OnPdfHistorico(); }, wxBitmap(), kPdfHistorico},
      {dlgHistoricoCliente::kIdCsv, " CSV", "CSV", ReportAction::Text, nullptr, wxBitmap()},
  };
  d.separatorAfterLast = true;
  d.refreshId = dlgHistoricoCliente::kIdActualizar;
  // The same twelve columns, in this order, are repeated in the CSV heading below and in the
  // titles, widths and number formats of OnPdfHistorico; a column added or moved here must change
  // in all of them.
  d.columns = {{"Fecha", 100, CellKind::Date},      {"Serie", 50},
               {"Folio", 100},                      {"Deposito", 100, CellKind::Money},
               {"Retiro", 100, CellKind::Money},    {"Interes", 100, CellKind::Money},
               {"Moratorio", 100, CellKind::Money}, {"IVA", 100, CellKind::Money},
               {"ISR", 100, CellKind::Money},       {"IDE", 100, CellKind::Money},
               {"Total", 100, CellKind::Money},     {U("Descripción"), 200}};
  d.gridSize = wxSize(1280, 500);
  d.gridGrows = true;
  d.text = ReportTextFile("historicomovimientos.csv",
                          "FECHA|SERIE|FOLIO|DEPOSITO|RETIRO|INTERES|MORATORIO|IVA|ISR|IDE|TOTAL|DESCRIPCION");
  return d;
}

}  // namespace

dlgHistoricoCliente::dlgHistoricoCliente(wxWindow* parent, long clienteId_)
    : ReportFrame(parent, Definicion()), clienteId(clienteId_) {
  TraceLine("Llena Grid");
  Cliente cliente;
  cliente.clienteid = static_cast<int>(clienteId);
  try {
    cliente.LoadById();
  } catch (const AppError& e) {
    // The window still opens after a failed load: the fill needs only clienteId, not the record.
    wxMessageBox(e.Message(), "Error", wxOK | wxICON_ERROR, this);
  }
  const wxString nombre = FromLatin1(cliente.nombre.c_str()) + " " + FromLatin1(cliente.paterno.c_str()) + " " +
                          FromLatin1(cliente.materno.c_str());
  auto fila = [](const wxString& a, const wxString& b) {
    wxArrayString r;
    r.Add(a);
    r.Add(b);
    return r;
  };
  // Blank rows also carry two cells, to match the two column widths the PDF gives this block.
  encabezado = {fila("", ""), fila("CLAVE:", FromLatin1(cliente.clave.c_str())), fila("", ""),
                fila("NOMBRE:", nombre), fila("", ""), fila("", "")};
  // The fill has to start here or later: during the base constructor a virtual call would not
  // reach this class's Call().
  FillGrid();
}

SqlCall dlgHistoricoCliente::Call() {
  if (!porRango) {
    // Set as the query is handed out, so the second call takes the range even if the first read
    // fails. For member 57 the first text is "select * from shistoricocliente(57);".
    porRango = true;
    return Sql("select * from shistoricocliente(%li);", clienteId);
  }
  sucursalId = FindBranchId();
  return Sql("select * from shistoricoclienterango(%li, %i, '%s', '%s');", clienteId, sucursalId,
             ReadPickerDate(0), ReadPickerDate(1));
}

void dlgHistoricoCliente::OnPdfHistorico() {
  const wxString path = WorkPath(kPdfHistorico);
  // The file name is the same for every member, so an earlier report is removed before the new one
  // is built.
  if (wxFileExists(path)) wxRemoveFile(path);
  try {
    // Both objects live only inside the try block, so the normal cursor is back before an error
    // box or the PDF opens.
    wxBusyCursor ocupado;
    const LimitesLlamada limites = LimitesLlamada::Largos();
    pdfReporte doc("HISTORICO DE MOVIMIENTOS");
    doc.AliasNbPages("{nb}");
    doc.renglones = 0;
    PrintPdfTableRows(doc, encabezado, {30, 50}, {0, 0}, 2);
    wxArrayString titulos;
    for (const char* t : {"FECHA", "SERIE", "FOLIO", "DEPOSITO", "RETIRO", "INTERES", "MORATORIO", "IVA", "ISR",
                          "IDE", "TOTAL", "DESCRIPCION"})
      titulos.Add(t);
    // One width and one format per column: the eight 2s fall on the money columns, Deposito to
    // Total.
    PrintPdfTableSubtotales(Rows().Rows(), {15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 20, 30}, doc, titulos,
                            {0, 0, 0, 2, 2, 2, 2, 2, 2, 2, 2, 0}, 12, 6);
    doc.SaveAsFile(path);
  } catch (const AppError& e) {
    wxMessageBox(e.Message(), "Error", wxOK | wxICON_ERROR, this);
    return;
  }
  OpenWithShell(path, this);
}
