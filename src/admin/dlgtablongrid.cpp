#include "dlgtablongrid.h"

#include <wx/accel.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

#include "data/db.h"
#include "data/fecha.h"
#include "data/text.h"
#include "dlglogtablon.h"
#include "dlgtablon.h"
#include "members/formulario.h"
#include "members/iconos_expedientes.h"
#include "shell/busqueda.h"
#include "shell/controles.h"
#include "shell/help.h"
#include "shell/iconos.h"
#include "shell/session.h"
#include "table/table_control.h"

namespace {

wxString U(const char* utf8) { return wxString::FromUTF8(utf8); }

// A date of the server shown dd/mm/yyyy; an empty one as a blank.
wxString Dia(const char* texto) {
  const Fecha f = Fecha::FromText(texto);
  const std::string dmy = f.dmy;
  return dmy == "00/00/0000" ? wxString(" ") : wxString(dmy);
}

}  // namespace

dlgTablonGrid::dlgTablonGrid(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, U("Tablón de Avisos"), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER) {
  auto* raiz = new wxBoxSizer(wxVERTICAL);
  auto* caja = new wxStaticBoxSizer(wxHORIZONTAL, this);
  wxWindow* marco = caja->GetStaticBox();
  caja->Add(new wxStaticText(marco, wxID_ANY, "Clave:"), 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
  txtClave = CampoTexto(marco, 20, 12);
  txtClave->SetBackgroundColour(kColorCaptura);
  txtClave->SetMinSize(wxSize(std::max(120, txtClave->GetMinSize().x), -1));
  caja->Add(txtClave, 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
  txtNombre = CampoTexto(marco, 0, 35, wxTE_READONLY, &kColorPrograma);
  txtNombre->SetForegroundColour(kTextoPrograma);
  txtNombre->SetMinSize(wxSize(std::max(350, txtNombre->GetMinSize().x), -1));
  caja->Add(txtNombre, 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
  raiz->Add(caja, 0, wxEXPAND | wxALL, 5);

  wxToolBar* barra = CreaBarra(this);
  barra->AddTool(kIdBuscar, "F3-Buscar", HerramientaBuscar(), "Buscar");
  barra->AddSeparator();
  barra->AddTool(kIdNuevo, "Nuevo", HerramientaNuevo(), "Nuevo");
  barra->AddSeparator();
  barra->AddTool(kIdEditar, "Editar", IconoEditar(), "Editar");
  barra->AddSeparator();
  barra->AddTool(kIdLog, "Log tablon", HerramientaCsv(), "Log tablon");
  barra->Realize();
  raiz->Add(barra, 0, wxEXPAND);

  TableColumn id("ID", -1), serie("Serie", 100), fecha("Fecha", 120), texto(U("Descripción"), 270),
      vence("Vencimiento", 120), estatus("Estatus", 100);
  grid = new TableControl(this, wxID_ANY, wxSize(740, 300), {id, serie, fecha, texto, vence, estatus});
  grid->EnableEditing(false);
  raiz->Add(grid, 1, wxEXPAND);
  SetSizer(raiz);
  AjustaAPantalla(this);

  wxAcceleratorEntry teclas[4];
  teclas[0].Set(wxACCEL_NORMAL, WXK_F3, kIdBuscar);
  teclas[1].Set(wxACCEL_NORMAL, WXK_F4, kIdNuevo);
  teclas[2].Set(wxACCEL_NORMAL, WXK_F5, kIdEditar);
  teclas[3].Set(wxACCEL_NORMAL, WXK_F1, kIdAyuda);
  SetAcceleratorTable(wxAcceleratorTable(4, teclas));
  Bind(wxEVT_MENU, &dlgTablonGrid::OnBuscar, this, kIdBuscar);
  Bind(wxEVT_MENU, &dlgTablonGrid::OnNuevo, this, kIdNuevo);
  Bind(wxEVT_MENU, &dlgTablonGrid::OnEditar, this, kIdEditar);
  Bind(wxEVT_MENU, &dlgTablonGrid::OnLogTablon, this, kIdLog);
  Bind(wxEVT_MENU, [](wxCommandEvent&) { ShowHelpSection(25); }, kIdAyuda);
  grid->Bind(wxEVT_GRID_CELL_LEFT_CLICK, &dlgTablonGrid::OnGridCellLeftClick, this);
  grid->Bind(wxEVT_GRID_CELL_LEFT_DCLICK, [this](wxGridEvent& e) {
    OnGridCellLeftClick(e);
    wxCommandEvent none;
    OnEditar(none);
  });
  txtClave->ChangeValue(gHomoclave);
  txtClave->SetFocus();
}

dlgTablonGrid::~dlgTablonGrid() = default;

bool dlgTablonGrid::BuscaClave(const wxString& clave) {
  const int n = ExecRead(Sql("SELECT * from fclientexclave('%s');", clave), Echo::Bare);
  if (n > 0) {
    clienteId = CellInt(0, 0);
    txtNombre->ChangeValue(CellString(0, 1));
  }
  ClearResult();
  return n > 0;
}

void dlgTablonGrid::ListaAvisos() {
  TableModel& modelo = grid->Model();
  modelo.Empty();
  filaElegida = -1;
  tablonId = 0;
  grid->ClearSelection();
  const int n = ExecRead(Sql("SELECT * from ftablon(%li);", clienteId), Echo::Bare);
  const PGresult* r = gResultado;
  const int cId = PQfnumber(r, "tablonid"), cSerie = PQfnumber(r, "serie"), cFecha = PQfnumber(r, "fechatablon"),
            cTexto = PQfnumber(r, "texto"), cVence = PQfnumber(r, "fechavencimiento"),
            cEstatus = PQfnumber(r, "vigente");
  for (int i = 0; i < n; ++i)
    modelo.AddRow({CellString(i, cId), CellString(i, cSerie), Dia(CellText(i, cFecha)), CellString(i, cTexto),
                   Dia(CellText(i, cVence)), CellString(i, cEstatus)});
  ClearResult();
  grid->ForceRefresh();
}

void dlgTablonGrid::OnBuscar(wxCommandEvent&) {
  try {
    // Until a member is found nothing is listed, so nothing stays chosen.
    clienteId = 0;
    txtNombre->ChangeValue(wxString());
    grid->Model().Empty();
    filaElegida = -1;
    tablonId = 0;
    grid->ForceRefresh();
    wxString clave = txtClave->GetValue().Trim().Trim(false);
    if (!clave.IsEmpty() && BuscaClave(clave)) return ListaAvisos();
    gClaveCliente.clear();
    {
      dlgBusqueda busqueda(this);
      busqueda.ShowModal();
    }
    txtClave->ChangeValue(gClaveCliente);
    clave = gClaveCliente;
    clave.Trim().Trim(false);
    if (clave.IsEmpty()) {
      txtClave->ChangeValue(gHomoclave);
      return;
    }
    if (BuscaClave(clave)) ListaAvisos();
  } catch (const AppError& e) {
    ClearResult();
    RollbackTransaction();
    wxMessageBox(e.Message(), "Error", wxOK | wxICON_ERROR, this);
  }
}

void dlgTablonGrid::FillGrid() {
  try {
    const long antes = clienteId;
    if (!BuscaClave(txtClave->GetValue().Trim().Trim(false))) {
      txtNombre->ChangeValue("NO ENCONTRADO");
      clienteId = antes;
      return;
    }
    ListaAvisos();
  } catch (const AppError& e) {
    ClearResult();
    RollbackTransaction();
    wxMessageBox(e.Message(), "Error", wxOK | wxICON_ERROR, this);
  }
}

void dlgTablonGrid::OnGridCellLeftClick(wxGridEvent& event) {
  filaElegida = event.GetRow();
  tablonId = filaElegida >= 0 && filaElegida < grid->Model().RowCount()
                 ? static_cast<int>(grid->Model().Integer(filaElegida, 0))
                 : 0;
  event.Skip();
}

void dlgTablonGrid::OnNuevo(wxCommandEvent&) {
  if (clienteId < 1) {
    wxMessageBox("Debe seleccionar primeramente al cliente !!!", "Error", wxOK | wxICON_ERROR, this);
    return;
  }
  Tablon nuevo;
  {
    dlgTablon d(this, nuevo, clienteId, tablonId);
    d.ShowModal();
  }
  FillGrid();
}

void dlgTablonGrid::OnEditar(wxCommandEvent&) {
  if (filaElegida < 0 || filaElegida >= grid->Model().RowCount() || tablonId < 1) {
    wxMessageBox("Seleccione el registro a Editar", "Error", wxCANCEL | wxICON_ERROR, this);
    return;
  }
  Tablon registro;
  registro.tablonid = tablonId;
  try {
    registro.LoadById();
  } catch (const AppError& e) {
    RollbackTransaction();
    wxMessageBox(e.Message(), "Error", wxOK | wxICON_ERROR, this);
    return;
  }
  {
    dlgTablon d(this, registro, clienteId, tablonId);
    d.ShowModal();
  }
  FillGrid();
}

void dlgTablonGrid::OnLogTablon(wxCommandEvent&) {
  if (filaElegida < 0 || filaElegida >= grid->Model().RowCount() || tablonId < 1) {
    wxMessageBox("Seleccione el registro a Editar", "Error", wxCANCEL | wxICON_ERROR, this);
    return;
  }
  dlgLogTablon d(this, tablonId);
  d.ShowModal();
}
