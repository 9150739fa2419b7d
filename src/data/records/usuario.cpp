/*
 * Saves, loads and numbers users, and answers whether a user may use a module. A Usuario holds the
 * user row, while its permissions sit apart in the shared gPermisosUsuario map, so the load
 * methods fill that map and Insert and Update write back whatever it holds at that moment. Saving
 * a user covers the login role, the permission lines and the user row inside one transaction.
 * Reads go through one shared result, which is released before the next query.
 */
#include "usuario.h"

#include "shell/session.h"

PermisoModulo gPermiso;
WorkingList<PermisoModulo> gPermisosUsuario;

void PermisoModulo::Insert() {
  if (!isNew) return;
  if (serie.empty()) throw AppError("No se ha especificado la Serie.");
  long long id = permisomoduloid;
  ExecWriteValue(Sql("select ipermisomodulo('%s', %i, %i);", serie, moduloid, valor), id, Echo::Bare);
  permisomoduloid = static_cast<int>(id);
  ClearFlags();
}

// Sends only the row id and valor, so a changed serie or moduloid on a stored line does not reach
// the server.
void PermisoModulo::Update() {
  if (!modified) return;
  if (serie.empty()) throw AppError("No se ha especificado la Serie.");
  ExecWriteOnly(Sql("select upermisomodulo( %i, %i );", permisomoduloid, valor), Echo::Bare);
  ClearFlags();
}

// An id below 1 means the line has no stored row, so there is nothing to delete.
void PermisoModulo::Delete() {
  if (permisomoduloid < 1) return;
  ExecWriteOnly(Sql("SELECT * from dpermisomodulo(%i);", permisomoduloid), Echo::Bare);
}

int CheckModulePermission(const wxString& usuario, int modulo) {
  gPermiso.serie.Set(ToLatin1(usuario));
  gPermiso.moduloid = modulo;
  // Zeroed before the query, because gPermiso is shared: without this, a query that returns no row
  // would give back the answer of the previous check.
  gPermiso.valor = 0;
  // A question the server could not answer (a lost connection, a refusal)
  // is an error for the caller to show, never a "no".
  if (ExecRead(Sql("select * from fpermisomodulo('%s',%i);", gPermiso.serie, modulo), Echo::Bare) > 0)
    gPermiso.valor = CellInt(0, 0);
  ClearResult();
  return gPermiso.valor;
}

// Pads or cuts to exactly three characters before comparing: "AB" becomes "AB " and "ABCD" becomes
// "ABC". Setting "AB" over a stored "AB " therefore does not mark the user as modified.
void Usuario::SetSerie(const TextIn& v) {
  char padded[4];
  std::snprintf(padded, sizeof padded, "%-3.3s", v.c_str());
  if (serie.Differs(padded)) {
    serie.Set(padded);
    modified = true;
  }
}

bool Usuario::Validate() const {
  if (sucursalid < 1) throw AppError("No se ha especificado la Sucursal");
  if (departamentoid < 1) throw AppError("No se ha especificado el Departamento");
  if (usuarioid.empty()) throw AppError("No se ha especificado el UsuarioID");
  if (cuenta.empty()) throw AppError("No se ha especificado la cuenta");
  if (nombre.empty()) throw AppError("No se ha especificado el nombre del Usuario");
  // Zero is accepted here, unlike the ids above; only a negative folio is refused.
  if (folio < 0) throw AppError("No se ha especificado el Folio");
  if (serie.empty()) throw AppError("No se ha especificado la Serie");
  // An existing user keeps its password when none is typed.
  if (isNew && password.empty()) throw AppError("No se ha especificado el Password");
  return true;
}

void Usuario::Insert() {
  if (!modified) return;
  Validate();
  // A new login always needs its password.
  if (password.empty()) throw AppError("No se ha especificado el Password");
  // The checks run before this point, so a refused user never opens a transaction.
  BeginTransaction();
  ExecWriteOnly(Sql("select * from iusuarioenpostgresc('%s', '%s', '%s', '%s');", usuarioid,
                    SqlSecret(password.c_str()), gBD, gSucursalLogin),
                Echo::Bare);
  TraceLine(std::string("UsuarioID") + usuarioid.c_str());
  ExecWriteOnly(Sql("select iusuarioc('%s', %i, %i, %i, '%s', '%s', '%s', %i, %i, '%s', %i);", serie,
                    sucursalid, clienteid, departamentoid, cuenta, usuarioid, nombre, folio, factura,
                    fechacambiopassword, activo ? 1 : 0),
                Echo::Bare);
  for (auto& entry : gPermisosUsuario) {
    PermisoModulo& line = entry.second;
    if (line.deleted) continue;
    // PermisoModulo::Insert skips lines that are not new, so lines loaded from stored rows must be
    // flagged again to be written for this user.
    line.isNew = true;
    line.SetSerie(serie.c_str());
    line.Insert();
  }
  ExecWriteOnly(Sql("select * from ipermisomoduloc('%s');", serie), Echo::Bare);
  CommitTransaction();
  ClearFlags();
}

void Usuario::Update() {
  // Permission lines are saved only when the user record itself is flagged as modified.
  if (!modified) return;
  Validate();
  BeginTransaction();
  if (!password.empty())
    ExecWriteOnly(Sql("select * from uusuarioenpostgresc('%s', '%s', '%s', '%s');", usuarioid,
                      SqlSecret(password.c_str()), gBD, gSucursalLogin),
                  Echo::Bare);
  for (auto& entry : gPermisosUsuario) {
    PermisoModulo& line = entry.second;
    TraceLine("Recorriendo .. " + std::to_string(line.moduloid));
    line.SetSerie(serie.c_str());
    // Tested before isNew, so a line added and then deleted before saving is never inserted.
    if (line.deleted) {
      line.Delete();
    } else if (line.isNew) {
      line.Insert();
    } else if (line.permisomoduloid >= 1) {
      TraceLine("update permiso modulo");
      line.Update();
      line.ClearFlags();
    }
  }
  ExecWriteOnly(Sql("select uusuarioc('%s', %i, %i, %i, '%s', '%s', '%s', %i, %i, '%s', %i);", serie,
                    sucursalid, clienteid, departamentoid, cuenta, usuarioid, nombre, folio, factura,
                    fechacambiopassword, activo ? 1 : 0),
                Echo::Bare);
  CommitTransaction();
  ClearFlags();
}

void Usuario::Delete(const TextIn& code) {
  if (!*code.c_str()) return;
  ExecWriteOnly(Sql("SELECT * from dusuario('%s');", code.c_str()), Echo::Bare);
}

void Usuario::LoadBySerie() {
  if (serie.empty()) return;
  // Without a row, the other fields and the permission map stay as they were.
  if (ExecRead(Sql("SELECT * FROM susuario('%s');", serie), Echo::Bare) == 0) {
    ClearResult();
    isNew = true;
    return;
  }
  LoadFromRow(0);
  ClearResult();
  gPermisosUsuario.clear();
  int n = ExecRead(Sql("SELECT * FROM spermisomodulo('%s');", serie), Echo::Bare);
  for (int i = 0; i < n; ++i) {
    PermisoModulo line;
    line.LoadFromRow(i);
    gPermisosUsuario[i] = line;
  }
  ClearResult();
  ClearFlags();
}

// Rows for modules 4, 4 and 9 give keys 4 and 9 here, but keys 0, 1 and 2 in LoadBySerie.
void Usuario::LoadPermisos() {
  gPermisosUsuario.clear();
  int n = ExecRead(Sql("select * from spermisomodulo('%s') order by moduloid;", serie), Echo::Bare);
  for (int i = 0; i < n; ++i) {
    PermisoModulo line;
    line.LoadFromRow(i);
    gPermisosUsuario.emplace(line.moduloid, line);  // a repeated module keeps the first row
  }
  ClearResult();
  TraceLine("termina de leer permisos");
}

std::string Usuario::FindSerie(const std::string& buffer, const TextIn& login) {
  std::string out = buffer;
  if (ExecRead(Sql("SELECT * FROM fbuscaserie('%s');", login.c_str()), Echo::Bare) > 0)
    out = Texto<3>(CellText(0, 0)).c_str();
  ClearResult();
  return out;
}

// The answer is kept in the member, so when no row comes back the previous code is returned again.
const char* Usuario::NextSerie() {
  if (ExecRead(Sql("select fseriesiguiente();"), Echo::Bare) > 0) seriesiguiente.Set(CellText(0, 0));
  ClearResult();
  return seriesiguiente;
}

const char* Usuario::NextFolio(const TextIn& code) {
  if (ExecRead(Sql("SELECT * FROM sfoliosiguiente('%s');", code.c_str()), Echo::Bare) > 0)
    foliosiguiente.Set(CellText(0, 0));
  ClearResult();
  return foliosiguiente;
}

// The number drawn is stored in folio; Transaccion::Register calls this on a local Usuario, so no
// user being edited is touched.
int Usuario::NextFactura(const TextIn& code) {
  long long n = folio;
  if (ExecWriteValue(Sql("SELECT * FROM ffacturasiguiente('%s');", code.c_str()), n, Echo::Bare))
    folio = static_cast<int>(n);
  return folio;
}
