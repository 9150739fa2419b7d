// A loan disbursement waiting in the cash desk's pending lines until the
// cash transaction is registered; the register fills in the transaction and
// its date, and applies it inside its own transaction.
#pragma once

#include "data/record.h"

class Dispersion {
 public:
  int transaccionid = 0;
  int clienteid = 0;
  int referenciaid = 0;
  // The savings contract that receives the money.
  int contratoid = 0;
  Texto<3> usuario;
  Fecha fecha;
  // Movement code; the disbursement windows send "00".
  Texto<7> producto;
  double monto = 0;
  double efectivo = 0;
  // The member's key, for the window; never sent.
  Texto<23> clave;
  int prestamoid = 0;
  double montodispersar = 0;

  void CopyFrom(const Dispersion& other) { *this = other; }
  // fdispersacredito, inside the caller's transaction; `monto` and
  // `efectivo` go as 0 and stay 0.
  void Apply();
};
