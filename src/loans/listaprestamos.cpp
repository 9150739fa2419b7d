/*
 * Shared working of the loan list windows. A window first creates its grid with CreaGrid and then
 * calls Abre, which connects the commands, loads the rows, sizes the window and sets the keys.
 * Llena writes a query's rows according to the column kinds kept by CreaGrid. The choice is held
 * as a row index, renglon, and the loan id is read back from column 0 whenever a command needs it.
 * ListaPrestamosPeriodo adds the branch, year and month filters and remembers whether the list
 * shows a month or one member's loans.
 */
#include "listaprestamos.h"

#include <algorithm>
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
#include "data/text.h"
#include "dlgprestamogi.h"
#include "dlgprestamogrupal.h"
#include "members/formulario.h"
#include "members/listas.h"
#include "shell/busqueda.h"
#include "shell/controles.h"
#include "shell/help.h"
#include "shell/session.h"

// Both windows are modal, so this returns only after they close and the caller can refresh its
// list straight away.
void AbreVentanaGrupal(wxWindow* padre, VentanaGrupal ventana, int prestamoId) {
  if (ventana == VentanaGrupal::PrestamoGrupal) {
    dlgPrestamoGrupal d(padre, prestamoId);
    d.ShowModal();
  } else {
    dlgPrestamoGI d(padre, prestamoId);
    d.ShowModal();
  }
}

void MuestraErrorLista(wxWindow* ventana, const wxString& texto) {
  wxMessageBox(texto, "Error", wxOK | wxICON_ERROR, ventana);
}

ListaPrestamos::ListaPrestamos(wxWindow* parent, const wxString& titulo)
    : wxDialog(parent, wxID_ANY, titulo, wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER) {}

void ListaPrestamos::Herramienta(wxToolBar* barra, int id, const char* etiqueta, const wxBitmap& imagen,
                                 const char* ayuda) {
  barra->AddTool(id, wxString::FromUTF8(etiqueta), imagen, wxString::FromUTF8(ayuda));
  barra->AddSeparator();
}

wxGrid* ListaPrestamos::CreaGrid(wxWindow* padre, const wxSize& tamano, const std::vector<Columna>& columnas,
                                 bool lineasBlancas) {
  // Kept because Llena formats each result column by the kind declared here; the order must follow
  // the query's columns.
  columnas_ = columnas;
  grid = new wxGrid(padre, wxID_ANY, wxDefaultPosition, tamano);
  grid->CreateGrid(0, static_cast<int>(columnas.size()));
  grid->SetRowLabelSize(0);
  grid->SetColLabelAlignment(wxALIGN_LEFT, wxALIGN_CENTRE);
  grid->SetSelectionMode(wxGrid::wxGridSelectRows);
  if (lineasBlancas) grid->SetGridLineColour(*wxWHITE);
  // wxGrid has a minimum column width by default; lowering it to 0 lets a column be given no width
  // and stay hidden.
  grid->SetColMinimalAcceptableWidth(0);
  grid->EnableEditing(false);
  for (size_t c = 0; c < columnas.size(); ++c) {
    const int col = static_cast<int>(c);
    grid->SetColLabelValue(col, wxString::FromUTF8(columnas[c].titulo));
    // An amount column shows the largest amount whole.
    int ancho = columnas[c].ancho;
    // The test for a positive width keeps a hidden amount column hidden.
    if (columnas[c].tipo == Celda::Importe && ancho > 0) ancho = std::max(ancho, AnchoColumnaImporte(grid));
    grid->SetColSize(col, ancho);
    if (columnas[c].alineacion >= 0) {
      // The grid takes over the attribute, so it is not deleted here. A negative alignment leaves
      // the column with the grid's default.
      auto* attr = new wxGridCellAttr;
      attr->SetAlignment(columnas[c].alineacion, wxALIGN_CENTRE);
      grid->SetColAttr(col, attr);
    }
  }
  grid->Bind(wxEVT_GRID_CELL_LEFT_CLICK, &ListaPrestamos::OnGridCellLeftClick, this);
  Bind(wxEVT_CHAR_HOOK, &ListaPrestamos::OnKeyDown, this);
  return grid;
}

// Call it after CreaGrid, since it uses grid at once. A negative teclaF3 means the window has no
// F3 key.
void ListaPrestamos::Abre(wxWindow* parent, int idActualizar, int idAyuda, int idEditar, int teclaF3) {
  idEditar_ = idEditar;
  Bind(wxEVT_MENU, &ListaPrestamos::OnActualizar, this, idActualizar);
  Bind(wxEVT_MENU, &ListaPrestamos::OnAyuda, this, idAyuda);
  Bind(wxEVT_MENU, &ListaPrestamos::OnEditar, this, idEditar);
  grid->Bind(wxEVT_GRID_CELL_LEFT_DCLICK, &ListaPrestamos::OnGridCellLeftDClick, this);
  // A failed first load is only noted here, so the window is still sized and gets its keys before
  // the message appears over the parent.
  wxString fallo;
  try {
    LlenaGrid();
  } catch (const AppError& e) {
    RollbackTransaction();
    fallo = e.Message();
  }
  // Sizing follows the load because Llena adjusts the column widths to their content.
  RejillaAlAnchoDeColumnas(grid);
  Fit();
  // The fitted size becomes the smallest the user can shrink the window to.
  SetMinSize(GetSize());
  Centre();
  std::vector<wxAcceleratorEntry> teclas(2);
  teclas[0].Set(wxACCEL_NORMAL, WXK_F2, idActualizar);
  teclas[1].Set(wxACCEL_NORMAL, WXK_F1, idAyuda);
  if (teclaF3 >= 0) teclas.emplace_back(wxACCEL_NORMAL, WXK_F3, teclaF3);
  SetAcceleratorTable(wxAcceleratorTable(static_cast<int>(teclas.size()), teclas.data()));
  grid->SetFocus();
  if (!fallo.empty()) MuestraErrorLista(parent, fallo);
}

void ListaPrestamos::Llena(const char* traza, const SqlCall& llamada) {
  TraceLine(traza);
  grid->BeginBatch();
  // The old rows go before the query runs, so a refused query leaves an empty list and not
  // outdated loans.
  if (grid->GetNumberRows() > 0) grid->DeleteRows(0, grid->GetNumberRows());
  // The row it pointed to is gone; -1 makes PrestamoElegidoId return 0 until a row is chosen
  // again.
  renglon = -1;
  grid->ClearSelection();
  // Closed before the query, which can throw; a batch left open would keep the grid from
  // repainting.
  grid->EndBatch();
  const int filas = ExecRead(llamada, Echo::Bare);
  grid->BeginBatch();
  grid->AppendRows(filas);
  // The smaller count wins: with 12 declared columns and 10 returned, 10 are filled and the last
  // two stay blank. It is read while the result still exists.
  const int ncol = std::min<int>(static_cast<int>(columnas_.size()), PQnfields(gResultado));
  for (int r = 0; r < filas; ++r) {
    for (int c = 0; c < ncol; ++c) {
      wxString texto;
      switch (columnas_[c].tipo) {
        case Celda::Texto:
          texto = CellString(r, c);
          break;
        case Celda::Fecha:
          texto = Fecha::DisplayText(Fecha::FromText(CellText(r, c)).dmy);
          break;
        case Celda::Importe:
          texto = FormatAmountText(CellAmount(r, c));
          break;
      }
      grid->SetCellValue(r, c, texto);
    }
  }
  ClearResult();
  grid->EndBatch();
  ColumnasAlContenido(grid);
  grid->ForceRefresh();
}

// Returns 0 when no valid row is chosen, so callers can test for a positive id. Column 0 must
// therefore hold the loan id, even if hidden.
long ListaPrestamos::PrestamoElegidoId() const {
  if (renglon < 0 || renglon >= grid->GetNumberRows()) return 0;
  return static_cast<long>(ParseInteger(ToLatin1(grid->GetCellValue(renglon, 0)).c_str()));
}

wxString ListaPrestamos::CeldaElegida(int col) const {
  if (renglon < 0 || renglon >= grid->GetNumberRows()) return wxString();
  return grid->GetCellValue(renglon, col);
}

// Looks the loan up by id because its row can move between loads. An id of 0 or one no longer
// listed leaves the choice as it was.
void ListaPrestamos::EligePrestamo(long id) {
  if (id <= 0) return;
  for (int r = 0; r < grid->GetNumberRows(); ++r) {
    if (ParseInteger(ToLatin1(grid->GetCellValue(r, 0)).c_str()) != id) continue;
    renglon = r;
    grid->SelectRow(r);
    grid->MakeCellVisible(r, 1);
    return;
  }
}

bool ListaPrestamos::HayElegido(const char* mensaje) {
  if (PrestamoElegidoId() > 0) return true;
  wxMessageBox(mensaje, "Error", wxOK | wxCANCEL | wxICON_ERROR, this);
  return false;
}

long ListaPrestamos::ElegidoTrazado(const char* mensaje) {
  const long id = PrestamoElegidoId();
  // Traced before the check, so an attempt with nothing chosen is recorded too, as 0.
  TraceLine(std::to_string(id));
  return HayElegido(mensaje) ? id : 0;
}

void ListaPrestamos::Refresca(long id) {
  Ejecuta([&] {
    Rellena();
    // Has to follow the reload, because Llena resets renglon.
    EligePrestamo(id);
  });
}

void ListaPrestamos::OnActualizar(wxCommandEvent&) {
  Ejecuta([this] { LlenaGrid(); });
}

void ListaPrestamos::OnNuevoGrupal(wxCommandEvent&) {
  // -1 stands in place of a loan id, as there is no existing loan to open; the 0 below then
  // reloads without choosing a row.
  AbreVentanaGrupal(this, VentanaGrupal::PrestamoGrupal, -1);
  Refresca(0);
}

void ListaPrestamos::OnAyuda(wxCommandEvent&) { ShowHelpSection(52); }

void ListaPrestamos::OnGridCellLeftDClick(wxGridEvent& event) {
  // Set here so that OnEditar, called directly with a made-up event, works on the row that was
  // double-clicked.
  renglon = event.GetRow();
  wxCommandEvent editar(wxEVT_MENU, idEditar_);
  OnEditar(editar);
}

PrestamoElegido ListaPrestamos::Elegido(int sucursalId, int colClave, int colNombre, bool grupal) const {
  PrestamoElegido e;
  e.prestamoId = PrestamoElegidoId();
  e.sucursalId = sucursalId;
  e.grupal = grupal;
  // A negative column means the list does not show that value; it stays empty and Socio leaves it
  // out of the message.
  if (colClave >= 0) e.clave = CeldaElegida(colClave);
  if (colNombre >= 0) e.nombre = CeldaElegida(colNombre);
  return e;
}

void ListaPrestamos::Imprime(const DocumentoPrestamo& documento, int sucursalId, int colClave, int colNombre,
                             bool grupal) {
  if (!HayElegido("Seleccione el registro")) return;
  PrintLoanForm(documento, Elegido(sucursalId, colClave, colNombre, grupal), this);
}

void ListaPrestamos::OnGridCellLeftClick(wxGridEvent& event) {
  // Must come before the traces, which read the id and the cell through renglon.
  renglon = event.GetRow();
  TraceLine(trazaId_ + std::to_string(PrestamoElegidoId()));
  TraceLine("No Prestamo " + ToLatin1(CeldaElegida(2).Left(10)));
  // Lets wxGrid go on with its own handling, such as selecting the row.
  event.Skip();
}

void ListaPrestamos::OnKeyDown(wxKeyEvent& event) {
  if (event.GetKeyCode() == WXK_RETURN || event.GetKeyCode() == WXK_NUMPAD_ENTER) TraceLine("return presionado");
  event.Skip();
}

// ---------------------------------------------------------------- by month or member

void ListaPrestamosPeriodo::CreaFiltro(wxBoxSizer* raiz, bool espacioPeriodo) {
  auto* filtro = new wxStaticBoxSizer(wxHORIZONTAL, this);
  wxWindow* caja = filtro->GetStaticBox();
  auto etiqueta = [&](const char* texto) {
    filtro->Add(new wxStaticText(caja, wxID_ANY, wxString::FromUTF8(texto)), 0, wxALL | wxALIGN_CENTER_VERTICAL, 2);
  };
  etiqueta("Sucursal:");
  cbSucursal = CreaLista(caja, wxID_ANY, 250);
  {
    // The first entry is not a branch; unless a branch bears that very name, SucursalElegida finds
    // no match and returns 0.
    std::vector<wxString> sucursales{"<CONSOLIDADO>"};
    for (const auto& s : gSucursales) sucursales.push_back(s.second.nombre.Wx());
    LlenaLista(cbSucursal, sucursales);
  }
  MuestraEnLista(cbSucursal, gNombreSucursal);
  filtro->Add(cbSucursal, 0, wxALL | wxALIGN_CENTER_VERTICAL, 2);
  filtro->AddSpacer(AnchoCaracteres(2));
  const Fecha hoy = Fecha::Today();
  etiqueta("Ejercicio:");
  txtEjercicio = CampoTexto(caja, 5, 8, 0, &kColorCaptura);
  // ChangeValue sets the text without sending a text event, unlike SetValue.
  txtEjercicio->ChangeValue(wxString::Format("%i", hoy.anio));
  filtro->Add(txtEjercicio, 0, wxALL | wxALIGN_CENTER_VERTICAL, 2);
  if (espacioPeriodo) filtro->AddSpacer(AnchoCaracteres(2));
  etiqueta("Periodo:");
  txtPeriodo = CampoTexto(caja, 3, 5, 0, &kColorCaptura);
  txtPeriodo->ChangeValue(wxString::Format("%i", hoy.mes));
  filtro->Add(txtPeriodo, 0, wxALL | wxALIGN_CENTER_VERTICAL, 2);
  raiz->Add(filtro, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
}

// Matches by name and not by position in the list, returning the key of the first branch with that
// name.
int ListaPrestamosPeriodo::SucursalElegida() const {
  const std::string nombre = ToLatin1(cbSucursal->GetValue());
  for (const auto& s : gSucursales)
    if (nombre == s.second.nombre.c_str()) return s.first;
  return 0;
}

// Repeats whichever view is on screen, so a reload after a member search does not jump back to the
// month.
void ListaPrestamosPeriodo::Rellena() {
  if (porCliente == 1)
    LlenaGridCliente();
  else
    LlenaGrid();
}

void ListaPrestamosPeriodo::OnActualizar(wxCommandEvent& event) {
  // F2 shows the month of the filters again.
  porCliente = 0;
  ListaPrestamos::OnActualizar(event);
}

void ListaPrestamosPeriodo::OnBuscar(wxCommandEvent&) {
  TraceLine("Busca cliente");
  {
    // The inner block destroys the search dialog before the list is loaded.
    dlgBusqueda busqueda(this);
    busqueda.ShowModal();
  }
  const std::string clave = TrimRightCopy(ToLatin1(gClaveCliente).c_str());
  // A key of blanks alone counts as no choice, and the current list and its mode stay untouched.
  if (clave.empty()) return;
  claveCliente = FromLatin1(clave);
  // Set before loading, so later calls to Rellena repeat this member's list.
  porCliente = 1;
  Ejecuta([this] { LlenaGridCliente(); });
}
