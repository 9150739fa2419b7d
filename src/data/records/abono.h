// A loan payment waiting in the cash desk's pending lines until the cash
// transaction is registered; the register fills in the transaction, its
// date and the invoice, and applies it inside its own transaction.
#pragma once

#include "data/record.h"
#include "data/records/prestamo.h"

// The concept of a payment line that the register splits by the global
// rule (the instalments due taken as one) rather than oldest first.
inline constexpr const char* kConceptoGlobal = "GLOBAL";

class Abono {
 public:
  int transaccionid = 0;
  int clienteid = 0;
  int referenciaid = 0;
  // A second reference passed to the server; the payment windows send 0.
  int referencia2id = 0;
  int prestamoid = 0;
  Texto<3> usuario;
  Fecha fecha;
  double capital = 0;
  double interesnormal = 0;
  double interesmoratorio = 0;
  double iva = 0;
  double total = 0;
  double gastocobranza = 0;
  double bonificacionnormal = 0;
  double bonificacionmoratorio = 0;
  // The member's key, for the window; never sent.
  Texto<23> clave;
  int factura = 0;
  int autorizacionid = 0;
  Texto<255> concepto;
  // The loan paid, for the window; never sent.
  Prestamo prestamo;

  void CopyFrom(const Abono& other) { *this = other; }
  // fabonoprestamo with the 19 values, inside the caller's transaction. The
  // server splits the total by its own priority.
  void Apply();
};
