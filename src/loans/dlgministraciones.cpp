/*
 * Edits the disbursement tranches of a loan in memory, through a list window and a window for one
 * tranche. The list keeps claves parallel to its rows and hands the key of a row, or -1 for a new
 * tranche, to the second window. That window works on its own copy and touches gMinistraciones
 * only at the end of OnGuardar. The list is then rebuilt from gMinistraciones, and additions,
 * removals and real edits raise the loan's modified flag.
 */
#include "dlgministraciones.h"

#include <algorithm>
#include <wx/accel.h>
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

#include "campos.h"
#include "data/catalogues.h"
#include "data/db.h"
#include "data/records/prestamo.h"
#include "data/text.h"
#include "members/formulario.h"
#include "members/iconos_expedientes.h"
#include "members/listas.h"
#include "shell/controles.h"
#include "shell/help.h"
#include "shell/iconos.h"
#include "shell/imagenes.h"

namespace {

// Accented literals are held as UTF-8, which the plain wxString constructor would read in the
// encoding of the current locale.
wxString U(const char* utf8) { return wxString::FromUTF8(utf8); }

void Traza(const char* etiqueta, long long valor) { TraceLine(etiqueta + std::to_string(valor)); }

// The statuses a tranche may take: a new one 1 and 2; an existing one as
// its loan's status allows (1: 2 and 7; 2: 5; otherwise every status).
std::vector<int> EstatusOfrecidos(bool nueva, int estatusPrestamo) {
  // The fixed lists are in ascending order, which the upper_bound insertion in the dlgMinistracion
  // constructor relies on.
  std::vector<int> ids;
  if (nueva)
    ids = {1, 2};
  else if (estatusPrestamo == 1)
    ids = {2, 7};
  else if (estatusPrestamo == 2)
    ids = {5};
  else
    for (const auto& e : gEstatusPrestamo) ids.push_back(e.first);
  // Ids without a catalogue entry are dropped, so each remaining one has a description to show.
  // For {2, 7} and a catalogue without 7, only {2} is offered.
  std::vector<int> presentes;
  for (int id : ids)
    if (gEstatusPrestamo.count(id)) presentes.push_back(id);
  return presentes;
}

}  // namespace

// ---------------------------------------------------------------- list

dlgMinistraciones::dlgMinistraciones(wxWindow* parent, Prestamo* prestamoEditado)
    : wxDialog(parent, wxID_ANY, "Ministraciones", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      prestamo(prestamoEditado) {
  auto* raiz = new wxBoxSizer(wxVERTICAL);
  wxToolBar* barra = new wxToolBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                   wxTB_HORIZONTAL | wxTB_TEXT);
  barra->AddTool(kIdNuevo, "Nuevo", HerramientaNuevo(), "Nuevo");
  barra->AddSeparator();
  barra->AddTool(kIdEditar, "Editar", IconoEditar(), "Editar");
  barra->AddSeparator();
  barra->AddTool(kIdEliminar, "Eliminar", HerramientaBorrar(), "Eliminar");
  barra->Realize();
  raiz->Add(barra, 0, wxEXPAND);
  grid = new wxGrid(this, wxID_ANY, wxDefaultPosition, wxSize(450, 300));
  grid->CreateGrid(0, 4);
  grid->SetMinSize(wxSize(450, 300));
  grid->SetSelectionMode(wxGrid::wxGridSelectRows);
  grid->SetRowLabelSize(0);
  grid->SetColLabelAlignment(wxALIGN_LEFT, wxALIGN_CENTRE);
  const char* titulos[] = {"No", "Fecha", "Monto", "Estatus"};
  const int anchos[] = {50, 120, 120, 150};
  for (int c = 0; c < 4; ++c) {
    grid->SetColLabelValue(c, titulos[c]);
    grid->SetColSize(c, anchos[c]);
  }
  raiz->Add(grid, 1, wxEXPAND);
  SetSizerAndFit(raiz);
  Centre();

  wxAcceleratorEntry teclas[1];
  teclas[0].Set(wxACCEL_NORMAL, WXK_F1, kIdAyuda);
  SetAcceleratorTable(wxAcceleratorTable(1, teclas));
  Bind(wxEVT_MENU, &dlgMinistraciones::OnNuevo, this, kIdNuevo);
  Bind(wxEVT_MENU, &dlgMinistraciones::OnEditar, this, kIdEditar);
  Bind(wxEVT_MENU, &dlgMinistraciones::OnEliminar, this, kIdEliminar);
  Bind(wxEVT_MENU, [](wxCommandEvent&) { ShowHelpSection(41); }, kIdAyuda);
  grid->Bind(wxEVT_GRID_CELL_LEFT_CLICK, &dlgMinistraciones::OnGridCellLeftClick, this);
  grid->Bind(wxEVT_GRID_CELL_LEFT_DCLICK, &dlgMinistraciones::OnGridCellLeftDClick, this);
  // Skip lets the key travel on to the focused control; the hook only traces it.
  Bind(wxEVT_CHAR_HOOK, [](wxKeyEvent& e) {
    if (e.GetKeyCode() == WXK_RETURN || e.GetKeyCode() == WXK_NUMPAD_ENTER) TraceLine("return presionado");
    e.Skip();
  });
  LlenaGrid();
  grid->SetFocus();
}

// Rebuilds rows and keys together, so that row r always shows the tranche with key claves[r].
// Removed tranches take no row, so row and key can drift apart: with keys 1, 2 and 3 and the
// second removed, rows 0 and 1 hold keys 1 and 3. The chosen row is forgotten because its old
// number may now stand for another tranche.
void dlgMinistraciones::LlenaGrid() {
  TraceLine("Llena grid");
  if (grid->GetNumberRows() > 0) grid->DeleteRows(0, grid->GetNumberRows());
  claves.clear();
  fila = -1;
  for (const auto& e : gMinistraciones) {
    const Ministracion& m = e.second;
    if (m.deleted) continue;
    // Taken before the push, the size of claves is the index of the row about to be appended.
    const int r = static_cast<int>(claves.size());
    claves.push_back(e.first);
    grid->AppendRows(1);
    grid->SetCellValue(r, 0, wxString::Format("%i", m.noministracion));
    grid->SetCellValue(r, 1, wxString::FromAscii(Fecha::DisplayText(m.fecha.dmy)));
    grid->SetCellValue(r, 2, FormatAmountText(m.monto));
    grid->SetCellValue(r, 3, wxString::Format("%i", m.estatus));
    for (int c = 0; c < 4; ++c) grid->SetReadOnly(r, c);
  }
  grid->EnableEditing(false);
  grid->ForceRefresh();
}

// Opens the tranche window for a key, or for a new tranche with -1, and refills the list even
// after a cancel. The refill also clears the chosen row, so a further edit needs a new click.
void dlgMinistraciones::Edita(int clave) {
  {
    dlgMinistracion d(this, prestamo, clave);
    d.ShowModal();
  }
  LlenaGrid();
}

void dlgMinistraciones::OnNuevo(wxCommandEvent&) { Edita(-1); }

void dlgMinistraciones::OnEditar(wxCommandEvent&) {
  if (fila < 0 || fila >= static_cast<int>(claves.size())) {
    wxMessageBox("Seleccione el registro a Editar", "Error", wxOK | wxCANCEL | wxICON_ERROR, this);
    return;
  }
  Edita(claves[fila]);
}

void dlgMinistraciones::OnEliminar(wxCommandEvent&) {
  if (fila < 0 || fila >= static_cast<int>(claves.size())) return;
  TraceLine("Eliminando la Ministracion--> " + ToLatin1(grid->GetCellValue(fila, 0)));
  if (wxMessageBox(U("Esta Usted Seguro de Eliminar la Ministración"), "Eliminar",
                   wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION, this) != wxYES)
    return;
  // The key has to be read from claves before LlenaGrid empties it. The flag on the loan is raised
  // here because a removal does not pass through the tranche window.
  MarkLineDeleted(gMinistraciones, claves[fila]);
  prestamo->modified = true;
  LlenaGrid();
}

// Remembers the row for "Editar" and "Eliminar"; Skip leaves the grid to do its own handling of
// the click.
void dlgMinistraciones::OnGridCellLeftClick(wxGridEvent& event) {
  fila = event.GetRow();
  event.Skip();
}

void dlgMinistraciones::OnGridCellLeftDClick(wxGridEvent& event) {
  // An event without a row falls back on the row last clicked.
  const int r = event.GetRow() >= 0 ? event.GetRow() : fila;
  if (r < 0 || r >= static_cast<int>(claves.size())) return;
  fila = r;
  Edita(claves[r]);
}

// ---------------------------------------------------------------- one tranche

dlgMinistracion::dlgMinistracion(wxWindow* parent, Prestamo* prestamoEditado, int clave)
    : wxDialog(parent, wxID_ANY, U("Ministración"), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      prestamo(prestamoEditado),
      indice(clave) {
  auto* raiz = new wxBoxSizer(wxVERTICAL);
  barra = CreaBarra(this);
  barra->AddTool(kIdGuardar, " F10-Guardar", ImagenPrograma("tool_guardar"), " Guardar");
  barra->Realize();
  raiz->Add(barra, 0, wxEXPAND);
  auto* caja = new wxStaticBoxSizer(wxVERTICAL, this);
  wxWindow* m = caja->GetStaticBox();
  auto* rejilla = new wxFlexGridSizer(2, 0, 0);
  auto par = [&](const char* etiqueta, wxWindow* control) {
    rejilla->Add(new wxStaticText(m, wxID_ANY, U(etiqueta)), 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
    rejilla->Add(control, 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
  };
  txtMonto = TextoCaptura(m, kCaracteresImporte, kCaracteresImporte + 1, wxTE_RIGHT);
  txtMonto->SetId(kIdMonto);
  txtMonto->SetForegroundColour(kTextoPrograma);
  par("Monto:", txtMonto);
  dpFecha = Fecha14(m, kIdFecha);
  par("Fecha:", dpFecha);
  cbEstatus = CreaLista(m, kIdEstatus, 300);
  par("Estatus:", cbEstatus);
  caja->Add(rejilla, 0, wxALL, 2);
  raiz->Add(caja, 0, wxALL, 5);
  SetSizerAndFit(raiz);
  Centre();

  ministracion.Reset();
  // A key no longer in the list is treated like -1: indice becomes -1, and saving adds a tranche
  // instead of replacing one.
  auto it = indice == -1 ? gMinistraciones.end() : gMinistraciones.find(indice);
  if (it == gMinistraciones.end()) {
    indice = -1;
    ministracion.isNew = true;
  } else {
    // Working on a copy means that closing the window without saving leaves the list as it was.
    ministracion.CopyFrom(it->second);
    Traza("Ministracion ", ministracion.noministracion);
  }
  // For a loan in status 1 the choices are {2, 7}; a tranche that already has status 5 gets it
  // inserted in order, giving {2, 5, 7}.
  estatus = EstatusOfrecidos(indice == -1, prestamo ? prestamo->estatus : 0);
  // The tranche's own status stays among the choices, so that it shows and
  // an unchanged save keeps it.
  if (indice != -1 && gEstatusPrestamo.count(ministracion.estatus) &&
      !std::count(estatus.begin(), estatus.end(), ministracion.estatus))
    estatus.insert(std::upper_bound(estatus.begin(), estatus.end(), ministracion.estatus), ministracion.estatus);
  // The texts are built in the order of estatus, because OnEstatus uses the position in the box as
  // an index into that vector.
  std::vector<wxString> textos;
  for (int id : estatus) textos.push_back(Descripcion(gEstatusPrestamo, id));
  LlenaLista(cbEstatus, textos);
  if (indice != -1) {
    // The tranche's own status, when the list offers it.
    MuestraEnLista(cbEstatus, std::count(estatus.begin(), estatus.end(), ministracion.estatus)
                                  ? Descripcion(gEstatusPrestamo, ministracion.estatus)
                                  : wxString());
    txtMonto->ChangeValue(FormatAmountText(ministracion.monto));
    PonFechaPicker(dpFecha, ministracion.fecha);
  }

  wxAcceleratorEntry teclas[2];
  teclas[0].Set(wxACCEL_NORMAL, WXK_F10, kIdGuardar);
  teclas[1].Set(wxACCEL_NORMAL, WXK_F1, kIdAyuda);
  SetAcceleratorTable(wxAcceleratorTable(2, teclas));
  Bind(wxEVT_MENU, &dlgMinistracion::OnGuardar, this, kIdGuardar);
  Bind(wxEVT_MENU, [](wxCommandEvent&) { ShowHelpSection(41); }, kIdAyuda);
  Bind(wxEVT_COMBOBOX, &dlgMinistracion::OnEstatus, this, kIdEstatus);
  Bind(wxEVT_DATE_CHANGED, &dlgMinistracion::OnFecha, this, kIdFecha);
  txtMonto->SetFocus();
}

void dlgMinistracion::OnEstatus(wxCommandEvent&) {
  const int n = cbEstatus->GetSelection();
  if (n < 0 || n >= static_cast<int>(estatus.size())) return;
  Traza("Estatus Prestamo ", estatus[n]);
  ministracion.Set(ministracion.estatus, estatus[n]);
}

void dlgMinistracion::OnFecha(wxDateEvent&) { ministracion.SetFecha(FechaDe(dpFecha)); }

void dlgMinistracion::Cierra() {
  // EndModal is valid only while a modal loop is running, so a window shown without one is hidden
  // instead.
  if (IsModal())
    EndModal(1);
  else
    Hide();
}

void dlgMinistracion::OnGuardar(wxCommandEvent&) {
  // The checks run on a second copy, so input that fails them leaves ministracion unchanged. The
  // date and amount are read from the controls here, while the status comes from the loaded
  // tranche or from OnEstatus. An amount of 0 is refused.
  Ministracion m = ministracion;
  try {
    m.SetFecha(FechaDe(dpFecha));
    m.Set(m.monto, ImporteDe(txtMonto));
    if (m.monto <= 0) throw AppError("No ha especificado el Monto");
    if (m.estatus <= 0) throw AppError("No ha especificado el Estatus");
  } catch (const AppError& e) {
    wxMessageBox(e.Message(), "Error", wxOK | wxICON_ERROR, this);
    return;
  }
  // The checked values are kept before the question is asked; answering no leaves them in this
  // window's copy, with the list untouched and the window open.
  ministracion = m;
  if (wxMessageBox("Registrar ?", "Pregunta", wxYES_NO | wxYES_DEFAULT | wxICON_QUESTION, this) != wxYES) return;
  // A new tranche marks the loan as modified without further test, whereas an edited one does so
  // only if its own modified flag is set. The entry in the list is replaced in both cases of an
  // edit.
  if (indice == -1) {
    Traza("insertando ministracion ", static_cast<long long>(gMinistraciones.size()));
    const int clave = AddMinistracion(gMinistraciones, ministracion);
    Traza("size ", clave);
    prestamo->modified = true;
  } else {
    Traza("Edicion actualizando partida ", indice);
    if (ministracion.modified) {
      prestamo->modified = true;
      TraceLine("si hubo cambios");
    }
    ReplaceWorkingLine(gMinistraciones, indice, ministracion);
  }
  Cierra();
}
