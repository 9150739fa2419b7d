#include "dlgproductopgrid.h"

#include <iterator>
#include <wx/accel.h>
#include <wx/grid.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/toolbar.h>

#include "data/catalogues.h"
#include "data/db.h"
#include "data/records/productop.h"
#include "data/text.h"
#include "dlgproductop.h"
#include "members/formulario.h"
#include "members/iconos_expedientes.h"
#include "shell/controles.h"
#include "shell/help.h"
#include "shell/iconos.h"

namespace {

wxString U(const char* utf8) { return wxString::FromUTF8(utf8); }

}  // namespace

dlgProductopGrid::dlgProductopGrid(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, U("Productos de captación"), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER) {
  auto* raiz = new wxBoxSizer(wxVERTICAL);
  barra = CreaBarra(this);
  barra->AddTool(kIdNuevo, "Nuevo", HerramientaNuevo(), "Nuevo");
  barra->AddTool(kIdEditar, "Editar", IconoEditar(), "Editar");
  barra->AddTool(kIdEliminar, "Eliminar", HerramientaBorrar(), "Eliminar");
  barra->Realize();
  raiz->Add(barra, 0, wxEXPAND);

  grid = new wxGrid(this, wxID_ANY, wxDefaultPosition, wxSize(730, 400));
  grid->CreateGrid(0, 4);
  grid->SetRowLabelSize(0);
  grid->SetColLabelAlignment(wxALIGN_LEFT, wxALIGN_CENTRE);
  grid->SetSelectionMode(wxGrid::wxGridSelectRows);
  grid->SetGridLineColour(*wxWHITE);
  grid->EnableEditing(false);
  const struct {
    const char* titulo;
    int ancho;
  } columnas[] = {{"Producto", 100}, {"Clasificación", 200}, {"Descripción", 300}, {"Estatus", 100}};
  for (int c = 0; c < 4; ++c) {
    grid->SetColLabelValue(c, U(columnas[c].titulo));
    grid->SetColSize(c, columnas[c].ancho);
  }
  raiz->Add(grid, 1, wxEXPAND);
  SetSizer(raiz);
  Fit();
  SetMinSize(GetSize());
  Centre();

  wxAcceleratorEntry teclas[1];
  teclas[0].Set(wxACCEL_NORMAL, WXK_F1, kIdAyuda);
  SetAcceleratorTable(wxAcceleratorTable(1, teclas));
  Bind(wxEVT_MENU, &dlgProductopGrid::OnNuevo, this, kIdNuevo);
  Bind(wxEVT_MENU, &dlgProductopGrid::OnEditar, this, kIdEditar);
  Bind(wxEVT_MENU, &dlgProductopGrid::OnEliminar, this, kIdEliminar);
  Bind(wxEVT_MENU, &dlgProductopGrid::OnAyuda, this, kIdAyuda);
  grid->Bind(wxEVT_GRID_CELL_LEFT_CLICK, &dlgProductopGrid::OnGridCellLeftClick, this);
  grid->Bind(wxEVT_GRID_CELL_LEFT_DCLICK, &dlgProductopGrid::OnCellDoubleClick, this);
  Bind(wxEVT_CHAR_HOOK, &dlgProductopGrid::OnKeyDown, this);
  FillGrid();
  grid->SetFocus();
}

void dlgProductopGrid::FillGrid() {
  const size_t antes = gCatalogosFallidos.size();
  LoadProductosP();
  const bool fallo = gCatalogosFallidos.size() > antes;
  PintaGrid();
  if (fallo)
    wxMessageBox(U("No se pudo leer la lista de productos:\n") + gCatalogosFallidos.back(), "Error",
                 wxOK | wxICON_ERROR, this);
}

void dlgProductopGrid::PintaGrid() {
  TraceLine("Llena Grid");
  grid->BeginBatch();
  if (grid->GetNumberRows() > 0) grid->DeleteRows(0, grid->GetNumberRows());
  fila = -1;
  grid->ClearSelection();
  grid->AppendRows(static_cast<int>(gProductosp.size()));
  int i = 0;
  for (const auto& e : gProductosp) {
    const Productop& p = e.second;
    grid->SetCellValue(i, kColProducto, p.clave.Wx());
    TraceLine("ClasificacionProductoID == " + std::to_string(p.clasificacionproductoid));
    grid->SetCellValue(i, kColClasificacion, Descripcion(gClasificacionesProducto, p.clasificacionproductoid));
    grid->SetCellValue(i, kColDescripcion, p.descripcion.Wx());
    grid->SetCellValue(i, kColEstatus, p.activo ? "ACTIVO" : "BAJA");
    ++i;
  }
  grid->EndBatch();
  grid->ForceRefresh();
}

std::string dlgProductopGrid::ProductoElegido() const {
  if (fila < 0 || fila >= grid->GetNumberRows()) return std::string();
  return ToLatin1(grid->GetCellValue(fila, kColProducto));
}

void dlgProductopGrid::AbreEditor(const std::string& clave) {
  // The editor takes the product's position in the cache's key order.
  int posicion = -1;
  if (!clave.empty()) {
    auto it = gProductosp.find(clave);
    if (it == gProductosp.end()) {
      wxMessageBox(wxString::Format("No existe el producto %s", FromLatin1(clave)), "Error", wxOK | wxICON_ERROR,
                   this);
      FillGrid();
      return;
    }
    posicion = static_cast<int>(std::distance(gProductosp.begin(), it));
  }
  {
    dlgProductop d(this, posicion);
    d.ShowModal();
  }
  FillGrid();
}

void dlgProductopGrid::OnNuevo(wxCommandEvent&) { AbreEditor(std::string()); }

void dlgProductopGrid::OnEditar(wxCommandEvent&) {
  TraceLine(std::to_string(fila));
  const std::string clave = ProductoElegido();
  if (clave.empty()) {
    wxMessageBox("Seleccione el registro a Editar", "Error", wxOK | wxCANCEL | wxICON_ERROR, this);
    return;
  }
  AbreEditor(clave);
}

void dlgProductopGrid::OnCellDoubleClick(wxGridEvent& event) {
  fila = event.GetRow();
  const std::string clave = ProductoElegido();
  if (!clave.empty()) AbreEditor(clave);
}

void dlgProductopGrid::OnEliminar(wxCommandEvent&) {
  const std::string clave = ProductoElegido();
  if (clave.empty()) return;
  TraceLine("Eliminando la productop--> " + clave);
  wxString nombre = FromLatin1(clave);
  auto it = gProductosp.find(clave);
  if (it != gProductosp.end()) nombre += " " + it->second.descripcion.Wx();
  if (wxMessageBox(wxString::Format("Esta Usted Seguro de Eliminar el Producto %s", nombre), "Eliminar",
                   wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION, this) != wxYES)
    return;
  TraceLine("Eliminando productop ");
  try {
    Productop::Delete(clave);
  } catch (const AppError& e) {
    RollbackTransaction();
    wxMessageBox(e.Message(), "Error", wxOK | wxCANCEL | wxICON_ERROR, this);
    return;
  }
  it = gProductosp.find(clave);
  if (it != gProductosp.end()) {
    TraceLine("Eliminando el Productop " + clave);
    gProductosp.erase(it);
    TraceLine("borre de map ok");
    --gTotalesCatalogo[kTotalProductosP];
  }
  PintaGrid();
}

void dlgProductopGrid::OnAyuda(wxCommandEvent&) { ShowHelpSection(31); }

void dlgProductopGrid::OnGridCellLeftClick(wxGridEvent& event) {
  fila = event.GetRow();
  event.Skip();
}

void dlgProductopGrid::OnKeyDown(wxKeyEvent& event) {
  if (event.GetKeyCode() == WXK_RETURN || event.GetKeyCode() == WXK_NUMPAD_ENTER) TraceLine("return presionado");
  event.Skip();
}
