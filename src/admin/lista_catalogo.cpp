/*
 * Runs a catalogue window whose content and actions come from the callbacks in def_. Toolbar and
 * grid events settle on a row, hand its column 0 text to a callback, and refill the table through
 * FillGrid. filaElegida is the state they share: clicks set it, each fill resets it, and Elegida
 * checks it against the current row count before use. Database errors stop at this window, with a
 * rollback and a message.
 */
#include "lista_catalogo.h"

#include <wx/accel.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/toolbar.h>

#include "data/db.h"
#include "data/text.h"
#include "members/iconos_expedientes.h"
#include "shell/controles.h"
#include "shell/help.h"
#include "shell/iconos.h"
#include "table/table_control.h"

// The base class reads the title before definicion is moved into def_, because bases are
// initialised first; the body must use def_ only.
ListaCatalogo::ListaCatalogo(wxWindow* parent, DefinicionLista definicion)
    : wxDialog(parent, wxID_ANY, definicion.titulo, wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER),
      def_(std::move(definicion)) {
  auto* raiz = new wxBoxSizer(wxVERTICAL);
  wxToolBar* barra = CreaBarra(this);
  barra->AddTool(kIdNuevo, "Nuevo", HerramientaNuevo(), "Nuevo");
  barra->AddSeparator();
  barra->AddTool(kIdEditar, "Editar", IconoEditar(), "Editar");
  if (def_.elimina) {
    barra->AddSeparator();
    barra->AddTool(kIdEliminar, "Eliminar", HerramientaBorrar(), "Eliminar");
  }
  if (def_.log) {
    barra->AddSeparator();
    barra->AddTool(kIdLog, "Log Accesos", HerramientaBuscar(), "Bitacora de Accesos");
  }
  barra->Realize();
  raiz->Add(barra, 0, wxEXPAND);
  grid = new TableControl(this, wxID_ANY, def_.tamano, def_.columnas);
  grid->EnableEditing(false);
  grid->SetGridLineColour(*wxWHITE);
  raiz->Add(grid, 1, wxEXPAND);
  SetSizer(raiz);
  // Filled before the window is fitted to the screen, so the rows are already in place when it is
  // sized.
  FillGrid();
  AjustaAPantalla(this);

  wxAcceleratorEntry teclas[1];
  teclas[0].Set(wxACCEL_NORMAL, WXK_F1, kIdAyuda);
  SetAcceleratorTable(wxAcceleratorTable(1, teclas));
  Bind(wxEVT_MENU, &ListaCatalogo::OnNuevo, this, kIdNuevo);
  Bind(wxEVT_MENU, &ListaCatalogo::OnEditar, this, kIdEditar);
  Bind(wxEVT_MENU, &ListaCatalogo::OnEliminar, this, kIdEliminar);
  Bind(wxEVT_MENU, &ListaCatalogo::OnLogAccesos, this, kIdLog);
  Bind(wxEVT_MENU, [this](wxCommandEvent&) { ShowHelpSection(def_.ayuda); }, kIdAyuda);
  grid->Bind(wxEVT_GRID_CELL_LEFT_CLICK, &ListaCatalogo::OnGridCellLeftClick, this);
  grid->Bind(wxEVT_GRID_CELL_LEFT_DCLICK, &ListaCatalogo::OnGridCellLeftDClick, this);
  grid->SetFocus();
}

ListaCatalogo::~ListaCatalogo() = default;

// A failed reload is reported but does not stop the fill: the rows are then built from whatever
// the cache holds.
void ListaCatalogo::FillGrid() {
  TraceLine("Llena Grid");
  try {
    if (def_.recarga) def_.recarga();
  } catch (const AppError& e) {
    RollbackTransaction();
    wxMessageBox(e.Message(), "Error", wxOK | wxICON_ERROR, this);
  }
  TableModel& modelo = grid->Model();
  modelo.Empty();
  for (const wxArrayString& fila : def_.filas()) modelo.AddRow(fila);
  // Row numbers may have shifted with the new content, so an old choice could point at a different
  // entry.
  filaElegida = -1;
  grid->ClearSelection();
  grid->ForceRefresh();
}

int ListaCatalogo::Elegida() const {
  return filaElegida >= 0 && filaElegida < grid->Model().RowCount() ? filaElegida : -1;
}

// Serves both new and existing entries: -1 goes to the editor with an empty key. The table is
// refilled however the editor ends, even after an error, so the choice is lost each time.
void ListaCatalogo::Edita(int fila) {
  const wxString clave = fila >= 0 ? grid->Model().Text(fila, 0) : wxString();
  try {
    def_.edita(this, fila, clave);
  } catch (const AppError& e) {
    RollbackTransaction();
    wxMessageBox(e.Message(), "Error", wxOK | wxICON_ERROR, this);
  }
  FillGrid();
}

void ListaCatalogo::OnNuevo(wxCommandEvent&) { Edita(-1); }

void ListaCatalogo::OnEditar(wxCommandEvent&) {
  TraceLine("Renglon " + std::to_string(filaElegida));
  const int fila = Elegida();
  if (fila < 0) {
    wxMessageBox("Seleccione el registro a Editar", "Error", wxCANCEL | wxICON_ERROR);
    return;
  }
  Edita(fila);
}

void ListaCatalogo::OnGridCellLeftClick(wxGridEvent& event) {
  filaElegida = event.GetRow();
  // Lets the grid go on with its own handling of the click, such as moving the cursor.
  event.Skip();
}

void ListaCatalogo::OnGridCellLeftDClick(wxGridEvent& event) {
  filaElegida = event.GetRow();
  const int fila = Elegida();
  if (fila >= 0) Edita(fila);
}

void ListaCatalogo::OnEliminar(wxCommandEvent&) {
  // The handler is bound even when the tool was not added, so the callback may be null here.
  if (!def_.elimina) return;
  const int fila = Elegida();
  if (fila < 0) return;
  // The key is taken once, so the question and the deletion name the same entry.
  const wxString clave = grid->Model().Text(fila, 0);
  TraceLine("Eliminar registro " + ToLatin1(clave));
  // No is the default button, so a hasty Enter deletes nothing.
  if (wxMessageBox(def_.pregunta(clave), "Eliminar", wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION, this) != wxYES)
    return;
  TraceLine("Eliminando");
  try {
    def_.elimina(clave);
  } catch (const AppError& e) {
    RollbackTransaction();
    wxMessageBox(e.Message(), "Error", wxCANCEL | wxICON_ERROR);
    // Leaves without a refill, which keeps the row chosen for another try.
    return;
  }
  FillGrid();
}

void ListaCatalogo::OnLogAccesos(wxCommandEvent&) {
  if (!def_.log) return;
  const int fila = Elegida();
  if (fila < 0) return;
  const wxString clave = grid->Model().Text(fila, 0);
  TraceLine("Consultando el usuario--> " + ToLatin1(clave));
  def_.log(this, clave);
}
