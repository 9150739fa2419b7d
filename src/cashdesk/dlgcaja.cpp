/*
 * Runs the teller's window: finds a member, opens the deposit and withdrawal windows on one shared
 * transaction, shows its pending lines, and checks the counted money against their net before
 * registering. F3 starts the form over and sets clienteId, on which the member's commands depend.
 * FillGrid and RecalculaTabulacion then keep grids and totals in step with the gCaja lists and the
 * typed cells. OnRegistrar balances the count, builds the tabulation lines and commits, and
 * DespuesDeRegistrar does the follow-up work. If a commit's answer is lost,
 * transaccionPorConfirmar keeps the id until ConfirmaPendiente settles whether it stands.
 */
#include "cashdesk/dlgcaja.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <utility>
#include <vector>
#include <wx/accel.h>
#include <wx/datectrl.h>
#include <wx/grid.h>
#include <wx/msgdlg.h>
#include <wx/odcombo.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>
#include <wx/utils.h>

#include "admin/dlgtablon.h"
#include "cashdesk/caja_ventanas.h"
#include "cashdesk/dlgchequerecibido.h"
#include "cashdesk/dlgdepositoi.h"
#include "cashdesk/dlgfolio.h"
#include "cashdesk/iconos_caja.h"
#include "cashdesk/tras_registro.h"
#include "data/catalogues.h"
#include "data/db.h"
#include "data/records/usuario.h"
#include "data/text.h"
#include "loans/consulta_prestamos.h"
#include "members/iconos_expedientes.h"
#include "members/formulario.h"
#include "members/listas.h"
#include "savings/dlgentradas.h"
#include "shell/busqueda.h"
#include "shell/captura.h"
#include "shell/controles.h"
#include "shell/help.h"
#include "shell/permiso.h"
#include "shell/session.h"

namespace {

// The literals hold accented UTF-8 text; a plain wxString conversion would read them in the
// current locale and could garble them.
wxString U(const char* utf8) { return wxString::FromUTF8(utf8); }

// Shown when the look-up has answered and found no folio, so the pending lines may be registered
// again.
const char* const kTextoNoRegistrada =
    "La transacción no quedó registrada: se perdió la conexión con el servidor al confirmarla. "
    "Puede registrarla de nuevo.";
// Shown when the look-up itself failed. The id stays in transaccionPorConfirmar, so the next F10
// asks again before it registers anything.
const char* const kTextoSinConfirmar =
    "Se perdió la conexión con el servidor al confirmar la transacción y no se ha podido saber si quedó "
    "registrada. Vuelva a pulsar F10-Registrar cuando vuelva la conexión: el programa lo revisa primero "
    "y no la registra dos veces.";

const wxColour kAmarillo(255, 255, 0);
const wxColour kRojo(255, 0, 0);
const wxColour kAzul(0, 0, 255);

// A read-only figure box of the footer, as wide as a total of thirteen
// figures. It takes any figure (no limit of characters): a sum of several
// lines may pass the largest amount typed, and a box never stays blank.
wxTextCtrl* Cifra(wxWindow* padre, const wxColour& texto, const wxColour& fondo) {
  auto* t = new wxTextCtrl(padre, wxID_ANY, "", wxDefaultPosition, wxDefaultSize, wxTE_READONLY | wxTE_RIGHT);
  AnchoTotal(t);
  t->SetForegroundColour(texto);
  t->SetBackgroundColour(fondo);
  return t;
}

wxGrid* GridCaja(wxWindow* padre, std::initializer_list<std::pair<const char*, int>> columnas) {
  auto* g = new wxGrid(padre, wxID_ANY);
  g->CreateGrid(dlgCaja::kRenglones, static_cast<int>(columnas.size()));
  g->SetRowLabelSize(0);
  // Lets a column be 0 pixels wide: the count grids keep the instrument id in such a column, out
  // of the teller's sight, and the program reads it back from there.
  g->SetColMinimalAcceptableWidth(0);
  int c = 0;
  int ancho = 0;
  // A width of -1: an amount column, as wide as the largest amount.
  for (const auto& [titulo, px] : columnas) {
    const int w = px < 0 ? AnchoColumnaImporte(g) : px;
    g->SetColLabelValue(c, U(titulo));
    g->SetColSize(c++, w);
    ancho += w;
  }
  g->DisableDragRowSize();
  g->SetMinSize(wxSize(ancho + 20, -1));
  return g;
}

void SinFilas(wxGrid* g) {
  // Guarded because a grid without rows has nothing to delete.
  if (g->GetNumberRows() > 0) g->DeleteRows(0, g->GetNumberRows());
}

// A cell written by the program: its text, alignment and read-only flag.
void Celda(wxGrid* g, int r, int c, const wxString& texto, int alineacion, bool soloLectura) {
  g->SetCellValue(r, c, texto);
  g->SetCellAlignment(r, c, alineacion, wxALIGN_CENTRE);
  g->SetReadOnly(r, c, soloLectura);
}

// A cell the teller fills.
void CeldaCaptura(wxGrid* g, int r, int c, const wxString& texto) {
  Celda(g, r, c, texto, wxALIGN_RIGHT, false);
  g->SetCellBackgroundColour(r, c, kColorCaptura);
}

}  // namespace

dlgCaja::dlgCaja(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Registro de movimientos", wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER) {
  fechaApertura = wxDateTime::Today();
  auto* raiz = new wxBoxSizer(wxVERTICAL);

  // The member and the operation.
  auto* cabeza = new wxStaticBoxSizer(wxHORIZONTAL, this, wxEmptyString);
  // The header's controls are made children of the static box, as wxStaticBoxSizer expects, not of
  // the dialog.
  wxWindow* c = cabeza->GetStaticBox();
  cabeza->Add(new wxStaticText(c, wxID_ANY, "Clave:"), 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
  txtClave = new wxTextCtrl(c, wxID_ANY, "", wxDefaultPosition, wxSize(120, -1));
  txtClave->SetBackgroundColour(kColorCaptura);
  cabeza->Add(txtClave, 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
  txtNombre = new wxTextCtrl(c, wxID_ANY, "", wxDefaultPosition, wxSize(350, -1), wxTE_READONLY);
  txtNombre2 = new wxTextCtrl(c, wxID_ANY, "", wxDefaultPosition, wxSize(200, -1), wxTE_READONLY);
  for (wxTextCtrl* t : {txtNombre, txtNombre2}) {
    t->SetBackgroundColour(kColorPrograma);
    t->SetForegroundColour(kTextoPrograma);
    cabeza->Add(t, 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
  }
  dpFecha = Fecha14(c, wxID_ANY);
  // Without module 315 the date can be seen but not changed, so FechaOperacion then gives the date
  // the picker started with.
  dpFecha->Enable(CheckModulePermission(gUsuario, 315) == 1);
  cabeza->Add(dpFecha, 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
  txtFolio = new wxTextCtrl(c, wxID_ANY, "", wxDefaultPosition, wxSize(85, -1), wxTE_READONLY);
  txtFolio->SetBackgroundColour(kColorPrograma);
  txtFolio->SetForegroundColour(kTextoPrograma);
  cabeza->Add(txtFolio, 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);

  barra = new wxToolBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                        wxTB_HORIZONTAL | wxTB_TEXT | wxTB_HORZ_LAYOUT | wxTB_NODIVIDER | wxBORDER_NONE);
  barra->SetToolBitmapSize(wxSize(27, 27));
  barra->AddTool(kIdBuscar, "F3-Buscar", IconoBuscarCliente(), "Buscar");
  barra->AddTool(kIdDeposito, U("F4-Depósito"), IconoDeposito(), U("Depósito"));
  barra->AddTool(kIdRetiro, "F5-Retiro", IconoRetiro(), "Retiro");
  barra->AddTool(kIdCancelar, "F7-Cancelar", IconoCancelarFolio(), "Cancelar");
  barra->AddTool(kIdConsultaPrestamos, "F8-Ver Prest.", IconoPrestamos(), "Consulta Prestamos");
  barra->AddTool(kIdConsultaHaberes, "F9-Ver Haberes", IconoHaberes(), "Consulta haberes");
  barra->AddTool(kIdHistArrendamiento, "Hist. Arrendamiento", IconoHistorial(), "Hist. Arrendamiento");
  barra->AddTool(kIdReimprimir, "Reimprimir", IconoImprimir(), "Reimprimir");
  barra->AddTool(kIdRegistrar, "F10-Registrar", IconoRegistrar(), U("Realizar el registro de la transacción"));
  barra->Realize();

  // The pending lines and the two counts.
  auto* rejillas = new wxBoxSizer(wxHORIZONTAL);
  gridMovimientos = GridCaja(this, {{"Clave", 100}, {"TM", 50}, {"Movimiento", 200}, {"Deposito  ", -1},
                                   {"Retiro    ", -1}});
  // Lines change through the deposit and withdrawal windows, never by typing here, so only the two
  // count grids produce edits.
  gridMovimientos->EnableEditing(false);
  gridRecibido = GridCaja(this, {{"#", 40}, {"Valor", 70}, {"Cantidad", -1}, {"", 0}});
  gridPagado = GridCaja(this, {{"#", 40}, {"Valor", 70}, {"Cantidad", -1}, {"", 0}});
  // A note's face value is no typed amount.
  ColumnaDeCifrasFijas(gridRecibido, kColValor);
  ColumnaDeCifrasFijas(gridPagado, kColValor);
  rejillas->Add(gridMovimientos, 1, wxEXPAND | wxALL, 2);
  rejillas->Add(gridRecibido, 0, wxEXPAND | wxALL, 2);
  rejillas->Add(gridPagado, 0, wxEXPAND | wxALL, 2);

  // The figures.
  auto* pie = new wxStaticBoxSizer(wxVERTICAL, this, wxEmptyString);
  wxWindow* p = pie->GetStaticBox();
  const wxColour gris = kColorPrograma;
  txtDepositosMes = Cifra(p, kAmarillo, kRojo);
  txtIde = Cifra(p, kAmarillo, kRojo);
  txtDepositos = Cifra(p, kAzul, gris);
  txtRetiros = Cifra(p, kAzul, gris);
  txtNeto = Cifra(p, kAzul, gris);
  txtRecibido = Cifra(p, kAzul, gris);
  txtPagado = Cifra(p, kAzul, gris);
  txtNetoTabulado = Cifra(p, kAzul, gris);
  txtCambio = Cifra(p, *wxWHITE, kAzul);
  cbCuenta = CreaLista(p, wxID_ANY, 170);
  std::vector<wxString> cuentas{kCaja};
  // The numbers are trimmed here because ChequeraDeCuenta compares the chosen text with trimmed
  // catalogue numbers; trailing blanks in the list would make every look-up miss.
  for (const auto& e : gChequeras) cuentas.push_back(FromLatin1(TrimRightCopy(e.second.nocuenta)));
  LlenaLista(cbCuenta, cuentas);
  // Starts blank so that the teller has to choose: OnRegistrar refuses an empty account. ResetForm
  // leaves this list alone, so the choice carries over to the next transaction.
  cbCuenta->SetValue("");
  // Ten columns hold five label and box pairs per row, so the ten pairs below fill two rows in the
  // order they are added.
  auto* cifras = new wxFlexGridSizer(10, 2, 4);
  auto par = [&](const char* etiqueta, wxWindow* control) {
    cifras->Add(new wxStaticText(p, wxID_ANY, U(etiqueta)), 0, wxALIGN_CENTER_VERTICAL | wxALIGN_RIGHT);
    cifras->Add(control, 0, wxALIGN_CENTER_VERTICAL);
  };
  par("Deps. Efectivo:", txtDepositosMes);
  par("Cuenta:", cbCuenta);
  par("Depósitos:", txtDepositos);
  par("Retiros:", txtRetiros);
  par("Total ....", txtNeto);
  par("IDE Cobrado:", txtIde);
  par("Recibido:", txtRecibido);
  par("Pagado:", txtPagado);
  par("Tabulado:", txtNetoTabulado);
  par("Cambio", txtCambio);
  pie->Add(cifras, 0, wxALL, 3);

  raiz->Add(cabeza, 0, wxEXPAND | wxALL, 3);
  raiz->Add(barra, 0, wxEXPAND);
  raiz->Add(rejillas, 1, wxEXPAND);
  raiz->Add(pie, 0, wxEXPAND | wxALL, 3);
  SetSizer(raiz);

  // The keys send the same command ids as the toolbar buttons, so one Bind per id serves both.
  // Help has a key and no button; the leasing history and the reprint have buttons and no key.
  wxAcceleratorEntry teclas[8];
  teclas[0].Set(wxACCEL_NORMAL, WXK_F1, kIdAyuda);
  teclas[1].Set(wxACCEL_NORMAL, WXK_F3, kIdBuscar);
  teclas[2].Set(wxACCEL_NORMAL, WXK_F4, kIdDeposito);
  teclas[3].Set(wxACCEL_NORMAL, WXK_F5, kIdRetiro);
  teclas[4].Set(wxACCEL_NORMAL, WXK_F7, kIdCancelar);
  teclas[5].Set(wxACCEL_NORMAL, WXK_F8, kIdConsultaPrestamos);
  teclas[6].Set(wxACCEL_NORMAL, WXK_F9, kIdConsultaHaberes);
  teclas[7].Set(wxACCEL_NORMAL, WXK_F10, kIdRegistrar);
  SetAcceleratorTable(wxAcceleratorTable(8, teclas));

  Bind(wxEVT_MENU, &dlgCaja::OnBuscar, this, kIdBuscar);
  Bind(wxEVT_MENU, &dlgCaja::OnDeposito, this, kIdDeposito);
  Bind(wxEVT_MENU, &dlgCaja::OnRetiro, this, kIdRetiro);
  Bind(wxEVT_MENU, &dlgCaja::OnCancelar, this, kIdCancelar);
  Bind(wxEVT_MENU, &dlgCaja::OnConsultaPrestamos, this, kIdConsultaPrestamos);
  Bind(wxEVT_MENU, &dlgCaja::OnConsultaHaberes, this, kIdConsultaHaberes);
  Bind(wxEVT_MENU, &dlgCaja::OnHistArrendamiento, this, kIdHistArrendamiento);
  Bind(wxEVT_MENU, &dlgCaja::OnReimprimir, this, kIdReimprimir);
  Bind(wxEVT_MENU, &dlgCaja::OnRegistrar, this, kIdRegistrar);
  Bind(wxEVT_MENU, &dlgCaja::OnHelp, this, kIdAyuda);
  // Remembers the last control that had the focus so that RecuperaFoco can return to it after a
  // message box. Skip lets wxWidgets go on with its own focus handling.
  Bind(wxEVT_CHILD_FOCUS, [this](wxChildFocusEvent& e) {
    ultimoFoco = e.GetWindow();
    e.Skip();
  });
  for (wxGrid* g : {gridMovimientos, gridRecibido, gridPagado}) {
    for (auto tipo : {wxEVT_GRID_LABEL_LEFT_CLICK, wxEVT_GRID_CELL_LEFT_CLICK, wxEVT_GRID_CELL_RIGHT_CLICK})
      g->Bind(tipo, [](wxGridEvent& e) { e.Skip(); });
    // Bound on all three grids, though the handler acts on the two count grids alone.
    g->Bind(wxEVT_GRID_CELL_CHANGED, &dlgCaja::OnTabulacionChanged, this);
  }

  ResetForm();
  AjustaAPantalla(this);
  transaccion.Clear();
  // The search window hands back its choice through these globals, so whatever an earlier window
  // left in them is dropped before the first search.
  gClaveCliente.clear();
  gNombreCliente.clear();
  txtClave->SetValue(gHomoclave);
  txtClave->SetFocus();
}

// ---------------------------------------------------------------- the form

void dlgCaja::LlenaTabulacion(wxGrid* g, bool recibido) {
  // Rebuilds the grid with a layout the other methods rely on. In rows 0 and 1 (cheque and
  // transfer) the count is fixed at 1 and the amount is typed; from row 2 on the count is typed
  // and the amount is worked out. LeeTabulado, RecalculaTabulacion and OnTabulacionChanged all
  // split the rows at 2, so a third fixed row would mean changing them too.
  SinFilas(g);
  g->AppendRows(kRenglones);
  const std::pair<const char*, int> fijos[] = {{"CHEQUE", kInstrumentoCheque},
                                               {"TRANSF.", kInstrumentoTransferencia}};
  int r = 0;
  for (const auto& [texto, instrumento] : fijos) {
    Celda(g, r, kColCantidad, "1", wxALIGN_RIGHT, true);
    Celda(g, r, kColValor, texto, wxALIGN_LEFT, true);
    CeldaCaptura(g, r, kColImporte, "0");
    Celda(g, r, kColInstrumento, wxString::Format("%i", instrumento), wxALIGN_LEFT, true);
    ++r;
  }
  // The denominations, from the highest key down; the two highest keys are
  // the cheque and the transfer of the fixed rows.
  int visitado = 0;
  // Stops at kRenglones, so with more denominations than rows the ones with the lowest keys are
  // not offered.
  for (auto it = gInstrumentos.rbegin(); it != gInstrumentos.rend() && r < kRenglones; ++it) {
    // The counter goes up even on skipped entries: it is 0 and 1 for the two highest keys, and
    // from 2 on each entry gets a row.
    if (visitado++ < 2) continue;
    // Received counts start at 0 and paid-out ones blank, which is a difference in looks alone,
    // since LeeCantidad reads an empty cell as 0.
    CeldaCaptura(g, r, kColCantidad, recibido ? "0" : "");
    Celda(g, r, kColValor, FormatAmountText(RoundCents(it->second.valor)), wxALIGN_RIGHT, true);
    Celda(g, r, kColImporte, "", wxALIGN_RIGHT, true);
    Celda(g, r, kColInstrumento, wxString::Format("%i", it->second.instrumentoid), wxALIGN_LEFT, true);
    ++r;
  }
  // The rows left over are locked and their instrument cell stays empty, which is how the readers
  // know to pass over them.
  for (; r < kRenglones; ++r)
    for (int col = 0; col < g->GetNumberCols(); ++col) g->SetReadOnly(r, col, true);
}

// Empties grids and figures but keeps the member key, so BuscaSocio can still read what was typed.
// TerminaRegistro passes conFolio as false because the next folio needs the server, and after a
// commit that read must be the last step.
void dlgCaja::ResetForm(bool conFolio) {
  // The lines on screen are gone, so they can no longer be the ones whose commit is in doubt.
  lineasPorConfirmar = false;
  LlenaTabulacion(gridRecibido, true);
  LlenaTabulacion(gridPagado, false);
  SinFilas(gridMovimientos);
  gridMovimientos->AppendRows(kRenglones);
  gridMovimientos->ForceRefresh();
  for (wxTextCtrl* t : {txtNombre, txtNombre2, txtDepositosMes, txtIde, txtDepositos, txtRetiros, txtNeto,
                        txtRecibido, txtPagado, txtNetoTabulado, txtCambio})
    t->Clear();
  if (conFolio) MuestraFolio();
  txtClave->SetFocus();
}

// The folio the next receipt will take. Another copy of the program under
// the same user takes folios too, so it is read again before registering.
// A display only: a connection found lost here is opened again by the
// second read, and any other failure leaves the box empty.
void dlgCaja::MuestraFolio() {
  txtFolio->Clear();
  // Two attempts at most. If the second also finds the connection lost, the loop ends with the box
  // blank and no message.
  for (int intento = 0; intento < 2; ++intento) {
    try {
      Usuario usuario;
      usuario.Reset();
      txtFolio->SetValue(FromLatin1(usuario.NextFolio(gUsuario)));
      return;
    } catch (const ConexionPerdida&) {
      RollbackTransaction();
    } catch (const AppError&) {
      ClearResult();
      return;
    }
  }
}

Fecha dlgCaja::FechaOperacion() const {
  const wxDateTime d = FechaDelPicker(dpFecha);
  if (!d.IsValid()) return Fecha::Today();
  // wxDateTime counts months from 0 and Fecha is given them from 1: March arrives as 2 and is
  // passed on as 3.
  return Fecha(d.GetYear(), static_cast<int>(d.GetMonth()) + 1, d.GetDay());
}

void dlgCaja::FillGrid() {
  // Runs after a deposit or withdrawal window, so the lines may no longer match a register still
  // in doubt. With the flag off, ConfirmaPendiente warns the teller instead of clearing the
  // window.
  lineasPorConfirmar = false;
  int r = 0;
  // Writes one line at row r and moves r on, adding a row only when the grid is full. conDeposito
  // chooses the column that gets the amount, and the other column is left blank.
  auto renglon = [&](const char* clave, const char* tm, const wxString& movimiento, double deposito,
                     double retiro, bool conDeposito) {
    if (gridMovimientos->GetNumberRows() < r + 1) gridMovimientos->AppendRows(1);
    const int der = wxALIGN_RIGHT;
    Celda(gridMovimientos, r, 0, FromLatin1(clave), wxALIGN_LEFT, true);
    Celda(gridMovimientos, r, 1, FromLatin1(tm), wxALIGN_LEFT, true);
    Celda(gridMovimientos, r, 2, movimiento, wxALIGN_LEFT, true);
    Celda(gridMovimientos, r, 3, conDeposito ? FormatAmountText(RoundCents(deposito)) : wxString(), der, true);
    Celda(gridMovimientos, r, 4, conDeposito ? wxString() : FormatAmountText(RoundCents(retiro)), der, true);
    ++r;
  };
  auto descripcion = [](const char* producto) {
    // The product code is trimmed before the look-up because the catalogue is searched by the bare
    // code; an unknown product gives an empty description and not an error.
    auto p = gProductosp.find(TrimRightCopy(producto));
    if (p == gProductosp.end()) return wxString();
    TraceLine("Encontrado ");
    return FromLatin1(p->second.descripcion.c_str());
  };
  for (const auto& e : gCajaDepositos)
    renglon(e.second.clave, e.second.producto, descripcion(e.second.producto), e.second.monto, 0, true);
  for (const auto& e : gCajaRetiros)
    renglon(e.second.clave, e.second.producto, descripcion(e.second.producto), 0, e.second.cantidad, false);
  // A disbursement appears in the deposit column, but CalculaTotales leaves it out, so that column
  // can add up to more than the deposits box shows.
  for (const auto& e : gCajaDispersiones)
    renglon(e.second.clave, e.second.producto, U("Disperción"), e.second.montodispersar, 0, true);
  TraceLine("Elementos " + std::to_string(gCajaAbonos.size()));
  for (const auto& e : gCajaAbonos) renglon(e.second.clave, "00", "Abono a Prestamo", e.second.total, 0, true);
  for (const auto& e : gCajaInversiones)
    renglon(e.second.clave, "IN", U("Inversión "), e.second.monto, 0, true);
  ColumnasAlContenido(gridMovimientos);
  gridMovimientos->ForceRefresh();

  // The boxes take their figures from the gCaja lists and not from the cells just written, so they
  // agree with what OnRegistrar will compute.
  const TotalesMovimientos t = CalculaTotales();
  txtDepositos->SetValue(FormatAmountText(t.depositos));
  txtRetiros->SetValue(FormatAmountText(t.retiros));
  txtNeto->SetValue(FormatAmountText(t.Neto()));
  // The change follows the new net at once.
  RecalculaTabulacion();
}

Tabulado dlgCaja::LeeTabulado(const wxGrid* g) const {
  // Throws AppError at the first cell that does not read, and shows nothing itself:
  // RecalculaTabulacion stays silent, while OnRegistrar shows the message.
  Tabulado t;
  // The cheque and transfer amounts and the counts are typed; the value of
  // each denomination is the program's own.
  t.cheque = ParseAmountChecked(g->GetCellValue(0, kColImporte));
  t.transferencia = ParseAmountChecked(g->GetCellValue(1, kColImporte));
  for (int r = 2; r < g->GetNumberRows(); ++r) {
    long instrumento = 0;
    // Rows without an instrument are the locked spare ones. Rows with a count of 0 are kept,
    // because RecalculaTabulacion pairs the result with the grid row by row.
    if (!g->GetCellValue(r, kColInstrumento).ToLong(&instrumento) || instrumento <= 0) continue;
    Denominacion d;
    d.instrumentoid = static_cast<int>(instrumento);
    d.valor = ParseAmountValue(g->GetCellValue(r, kColValor));
    d.cantidad = LeeCantidad(g->GetCellValue(r, kColCantidad));
    t.denominaciones.push_back(d);
  }
  return t;
}

void dlgCaja::RecalculaTabulacion() {
  // Both grids are read before any box is written, so a bad cell in either one leaves all the
  // figures as they were rather than half updated.
  Tabulado recibido, pagado;
  try {
    recibido = LeeTabulado(gridRecibido);
    pagado = LeeTabulado(gridPagado);
  } catch (const AppError&) {
    // A cell that does not read has had its box; the totals wait for it.
    return;
  }
  // The pairs hold pointers to the two counts, which avoids copying them; both outlive the loop.
  for (auto [grid, tab] : {std::make_pair(gridRecibido, &recibido), std::make_pair(gridPagado, &pagado)}) {
    size_t i = 0;
    for (int r = 2; r < grid->GetNumberRows() && i < tab->denominaciones.size(); ++r) {
      // Has to skip the same rows as LeeTabulado. If the two tests drifted apart, i would fall out
      // of step and amounts would land beside the wrong denomination.
      if (grid->GetCellValue(r, kColInstrumento).empty()) continue;
      // wxGrid raises no change event for a value set by the program, so this write does not lead
      // back into OnTabulacionChanged.
      grid->SetCellValue(r, kColImporte, FormatAmountText(tab->denominaciones[i++].Importe()));
    }
    ColumnasAlContenido(grid);
    grid->ForceRefresh();
  }
  const Cuadre c = CalculaCuadre(recibido, pagado, CalculaTotales().Neto());
  txtRecibido->SetValue(FormatAmountText(c.recibido));
  txtPagado->SetValue(FormatAmountText(c.pagado));
  txtNetoTabulado->SetValue(FormatAmountText(c.netoTabulado));
  txtCambio->SetValue(FormatAmountText(c.cambio));
}

void dlgCaja::OnTabulacionChanged(wxGridEvent& event) {
  // The edit is already in the cell when this runs. It checks the one cell that changed, and then
  // the whole count is worked out again.
  auto* g = dynamic_cast<wxGrid*>(event.GetEventObject());
  const int r = event.GetRow();
  const int c = event.GetCol();
  if (g == gridRecibido || g == gridPagado) {
    const wxString texto = g->GetCellValue(r, c);
    try {
      if (c == kColCantidad && r >= 2) {
        long long n = 0;
        // The lower limit is the smallest long long so that a negative number parses and gets its
        // own message. Typing -3 resets the cell; typing abc does not parse, falls to LeeCantidad
        // and stays in the cell.
        if (TryParseInteger(texto, n, std::numeric_limits<long long>::min(), kMaximoPiezas) && n < 0) {
          // Goes back to the value LlenaTabulacion gives that grid at the start: 0 for received,
          // blank for paid out.
          g->SetCellValue(r, c, g == gridRecibido ? "0" : "");
          Error("La cantidad no puede ser negativa, Verifique !!!");
        } else {
          // Called for its exception alone: the count is read again by LeeTabulado.
          LeeCantidad(texto);
        }
      } else if (c == kColImporte && r < 2 && ParseAmountChecked(texto) < 0) {
        // Reached for a cheque or transfer amount that reads but is below 0; text that does not
        // read has already thrown and goes to the catch.
        g->SetCellValue(r, c, "0");
        Error("El importe no puede ser negativo, Verifique !!!");
      }
    } catch (const AppError& e) {
      // The text stays in its cell for the teller to correct.
      Error(e.Message());
    }
    // Runs after a refused entry too. A cell reset above now counts as 0, while one left with
    // unreadable text makes the recalculation return without touching the totals.
    RecalculaTabulacion();
  }
  event.Skip();
}

// ---------------------------------------------------------------- shared rules

void dlgCaja::Error(const wxString& texto) {
  // The focus is put back after the box closes, so the function keys and typing go on working in
  // this window.
  wxMessageBox(texto, "Error", wxOK | wxICON_ERROR, this);
  RecuperaFoco();
}

void dlgCaja::RecuperaFoco() {
  // Does nothing while the window is hidden, and below leaves the focus alone when it is already
  // on one of this window's controls.
  if (!IsShown()) return;
  wxWindow* foco = FindFocus();
  if (foco && wxGetTopLevelParent(foco) == this) return;
  wxWindow* w = ultimoFoco.get();
  // The remembered control may be gone, disabled or hidden by now; the member key box is the
  // fallback.
  if (!w || !w->IsEnabled() || !w->IsShownOnScreen()) w = txtClave;
  w->SetFocus();
}

bool dlgCaja::Permiso(int modulo) { return PermisoConcedido(modulo, this); }

bool dlgCaja::HayCliente() {
  // An id below 1 means that no member is selected; BuscaSocio and TerminaRegistro set it to 0.
  if (clienteId >= 1) return true;
  Error("Debe seleccionar primeramente al cliente !!!");
  return false;
}

// ---------------------------------------------------------------- the member

bool dlgCaja::BuscaClave(const wxString& clave) {
  // A failed look-up is an error for the caller, never "not found".
  const int n = ExecRead(Sql("SELECT * from fclientexclave('%s');", clave), Echo::Bare);
  // The cells are copied out before ClearResult drops the rows. When nothing is found the member
  // fields are not touched, so clearing them is left to BuscaSocio.
  if (n > 0) {
    TraceLine("Encontro cliente");
    clienteId = static_cast<long>(CellLong(0, 0));
    txtNombre->SetValue(CellString(0, 1));
    txtNombre2->SetValue(CellString(0, 2));
    claveCliente = ToLatin1(clave);
    txtClave->SetValue(clave);
  }
  ClearResult();
  return n > 0;
}

void dlgCaja::MuestraMes() {
  // BuscaSocio also calls this with id 0 when no member was chosen. Without a row both boxes keep
  // what they had, which is blank after ResetForm.
  if (ExecRead(Sql("SELECT * from fdepositomensualefectivo(%li);", clienteId), Echo::Bare) > 0) {
    TraceLine("Depositos en efectivo");
    txtDepositosMes->SetValue(FormatAmountText(CellAmount(0, 0)));
    txtIde->SetValue(FormatAmountText(CellAmount(0, 1)));
  }
  ClearResult();
}

void dlgCaja::MuestraAvisos() {
  // Rows come sorted by type. Texts of type 1 are collected for message boxes, and the first row
  // of another type ends the loop and gives the notice to open. With types 1, 1, 2, 3 the teller
  // sees two boxes and then the window for the row of type 2.
  tablonId = 0;
  std::vector<wxString> avisos;
  const int n = ExecRead(Sql("select texto, tablonid, tipotablonid from ftablon(%li) where vigente='VIGENTE' "
                             "order by tipotablonid, fechatablon;",
                             clienteId),
                         Echo::Bare);
  for (int r = 0; r < n; ++r) {
    if (CellInt(r, 2) != 1) {
      tablonId = static_cast<long>(CellLong(r, 1));
      break;
    }
    avisos.push_back(CellString(r, 0));
  }
  ClearResult();
  // The rows are read before any box shows, so that nothing replaces them.
  for (const wxString& texto : avisos) {
    TraceLine("Encontro aviso Mostrarlo");
    wxMessageBox(texto, "AVISO", wxOK | wxICON_INFORMATION, this);
  }
  // Opened after the boxes, and at most once per search, because the loop stops at the first such
  // row.
  if (tablonId > 0) AbreTablonPromocion(this, clienteId, static_cast<int>(tablonId));
}

void dlgCaja::OnBuscar(wxCommandEvent&) {
  try {
    // BuscaSocio has already emptied the form when it throws, so the handler below has just the
    // member's own data left to undo.
    BuscaSocio();
  } catch (const AppError& e) {
    // The member could not be asked for: none is selected, and the window
    // says why instead of opening the search as if the key did not exist.
    ClearResult();
    RollbackTransaction();
    clienteId = 0;
    claveCliente.clear();
    txtNombre->Clear();
    txtNombre2->Clear();
    Error(e.Message());
  }
}

void dlgCaja::BuscaSocio() {
  // A search starts over: form, transaction and member are cleared before the key is looked up, so
  // F3 ends the operation in hand even when nobody is found. The typed key survives because
  // ResetForm does not clear its box.
  ResetForm();
  transaccion.Clear();
  clienteId = 0;
  claveCliente.clear();
  TraceLine("Buscar cliente en base a la captura ");
  TraceLine("Busca cliente");
  wxString clave = txtClave->GetValue().Upper().Strip(wxString::both);
  TraceLine(ToLatin1(clave));
  txtNombre->Clear();
  txtNombre2->Clear();
  // A blank key skips the query and goes straight to the search window.
  if (clave.empty() || !BuscaClave(clave)) {
    TraceLine("Presentar dialogo y seleccionar ");
    {
      // The inner braces destroy the search window before its choice is read from gClaveCliente.
      dlgBusqueda d(this);
      d.ShowModal();
    }
    txtClave->SetValue(gClaveCliente);
    clave = gClaveCliente.Upper().Strip(wxString::both);
    // The chosen key goes through the same look-up as a typed one, so clienteId, the names and
    // claveCliente always come from one query. An empty or unknown choice leaves the window with
    // no member.
    if (clave.empty() || !BuscaClave(clave)) {
      clienteId = 0;
      txtClave->SetValue(gHomoclave);
      txtNombre->Clear();
      txtNombre2->Clear();
      MuestraMes();
      return;
    }
  }
  MuestraMes();
  MuestraAvisos();
}

// ---------------------------------------------------------------- commands

void dlgCaja::OnDeposito(wxCommandEvent&) {
  TraceLine("Deposito");
  if (HayCliente()) {
    dlgDepositoi d(this, clienteId, &transaccion, claveCliente.c_str(), FechaOperacion());
    d.ShowModal();
  }
  // Refreshed however the deposit window was closed, since it works directly on this window's
  // transaction and may have changed the pending lines.
  FillGrid();
}

void dlgCaja::OnRetiro(wxCommandEvent&) {
  TraceLine("Retiro");
  if (HayCliente()) {
    dlgRetiroi d(this, clienteId, &transaccion, claveCliente.c_str());
    d.ShowModal();
  }
  FillGrid();
}

void dlgCaja::OnCancelar(wxCommandEvent&) {
  TraceLine("Cancelar");
  // Needs the permission but no member, unlike the balance and loan windows.
  if (!Permiso(311)) return;
  dlgCancelarFolio d(this);
  d.ShowModal();
}

void dlgCaja::OnConsultaPrestamos(wxCommandEvent&) {
  // The permission is tested first, so a user without it is not sent to select a member for
  // nothing.
  if (!Permiso(309) || !HayCliente()) return;
  dlgConsultaPR d(this, clienteId);
  d.ShowModal();
}

void dlgCaja::OnConsultaHaberes(wxCommandEvent&) {
  if (!Permiso(310) || !HayCliente()) return;
  AbreConsultaHaberes(this, clienteId);
}

void dlgCaja::OnHistArrendamiento(wxCommandEvent&) {
  if (!Permiso(310) || !HayCliente()) return;
  AbreConsultaArrendamiento(this, clienteId);
}

void dlgCaja::OnReimprimir(wxCommandEvent&) {
  TraceLine("Reimprimir");
  AbreReimprimir(this);
}

void dlgCaja::OnHelp(wxCommandEvent&) { ShowHelpSection(32); }

// ---------------------------------------------------------------- register

bool dlgCaja::LineasDocumentos(const Tabulado& recibido, const Tabulado& pagado) {
  // Goes through the cheque and the transfer of each grid, received ones first, and asks for the
  // bank data of each amount above 0. A received cheque of 500 becomes a line with count 1 and
  // amount 500; a paid-out one has count -1 and amount -500.
  struct Documento {
    int instrumento;
    double importe;
    bool pagado;
  };
  const Documento documentos[] = {{kInstrumentoCheque, recibido.cheque, false},
                                  {kInstrumentoTransferencia, recibido.transferencia, false},
                                  {kInstrumentoCheque, pagado.cheque, true},
                                  {kInstrumentoTransferencia, pagado.transferencia, true}};
  for (const Documento& d : documentos) {
    if (!(RoundCents(d.importe) > 0)) continue;
    // A fresh line each time: the bank data of one cheque never pass to the next.
    Tabulacion linea = LineaDocumento(d.instrumento, d.importe, d.pagado, gSucursalId);
    dlgChequeRecibido w(this, &linea);
    w.ShowModal();
    // Closing one of these windows without saving gives up the whole register. Lines already added
    // stay in gCajaTabulaciones until the caller clears them.
    if (!w.guardado) return false;
    AddPendingLine(gCajaTabulaciones, linea);
  }
  return true;
}

void dlgCaja::OnRegistrar(wxCommandEvent&) {
  // The order matters: permission, pending lines, any register still in doubt, balance, account,
  // and only then the tabulation lines, the bank data, the question and the commit. Up to the
  // commit each way out leaves the member's pending lines in place for another try.
  TraceLine("Registrar");
  if (!Permiso(312)) return;
  if (!HayLineasPendientes()) return;
  // A register whose commit lost its answer is looked up first: if it
  // stands, the same lines are not registered a second time.
  if (transaccionPorConfirmar > 0 && !ConfirmaPendiente()) return;
  // Brings the boxes up to date, but says nothing about a cell that does not read. The grids are
  // therefore read again below, where the error is shown and the register stops.
  RecalculaTabulacion();
  const TotalesMovimientos totales = CalculaTotales();
  Tabulado recibido, pagado;
  try {
    recibido = LeeTabulado(gridRecibido);
    pagado = LeeTabulado(gridPagado);
  } catch (const AppError& e) {
    Error(e.Message());
    return;
  }
  const Cuadre cuadre = CalculaCuadre(recibido, pagado, totales.Neto());
  // A net of 1,893.98 counted as 1,894.00 passes when the smallest coin is 0.10; counted as
  // 1,894.10 it is 0.12 over and refused. If no instrument has a face value the minimum is 0, and
  // the count must match to the cent.
  if (!TabulacionCuadra(totales.Neto(), cuadre.netoTabulado, MonedaMinima())) {
    Error(TextoDescuadre(totales.Neto(), cuadre.netoTabulado));
    return;
  }
  const double redondeo = RedondeoTabulacion(totales.Neto(), cuadre.netoTabulado);
  const wxString cuenta = cbCuenta->GetValue();
  TraceLine(ToLatin1(cuenta));
  if (cuenta.empty()) {
    wxMessageBox("La cuenta de banco o caja no se ha seleccionado, Verifique!!!", "Error", wxOK, this);
    return;
  }
  // kCaja is the list's first entry and means that the money stays at the desk; any other text is
  // taken as a bank account.
  const bool aBanco = cuenta != kCaja;
  DepositoBanco deposito;
  if (aBanco) {
    deposito.cuenta = cuenta;
    deposito.neto = totales.Neto();
    deposito.fecha = FechaOperacion();
    deposito.clave = FromLatin1(claveCliente);
    deposito.nombre = txtNombre->GetValue();
    deposito.nombre2 = txtNombre2->GetValue();
    // RegistraTransaccion makes the same check. Making it here spares the teller the bank data and
    // the question for a deposit that would be refused.
    if (!(deposito.neto > 0)) {
      Error(U("El depósito a banco debe ser mayor a cero: registre la transacción en <CAJA>"));
      return;
    }
  }

  // The tabulation lines are rebuilt from the grids on every attempt; without this, lines from an
  // earlier try would be registered as well.
  gCajaTabulaciones.clear();
  const std::vector<Tabulacion> efectivo = LineasEfectivo(recibido, pagado, gSucursalId);
  for (const Tabulacion& linea : efectivo) AddPendingLine(gCajaTabulaciones, linea);
  // Worked out from the denomination lines alone. The rounding and document lines join the shared
  // list afterwards and must not count as cash.
  transaccion.efectivo = EfectivoDe(efectivo);
  // Adds nothing when the count matches to the cent, so an exact count has no rounding line.
  if (redondeo != 0) AddPendingLine(gCajaTabulaciones, LineaRedondeo(redondeo, gSucursalId));
  MuestraFolio();
  // The bank data come before the question, and the question is skipped if one of them is not
  // saved. On either refusal the tabulation lines go, while the grids keep the count.
  if (!LineasDocumentos(recibido, pagado) ||
      wxMessageBox("Registrar ?", "Pregunta", wxYES_NO | wxICON_QUESTION, this) != wxYES) {
    gCajaTabulaciones.clear();
    return;
  }

  const Fecha fecha = FechaOperacion();
  transaccion.SetFecha(fecha);
  ResultadoRegistro r;
  try {
    // A row held elsewhere can keep the register waiting a few seconds.
    wxBusyCursor ocupado;
    // A null deposit tells the register that no bank movement is to be written.
    r = RegistraTransaccion(transaccion, aBanco ? &deposito : nullptr);
  } catch (const ConfirmacionPerdida&) {
    // This catch has to stand before the AppError one: here the transaction may exist, so it must
    // not be reported as a plain failure.
    ClearResult();
    gCajaTabulaciones.clear();
    // The commit went out and its answer was lost: the transaction's folio
    // tells, on a new connection, whether it stands.
    transaccionPorConfirmar = transaccion.transaccionid;
    // Marks the lines on screen as the very ones in doubt; FillGrid and ResetForm take the mark
    // away.
    lineasPorConfirmar = true;
    // True means that it did not stand and the lines are still pending. On false ConfirmaPendiente
    // has already told the teller or finished the register, so nothing is added here.
    if (ConfirmaPendiente()) Error(U(kTextoNoRegistrada));
    return;
  } catch (const AppError& e) {
    ClearResult();
    // Only the tabulation lines are dropped: the pending lines and the count stay, so the teller
    // can correct the cause and press F10 again.
    gCajaTabulaciones.clear();
    Error(e.Message());
    return;
  }
  if (aBanco) movibancoId = r.movibancoid;
  TerminaRegistro(r, fecha);
}

void dlgCaja::TerminaRegistro(const ResultadoRegistro& r, const Fecha& fecha) {
  // Committed: the window lets go of the transaction at once, so that
  // nothing after this point can register it a second time. The next
  // folio is shown by the last step below.
  txtClave->SetValue(gHomoclave);
  // With no member selected, the next deposit or withdrawal has to begin with a new search.
  clienteId = 0;
  claveCliente.clear();
  transaccion.Clear();
  ResetForm(false);
  DespuesDeRegistrar(r, fecha);
}

bool dlgCaja::ConfirmaPendiente() {
  // Returns true only when the transaction is known not to stand, so the caller may register. It
  // returns false both when it stands and when the server could not say.
  ResultadoRegistro r;
  r.transaccionid = transaccionPorConfirmar;
  try {
    if (ExecRead(Sql("SELECT * FROM ftransaccionfolioinicial(%li);", r.transaccionid), Echo::Bare) > 0)
      r.folioInicial = CellInt(0, 0);
    ClearResult();
    // The receipt folio is asked for only when the first query found a folio number; without one
    // there is nothing to name.
    if (r.folioInicial > 0 &&
        ExecRead(Sql("SELECT * FROM sfoliotransaccion(%li);", r.transaccionid), Echo::Bare) > 0)
      r.folio = CellString(0, 0);
    ClearResult();
  } catch (const AppError&) {
    ClearResult();
    RollbackTransaction();
    Error(U(kTextoSinConfirmar));
    // transaccionPorConfirmar is left set, which makes the next F10 come back here before it
    // registers.
    return false;
  }
  // The server has answered, so the doubt is over whichever way it went. Left set, the id would be
  // looked up again at every later register.
  transaccionPorConfirmar = 0;
  // Every line of a cash transaction draws its folio: none, and it did not
  // stand.
  if (r.folioInicial <= 0) return true;
  // If the window still holds the same lines, it finishes as after an ordinary commit, receipt
  // included. Otherwise they cannot be cleared, because some may belong to a new operation.
  if (lineasPorConfirmar) {
    TerminaRegistro(r, FechaOperacion());
  } else {
    // The window holds other lines now: they may repeat some of it.
    wxMessageBox(U("La transacción que se confirmaba cuando se perdió la conexión quedó registrada con el folio ") +
                     r.folio + U(". Revise los movimientos de la ventana: no registre de nuevo los de esa "
                                 "transacción."),
                 "Aviso", wxOK | wxICON_WARNING, this);
  }
  return false;
}

void dlgCaja::DespuesDeRegistrar(const ResultadoRegistro& r, const Fecha& fecha) {
  // The transaction is already committed, so no failure here may look like a failed register. Each
  // step that talks to the server runs through paso, which records what was left undone and lets
  // the rest go on.
  std::vector<PasoPendiente> pendientes;
  // Once the connection was found lost, the steps that need the server are
  // not tried: each would only wait for a server that is not there. The
  // receipt window words its own failures the same way (it is given the
  // folio).
  wxString sinConexion;
  auto paso = [&](const wxString& que, const std::function<void()>& f) {
    if (!sinConexion.empty()) {
      pendientes.push_back({que, sinConexion});
      return;
    }
    try {
      f();
    } catch (const AppError& e) {
      ClearResult();
      RollbackTransaction();
      // Only a lost connection blocks the later steps; after another error the next one is still
      // tried. The reason is kept, so every skipped step is listed with the same one.
      if (dynamic_cast<const ConexionPerdida*>(&e)) sinConexion = MotivoPaso(e);
      pendientes.push_back({que, MotivoPaso(e)});
    }
  };
  bool alerta = false;
  paso(U("revisar sus alertas de PLD: avise al oficial de cumplimiento"), [&] {
    // A row returned means an alert. The result is kept in a flag so that the warning comes after
    // the folio and the receipt.
    alerta = ExecWrite(Sql("select * from fbuscaalertapld(%li);", r.transaccionid), Echo::Bare) > 0;
    FinishWrite();
  });
  // Shown outside paso because it needs no server: the folio was read before the commit, or by the
  // look-up that confirmed it.
  wxMessageBox(r.folio, "Mensaje", wxOK, this);
  paso(U("imprimir el recibo: imprímalo con \"Reimprimir\" (folio ") + wxString::Format("%i", r.folioInicial) + ")",
       [&] {
         dlgImprimirF d(this, r.folioInicial, fecha, r.folio);
         d.ShowModal();
       });
  if (alerta)
    paso(U("avisar de su alerta de PLD: avise al oficial de cumplimiento"), [&] {
      // Only users with module 1111 see the alert. The permission check runs inside the step, so a
      // failure there is listed and not lost.
      if (CheckModulePermission(gUsuario, 1111) == 1)
        wxMessageBox("Registro de operacion en PLD, Verifique !!!", "*** Alerta ***", wxOK, this);
    });
  paso(U("actualizar el folio siguiente de la ventana"), [&] {
    Usuario usuario;
    usuario.Reset();
    // Reads the folio directly and not through MuestraFolio, which swallows its errors: here a
    // failure has to reach paso to be listed.
    txtFolio->SetValue(FromLatin1(usuario.NextFolio(gUsuario)));
  });
  // All the steps left undone are told in one notice under the transaction's folio, after
  // everything else has been tried.
  if (!pendientes.empty()) AvisoPendientes(this, r.folio, pendientes);
  RecuperaFoco();
}
