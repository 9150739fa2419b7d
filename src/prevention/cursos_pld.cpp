/*
 * Lists training courses by branch and year, and edits one course in a modal window. The list's
 * filters, tools, columns and two queries come from Definicion(); its commands open dlgCursoPLD
 * through Edita and then refill. The editor copies a stored course into its controls when it
 * opens. On save it reads the controls back into curso, stops if curso.modified is not set, checks
 * the values and only then writes.
 */
#include "cursos_pld.h"

#include <wx/checkbox.h>
#include <wx/datectrl.h>
#include <wx/dateevt.h>
#include <wx/msgdlg.h>
#include <wx/odcombo.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <string>

#include "admin/marco_editor.h"
#include "data/db.h"
#include "data/text.h"
#include "members/formulario.h"
#include "members/iconos_expedientes.h"
#include "members/listas.h"
#include "shell/help.h"
#include "shell/iconos.h"
#include "shell/permiso.h"

namespace {

// The widths of cursopld's text columns.
constexpr int kTipoClave = 2;
// Each limit is used both to build its box and to read it on save, so the two cannot drift apart.
constexpr int kNombre = 100;
constexpr int kAreas = 255;
constexpr int kDocumento = 100;

constexpr int kSeccionAyuda = 52;

void CajaError(wxWindow* ventana, const wxString& texto) {
  wxMessageBox(texto, "Error", wxOK | wxCANCEL | wxICON_ERROR, ventana);
}

// The list's call and the file's take the same filters: the branch chosen
// (0: all) and the year typed.
SqlCall Llamada(const ReportFrame& f, const char* formato) {
  // The format must hold two %i in this order, branch and then year: branch 3 and year 2024 give
  // "scursopldgrid(3, 2024)".
  return Sql(formato, f.FindBranchId(), static_cast<int>(f.FilterInteger(dlgCursoPLDGrid::kIdEjercicio)));
}

ReportDefinition Definicion() {
  ReportDefinition s;
  s.title = "Cursos y capacitaciones";
  s.filters = {ReportFilter::Branch(dlgCursoPLDGrid::kIdSucursal),
               // Wide enough for its five digits whole.
               ReportFilter::Text(dlgCursoPLDGrid::kIdEjercicio, "Ejercicio:", 5, 8,
                                  wxString::Format("%i", Fecha::Today().anio))};
  s.filterColumns = 4;
  // Turns a command of the list into a tool action. The method pointer is captured by value, as
  // the action outlives this function, and the command gets a blank event, which it must not rely
  // on.
  auto propia = [](void (dlgCursoPLDGrid::*comando)(wxCommandEvent&)) {
    return [comando](ReportFrame& f) {
      wxCommandEvent e;
      (static_cast<dlgCursoPLDGrid&>(f).*comando)(e);
    };
  };
  s.tools = {
      {dlgCursoPLDGrid::kIdActualizar, " F2-Actualizar", "Actualizar", ReportAction::Custom,
       [](ReportFrame& f) { static_cast<dlgCursoPLDGrid&>(f).Llena(); }, HerramientaActualizar()},
      {dlgCursoPLDGrid::kIdNuevo, "Nuevo", "Nuevo", ReportAction::Custom, propia(&dlgCursoPLDGrid::OnNuevo),
       HerramientaNuevo()},
      {dlgCursoPLDGrid::kIdEditar, "Editar", "Editar", ReportAction::Custom, propia(&dlgCursoPLDGrid::OnEditar),
       IconoEditar()},
      {dlgCursoPLDGrid::kIdLayout, "Layout", "Layout", ReportAction::ComposedFile, {}, HerramientaArchivo()}};
  s.separatorAfterLast = true;
  s.refreshId = dlgCursoPLDGrid::kIdActualizar;
  s.helpId = dlgCursoPLDGrid::kIdAyuda;
  s.helpSection = kSeccionAyuda;
  s.columns = {{"ID", -1},
               {"Nombre", 300},
               {"Inicio", 100, CellKind::Date},
               {"Fin", 100, CellKind::Date},
               {"Tipo", 200}};
  s.gridSize = wxSize(730, 400);
  s.call = [](ReportFrame& f) { return Llamada(f, "select * from scursopldgrid(%i, %i);"); };
  s.composed.file = "cursos.icc";
  s.composed.wildcard = "ICC Archivos (*.icc)|*.icc";
  s.composed.trace = "layout";
  s.composed.encoding = TextEncoding::Utf8;
  s.composed.call = [](ReportFrame& f) { return Llamada(f, "SELECT * FROM fcursospldxml(%i, %i);"); };
  return s;
}

}  // namespace

// Each text starts with its own position, 0 to 9, and that position is the type kept in the
// course: a new kind can only go at the end, or stored types would change meaning.
const std::vector<wxString>& TiposCursoPLD() {
  static const std::vector<wxString> tipos = {
      "0 NINGUNO", "1 CURSO", "2 SEMINARIO", "3 DIPLOMADO", "4 TALLER", "5 CONFERENCIAS",
      "6 FOROS", "7 ESPECIALIDADES", "8 MAESTRIAS", "9 CURSOS EN LINEA"};
  return tipos;
}

// ---------------------------------------------------------------- the course

dlgCursoPLD::dlgCursoPLD(wxWindow* parent, int id)
    : wxDialog(parent, wxID_ANY, "Curso y/o capacitacion", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER) {
  MarcoEditor m(this, 2, kIdGuardar);
  wxWindow* f = m.marco();
  auto fila = [&m](const wxString& etiqueta, auto* control) {
    m.Par(etiqueta, control);
    m.FinDeFila();
    return control;
  };
  cbTipo = fila("Tipo:", CreaLista(f, kIdTipo, 200));
  txtTipoClave = fila("Tipo Clave:", CampoTexto(f, kTipoClave, 6));
  txtNombre = fila("Nombre:", TextoCaptura(f, kNombre, 41));
  dpInicio = fila("Fecha Inicio:", Fecha14(f, kIdInicio));
  dpFin = fila("Fecha Fin:", Fecha14(f, kIdFin));
  txtAreas = fila("Areas de capacitacion:", TextoCaptura(f, kAreas, 41));
  txtPersonas = fila("Total de personas:", TextoCaptura(f, kDigitosPersonas, 11));
  chkEfectuado = fila("Efectuado:", new wxCheckBox(f, wxID_ANY, wxString()));
  txtDocumento = fila("Documento emitido:", CampoTexto(f, kDocumento, 31));
  m.Termina(kIdAyuda);
  Bind(wxEVT_MENU, &dlgCursoPLD::OnGuardar, this, kIdGuardar);
  Bind(wxEVT_MENU, [](wxCommandEvent&) { ShowHelpSection(kSeccionAyuda); }, kIdAyuda);
  // Command and date events climb from the controls to the dialog, so they are bound here and told
  // apart by id.
  Bind(wxEVT_COMBOBOX, &dlgCursoPLD::OnTipo, this, kIdTipo);
  Bind(wxEVT_DATE_CHANGED, &dlgCursoPLD::OnFechaInicio, this, kIdInicio);
  Bind(wxEVT_DATE_CHANGED, &dlgCursoPLD::OnFechaFin, this, kIdFin);
  LlenaLista(cbTipo, TiposCursoPLD());

  curso.Reset();
  if (id == -1) {
    // No kind chosen yet: the save asks for one.
    curso.tipo = -1;
    curso.isNew = true;
  } else {
    curso.cursopldid = id;
    TraceLine("Entro a llenar dialogo ");
    curso.LoadById();
    // A stored type outside 0 to 9 leaves the list without a selection; the save then reads -1 and
    // asks for a type.
    if (curso.tipo >= 0 && curso.tipo < static_cast<int>(TiposCursoPLD().size()))
      cbTipo->SetSelection(curso.tipo);
    txtTipoClave->ChangeValue(curso.tipoclave.Wx());
    txtNombre->ChangeValue(curso.nombre.Wx());
    PonFecha(dpInicio, curso.fechainicio);
    PonFecha(dpFin, curso.fechafin);
    txtAreas->ChangeValue(curso.areas.Wx());
    txtPersonas->ChangeValue(wxString::Format("%i", curso.totalpersonas));
    chkEfectuado->SetValue(curso.efectuado);
    txtDocumento->ChangeValue(curso.documento.Wx());
  }
  txtNombre->SetFocus();
}

dlgCursoPLD::~dlgCursoPLD() = default;

void dlgCursoPLD::OnTipo(wxCommandEvent&) { curso.Set(curso.tipo, cbTipo->GetSelection()); }

void dlgCursoPLD::OnFechaInicio(wxDateEvent&) { TomaFecha(dpInicio, true); }

void dlgCursoPLD::OnFechaFin(wxDateEvent&) { TomaFecha(dpFin, false); }

void dlgCursoPLD::TomaFecha(wxDatePickerCtrl* picker, bool inicio) {
  // The error is shown here, so that it does not leave the event handler as an exception.
  try {
    const Fecha f = FechaDe(picker);
    if (inicio)
      curso.SetFechaInicio(f);
    else
      curso.SetFechaFin(f);
  } catch (const AppError& e) {
    ErrorDeEditor(this, e.Message());
  }
}

void dlgCursoPLD::OnGuardar(wxCommandEvent&) {
  try {
    curso.Set(curso.tipo, cbTipo->GetSelection());
    curso.SetTipoClave(TextoLimitado(txtTipoClave, kTipoClave));
    curso.SetNombre(TextoLimitado(txtNombre, kNombre));
    curso.SetAreas(TextoLimitado(txtAreas, kAreas));
    // A count of persons, never a text read as its leading digits.
    const int personas = static_cast<int>(ParseIntegerChecked(txtPersonas->GetValue(), 0, 999999));
    curso.Set(curso.totalpersonas, personas);
    curso.SetDocumento(TextoLimitado(txtDocumento, kDocumento));
    curso.Set(curso.efectuado, chkEfectuado->GetValue());
    // Both dates are read before either is set, so a date that fails to read leaves both of the
    // course's dates as they were.
    const Fecha inicio = FechaDe(dpInicio);
    const Fecha fin = FechaDe(dpFin);
    curso.SetFechaInicio(inicio);
    curso.SetFechaFin(fin);
    if (!curso.modified) return;
    // 0 is the real entry "0 NINGUNO", so only a negative type counts as not chosen.
    if (curso.tipo < 0) throw AppError("No ha especificado el Tipo");
    if (curso.nombre.empty()) throw AppError("No ha especificado el Nombre");
    // ISO dates sort as text in date order: "2024-09-30" is less than "2024-10-01". A course that
    // starts and ends on the same day passes.
    if (std::string(fin.iso) < std::string(inicio.iso))
      throw AppError("La fecha fin es anterior a la fecha de inicio");
    if (!ConfirmaRegistro(this)) return;
    GuardaRegistro(curso);
    RegistroExitoso();
    // Reached only when the write did not throw; after an error the window stays open with what
    // was typed.
    Close(true);
  } catch (const AppError& e) {
    ErrorDeEditor(this, e.Message());
  }
}

// ---------------------------------------------------------------- the list

dlgCursoPLDGrid::dlgCursoPLDGrid(wxWindow* parent) : ReportFrame(parent, Definicion()) {
  // The clicked row is recorded first because OnEditar looks up the chosen row and does not read
  // the event.
  grid->Bind(wxEVT_GRID_CELL_LEFT_DCLICK, [this](wxGridEvent& e) {
    filaSeleccionada = e.GetRow();
    wxCommandEvent editar;
    OnEditar(editar);
  });
  Llena();
  grid->SetFocus();
}

void dlgCursoPLDGrid::Llena() { FillGrid(); }

// A negative answer, for no chosen row, becomes 0. The 0LL matches the lookup's type, as std::max
// needs both arguments alike.
int dlgCursoPLDGrid::CursoElegido() const { return static_cast<int>(std::max(IdDeLaFilaElegida(), 0LL)); }

void dlgCursoPLDGrid::Edita(int id) {
  try {
    // The constructor loads the course and can throw before the window shows. The rollback then
    // ends whatever that query left open, before the message box waits for the user.
    dlgCursoPLD d(this, id);
    d.ShowModal();
  } catch (const AppError& e) {
    RollbackTransaction();
    CajaError(this, e.Message());
  }
}

void dlgCursoPLDGrid::OnNuevo(wxCommandEvent&) {
  TraceLine("Nuevo");
  // Only the new course is behind its own module; the list refills as
  // after any edit.
  bool pedido = false;
  if (PermisoConcedido(kModuloNuevo, this)) {
    Edita(-1);
    pedido = true;
  }
  // Without the permission the list is left as it was, chosen row included.
  if (pedido) Llena();
}

void dlgCursoPLDGrid::OnEditar(wxCommandEvent&) {
  TraceLine("Editar");
  const int id = CursoElegido();
  if (id <= 0) {
    CajaError(this, "Seleccione el registro a Editar");
    return;
  }
  Edita(id);
  // Edita handles its own AppErrors, so the refill also follows a cancelled or failed edit.
  Llena();
}
