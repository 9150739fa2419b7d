/*
 * The first half shows and edits the lines of a journal entry, and the second saves that entry
 * together with its bank movement. Both work on the global list gMoviPolizas: the panel refills
 * its grid from it after each edit or deletion, and the save finds the bank's line in it to get
 * the movement's amount. A save goes from GuardaMovimiento to Guarda, which fills the records and
 * asks the user, and then to Escribe, which does the writing in one transaction. The panel keeps a
 * pointer to the caller's Poliza, which must outlive it.
 */
#include "partidas.h"

#include <algorithm>
#include <cstdio>
#include <wx/grid.h>
#include <wx/msgdlg.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>
#include <wx/toplevel.h>

#include "accounting/dlgmovipoliza.h"
#include "data/catalogues.h"
#include "data/db.h"
#include "data/records/catalogo.h"
#include "data/records/proveedor.h"
#include "data/text.h"
#include "members/formulario.h"
#include "members/iconos_expedientes.h"
#include "members/listas.h"
#include "shell/controles.h"
#include "shell/iconos.h"
#include "shell/session.h"

namespace {

// Rows beyond the live lines are fillers with an empty position cell, which is how
// RenglonConPartida tells them apart.
constexpr int kFilasMinimas = 14;
const wxColour kColorPar(150, 225, 190);

// Rounding first hides the residue of adding doubles: 0.1 + 0.2 is treated as 0.30.
wxString ComoImporte(double x) { return FormatAmountText(RoundCents(x)); }

void Seleccione() { wxMessageBox("Seleccione el registro", "Error", wxOK | wxCANCEL | wxICON_ERROR); }

// The key of a line's supplier: from the suppliers' cache, else read (a
// supplier added since the cache was loaded); empty for none.
wxString ClaveProveedor(int proveedorid) {
  if (proveedorid <= 0) return wxString();
  // The match is on the supplier's id field, not on the map's key, so the cache is walked until it
  // is found.
  for (const auto& e : gProveedores)
    if (e.second.proveedorid == proveedorid) return e.second.clave.Wx();
  Proveedor p;
  p.proveedorid = proveedorid;
  p.LoadById();
  // A record still marked new after the load was not found, and the cell stays empty.
  return p.isNew ? wxString() : p.clave.Wx();
}

}  // namespace

PanelPartidas::PanelPartidas(wxWindow* padre, wxWindow* ventana, Poliza* p, Disposicion d)
    : wxPanel(padre), poliza(p), disposicion(d) {
  const bool dePoliza = disposicion == Disposicion::Poliza;
  auto* raiz = new wxBoxSizer(wxVERTICAL);
  barra = CreaBarra(this);
  barra->AddTool(kIdNuevo, " Nuevo", HerramientaNuevo(), " Nuevo");
  barra->AddTool(kIdEditar, " Editar", IconoEditar(), " Editar");
  barra->AddTool(kIdEliminar, " Eliminar", HerramientaBorrar(), " Eliminar");
  barra->Realize();
  raiz->Add(barra, 0, wxEXPAND);

  // A journal entry's eight columns show whole without scrolling.
  grid = new wxGrid(this, wxID_ANY, wxDefaultPosition, wxSize(dePoliza ? 1050 : 950, dePoliza ? 400 : 270));
  grid->CreateGrid(0, 0);
  grid->AppendCols(8);
  grid->AppendRows(10);
  grid->EnableEditing(false);
  grid->SetRowLabelSize(35);
  // A minimum of 0 lets column 0 have its width of 0: it holds the line's position for the code,
  // out of the user's sight.
  grid->SetColMinimalAcceptableWidth(0);
  struct Columna {
    const char* titulo;
    int ancho;
    int alineacion;
  };
  // The first five columns are the same for both; the last three differ.
  const Columna comunes[] = {{"", 0, wxALIGN_LEFT},         {"Cuenta", 140, wxALIGN_LEFT},
                             {"Nombre", 240, wxALIGN_LEFT}, {"Debe", 120, wxALIGN_RIGHT},
                             {"Haber", 120, wxALIGN_RIGHT}};
  const Columna banco[] = {{"Referencia", 110, wxALIGN_LEFT}, {"Concepto", 160, wxALIGN_LEFT},
                           {"Sucursal", 100, wxALIGN_LEFT}};
  const Columna partidas[] = {{"Proveedor", 110, wxALIGN_LEFT}, {"Concepto", 160, wxALIGN_LEFT},
                              {"Referencia", 100, wxALIGN_LEFT}};
  // Maps a grid column to its description: 0 to 4 come from the common table, 5 to 7 from the
  // layout's own, so column 6 is entry 1, "Concepto". The tables must keep the order of the kCol
  // enums, which FillGrid writes by.
  auto columna = [&](int c) -> const Columna& { return c < 5 ? comunes[c] : (dePoliza ? partidas : banco)[c - 5]; };
  for (int c = 0; c < 8; ++c) {
    grid->SetColLabelValue(c, columna(c).titulo);
    grid->SetColSize(c, columna(c).ancho);
    // A new attribute for each column, because SetColAttr takes ownership of it.
    auto* attr = new wxGridCellAttr;
    attr->SetAlignment(columna(c).alineacion, wxALIGN_CENTRE);
    attr->SetReadOnly(true);
    grid->SetColAttr(c, attr);
  }
  grid->SetMinSize(grid->GetSize());
  AjustaAncho();
  raiz->Add(grid, 1, wxEXPAND);

  auto* sumas = new wxBoxSizer(wxHORIZONTAL);
  auto etiqueta = [&](const char* texto, int ancho) {
    auto* e = new wxStaticText(this, 10004, texto, wxDefaultPosition, wxDefaultSize, wxALIGN_RIGHT);
    // Never narrower than its text.
    e->SetMinSize(wxSize(std::max(ancho, e->GetBestSize().GetWidth()), -1));
    sumas->Add(e, 0, wxALIGN_CENTER_VERTICAL);
  };
  etiqueta(" ", 5);
  etiqueta(" <INS> Agregar", 100);
  etiqueta(" <SUPR> Eliminar", 100);
  etiqueta("Sumas: ", 490);
  // The sums of an entry read whole up to the largest amount, and take any
  // figure (a sum of several lines may pass it): never left blank.
  txtDebe = TextoPrograma(this, 0, 13, wxTE_RIGHT);
  txtHaber = TextoPrograma(this, 0, 13, wxTE_RIGHT);
  AnchoImporte(txtDebe);
  AnchoImporte(txtHaber);
  sumas->Add(txtDebe, 0, wxALL, 1);
  sumas->Add(txtHaber, 0, wxALL, 1);
  raiz->Add(sumas, 0, wxALL, 2);
  SetSizer(raiz);

  // Commands are bound on the window, not on the panel, so that its accelerators arrive here as
  // well as the tools. The key hook below is on the window too, and sees a key before the focused
  // control handles it.
  ventana->Bind(wxEVT_MENU, &PanelPartidas::OnNuevaPartida, this, kIdNuevaPartida);
  ventana->Bind(wxEVT_MENU, &PanelPartidas::OnNuevo, this, kIdNuevo);
  ventana->Bind(wxEVT_MENU, &PanelPartidas::OnEditar, this, kIdEditar);
  ventana->Bind(wxEVT_MENU, &PanelPartidas::OnEliminar, this, kIdEliminar);
  grid->Bind(wxEVT_GRID_CELL_LEFT_CLICK, &PanelPartidas::OnGridCellLeftClick, this);
  grid->Bind(wxEVT_GRID_CELL_LEFT_DCLICK, &PanelPartidas::OnGridCellLeftDClick, this);
  ventana->Bind(wxEVT_CHAR_HOOK, &PanelPartidas::OnKeyDown, this);
}

void PanelPartidas::FillGrid() {
  grid->BeginBatch();
  // Deleting the rows also drops their texts and colours, so nothing of the previous fill shows
  // through on the filler rows.
  if (grid->GetNumberRows() > 0) grid->DeleteRows(0, grid->GetNumberRows());
  TraceLine("partidas de poliza " + std::to_string(gMoviPolizas.size()));
  int p = 0;
  double debe = 0, haber = 0;
  for (const auto& e : gMoviPolizas) {
    const MoviPoliza& m = e.second;
    if (m.deleted) continue;
    if (grid->GetNumberRows() < p + 1) grid->AppendRows(1);
    grid->SetCellValue(p, kColPosicion, wxString::Format("%i", p));
    grid->SetCellValue(p, kColCuenta, m.cuenta.Wx());
    char clave[48];
    // The catalogue is looked up by the account padded with blanks, or cut, to exactly 40 bytes:
    // "1101" gets 36 blanks. An unpadded key would miss its entry and leave the name empty.
    std::snprintf(clave, sizeof clave, "%-40.40s", m.cuenta.c_str());
    auto c = gCatalogo.find(clave);
    grid->SetCellValue(p, kColNombre, c == gCatalogo.end() ? wxString() : c->second.nombre.Wx());
    grid->SetCellValue(p, kColDebe, ComoImporte(m.cargo));
    grid->SetCellValue(p, kColHaber, ComoImporte(m.abono));
    if (disposicion == Disposicion::Poliza) {
      grid->SetCellValue(p, kColProveedor, ClaveProveedor(m.proveedorid));
      grid->SetCellValue(p, kColConceptoPoliza, m.concepto.Wx());
      grid->SetCellValue(p, kColReferenciaPoliza, m.referencia.Wx());
    } else {
      grid->SetCellValue(p, kColReferencia, m.referencia.Wx());
      grid->SetCellValue(p, kColConcepto, m.concepto.Wx());
      auto s = gSucursales.find(m.sucursalid);
      grid->SetCellValue(p, kColSucursal, s == gSucursales.end() ? wxString() : s->second.nombre.Wx());
    }
    // The unrounded amounts are added up, and only the total is rounded when shown.
    debe += m.cargo;
    haber += m.abono;
    if (p % 2 == 0)
      for (int col = 0; col < 8; ++col) grid->SetCellBackgroundColour(p, col, kColorPar);
    ++p;
  }
  // With 3 lines, 11 filler rows are added; with 14 or more, none.
  if (grid->GetNumberRows() < kFilasMinimas) grid->AppendRows(kFilasMinimas - grid->GetNumberRows());
  grid->EndBatch();
  // A long account name or concept widens its column rather than being cut,
  // and the window follows.
  ColumnasAlContenido(grid);
  AjustaAncho();
  grid->ForceRefresh();
  txtDebe->ChangeValue(ComoImporte(debe));
  txtHaber->ChangeValue(ComoImporte(haber));
}

// Only ever widens. The columns start at 990 in either layout; with 35 for the row labels, at
// least 20 for the scroll bar and 12 to spare that is 1057 or more, above the initial 950 or 1050.
// The window is refitted only if it already has its sizer.
void PanelPartidas::AjustaAncho() {
  int ancho = grid->GetRowLabelSize() + std::max(20, wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, grid)) + 12;
  for (int c = 0; c < grid->GetNumberCols(); ++c) ancho += grid->GetColSize(c);
  if (ancho <= grid->GetMinSize().x) return;
  grid->SetMinSize(wxSize(ancho, grid->GetMinSize().y));
  auto* ventana = dynamic_cast<wxTopLevelWindow*>(wxGetTopLevelParent(this));
  if (ventana && ventana->GetSizer()) AjustaAPantalla(ventana);
}

void PanelPartidas::SoloConsulta() {
  soloConsulta = true;
  // Disabling the tools covers the toolbar only; keys and double clicks are stopped by the flag,
  // which EditaPartida and OnEliminar test.
  for (int id : {kIdNuevo, kIdEditar, kIdEliminar}) barra->EnableTool(id, false);
}

void PanelPartidas::EditaPartida(long posicion) {
  if (soloConsulta) return;
  {
    dlgMoviPoliza d(this, poliza, posicion);
    d.ShowModal();
  }
  FillGrid();
}

bool PanelPartidas::RenglonConPartida() const {
  // The range test comes first: renglon keeps the last clicked row, and a refill may have left
  // fewer rows than that.
  return renglon >= 0 && renglon < grid->GetNumberRows() && !grid->GetCellValue(renglon, kColPosicion).empty();
}

void PanelPartidas::OnNuevaPartida(wxCommandEvent&) {
  TraceLine("Nueva Partida");
  EditaPartida(-1);
}

void PanelPartidas::OnNuevo(wxCommandEvent& event) {
  OnNuevaPartida(event);
  poliza->modified = true;
}

void PanelPartidas::OnEditar(wxCommandEvent&) {
  if (!RenglonConPartida()) return Seleccione();
  TraceLine("Editar " + std::to_string(renglon));
  // The row serves as the position, since FillGrid puts live lines on consecutive rows from 0.
  EditaPartida(renglon);
}

void PanelPartidas::OnGridCellLeftDClick(wxGridEvent& event) {
  renglon = event.GetRow();
  if (renglon < 0 || renglon >= grid->GetNumberRows()) return Seleccione();
  if (RenglonConPartida()) {
    TraceLine("Editar ..  " + std::to_string(renglon));
    EditaPartida(renglon);
  } else {
    // A filler row: a new line.
    TraceLine("Nueva Partida");
    EditaPartida(-1);
  }
}

void PanelPartidas::OnKeyDown(wxKeyEvent& event) {
  const int tecla = event.GetKeyCode();
  if ((tecla == WXK_RETURN || tecla == WXK_NUMPAD_ENTER) && event.GetEventObject() == grid) {
    TraceLine("return presionado");
    // Enter on a filler row opens a new line.
    EditaPartida(RenglonConPartida() ? renglon : -1);
    // Returning without Skip consumes the Enter, so the grid does not also act on it. Other keys,
    // and Enter outside the grid, go on to their usual handling.
    return;
  }
  event.Skip();
}

void PanelPartidas::OnGridCellLeftClick(wxGridEvent& event) {
  renglon = event.GetRow();
  columna = event.GetCol();
  TraceLine("iCurrentRecord " + std::to_string(renglon));
  // Lets the grid go on to move its cursor to the clicked cell.
  event.Skip();
}

void PanelPartidas::OnEliminar(wxCommandEvent&) {
  if (soloConsulta) return;
  if (!RenglonConPartida()) return Seleccione();
  TraceLine("Borrar   " + std::to_string(renglon));
  if (grid->GetCellValue(renglon, kColCuenta).empty()) return;
  if (wxMessageBox("Eliminar Partida ?", "Pregunta", wxYES_NO | wxICON_QUESTION) != wxYES) return;
  try {
    // The position comes from the hidden cell and is turned into the key of gMoviPolizas, which is
    // what the deletion needs. A negative key means that no line has that position, and is
    // reported like a missing selection.
    const long posicion = ParseInteger(ToLatin1(grid->GetCellValue(renglon, kColPosicion)).c_str());
    const int clave = dlgMoviPoliza::ClaveDePosicion(posicion);
    if (clave < 0) throw AppError("Seleccione el registro");
    MarkLineDeleted(gMoviPolizas, clave);
    poliza->modified = true;
    FillGrid();
  } catch (const AppError& e) {
    RollbackTransaction();
    wxMessageBox(e.Message(), "Error", wxOK | wxICON_ERROR);
  }
}

// ---------------------------------------------------------------- save

int LineaDelBanco(int chequeraid) {
  auto chequera = gChequeras.find(chequeraid);
  if (chequera == gChequeras.end()) return -1;
  // Both accounts are compared without surrounding blanks, so padding on either side does not
  // prevent the match.
  const wxString cuenta = chequera->second.cuenta.Wx().Strip(wxString::both);
  for (const auto& [clave, linea] : gMoviPolizas)
    if (!linea.deleted && linea.cuenta.Wx().Strip(wxString::both) == cuenta) return clave;
  return -1;
}

namespace {

// Declared ahead because Guarda calls it and its definition comes after.
template <class Mov>
void Escribe(Poliza& poliza, Mov& mov, const DatosMovimiento& d, const char* tipo);

// Only a withdrawal draws a cheque number.
void NumeroCheque(MoviBanco&, const DatosMovimiento&) {}
void NumeroCheque(MoviBancoR& mov, const DatosMovimiento& d) {
  if (!d.chequeDelContador) return;
  mov.NextNumeroCheque(d.chequeraid);
  // The lines that carried the number shown carry the one drawn.
  const wxString mostrado = d.numero.Left(20);
  for (auto& e : gMoviPolizas)
    if (e.second.referencia.Wx() == mostrado) e.second.SetReferencia(mov.numero.c_str());
}

template <class Mov>
bool Guarda(Poliza& poliza, Mov& mov, const DatosMovimiento& d, const char* tipo) {
  if (mov.movibancoid > 0 && poliza.isNew)
    throw AppError("No se encontro la poliza del movimiento, Verifique !!!");
  const Fecha& f = d.fecha;
  TraceLine("Registrando movimiento ");
  // The branch is set before LoadPeriodoId, which looks up the period by branch and date. The
  // entry is filled before the movement because the movement copies its periodoid.
  poliza.Set(poliza.sucursalid, gSucursalId);
  poliza.SetSerie(d.serie);
  poliza.SetTipo(tipo);
  // A stored entry already has its number; a new one gets both fields in Escribe, once the number
  // is drawn.
  if (!poliza.isNew) poliza.Set(poliza.numerointerno, poliza.numero);
  poliza.SetTipoInternoP();
  poliza.SetFecha(f);
  poliza.LoadPeriodoId(poliza.sucursalid, f);
  poliza.SetConcepto(MayusculasLatin1(d.concepto).Strip(wxString::trailing));

  mov.SetSerie(d.serie);
  mov.SetFecha(f);
  mov.Set(mov.periodoid, poliza.periodoid);
  mov.Set(mov.chequeraid, d.chequeraid);
  mov.SetBeneficiario(wxString(d.beneficiario).Strip(wxString::trailing));
  mov.SetTipoMovimiento(d.tipoMovimiento.Left(2));
  mov.SetNumero(d.numero);
  // The movement's amount is that of the bank's line.
  auto banco = gMoviPolizas.find(LineaDelBanco(d.chequeraid));
  // A line carries its amount on one side, so the sum gives it whichever side that is: a debit of
  // 0 and a credit of 1500 make 1500. When no line is on the bank's account, the key -1 finds
  // nothing and the amount is 0.
  const double importe = banco == gMoviPolizas.end() ? 0 : RoundCents(banco->second.cargo + banco->second.abono);
  mov.Set(mov.importe, importe);

  // Asked before the transaction begins, so nothing in the database is held while the user
  // decides. The records in memory already carry the new values, even if the answer is no.
  if (wxMessageBox("Registrar ?", "Pregunta", wxYES_NO | wxICON_QUESTION) != wxYES) return false;
  TraceLine("Registrar Poliza");
  // A failed save leaves the records and the lines as they were before it,
  // so that the corrected movement is saved afresh.
  const Poliza polizaAntes = poliza;
  const Mov movAntes = mov;
  const WorkingList<MoviPoliza> lineasAntes = gMoviPolizas;
  try {
    Escribe(poliza, mov, d, tipo);
  } catch (...) {
    poliza = polizaAntes;
    mov = movAntes;
    gMoviPolizas = lineasAntes;
    throw;
  }
  return true;
}

// The numbers are drawn here, inside the save's transaction: when the
// entry or the movement is refused the rollback gives them back.
template <class Mov>
void Escribe(Poliza& poliza, Mov& mov, const DatosMovimiento& d, const char* tipo) {
  BeginTransaction();
  // The cheque number is drawn before the entry is inserted, so that the lines are written with
  // their final reference.
  NumeroCheque(mov, d);
  if (poliza.isNew) {
    // The number depends on the year, month and type of the entry, and is copied to numerointerno
    // so that both agree from the first insert.
    poliza.NextNumero(d.fecha.anio, d.fecha.mes, tipo);
    poliza.Set(poliza.numerointerno, poliza.numero);
    poliza.modified = true;
    TraceLine(" Dando de alta poliza");
    poliza.Insert();
    // Looked up after the entry's insert because the movement stores this line's movipolizaid.
    // Without a bank line the save throws here, before the movement is inserted.
    const auto linea = gMoviPolizas.find(LineaDelBanco(d.chequeraid));
    if (linea == gMoviPolizas.end())
      throw AppError(wxString::FromUTF8("La póliza no tiene la partida de la cuenta del banco, Verifique !!!"));
    const MoviPoliza& banco = linea->second;
    TraceLine("Valor del Debe " + FormatFixed(banco.cargo, 2));
    // The movement points to the bank's line on one side only, with 0 on the other. If the line
    // has a debit of 500, its id goes to movipolizacargo; if its debit is 0, the id goes to
    // movipolizaabono.
    if (banco.cargo > 0) {
      mov.Set(mov.movipolizacargo, banco.movipolizaid);
      mov.Set(mov.movipolizaabono, 0);
    } else {
      mov.Set(mov.movipolizacargo, 0);
      mov.Set(mov.movipolizaabono, banco.movipolizaid);
    }
    mov.Set(mov.polizaid, poliza.polizaid);
    mov.modified = true;
    mov.Insert();
  } else {
    TraceLine("MovimientoID " + std::to_string(mov.movibancoid));
    // A stored movement keeps its links to the entry and the bank's line: only the branch for new
    // entries sets them.
    mov.modified = true;
    mov.Update();
    poliza.Update();
  }
  // Reached only when no step above threw; until then the whole save can still be rolled back.
  CommitTransaction();
}

}  // namespace

bool GuardaMovimiento(Poliza& poliza, MoviBanco& movimiento, const DatosMovimiento& datos) {
  return Guarda(poliza, movimiento, datos, "I");
}

bool GuardaMovimiento(Poliza& poliza, MoviBancoR& movimiento, const DatosMovimiento& datos) {
  return Guarda(poliza, movimiento, datos, "E");
}
