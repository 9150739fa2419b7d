/*
 * Saves, deletes and loads a loan product through server functions that take its text key. Insert
 * and Update send the same list of values by way of SaveCall and differ only in the function named
 * by the format. Both do nothing on an unmodified record, so fields have to be changed through the
 * setters of the class before a save.
 */
#include "productoa.h"

namespace {

// The 46 values of the insert and the update, in column order.
SqlCall SaveCall(const char* format, const Productoa& p) {
  // Values meet the format by position alone: clave and the 22 accounts fill the first 23 places,
  // five integers follow, and productop is the 29th. A new column has to go here and into both
  // formats at the same place.
  return Sql(format, p.clave, p.cuentaactivovigente, p.cuentaactivovencida, p.cuentanordevvig,
             p.cuentanordevven, p.cuentamoradevvig, p.cuentamoradevven, p.cuentaactivoreserva,
             p.cuentapasivoiva, p.cuentapasivoide, p.cuentainteresnormal, p.cuentainteresmoratorio,
             p.cuentaintnornocobvig, p.cuentaintmornocobvig, p.cuentaintnornocobven,
             p.cuentaintmornocobven, p.cuentagastosreserva, p.cuentaordendeudornormal,
             p.cuentaintnorbon, p.cuentaintmorbon, p.cuentaordenacredornormal,
             p.cuentaordenacredormora, p.cuentaordendeudormora, p.formulagastocobranza,
             p.formulaseguro, p.formulamoratorio, p.formulainteres, p.finalidad, p.productop,
             p.tipotablaamortizacion, p.descripcion, p.tasanormal, p.tasamoratorio, p.tantos,
             p.diastraspaso, p.aplicaiva, p.aplicaseguro, p.aplicaide, p.porcentajeseguro,
             p.noavales, p.montoinicial, p.montofinal, p.plazomaximo, p.cobraamortizacioncompleta,
             p.clasificacion, p.activo);
}

}  // namespace

void Productoa::Insert() {
  if (!modified) return;
  ExecWriteOnly(SaveCall(
      "select * from iproductoac('%s', '%s', '%s', '%s', '%s', '%s', '%s', '%s', '%s', '%s', '%s', "
      "'%s', '%s', '%s', '%s', '%s', '%s', '%s', '%s', '%s', '%s', '%s', '%s', %i,  %i, %i, %i, %i, "
      "'%s', %i, '%s', %f, %f, %i, %i, %i, %i, %i, %f, %i, %f, %f, %i, %i, %i, %i );",
      *this));
  // Reached only when the call has returned, so an exception leaves modified raised and the save
  // can be repeated.
  ClearFlags();
}

// The product is named to the server by its current clave alone; no earlier key is sent along.
void Productoa::Update() {
  if (!modified) return;
  ExecWriteOnly(SaveCall(
      "select * from uproductoac('%s', '%s', '%s', '%s', '%s', '%s', '%s', '%s', '%s', '%s', '%s', "
      "'%s', '%s', '%s', '%s', '%s', '%s', '%s', '%s', '%s', '%s', '%s', '%s', %i,  %i, %i, %i, %i, "
      "'%s', %i, '%s', %f, %f, %i, %i, %i, %i, %i, %f, %i, %f, %f, %i, %i, %i, %i );",
      *this));
  ClearFlags();
}

void Productoa::Delete(const TextIn& key) {
  if (!*key.c_str()) return;
  ExecWriteOnly(Sql("SELECT * from dproductoac('%s');", key.c_str()));
}

void Productoa::LoadByClave() {
  if (clave.empty()) return;
  LoadRecord(*this, Sql("SELECT * FROM sproductoa('%s');", clave));
}
