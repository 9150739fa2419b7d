/*
 * Finds a member by key, lists the member's loans and exports the statement of the one clicked.
 * Definicion describes the filters, columns, tools and output files to ReportFrame, and the class
 * adds the search and the choice of loan. OnBuscar sets clienteId and calls FillGrid; a click on a
 * row sets prestamoId, and OnPDF or OnXLS passes the call built by Estado to the frame's
 * exporters. Each search first drops the previous member and loan, so a loan must be clicked again
 * before exporting.
 */
#include "loans/dlgestadocuenta.h"

#include <wx/checkbox.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

#include "data/db.h"
#include "data/text.h"
#include "members/formulario.h"
#include "shell/busqueda.h"
#include "shell/controles.h"
#include "shell/iconos.h"
#include "shell/session.h"

namespace {

using D = dlgEstadoCuenta;

// The statement as a PDF and as a spreadsheet: the files of " PDF" and " XLS".
const char* const kArchivoPdf = "estadocuenta.pdf";
const char* const kArchivoXls = "estadocuenta.xls";

// The key box, its search tool and the member's name, on one row.
wxWindow* FilaClave(wxWindow* padre) {
  auto* panel = new wxPanel(padre, wxID_ANY);
  auto* clave = new wxTextCtrl(panel, D::kIdClave, wxEmptyString);
  clave->SetMaxLength(20);
  AnchoFijo(clave, 21);
  wxToolBar* barra = BarraDeUno(panel, D::kIdBuscar, wxEmptyString, HerramientaBuscar(), "Buscar");
  auto* nombre = new wxTextCtrl(panel, D::kIdNombre, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxTE_READONLY);
  nombre->SetMaxLength(50);
  AnchoFijo(nombre, 51);
  nombre->SetBackgroundColour(wxColour(237, 236, 235));
  nombre->SetForegroundColour(wxColour(0, 0, 255));
  auto* fila = new wxBoxSizer(wxHORIZONTAL);
  fila->Add(ConBarra(clave, barra), 0, wxALIGN_CENTER_VERTICAL);
  fila->Add(nombre, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 4);
  panel->SetSizer(fila);
  fila->SetSizeHints(panel);
  return panel;
}

ReportFilter Casilla(int id, const wxString& etiqueta) {
  return ReportFilter::Custom(id, etiqueta, [id](wxWindow* padre) -> wxWindow* { return new wxCheckBox(padre, id, ""); });
}

TableColumn Columna(const wxString& titulo, int ancho, int origen, CellKind tipo = CellKind::Text) {
  TableColumn c(titulo, ancho, tipo);
  // The source is the column of the query's result, which need not match the position on screen.
  c.source = origen;
  return c;
}

ReportDefinition Definicion() {
  ReportDefinition d;
  d.title = "Estado de cuenta";
  d.filterColumns = 2;
  d.filters = {ReportFilter::Custom(D::kIdClave, "Clave:", FilaClave),
               ReportFilter::Date(D::kIdFechaInicial, "Fecha Inicial:"),
               ReportFilter::Date(D::kIdFechaFinal, "Fecha Final:"), Casilla(D::kIdLeyenda, "Leyenda:"),
               Casilla(D::kIdLiquidacion, "Liquidacion:")};
  // The loans as fconsultaprestamosedocta gives them: the id hidden, the
  // member's id not shown; a balance below zero in red.
  TableColumn saldo = Columna("Saldo", 100, 7, CellKind::Money);
  saldo.redNegatives = true;
  // Result column 1 is left out, and the balance, column 7, is shown before the status, column 6.
  // The id is column 0 both in the result and in the table, and OnGridCellLeftClick reads the loan
  // from there.
  d.columns = {Columna("ID", -1, 0),          Columna("Promotor", 150, 2), Columna("Referencia", 100, 3),
               Columna("Fecha", 100, 4, CellKind::Date), Columna("TP", 50, 5), saldo,
               Columna("Estatus", 150, 6)};
  d.gridSize = wxSize(680, 350);
  // The table is filled only by the search, with the key as typed (the
  // database compares it upper-cased).
  d.call = [](ReportFrame& f) {
    return Sql("select * from fconsultaprestamosedocta('%s');", f.FilterText(D::kIdClave));
  };
  // No command of the window refreshes: F2 goes to a command nothing carries.
  d.refreshId = 10098;
  d.tools = {{D::kIdPDF, " PDF", "Imprimir consulta", ReportAction::Custom,
              [](ReportFrame& f) {
                // The cast holds because this definition is handed to dlgEstadoCuenta alone; the
                // handler ignores its event, so an empty one will do.
                wxCommandEvent e;
                static_cast<D&>(f).OnPDF(e);
              },
              wxBitmap(), kArchivoPdf},
             {D::kIdXLS, " XLS", "XLS", ReportAction::Custom,
              [](ReportFrame& f) {
                wxCommandEvent e;
                static_cast<D&>(f).OnXLS(e);
              },
              wxBitmap(), kArchivoXls}};
  d.separatorAfterLast = true;
  d.markupPdf.file = kArchivoPdf;
  d.markupPdf.document = ReportComposedText::Document::Plain;
  d.markupPdf.fontSize = 8;
  d.markupXls.file = kArchivoXls;
  return d;
}

}  // namespace

dlgEstadoCuenta::dlgEstadoCuenta(wxWindow* parent) : ReportFrame(parent, Definicion()) {
  clave = dynamic_cast<wxTextCtrl*>(Input(kIdClave));
  nombre = dynamic_cast<wxTextCtrl*>(FindWindow(kIdNombre));
  // The frame's F2 refresh is not this window's: the table follows the search only.
  SetAcceleratorTable(wxNullAcceleratorTable);
  // Unbind finds a handler only when event type, method, object and id equal those it was bound
  // with, hence the cast to the base and the definition's refreshId.
  Unbind(wxEVT_MENU, &ReportFrame::OnActualizar, static_cast<ReportFrame*>(this), Definition().refreshId);
  Bind(wxEVT_MENU, &dlgEstadoCuenta::OnBuscar, this, kIdBuscar);
  grid->Bind(wxEVT_GRID_CELL_LEFT_CLICK, &dlgEstadoCuenta::OnGridCellLeftClick, this);
  gClaveCliente.clear();
  gNombreCliente.clear();
  clave->ChangeValue(gHomoclave);
}

// Ids, selected row, name and table are reset together: a prestamoId left from the previous member
// would still pass HayPrestamo.
void dlgEstadoCuenta::SinSocio() {
  clienteId = 0;
  prestamoId = 0;
  filaSeleccionada = -1;
  nombre->ChangeValue(wxEmptyString);
  Rows().Empty();
  grid->ForceRefresh();
}

// Tries the typed key first and opens the search dialog only when that finds no member. The window
// is emptied before the first query, so a return without a member leaves no loan to export.
void dlgEstadoCuenta::OnBuscar(wxCommandEvent&) {
  TraceLine("Buscar cliente en base a la captura ");
  TraceLine("Busca cliente");
  const wxString tecleada = MayusculasLatin1(clave->GetValue().Strip(wxString::both));
  TraceLine(ToLatin1(tecleada));
  SinSocio();
  try {
    long id = 0;
    wxString socio;
    // The member of a key: none when fclientexclave gives no row.
    auto busca = [&](const wxString& k) {
      // Both fields are copied out before ClearResult. With no row, id stays 0, which the code
      // below takes as not found.
      if (ExecRead(Sql("SELECT * from fclientexclave('%s');", k), Echo::Bare) > 0) {
        id = CellInt(0, 0);
        socio = CellString(0, 1);
      }
      ClearResult();
    };
    if (!tecleada.empty()) busca(tecleada);
    if (id == 0) {
      TraceLine("Presentar dialogo y seleccionar ");
      // Emptied first, so that a key found here afterwards cannot be left over from an earlier
      // search.
      gClaveCliente.clear();
      {
        dlgBusqueda busqueda(this);
        busqueda.ShowModal();
      }
      clave->ChangeValue(gClaveCliente);
      const wxString elegida = MayusculasLatin1(gClaveCliente.Strip(wxString::both));
      if (elegida.empty()) {
        clave->ChangeValue(gHomoclave);
        return;
      }
      busca(elegida);
      if (id == 0) return;
    }
    TraceLine("Encontro cliente");
    clienteId = id;
    nombre->ChangeValue(socio);
    // The box must already hold the member's key, typed or chosen, because the table's query reads
    // it from there and not from clienteId.
    FillGrid();
    if (ExecRead(Sql("select texto from ftablon(%li) where vigente='VIGENTE';", clienteId), Echo::Bare) > 0) {
      const wxString aviso = CellString(0, 0);
      ClearResult();
      TraceLine("Encontro aviso Mostrarlo");
      wxMessageBox(aviso, "AVISO", wxOK | wxICON_INFORMATION);
    } else {
      ClearResult();
    }
  } catch (const AppError& e) {
    ClearResult();
    wxMessageBox(e.Message(), "Error", wxOK | wxICON_ERROR, this);
  }
}

void dlgEstadoCuenta::OnGridCellLeftClick(wxGridEvent& event) {
  filaSeleccionada = event.GetRow();
  event.Skip();
  // A row outside the table gives 0, meaning no loan. With 3 loans, rows 0 to 2 give the id in the
  // hidden first column and row 3 would give 0.
  prestamoId = filaSeleccionada >= 0 && filaSeleccionada < Rows().RowCount()
                   ? static_cast<long>(Rows().Integer(filaSeleccionada, 0))
                   : 0;
  TraceLine("PrestamoID" + std::to_string(prestamoId));
}

bool dlgEstadoCuenta::HayPrestamo() {
  if (prestamoId >= 1) return true;
  wxMessageBox("Seleccione el prestamo", "Error", wxOK | wxICON_ERROR, this);
  return false;
}

SqlCall dlgEstadoCuenta::Estado() {
  // Built anew at each export, so the dates and boxes count as they stand at that moment. Each
  // tick travels as 1 or 0, after the loan and the two dates.
  return Sql("SELECT * FROM festadocuentaxml(%li, '%s', '%s', %i, %i);", prestamoId, ReadPickerDate(0),
             ReadPickerDate(1), FilterChecked(kIdLeyenda) ? 1 : 0, FilterChecked(kIdLiquidacion) ? 1 : 0);
}

void dlgEstadoCuenta::OnPDF(wxCommandEvent&) {
  TraceLine("Desplegando estado de cuenta ");
  if (!HayPrestamo()) return;
  ExportMarkupPdf(Definition().markupPdf, Estado());
}

void dlgEstadoCuenta::OnXLS(wxCommandEvent&) {
  if (!HayPrestamo()) return;
  ExportMarkupXls(Definition().markupXls, Estado());
}
