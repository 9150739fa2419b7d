/*
 * Browses the address catalogue in one window with two modes, fixed by the constructor's flag: the
 * colonies of a municipality, or the municipalities of a state. The boxes set estadoId and
 * municipioId, FillGrid queries with the one its mode needs, and the editor is opened with the id
 * kept in the first grid column. filaElegida holds the clicked row and goes back to -1 when the
 * table is emptied, so a row of an earlier list is not edited by mistake. Once an editor closes,
 * the list is queried again.
 */
#include "dlggcolonias.h"

#include <wx/accel.h>
#include <wx/msgdlg.h>
#include <wx/odcombo.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/toolbar.h>

#include "data/catalogues.h"
#include "data/db.h"
#include "data/text.h"
#include "dlgcolonia.h"
#include "members/formulario.h"
#include "members/iconos_expedientes.h"
#include "shell/controles.h"
#include "shell/help.h"
#include "shell/iconos.h"
#include "table/table_control.h"

ListaDirecciones::ListaDirecciones(wxWindow* parent, bool colonias)
    : wxDialog(parent, wxID_ANY, colonias ? "Colonias" : "Municipios", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      colonias_(colonias) {
  const wxString que = colonias ? "Colonia" : "Municipio";
  auto* raiz = new wxBoxSizer(wxVERTICAL);
  wxToolBar* barra = CreaBarra(this);
  barra->AddTool(kIdActualizar, " F2-Actualizar", HerramientaActualizar(), "Actualizar");
  barra->AddSeparator();
  barra->AddTool(kIdNuevo, " Nuevo", HerramientaNuevo(), "Agregar " + que);
  barra->AddSeparator();
  barra->AddTool(kIdEditar, " Editar", IconoEditar(), "Editar " + que);
  barra->AddSeparator();
  barra->Realize();
  raiz->Add(barra, 0, wxEXPAND);

  auto* caja = new wxStaticBoxSizer(wxVERTICAL, this);
  wxWindow* marco = caja->GetStaticBox();
  auto* celdas = new wxFlexGridSizer(2, 2, 2);
  if (colonias) {
    celdas->Add(new wxStaticText(marco, wxID_ANY, "Municipio:"), 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
    cbMunicipio = CreaLista(marco, kIdMunicipio, 400);
    celdas->Add(cbMunicipio, 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
  }
  celdas->Add(new wxStaticText(marco, wxID_ANY, "Estado :"), 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
  cbEstado = CreaLista(marco, kIdEstado, 300);
  celdas->Add(cbEstado, 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
  caja->Add(celdas, 0, wxALL, 2);
  raiz->Add(caja, 0, wxEXPAND | wxALL, 5);

  // Width -1 hides the id column, but its cells are still what OnEditar reads.
  TableColumn id("", -1), nombre(colonias ? "Nombre Colonia" : "Nombre Municipio", colonias ? 500 : 400);
  grid = new TableControl(this, wxID_ANY, colonias ? wxSize(530, 400) : wxSize(430, 400), {id, nombre});
  grid->EnableEditing(false);
  grid->SetGridLineColour(*wxWHITE);
  raiz->Add(grid, 1, wxEXPAND);
  SetSizer(raiz);
  // The names go in the order of gEstados, because OnEstadoSelected finds the state again by its
  // position in the list.
  LlenaLista(cbEstado, Textos(gEstados, [](const Estado& e) { return e.nombre.c_str(); }));
  if (cbMunicipio) VaciaLista(cbMunicipio);
  AjustaAPantalla(this);

  wxAcceleratorEntry teclas[2];
  teclas[0].Set(wxACCEL_NORMAL, WXK_F1, kIdAyuda);
  teclas[1].Set(wxACCEL_NORMAL, WXK_F2, kIdActualizar);
  SetAcceleratorTable(wxAcceleratorTable(2, teclas));
  Bind(wxEVT_MENU, &ListaDirecciones::OnActualizar, this, kIdActualizar);
  Bind(wxEVT_MENU, &ListaDirecciones::OnNuevo, this, kIdNuevo);
  Bind(wxEVT_MENU, &ListaDirecciones::OnEditar, this, kIdEditar);
  Bind(wxEVT_MENU, [](wxCommandEvent&) { ShowHelpSection(42); }, kIdAyuda);
  Bind(wxEVT_COMBOBOX, &ListaDirecciones::OnEstadoSelected, this, kIdEstado);
  Bind(wxEVT_COMBOBOX, &ListaDirecciones::OnMunicipioSelected, this, kIdMunicipio);
  // Skip lets the grid go on with its own handling of the click, such as moving the cursor.
  grid->Bind(wxEVT_GRID_CELL_LEFT_CLICK, [this](wxGridEvent& e) {
    filaElegida = e.GetRow();
    e.Skip();
  });
  // The row is stored first because OnEditar works from filaElegida; it ignores its event, so an
  // empty one will do.
  grid->Bind(wxEVT_GRID_CELL_LEFT_DCLICK, [this](wxGridEvent& e) {
    filaElegida = e.GetRow();
    wxCommandEvent none;
    OnEditar(none);
  });
  grid->SetFocus();
}

void ListaDirecciones::Aviso(const wxString& texto) {
  wxMessageBox(texto, "Error", wxCANCEL | wxICON_ERROR, this);
}

void ListaDirecciones::FillGrid() {
  TraceLine("Llena Grid");
  TableModel& modelo = grid->Model();
  modelo.Empty();
  filaElegida = -1;
  grid->ClearSelection();
  // With nothing chosen the id is 0 and the query still runs with it.
  const SqlCall llamada = colonias_ ? Sql("select * from scolonia(%li) order by nombrecolonia;", static_cast<long>(municipioId))
                                    : Sql("select * from smunicipio(%li) order by nombremunicipio;", static_cast<long>(estadoId));
  try {
    const int n = ExecRead(llamada, Echo::Bare);
    // The name's position differs between the two functions: column 3 for colonies, 2 for
    // municipalities. The id is column 0 in both.
    const int columna = colonias_ ? 3 : 2;
    for (int i = 0; i < n; ++i) modelo.AddRow({FromLatin1(CellText(i, 0)), FromLatin1(CellText(i, columna))});
    ClearResult();
  } catch (const AppError& e) {
    ClearResult();
    modelo.Empty();
    RollbackTransaction();
    wxMessageBox(e.Message(), "Error", wxOK | wxICON_ERROR, this);
  }
  grid->ForceRefresh();
}

void ListaDirecciones::OnActualizar(wxCommandEvent&) { FillGrid(); }

// In municipality mode the state is the only choice, so the list is filled at once. In colony mode
// a new state only reloads the municipality box, and the table stays empty until a municipality is
// picked.
void ListaDirecciones::OnEstadoSelected(wxCommandEvent&) {
  const int n = cbEstado->GetSelection();
  TraceLine(std::to_string(n));
  const Estado* e = Enesimo(gEstados, n);
  if (!colonias_) {
    if (e) {
      TraceLine("Estado " + std::to_string(e->estadoid));
      estadoId = e->estadoid;
    }
    FillGrid();
    return;
  }
  // Both ids are cleared before anything can fail. If the municipalities cannot be loaded,
  // municipioId stays 0, so OnNuevo asks for a municipality instead of adding a colony to the
  // previous one.
  estadoId = 0;
  municipioId = 0;
  // The colonies shown belonged to the old state's municipality.
  grid->Model().Empty();
  filaElegida = -1;
  grid->ForceRefresh();
  VaciaLista(cbMunicipio);
  if (!e) return;
  TraceLine("Estado " + std::to_string(e->estadoid));
  estadoId = e->estadoid;
  try {
    LoadMunicipios(estadoId);
  } catch (const AppError& err) {
    RollbackTransaction();
    wxMessageBox(err.Message(), "Error", wxOK | wxICON_ERROR, this);
    return;
  }
  // The box mirrors the order of gMunicipios: picking position 2 later means the third entry of
  // that map, so the two have to be refilled together.
  LlenaLista(cbMunicipio, Textos(gMunicipios, [](const Municipio& m) { return m.nombre.c_str(); }));
}

void ListaDirecciones::OnMunicipioSelected(wxCommandEvent&) {
  const int n = cbMunicipio ? cbMunicipio->GetSelection() : -1;
  TraceLine(std::to_string(n));
  // Cleared first, so that a selection that matches no entry does not leave the previous
  // municipality in force.
  municipioId = 0;
  if (const Municipio* m = Enesimo(gMunicipios, n)) {
    TraceLine("Municipio " + std::to_string(m->municipioid));
    municipioId = m->municipioid;
  }
  FillGrid();
}

// Opens the editor of the current mode, with -1 for a new entry. The refill also runs after a
// cancel, so the chosen row is forgotten either way.
void ListaDirecciones::Edita(int id) {
  if (colonias_) {
    dlgColonia d(this, id, municipioId);
    d.ShowModal();
  } else {
    dlgMunicipio d(this, id, estadoId);
    d.ShowModal();
  }
  FillGrid();
}

// A new entry is attached to the chosen parent, so that parent must be known: the state in both
// modes, and the municipality as well for a colony.
void ListaDirecciones::OnNuevo(wxCommandEvent&) {
  TraceLine(std::to_string(filaElegida));
  if (estadoId == 0) return Aviso("Seleccione el Estado");
  if (colonias_ && municipioId == 0) return Aviso("Seleccione el Municipio");
  Edita(-1);
}

void ListaDirecciones::OnEditar(wxCommandEvent&) {
  TraceLine(std::to_string(filaElegida));
  const TableModel& modelo = grid->Model();
  // The range is tested before the cell is read, so with filaElegida at -1 the model is not asked;
  // the id becomes 0, which the check below refuses.
  const int id = filaElegida >= 0 && filaElegida < modelo.RowCount() ? static_cast<int>(modelo.Integer(filaElegida, 0)) : 0;
  TraceLine(std::to_string(id));
  if (id < 1) return Aviso("Seleccione el Registro");
  Edita(id);
}
