/*
 * Saves, deletes and loads a savings product through server functions that take its text key.
 * Insert and Update share ProductCall for their values, and both skip an unmodified record. Insert
 * also takes back the key that the server answers with, while Update reads nothing from its
 * answer.
 */
#include "productop.h"

namespace {

// The 29 columns in the order of both calls.
template <class P>
SqlCall ProductCall(const char* format, P& p) {
  // The order must agree with both formats: seven texts, one integer, two texts, six flags, then
  // the rate as the 17th value. A shifted value would land in a place of another meaning.
  return Sql(format, p.clave, p.cuentamovimiento, p.cuentaisr, p.cuentaide, p.cuentaintpagado,
             p.cuentaordendeudor, p.cuentaordenacredor, p.clasificacionproductoid,
             p.productorendimiento, p.descripcion, p.manejasaldo, p.aceptadepositos,
             p.aceptaretiros, p.aplicaide, p.aplicaisr, p.manejacuentaorden, p.tasa, p.plazoinicial,
             p.plazofinal, p.montoinicial, p.montofinal, p.plazodefault, p.retirorendimientomensual,
             p.cuentaintdevengado, p.cuentaintdevnopagado, p.autorizacionretiro, p.activo,
             p.cuentaiva, p.aplicaiva);
}

}  // namespace

void Productop::Insert() {
  if (!modified) return;
  // A positive result means there is an answer to read, and its first cell replaces clave;
  // otherwise the key stays as entered. The cell has to be read before FinishWrite ends the write.
  if (ExecWrite(ProductCall("select iproductopc('%s', '%s', '%s', '%s', '%s', '%s', '%s', %i, '%s', "
                            "'%s', %i, %i, %i, %i, %i, %i, %f, %i, %i, %f, %f, %i, %i,'%s','%s', "
                            "%i, %i,'%s',%i);",
                            *this)) > 0)
    clave.Set(CellText(0, 0));
  FinishWrite();
  ClearFlags();
}

void Productop::Update() {
  if (!modified) return;
  ExecWriteOnly(ProductCall("select uproductopc('%s', '%s', '%s', '%s', '%s', '%s', '%s', %i, '%s', "
                            "'%s', %i, %i, %i, %i, %i, %i, %f, %i, %i, %f, %f, %i ,%i,'%s','%s', "
                            "%i, %i,'%s',%i);",
                            *this));
  ClearFlags();
}

// Works from the key alone and touches no object, so a loaded copy of the product keeps its fields
// and flags.
void Productop::Delete(const TextIn& key) {
  if (key.bytes.empty()) return;
  ExecWriteOnly(Sql("SELECT * from dproductopc('%s');", key.c_str()));
}

void Productop::LoadByClave() {
  if (clave.empty()) return;
  LoadRecord(*this, Sql("SELECT * FROM sproductop('%s');", clave));
}
