/*
 * Lists in a two-column grid the user and client address of the server sessions on the database
 * named by gBD. The constructor builds the window and fills it once through FillGrid, and the
 * toolbar button runs the same method again, replacing the whole table.
 */
#include "dlgconexionesactivasgrid.h"

#include <wx/accel.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/toolbar.h>

#include "data/db.h"
#include "data/text.h"
#include "shell/controles.h"
#include "shell/help.h"
#include "shell/iconos.h"
#include "shell/session.h"
#include "table/table_control.h"

dlgConexionesActivasGrid::dlgConexionesActivasGrid(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Conexiones activas", wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER) {
  auto* raiz = new wxBoxSizer(wxVERTICAL);
  wxToolBar* barra = CreaBarra(this);
  barra->AddTool(kIdActualizar, "Actualizar", HerramientaActualizar(), "Actualizar");
  barra->AddSeparator();
  barra->Realize();
  raiz->Add(barra, 0, wxEXPAND);
  grid = new TableControl(this, wxID_ANY, wxSize(600, 400),
                          {TableColumn("Usuario", 200), TableColumn("Direccion IP", 290)});
  grid->EnableEditing(false);
  grid->SetGridLineColour(*wxWHITE);
  raiz->Add(grid, 1, wxEXPAND);
  SetSizer(raiz);
  // Needs the grid created above; if the query fails here, its message box appears before the
  // dialog itself does.
  FillGrid();
  AjustaAPantalla(this);
  wxAcceleratorEntry teclas[1];
  teclas[0].Set(wxACCEL_NORMAL, WXK_F1, kIdAyuda);
  SetAcceleratorTable(wxAcceleratorTable(1, teclas));
  // Toolbar clicks and accelerator keys both arrive as menu events, so one kind of binding serves
  // the button and F1.
  Bind(wxEVT_MENU, &dlgConexionesActivasGrid::OnActualizar, this, kIdActualizar);
  Bind(wxEVT_MENU, [](wxCommandEvent&) { ShowHelpSection(14); }, kIdAyuda);
  grid->SetFocus();
}

dlgConexionesActivasGrid::~dlgConexionesActivasGrid() = default;

void dlgConexionesActivasGrid::FillGrid() {
  TraceLine("Llena Grid");
  TableModel& modelo = grid->Model();
  modelo.Empty();
  try {
    ExecRead(Sql("select usename, client_addr from pg_stat_activity where datname='%s';", gBD), Echo::Bare);
    // Load reads the shared result, so it has to come before ClearResult.
    modelo.Load(gResultado);
    ClearResult();
  } catch (const AppError& e) {
    ClearResult();
    modelo.Empty();
    // After a failed statement PostgreSQL refuses further commands in an open transaction until it
    // is rolled back.
    RollbackTransaction();
    wxMessageBox(e.Message(), "Error", wxOK | wxICON_ERROR, this);
  }
  grid->ForceRefresh();
}

void dlgConexionesActivasGrid::OnActualizar(wxCommandEvent&) {
  FillGrid();
  TraceLine("Actualizando conexiones activas");
}
