/*
 * Loads a group loan into an editable grid, keeps its amounts and totals in step, and turns the
 * rows into pending cash-desk lines. The grid's text is the working data: Filas copies it out, the
 * functions of pago_grupo.h check and compute on that copy, and Escribe and MuestraTotales put the
 * outcome back. FillGrid sets the ceiling that the F5 distribution checks against. Saving first
 * has every row split and accepted, and only then adds to the queues.
 */
#include "collection/dlgabonogrupal.h"

#include <cstdio>
#include <algorithm>
#include <wx/display.h>
#include <wx/grid.h>
#include <wx/msgdlg.h>
#include <wx/odcombo.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

#include "data/db.h"
#include "data/error.h"
#include "data/records/abono.h"
#include "data/records/transaccion.h"
#include "data/text.h"
#include "members/listas.h"
#include "shell/controles.h"
#include "shell/imagenes.h"
#include "shell/session.h"

namespace {

// One grid column. The entries of kColumnas stand in the order of the colgrupo indexes, and
// FillGrid copies query cell c to grid column c, so the table, the indexes and the columns of
// scalculopagogrupo must change together.
struct Columna {
  const char* titulo;
  int ancho;
  // Money cells are parsed and formatted again on loading; the others show the server's text as it
  // comes.
  bool importe;
  int alineacion;
  bool bloqueada;
  int fondo;  // 0 none, 1 light yellow, 2 red
};

// The member grid. The hidden id cells are locked: the payment lines and
// deposits are made from them.
const Columna kColumnas[colgrupo::kColumnas] = {
    {"", 0, false, wxALIGN_CENTRE, true, 0},
    {"#", 25, false, wxALIGN_CENTRE, true, 0},
    {"Clave", 100, false, wxALIGN_LEFT, true, 0},
    {"Nombre", 150, false, wxALIGN_LEFT, true, 0},
    {"No", 25, false, wxALIGN_RIGHT, true, 0},
    {"Capital", 75, true, wxALIGN_RIGHT, true, 0},
    {"Interes", 75, true, wxALIGN_RIGHT, true, 0},
    {"Moratorio", 75, true, wxALIGN_RIGHT, true, 0},
    {"IVA", 75, true, wxALIGN_RIGHT, true, 0},
    {"SubTotal", 75, true, wxALIGN_RIGHT, true, 0},
    {"Pago", 75, true, wxALIGN_RIGHT, false, 1},
    {"Mov1", 75, true, wxALIGN_RIGHT, false, 1},
    {"Mov2", 75, true, wxALIGN_RIGHT, false, 1},
    {"TOTAL", 75, true, wxALIGN_RIGHT, true, 0},
    {"Clienteid", 0, false, wxALIGN_LEFT, true, 0},
    {"Contratoid1", 0, false, wxALIGN_LEFT, true, 0},
    {"Atraso", 50, false, wxALIGN_RIGHT, false, 0},
    {"Contratoid2", 0, false, wxALIGN_LEFT, true, 0},
    {"Saldo", 75, true, wxALIGN_RIGHT, true, 2},
    {"Prod1", 50, false, wxALIGN_CENTRE, true, 0},
    {"Prod2", 50, false, wxALIGN_CENTRE, true, 0},
};

// Reads the ids back from the text of the grid's cells when the lines are queued.
int Entero(const wxString& texto) { return static_cast<int>(ParseInteger(ToLatin1(texto).c_str())); }

}  // namespace

// A null clave becomes an empty string and a long one is cut to 23 characters. If the loans cannot
// be read the message is shown and the window still opens, with whatever entries were gathered
// before the failure.
dlgAbonoGrupal::dlgAbonoGrupal(wxWindow* parent, long clienteId, const char* clave, Fecha fecha)
    : wxDialog(parent, wxID_ANY, "Abono Grupal", wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER),
      clienteId_(clienteId),
      clave_(clave ? std::string(clave).substr(0, 23) : std::string()),
      fecha_(fecha.anio, fecha.mes, fecha.dia) {
  std::printf("%s\n", clave_.c_str());

  std::vector<wxString> textos;
  try {
    // Each entry is the loan's key, a blank and an amount. FillGrid recovers the key as the text
    // before the first blank, so the key must stay first and hold no blank itself.
    int n = ExecRead(Sql("SELECT * from sprestamosvigentes(%li);", clienteId_), Echo::Bare);
    for (int i = 0; i < n; ++i)
      textos.push_back(CellString(i, 1) + " " + FormatAmountText(ParseAmountValue(CellString(i, 2))));
    ClearResult();
  } catch (const AppError& e) {
    wxMessageBox(e.Message(), "Error", wxOK | wxICON_ERROR);
  }

  auto* raiz = new wxBoxSizer(wxVERTICAL);
  barra = CreaBarra(this);
  barra->AddTool(kIdGuardar, " F10-Guardar", ImagenPrograma("tool_guardar"), " Guardar");
  cbPrestamo = CreaLista(barra, kIdPrestamo, 300);
  LlenaLista(cbPrestamo, textos);
  barra->AddControl(cbPrestamo);
  barra->AddSeparator();
  barra->Realize();
  raiz->Add(barra, 0, wxEXPAND);

  auto* caja = new wxStaticBoxSizer(wxHORIZONTAL, this);
  wxWindow* marco = caja->GetStaticBox();
  auto* r = new wxFlexGridSizer(1, 2, 0, 0);
  r->Add(new wxStaticText(marco, kIdTexto, "Abono: ", wxDefaultPosition, wxSize(100, -1), wxALIGN_RIGHT), 0,
         wxALL | wxALIGN_CENTER_VERTICAL, 2);
  txtAbono = new wxTextCtrl(marco, kIdTexto, "", wxDefaultPosition, wxDefaultSize, wxTE_RIGHT);
  AnchoImporte(txtAbono);
  txtAbono->SetBackgroundColour(kColorCaptura);
  r->Add(txtAbono, 0, wxALL | wxALIGN_CENTER_VERTICAL, 2);
  caja->Add(r, 0, wxALIGN_CENTER_VERTICAL);
  barraDistribuir = CreaBarra(marco);
  barraDistribuir->AddTool(kIdDistribuir, " F5-Distribuir", ImagenPrograma("tool_actualizar"), " Distribuir");
  barraDistribuir->Realize();
  caja->Add(barraDistribuir, 0, wxALIGN_CENTER_VERTICAL);
  raiz->Add(caja, 0, wxEXPAND);

  grid = new wxGrid(this, wxID_ANY, wxDefaultPosition, wxSize(1230, 500), 0);
  grid->CreateGrid(0, 0);
  grid->AppendCols(colgrupo::kColumnas);
  // Blank rows that fill the grid until FillGrid replaces them with those of a loan.
  grid->AppendRows(21);
  // With the acceptable minimum at 0 no width in kColumnas is too small to be taken, the zero of
  // the id columns included. It has to come before the loop that sets the widths.
  grid->SetColMinimalAcceptableWidth(0);
  for (int c = 0; c < colgrupo::kColumnas; ++c) {
    grid->SetColLabelValue(c, kColumnas[c].titulo);
    grid->SetColSize(c, kColumnas[c].ancho);
  }
  grid->SetColLabelAlignment(wxALIGN_LEFT, wxALIGN_CENTRE);
  grid->HideRowLabels();
  raiz->Add(grid, 0, 0);

  auto* cajaTot = new wxStaticBoxSizer(wxVERTICAL, this);
  wxWindow* marcoTot = cajaTot->GetStaticBox();
  auto* rt = new wxFlexGridSizer(2, 11, 0, 0);
  espacioTotales = new wxStaticText(marcoTot, kIdTexto, " ", wxDefaultPosition, wxSize(650, -1));
  rt->Add(espacioTotales, 0, wxALL | wxALIGN_CENTER_VERTICAL, 2);
  rt->Add(new wxStaticText(marcoTot, kIdTexto, "TOTALES:", wxDefaultPosition, wxSize(70, -1)), 0,
          wxALL | wxALIGN_CENTER_VERTICAL, 2);
  // Creates a read-only box and places it in the next cell of the sizer, so the order of the four
  // calls below is the order on screen. It must match the Pago, Mov1, Mov2, TOTAL order that
  // AjustaColumnas uses.
  auto total = [&]() {
    auto* t = new wxTextCtrl(marcoTot, kIdTexto, "", wxDefaultPosition, wxDefaultSize, wxTE_RIGHT | wxTE_READONLY);
    AnchoImporte(t);
    t->SetBackgroundColour(kColorPrograma);
    t->SetForegroundColour(kTextoPrograma);
    rt->Add(t, 0, wxALL | wxALIGN_CENTER_VERTICAL, 2);
    return t;
  };
  txtTotPago = total();
  txtTotMov1 = total();
  txtTotMov2 = total();
  txtTotal = total();
  cajaTot->Add(rt, 0, wxALL, 5);
  raiz->Add(cajaTot, 0, wxALL, 5);

  SetSizer(raiz);
  // Before a loan is chosen too: the titles read whole and the totals stand
  // within the window (under their columns once there are rows to add up).
  AjustaColumnas(false);
  Fit();
  AjustaAPantalla(this);
  Centre(wxBOTH);

  wxAcceleratorEntry teclas[2];
  teclas[0].Set(wxACCEL_NORMAL, WXK_F10, kIdGuardar);
  teclas[1].Set(wxACCEL_NORMAL, WXK_F5, kIdDistribuir);
  SetAcceleratorTable(wxAcceleratorTable(2, teclas));

  // The toolbar button and the accelerator key lead to the same handler. The handlers do not call
  // Skip, so one press runs them once even where both bindings match.
  Bind(wxEVT_TOOL, &dlgAbonoGrupal::OnGuardar, this, kIdGuardar);
  Bind(wxEVT_MENU, &dlgAbonoGrupal::OnGuardar, this, kIdGuardar);
  Bind(wxEVT_TOOL, &dlgAbonoGrupal::OnDistribuir, this, kIdDistribuir);
  Bind(wxEVT_MENU, &dlgAbonoGrupal::OnDistribuir, this, kIdDistribuir);
  cbPrestamo->Bind(wxEVT_COMBOBOX, &dlgAbonoGrupal::OnPrestamoChanged, this);
  grid->Bind(wxEVT_GRID_CELL_CHANGED, &dlgAbonoGrupal::OnGridCellChanged, this);
}

void dlgAbonoGrupal::OnPrestamoChanged(wxCommandEvent& event) {
  std::printf("%d\n", event.GetInt());
  // The rows are loaded afresh on every selection, the same loan's included, so amounts typed
  // before are replaced by the server's.
  FillGrid();
}

void dlgAbonoGrupal::FillGrid() {
  std::printf("Llena Grid cuando es Edicion de prestamo\n");
  wxString texto = cbPrestamo->GetValue().BeforeFirst(' ');
  try {
    // The read comes before the old rows are deleted: if the query fails, the grid, the totals and
    // pagoCargado_ stay as they were.
    int n = ExecRead(Sql("select * from scalculopagogrupo(%li,'%s', '%s');", clienteId_, ToLatin1(texto), fecha_),
                     Echo::Bare);
    if (grid->GetNumberRows() > 0) grid->DeleteRows(0, grid->GetNumberRows());
    // One row more than the server gave. Filas leaves the last row out on the strength of this, so
    // the extra row must exist even when n is 0.
    grid->AppendRows(n + 1);
    TotalesGrupo t;
    for (int r = 0; r < n; ++r) {
      for (int c = 0; c < colgrupo::kColumnas; ++c) {
        const Columna& col = kColumnas[c];
        wxString v = CellString(r, c);
        if (col.importe) v = FormatAmountText(ParseAmountValue(v));
        grid->SetCellValue(r, c, v);
        grid->SetCellAlignment(r, c, col.alineacion, wxALIGN_CENTRE);
        grid->SetReadOnly(r, c, col.bloqueada);
        if (col.fondo == 1) grid->SetCellBackgroundColour(r, c, wxColour(255, 255, 200));
        if (col.fondo == 2) grid->SetCellBackgroundColour(r, c, wxColour(255, 0, 0));
      }
      // The sums take the server's own values, not the formatted text of the cells; MuestraTotales
      // rounds them to cents at the end.
      t.pago += ParseAmountValue(CellString(r, colgrupo::kPago));
      t.mov1 += ParseAmountValue(CellString(r, colgrupo::kMov1));
      t.mov2 += ParseAmountValue(CellString(r, colgrupo::kMov2));
      t.total += ParseAmountValue(CellString(r, colgrupo::kTotal));
    }
    ClearResult();
    // The blank row closing the grid takes no typing.
    for (int c = 0; c < colgrupo::kColumnas; ++c) grid->SetReadOnly(n, c, true);
    MuestraTotales(t);
    // The ceiling for F5 is the Pago total as loaded, and later typing does not move it. With rows
    // of 300 and 200 it is 500: distributing 500 is accepted and 500.01 refused, even if the cells
    // have since been lowered.
    pagoCargado_ = t.pago;
  } catch (const AppError& e) {
    wxMessageBox(e.Message(), "Error", wxOK | wxICON_ERROR);
  }
  AjustaColumnas();
  grid->ForceRefresh();
}

// Works in a fixed order, each step using the widths the one before left: columns to their
// content, the four total columns to their boxes, the grid to its columns, the space before the
// totals, and last the window. Without `alinea` the boxes keep their own size and only their
// widths are added up.
void dlgAbonoGrupal::AjustaColumnas(bool alinea) {
  ColumnasAlContenido(grid);
  using namespace colgrupo;
  const int columnas[] = {kPago, kMov1, kMov2, kTotal};
  wxTextCtrl* cajas[] = {txtTotPago, txtTotMov1, txtTotMov2, txtTotal};
  constexpr int kBorde = 2;  // each box's border in its row, on either side
  int totales = 0;
  for (int i = 0; i < 4; ++i) {
    const int caja = cajas[i]->GetMinSize().GetWidth() + 2 * kBorde;
    if (!alinea) {
      totales += caja;
      continue;
    }
    // The wider of column and box wins. A box of 100 counts as 104 with its borders: a column of
    // 90 grows to 104, while one of 130 stays and its box becomes 126. As the box's minimum is set
    // from the column here, the next call starts from that width, so these columns can grow but do
    // not shrink again.
    const int ancho = std::max(grid->GetColSize(columnas[i]), caja);
    grid->SetColSize(columnas[i], ancho);
    cajas[i]->SetMinSize(wxSize(ancho - 2 * kBorde, -1));
    cajas[i]->SetMaxSize(wxSize(ancho - 2 * kBorde, -1));
    totales += ancho;
  }
  // The grid as wide as its columns, within the screen: the last ones are
  // not left behind its edge while there is room for them.
  {
    int necesario = wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, grid) + 4;
    for (int c = 0; c < grid->GetNumberCols(); ++c) necesario += grid->GetColSize(c);
    // A window that lies on no display gives wxNOT_FOUND, and the first display is measured
    // instead.
    const int pantalla = wxDisplay::GetFromWindow(this);
    const wxRect area = wxDisplay(pantalla == wxNOT_FOUND ? 0u : static_cast<unsigned>(pantalla)).GetClientArea();
    const int ancho = std::min(necesario, area.width - 10);
    // The grid is only ever widened here; narrower contents leave it at its size.
    if (ancho > grid->GetSize().x) {
      grid->SetMinSize(wxSize(ancho, grid->GetSize().y));
      grid->SetSize(wxSize(ancho, grid->GetSize().y));
    }
  }
  // The space before "TOTALES:" reaches where the Pago column starts: the
  // columns before it, less the caption and the borders and margins of the
  // totals' frame (5 outside, the frame's own edge, 5 inside). When the
  // boxes, as wide as the largest amount, would then run past the grid's
  // width (and the screen's), they start earlier and show whole.
  constexpr int kMarco = 5 + 2 + 5;
  int antes = 0;
  for (int c = 0; c < kPago; ++c) antes += grid->GetColSize(c);
  const int rotulo = 70 + 2 * kBorde;
  // With columns of 700 before Pago, alineado is 700 - 74 - 4 - 12 = 610. With a grid of 1230 and
  // boxes adding up to 416, cabe is 1230 - 416 - 74 - 4 - 24 = 712, so 610 holds. Boxes adding up
  // to 600 leave 528, and the totals start 82 earlier. The max with 0 keeps a negative result from
  // being read as a default size.
  const int alineado = antes - rotulo - 2 * kBorde - kMarco;
  const int cabe = grid->GetSize().GetWidth() - totales - rotulo - 2 * kBorde - 2 * kMarco;
  espacioTotales->SetMinSize(wxSize(std::max(0, std::min(alineado, cabe)), -1));
  // The window widens (within the screen) for totals that reach past it.
  if (GetSizer()->CalcMin().GetWidth() > GetClientSize().GetWidth()) {
    Fit();
    AjustaAPantalla(this);
  }
  Layout();
}

// Copies the text of each member row, the zero-width id columns included, since OnGuardar builds
// its lines from them. The closing blank row is left out, and testing r + 1 also gives an empty
// result for a grid without rows.
std::vector<FilaGrupo> dlgAbonoGrupal::Filas() const {
  std::vector<FilaGrupo> filas;
  for (int r = 0; r + 1 < grid->GetNumberRows(); ++r) {
    FilaGrupo f(colgrupo::kColumnas);
    for (int c = 0; c < colgrupo::kColumnas; ++c) f[c] = grid->GetCellValue(r, c);
    filas.push_back(f);
  }
  return filas;
}

// Writes back only the four amount columns, so ids and owed amounts stay as loaded. The rows must
// be those of Filas, in the same order. SetCellValue raises no cell-changed event, so
// OnGridCellChanged does not call itself through it.
void dlgAbonoGrupal::Escribe(const std::vector<FilaGrupo>& filas) {
  for (size_t r = 0; r < filas.size(); ++r)
    for (int c : {colgrupo::kPago, colgrupo::kMov1, colgrupo::kMov2, colgrupo::kTotal})
      grid->SetCellValue(static_cast<int>(r), c, filas[r][c]);
}

void dlgAbonoGrupal::MuestraTotales(const TotalesGrupo& t) {
  txtTotPago->ChangeValue(FormatAmountText(RoundCents(t.pago)));
  txtTotMov1->ChangeValue(FormatAmountText(RoundCents(t.mov1)));
  txtTotMov2->ChangeValue(FormatAmountText(RoundCents(t.mov2)));
  txtTotal->ChangeValue(FormatAmountText(RoundCents(t.total)));
}

void dlgAbonoGrupal::OnGridCellChanged(wxGridEvent& event) {
  std::vector<FilaGrupo> filas = Filas();
  try {
    // Checks the whole grid, not just the edited cell, because the totals are computed from all
    // the rows.
    CheckTypedGroupAmounts(filas);
  } catch (const AppError& e) {
    // The text stays in its cell and the totals wait for it.
    wxMessageBox(e.Message(), "Error", wxOK | wxICON_ERROR);
    event.Skip();
    return;
  }
  TotalesGrupo t = RecalculateGroupTotals(filas);
  Escribe(filas);
  MuestraTotales(t);
  AjustaColumnas();
  grid->ForceRefresh();
  event.Skip();
}

void dlgAbonoGrupal::OnDistribuir(wxCommandEvent&) {
  std::printf("Distribuir\n");
  double monto = 0;
  try {
    monto = ParseAmountChecked(txtAbono->GetValue());
    // The typed cells are checked along with the amount, before anything is distributed, so a
    // refusal leaves the grid untouched.
    CheckTypedGroupAmounts(Filas());
  } catch (const AppError& e) {
    wxMessageBox(e.Message(), "Error", wxOK | wxICON_ERROR);
    return;
  }
  if (pagoCargado_ < monto) {
    wxMessageBox("La cantidad capturada es mayor que el pago, Verifique !!!", "Error", wxOK | wxICON_ERROR);
    return;
  }
  std::vector<FilaGrupo> filas = Filas();
  TotalesGrupo t = DistributeGroupAmount(filas, monto);
  Escribe(filas);
  MuestraTotales(t);
  AjustaColumnas();
  grid->ForceRefresh();
}

void dlgAbonoGrupal::OnGuardar(wxCommandEvent&) {
  std::printf("deposito\n");
  std::vector<FilaGrupo> filas = Filas();
  try {
    CheckTypedGroupAmounts(filas);
  } catch (const AppError& e) {
    wxMessageBox(e.Message(), "Error", wxOK | wxICON_ERROR);
    return;
  }
  // Each member's payment is split by the server as its register will
  // record it, and every one must be accepted before anything is queued.
  std::vector<std::optional<PagoGrupo>> pagos;
  for (const FilaGrupo& f : filas) {
    try {
      // A row without a loan payment gives an empty optional. It is stored all the same so that
      // pagos[r] goes on belonging to filas[r]; such a row can still make deposits below.
      pagos.push_back(SplitGroupPayment(f, fecha_));
    } catch (const AppError& e) {
      // Rolled back before the box opens, so that no transaction waits on the user's answer.
      // Leaving here also keeps the rows already accepted out of the queues, which are filled only
      // after this loop.
      RollbackTransaction();
      wxMessageBox(wxString::Format("El pago de %s %s: %s", f[colgrupo::kClave], f[colgrupo::kNombre], e.Message()),
                   "Error", wxOK | wxICON_ERROR);
      return;
    }
  }
  const std::string usuario = ToLatin1(gUsuario);
  for (size_t r = 0; r < filas.size(); ++r) {
    const FilaGrupo& f = filas[r];
    if (pagos[r]) {
      Abono a;
      a.clienteid = Entero(f[colgrupo::kCliente]);
      a.referenciaid = Entero(f[colgrupo::kNumero]);
      a.referencia2id = 0;
      a.prestamoid = Entero(f[colgrupo::kPrestamo]);
      a.usuario.Set(usuario);
      a.fecha = Fecha(fecha_.anio, fecha_.mes, fecha_.dia);
      a.capital = pagos[r]->capital;
      a.interesnormal = pagos[r]->interesnormal;
      a.interesmoratorio = pagos[r]->interesmoratorio;
      a.iva = pagos[r]->iva;
      a.gastocobranza = pagos[r]->gastocobranza;
      a.total = pagos[r]->total;
      // The same concept that "Distribuir Global" gives a payment in the individual window.
      a.concepto.Set(kConceptoGlobal);
      a.clave.Set(ToLatin1(f[colgrupo::kClave]));
      Abono copia;
      copia.CopyFrom(a);
      AddPendingLine(gCajaAbonos, copia);
    }
    // Queues one deposit from a row, given the columns of its amount, contract and product. Mov1
    // and Mov2 each have their own contract and product, so the three indexes must belong to the
    // same movement.
    auto deposito = [&](int colMonto, int colContrato, int colProducto) {
      double monto = ParseAmountValue(f[colMonto]);
      int contrato = Entero(f[colContrato]);
      // No line for an amount of zero or less, nor for a row without a contract: 150.00 with
      // contract 0 queues nothing. Written as !(monto > 0), the test also turns away a NaN.
      if (!(monto > 0) || contrato < 1) return;
      Deposito d;
      d.clienteid = Entero(f[colgrupo::kCliente]);
      d.referenciaid = Entero(f[colgrupo::kNumero]);
      d.contratoid = contrato;
      d.usuario.Set(usuario);
      // Deposits carry today's date, while the loan payment above carries the date the window was
      // opened with.
      d.fecha = Fecha::Today();
      d.producto.Set(ToLatin1(f[colProducto]));
      d.monto = monto;
      d.efectivo = 0;
      d.clave.Set(ToLatin1(f[colgrupo::kClave]));
      Deposito copia;
      copia.CopyFrom(d);
      AddPendingLine(gCajaDepositos, copia);
    };
    deposito(colgrupo::kMov1, colgrupo::kContrato1, colgrupo::kProd1);
    deposito(colgrupo::kMov2, colgrupo::kContrato2, colgrupo::kProd2);
  }
  // EndModal is valid only for a dialog started with ShowModal; one opened with Show has to be
  // closed instead.
  if (IsModal())
    EndModal(wxID_OK);
  else
    Close(true);
}
