/*
 * Edits one group with its members entirely in memory and writes it when the user saves. The
 * constructor builds the controls and then calls Carga, which either prepares an empty group in
 * the current branch or reads a stored one and its rows. From then on the table holds the members
 * and grupo the group's own data. OnGuardar turns the rows into working lines, checks them, saves
 * them together with the group and brings the group caches into line. Failures while saving end in
 * Error, which rolls back and keeps the window open.
 */
#include "dlggrupo.h"

#include <algorithm>
#include <wx/accel.h>
#include <wx/msgdlg.h>
#include <wx/odcombo.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

#include "data/catalogues.h"
#include "data/db.h"
#include "data/text.h"
#include "listas.h"
#include "shell/busqueda.h"
#include "shell/controles.h"
#include "shell/help.h"
#include "shell/iconos.h"
#include "shell/imagenes.h"
#include "shell/session.h"
#include "table/table_control.h"

namespace {

wxString U(const char* utf8) { return wxString::FromUTF8(utf8); }

// Outer blanks off a key as the table holds it.
std::string Clave(const wxString& texto) {
  // Trim changes the string it is called on, so a copy is trimmed: first the right side, then the
  // left. " 1024 " becomes "1024", which lets keys from the table and from the search be compared.
  wxString t = texto;
  t.Trim(true).Trim(false);
  return ToLatin1(t);
}

}  // namespace

std::map<int, Grupo>::iterator GroupMapFind(int grupoid) { return gGrupos.find(grupoid); }

dlgGrupo::dlgGrupo(wxWindow* parent, int grupoId)
    : wxDialog(parent, wxID_ANY, "Grupo", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER) {
  auto* raiz = new wxBoxSizer(wxVERTICAL);
  barra = CreaBarra(this);
  barra->AddTool(kIdGuardar, " F10-Guardar", ImagenPrograma("tool_guardar"), " Guardar");
  barra->Realize();
  raiz->Add(barra, 0, wxEXPAND);

  auto* caja = new wxStaticBoxSizer(wxVERTICAL, this);
  // Two columns, filled from left to right. Rows must therefore add exactly two items, or
  // everything after them shifts by one cell; this is why vacio adds two spacers.
  auto* forma = new wxFlexGridSizer(2, 0, 0);
  auto vacio = [&] {
    forma->AddSpacer(4);
    forma->AddSpacer(4);
  };
  auto etiqueta = [&](const char* texto) {
    forma->Add(new wxStaticText(caja->GetStaticBox(), kIdEtiqueta, texto), 0,
               wxALIGN_CENTER_VERTICAL | wxALL, 2);
  };
  vacio();
  etiqueta("Sucursal:");
  cbSucursal = CreaLista(caja->GetStaticBox(), kIdSucursal, AnchoCaracteres(41));
  std::vector<wxString> sucursales;
  // Names go in without their ids, so OnSucursal has to find the id again from the chosen name.
  for (const auto& e : gSucursales) sucursales.push_back(e.second.nombre.Wx());
  LlenaLista(cbSucursal, sucursales);
  forma->Add(cbSucursal, 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
  vacio();
  etiqueta("Nombre:");
  txtNombre = new wxTextCtrl(caja->GetStaticBox(), kIdCampo);
  txtNombre->SetBackgroundColour(kColorCaptura);
  txtNombre->SetMaxLength(50);
  AnchoFijo(txtNombre, 41);
  forma->Add(txtNombre, 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
  etiqueta("Hora de Pago:");
  txtHora = new wxTextCtrl(caja->GetStaticBox(), kIdCampo);
  txtHora->SetBackgroundColour(kColorCaptura);
  // Five characters are enough for an hour such as 10:30.
  txtHora->SetMaxLength(5);
  AnchoFijo(txtHora, 6);
  forma->Add(txtHora, 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
  vacio();
  caja->Add(forma, 0, wxALL, 2);
  raiz->Add(caja, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);

  barraIntegrantes = CreaBarra(this);
  barraIntegrantes->AddTool(kIdNuevo, " Nuevo", HerramientaNuevo(), " Nuevo");
  barraIntegrantes->Realize();
  raiz->Add(barraIntegrantes, 0, wxEXPAND);

  // The columns must stay in the order of the kCol enum, as cells are read and written by those
  // indexes.
  std::vector<TableColumn> columnas = {{"ID", -1},
                                       {"No.", 50},
                                       {"Clave", 100},
                                       {"Nombre", 250},
                                       {"*", 100, CellKind::Check}};
  columnas[kColMarca].align = wxALIGN_CENTRE;
  tablaIntegrantes = new TableControl(this, wxID_ANY, wxSize(530, 350), columnas);
  raiz->Add(tablaIntegrantes, 1, wxEXPAND);
  SetSizer(raiz);

  // Runs after the controls exist, since it writes into them, and before Fit. The dialog is not
  // visible yet, so errors in it are shown over the parent window.
  Carga(grupoId);

  Fit();
  SetMinSize(GetSize());
  Centre();

  // An accelerator sends the same menu event as a toolbar button with that id, so one binding
  // serves both F10 and the button.
  wxAcceleratorEntry teclas[2];
  teclas[0].Set(wxACCEL_NORMAL, WXK_F10, kIdGuardar);
  teclas[1].Set(wxACCEL_NORMAL, WXK_F1, kIdAyuda);
  SetAcceleratorTable(wxAcceleratorTable(2, teclas));
  Bind(wxEVT_MENU, &dlgGrupo::OnGuardar, this, kIdGuardar);
  Bind(wxEVT_MENU, &dlgGrupo::OnAgregarIntegrante, this, kIdNuevo);
  Bind(wxEVT_MENU, &dlgGrupo::OnAyuda, this, kIdAyuda);
  Bind(wxEVT_COMBOBOX, &dlgGrupo::OnSucursal, this, kIdSucursal);
  txtNombre->SetFocus();
}

// Ends in one of two states: a new group with isNew set and the current branch, or a stored group
// with its fields and rows on screen.
void dlgGrupo::Carga(int grupoId) {
  grupo.Reset();
  if (grupoId == -1) {
    grupo.isNew = true;
    MuestraEnLista(cbSucursal, gNombreSucursal.Upper());
    // Set directly, because the list raises no choice event for a value the program shows, and a
    // user who keeps this branch picks nothing.
    grupo.sucursalid = gSucursalId;
    TraceLine("SucursalID " + std::to_string(gSucursalId));
    return;
  }
  grupo.grupoid = grupoId;
  try {
    grupo.LoadById();
  } catch (const AppError& e) {
    RollbackTransaction();
    wxMessageBox(e.Message(), "Error", wxOK | wxICON_ERROR, GetParent());
  }
  // Reset again, because grupoid still holds the id that was asked for, and OnGuardar tells a new
  // group by its grupoid.
  if (grupo.isNew) {
    // No such group: what is typed here is saved as a new one.
    grupo.Reset();
    grupo.isNew = true;
    grupo.sucursalid = gSucursalId;
    MuestraEnLista(cbSucursal, gNombreSucursal.Upper());
    return;
  }
  TraceLine(std::string("Grupo ") + grupo.nombre.c_str());
  auto s = gSucursales.find(grupo.sucursalid);
  // A branch id that is not in the cache shows as an empty text; the id in the record stays.
  MuestraEnLista(cbSucursal, s == gSucursales.end() ? wxString() : s->second.nombre.Wx());
  // ChangeValue, unlike SetValue, sends no text event.
  txtNombre->ChangeValue(grupo.nombre.Wx());
  txtHora->ChangeValue(grupo.horapago.Wx());
  LlenaGridIntegrantes(grupo.grupoid);
}

void dlgGrupo::LlenaGridIntegrantes(int grupoid) {
  TableModel& m = tablaIntegrantes->Model();
  m.Empty();
  try {
    const SqlCall llamada = Sql("select * from sintegrantesgrupo(%i,%i);", grupoid, 0);
    ExecRead(llamada, Echo::Bare);
    // The model must take its rows before ClearResult drops the shared result.
    m.Load(gResultado);
    ClearResult();
  } catch (const AppError& e) {
    RollbackTransaction();
    // Rows that were partly loaded are removed, so a failure shows an empty table.
    m.Empty();
    wxMessageBox(e.Message(), "Error", wxOK | wxICON_ERROR, IsShown() ? this : GetParent());
  }
  tablaIntegrantes->ForceRefresh();
}

bool dlgGrupo::BuscaClienteId(const std::string& clave) {
  TraceLine("Busca cliente " + clave);
  if (clave.empty()) return false;
  const int filas = ExecRead(Sql("select * from fbuscaclienteid('%s')", clave), Echo::Bare);
  // Read before the result is cleared. When no member is found idCliente keeps its earlier value,
  // so callers must check the return value before using it.
  if (filas > 0) idCliente = CellInt(0, 0);
  ClearResult();
  return filas > 0;
}

void dlgGrupo::OnAgregarIntegrante(wxCommandEvent&) {
  TraceLine("Busca cliente");
  {
    // The search dialog leaves its choice in gClaveCliente and gNombreCliente. The inner block
    // destroys the dialog before those are used.
    dlgBusqueda busqueda(this);
    busqueda.ShowModal();
  }
  const std::string clave = Clave(gClaveCliente);
  if (clave.empty()) return;
  TableModel& m = tablaIntegrantes->Model();
  long long ultimo = 0;
  for (int r = 0; r < m.RowCount(); ++r) {
    if (Clave(m.Text(r, kColClave)) == clave) {
      wxMessageBox(wxString::Format(U("%s %s ya es integrante del grupo"), FromLatin1(clave), gNombreCliente),
                   "Error", wxOK | wxICON_ERROR, this);
      return;
    }
    // Keeps the highest number, not the row count: with rows numbered 1, 2 and 5 the new member
    // gets 6, and in an empty table 1.
    ultimo = std::max(ultimo, m.Integer(r, kColNumero));
  }
  // The first cell, the row id, stays empty until a save fills it in. The last one starts the
  // member with the mark ticked.
  m.AddRow({wxString(), wxString::Format("%lld", ultimo + 1), FromLatin1(clave), gNombreCliente, "1"});
  tablaIntegrantes->ForceRefresh();
}

void dlgGrupo::OnSucursal(wxCommandEvent& event) {
  TraceLine(std::to_string(event.GetInt()));
  const std::string nombre = ToLatin1(cbSucursal->GetValue());
  // Looks the branch up by name and takes the first match. If none matches, the record keeps its
  // branch.
  for (const auto& e : gSucursales) {
    if (nombre == e.second.nombre.c_str()) {
      TraceLine("Sucursal " + std::to_string(e.first));
      grupo.Set(grupo.sucursalid, e.first);
      return;
    }
  }
}

// Works in a fixed order: copy the fields, validate, resolve the keys, ask, save, then update the
// caches. A failure before Save therefore leaves both database and caches as they were.
void dlgGrupo::OnGuardar(wxCommandEvent&) {
  TraceLine(std::to_string(gTotalesCatalogo[kTotalGrupos]));
  try {
    TableModel& m = tablaIntegrantes->Model();
    grupo.SetNombre(txtNombre->GetValue().Upper());
    grupo.Set(grupo.nointegrantes, m.RowCount());
    grupo.SetHoraPago(txtHora->GetValue().Upper());
    grupo.Validate();
    // Every key must name a member before anything is written.
    WorkingList<Integrante> lineas;
    for (int r = 0; r < m.RowCount(); ++r) {
      const std::string clave = Clave(m.Text(r, kColClave));
      // A successful call leaves the member's id in idCliente, which is read just below, before
      // the next row overwrites it.
      if (!BuscaClienteId(clave)) throw AppError(U("Clave no encontrada: ") + FromLatin1(clave));
      Integrante linea;
      linea.integranteid = static_cast<int>(m.Integer(r, kColId));
      linea.clienteid = idCliente;
      linea.numero = static_cast<int>(m.Integer(r, kColNumero));
      linea.marca = m.Checked(r, kColMarca);
      linea.modified = true;  // every row is written
      AddWorkingLine(lineas, linea);
    }
    // Answering No keeps the window open. The typed values are already in grupo by then, but
    // nothing has been written.
    if (wxMessageBox("Registrar ?", "Pregunta", wxYES_NO | wxICON_QUESTION, this) != wxYES) return;
    // Must be taken before Save, because a new group has its id afterwards and could not be told
    // from a stored one.
    const bool nuevo = grupo.grupoid < 1;
    grupo.Save(lineas);
    // The saved rows now have their ids.
    for (const auto& e : lineas)
      if (e.first < m.RowCount()) m.SetText(e.first, kColId, wxString::Format("%d", e.second.integranteid));
    // The old entry is needed to find the old name. If group 7 was renamed from NORTE to SUR,
    // NORTE has to leave the name index first. The entry must also leave gGrupos, as emplace does
    // not replace a key that is present. The name is read before erase makes the iterator invalid.
    auto it = GroupMapFind(grupo.grupoid);
    if (it != gGrupos.end()) {
      gGruposPorNombre.erase(it->second.nombre.c_str());
      gGrupos.erase(it);
    }
    gGrupos.emplace(grupo.grupoid, grupo);
    gGruposPorNombre.emplace(grupo.nombre.c_str(), grupo);
    // Counts new groups alone; changing a stored one leaves the total as it is.
    if (nuevo) ++gTotalesCatalogo[kTotalGrupos];
    grupo.isNew = false;
    wxMessageBox("Registro Exitoso", U("Información"), wxOK, this);
    if (IsModal())
      EndModal(1);
    else
      Hide();
  } catch (const AppError& e) {
    Error(e.Message());
  }
}

void dlgGrupo::Error(const wxString& texto) {
  // Rolls back first, so the transaction is not held open while the message waits for the user.
  RollbackTransaction();
  wxMessageBox(texto, "Error", wxOK | wxICON_ERROR, this);
}

void dlgGrupo::OnAyuda(wxCommandEvent&) { ShowHelpSection(22); }
