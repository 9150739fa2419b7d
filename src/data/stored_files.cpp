#include "stored_files.h"

#include <libpq/libpq-fs.h>
#include <wx/file.h>
#include <wx/filefn.h>

#include <vector>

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


unsigned FetchOid(const SqlCall& fetchCall) {
  unsigned oid = ExecRead(fetchCall, Echo::Query) > 0 ? CellOid() : 0;
  ClearResult();
  return oid;
}

// Objects belong to the database's owner: the server unlinks one that no
// row refers to any more (a missing one is nothing to do).
void Unlink(unsigned oid) {
  if (oid == 0) return;
  ExecReadAux(Sql("select flargeobjectborra(%u);", oid), Echo::None);
  const long long result = CellLong(0, 0, gResultadoAux);
  ClearResultAux();
  TraceLine("Resultado " + std::to_string(result) + " ");
}

// A new object that this login may write (flargeobjectnuevo), filled with
// the file's bytes. Inside the caller's transaction.
unsigned WriteNewObject(const wxString& path) {
  wxFile file;
  if (!file.Open(path, wxFile::read))
    throw AppError(wxString::Format("No se pudo leer el archivo %s", path));
  ExecReadAux(Sql("select flargeobjectnuevo();"), Echo::None);
  const unsigned oid = static_cast<unsigned>(CellLong(0, 0, gResultadoAux));
  ClearResultAux();
  if (oid == 0) throw AppError(wxString::Format("No se pudo guardar el archivo %s", path));
  const int fd = lo_open(gConexion, oid, INV_WRITE);
  if (fd < 0)
    throw AppError(wxString::Format("No se pudo guardar el archivo %s: %s", path, FromLatin1(ServerMessage())));
  std::vector<char> buffer(64 * 1024);
  for (;;) {
    const ssize_t n = file.Read(buffer.data(), buffer.size());
    if (n == wxInvalidOffset) {
      lo_close(gConexion, fd);
      throw AppError(wxString::Format("No se pudo leer el archivo %s", path));
    }
    if (n == 0) break;
    if (lo_write(gConexion, fd, buffer.data(), static_cast<size_t>(n)) != n) {
      const wxString message = FromLatin1(ServerMessage());
      lo_close(gConexion, fd);
      throw AppError(wxString::Format("No se pudo guardar el archivo %s: %s", path, message));
    }
  }
  if (lo_close(gConexion, fd) < 0)
    throw AppError(wxString::Format("No se pudo guardar el archivo %s: %s", path, FromLatin1(ServerMessage())));
  return oid;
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
  // The server checks that this user may see the file (flargeobjectlee);
  // the bytes come whole in one binary result, then go to a temporary file
  // that becomes the file only when it is complete.
  const wxString fallo = wxString::Format("No se pudo obtener el archivo guardado %u", oid);
  std::string bytes;
  bool leido = false;
  try {
    leido = ExecReadBytes(Sql("select flargeobjectlee(%u);", oid), bytes);
  } catch (const ConexionPerdida&) {
    throw;
  } catch (const AppError& e) {
    throw AppError(fallo + ": " + e.Message());
  }
  if (!leido) throw AppError(fallo);
  TraceLine("Resultado " + std::to_string(bytes.size()) + " bytes");
  ReplaceFile(path, bytes);
}

unsigned FetchLargeObject(const SqlCall& fetchCall, const wxString& localName) {
  // The fixed name holds some other row's file until this one comes: it
  // goes first, so that a refused lookup leaves none to be taken for this
  // row's.
  DeleteLocal(WorkPath(localName));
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
    newOid = WriteNewObject(path);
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
