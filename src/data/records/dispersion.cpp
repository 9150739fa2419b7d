/*
 * Zeroes both amounts, runs fdispersacredito with the record's values, then releases the result
 * without reading a row.
 */
#include "dispersion.h"

void Dispersion::Apply() {
  monto = 0;
  efectivo = 0;
  ExecRead(Sql("select * from fdispersacredito(%li, %li, %li, %li, '%s', '%s', '%s', %f, %f, %li, "
               "%f);",
               transaccionid, clienteid, referenciaid, contratoid, usuario, fecha, producto, 0.0,
               0.0, prestamoid, montodispersar));
  ClearResult();
}
