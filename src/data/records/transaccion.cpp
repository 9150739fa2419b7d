#include "transaccion.h"

#include <cstdio>
#include <set>
#include <string>

#include "data/records/sucursal.h"
#include "data/records/usuario.h"
#include "shell/session.h"

WorkingList<Deposito> gCajaDepositos;
WorkingList<Retiro> gCajaRetiros;
WorkingList<Tabulacion> gCajaTabulaciones;
WorkingList<Dispersion> gCajaDispersiones;
WorkingList<Abono> gCajaAbonos;
WorkingList<Inversion> gCajaInversiones;

void Deposito::Apply() {
  ExecRead(Sql("select * from fdeposito(%li, %li, %li, %li, '%s', '%s', '%s', %f, %f, '%s');",
               transaccionid, clienteid, referenciaid, contratoid, usuario, fecha, producto, monto,
               efectivo, concepto));
  ClearResult();
}

void Retiro::Apply() {
  ExecRead(Sql("select * from fretiro(%li, %li, %li, %li, '%s', '%s', '%s', %f, %f, '%s', %li);",
               transaccionid, clienteid, referenciaid, contratoid, usuario, fecha, producto,
               cantidad, efectivo, concepto, autorizacionid));
  ClearResult();
}

void Inversion::Apply() {
  ExecRead(Sql("select * from fdeposito(%li, %li, %li, %li, '%s', '%s', '%s', %f, %f, '%s');",
               transaccionid, clienteid, referenciaid, contratoid, usuario, fecha, producto, monto,
               efectivo, ""));
  ClearResult();
}

bool Tabulacion::Validate() const {
  if (sucursalid < 1) throw AppError("No ha especificado el movimiento");
  if (instrumentoid < 1) throw AppError("No ha especificado el instrumento");
  if (RoundCents(cantidad) == 0) {
    TraceLine("valor " + FormatShortest(valor) + " cantidad " + FormatShortest(cantidad));
    throw AppError("No ha especificado la cantidad");
  }
  return true;
}

void Tabulacion::Insert() {
  if (!modified) return;
  Validate();
  long long id = tabulacionid;
  if (ExecWriteValue(Sql("select itabulacion(%i, %i, %f, %f, %f,  '%s', '%s', '%s',%li);",
                         sucursalid, instrumentoid, cantidad, valor, importe, numcheque, banco,
                         nocuenta, transaccionid),
                     id))
    tabulacionid = static_cast<int>(id);
  ClearFlags();
}

void Transaccion::Clear() {
  transaccionid = 0;
  factura = 0;
  gCajaDepositos.clear();
  gCajaRetiros.clear();
  gCajaTabulaciones.clear();
  gCajaDispersiones.clear();
  gCajaAbonos.clear();
  gCajaInversiones.clear();
}

namespace {

// The cash handed in, spread over the deposit and investment lines in
// order: each line takes as its cash part the smaller of its amount and
// what is left; once nothing is left the lines keep the cash part they were
// queued with. Cash left after the last line is not used.
void SplitCash(double amount, double& cash, double& remaining) {
  if (remaining <= 0) return;
  if (amount < remaining) {
    cash = amount;
    remaining = RoundCents(remaining - amount);
  } else {
    cash = remaining;
    remaining = 0;
  }
}

}  // namespace

void Transaccion::LockAccounts() {
  std::set<int> contratos, prestamos;
  for (const auto& e : gCajaDepositos) contratos.insert(e.second.contratoid);
  for (const auto& e : gCajaRetiros) contratos.insert(e.second.contratoid);
  for (const auto& e : gCajaInversiones) contratos.insert(e.second.contratoid);
  for (const auto& e : gCajaDispersiones) {
    if (e.second.contratoid > 0) contratos.insert(e.second.contratoid);
    prestamos.insert(e.second.prestamoid);
  }
  for (const auto& e : gCajaAbonos) prestamos.insert(e.second.prestamoid);
  if (contratos.empty() && prestamos.empty()) return;
  auto lista = [](const std::set<int>& ids) {
    std::string texto;
    for (int id : ids) texto += (texto.empty() ? "" : ",") + std::to_string(id);
    return "{" + texto + "}";
  };
  ExecRead(Sql("select fbloqueatransaccion('%s', '%s');", lista(contratos), lista(prestamos)));
  ClearResult();
}

void Transaccion::Register() {
  TraceLine("deposito");
  TraceLine("deposito");
  TraceLine("dispersaprestamo");
  TraceLine("dispersaprestamo");

  // The begin step comes before the numbers are drawn, so that the numbers
  // always belong to the same transaction as the lines, even when no outer
  // transaction was opened (inside the cash desk's it only raises the depth).
  BeginTransaction();

  Sucursal sucursal;
  sucursal.Reset();
  sucursal.sucursalid = gSucursalId;
  transaccionid = sucursal.NextTransaccionId();
  if (transaccionid <= 0)
    throw AppError("No se pudo obtener el número de transacción de la sucursal " +
                   std::to_string(gSucursalId) + ": no se registró nada");

  // The contracts and loans first, then the user's invoice: one lock order
  // for every writer (the rows, then the numbering), so that two sessions
  // of one teller never hold each other's rows.
  LockAccounts();

  if (!gCajaAbonos.empty()) {
    Usuario usuario;
    usuario.Reset();
    factura = usuario.NextFactura(gUsuario);
    if (factura <= 0)
      throw AppError("No se pudo obtener el número de factura del usuario " + gUsuario.utf8_string() +
                     ": no se registró nada");
  } else {
    factura = 0;
  }

  double remaining = efectivo;

  TraceLine("Registrando Depositos");
  for (const auto& entry : gCajaDepositos) {
    Deposito line;
    line.CopyFrom(entry.second);
    SplitCash(line.monto, line.efectivo, remaining);
    line.transaccionid = transaccionid;
    line.fecha = fecha;
    line.Apply();
  }

  TraceLine("Registrando Retiros");
  for (const auto& entry : gCajaRetiros) {
    Retiro line;
    line.CopyFrom(entry.second);
    line.transaccionid = transaccionid;
    line.fecha = fecha;
    line.Apply();
  }

  for (const auto& entry : gCajaTabulaciones) {
    Tabulacion line;
    line.CopyFrom(entry.second);
    if (line.transaccionid != transaccionid) {
      line.transaccionid = transaccionid;
      line.modified = true;
    }
    line.Insert();
  }

  for (const auto& entry : gCajaDispersiones) {
    Dispersion line;
    line.CopyFrom(entry.second);
    line.transaccionid = transaccionid;
    line.fecha = fecha;
    line.Apply();
  }

  for (const auto& entry : gCajaAbonos) {
    Abono line;
    line.CopyFrom(entry.second);
    line.transaccionid = transaccionid;
    line.fecha = fecha;
    line.factura = factura;
    line.Apply();
  }

  for (const auto& entry : gCajaInversiones) {
    Inversion line;
    line.CopyFrom(entry.second);
    SplitCash(line.monto, line.efectivo, remaining);
    line.transaccionid = transaccionid;
    line.fecha = fecha;
    line.Apply();
  }

  CommitTransaction();
}

const char* Transaccion::LoadFolio(long id) {
  if (ExecRead(Sql("SELECT * FROM sfoliotransaccion(%li);", id), Echo::Bare) > 0)
    folio.Set(CellText(0, 0));
  ClearResult();
  return folio;
}

int Transaccion::GetFolioInicial(long id) {
  if (ExecRead(Sql("SELECT * FROM ftransaccionfolioinicial(%li);", id), Echo::Bare) > 0)
    folioinicial = CellInt(0, 0);
  ClearResult();
  return folioinicial;
}
