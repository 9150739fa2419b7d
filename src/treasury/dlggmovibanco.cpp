/*
 * Lists the bank movements that match the filter boxes and opens the windows that create, edit,
 * cancel or print them. FillGrid runs the query and puts each movement's id in the hidden first
 * column; a cell click stores its row in renglon, and MovimientoElegido turns that row into the id
 * the actions work on. New deposits, withdrawals and payment orders need an account in the filter
 * instead, which HayCuenta checks. Windows that may change movements are followed by a new fill,
 * which clears the chosen row.
 */
#include "dlggmovibanco.h"

#include <wx/accel.h>
#include <wx/grid.h>
#include <wx/msgdlg.h>
#include <wx/odcombo.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

#include "data/catalogues.h"
#include "data/db.h"
#include "data/records/movibanco.h"
#include "data/text.h"
#include "dlgmovibanco.h"
#include "dlgopbancomer.h"
#include "impresion_movimiento.h"
#include "members/formulario.h"
#include "members/iconos_expedientes.h"
#include "members/listas.h"
#include "shell/controles.h"
#include "shell/help.h"
#include "shell/iconos.h"
#include "shell/session.h"

namespace {

// The style of the messages that ask for a missing choice. Callers ignore the answer, so OK and
// Cancel have the same effect.
constexpr long kSeleccione = wxOK | wxCANCEL | wxICON_ERROR;

}  // namespace

dlgGMoviBanco::dlgGMoviBanco(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Movimientos a cuenta de banco", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER) {
  auto* raiz = new wxBoxSizer(wxVERTICAL);
  barra = CreaBarra(this);
  barra->AddTool(kIdActualizar, " F2-Actualizar", IconoActualizar(), "Actualizar");
  barra->AddTool(kIdDeposito, " Depositos", HerramientaNuevo(), "Nuevo Deposito");
  barra->AddTool(kIdRetiro, " Retiros", HerramientaNuevo(), "Nuevo Retiro");
  barra->AddTool(kIdEditar, " Editar", IconoEditar(), "Editar Poliza");
  barra->AddTool(kIdCancelar, " Cancelar", HerramientaBorrar(), "Cancelar");
  barra->AddTool(kIdPoliza, " Poliza", IconoFormato(*wxBLUE), "Imprime Poliza");
  barra->AddTool(kIdCheque, " Cheque", IconoFormato(*wxGREEN), "Imprime Cheque");
  barra->AddSeparator();
  barra->AddTool(kIdPolizaCheque, " Poliza-Cheque", IconoFormato(*wxBLUE), "Imprime PolizaCheque");
  barra->AddSeparator();
  barra->AddTool(kIdOrdenPago, " O.P. Bancomer", IconoCuentas(), "Orden de pago bancomer");
  barra->AddSeparator();
  barra->Realize();
  raiz->Add(barra, 0, wxEXPAND);

  auto* filtro = new wxStaticBoxSizer(wxVERTICAL, this);
  wxWindow* caja = filtro->GetStaticBox();
  auto* fila = new wxFlexGridSizer(1, 12, 0, 0);
  auto etiqueta = [&](const char* t) {
    fila->Add(new wxStaticText(caja, 7, t), 0, wxALL | wxALIGN_CENTER_VERTICAL, 2);
  };
  auto control = [&](wxWindow* w) { fila->Add(w, 0, wxALL | wxALIGN_CENTER_VERTICAL, 2); };
  etiqueta("   Sucursal:");
  cbSucursal = CreaLista(caja, 8, 200, false, *wxWHITE);
  {
    // The first entry stands for all branches: it is not taken from the branch cache, and when no
    // branch bears that name FillGrid sends 0 as the branch id.
    std::vector<wxString> v{"<CONSOLIDADO>"};
    for (const auto& s : gSucursales) v.push_back(s.second.nombre.Wx());
    LlenaLista(cbSucursal, v);
  }
  MuestraEnLista(cbSucursal, MayusculasLatin1(gNombreSucursal));
  control(cbSucursal);
  const Fecha hoy = Fecha::Today();
  etiqueta("  Ejercicio:");
  txtEjercicio = CampoTexto(caja, 5, 6);
  txtEjercicio->ChangeValue(wxString::Format("%i", hoy.anio));
  control(txtEjercicio);
  etiqueta("  Periodo:");
  txtPeriodo = CampoTexto(caja, 3, 4);
  txtPeriodo->ChangeValue(wxString::Format("%i", hoy.mes));
  control(txtPeriodo);
  etiqueta("  Cuenta:");
  cbCuenta = CreaLista(caja, 9, 200);
  {
    std::vector<wxString> v;
    for (const auto& c : gChequeras) v.push_back(c.second.nocuenta.Wx());
    LlenaLista(cbCuenta, v);
  }
  control(cbCuenta);
  etiqueta("  Serie:");
  txtSerie = CampoTexto(caja, 3, 4);
  txtSerie->ChangeValue(gUsuario);
  control(txtSerie);
  filtro->Add(fila, 0);
  raiz->Add(filtro, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 2);

  grid = new wxGrid(this, wxID_ANY, wxDefaultPosition, wxSize(1180, 550));
  grid->CreateGrid(0, 12);
  grid->SetSelectionMode(wxGrid::wxGridSelectRows);
  grid->SetGridLineColour(*wxWHITE);
  grid->SetColMinimalAcceptableWidth(0);
  grid->SetRowLabelSize(0);
  grid->SetColLabelAlignment(wxALIGN_LEFT, wxALIGN_CENTRE);
  // Titles and widths are matched to the columns by position, so both lists must keep twelve
  // entries in the order of the kCol enum.
  const char* titulos[] = {"",   "Sucursal", "Fecha",        "Serie",       "Tipo",       "Poliza",
                           "Movimiento", "No",   "Beneficiario", "Referencia", "Debe", "Haber"};
  // "No" holds a payment order's "OP-" and its loan number whole.
  const int anchos[] = {0, 85, 85, 50, 40, 50, 95, 150, 275, 140, 100, 100};
  for (int c = 0; c < 12; ++c) {
    grid->SetColLabelValue(c, titulos[c]);
    grid->SetColSize(c, anchos[c]);
  }
  // SetColAttr takes over the reference to the attribute, so each column gets an object of its own
  // and none is released here.
  for (int c : {kColDebe, kColHaber}) {
    auto* attr = new wxGridCellAttr;
    attr->SetAlignment(wxALIGN_RIGHT, wxALIGN_CENTRE);
    grid->SetColAttr(c, attr);
  }
  raiz->Add(grid, 1, wxEXPAND);
  SetSizer(raiz);

  Bind(wxEVT_MENU, &dlgGMoviBanco::OnActualizar, this, kIdActualizar);
  Bind(wxEVT_MENU, &dlgGMoviBanco::OnNuevoDeposito, this, kIdDeposito);
  Bind(wxEVT_MENU, &dlgGMoviBanco::OnNuevoRetiro, this, kIdRetiro);
  Bind(wxEVT_MENU, &dlgGMoviBanco::OnEditarPoliza, this, kIdEditar);
  Bind(wxEVT_MENU, &dlgGMoviBanco::OnCancelar, this, kIdCancelar);
  Bind(wxEVT_MENU, &dlgGMoviBanco::OnImprimePoliza, this, kIdPoliza);
  Bind(wxEVT_MENU, &dlgGMoviBanco::OnImprimeCheque, this, kIdCheque);
  Bind(wxEVT_MENU, &dlgGMoviBanco::OnImprimePolizaCheque, this, kIdPolizaCheque);
  Bind(wxEVT_MENU, &dlgGMoviBanco::OnOrdenesPago, this, kIdOrdenPago);
  // Help has no tool in the bar; the F1 accelerator set below sends this id.
  Bind(wxEVT_MENU, &dlgGMoviBanco::OnAyuda, this, kIdAyuda);
  grid->Bind(wxEVT_GRID_CELL_LEFT_CLICK, &dlgGMoviBanco::OnGridCellLeftClick, this);
  grid->Bind(wxEVT_GRID_CELL_LEFT_DCLICK, &dlgGMoviBanco::OnGridCellLeftDClick, this);
  Bind(wxEVT_CHAR_HOOK, &dlgGMoviBanco::OnKeyDown, this);

  // The first fill reads the filter boxes and writes to the grid, so it has to come after both are
  // built.
  FillGrid();
  AjustaAPantalla(this);
  wxAcceleratorEntry teclas[2];
  teclas[0].Set(wxACCEL_NORMAL, WXK_F1, kIdAyuda);
  teclas[1].Set(wxACCEL_NORMAL, WXK_F2, kIdActualizar);
  SetAcceleratorTable(wxAcceleratorTable(2, teclas));
  grid->SetFocus();
}

// Empties the grid and rebuilds it from the query with the current filter values. The chosen row
// is given up because the same row number may hold another movement afterwards.
void dlgGMoviBanco::FillGrid() {
  TraceLine("Llena Grid");
  grid->BeginBatch();
  if (grid->GetNumberRows() > 0) grid->DeleteRows(0, grid->GetNumberRows());
  // The rows change: no row stays chosen.
  renglon = -1;
  grid->ClearSelection();
  // Starts at 0 and stays there unless the box text equals a branch name exactly; the first match
  // in the cache wins.
  sucursalId = 0;
  const std::string sucursal = ToLatin1(cbSucursal->GetValue());
  for (const auto& s : gSucursales)
    if (sucursal == s.second.nombre.c_str()) {
      sucursalId = s.first;
      break;
    }
  int filas = 0;
  try {
    filas = ExecRead(Sql("select * from smovibanco(%i,%i,%i,'%s','%s');", sucursalId, Entero(txtEjercicio),
                         Entero(txtPeriodo), ToLatin1(txtSerie->GetValue()), ToLatin1(cbCuenta->GetValue())),
                     Echo::Bare);
  } catch (const AppError& e) {
    // A failed query ends as an empty grid: the transaction is rolled back and the count set to 0,
    // so the loop below reads nothing.
    RollbackTransaction();
    filas = 0;
  }
  grid->AppendRows(filas);
  for (int r = 0; r < filas; ++r) {
    grid->SetCellValue(r, kColId, CellString(r, 0));
    // The result carries the branch id, which is shown as the name from the cache; an id that
    // isn't there gives an empty cell.
    auto s = gSucursales.find(CellInt(r, 1));
    grid->SetCellValue(r, kColSucursal, s == gSucursales.end() ? wxString() : s->second.nombre.Wx());
    const Fecha f = Fecha::FromText(CellText(r, 2));
    // A date that can't be read shows as a single blank.
    grid->SetCellValue(r, kColFecha, f.IsValid() ? wxString(f.dmy) : wxString(" "));
    // Columns 3 to 9 hold the same position in the result and in the grid and are copied as text.
    // A column moved in the enum or in the query would break this loop without any compile error.
    for (int c = 3; c <= 9; ++c) grid->SetCellValue(r, c, CellString(r, c));
    grid->SetCellValue(r, kColDebe, FormatAmountText(CellAmount(r, 10)));
    grid->SetCellValue(r, kColHaber, FormatAmountText(CellAmount(r, 11)));
  }
  // The cell readers above work on the result of the last read, so it may only be cleared after
  // the loop.
  ClearResult();
  grid->EnableEditing(false);
  grid->EndBatch();
  grid->ForceRefresh();
}

// Reads the id back from the hidden cell of the chosen row. A renglon of -1, or one past the last
// row, gives 0, which Edita and OnCancelar treat as no choice.
long dlgGMoviBanco::MovimientoElegido() const {
  if (renglon < 0 || renglon >= grid->GetNumberRows()) return 0;
  return static_cast<long>(ParseInteger(ToLatin1(grid->GetCellValue(renglon, kColId)).c_str()));
}

void dlgGMoviBanco::OnActualizar(wxCommandEvent&) { FillGrid(); }

// Guards the actions that start from an account and not from a row; the windows they open receive
// the text of the same box.
bool dlgGMoviBanco::HayCuenta() {
  TraceLine(std::to_string(renglon));
  if (!cbCuenta->GetValue().empty()) return true;
  wxMessageBox("Seleccione la cuenta de banco", "Error", kSeleccione);
  return false;
}

void dlgGMoviBanco::OnNuevoDeposito(wxCommandEvent&) {
  if (!HayCuenta()) return;
  {
    // The id 0 asks for a new movement, where Edita passes the id of an existing one. The inner
    // block destroys the window before the grid is refilled.
    dlgMoviBanco d(this, cbCuenta->GetValue(), 0);
    d.ShowModal();
  }
  FillGrid();
}

void dlgGMoviBanco::OnNuevoRetiro(wxCommandEvent&) {
  if (!HayCuenta()) return;
  {
    dlgMoviBancoR d(this, cbCuenta->GetValue(), 0);
    d.ShowModal();
  }
  FillGrid();
}

// Works in two steps: it first loads the movement to find out which account it belongs to, then
// opens the window for its kind with that account and the id. With an empty account filter, the
// window thus still gets the movement's account number.
void dlgGMoviBanco::Edita() {
  const long id = MovimientoElegido();
  if (id <= 0) {
    wxMessageBox("Seleccione el registro a Editar", "Error", kSeleccione);
    return;
  }
  const std::string tipo = ToLatin1(grid->GetCellValue(renglon, kColMovimiento));
  // These two movement types open the deposit window; any other value is treated as a withdrawal.
  const bool esDeposito = tipo == "DE" || tipo == "01";
  // The movement's own account, whatever the filter shows.
  wxString cuenta = cbCuenta->GetValue();
  try {
    int chequeraid = 0;
    if (esDeposito) {
      MoviBanco m;
      m.movibancoid = static_cast<int>(id);
      m.LoadById();
      chequeraid = m.chequeraid;
    } else {
      MoviBancoR m;
      m.movibancoid = static_cast<int>(id);
      m.LoadById();
      chequeraid = m.chequeraid;
    }
    // If the checkbook is not in the cache, cuenta keeps the text of the filter box.
    auto c = gChequeras.find(chequeraid);
    if (c != gChequeras.end()) cuenta = c->second.nocuenta.Wx();
  } catch (const AppError& e) {
    // When the movement can't be loaded no window opens, and the grid and the chosen row stay as
    // they were.
    RollbackTransaction();
    wxMessageBox(e.Message(), "Error", wxOK | wxICON_ERROR);
    return;
  }
  if (esDeposito) {
    dlgMoviBanco d(this, cuenta, id);
    d.ShowModal();
  } else {
    dlgMoviBancoR d(this, cuenta, id);
    d.ShowModal();
  }
  FillGrid();
}

void dlgGMoviBanco::OnEditarPoliza(wxCommandEvent&) {
  TraceLine(std::to_string(renglon));
  Edita();
}

void dlgGMoviBanco::OnGridCellLeftDClick(wxGridEvent& event) {
  // The row is stored first because Edita finds the movement through renglon.
  renglon = event.GetRow();
  Edita();
}

void dlgGMoviBanco::OnCancelar(wxCommandEvent&) {
  TraceLine("Cancelar");
  const long id = MovimientoElegido();
  if (id <= 0) {
    wxMessageBox("Seleccione el registro", "Error", kSeleccione);
    return;
  }
  // The question shows one amount: the debit, or the credit when the debit cell reads exactly
  // "0.00". A row with Debe "0.00" and Haber "250.00" asks about 250.00. The comparison depends on
  // the text FormatAmountText gives for zero.
  const wxString movimiento = wxString::Format(
      "Cancelar el Movimiento ?\n\nNo. %s  %s  %s", grid->GetCellValue(renglon, kColNo),
      grid->GetCellValue(renglon, kColBeneficiario),
      grid->GetCellValue(renglon, kColDebe) == "0.00" ? grid->GetCellValue(renglon, kColHaber)
                                                       : grid->GetCellValue(renglon, kColDebe));
  if (wxMessageBox(movimiento, "Pregunta", wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION) == wxYES) {
    try {
      MovimientoBancario::Cancel(id);
      wxMessageBox("Registro Exitoso", "Mensaje", wxOK);
    } catch (const AppError& e) {
      RollbackTransaction();
      wxMessageBox(e.Message(), "Error", wxOK | wxICON_ERROR);
      // A failed cancellation returns before the refill, so the row stays chosen. Answering No
      // does reach the refill and clears the choice.
      return;
    }
  }
  FillGrid();
}

// The three print handlers pass the id on unchecked, so the print functions receive 0 when no row
// is chosen. None of them refills the grid, so several papers can be printed for the same chosen
// row.
void dlgGMoviBanco::OnImprimePoliza(wxCommandEvent&) { ImprimePolizaBanco(MovimientoElegido()); }

void dlgGMoviBanco::OnImprimeCheque(wxCommandEvent&) { ImprimeChequeBanco(MovimientoElegido(), this); }

void dlgGMoviBanco::OnImprimePolizaCheque(wxCommandEvent&) { ImprimePolizaCheque(MovimientoElegido()); }

void dlgGMoviBanco::OnOrdenesPago(wxCommandEvent&) {
  if (!HayCuenta()) return;
  {
    dlgOPBancomer d(this, cbCuenta->GetValue());
    d.ShowModal();
  }
  FillGrid();
}

void dlgGMoviBanco::OnAyuda(wxCommandEvent&) { ShowHelpSection(42); }

void dlgGMoviBanco::OnGridCellLeftClick(wxGridEvent& event) {
  renglon = event.GetRow();
  // Skip lets the grid carry out its own handling of the click, such as moving the cursor and
  // selecting the row.
  event.Skip();
}

void dlgGMoviBanco::OnKeyDown(wxKeyEvent& event) {
  // Enter only leaves a trace line; the key then goes on to whatever control has the focus.
  if (event.GetKeyCode() == WXK_RETURN || event.GetKeyCode() == WXK_NUMPAD_ENTER) TraceLine("return presionado");
  event.Skip();
}
