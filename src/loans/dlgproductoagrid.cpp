#include "dlgproductoagrid.h"

#include <wx/accel.h>
#include <wx/grid.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/toolbar.h>

#include "data/catalogues.h"
#include "data/db.h"
#include "data/text.h"
#include "dlgproductoa.h"
#include "members/iconos_expedientes.h"
#include "shell/controles.h"
#include "shell/help.h"
#include "shell/iconos.h"

namespace {

wxString U(const char* utf8) { return wxString::FromUTF8(utf8); }

enum { kColProducto = 0, kColDescripcion, kColEstatus };

}  // namespace

dlgProductoaGrid::dlgProductoaGrid(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Productos de prestamos", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER) {
  auto* raiz = new wxBoxSizer(wxVERTICAL);
  barra = CreaBarra(this);
  barra->AddTool(kIdNuevo, "Nuevo", HerramientaNuevo(), "Nuevo");
  barra->AddSeparator();
  barra->AddTool(kIdEditar, "Editar", IconoEditar(), "Editar");
  barra->AddSeparator();
  barra->AddTool(kIdEliminar, "Eliminar", HerramientaBorrar(), "Eliminar");
  barra->Realize();
  raiz->Add(barra, 0, wxEXPAND);

  grid = new wxGrid(this, wxID_ANY, wxDefaultPosition, wxSize(680, 400));
  grid->CreateGrid(0, 3);
  grid->SetRowLabelSize(0);
  grid->SetColLabelAlignment(wxALIGN_LEFT, wxALIGN_CENTRE);
  grid->SetSelectionMode(wxGrid::wxGridSelectRows);
  grid->SetGridLineColour(*wxWHITE);
  grid->EnableEditing(false);
  grid->SetColLabelValue(kColProducto, "Producto");
  grid->SetColSize(kColProducto, 100);
  grid->SetColLabelValue(kColDescripcion, U("Descripción"));
  grid->SetColSize(kColDescripcion, 450);
  grid->SetColLabelValue(kColEstatus, "Estatus");
  grid->SetColSize(kColEstatus, 100);
  raiz->Add(grid, 1, wxEXPAND);
  SetSizer(raiz);
  LlenaGrid();
  Fit();
  SetMinSize(GetSize());
  Centre();

  wxAcceleratorEntry teclas[1];
  teclas[0].Set(wxACCEL_NORMAL, WXK_F1, kIdAyuda);
  SetAcceleratorTable(wxAcceleratorTable(1, teclas));
  Bind(wxEVT_MENU, &dlgProductoaGrid::OnNuevo, this, kIdNuevo);
  Bind(wxEVT_MENU, &dlgProductoaGrid::OnEditar, this, kIdEditar);
  Bind(wxEVT_MENU, &dlgProductoaGrid::OnEliminar, this, kIdEliminar);
  Bind(wxEVT_MENU, &dlgProductoaGrid::OnAyuda, this, kIdAyuda);
  grid->Bind(wxEVT_GRID_CELL_LEFT_CLICK, &dlgProductoaGrid::OnGridCellLeftClick, this);
  grid->Bind(wxEVT_GRID_CELL_LEFT_DCLICK, &dlgProductoaGrid::OnGridCellLeftDClick, this);
  Bind(wxEVT_CHAR_HOOK, &dlgProductoaGrid::OnKeyDown, this);
  grid->SetFocus();
}

void dlgProductoaGrid::LlenaGrid() {
  TraceLine("Llena Grid");
  grid->BeginBatch();
  if (grid->GetNumberRows() > 0) grid->DeleteRows(0, grid->GetNumberRows());
  fila = -1;
  grid->ClearSelection();
  grid->AppendRows(static_cast<int>(gProductosa.size()));
  int i = 0;
  for (const auto& e : gProductosa) {
    grid->SetCellValue(i, kColProducto, e.second.clave.Wx());
    grid->SetCellValue(i, kColDescripcion, e.second.descripcion.Wx());
    grid->SetCellValue(i, kColEstatus, e.second.activo ? "ACTIVO" : "BAJA");
    ++i;
  }
  grid->EndBatch();
  grid->ForceRefresh();
}

std::string dlgProductoaGrid::ProductoElegido() const {
  if (fila < 0 || fila >= grid->GetNumberRows()) return std::string();
  return ToLatin1(grid->GetCellValue(fila, kColProducto));
}

void dlgProductoaGrid::AbreEditor(const std::string& clave) {
  // The editor takes the product's position in the cache's key order.
  int posicion = -1;
  if (!clave.empty()) {
    auto it = gProductosa.find(clave);
    if (it == gProductosa.end()) {
      wxMessageBox(wxString::Format("No existe el producto %s", FromLatin1(clave)), "Error", wxOK | wxICON_ERROR,
                   this);
      LlenaGrid();
      return;
    }
    posicion = static_cast<int>(std::distance(gProductosa.begin(), it));
  }
  {
    dlgProductoa d(this, posicion);
    d.ShowModal();
  }
  LlenaGrid();
}

void dlgProductoaGrid::OnNuevo(wxCommandEvent&) { AbreEditor(std::string()); }

void dlgProductoaGrid::OnEditar(wxCommandEvent&) {
  TraceLine(std::to_string(fila));
  const std::string clave = ProductoElegido();
  if (clave.empty()) {
    wxMessageBox("Seleccione el registro a Editar", "Error", wxOK | wxCANCEL | wxICON_ERROR, this);
    return;
  }
  AbreEditor(clave);
}

void dlgProductoaGrid::OnGridCellLeftDClick(wxGridEvent& event) {
  fila = event.GetRow();
  const std::string clave = ProductoElegido();
  if (!clave.empty()) AbreEditor(clave);
}

void dlgProductoaGrid::OnEliminar(wxCommandEvent&) {
  const std::string clave = ProductoElegido();
  if (clave.empty()) return;
  TraceLine("Eliminando la productoa--> " + clave);
  if (wxMessageBox(wxString::Format("Esta Usted Seguro de Eliminar el Producto %s", FromLatin1(clave)), "Eliminar",
                   wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION, this) != wxYES)
    return;
  TraceLine("Eliminando productoa ");
  try {
    Productoa::Delete(clave);
  } catch (const AppError& e) {
    RollbackTransaction();
    wxMessageBox(e.Message(), "Error", wxOK | wxICON_ERROR, this);
    return;
  }
  auto it = gProductosa.find(clave);
  if (it != gProductosa.end()) {
    TraceLine("Eliminando el Productoa " + clave);
    gProductosa.erase(it);
    TraceLine("borre de map ok");
    --gTotalesCatalogo[kTotalProductosA];
  }
  LlenaGrid();
}

void dlgProductoaGrid::OnAyuda(wxCommandEvent&) { ShowHelpSection(51); }

void dlgProductoaGrid::OnGridCellLeftClick(wxGridEvent& event) {
  fila = event.GetRow();
  event.Skip();
}

void dlgProductoaGrid::OnKeyDown(wxKeyEvent& event) {
  if (event.GetKeyCode() == WXK_RETURN || event.GetKeyCode() == WXK_NUMPAD_ENTER) TraceLine("return presionado");
  event.Skip();
}
