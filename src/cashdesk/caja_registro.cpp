/*
 * Turns the pending lines and the teller's count into figures, signed tabulation lines and finally
 * a registered transaction. CalculaTotales gives the net, CalculaCuadre and TabulacionCuadra hold
 * the count against it, and the line builders return records that the caller queues.
 * RegistraTransaccion then writes everything between one begin and one commit. The pending lines
 * live in shared gCaja lists that the arithmetic just reads, so the caller must fill them,
 * tabulation lines included, before registering.
 */
#include "cashdesk/caja_registro.h"

#include <cmath>
#include <cstdlib>

#include "data/catalogues.h"
#include "data/db.h"
#include "data/records/chequera.h"
#include "data/records/movibanco.h"
#include "data/text.h"
#include "shell/session.h"

// ---------------------------------------------------------------- pending lines

double TotalesMovimientos::Neto() const { return RoundCents(depositos - retiros); }

// Each amount is rounded before it is added, and the sums again at the end, because adding doubles
// can leave a tiny binary remainder that would upset later comparisons.
TotalesMovimientos CalculaTotales() {
  TotalesMovimientos t;
  for (const auto& e : gCajaDepositos) t.depositos += RoundCents(e.second.monto);
  for (const auto& e : gCajaAbonos) t.depositos += RoundCents(e.second.total);
  for (const auto& e : gCajaInversiones) t.depositos += RoundCents(e.second.monto);
  for (const auto& e : gCajaRetiros) t.retiros += RoundCents(e.second.cantidad);
  t.depositos = RoundCents(t.depositos);
  t.retiros = RoundCents(t.retiros);
  return t;
}

// Disbursements count here although they add nothing to the totals: a transaction holding nothing
// else has net 0 and balances with empty grids.
bool HayLineasPendientes() {
  return !gCajaDepositos.empty() || !gCajaRetiros.empty() || !gCajaDispersiones.empty() ||
         !gCajaAbonos.empty() || !gCajaInversiones.empty();
}

// ---------------------------------------------------------------- tabulation

namespace {

Tabulacion Linea(int sucursalid, int instrumentoid, double cantidad, double valor, double importe) {
  Tabulacion t;
  t.Reset();
  t.sucursalid = sucursalid;
  t.instrumentoid = instrumentoid;
  t.cantidad = cantidad;
  t.valor = valor;
  t.importe = importe;
  t.modified = true;
  t.isNew = true;
  return t;
}

}  // namespace

double Denominacion::Importe() const { return RoundCents(valor * static_cast<double>(cantidad)); }

double Tabulado::Total() const {
  double total = RoundCents(cheque) + RoundCents(transferencia);
  for (const Denominacion& d : denominaciones) total += d.Importe();
  return RoundCents(total);
}

long LeeCantidad(const wxString& texto) { return static_cast<long>(ParseIntegerChecked(texto, 0, kMaximoPiezas)); }

// Received 1,900.00 and paid out 6.00 for a net of 1,893.98 give netoTabulado 1,894.00 and cambio
// 6.02: the change is measured from what was received, before anything is paid out.
Cuadre CalculaCuadre(const Tabulado& recibido, const Tabulado& pagado, double neto) {
  Cuadre c;
  c.recibido = recibido.Total();
  c.pagado = pagado.Total();
  c.netoTabulado = RoundCents(c.recibido - c.pagado);
  c.cambio = RoundCents(c.recibido - RoundCents(neto));
  return c;
}

// Here 0 stands for "none found yet", and instruments without a face value are passed over, so
// they can never become the minimum.
double MonedaMinima() {
  double minima = 0;
  for (const auto& e : gInstrumentos) {
    const double valor = RoundCents(e.second.valor);
    if (valor > 0 && (minima == 0 || valor < minima)) minima = valor;
  }
  return minima;
}

double RedondeoTabulacion(double neto, double netoTabulado) { return RoundCents(netoTabulado - neto); }

// Compares whole cents, so binary remainders cannot decide the result. With a smallest coin of
// 0.10, 1,894.00 against 1,893.98 is 2 < 10 and passes; a difference of exactly 0.10 is 10 < 10
// and fails.
bool TabulacionCuadra(double neto, double netoTabulado, double monedaMinima) {
  const long long diferencia = std::llabs(std::llround(netoTabulado * 100) - std::llround(neto * 100));
  return diferencia == 0 || diferencia < std::llround(monedaMinima * 100);
}

wxString TextoDescuadre(double neto, double netoTabulado) {
  const double d = RedondeoTabulacion(neto, netoTabulado);
  return wxString::FromUTF8("Debe capturar correctamente su tabulación, Verifique !!!\n") +
         wxString::FromUTF8("Lo tabulado (") + FormatAmountText(netoTabulado) +
         wxString::FromUTF8(") no cuadra con el total de la transacción (") + FormatAmountText(neto) + "): " +
         (d < 0 ? "faltan " : "sobran ") + FormatAmountText(std::fabs(d)) + ".";
}

// A redondeo of 0.02 gives count -1, value 0.02, amount -0.02; one of -0.02 gives count 1 and
// amount 0.02. The value stays positive, and the sign sits in count and amount.
Tabulacion LineaRedondeo(double redondeo, int sucursalid) {
  const double monto = std::fabs(RoundCents(redondeo));
  return Linea(sucursalid, kInstrumentoRedondeo, redondeo > 0 ? -1 : 1, monto, redondeo > 0 ? -monto : monto);
}


std::vector<Tabulacion> LineasEfectivo(const Tabulado& recibido, const Tabulado& pagado, int sucursalid) {
  std::vector<Tabulacion> lineas;
  for (const Denominacion& d : recibido.denominaciones)
    if (d.cantidad > 0)
      lineas.push_back(Linea(sucursalid, d.instrumentoid, static_cast<double>(d.cantidad), d.valor, d.Importe()));
  for (const Denominacion& d : pagado.denominaciones)
    if (d.cantidad > 0)
      lineas.push_back(
          Linea(sucursalid, d.instrumentoid, -static_cast<double>(d.cantidad), d.valor, -d.Importe()));
  return lineas;
}

double EfectivoDe(const std::vector<Tabulacion>& lineas) {
  double total = 0;
  for (const Tabulacion& t : lineas) total += RoundCents(t.importe);
  return RoundCents(total);
}

Tabulacion LineaDocumento(int instrumentoid, double importe, bool pagado, int sucursalid) {
  const double monto = RoundCents(importe);
  return Linea(sucursalid, instrumentoid, pagado ? -1 : 1, monto, pagado ? -monto : monto);
}

// ---------------------------------------------------------------- register

int ChequeraDeCuenta(const wxString& cuenta) {
  // Only the catalogue's number is trimmed on the right, so the caller must pass the account
  // without trailing blanks. The loop runs to the end, which is why the last match wins.
  const std::string buscada = ToLatin1(cuenta);
  int id = 0;
  for (const auto& e : gChequeras)
    if (TrimRightCopy(e.second.nocuenta) == buscada) {
      id = e.second.chequeraid;
      TraceLine("Fijando Chequera ID " + std::to_string(id));
    }
  return id;
}

TextosDepositoBanco TextosDeposito(const DepositoBanco& d) {
  TextosDepositoBanco t;
  t.concepto = "DEPOSITO-" + d.clave + "-" + d.nombre + d.nombre2;
  t.referencia = d.clave.Upper();
  t.conceptoPartida = d.clave + "-" + (d.nombre2.empty() ? d.nombre : d.nombre2);
  return t;
}

// Everything that can be refused without writing is checked before BeginTransaction. From there on
// a failure leaves through the catch, and the result reaches the caller only after the commit.
ResultadoRegistro RegistraTransaccion(Transaccion& t, const DepositoBanco* banco) {
  ResultadoRegistro r;
  MoviBanco movimiento;
  if (banco) {
    const double neto = RoundCents(banco->neto);
    // Written as a negated comparison so that a NaN is refused along with zero and negative
    // amounts.
    if (!(neto > 0))
      throw AppError(wxString::FromUTF8("El depósito a banco debe ser mayor a cero: el neto de la transacción es ") +
                     FormatAmountText(neto));
    TraceLine("Selecciono alguna cuenta bancaria " + ToLatin1(banco->cuenta));
    const int chequeraid = ChequeraDeCuenta(banco->cuenta);
    if (chequeraid <= 0)
      throw AppError(wxString::FromUTF8("La cuenta de banco ") + banco->cuenta +
                     wxString::FromUTF8(" no está en el catálogo de chequeras"));
    movimiento.Set(movimiento.chequeraid, chequeraid);
    movimiento.SetSerie(gUsuario);
    movimiento.SetFecha(banco->fecha);
    movimiento.Set(movimiento.importe, neto);
  }
  TraceLine("Registrando transaccion");
  BeginTransaction();
  try {
    t.Register();
    r.transaccionid = t.transaccionid;
    if (banco) {
      // The deposit follows the lines it deposits, in the same transaction:
      // the database checks it against their tabulation.
      const TextosDepositoBanco textos = TextosDeposito(*banco);
      movimiento.InsertDepositoCaja(t.transaccionid, textos.concepto, textos.referencia, textos.conceptoPartida);
      // Thrown inside the try on purpose: the lines that Register has just written are rolled back
      // together with the missing deposit.
      if (movimiento.movibancoid <= 0)
        throw AppError(wxString::FromUTF8("No se registró el depósito a banco de la transacción ") +
                       std::to_string(t.transaccionid));
      r.movibancoid = movimiento.movibancoid;
    }
    // The folio is read before the commit: once the transaction stands the
    // window can name it, even if the connection is lost right after.
    r.folio = FromLatin1(t.LoadFolio(t.transaccionid));
    r.folioInicial = t.GetFolioInicial(t.transaccionid);
    CommitTransaction();
  } catch (...) {
    RollbackTransaction();
    // The bare throw keeps the exception's own type, by which the window tells a lost commit
    // answer from an ordinary failure.
    throw;
  }
  return r;
}
