#include "cliente.h"

#include "data/stored_files.h"

namespace {

SqlCall Busca(long clienteid) { return Sql("select * from sfoto(%li);", clienteid); }

}  // namespace

unsigned Cliente::ExportFoto(long clienteid) { return FetchLargeObject(Busca(clienteid), kFotoLocal); }

unsigned Cliente::ImportFoto(const wxString& path, long clienteid) {
  if (clienteid <= 0) return 0;
  return StoreLargeObject(
      path, [clienteid](unsigned oid) { return Sql("select * from ifoto(%u,%li);", oid, clienteid); },
      Busca(clienteid), kFotoLocal);
}

void Cliente::DeleteFoto(long clienteid) {
  if (clienteid < 1) return;
  RemoveLargeObject(Busca(clienteid), Sql("select * from dfoto(%li);", clienteid), kFotoLocal);
}
