/*
 * Shows a checklist of documents, one per row, and lets the user record delivery and view, store
 * or delete the digital copy. The base dialog owns the table, the chosen row and the error
 * handling. Through Llamada, Exporta, Guarda and Borra a derived class decides which rows are read
 * and where the copies live; dlgDocumentos does this for one member. A click sets filaActual, and
 * the three commands go through Elegido, which turns that row into a document id and type. Ticks
 * in the table are kept equal to what was stored, so a refused or failed change is undone on
 * screen.
 */
#include "documentos.h"

#include <wx/accel.h>
#include <wx/filefn.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/toolbar.h>

#include "data/catalogues.h"
#include "data/db.h"
#include "data/fecha.h"
#include "data/files.h"
#include "data/records/cliente.h"
#include "data/records/documento.h"
#include "data/stored_files.h"
#include "data/text.h"
#include "file_chooser.h"
#include "shell/abrir_archivo.h"
#include "shell/controles.h"
#include "shell/help.h"
#include "shell/iconos.h"
#include "shell/session.h"
#include "table/table_control.h"

namespace {

wxString U(const char* utf8) { return wxString::FromUTF8(utf8); }

// A cache entry missing shows its code.
wxString NombreTipoDocumento(int tipo) {
  // A type 12 that is not in the cache is shown as "12", so the row can still be recognised.
  auto it = gTiposDocumento.find(tipo);
  if (it == gTiposDocumento.end()) return wxString::Format("%d", tipo);
  return FromLatin1(it->second.nombre.c_str());
}

// The name of the user with that serie.
wxString NombreUsuarioDocumento(const std::string& serie) {
  // An empty serie gives an empty name, and an unknown one is shown as it is.
  if (serie.empty()) return wxString();
  auto it = gUsuarios.find(serie);
  if (it == gUsuarios.end()) return FromLatin1(serie);
  return FromLatin1(it->second.nombre.c_str());
}

}  // namespace

// Builds the controls but does not load any rows: the query comes from a virtual method, which a
// derived class can supply just after this constructor has ended. soloConId limits the commands to
// rows that already have a document id.
dlgCheckListDocumentos::dlgCheckListDocumentos(wxWindow* parent, const wxBitmap& ver, const wxBitmap& capturar,
                                               long estiloBarra, bool soloConId)
    : wxDialog(parent, wxID_ANY, U("Check-List Documentación"), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      soloConId_(soloConId) {
  auto* raiz = new wxBoxSizer(wxVERTICAL);
  auto* barra = new wxToolBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                              wxTB_HORIZONTAL | wxTB_TEXT | wxNO_BORDER | estiloBarra);
  barra->AddTool(kIdVerDocumento, " F2-Ver Doc.", ver, "Visualizar documento");
  barra->AddSeparator();
  barra->AddTool(kIdCapturar, "F3-Capturar", capturar, "Capturar documento");
  barra->AddSeparator();
  barra->AddTool(kIdBorrar, "F4-Borrar", HerramientaBorrar(), "Borrar Documento");
  barra->Realize();
  raiz->Add(barra, 0, wxEXPAND);

  std::vector<TableColumn> cols = {
      {"", -1}, {"", -1}, {"Documento", 345}, {"Usuario", 245},
      {"Entregado", 100, CellKind::Check}, {"Fecha", 100, CellKind::Date}, {"Digitalizado", 100, CellKind::Check}};
  // Gives the result column that feeds each table column. The document and user names have -1
  // because LlenaGrid writes them after the load. Result column 1, the user's serie, has no table
  // column and is read separately there. A change in the order of the query's columns has to be
  // followed here.
  cols[kColId].source = 0;
  cols[kColTipo].source = 3;
  cols[kColDocumento].source = -1;
  cols[kColUsuario].source = -1;
  cols[kColEntregado].source = 5;
  cols[kColFecha].source = 6;
  cols[kColDigitalizado].source = 7;
  tabla = new TableControl(this, wxID_ANY, wxSize(910, 500), cols);
  auto* fila = new wxBoxSizer(wxHORIZONTAL);
  fila->Add(tabla, 1, wxEXPAND);
  raiz->Add(fila, 1, wxEXPAND | wxALL, 3);

  wxAcceleratorEntry teclas[] = {{wxACCEL_NORMAL, WXK_F4, kIdNuevo},
                                 {wxACCEL_NORMAL, WXK_F10, kIdVacio},
                                 {wxACCEL_NORMAL, WXK_F1, kIdAyuda}};
  SetAcceleratorTable(wxAcceleratorTable(3, teclas));
  Bind(wxEVT_MENU, [](wxCommandEvent&) { TraceLine("Nuevo"); }, kIdNuevo);
  Bind(wxEVT_MENU, [](wxCommandEvent&) { TraceLine(""); }, kIdVacio);
  Bind(wxEVT_MENU, [](wxCommandEvent&) { ShowHelpSection(25); }, kIdAyuda);
  Bind(wxEVT_GRID_CELL_LEFT_DCLICK, [](wxGridEvent& e) {
    TraceLine("Editar");
    e.Skip();
  });
  SetSizer(raiz);

  // Grid events travel up from the table to its parents, so they can be bound on the dialog.
  Bind(wxEVT_GRID_CELL_LEFT_CLICK, &dlgCheckListDocumentos::OnCeldaClick, this);
  Bind(wxEVT_MENU, &dlgCheckListDocumentos::OnVerDocumento, this, kIdVerDocumento);
  Bind(wxEVT_MENU, &dlgCheckListDocumentos::OnCapturar, this, kIdCapturar);
  Bind(wxEVT_MENU, &dlgCheckListDocumentos::OnBorrar, this, kIdBorrar);
  AjustaAPantalla(this);
}

void dlgCheckListDocumentos::MuestraError(const wxString& texto) {
  wxMessageBox(texto, "Error", wxOK | wxICON_ERROR, this);
}

// Reads the rows through the derived class's query, then replaces codes with names. Returns false
// after a failed read, with the table empty and no row chosen.
bool dlgCheckListDocumentos::LlenaGrid() {
  TraceLine("Buscar cliente en base a la captura ");
  TableModel& m = tabla->Model();
  m.Empty();
  // The old row number means nothing once the rows are replaced.
  filaActual = -1;
  try {
    ExecRead(Llamada(), Echo::Bare);
  } catch (const AppError& e) {
    ClearResult();
    RollbackTransaction();
    tabla->ForceRefresh();
    MuestraError(e.Message());
    return false;
  }
  m.Load(gResultado);
  const int n = m.RowCount();
  std::vector<std::string> usuarios;
  // Taken while the result still exists, as it is cleared next. Trailing blanks are cut, because
  // they would stop the serie from matching its key in gUsuarios.
  for (int r = 0; r < n; ++r) usuarios.push_back(TrimRightCopy(CellText(r, 1)));
  ClearResult();
  for (int r = 0; r < n; ++r) {
    // The numeric type stays in its own column, where the commands read it; the name goes in a
    // separate one.
    const wxString tipo = NombreTipoDocumento(static_cast<int>(m.Integer(r, kColTipo)));
    TraceLine(ToLatin1(tipo));
    m.SetText(r, kColDocumento, " " + tipo);
    const wxString usuario = NombreUsuarioDocumento(usuarios[static_cast<size_t>(r)]);
    m.SetText(r, kColUsuario, usuario.empty() ? wxString() : " " + usuario);
  }
  tabla->ForceRefresh();
  return true;
}

// Gatekeeper for the three commands: checks the chosen row and loads documentoId and
// tipoDocumentoId from it. After false the user has already been told, so callers just return.
bool dlgCheckListDocumentos::Elegido() {
  if (filaActual < 0 || filaActual >= tabla->Model().RowCount()) {
    MuestraError("Seleccione el registro");
    return false;
  }
  documentoId = static_cast<int>(tabla->Model().Integer(filaActual, kColId));
  tipoDocumentoId = static_cast<int>(tabla->Model().Integer(filaActual, kColTipo));
  // With soloConId_ set, a row with id 0 is refused. Without it the same row passes, and the type
  // alone says which document is meant.
  if (soloConId_ && documentoId < 1) {
    MuestraError("Seleccione el registro");
    return false;
  }
  return true;
}

// The click on the delivery tick of a row (the table control has just
// toggled it): asks "Registrar ?"; Yes records the new state with the
// current user and today's date (udocumento) and shows them in the row, No
// puts the tick back and sends nothing. A failed write shows the "Error"
// box and puts the tick back as well. The copy's tick shows what is stored:
// a click does not change it.
void dlgCheckListDocumentos::OnCeldaClick(wxGridEvent& event) {
  const int fila = event.GetRow(), col = event.GetCol();
  const bool hayFila = fila >= 0 && fila < tabla->Model().RowCount();
  // This path leaves filaActual alone, so an earlier choice stays in force.
  if (!hayFila || (soloConId_ && tabla->Model().Integer(fila, kColId) < 1)) {
    // Nothing to act on: a tick the table toggled is put back.
    if (hayFila && (col == kColEntregado || col == kColDigitalizado))
      tabla->SetChecked(fila, col, !tabla->Checked(fila, col));
    return event.Skip();
  }
  filaActual = fila;
  // Returns with the tick either stored or put back, so the ids below are read from a settled row.
  if (col == kColEntregado) RegistraEntrega(fila);
  // The table has already switched the tick, so switching it once more restores the stored state.
  if (col == kColDigitalizado) tabla->SetChecked(fila, col, !tabla->Checked(fila, col));
  documentoId = static_cast<int>(tabla->Model().Integer(fila, kColId));
  tipoDocumentoId = static_cast<int>(tabla->Model().Integer(fila, kColTipo));
  TraceLine("Renglon " + std::to_string(fila));
  TraceLine("DocumentoID " + std::to_string(documentoId));
  TraceLine("TipoDocumentoID " + std::to_string(tipoDocumentoId));
  event.Skip();
}

void dlgCheckListDocumentos::RegistraEntrega(int fila) {
  // This is the state after the click. Hence !entregado is the earlier one, used wherever the tick
  // has to be put back.
  const bool entregado = tabla->Checked(fila, kColEntregado);
  TraceLine("Dando click a entregado");
  TraceLine(std::string("Valor de Check --->  ") + (entregado ? "1" : "0"));
  if (wxMessageBox("Registrar ?", "Pregunta", wxYES_NO | wxYES_DEFAULT | wxICON_QUESTION, this) != wxYES) {
    tabla->SetChecked(fila, kColEntregado, !entregado);
    return;
  }
  try {
    Documento doc;
    doc.documentoid = static_cast<int>(tabla->Model().Integer(fila, kColId));
    // Kept apart because LoadById fills the record. Comparing the two afterwards makes sure the
    // update goes to the document of this row. A row with an id below 1, or one that is not found,
    // is turned into an error.
    const int id = doc.documentoid;
    doc.LoadById();
    if (id < 1 || doc.isNew || doc.documentoid != id)
      throw AppError(wxString::Format("No existe el documento %d", id));
    // Taken once, so the record and the row show the same date even around midnight.
    const Fecha hoy = Fecha::Today();
    doc.SetUsuario(gUsuario);
    doc.SetFecha(hoy);
    doc.Set(doc.entregado, entregado);
    doc.Update();
    // The row is changed after the update has succeeded, so a failure has just the tick to undo.
    tabla->SetText(fila, kColUsuario, " " + NombreUsuarioDocumento(ToLatin1(gUsuario)));
    tabla->SetText(fila, kColFecha, FromLatin1(hoy.dmy));
  } catch (const AppError& e) {
    RollbackTransaction();
    tabla->SetChecked(fila, kColEntregado, !entregado);
    MuestraError(e.Message());
  }
}

void dlgCheckListDocumentos::OnVerDocumento(wxCommandEvent&) {
  const wxString local = WorkPath(kDocumentoLocal);
  // Removed before anything else, so a copy fetched earlier cannot be opened in place of the one
  // asked for.
  if (wxFileExists(local)) wxRemoveFile(local);
  if (!Elegido()) return;
  try {
    const unsigned oid = Exporta(tipoDocumentoId);
    TraceLine("ID " + std::to_string(oid));
    // An id of 0 means there is no stored copy, and nothing is opened.
    if (oid != 0) OpenWithShell(local, this);
  } catch (const AppError& e) {
    RollbackTransaction();
    MuestraError(e.Message());
  }
}

void dlgCheckListDocumentos::OnCapturar(wxCommandEvent&) {
  if (!Elegido()) return;
  // The row is remembered before the file dialog opens, and the tick at the end goes to that same
  // row.
  const int fila = filaActual;
  const wxString archivo = GetFileChooser().ChooseOpen(this, "Seleccione el Archivo", "PDF Archivos (*.pdf)|*.pdf");
  // An empty path means the user cancelled.
  if (archivo.IsEmpty()) return;
  TraceLine(archivo.utf8_string());
  try {
    // The derived class stores the file under the type that Elegido read from the row.
    Guarda(archivo, tipoDocumentoId);
  } catch (const AppError& e) {
    RollbackTransaction();
    MuestraError(e.Message());
    return;
  }
  // Reached after a successful store; the error path has already returned, so the tick stands for
  // a copy that exists.
  tabla->SetChecked(fila, kColDigitalizado, true);
  wxMessageBox("Registro Exitoso", U("Información"), wxOK, this);
}

// Deletes the digital copy of the chosen type. The row stays in the list, and its delivery tick,
// user and date are not changed.
void dlgCheckListDocumentos::OnBorrar(wxCommandEvent&) {
  if (!Elegido()) return;
  const int fila = filaActual;
  if (wxMessageBox("Borrar Foto ?", "Pregunta", wxYES_NO | wxYES_DEFAULT | wxICON_QUESTION, this) != wxYES)
    return;
  try {
    Borra(tipoDocumentoId);
  } catch (const AppError& e) {
    RollbackTransaction();
    MuestraError(e.Message());
    return;
  }
  // Cleared just when the deletion went through; after a failure or a No the tick stays.
  tabla->SetChecked(fila, kColDigitalizado, false);
  wxMessageBox("Registro Exitoso", U("Información"), wxOK, this);
}

// ---------------------------------------------------------------- a member's file

dlgDocumentos::dlgDocumentos(wxWindow* parent, long clienteId_)
    : dlgCheckListDocumentos(parent, HerramientaBuscar(), HerramientaCamara(), wxTB_HORZ_LAYOUT, false),
      clienteId(clienteId_) {
  // This window passes false for soloConId, so rows without a document id can be used too: its
  // calls need the member and the type, not the document id.
  TraceLine("ClienteID " + std::to_string(clienteId));
  // Loaded here and not in the base constructor, where a virtual call would not reach this class's
  // Llamada. A failed load has shown its message, and the window still opens with an empty table.
  LlenaGrid();
}

// The four methods below are this class's answers to the base. They throw AppError on failure and
// leave the rollback and the message to the base methods that call them.
SqlCall dlgDocumentos::Llamada() const { return Sql("SELECT * from sdocumentoingreso(%li);", clienteId); }
unsigned dlgDocumentos::Exporta(int tipo) { return Cliente::ExportDocumento(clienteId, tipo); }
void dlgDocumentos::Guarda(const wxString& archivo, int tipo) { Cliente::ImportDocumento(archivo, clienteId, tipo); }
void dlgDocumentos::Borra(int tipo) { Cliente::DeleteDocumento(clienteId, tipo); }
