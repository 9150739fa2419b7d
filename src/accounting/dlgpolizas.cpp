/*
 * Lists journal entries from the server function spolizas and runs the commands that act on them.
 * The constructor builds the filters and the grid, binds the events and ends with a first
 * FillGrid, which reads the filter controls and so needs them built. A click stores its row in
 * renglon; the commands on one entry turn that row into an id through Elegida and hand it to
 * Poliza, to another dialog or to the print. Commands that may change data then refill the grid,
 * which puts renglon back to -1. Server failures arrive as AppError and are caught here, so the
 * window stays open.
 */
#include "dlgpolizas.h"

#include <wx/accel.h>
#include <wx/checkbox.h>
#include <wx/grid.h>
#include <wx/msgdlg.h>
#include <wx/odcombo.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

#include <algorithm>
#include <string>
#include <utility>

#include "accounting/dlgcopiarpoliza.h"
#include "accounting/dlgpoliza.h"
#include "data/catalogues.h"
#include "data/db.h"
#include "data/records/poliza.h"
#include "data/text.h"
#include "members/formulario.h"
#include "members/iconos_expedientes.h"
#include "members/listas.h"
#include "shell/controles.h"
#include "shell/formatos.h"
#include "shell/help.h"
#include "shell/iconos.h"
#include "shell/session.h"

namespace {

// Elegida does not read the answer of this box, so OK and Cancel both just close it.
constexpr long kSeleccione = wxOK | wxCANCEL | wxICON_ERROR;

// Literals with accents are UTF-8 in the source; converting them explicitly keeps them right
// whatever the locale of the machine.
wxString U(const char* utf8) { return wxString::FromUTF8(utf8); }

void Error(const wxString& texto) { wxMessageBox(texto, "Error", wxOK | wxICON_ERROR); }

// A server error: rolled back and shown.
void Falla(const AppError& e) {
  // The result and the transaction are let go before the box opens: it is modal, and both would
  // otherwise stay held until the user closes it.
  ClearResult();
  RollbackTransaction();
  Error(e.Message());
}

// The entries to print, each with the name its box uses when the database
// has no print for it ("D ADM-12").
using PorImprimir = std::vector<std::pair<long, wxString>>;

// One page per entry, in the given order, from the markup the database
// composes, into "polizas.pdf". An entry without markup, or a call that
// fails, stops the print before any file is written.
bool ImprimePolizas(const PorImprimir& polizas) {
  // Pages are gathered first and written together at the end. With three entries and no markup for
  // the second, the function returns there: the third is never asked for and no PDF is made.
  std::vector<wxString> paginas;
  try {
    for (const auto& [id, nombre] : polizas) {
      wxString marcado;
      // The text is copied out of the result before ClearResult. No row at all leaves marcado
      // empty, which ends in the same refusal as a blank cell.
      if (ExecRead(Sql("SELECT * FROM rpolizaxml(%li);", id), Echo::Bare) > 0) marcado = CellString(0, 0);
      ClearResult();
      // Strip returns a trimmed copy, so markup of blanks alone counts as none while a real page
      // keeps its own spacing.
      if (wxString(marcado).Strip(wxString::both).empty()) {
        Error(wxString::Format(U("No se encontró la impresión de la póliza %s: no se imprimió nada."), nombre));
        return false;
      }
      paginas.push_back(marcado);
    }
  } catch (const AppError& e) {
    Falla(e);
    return false;
  }
  return MarkupPagesToPdf("polizas.pdf", paginas);
}

}  // namespace

dlgPolizas::dlgPolizas(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Polizas", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER) {
  auto* raiz = new wxBoxSizer(wxVERTICAL);
  barra = CreaBarra(this);
  barra->AddTool(kIdActualizar, " F2-Actualizar", IconoActualizar(), "Actualizar");
  barra->AddTool(kIdNueva, " Nueva", HerramientaNuevo(), "Agregar Nueva Poliza");
  barra->AddTool(kIdEditar, " Editar", IconoEditar(), "Editar Poliza");
  barra->AddTool(kIdCancelar, " Cancelar", HerramientaBorrar(), "Cancelar");
  barra->AddTool(kIdCopiar, " Copiar", IconoDocumentos(), "Copiar Poliza");
  barra->AddTool(kIdPoliza, " Poliza", IconoFormato(*wxBLUE), "Poliza");
  barra->AddTool(kIdMasiva, " Impresion Masiva", IconoFormato(*wxGREEN), "Impresion Masiva");
  barra->AddTool(kIdAplicar, " Aplicar", IconoBitacora(), "Aplicar");
  barra->Realize();
  raiz->Add(barra, 0, wxEXPAND);

  auto* filtro = new wxStaticBoxSizer(wxVERTICAL, this);
  wxWindow* caja = filtro->GetStaticBox();
  auto* fila = new wxFlexGridSizer(1, 12, 0, 0);
  auto etiqueta = [&](const char* t) {
    fila->Add(new wxStaticText(caja, wxID_ANY, t), 0, wxALL | wxALIGN_CENTER_VERTICAL, 2);
  };
  auto control = [&](wxWindow* w) { fila->Add(w, 0, wxALL | wxALIGN_CENTER_VERTICAL, 2); };

  etiqueta("   Sucursal:");
  cbSucursal = CreaLista(caja, wxID_ANY, 200, false, *wxWHITE);
  {
    // nombres and sucursales_ grow together, so a position in the list is also the index of its
    // id. With branches 3 and 7 the ids are {0, 3, 7}, and position 2 means branch 7.
    std::vector<wxString> nombres{"<CONSOLIDADO>"};
    sucursales_ = {0};
    for (const auto& s : gSucursales) {
      nombres.push_back(s.second.nombre.Wx());
      sucursales_.push_back(s.first);
    }
    LlenaLista(cbSucursal, nombres);
    // The login branch by its id: a name written another way never turns
    // the list into the consolidated one.
    const auto login = std::find(sucursales_.begin() + 1, sucursales_.end(), gSucursalId);
    // The search skips the first element, so a session branch of 0 cannot match the consolidated
    // entry. For branch 7 in {0, 3, 7} the difference is 2, the position to select. A branch
    // missing from the list falls back to its name in capitals.
    if (login != sucursales_.end())
      cbSucursal->SetSelection(static_cast<int>(login - sucursales_.begin()));
    else
      MuestraEnLista(cbSucursal, gNombreSucursal.Upper());
  }
  ListaAlContenido(cbSucursal);
  control(cbSucursal);

  const Fecha hoy = Fecha::Today();
  etiqueta("  Ejercicio:");
  txtEjercicio = CampoTexto(caja, 5, 6);
  txtEjercicio->ChangeValue(wxString::Format("%i", hoy.anio));
  control(txtEjercicio);
  etiqueta("  Periodo:");
  txtPeriodo = CampoTexto(caja, 3, 4);
  txtPeriodo->ChangeValue(wxString::Format("%i", hoy.mes));
  control(txtPeriodo);
  etiqueta("  Tipo:");
  cbTipo = CreaLista(caja, wxID_ANY, 120, false, *wxWHITE);
  // FillGrid sends only the first letter of the chosen text: D, I, E, O, or "<" for "<TODAS>".
  // Rewording an entry therefore changes the query, while its position does not matter.
  LlenaLista(cbTipo, {"Diario", "Ingreso", "Egreso", "Orden", "<TODAS>"});
  cbTipo->SetSelection(0);
  ListaAlContenido(cbTipo);
  control(cbTipo);
  etiqueta("  Serie:");
  txtSerie = CampoTexto(caja, 3, 4);
  // The series starts as the session's user, so the first fill already sends it as a filter.
  txtSerie->ChangeValue(gUsuario);
  control(txtSerie);
  etiqueta("Ordenar x Numero:");
  chkOrden = new wxCheckBox(caja, wxID_ANY, "");
  control(chkOrden);
  filtro->Add(fila, 0);
  raiz->Add(filtro, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 2);

  grid = new wxGrid(this, wxID_ANY, wxDefaultPosition, wxSize(1130, 550));
  grid->CreateGrid(0, 9);
  grid->SetSelectionMode(wxGrid::wxGridSelectRows);
  grid->EnableEditing(false);
  // Width 0 has to be acceptable before the loop below gives the id column that size; this is what
  // hides it.
  grid->SetColMinimalAcceptableWidth(0);
  grid->SetRowLabelSize(50);
  grid->SetColLabelAlignment(wxALIGN_LEFT, wxALIGN_CENTRE);
  // Titles go by position and must follow the order of the kCol values, which FillGrid uses to
  // place the data.
  const ColumnaLista columnas[] = {{"", 0},          {"Sucursal", 100}, {"Fecha", 100},
                                   {"Aplicación", 100}, {"Usuario", 100}, {"Tipo", 50},
                                   {"No", 100},       {"Concepto", 300}, {"Referencia", 200}};
  for (int c = 0; c < 9; ++c) {
    grid->SetColLabelValue(c, U(columnas[c].titulo));
    grid->SetColSize(c, columnas[c].ancho);
  }
  raiz->Add(grid, 1, wxEXPAND);
  SetSizer(raiz);

  Bind(wxEVT_MENU, &dlgPolizas::OnActualizar, this, kIdActualizar);
  Bind(wxEVT_MENU, &dlgPolizas::OnNueva, this, kIdNueva);
  Bind(wxEVT_MENU, &dlgPolizas::OnEditar, this, kIdEditar);
  Bind(wxEVT_MENU, &dlgPolizas::OnCancelar, this, kIdCancelar);
  Bind(wxEVT_MENU, &dlgPolizas::OnCopiar, this, kIdCopiar);
  Bind(wxEVT_MENU, &dlgPolizas::OnImprimePoliza, this, kIdPoliza);
  Bind(wxEVT_MENU, &dlgPolizas::OnImpresionMasiva, this, kIdMasiva);
  Bind(wxEVT_MENU, &dlgPolizas::OnAplicar, this, kIdAplicar);
  Bind(wxEVT_MENU, &dlgPolizas::OnAyuda, this, kIdAyuda);
  grid->Bind(wxEVT_GRID_CELL_LEFT_CLICK, &dlgPolizas::OnGridCellLeftClick, this);
  grid->Bind(wxEVT_GRID_CELL_LEFT_DCLICK, &dlgPolizas::OnGridCellLeftDClick, this);

  // Accelerators send the same menu events as the tools, so F2 runs the handler of the refresh
  // tool. F1 reaches the help, for which no tool is added here.
  wxAcceleratorEntry teclas[2];
  teclas[0].Set(wxACCEL_NORMAL, WXK_F1, kIdAyuda);
  teclas[1].Set(wxACCEL_NORMAL, WXK_F2, kIdActualizar);
  SetAcceleratorTable(wxAcceleratorTable(2, teclas));

  FillGrid();
  AjustaAPantalla(this);
  grid->SetFocus();
}

// Trusts the position only while the text at that position is the text shown. Otherwise the shown
// name is looked up among the branches, and a name that matches none gives 0, the same as the
// consolidated list.
int dlgPolizas::SucursalElegida() const {
  const int elegida = cbSucursal->GetSelection();
  if (elegida >= 0 && static_cast<size_t>(elegida) < sucursales_.size() &&
      cbSucursal->GetString(static_cast<unsigned>(elegida)) == cbSucursal->GetValue())
    return sucursales_[static_cast<size_t>(elegida)];
  // The names are compared as Latin-1 bytes, so capitals and accents must match exactly.
  const std::string nombre = ToLatin1(cbSucursal->GetValue());
  for (const auto& s : gSucursales)
    if (nombre == s.second.nombre.c_str()) return s.first;
  return 0;
}

// Empties the grid and the choice before it queries, so a failure cannot leave old rows beside new
// filters. The filters are read afresh on each call, and sucursalId keeps the branch that was
// asked for.
bool dlgPolizas::FillGrid() {
  TraceLine("Llena Grid");
  // Holds back repainting while the rows change. The normal path and the AppError path each need
  // their own EndBatch, or the grid would stay frozen.
  grid->BeginBatch();
  if (grid->GetNumberRows() > 0) grid->DeleteRows(0, grid->GetNumberRows());
  // The rows change: no row stays chosen.
  renglon = -1;
  grid->ClearSelection();
  sucursalId = SucursalElegida();
  try {
    const wxString tipo = cbTipo->GetValue().Left(1);
    const int filas = ExecRead(Sql("select * from spolizas(%i,%i,%i,'%s','%s', %i);", sucursalId,
                                   Entero(txtEjercicio), Entero(txtPeriodo), ToLatin1(txtSerie->GetValue()),
                                   ToLatin1(tipo), chkOrden->GetValue() ? 1 : 0),
                               Echo::Bare);
    // The rows are added in one go from the count of the result, so each cell written below
    // already exists.
    grid->AppendRows(filas);
    // A cancelled entry stays listed (its concept says so) and reads in red.
    const int cancelada = PQfnumber(gResultado, "cancelada");
    // Columns 0 to 8 of the result stand in the order of the grid's columns, which lets the inner
    // loop use c for both. A column added to the query in between would shift them.
    for (int r = 0; r < filas; ++r) {
      grid->SetCellValue(r, kColId, CellString(r, 0));
      grid->SetCellValue(r, kColSucursal, CellString(r, 1));
      const Fecha fecha = Fecha::FromText(CellText(r, 2));
      grid->SetCellValue(r, kColFecha, fecha.IsValid() ? wxString(fecha.dmy) : wxString(" "));
      // Not applied: the server's NULL (and the records' 01/01/1900) show nothing.
      const Fecha aplicacion = Fecha::FromText(CellText(r, 3));
      // The test is on the year alone: 01/01/1900 has year 1900, is not greater, and shows blank;
      // 15/03/2024 shows as it is.
      grid->SetCellValue(r, kColAplicacion, aplicacion.anio > 1900 ? wxString(aplicacion.dmy) : wxString());
      for (int c = kColUsuario; c <= kColReferencia; ++c) grid->SetCellValue(r, c, CellString(r, c));
      // PQfnumber gives -1 when the result has no such column; no row is coloured then, and the
      // cell is not read.
      if (cancelada >= 0 && CellInt(r, cancelada) == 1)
        for (int c = 0; c <= kColReferencia; ++c) grid->SetCellTextColour(r, c, wxColour(255, 0, 0));
    }
    // Only after the loop, because the cells are read from the result until its last row.
    ClearResult();
  } catch (const AppError& e) {
    // Never an empty list that reads as "no entries".
    if (grid->GetNumberRows() > 0) grid->DeleteRows(0, grid->GetNumberRows());
    // Ends the batch before the box opens, so the emptied grid can repaint behind it.
    grid->EndBatch();
    ClearResult();
    RollbackTransaction();
    Error(U("No se pudo leer la lista de pólizas.\n\n") + e.Message());
    return false;
  }
  grid->EndBatch();
  ColumnasAlContenido(grid);
  grid->ForceRefresh();
  return true;
}

// Takes the id from the hidden cell, so it belongs to the row whatever order the server listed.
// The row must exist; callers check it or loop within the row count.
long dlgPolizas::IdDe(int r) const {
  return static_cast<long>(ParseInteger(ToLatin1(grid->GetCellValue(r, kColId)).c_str()));
}

// Joins type, user and number: "D", "ADM" and "12" give "D ADM-12".
wxString dlgPolizas::NombreDe(int r) const {
  return grid->GetCellValue(r, kColTipo) + " " + grid->GetCellValue(r, kColUsuario) + "-" +
         grid->GetCellValue(r, kColNumero);
}

// Checks renglon against the present row count, since it is -1 after a fill and only a click sets
// it.
long dlgPolizas::PolizaElegida() const {
  if (renglon < 0 || renglon >= grid->GetNumberRows()) return 0;
  return IdDe(renglon);
}

// An id of 0 or less counts as no choice too, so callers need only test for a positive value.
long dlgPolizas::Elegida(const char* aviso) {
  TraceLine(std::to_string(renglon));
  const long id = PolizaElegida();
  if (id <= 0) wxMessageBox(aviso, "Error", kSeleccione);
  return id;
}

void dlgPolizas::OnActualizar(wxCommandEvent&) { FillGrid(); }

// gMoviPolizas is shared with the editor, so it is cleared here: lines left by the entry opened
// before would otherwise show in the new one. The list is refilled whether or not the entry was
// saved.
void dlgPolizas::OnNueva(wxCommandEvent&) {
  Poliza poliza;
  poliza.Reset();
  gMoviPolizas.clear();
  {
    // The inner block destroys the editor before the list is read again.
    dlgPoliza d(this, poliza);
    d.ShowModal();
  }
  FillGrid();
}

// Loads the entry afresh from the server instead of using the grid's texts, which may be old. A
// failed read opens no editor and leaves the list and the choice as they were.
void dlgPolizas::Edita(long id) {
  Poliza poliza;
  poliza.Reset();
  // LoadById takes no argument and looks for the id held in the record, so the id is set after
  // Reset.
  poliza.polizaid = static_cast<int>(id);
  try {
    poliza.LoadById();
  } catch (const AppError& e) {
    Falla(e);
    return;
  }
  if (poliza.isNew) {
    // Gone since the list was read: never an editor on an empty record.
    Error(U("La póliza elegida ya no existe: se actualiza la lista."));
    FillGrid();
    return;
  }
  {
    dlgPoliza d(this, poliza);
    d.ShowModal();
  }
  FillGrid();
}

void dlgPolizas::OnEditar(wxCommandEvent&) {
  const long id = Elegida("Seleccione el registro a Editar");
  if (id > 0) Edita(id);
}

// Sets renglon itself and does not depend on the single-click handler. The event is not skipped,
// so the grid's own double-click handling does not follow.
void dlgPolizas::OnGridCellLeftDClick(wxGridEvent& event) {
  const int fila = event.GetRow();
  if (fila < 0 || fila >= grid->GetNumberRows()) return;
  renglon = fila;
  const long id = PolizaElegida();
  if (id > 0) Edita(id);
}

// The question names the entry, so the user can check the row before answering. Answering No still
// refills the list; only a failure returns early and keeps the choice.
void dlgPolizas::OnCancelar(wxCommandEvent&) {
  const long id = Elegida("Seleccione el registro a Editar");
  if (id <= 0) return;
  const wxString pregunta = wxString::Format("Cancelar la Poliza ?\n\n%s  %s", NombreDe(renglon),
                                             grid->GetCellValue(renglon, kColConcepto));
  // No is the default button, so a stray Enter does not cancel the entry.
  if (wxMessageBox(pregunta, "Pregunta", wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION) == wxYES) {
    try {
      Poliza::Cancel(id, gUsuario);
      wxMessageBox("Registro Exitoso", "Mensaje", wxOK);
    } catch (const AppError& e) {
      Falla(e);
      return;
    }
  }
  FillGrid();
}

void dlgPolizas::OnCopiar(wxCommandEvent&) {
  const long id = Elegida("Seleccione la poliza a Copiar");
  if (id <= 0) return;
  {
    dlgCopiarPoliza d(this, id);
    d.ShowModal();
  }
  FillGrid();
}

// Runs like OnCancelar, but success shows no box: the refilled list is the only answer.
void dlgPolizas::OnAplicar(wxCommandEvent&) {
  const long id = Elegida("Seleccione la poliza a APLICAR");
  if (id <= 0) return;
  if (wxMessageBox("Registrar ?", "Pregunta", wxYES_NO | wxICON_QUESTION) == wxYES) {
    try {
      Poliza::Apply(id);
    } catch (const AppError& e) {
      Falla(e);
      return;
    }
  }
  FillGrid();
}

// Sends a list of one entry through the same print as the mass one. Printing does not refill the
// grid, so the row stays chosen for the next command.
void dlgPolizas::OnImprimePoliza(wxCommandEvent&) {
  const long id = Elegida("Seleccione la poliza a imprimir");
  if (id <= 0) return;
  ImprimePolizas({{id, NombreDe(renglon)}});
}

// Ignores the chosen row and prints the rows in grid order. They are those of the last fill:
// filters changed since then have no effect until the list is refreshed.
void dlgPolizas::OnImpresionMasiva(wxCommandEvent&) {
  TraceLine(std::to_string(renglon));
  PorImprimir polizas;
  for (int r = 0; r < grid->GetNumberRows(); ++r) polizas.emplace_back(IdDe(r), NombreDe(r));
  if (polizas.empty()) {
    Error(U("No hay pólizas en la lista: no se imprimió nada."));
    return;
  }
  ImprimePolizas(polizas);
}

void dlgPolizas::OnAyuda(wxCommandEvent&) { ShowHelpSection(602); }

// Skip lets the grid go on with its own click handling, which highlights the row; without it
// renglon would change and the screen would not show it.
void dlgPolizas::OnGridCellLeftClick(wxGridEvent& event) {
  renglon = event.GetRow();
  event.Skip();
}
