#include "stored_files.h"

#include <wx/filefn.h>

#include "data/files.h"
#include "data/text.h"

const char* const kFotoLocal = "foto.jpg";
const char* const kDocumentoLocal = "doc.pdf";
const char* const kPdfLocal = "pdf.pdf";
const char* const kXmlLocal = "xml.xml";

namespace {

// Rolls back a transaction this operation opened when it fails; a joined
// transaction is left to whoever opened it.
class LocalTransaction {
 public:
  LocalTransaction() : opened_(gNivelTransaccion == 0) { BeginTransaction(); }
  ~LocalTransaction() {
    if (!done_ && opened_) RollbackTransaction();
  }
  void Commit() {
    done_ = true;
    CommitTransaction();
  }

 private:
  bool opened_;
  bool done_ = false;
};

std::string ServerMessage() {
  std::string m = gConexion ? PQerrorMessage(gConexion) : "";
  while (!m.empty() && (m.back() == '\n' || m.back() == ' ')) m.pop_back();
  return m;
}

void DeleteLocal(const wxString& path) {
  if (wxFileExists(path) && !wxRemoveFile(path))
    throw AppError(wxString::Format("No se pudo borrar el archivo %s", path));
}

bool ObjectExists(unsigned oid) {
  if (oid == 0) return false;
  bool exists = ExecReadAux(Sql("select 1 from pg_largeobject_metadata where oid = %u;", oid),
                            Echo::None) > 0;
  ClearResultAux();
  return exists;
}

unsigned FetchOid(const SqlCall& fetchCall) {
  unsigned oid = ExecRead(fetchCall, Echo::Query) > 0 ? CellOid() : 0;
  ClearResult();
  return oid;
}

void Unlink(unsigned oid) {
  if (!ObjectExists(oid)) return;
  int result = lo_unlink(gConexion, oid);
  TraceLine("Resultado " + std::to_string(result) + " ");
  if (result < 0)
    throw AppError::FromClientLibrary(("No se pudo borrar el archivo guardado: " + ServerMessage()).c_str());
}

}  // namespace

unsigned CellOid(int row, int col, const PGresult* result) {
  if (CellIsNull(row, col, result)) return 0;
  return static_cast<unsigned>(ParseInteger(CellText(row, col, result)));
}

void ExportLargeObject(unsigned oid, const wxString& localName) {
  const wxString path = WorkPath(localName);
  DeleteLocal(path);
  if (oid == 0) return;
  const wxString temp = path + ".tmp";
  DeleteLocal(temp);
  auto dropTemp = [&temp] {
    if (wxFileExists(temp)) wxRemoveFile(temp);
  };
  LocalTransaction tx;
  if (!gConexion) throw AppError("No hay conexión con el servidor de base de datos");
  int result = lo_export(gConexion, oid, std::string(temp.fn_str()).c_str());
  TraceLine("Resultado " + std::to_string(result) + " ");
  if (result != 1) {
    std::string message = ServerMessage();
    dropTemp();
    throw AppError(wxString::Format("No se pudo obtener el archivo guardado %u: %s", oid,
                                    FromLatin1(message)));
  }
  tx.Commit();
  if (!wxRenameFile(temp, path, true)) {
    dropTemp();
    throw AppError(wxString::Format("No se pudo escribir el archivo %s", path));
  }
}

unsigned FetchLargeObject(const SqlCall& fetchCall, const wxString& localName) {
  unsigned oid = FetchOid(fetchCall);
  ExportLargeObject(oid, localName);
  return oid;
}

unsigned StoreLargeObject(const wxString& path, const StoreCallFor& storeCall,
                          const SqlCall& fetchCall, const wxString& localName) {
  unsigned newOid = 0;
  {
    if (!wxFileExists(path)) throw AppError(wxString::Format("No existe el archivo %s", path));
    LocalTransaction tx;
    const unsigned oldOid = FetchOid(fetchCall);
    newOid = lo_import(gConexion, std::string(path.fn_str()).c_str());
    if (newOid == 0)
      throw AppError(wxString::Format("No se pudo guardar el archivo %s: %s", path,
                                      FromLatin1(ServerMessage())));
    ExecWrite(storeCall(newOid), Echo::Query);
    FinishWrite();
    if (oldOid != newOid) Unlink(oldOid);
    tx.Commit();
  }
  FetchLargeObject(fetchCall, localName);
  return newOid;
}

void RemoveLargeObject(const SqlCall& fetchCall, const SqlCall& removeCall, const wxString& localName) {
  LocalTransaction tx;
  const unsigned oid = FetchOid(fetchCall);
  ExecWrite(removeCall, Echo::Query);
  FinishWrite();
  DeleteLocal(WorkPath(localName));
  Unlink(oid);
  tx.Commit();
}

void UnlinkLargeObject(unsigned oid) {
  if (oid == 0) return;
  LocalTransaction tx;
  ExecWrite(Sql("select * from dlargeobject(%u);", oid), Echo::Query);
  FinishWrite();
  Unlink(oid);
  tx.Commit();
}
