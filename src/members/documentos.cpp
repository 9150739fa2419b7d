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
#include "shell/controles.h"
#include "shell/help.h"
#include "shell/iconos.h"
#include "shell/session.h"
#include "shell_open.h"
#include "table/table_control.h"

namespace {

wxString U(const char* utf8) { return wxString::FromUTF8(utf8); }

}  // namespace

// A cache entry missing shows its code.
wxString NombreTipoDocumento(int tipo) {
  auto it = gTiposDocumento.find(tipo);
  if (it == gTiposDocumento.end()) return wxString::Format("%d", tipo);
  return FromLatin1(it->second.nombre.c_str());
}

wxString NombreUsuarioDocumento(const std::string& serie) {
  if (serie.empty()) return wxString();
  auto it = gUsuarios.find(serie);
  if (it == gUsuarios.end()) return FromLatin1(serie);
  return FromLatin1(it->second.nombre.c_str());
}

bool RegistraEntrega(wxWindow* parent, TableControl* tabla, int fila, const ColumnasEntrega& c) {
  const bool entregado = tabla->Checked(fila, c.entregado);
  TraceLine("Dando click a entregado");
  TraceLine(std::string("Valor de Check --->  ") + (entregado ? "1" : "0"));
  if (wxMessageBox("Registrar ?", "Pregunta", wxYES_NO | wxYES_DEFAULT | wxICON_QUESTION, parent) != wxYES) {
    tabla->SetChecked(fila, c.entregado, !entregado);
    return false;
  }
  try {
    Documento doc;
    doc.documentoid = static_cast<int>(tabla->Model().Integer(fila, c.id));
    const int id = doc.documentoid;
    doc.LoadById();
    if (id < 1 || doc.isNew || doc.documentoid != id)
      throw AppError(wxString::Format("No existe el documento %d", id));
    const Fecha hoy = Fecha::Today();
    doc.SetUsuario(gUsuario);
    doc.SetFecha(hoy);
    doc.Set(doc.entregado, entregado);
    doc.Update();
    tabla->SetText(fila, c.usuario, " " + NombreUsuarioDocumento(ToLatin1(gUsuario)));
    tabla->SetText(fila, c.fecha, FromLatin1(hoy.dmy));
    return true;
  } catch (const AppError& e) {
    RollbackTransaction();
    tabla->SetChecked(fila, c.entregado, !entregado);
    wxMessageBox(e.Message(), "Error", wxOK | wxICON_ERROR, parent);
    return false;
  }
}

TableControl* ConstruyeCheckList(wxDialog* ventana, const wxBitmap& ver, const wxBitmap& capturar, long estiloBarra) {
  auto* raiz = new wxBoxSizer(wxVERTICAL);
  auto* barra = new wxToolBar(ventana, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                              wxTB_HORIZONTAL | wxTB_TEXT | wxNO_BORDER | estiloBarra);
  barra->AddTool(dlgDocumentos::kIdVerDocumento, " F2-Ver Doc.", ver, "Visualizar documento");
  barra->AddSeparator();
  barra->AddTool(dlgDocumentos::kIdCapturar, "F3-Capturar", capturar, "Capturar documento");
  barra->AddSeparator();
  barra->AddTool(dlgDocumentos::kIdBorrar, "F4-Borrar", HerramientaBorrar(), "Borrar Documento");
  barra->Realize();
  raiz->Add(barra, 0, wxEXPAND);

  std::vector<TableColumn> cols = {
      {"", -1}, {"", -1}, {"Documento", 345}, {"Usuario", 245},
      {"Entregado", 100, CellKind::Check}, {"Fecha", 100, CellKind::Date}, {"Digitalizado", 100, CellKind::Check}};
  cols[dlgDocumentos::kColId].source = 0;
  cols[dlgDocumentos::kColTipo].source = 3;
  cols[dlgDocumentos::kColDocumento].source = -1;
  cols[dlgDocumentos::kColUsuario].source = -1;
  cols[dlgDocumentos::kColEntregado].source = 5;
  cols[dlgDocumentos::kColFecha].source = 6;
  cols[dlgDocumentos::kColDigitalizado].source = 7;
  auto* tabla = new TableControl(ventana, wxID_ANY, wxSize(910, 500), cols);
  auto* fila = new wxBoxSizer(wxHORIZONTAL);
  fila->Add(tabla, 1, wxEXPAND);
  raiz->Add(fila, 1, wxEXPAND | wxALL, 3);

  wxAcceleratorEntry teclas[] = {{wxACCEL_NORMAL, WXK_F4, dlgDocumentos::kIdNuevo},
                                 {wxACCEL_NORMAL, WXK_F10, dlgDocumentos::kIdVacio},
                                 {wxACCEL_NORMAL, WXK_F1, dlgDocumentos::kIdAyuda}};
  ventana->SetAcceleratorTable(wxAcceleratorTable(3, teclas));
  ventana->Bind(wxEVT_MENU, [](wxCommandEvent&) { TraceLine("Nuevo"); }, dlgDocumentos::kIdNuevo);
  ventana->Bind(wxEVT_MENU, [](wxCommandEvent&) { TraceLine(""); }, dlgDocumentos::kIdVacio);
  ventana->Bind(wxEVT_MENU, [](wxCommandEvent&) { ShowHelpSection(25); }, dlgDocumentos::kIdAyuda);
  ventana->Bind(wxEVT_GRID_CELL_LEFT_DCLICK, [](wxGridEvent& e) {
    TraceLine("Editar");
    e.Skip();
  });
  ventana->SetSizer(raiz);
  return tabla;
}

dlgDocumentos::dlgDocumentos(wxWindow* parent, long clienteId_)
    : wxDialog(parent, wxID_ANY, U("Check-List Documentación"), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      clienteId(clienteId_) {
  tabla = ConstruyeCheckList(this, HerramientaBuscar(), HerramientaCamara(), wxTB_HORZ_LAYOUT);
  Bind(wxEVT_GRID_CELL_LEFT_CLICK, &dlgDocumentos::OnCeldaClick, this);
  Bind(wxEVT_MENU, &dlgDocumentos::OnVerDocumento, this, kIdVerDocumento);
  Bind(wxEVT_MENU, &dlgDocumentos::OnCapturar, this, kIdCapturar);
  Bind(wxEVT_MENU, &dlgDocumentos::OnBorrar, this, kIdBorrar);
  AjustaAPantalla(this);

  TraceLine("ClienteID " + std::to_string(clienteId));
  LlenaGrid();
}

void dlgDocumentos::MuestraError(const wxString& texto) {
  wxMessageBox(texto, "Error", wxOK | wxICON_ERROR, this);
}

bool dlgDocumentos::LlenaGrid() {
  TraceLine("Buscar cliente en base a la captura ");
  TableModel& m = tabla->Model();
  m.Empty();
  filaActual = -1;
  try {
    ExecRead(Sql("SELECT * from sdocumentoingreso(%li);", clienteId), Echo::Bare);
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
  for (int r = 0; r < n; ++r) usuarios.push_back(TrimRightCopy(CellText(r, 1)));
  ClearResult();
  for (int r = 0; r < n; ++r) {
    m.SetText(r, kColDocumento, " " + NombreTipoDocumento(static_cast<int>(m.Integer(r, kColTipo))));
    const wxString usuario = NombreUsuarioDocumento(usuarios[static_cast<size_t>(r)]);
    m.SetText(r, kColUsuario, usuario.empty() ? wxString() : " " + usuario);
  }
  tabla->ForceRefresh();
  return true;
}

bool dlgDocumentos::Elegido() {
  if (filaActual < 0 || filaActual >= tabla->Model().RowCount()) {
    MuestraError("Seleccione el registro");
    return false;
  }
  documentoId = static_cast<int>(tabla->Model().Integer(filaActual, kColId));
  tipoDocumentoId = static_cast<int>(tabla->Model().Integer(filaActual, kColTipo));
  return true;
}

void dlgDocumentos::OnCeldaClick(wxGridEvent& event) {
  const int fila = event.GetRow(), col = event.GetCol();
  if (fila < 0 || fila >= tabla->Model().RowCount()) return event.Skip();
  filaActual = fila;
  if (col == kColEntregado) RegistraEntrega(this, tabla, fila, {kColId, kColUsuario, kColEntregado, kColFecha});
  // The copy's tick shows what is stored: a click does not change it.
  if (col == kColDigitalizado) tabla->SetChecked(fila, col, !tabla->Checked(fila, col));
  documentoId = static_cast<int>(tabla->Model().Integer(fila, kColId));
  tipoDocumentoId = static_cast<int>(tabla->Model().Integer(fila, kColTipo));
  TraceLine("Renglon " + std::to_string(fila));
  TraceLine("DocumentoID " + std::to_string(documentoId));
  TraceLine("TipoDocumentoID " + std::to_string(tipoDocumentoId));
  event.Skip();
}

void dlgDocumentos::OnVerDocumento(wxCommandEvent&) {
  const wxString local = WorkPath(kDocumentoLocal);
  if (wxFileExists(local)) wxRemoveFile(local);
  if (!Elegido()) return;
  try {
    const unsigned oid = Cliente::ExportDocumento(clienteId, tipoDocumentoId);
    TraceLine("ID " + std::to_string(oid));
    if (oid != 0) OpenWithShell(local);
  } catch (const AppError& e) {
    RollbackTransaction();
    MuestraError(e.Message());
  }
}

void dlgDocumentos::OnCapturar(wxCommandEvent&) {
  if (!Elegido()) return;
  const int fila = filaActual;
  const wxString archivo = GetFileChooser().ChooseOpen(this, "Seleccione el Archivo", "PDF Archivos (*.pdf)|*.pdf");
  if (archivo.IsEmpty()) return;
  TraceLine(ToLatin1(archivo));
  try {
    Cliente::ImportDocumento(archivo, clienteId, tipoDocumentoId);
  } catch (const AppError& e) {
    RollbackTransaction();
    MuestraError(e.Message());
    return;
  }
  tabla->SetChecked(fila, kColDigitalizado, true);
  wxMessageBox("Registro Exitoso", U("Información"), wxOK, this);
}

void dlgDocumentos::OnBorrar(wxCommandEvent&) {
  if (!Elegido()) return;
  const int fila = filaActual;
  if (wxMessageBox("Borrar Foto ?", "Pregunta", wxYES_NO | wxYES_DEFAULT | wxICON_QUESTION, this) != wxYES)
    return;
  try {
    Cliente::DeleteDocumento(clienteId, tipoDocumentoId);
  } catch (const AppError& e) {
    RollbackTransaction();
    MuestraError(e.Message());
    return;
  }
  tabla->SetChecked(fila, kColDigitalizado, false);
  wxMessageBox("Registro Exitoso", U("Información"), wxOK, this);
}
