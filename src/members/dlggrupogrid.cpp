/*
 * Lists the groups in a read-and-choose grid and opens the editor for one of them. Two paths fill
 * the rows: LlenaGrid reloads the cache and shows all of it, while OnBuscar shows the groups found
 * for a member without touching the cache. Both empty the grid through Vacia, which also drops the
 * chosen row. Clicks record a row number, and GrupoElegido turns it into a group id when a command
 * needs one. Closing the editor always leads back to a full reload.
 */
#include "dlggrupogrid.h"

#include <vector>
#include <wx/grid.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/toolbar.h>

#include "data/catalogues.h"
#include "data/db.h"
#include "data/text.h"
#include "dlggrupo.h"
#include "iconos_expedientes.h"
#include "shell/busqueda.h"
#include "shell/controles.h"
#include "shell/help.h"
#include "shell/iconos.h"
#include "shell/session.h"

dlgGrupoGrid::dlgGrupoGrid(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Grupos", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER) {
  auto* raiz = new wxBoxSizer(wxVERTICAL);
  barra = CreaBarra(this);
  barra->AddTool(kIdBuscar, "F3-Buscar", HerramientaBuscar(), "F3-Buscar");
  barra->AddSeparator();
  barra->AddTool(kIdNuevo, "Nuevo", HerramientaNuevo(), "Nuevo");
  barra->AddSeparator();
  barra->AddTool(kIdEditar, "Editar", IconoEditar(), "Editar");
  barra->Realize();
  raiz->Add(barra, 0, wxEXPAND);

  grid = CreaGridLista(this, wxSize(530, 300), {{"No.", 100}, {"Nombre", 300}, {"Integrantes", 100}});
  auto* centrado = new wxGridCellAttr;
  centrado->SetAlignment(wxALIGN_CENTRE, wxALIGN_CENTRE);
  grid->SetColAttr(kColId, centrado);
  // SetColAttr takes over one reference to the attribute. It is shared by two columns, so a second
  // reference is added; without it the attribute would be released twice.
  centrado->IncRef();
  grid->SetColAttr(kColIntegrantes, centrado);
  raiz->Add(grid, 1, wxEXPAND);
  SetSizer(raiz);
  // Called before Fit, and before the dialog is visible, which is why LlenaGrid may have to show
  // its error over the parent.
  LlenaGrid();
  Fit();
  SetMinSize(GetSize());
  Centre();

  AyudaConF1(this, kIdAyuda);
  Bind(wxEVT_MENU, &dlgGrupoGrid::OnBuscar, this, kIdBuscar);
  Bind(wxEVT_MENU, &dlgGrupoGrid::OnNuevo, this, kIdNuevo);
  Bind(wxEVT_MENU, &dlgGrupoGrid::OnEditar, this, kIdEditar);
  Bind(wxEVT_MENU, &dlgGrupoGrid::OnAyuda, this, kIdAyuda);
  grid->Bind(wxEVT_GRID_CELL_LEFT_CLICK, &dlgGrupoGrid::OnGridCellLeftClick, this);
  grid->Bind(wxEVT_GRID_CELL_LEFT_DCLICK, &dlgGrupoGrid::OnGridCellDClick, this);
  // A char hook reaches the dialog before the focused grid handles the key.
  Bind(wxEVT_CHAR_HOOK, &dlgGrupoGrid::OnKeyDown, this);
  grid->SetFocus();
}

void dlgGrupoGrid::Vacia() {
  VaciaGridLista(grid);
  // The number refers to the old rows and would otherwise point at a different group after a
  // refill.
  filaSeleccionada = -1;
}

void dlgGrupoGrid::AgregaFila(const Grupo& g) {
  // The count before appending is the index of the new row: with 3 rows present, the new one is
  // row 3.
  const int r = grid->GetNumberRows();
  grid->AppendRows(1);
  grid->SetCellValue(r, kColId, wxString::Format("%d", g.grupoid));
  grid->SetCellValue(r, kColNombre, g.nombre.Wx());
  grid->SetCellValue(r, kColIntegrantes, wxString::Format("%d", g.nointegrantes));
}

void dlgGrupoGrid::LlenaGrid() {
  TraceLine("Llena Grid");
  // The loader reports a failed call in gCatalogosFallidos and leaves the
  // cache empty: the groups shown before are kept, cache and rows.
  const auto grupos = gGrupos;
  const auto porNombre = gGruposPorNombre;
  const int total = gTotalesCatalogo[kTotalGrupos];
  // A failed load is noticed by the list growing. If it held 2 entries before and 3 after, this
  // load failed and the last entry is its message; earlier failures are not reported again.
  const size_t fallidos = gCatalogosFallidos.size();
  wxString fallo;
  try {
    LoadGrupos();
    if (gCatalogosFallidos.size() > fallidos) fallo = gCatalogosFallidos.back();
  } catch (const AppError& e) {
    RollbackTransaction();
    fallo = e.Message();
  }
  if (!fallo.empty()) {
    // The map, the name index and the total are put back together, so they keep describing the
    // same set of groups.
    gGrupos = grupos;
    gGruposPorNombre = porNombre;
    gTotalesCatalogo[kTotalGrupos] = total;
    wxMessageBox(fallo, "Error", wxOK | wxICON_ERROR, IsShown() ? this : GetParent());
    return;
  }
  // Batch mode holds back repainting until all rows are in.
  grid->BeginBatch();
  Vacia();
  for (const auto& e : gGrupos) AgregaFila(e.second);
  grid->EndBatch();
  grid->ForceRefresh();
}

int dlgGrupoGrid::GrupoElegido() const {
  // Covers both no choice (-1) and a number beyond the last row. A cell that holds no number also
  // gives 0, which callers treat as no group.
  if (filaSeleccionada < 0 || filaSeleccionada >= grid->GetNumberRows()) return 0;
  long id = 0;
  if (!grid->GetCellValue(filaSeleccionada, kColId).ToLong(&id)) return 0;
  return static_cast<int>(id);
}

void dlgGrupoGrid::AbreEditor(int grupoId) {
  {
    dlgGrupo d(this, grupoId);
    d.ShowModal();
  }
  // Runs whether or not the editor saved. It also ends a search, since the full list replaces the
  // rows found.
  LlenaGrid();
}

void dlgGrupoGrid::OnNuevo(wxCommandEvent&) { AbreEditor(-1); }

void dlgGrupoGrid::OnEditar(wxCommandEvent&) {
  TraceLine(std::to_string(filaSeleccionada));
  const int id = GrupoElegido();
  if (id < 1) {
    wxMessageBox("Seleccione el registro a Editar", "Error", wxOK | wxCANCEL | wxICON_ERROR, this);
    return;
  }
  AbreEditor(id);
}

// Sets the row itself, so it does not depend on an earlier single click. The event is not skipped,
// so the grid's own double-click handling does not follow.
void dlgGrupoGrid::OnGridCellDClick(wxGridEvent& event) {
  filaSeleccionada = event.GetRow();
  const int id = GrupoElegido();
  if (id > 0) AbreEditor(id);
}

void dlgGrupoGrid::OnBuscar(wxCommandEvent&) {
  TraceLine("Busca cliente");
  {
    dlgBusqueda busqueda(this);
    busqueda.ShowModal();
  }
  // The member's "Grupo" text names the group; names may repeat, so every
  // group of that name is shown.
  std::vector<Grupo> hallados;
  try {
    const int filas = ExecRead(Sql("SELECT * from sgrupobusqueda('%s');", gGrupoCliente), Echo::Bare);
    std::vector<int> ids;
    // The ids are copied out and the shared result cleared before LoadById makes its own reads.
    for (int r = 0; r < filas; ++r) ids.push_back(CellInt(r, 0));
    ClearResult();
    for (int id : ids) {
      Grupo g;
      g.grupoid = id;
      g.LoadById();
      // An id whose group cannot be found any more is left out.
      if (!g.isNew) hallados.push_back(g);
    }
  } catch (const AppError& e) {
    RollbackTransaction();
    wxMessageBox(e.Message(), "Error", wxOK | wxICON_ERROR, this);
    return;
  }
  // With nothing found, the rows and the chosen row stay as they were.
  if (hallados.empty()) return;
  grid->BeginBatch();
  Vacia();
  for (const Grupo& g : hallados) AgregaFila(g);
  grid->EndBatch();
  grid->ForceRefresh();
}

void dlgGrupoGrid::OnAyuda(wxCommandEvent&) { ShowHelpSection(22); }

void dlgGrupoGrid::OnGridCellLeftClick(wxGridEvent& event) {
  filaSeleccionada = event.GetRow();
  // Lets the grid go on to move its cursor to the clicked cell.
  event.Skip();
}

void dlgGrupoGrid::OnKeyDown(wxKeyEvent& event) {
  if (event.GetKeyCode() == WXK_RETURN || event.GetKeyCode() == WXK_NUMPAD_ENTER) TraceLine("return presionado");
  // Without this the hook would swallow the keys and the grid could not be used from the keyboard.
  event.Skip();
}
