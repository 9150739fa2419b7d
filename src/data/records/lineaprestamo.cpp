/*
 * Validates, saves and loads a credit line, and asks the server for a branch's next request
 * number. Insert and Update send only a modified record and clear its flags after the call. The
 * branch is not among their arguments; only NextNoSolicitud sends it.
 */
#include "lineaprestamo.h"

bool LineaPrestamo::Validate() const {
  if (producto.empty()) throw AppError("No ha especificado el Producto");
  if (estatus < 1) throw AppError("No ha especificado el Estatus");
  if (promotor.empty()) throw AppError("No ha especificado el Promotor");
  if (gestor.empty()) throw AppError("No ha especificado el Gestor");
  if (clienteid < 1) throw AppError("No ha especificado el Cliente");
  return true;
}

void LineaPrestamo::Insert() {
  if (!modified) return;
  Validate();
  long long id = lineaprestamoid;
  // The formats and argument lists run in parallel, so a new field must enter both at the same
  // position, here and in Update.
  ExecWriteValue(Sql("select ilineaprestamo('%s', '%s', '%s', %li, %i, '%s', %i, %f, %f, '%s', "
                     "'%s', '%s', %i, '%s', %f, '%s', %i, '%s');",
                     producto, gestor, capturista, clienteid, estatus, nocontrato, nodisposiciones,
                     tasanormal, tasamoratorio, fechaentrega, fechavencimiento, fechaprimerpago,
                     periododias, promotor, monto, fecha, nosolicitud, observaciones),
                 id, Echo::Bare);
  lineaprestamoid = static_cast<int>(id);
  ClearFlags();
}

void LineaPrestamo::Update() {
  if (!modified) return;
  Validate();
  ExecWriteOnly(Sql("select ulineaprestamo(%li, '%s', '%s', '%s', %li, %i, '%s', %i, %f, %f, '%s', "
                    "'%s', '%s', %i, '%s', %f, '%s', %i, '%s');",
                    lineaprestamoid, producto, gestor, capturista, clienteid, estatus, nocontrato,
                    nodisposiciones, tasanormal, tasamoratorio, fechaentrega, fechavencimiento,
                    fechaprimerpago, periododias, promotor, monto, fecha, nosolicitud,
                    observaciones),
                Echo::Bare);
  ClearFlags();
}

void LineaPrestamo::LoadById() {
  if (lineaprestamoid < 1) return;
  LoadRecord(*this, Sql("SELECT * FROM slineaprestamo(%li);", lineaprestamoid), Echo::Bare);
}

// Leaves nosolicitud alone, so the caller has to copy the answer there. With no row the previous
// answer is returned again: 41 stays 41, or 0 if none was ever read.
int LineaPrestamo::NextNoSolicitud() {
  if (ExecRead(Sql("select fnosolicitudlineaprestamosig(%i);", sucursalid), Echo::Bare) > 0)
    nosolicitudsiguiente = CellInt(0, 0);
  ClearResult();
  return nosolicitudsiguiente;
}
