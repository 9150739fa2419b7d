/*
 * Holds three dialogs around interest-waiver authorisations: a filtered list, a form that records
 * a new one, and a prompt that checks a typed key. The list reads its filter controls on each fill
 * and opens the form, refilling once it closes. The form fills an Autorizacion, validates, asks,
 * inserts and loads the record back to show its key. The prompt looks the key up, compares it with
 * the cash lines still waiting in gCajaAbonos and gCajaRetiros, and has the record verified for
 * the member and loan. Its answer travels through the global gAutorizacionID, not through the
 * dialog's return value.
 */
#include "dlgautorizacion.h"

#include <algorithm>

#include <wx/accel.h>
#include <wx/artprov.h>
#include <wx/datectrl.h>
#include <wx/dateevt.h>
#include <wx/grid.h>
#include <wx/msgdlg.h>
#include <wx/odcombo.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

#include "data/catalogues.h"
#include "data/db.h"
#include "data/records/transaccion.h"
#include "data/text.h"
#include "members/formulario.h"
#include "members/iconos_expedientes.h"
#include "members/listas.h"
#include "shell/captura.h"
#include "shell/controles.h"
#include "shell/help.h"
#include "shell/iconos.h"
#include "shell/session.h"

namespace {

wxString U(const char* utf8) { return wxString::FromUTF8(utf8); }

wxBitmap IconoGuardar() { return wxArtProvider::GetBitmap(wxART_FILE_SAVE, wxART_TOOLBAR, wxSize(27, 27)); }

// Gives a single space when the text converts to 00/00/0000 or to nothing, so an unset date shows
// as a blank cell.
wxString TextoFecha(const char* texto) {
  const wxString dmy = FromLatin1(Fecha::FromText(texto).dmy);
  return dmy == "00/00/0000" || dmy.empty() ? wxString(" ") : dmy;
}

// A year or month typed in a filter: digits only (an empty one is 0).
long Numero(const wxTextCtrl* t) { return static_cast<long>(ParseIntegerChecked(t->GetValue())); }

// Converts a picker date. A year below 100 is given a century around a fixed pivot: 24 becomes
// 2024, while 25 becomes 1925. wxDateTime counts months from 0, so 1 is added: January, 0 there,
// becomes 1.
Fecha FechaDe(const wxDateTime& d) {
  int anio = d.GetYear();
  if (anio < 100) anio += anio > 24 ? 1900 : 2000;
  return Fecha(anio, static_cast<int>(d.GetMonth()) + 1, d.GetDay());
}

}  // namespace

// ---------------------------------------------------------------- the list

dlgAutorizacionGrid::dlgAutorizacionGrid(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Autorizaciones", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER) {
  auto* raiz = new wxBoxSizer(wxVERTICAL);
  wxToolBar* barra = CreaBarra(this);
  barra->AddTool(kIdActualizar, " F2-Actualizar", IconoActualizar(), "Actualizar");
  barra->AddSeparator();
  barra->AddTool(kIdNuevo, "Nuevo", HerramientaNuevo(), U("Nueva Autorización"));
  barra->AddSeparator();
  barra->Realize();
  raiz->Add(barra, 0, wxEXPAND);

  auto* filtro = new wxStaticBoxSizer(wxHORIZONTAL, this);
  wxWindow* caja = filtro->GetStaticBox();
  auto etiqueta = [&](const char* texto) {
    filtro->Add(new wxStaticText(caja, wxID_ANY, U(texto)), 0, wxALL | wxALIGN_CENTER_VERTICAL, 2);
  };
  etiqueta("Sucursal:");
  m_sucursal = CreaLista(caja, wxID_ANY, 250);
  {
    // The first entry is not a branch; SucursalElegida finds no match for it and returns 0. The
    // others follow the order of gSucursales.
    std::vector<wxString> sucursales{"<CONSOLIDADO>"};
    for (const auto& s : gSucursales) sucursales.push_back(s.second.nombre.Wx());
    LlenaLista(m_sucursal, sucursales);
  }
  MuestraEnLista(m_sucursal, gNombreSucursal);
  filtro->Add(m_sucursal, 0, wxALL | wxALIGN_CENTER_VERTICAL, 2);
  filtro->AddSpacer(AnchoCaracteres(2));
  const Fecha hoy = Fecha::Today();
  etiqueta("Ejercicio:");
  m_ejercicio = CampoTexto(caja, 5, 6, 0, &kColorCaptura);
  // Year and month start at today and the branch at gNombreSucursal, all before the LlenaGrid call
  // below, which reads its query arguments from these controls.
  m_ejercicio->ChangeValue(wxString::Format("%i", hoy.anio));
  filtro->Add(m_ejercicio, 0, wxALL | wxALIGN_CENTER_VERTICAL, 2);
  filtro->AddSpacer(AnchoCaracteres(2));
  etiqueta("Periodo:");
  m_periodo = CampoTexto(caja, 3, 4, 0, &kColorCaptura);
  m_periodo->ChangeValue(wxString::Format("%i", hoy.mes));
  filtro->Add(m_periodo, 0, wxALL | wxALIGN_CENTER_VERTICAL, 2);
  raiz->Add(filtro, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);

  m_grid = new wxGrid(this, wxID_ANY, wxDefaultPosition, wxSize(1130, 300));
  m_grid->CreateGrid(0, 9);
  m_grid->SetRowLabelSize(0);
  // Needed for the 0 width of the ID column, which carries the id for the click handler without
  // being seen.
  m_grid->SetColMinimalAcceptableWidth(0);
  m_grid->SetGridLineColour(*wxWHITE);
  m_grid->SetColLabelAlignment(wxALIGN_LEFT, wxALIGN_CENTRE);
  m_grid->SetSelectionMode(wxGrid::wxGridSelectRows);
  const char* titulos[] = {"ID", "Fecha", "Autorizacion", "Estatus", "Bon. Normal", "Bon. Moratorio",
                           "Motivo", "Clave", "Prestamo"};
  // -1: an amount, as wide as the largest.
  const int anchos[] = {0, 100, 100, 100, -1, -1, 400, 100, 100};
  for (int c = 0; c < 9; ++c) {
    m_grid->SetColLabelValue(c, titulos[c]);
    m_grid->SetColSize(c, anchos[c] < 0 ? AnchoColumnaImporte(m_grid) : anchos[c]);
  }
  raiz->Add(m_grid, 1, wxEXPAND);
  SetSizer(raiz);

  wxAcceleratorEntry teclas[] = {{wxACCEL_NORMAL, WXK_F2, kIdActualizar}, {wxACCEL_NORMAL, WXK_F1, kIdAyuda}};
  SetAcceleratorTable(wxAcceleratorTable(2, teclas));
  Bind(wxEVT_MENU, &dlgAutorizacionGrid::OnNuevo, this, kIdNuevo);
  Bind(wxEVT_MENU, &dlgAutorizacionGrid::OnActualizar, this, kIdActualizar);
  Bind(wxEVT_MENU, [](wxCommandEvent&) { ShowHelpSection(52); }, kIdAyuda);
  m_grid->Bind(wxEVT_GRID_CELL_LEFT_CLICK, &dlgAutorizacionGrid::OnGridCellLeftClick, this);
  // An empty handler that does not skip the event: a double click ends here and the grid's own
  // handling of it does not run.
  m_grid->Bind(wxEVT_GRID_CELL_LEFT_DCLICK, [](wxGridEvent&) {});

  // Filled before Fit, so that the window size, and the minimum size taken from it, come from a
  // grid that already has its rows.
  LlenaGrid();
  Fit();
  SetMinSize(GetSize());
  Centre();
  m_grid->SetFocus();
}

// Turns the chosen text back into a branch id by comparing Latin-1 names. If two branches shared a
// name, the first one in gSucursales would win.
int dlgAutorizacionGrid::SucursalElegida() const {
  const std::string nombre = ToLatin1(m_sucursal->GetValue());
  for (const auto& s : gSucursales)
    if (nombre == s.second.nombre.c_str()) return s.first;
  return 0;
}

void dlgAutorizacionGrid::LlenaGrid() {
  TraceLine("Llena Grid de autorizaciones");
  // The old rows go before the query runs, so a failed query leaves an empty grid and not rows of
  // another filter.
  if (m_grid->GetNumberRows() > 0) m_grid->DeleteRows(0, m_grid->GetNumberRows());
  int n = 0;
  try {
    // The filter is read inside the try, so an AppError raised while parsing the year or month is
    // reported the same way as one from the database.
    n = ExecRead(Sql("select * from sautorizaciongrid(%i, %i, %i);", SucursalElegida(),
                     static_cast<int>(Numero(m_ejercicio)), static_cast<int>(Numero(m_periodo))),
                 Echo::Bare);
  } catch (const AppError& e) {
    RollbackTransaction();
    ClearResult();
    m_grid->ForceRefresh();
    wxMessageBox(e.Message(), "Error", wxOK | wxICON_ERROR, this);
    return;
  }
  if (n > 0) m_grid->AppendRows(n);
  for (int r = 0; r < n; ++r) {
    m_grid->SetCellValue(r, kColId, FromLatin1(CellText(r, 0)));
    m_grid->SetCellValue(r, kColFecha, TextoFecha(CellText(r, 1)));
    m_grid->SetCellValue(r, kColAutorizacion, FromLatin1(CellText(r, 2)));
    m_grid->SetCellValue(r, kColEstatus, FromLatin1(CellText(r, 3)));
    m_grid->SetCellValue(r, kColNormal, FormatAmountText(ParseAmountValue(FromLatin1(CellText(r, 4)))));
    m_grid->SetCellValue(r, kColMoratorio, FormatAmountText(ParseAmountValue(FromLatin1(CellText(r, 5)))));
    m_grid->SetCellValue(r, kColMotivo, FromLatin1(CellText(r, 6)));
    // The reason wraps inside its column instead of being cut. The grid takes over the renderer
    // and the editor, hence a new pair for each cell.
    m_grid->SetCellRenderer(r, kColMotivo, new wxGridCellAutoWrapStringRenderer);
    m_grid->SetCellEditor(r, kColMotivo, new wxGridCellAutoWrapStringEditor);
    m_grid->SetCellValue(r, kColClave, FromLatin1(CellText(r, 7)));
    m_grid->SetCellValue(r, kColPrestamo, FromLatin1(CellText(r, 8)));
  }
  // All cells are copied by now; the shared result is released and CellText must not be used for
  // this query below.
  ClearResult();
  for (int c : {kColNormal, kColMoratorio}) {
    auto* attr = new wxGridCellAttr;
    attr->SetAlignment(wxALIGN_RIGHT, wxALIGN_TOP);
    m_grid->SetColAttr(c, attr);
  }
  for (int r = 0; r < n; ++r) {
    // Row heights can only be measured once the texts and the wrapping renderer are in place. The
    // measured height also becomes the minimum, so a row cannot be dragged smaller than its
    // wrapped reason.
    m_grid->AutoSizeRow(r, false);
    m_grid->SetRowMinimalHeight(r, m_grid->GetRowSize(r));
  }
  // Who authorised, the member's key and the loan's number read whole.
  ColumnasAlContenido(m_grid);
  RejillaAlAnchoDeColumnas(m_grid);
  m_grid->EnableEditing(false);
  m_grid->ForceRefresh();
}

void dlgAutorizacionGrid::OnActualizar(wxCommandEvent&) { LlenaGrid(); }

void dlgAutorizacionGrid::OnNuevo(wxCommandEvent&) {
  {
    dlgAutorizacion d(this);
    d.ShowModal();
  }
  // Refills whether or not something was saved, since the dialog's result is not looked at.
  LlenaGrid();
}

// Only traces the id of the clicked row; 0 is traced when the row is out of range or its cell
// holds no number. Skipping the event lets the grid go on to select the row.
void dlgAutorizacionGrid::OnGridCellLeftClick(wxGridEvent& event) {
  long id = 0;
  if (event.GetRow() >= 0 && event.GetRow() < m_grid->GetNumberRows())
    m_grid->GetCellValue(event.GetRow(), kColId).ToLong(&id);
  TraceLine("AutorizacionID " + std::to_string(id));
  event.Skip();
}

// ---------------------------------------------------------------- a new authorisation

dlgAutorizacion::dlgAutorizacion(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Autorizacion", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER) {
  TraceLine("iRecord == -1");
  auto* raiz = new wxBoxSizer(wxVERTICAL);
  auto* barra = new wxToolBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                              wxTB_HORIZONTAL | wxTB_TEXT | wxTB_HORZ_LAYOUT);
  barra->AddTool(kIdGuardar, " F10-Guardar", IconoGuardar(), " Guardar");
  barra->Realize();
  raiz->Add(barra, 0, wxEXPAND);

  auto* caja = new wxStaticBoxSizer(wxVERTICAL, this);
  wxWindow* marco = caja->GetStaticBox();
  auto* rejilla = new wxFlexGridSizer(2);
  auto etiqueta = [&](const char* texto) {
    rejilla->Add(new wxStaticText(marco, wxID_ANY, texto), 0, wxALL | wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL, 2);
  };
  etiqueta("Fecha:");
  fecha = Fecha14(marco, kIdFecha);
  // The user cannot change the date here; TomaFecha reads what the picker holds when the record is
  // saved.
  fecha->Disable();
  rejilla->Add(fecha, 0, wxALL | wxALIGN_CENTER_VERTICAL, 2);
  etiqueta("Int. Normal:");
  txtNormal = CampoTexto(marco, kCaracteresImporte, kCaracteresImporte + 1, wxTE_RIGHT);
  txtNormal->ChangeValue("0");
  rejilla->Add(txtNormal, 0, wxALL | wxALIGN_CENTER_VERTICAL, 2);
  etiqueta("Int. Moratorio:");
  txtMoratorio = CampoTexto(marco, kCaracteresImporte, kCaracteresImporte + 1, wxTE_RIGHT);
  rejilla->Add(txtMoratorio, 0, wxALL | wxALIGN_CENTER_VERTICAL, 2);
  etiqueta("Motivo:");
  txtMotivo = CampoTexto(marco, 255, 51, wxTE_MULTILINE, &kColorCaptura);
  txtMotivo->SetMinSize(wxSize(txtMotivo->GetMinSize().x, 80));
  rejilla->Add(txtMotivo, 0, wxALL | wxALIGN_CENTER_VERTICAL, 2);
  caja->Add(rejilla, 0, wxALL, 2);
  raiz->Add(caja, 0, wxALL | wxEXPAND, 5);
  SetSizer(raiz);
  Fit();
  Centre();

  wxAcceleratorEntry teclas[] = {{wxACCEL_NORMAL, WXK_F10, kIdGuardar}, {wxACCEL_NORMAL, WXK_F1, kIdAyuda}};
  SetAcceleratorTable(wxAcceleratorTable(2, teclas));
  Bind(wxEVT_MENU, &dlgAutorizacion::OnGuardar, this, kIdGuardar);
  Bind(wxEVT_MENU, [](wxCommandEvent&) { ShowHelpSection(41); }, kIdAyuda);
  fecha->Bind(wxEVT_DATE_CHANGED, &dlgAutorizacion::OnFechaChanged, this);
  autorizacion.Reset();
  txtNormal->SetFocus();
}

// Copies the picker's date into the record. It runs on a date change and again at the start of a
// save, so the record has a date even if no change event ever came.
void dlgAutorizacion::TomaFecha() { autorizacion.SetFecha(FechaDe(FechaDelPicker(fecha))); }

void dlgAutorizacion::OnFechaChanged(wxDateEvent&) { TomaFecha(); }

// Fills the record, validates it, asks, inserts it and shows the key. An AppError at any step
// rolls back and leaves the dialog open with the typed values.
void dlgAutorizacion::OnGuardar(wxCommandEvent&) {
  try {
    TomaFecha();
    autorizacion.SetSerie(gUsuario);
    // Both amounts are parsed before either is stored, so a bad second amount does not leave the
    // first one in the record.
    const double normal = ParseAmountChecked(txtNormal->GetValue());
    const double moratorio = ParseAmountChecked(txtMoratorio->GetValue());
    autorizacion.Set(autorizacion.interesnormal, normal);
    autorizacion.Set(autorizacion.interesmoratorio, moratorio);
    autorizacion.Set(autorizacion.dato6, 0);
    autorizacion.SetMotivo(txtMotivo->GetValue().Upper());
    autorizacion.Set(autorizacion.estatus, 0);
    // The record goes out without a key and with member and loan at 0: it is tied to nobody yet.
    // The key shown further down is read back from the database.
    autorizacion.ClearClave();
    autorizacion.Set(autorizacion.clienteid, 0);
    autorizacion.Set(autorizacion.prestamoid, 0);
    autorizacion.Validate();
    // Asked after Validate, so the user confirms only data that passed. Answering no keeps the
    // dialog open, and a later save sets these fields again.
    if (wxMessageBox("Registrar ?", "Pregunta", wxYES_NO | wxYES_DEFAULT | wxICON_QUESTION, this) != wxYES) return;
    if (autorizacion.isNew) {
      // Insert only writes a modified record: a new one always goes.
      autorizacion.modified = true;
      autorizacion.Insert();
    }
    // Loads the inserted row back, because the key is not known on this side until then.
    autorizacion.LoadById();
    const wxString clave = FromLatin1(autorizacion.clave.c_str());
    wxMessageBox(clave, U("Autorización"), wxOK | wxICON_INFORMATION, this);
    TraceLine("Autorizacion" + ToLatin1(clave));
    Close(true);
    // Close may already have ended the modal loop, and EndModal is valid only on a dialog that is
    // still modal.
    if (IsModal()) EndModal(wxID_OK);
  } catch (const AppError& e) {
    RollbackTransaction();
    wxMessageBox(e.Message(), "Error", wxOK | wxICON_ERROR, this);
  }
}

// ---------------------------------------------------------------- the prompt

namespace {

// True when a deposit or withdrawal line waiting in the cash maps already carries this
// authorisation id. These lines are in memory, so the database lookup in OnGuardar cannot replace
// this check.
bool EnLineaPendiente(int autorizacionId) {
  for (const auto& e : gCajaAbonos)
    if (e.second.autorizacionid == autorizacionId) return true;
  for (const auto& e : gCajaRetiros)
    if (e.second.autorizacionid == autorizacionId) return true;
  return false;
}

}  // namespace

dlgPideAutorizacion::dlgPideAutorizacion(wxWindow* parent, int clienteId_, int prestamoId_)
    : wxDialog(parent, wxID_ANY, "Autorizacion", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      clienteId(clienteId_),
      prestamoId(prestamoId_) {
  auto* raiz = new wxBoxSizer(wxVERTICAL);
  auto* barra = new wxToolBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                              wxTB_HORIZONTAL | wxTB_TEXT | wxTB_HORZ_LAYOUT);
  barra->AddTool(kIdGuardar, " F10-Guardar", IconoGuardar(), " Guardar");
  barra->Realize();
  raiz->Add(barra, 0, wxEXPAND);

  auto* caja = new wxStaticBoxSizer(wxVERTICAL, this);
  wxWindow* marco = caja->GetStaticBox();
  auto* rejilla = new wxFlexGridSizer(2);
  const wxFont letra(wxFontInfo(16).Family(wxFONTFAMILY_SWISS));
  // Both measured in their large letters: GTK sizes a control by its
  // default letters until it is shown, and the window would cut the key.
  auto* etiqueta = Rotulo(marco, wxID_ANY, U("Clave Autorización:"), letra);
  rejilla->Add(etiqueta, 0, wxALL | wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL, 2);
  txtClave = new wxTextCtrl(marco, kIdClave, "");
  txtClave->SetFont(letra);
  txtClave->SetMaxLength(10);
  // Room for eleven W, one more than the ten characters the field accepts, plus 16 pixels for the
  // borders, and never less than 26 ordinary characters. If a W measured 20 pixels, the second
  // value would be 11 * 20 + 16 = 236.
  const int ancho = std::max(AnchoCaracteres(26), txtClave->GetTextExtent(wxString('W', 11)).x + 16);
  const int alto = std::max(txtClave->GetBestSize().y, txtClave->GetTextExtent("W").y + 14);
  txtClave->SetMinSize(wxSize(ancho, alto));
  // Minimum and maximum are equal, which fixes the size of the field when the sizer lays it out.
  txtClave->SetMaxSize(wxSize(ancho, alto));
  rejilla->Add(txtClave, 0, wxALL | wxALIGN_CENTER_VERTICAL, 2);
  caja->Add(rejilla, 0, wxALL, 2);
  raiz->Add(caja, 0, wxALL | wxEXPAND, 5);
  SetSizer(raiz);
  Fit();
  Centre();

  wxAcceleratorEntry teclas[] = {{wxACCEL_NORMAL, WXK_F10, kIdGuardar}, {wxACCEL_NORMAL, WXK_F1, kIdAyuda}};
  SetAcceleratorTable(wxAcceleratorTable(2, teclas));
  Bind(wxEVT_MENU, &dlgPideAutorizacion::OnGuardar, this, kIdGuardar);
  Bind(wxEVT_MENU, [](wxCommandEvent&) { ShowHelpSection(41); }, kIdAyuda);
  autorizacion.Reset();
  txtClave->SetFocus();
  // Cleared as soon as the prompt opens: if the user cancels, the caller finds 0 and not the id of
  // an earlier prompt.
  gAutorizacionID = 0;
}

// Checks the key in three steps: it must exist with 0 in result column 8, wait in no cash line,
// and pass Verifica. Each refusal returns with the dialog open, so another key can be typed, and
// gAutorizacionID is not written.
void dlgPideAutorizacion::OnGuardar(wxCommandEvent&) {
  auto noExiste = [this] {
    wxMessageBox(U("No existe clave de autorización o ya fue utilizada, Verifique !!!"), "Error",
                 wxOK | wxCANCEL | wxICON_ERROR, this);
  };
  int filas = 0;
  try {
    // The key goes out as a quoted text: a quote typed in it is only a
    // character of the key.
    filas = ExecRead(Sql("SELECT * from sautorizacion('%s');", ToLatin1(txtClave->GetValue())), Echo::Bare);
  } catch (const AppError&) {
    RollbackTransaction();
    // A failed query is treated as a key that was not found and gets the same message.
    filas = 0;
  }
  // The row count is tested first, so column 8 is read only when there is a row.
  if (filas < 1 || CellInt(0, 8) != 0) {
    ClearResult();
    noExiste();
    return;
  }
  // The id must be taken before ClearResult drops the row it comes from.
  const int id = CellInt(0, 0);
  ClearResult();
  TraceLine("AutorizacionID" + std::to_string(id));
  // A key waiting in a line of this cash transaction is spoken for: the
  // register would refuse the second line, and the whole transaction with it.
  if (EnLineaPendiente(id)) {
    noExiste();
    return;
  }
  try {
    autorizacion.Set(autorizacion.autorizacionid, id);
    autorizacion.Set(autorizacion.prestamoid, prestamoId);
    autorizacion.Set(autorizacion.clienteid, clienteId);
    // Asked, not used: the key is used by the line it authorises when the
    // cash desk registers it, so a payment never queued, or a register the
    // server refuses, leaves it unused.
    autorizacion.Verifica();
    // Set only after Verifica returns without an error, because callers take a nonzero value as an
    // accepted key.
    gAutorizacionID = id;
  } catch (const AppError& e) {
    ClearResult();
    RollbackTransaction();
    wxMessageBox(e.Message(), "Error", wxOK | wxICON_ERROR, this);
    return;
  }
  Close(true);
  if (IsModal()) EndModal(wxID_OK);
}
