/*
 * Sends one pending payment to the server through fabonoprestamo and drops the result without
 * reading it.
 */
#include "abono.h"

void Abono::Apply() {
  // The values go by position, and total fills both the twelfth and the thirteenth.
  ExecRead(Sql("select * from fabonoprestamo(%li, %li, %li, %li, %li, '%s', '%s', %f, %f, %f, %f, "
               "%f, %f, %li, %f, %f, %li, %f, '%s');",
               transaccionid, clienteid, referenciaid, referencia2id, prestamoid, usuario, fecha,
               capital, interesnormal, interesmoratorio, iva, total, total, factura,
               bonificacionnormal, bonificacionmoratorio, autorizacionid, gastocobranza, concepto));
  ClearResult();
}
