/*
 * Exports, stores and deletes the document of one type that belongs to a loan. The three methods
 * share one lookup statement and leave the large object work to the stored-files helpers.
 */
#include "data/records/prestamo.h"
#include "data/stored_files.h"

namespace {

SqlCall BuscaDoc(long prestamoid, int tipo) {
  return Sql("select * from sdocprestamo(%li,%i);", prestamoid, tipo);
}

}  // namespace

unsigned Prestamo::ExportDocumento(long prestamoid, int tipo) {
  // Loan ids start at 1, so 0 or a negative id returns 0 without a query.
  if (prestamoid < 1) return 0;
  return FetchLargeObject(BuscaDoc(prestamoid, tipo), kDocumentoLocal);
}

unsigned Prestamo::StoreDocumento(const wxString& path, long prestamoid, int tipo) {
  if (prestamoid < 1) return 0;
  // The linking statement needs the object's oid, which reaches it only as the argument of the
  // lambda; loan and type are captured by value, so it holds no reference to this call's
  // parameters.
  return StoreLargeObject(
      path,
      [prestamoid, tipo](unsigned oid) {
        return Sql("select * from udocprestamo(%u,%li,%i);", oid, prestamoid, tipo);
      },
      BuscaDoc(prestamoid, tipo), kDocumentoLocal);
}

void Prestamo::DeleteDocumento(long prestamoid, int tipo) {
  if (prestamoid < 1) return;
  RemoveLargeObject(BuscaDoc(prestamoid, tipo), Sql("select * from ddocprestamo(%li,%i);", prestamoid, tipo),
                    kDocumentoLocal);
}
