// The cash transaction: one customer's visit to the cash desk. The
// operation dialogs and the cash desk's tabulation only add lines to the six
// pending maps below; Transaccion::Register draws the transaction number and
// applies every line under it, each through its own stored function, all in
// one database transaction.
#pragma once

#include "data/record.h"
#include "data/records/abono.h"
#include "data/records/dispersion.h"

// One deposit into a savings contract.
class Deposito {
 public:
  int transaccionid = 0;
  int clienteid = 0;
  // Passed through to the server; the group payment fills it, the others queue 0.
  int referenciaid = 0;
  int contratoid = 0;
  Texto<3> usuario;
  Fecha fecha;
  // Savings product key of the contract.
  Texto<7> producto;
  double monto = 0;
  // Part of the amount paid in cash; computed by the register.
  double efectivo = 0;
  // The member's key, for the window; never sent.
  Texto<20> clave;
  Texto<255> concepto;

  void CopyFrom(const Deposito& other) { *this = other; }
  // fdeposito, inside the caller's transaction.
  void Apply();
};

// One withdrawal from a savings contract.
class Retiro {
 public:
  int transaccionid = 0;
  int clienteid = 0;
  int referenciaid = 0;
  int contratoid = 0;
  Texto<3> usuario;
  Fecha fecha;
  Texto<7> producto;
  double cantidad = 0;
  // The part paid out in cash; the withdrawal dialog queues 0 and it is sent as queued.
  double efectivo = 0;
  Texto<20> clave;
  Texto<255> concepto;
  // The authorisation used for the withdrawal; 0 when none was asked.
  int autorizacionid = 0;

  void CopyFrom(const Retiro& other) { *this = other; }
  // fretiro, inside the caller's transaction.
  void Apply();
};

// One deposit into an investment contract (no concept).
class Inversion {
 public:
  int transaccionid = 0;
  int clienteid = 0;
  int referenciaid = 0;
  int contratoid = 0;
  Texto<3> usuario;
  Fecha fecha;
  Texto<7> producto;
  double monto = 0;
  double efectivo = 0;
  Texto<20> clave;

  void CopyFrom(const Inversion& other) { *this = other; }
  // fdeposito with an empty concept, inside the caller's transaction.
  void Apply();
};

// One line of the cash tabulation (coins or notes counted, change handed
// back with a negative count) or one cheque or transfer.
class Tabulacion : public Record {
 public:
  int tabulacionid;
  // The branch of the line (the cash desk puts gSucursalId).
  int sucursalid;
  int instrumentoid;
  // Pieces; negative for the change handed back.
  double cantidad;
  // Face value of one piece.
  double valor;
  double importe;
  Texto<10> numcheque;
  Texto<20> banco;
  Texto<20> nocuenta;
  int transaccionid;

  Tabulacion() { Reset(); }

  template <class V>
  void Columns(V& v) {
    v.Int(tabulacionid); v.Int(sucursalid); v.Int(instrumentoid); v.Amount(cantidad);
    v.Amount(valor); v.Amount(importe); v.Text(numcheque); v.Text(banco); v.Text(nocuenta);
    v.Int(transaccionid);
  }
  void Reset() {
    ResetColumns(*this);
    ClearFlags();
  }
  void CopyFrom(const Tabulacion& other) { *this = other; }

  void SetNumCheque(const TextIn& v) { SetText(numcheque, v); }
  void SetBanco(const TextIn& v) { SetText(banco, v); }
  void SetNoCuenta(const TextIn& v) { SetText(nocuenta, v); }

  bool Validate() const;
  // Acts only on a modified line that validates.
  void Insert();
};

// The pending lines of the cash transaction being built, keyed from 1 in
// the order they were added (the tabulation by the cash desk's own counter).
extern WorkingList<Deposito> gCajaDepositos;
extern WorkingList<Retiro> gCajaRetiros;
extern WorkingList<Tabulacion> gCajaTabulaciones;
extern WorkingList<Dispersion> gCajaDispersiones;
extern WorkingList<Abono> gCajaAbonos;
extern WorkingList<Inversion> gCajaInversiones;

class Transaccion {
 public:
  // Drawn by Register.
  int transaccionid = 0;
  // Cash handed in at the desk; spread over the deposit and investment lines.
  double efectivo = 0;
  // Invoice number, drawn only when loan payments are pending; 0 otherwise.
  int factura = 0;
  // Date of the transaction; every line gets it.
  Fecha fecha;
  // Receipt folio of the registered transaction (LoadFolio).
  Texto<27> folio;
  // First folio number of the transaction (GetFolioInicial).
  int folioinicial = 0;

  void SetFecha(const Fecha& f) { fecha = f; }

  // Empties the six pending maps; transaccionid and factura go back to 0.
  void Clear();

  // Draws the transaction number (and the invoice number when loan payments
  // are pending), locks the contracts and loans of the lines (LockAccounts)
  // and applies every pending line in this order: deposits,
  // withdrawals, tabulation lines, disbursements, loan payments and
  // investments, each map in key order. Everything runs in one transaction:
  // the caller opens it before and commits it after; a throw leaves it open
  // for the caller's rollback. The register works on copies: the pending
  // maps keep their lines exactly as they were queued.
  void Register();

  // Locks the contracts and loans of the pending lines in id order, so that
  // two registers sharing some of them never deadlock (fbloqueatransaccion).
  void LockAccounts();

  // The folio text of transaction `id`; `folio` unchanged when it has none.
  const char* LoadFolio(long id);
  // The first folio number of transaction `id`; unchanged when it has none.
  int GetFolioInicial(long id);
};
