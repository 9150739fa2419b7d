#include "cashdesk/caja_registro.h"

#include <cmath>
#include <cstdlib>

#include "data/catalogues.h"
#include "data/db.h"
#include "data/records/chequera.h"
#include "data/records/movibanco.h"
#include "data/records/poliza.h"
#include "data/records/usuario.h"
#include "data/text.h"
#include "shell/session.h"

// ---------------------------------------------------------------- pending lines

double TotalesMovimientos::Neto() const { return RoundCents(depositos - retiros); }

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

Cuadre CalculaCuadre(const Tabulado& recibido, const Tabulado& pagado, double neto) {
  Cuadre c;
  c.recibido = recibido.Total();
  c.pagado = pagado.Total();
  c.netoTabulado = RoundCents(c.recibido - c.pagado);
  c.cambio = RoundCents(c.recibido - RoundCents(neto));
  return c;
}

double MonedaMinima() {
  double minima = 0;
  for (const auto& e : gInstrumentos) {
    const double valor = RoundCents(e.second.valor);
    if (valor > 0 && (minima == 0 || valor < minima)) minima = valor;
  }
  return minima;
}

double RedondeoTabulacion(double neto, double netoTabulado) { return RoundCents(netoTabulado - neto); }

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
  const std::string buscada = ToLatin1(cuenta);
  int id = 0;
  for (const auto& e : gChequeras)
    if (TrimRightCopy(e.second.nocuenta) == buscada) {
      id = e.second.chequeraid;
      TraceLine("Fijando Chequera ID " + std::to_string(id));
    }
  return id;
}

void PreparaDepositoBanco(const DepositoBanco& d, Poliza& poliza, MoviBanco& movimiento) {
  const double neto = RoundCents(d.neto);
  if (!(neto > 0))
    throw AppError(wxString::FromUTF8("El depósito a banco debe ser mayor a cero: el neto de la transacción es ") +
                   FormatAmountText(neto));
  TraceLine("Selecciono alguna cuenta bancaria " + ToLatin1(d.cuenta));
  const int chequeraid = ChequeraDeCuenta(d.cuenta);
  if (chequeraid <= 0)
    throw AppError(wxString::FromUTF8("La cuenta de banco ") + d.cuenta + wxString::FromUTF8(" no está en el catálogo de chequeras"));
  Chequera chequera;
  chequera.Reset();
  chequera.chequeraid = chequeraid;
  chequera.LoadById();
  if (chequera.isNew || chequera.cuenta.empty())
    throw AppError(wxString::FromUTF8("La cuenta de banco ") + d.cuenta + wxString::FromUTF8(" no tiene cuenta contable"));
  Usuario usuario;
  usuario.Reset();
  usuario.SetSerie(gUsuario);
  usuario.LoadBySerie();
  if (usuario.cuenta.empty())
    throw AppError(wxString::FromUTF8("El usuario ") + gUsuario + wxString::FromUTF8(" no tiene cuenta contable de caja"));

  const int anio = d.fecha.anio;
  const int mes = d.fecha.mes;
  poliza.Reset();
  gMoviPolizas.clear();
  poliza.Set(poliza.sucursalid, gSucursalId);
  poliza.SetSerie(gUsuario);
  const int numero = poliza.NextNumero(anio, mes, "I");
  poliza.Set(poliza.numero, numero);
  poliza.Set(poliza.numerointerno, numero);
  poliza.SetTipoInternoP();
  poliza.SetFecha(d.fecha);
  poliza.SetTipo("I");
  poliza.LoadPeriodoId(poliza.sucursalid, anio, mes);
  poliza.SetConcepto("DEPOSITO-" + d.clave + "-" + d.nombre + d.nombre2);

  const wxString referencia = d.clave.Upper();
  const wxString concepto = d.clave + "-" + (d.nombre2.empty() ? d.nombre : d.nombre2);
  MoviPoliza linea;
  linea.Reset();
  linea.Set(linea.sucursalid, gSucursalId);
  linea.SetCuenta(chequera.cuenta.c_str());
  linea.Set(linea.cargo, neto);
  linea.SetReferencia(referencia);
  linea.SetConcepto(concepto);
  gMoviPolizas[0] = linea;
  linea.Reset();
  linea.Set(linea.sucursalid, gSucursalId);
  linea.SetCuenta(usuario.cuenta.c_str());
  linea.Set(linea.abono, neto);
  linea.SetReferencia(referencia);
  linea.SetConcepto(concepto);
  gMoviPolizas[1] = linea;

  movimiento.Reset();
  movimiento.SetSerie(gUsuario);
  movimiento.SetFecha(d.fecha);
  movimiento.Set(movimiento.chequeraid, chequeraid);
  movimiento.SetBeneficiario("ENTIDAD");
  movimiento.SetTipoMovimiento("DE");
  movimiento.SetNumero("DEP");
  movimiento.Set(movimiento.importe, neto);
  // The till's money goes to the bank as cash: the instrument is its amount.
  movimiento.Set(movimiento.instrumento, neto);
  TraceLine("ChequeraID " + std::to_string(chequeraid));
}

ResultadoRegistro RegistraTransaccion(Transaccion& t, const DepositoBanco* banco) {
  ResultadoRegistro r;
  TraceLine("Registrando transaccion");
  BeginTransaction();
  try {
    MoviBanco movimiento;
    if (banco) {
      Poliza poliza;
      PreparaDepositoBanco(*banco, poliza, movimiento);
      TraceLine(" Dando de alta poliza");
      poliza.Insert();
      TraceLine(" Danto de alta movibanco ");
      movimiento.Set(movimiento.periodoid, poliza.periodoid);
      movimiento.Set(movimiento.polizaid, poliza.polizaid);
      movimiento.Set(movimiento.movipolizacargo, gMoviPolizas[0].movipolizaid);
      movimiento.InsertAbono();
      r.movibancoid = movimiento.movibancoid;
    }
    t.Register();
    r.transaccionid = t.transaccionid;
    if (banco) {
      // Linked before the commit: the movement never stands without its
      // transaction.
      movimiento.Set(movimiento.transaccionid, t.transaccionid);
      movimiento.UpdateTransaccionId();
    }
    CommitTransaction();
  } catch (...) {
    RollbackTransaction();
    throw;
  }
  return r;
}
