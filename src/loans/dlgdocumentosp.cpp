#include "dlgdocumentosp.h"

#include <wx/accel.h>
#include <wx/filefn.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/toolbar.h>

#include "data/catalogues.h"
#include "data/db.h"
#include "data/files.h"
#include "data/records/prestamo.h"
#include "data/stored_files.h"
#include "data/text.h"
#include "file_chooser.h"
#include "members/documentos.h"
#include "shell/controles.h"
#include "shell/help.h"
#include "shell/iconos.h"
#include "shell/session.h"
#include "shell_open.h"
#include "table/table_control.h"

namespace {

wxString U(const char* utf8) { return wxString::FromUTF8(utf8); }

}  // namespace

dlgDocumentosP::dlgDocumentosP(wxWindow* parent, long prestamoId_)
    : wxDialog(parent, wxID_ANY, U("Check-List Documentación"), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      prestamoId(prestamoId_) {
  tabla = ConstruyeCheckList(this, HerramientaPdf(), HerramientaNuevo(), 0);
  Bind(wxEVT_GRID_CELL_LEFT_CLICK, &dlgDocumentosP::OnCeldaClick, this);
  Bind(wxEVT_MENU, &dlgDocumentosP::OnVerDocumento, this, kIdVerDocumento);
  Bind(wxEVT_MENU, &dlgDocumentosP::OnCapturarDocumento, this, kIdCapturar);
  Bind(wxEVT_MENU, &dlgDocumentosP::OnBorrarDocumento, this, kIdBorrar);
  AjustaAPantalla(this);

  TraceLine("PrestamoID " + std::to_string(prestamoId));
  LoadDocumentos();
}

void dlgDocumentosP::MuestraError(const wxString& texto) {
  wxMessageBox(texto, "Error", wxOK | wxICON_ERROR, this);
}

bool dlgDocumentosP::LoadDocumentos() {
  TraceLine("Buscar cliente en base a la captura ");
  TableModel& m = tabla->Model();
  m.Empty();
  filaActual = -1;
  try {
    ExecRead(Sql("SELECT * from sdocumentoprestamo(%li);", prestamoId), Echo::Bare);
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
    const wxString tipo = NombreTipoDocumento(static_cast<int>(m.Integer(r, kColTipo)));
    TraceLine(ToLatin1(tipo));
    m.SetText(r, kColDocumento, " " + tipo);
    const wxString usuario = NombreUsuarioDocumento(usuarios[static_cast<size_t>(r)]);
    m.SetText(r, kColUsuario, usuario.empty() ? wxString() : " " + usuario);
  }
  tabla->ForceRefresh();
  return true;
}

bool dlgDocumentosP::Elegido() {
  if (filaActual < 0 || filaActual >= tabla->Model().RowCount()) {
    MuestraError("Seleccione el registro");
    return false;
  }
  documentoId = static_cast<int>(tabla->Model().Integer(filaActual, kColId));
  tipoDocumentoId = static_cast<int>(tabla->Model().Integer(filaActual, kColTipo));
  if (documentoId < 1) {
    MuestraError("Seleccione el registro");
    return false;
  }
  return true;
}

void dlgDocumentosP::OnCeldaClick(wxGridEvent& event) {
  const int fila = event.GetRow(), col = event.GetCol();
  if (fila < 0 || fila >= tabla->Model().RowCount() || tabla->Model().Integer(fila, kColId) < 1) {
    // Nothing to act on: a tick the table toggled is put back.
    if (fila >= 0 && fila < tabla->Model().RowCount() && (col == kColEntregado || col == kColDigitalizado))
      tabla->SetChecked(fila, col, !tabla->Checked(fila, col));
    return event.Skip();
  }
  filaActual = fila;
  if (col == kColEntregado) RegistraEntrega(this, tabla, fila, {kColId, kColUsuario, kColEntregado, kColFecha});
  if (col == kColDigitalizado) tabla->SetChecked(fila, col, !tabla->Checked(fila, col));
  documentoId = static_cast<int>(tabla->Model().Integer(fila, kColId));
  tipoDocumentoId = static_cast<int>(tabla->Model().Integer(fila, kColTipo));
  TraceLine("Renglon " + std::to_string(fila));
  TraceLine("DocumentoID " + std::to_string(documentoId));
  TraceLine("TipoDocumentoID " + std::to_string(tipoDocumentoId));
  event.Skip();
}

void dlgDocumentosP::OnVerDocumento(wxCommandEvent&) {
  const wxString local = WorkPath(kDocumentoLocal);
  if (wxFileExists(local)) wxRemoveFile(local);
  if (!Elegido()) return;
  try {
    const unsigned oid = Prestamo::ExportDocumento(prestamoId, tipoDocumentoId);
    TraceLine("ID " + std::to_string(oid));
    if (oid != 0) OpenWithShell(local);
  } catch (const AppError& e) {
    RollbackTransaction();
    MuestraError(e.Message());
  }
}

void dlgDocumentosP::OnCapturarDocumento(wxCommandEvent&) {
  if (!Elegido()) return;
  const int fila = filaActual;
  const wxString archivo = GetFileChooser().ChooseOpen(this, "Seleccione el Archivo", "PDF Archivos (*.pdf)|*.pdf");
  if (archivo.IsEmpty()) return;
  TraceLine(ToLatin1(archivo));
  TraceLine(std::to_string(prestamoId));
  try {
    Prestamo::StoreDocumento(archivo, prestamoId, tipoDocumentoId);
  } catch (const AppError& e) {
    RollbackTransaction();
    MuestraError(e.Message());
    return;
  }
  tabla->SetChecked(fila, kColDigitalizado, true);
  wxMessageBox("Registro Exitoso", U("Información"), wxOK, this);
}

void dlgDocumentosP::OnBorrarDocumento(wxCommandEvent&) {
  if (!Elegido()) return;
  const int fila = filaActual;
  if (wxMessageBox("Borrar Foto ?", "Pregunta", wxYES_NO | wxYES_DEFAULT | wxICON_QUESTION, this) != wxYES)
    return;
  try {
    Prestamo::DeleteDocumento(prestamoId, tipoDocumentoId);
  } catch (const AppError& e) {
    RollbackTransaction();
    MuestraError(e.Message());
    return;
  }
  tabla->SetChecked(fila, kColDigitalizado, false);
  wxMessageBox("Registro Exitoso", U("Información"), wxOK, this);
}
