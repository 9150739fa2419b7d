/*
 * Builds the bank reconciliation window on ReportFrame. Definicion describes the filters, tools
 * and columns; a fill goes through Call, which reads the filters and composes the query, and
 * LoadRows, which fills the table and adds up the totals. Each row keeps its flag twice, as the
 * tick the user can change and as the stored value, and OnRegistrar writes the rows where they
 * differ. Exporta works from the filters kept in ultimo, so it depends on an earlier fill that had
 * an account.
 */
#include "dlgconciliacion.h"

#include <wx/accel.h>
#include <wx/checkbox.h>
#include <wx/msgdlg.h>
#include <wx/odcombo.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <vector>

#include "data/catalogues.h"
#include "data/records/movibanco.h"
#include "data/text.h"
#include "members/formulario.h"
#include "shell/imagenes.h"
#include "shell/session.h"
#include "treasury/filtros.h"

namespace {

wxString U(const char* utf8) { return wxString::FromUTF8(utf8); }

using D = dlgConciliacion;

// The statement as a PDF and as a spreadsheet: the files of " PDF" and " CSV".
const char* const kArchivoPdf = "conciliacion.pdf";
const char* const kArchivoXls = "conciliacion.xls";

ReportDefinition Definicion() {
  const Fecha hoy = Fecha::Today();
  ReportDefinition d;
  d.title = U("Conciliación de cuenta de banco");
  d.filterColumns = 12;
  // Each filter is made with the id by which Call reads it back; a filter added here has no effect
  // on the query until Call picks it up.
  d.filters = {
      ReportFilter::Branch(D::kIdSucursal),
      FiltroTexto(D::kIdEjercicio, "  Ejercicio:", 5, 6, wxString::Format("%i", hoy.anio)),
      FiltroTexto(D::kIdPeriodo, "  Periodo:", 3, 4, wxString::Format("%i", hoy.mes)),
      FiltroCuentas(D::kIdCuenta, "  Cuenta:"),
      FiltroTexto(D::kIdSerie, "  Serie:", 3, 4, gUsuario),
      FiltroCasilla(D::kIdOrden, "Ordenar x Cheque:"),
      FiltroTexto(D::kIdSaldo, "Saldo Edocta:", kCaracteresImporte, kCaracteresImporte + 1, "0.00", wxTE_RIGHT),
  };
  d.tools = {
      {dlgConciliacion::kIdActualizar, " F2-Actualizar", "Actualizar", ReportAction::Refresh, nullptr, wxBitmap()},
      {dlgConciliacion::kIdRegistrar, " F10-Registrar", U("Realizar el registro de la transacción"),
       ReportAction::Custom, [](ReportFrame& f) { static_cast<dlgConciliacion&>(f).OnRegistrar(); },
       ImagenPrograma("tool_guardar")},
      {dlgConciliacion::kIdPDF, " PDF", "PDF", ReportAction::Custom,
       [](ReportFrame& f) { static_cast<dlgConciliacion&>(f).Exporta(true); }, wxBitmap(), kArchivoPdf},
      // " CSV" writes the statement's spreadsheet: its picture says so.
      {dlgConciliacion::kIdCSV, " CSV", "Csv", ReportAction::Custom,
       [](ReportFrame& f) { static_cast<dlgConciliacion&>(f).Exporta(false); }, wxBitmap(), kArchivoXls},
  };
  d.separatorAfterLast = true;
  d.refreshId = dlgConciliacion::kIdActualizar;
  d.helpId = dlgConciliacion::kIdAyuda;
  d.helpSection = 42;
  // The order must match the enum Col, whose values index this list and the table's cells.
  d.columns = {{"MovimientoID", -1},
               {"Sucursal", 100},
               {"Fecha", 100, CellKind::Date},
               {"Serie", 50},
               {"Tipo", 50},
               {"No", 100},
               {"Beneficiario", 250},
               {"Referencia", 100},
               {"Debe", 100, CellKind::Money},
               {"Haber", 100, CellKind::Money},
               {"*", 40, CellKind::Check},
               {"Guardado", -1}};
  // The result brings a branch id in this position and the table shows a name, so LoadRows writes
  // the column itself.
  d.columns[dlgConciliacion::kSucursal].source = -1;
  // The hidden column takes the same result column as the tick, so both start equal and a later
  // difference is a change by the user. Result column 11, its own position, carries the opening
  // balance instead.
  d.columns[dlgConciliacion::kGuardado].source = dlgConciliacion::kConciliado;
  d.gridSize = wxSize(1130, 500);
  return d;
}

// Adds a label and its box to the totals grid and returns the box; four calls fill the grid's
// eight columns.
wxTextCtrl* Total(wxWindow* padre, wxFlexGridSizer* rejilla, const char* etiqueta) {
  rejilla->Add(new wxStaticText(padre, wxID_ANY, etiqueta, wxDefaultPosition, wxSize(100, -1), wxALIGN_RIGHT), 0,
               wxALL | wxALIGN_CENTER_VERTICAL, 2);
  wxTextCtrl* t = TextoPrograma(padre, 0, kCaracteresImporte + 1, wxTE_RIGHT);
  rejilla->Add(t, 0, wxALL | wxALIGN_CENTER_VERTICAL, 2);
  return t;
}

}  // namespace

// The base is built first, from Definicion. The four total boxes must exist before any fill,
// because Call and LoadRows both write to them.
dlgConciliacion::dlgConciliacion(wxWindow* parent) : ReportFrame(parent, Definicion()) {
  auto* caja = new wxStaticBoxSizer(wxVERTICAL, this, " Totales ");
  wxWindow* panel = caja->GetStaticBox();
  auto* rejilla = new wxFlexGridSizer(1, 8, 0, 0);
  txtInicial = Total(panel, rejilla, "Saldo Inicial ....");
  txtDepositos = Total(panel, rejilla, "Depositos ....");
  txtRetiros = Total(panel, rejilla, "Retiros ....");
  txtFinal = Total(panel, rejilla, "Saldo Final ....");
  caja->Add(rejilla, 0);
  GetSizer()->Add(caja, 0, wxALL, 2);
  MuestraTotales();
  Refit();

  wxAcceleratorEntry teclas[3];
  teclas[0].Set(wxACCEL_NORMAL, WXK_F1, kIdAyuda);
  teclas[1].Set(wxACCEL_NORMAL, WXK_F2, kIdActualizar);
  teclas[2].Set(wxACCEL_NORMAL, WXK_F10, kIdRegistrar);
  SetAcceleratorTable(wxAcceleratorTable(3, teclas));
}

SqlCall dlgConciliacion::Call() {
  // The totals return to zero before anything can fail, so those of an earlier fill don't stay on
  // view. LoadRows also relies on this, as it adds to depositos and retiros without resetting
  // them.
  saldoInicial = depositos = retiros = saldoFinal = 0;
  MuestraTotales();
  Filtros f;
  f.sucursal = FindBranchId();
  f.ejercicio = static_cast<int>(FilterInteger(kIdEjercicio));
  f.periodo = static_cast<int>(FilterInteger(kIdPeriodo));
  f.serie = ToLatin1(FilterText(kIdSerie));
  f.cuenta = ToLatin1(static_cast<wxOwnerDrawnComboBox*>(Control(kIdCuenta))->GetValue());
  f.orden = static_cast<wxCheckBox*>(Control(kIdOrden))->GetValue() ? 1 : 0;
  f.saldo = ParseAmountChecked(FilterText(kIdSaldo));
  // Dropped before the account check: a fill without an account ends in the exception with nothing
  // to export. Only filters that pass the check reach ultimo.
  hayFill = false;
  if (f.cuenta.empty()) throw AppError("Seleccione la cuenta de banco");
  ultimo = f;
  hayFill = true;
  return Sql("select * from sconciliacionbancaria(%i,%i,%i,'%s','%s', %i, %f);", f.sucursal, f.ejercicio, f.periodo,
             f.serie, f.cuenta, f.orden, f.saldo);
}

// Only rows whose flag is 1 in the result count. With an opening balance of 1000.00, a reconciled
// debit of 500.00 and a reconciled credit of 200.00, the closing balance is 1300.00; an
// unreconciled debit of 300.00 leaves it there. The sums follow the result and not the ticks, so a
// tick changed in the table moves them only after it is registered and the table refilled.
void dlgConciliacion::LoadRows(PGresult*& result) {
  TableModel& m = Rows();
  m.Load(result);
  for (int r = 0; r < m.RowCount(); ++r) {
    const auto s = gSucursales.find(CellInt(r, 1, result));
    m.SetText(r, kSucursal, s == gSucursales.end() ? wxString() : s->second.nombre.Wx());
    if (CellInt(r, kConciliado, result) == 1) {
      depositos += CellAmount(r, kDebe, result);
      retiros += CellAmount(r, kHaber, result);
    }
  }
  // The opening balance comes in every row; the first row's is read.
  saldoInicial = m.RowCount() > 0 ? CellAmount(0, 11, result) : 0;
  saldoFinal = saldoInicial + depositos - retiros;
  MuestraTotales();
}

// Rounds for display only; the members keep the unrounded sums. ChangeValue sets the text without
// sending a text event.
void dlgConciliacion::MuestraTotales() {
  txtInicial->ChangeValue(FormatAmountText(RoundCents(saldoInicial)));
  txtDepositos->ChangeValue(FormatAmountText(RoundCents(depositos)));
  txtRetiros->ChangeValue(FormatAmountText(RoundCents(retiros)));
  txtFinal->ChangeValue(FormatAmountText(RoundCents(saldoFinal)));
}

void dlgConciliacion::OnRegistrar() {
  TraceLine("Registrar lo conciliado");
  TableModel& m = Rows();
  // Only rows whose tick differs from the stored flag are collected: one ticked and then unticked
  // again is left out.
  std::vector<int> cambios;
  for (int r = 0; r < m.RowCount(); ++r)
    if (m.Checked(r, kConciliado) != m.Checked(r, kGuardado)) cambios.push_back(r);
  if (cambios.empty()) {
    wxMessageBox("No hay cambios que registrar", U("Información"), wxOK | wxICON_INFORMATION);
    return;
  }
  if (wxMessageBox("Registrar ?", "Pregunta", wxYES_NO | wxICON_QUESTION) != wxYES) return;
  TraceLine("Registrando la conciliacion");
  try {
    BeginTransaction();
    for (int r : cambios) {
      TraceLine("conciliando " + ToLatin1(m.Text(r, kId)));
      MovimientoBancario::SetConciliado(static_cast<long>(m.Integer(r, kId)), m.Checked(r, kConciliado) ? 1 : 0);
    }
    CommitTransaction();
  } catch (const AppError& e) {
    // The rollback takes back the flags already written by the loop. Returning without a refill is
    // what keeps the user's ticks for another try.
    ClearResult();
    RollbackTransaction();
    wxMessageBox(U("No se registró ningún cambio.\n") + e.Message(), "Error", wxOK | wxICON_ERROR);
    return;
  }
  wxMessageBox("Registro Exitoso", U("Información"), wxOK | wxICON_INFORMATION);
  // The refill brings the new flags into both columns, so the same rows no longer count as
  // changes, and the totals include them.
  FillGrid();
}

void dlgConciliacion::Exporta(bool pdf) {
  // What the table shows: the filters of the last fill.
  if (!hayFill || ultimo.cuenta.empty()) {
    wxMessageBox("Seleccione la cuenta de banco y actualice", "Error", wxOK | wxICON_ERROR);
    return;
  }
  // A fill accepts any year and month, so the range is checked here, before the export: a period
  // of 13 is refused, 12 passes.
  if (ultimo.periodo < 1 || ultimo.periodo > 12 || ultimo.ejercicio < 1900 || ultimo.ejercicio > 9999) {
    wxMessageBox(U("El ejercicio o el periodo no es válido"), "Error", wxOK | wxICON_ERROR);
    return;
  }
  // The arguments go in the same order as in Call; both exports use this one query.
  const SqlCall c = Sql("SELECT * FROM rconciliacionxml( %i, %i, %i, '%s', '%s', %i, %f);", ultimo.sucursal,
                        ultimo.ejercicio, ultimo.periodo, ultimo.serie, ultimo.cuenta, ultimo.orden, ultimo.saldo);
  if (pdf)
    ExportMarkupPdf(kArchivoPdf, c);
  else
    ExportMarkupXls(kArchivoXls, c);
}
