/*
 * Keeps a member's photo and scanned documents as large objects in the database, each kind passing
 * through one fixed local file. Each public method pairs the query that finds the stored object
 * with the helper that fetches, stores or removes it. They are static and work from the id given,
 * so no loaded record is needed.
 */
#include "cliente.h"

#include "data/stored_files.h"

namespace {

SqlCall Busca(long clienteid) { return Sql("select * from sfoto(%li);", clienteid); }
SqlCall BuscaDoc(long clienteid, int tipo) { return Sql("select * from sdoc(%li,%i);", clienteid, tipo); }

}  // namespace

unsigned Cliente::ExportFoto(long clienteid) { return FetchLargeObject(Busca(clienteid), kFotoLocal); }

unsigned Cliente::ImportFoto(const wxString& path, long clienteid) {
  if (clienteid <= 0) return 0;
  // The object id is known only once the file is stored, so the linking call is passed as a
  // function of it.
  return StoreLargeObject(
      path, [clienteid](unsigned oid) { return Sql("select * from ifoto(%u,%li);", oid, clienteid); },
      Busca(clienteid), kFotoLocal);
}

void Cliente::DeleteFoto(long clienteid) {
  if (clienteid < 1) return;
  RemoveLargeObject(Busca(clienteid), Sql("select * from dfoto(%li);", clienteid), kFotoLocal);
}

unsigned Cliente::ExportDocumento(long clienteid, int tipo) {
  return FetchLargeObject(BuscaDoc(clienteid, tipo), kDocumentoLocal);
}

unsigned Cliente::ImportDocumento(const wxString& path, long clienteid, int tipo) {
  if (clienteid <= 0) return 0;
  return StoreLargeObject(
      path,
      [clienteid, tipo](unsigned oid) { return Sql("select * from udoc(%u,%li,%i);", oid, clienteid, tipo); },
      BuscaDoc(clienteid, tipo), kDocumentoLocal);
}

void Cliente::DeleteDocumento(long clienteid, int tipo) {
  if (clienteid < 1) return;
  RemoveLargeObject(BuscaDoc(clienteid, tipo), Sql("select * from ddoc(%li,%i);", clienteid, tipo),
                    kDocumentoLocal);
}
