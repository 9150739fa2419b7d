// What the savings and cash tests share: a member (through the member
// fixture), savings products of each kind, contracts, loans made directly in
// the tables, and the cash desk's frame around Transaccion::Register.
#pragma once

#include <string>
#include <vector>

#include "data/records/contrato.h"
#include "data/records/transaccion.h"
#include "members_fixture.h"
#include "shell/session.h"

class SavingsTest : public MiembrosTest {
 protected:
  using Table = std::vector<std::vector<std::string>>;

  int socio = 0;

  void SetUp() override {
    MiembrosTest::SetUp();
    gSucursalId = 1;
    gUsuario = "ADM";
    Transaccion().Clear();
    gBeneficiarios.clear();
    // Savings on demand; a fixed-term investment; a savings account whose
    // withdrawals need an authorisation; a product that takes no movement;
    // the savings account loans are paid into ("AA", the product the cash
    // desk's disbursements ask for).
    Exec("INSERT INTO productop(clave, descripcion, clasificacionproductoid, aceptadepositos, "
         "aceptaretiros, autorizacionretiro, tasa, plazodefault) VALUES "
         "('TAH', 'PRUEBA AHORRO', 1, 1, 1, 0, 2, 0), ('TIN', 'PRUEBA INVERSION', 2, 1, 1, 0, 8.5, 91), "
         "('TAU', 'PRUEBA AHORRO AUTORIZADO', 1, 1, 1, 1, 0, 0), "
         "('TSM', 'PRUEBA SIN MOVIMIENTOS', 3, 0, 0, 0, 0, 0), "
         "('AA', 'PRUEBA AHORRO ACREDITADOS', 1, 1, 1, 0, 0, 0)");
    // A level-payment loan product without IVA nor fee (3% a month).
    Exec("insert into productoa(clave, descripcion, tipotablaamortizacion, tasanormal, tasamoratorio, "
         "aplicaiva, formulagastocobranza, finalidad) values ('TNIV', 'PRUEBA NIVELADO', 1, 3, 6, 0, 1, 1)");
    socio = NuevoCliente();
  }

  void TearDown() override {
    Transaccion().Clear();
    gBeneficiarios.clear();
    MiembrosTest::TearDown();
  }

  // A contract of the member made by the server's own insert; its id.
  int NuevoContrato(const std::string& producto, int estatus = 1) {
    return std::stoi(Scalar("select icontrato(1, 'ADM', '" + producto + "', 0, " +
                            std::to_string(socio) + ", 'ADM', 0, 0, '2025-01-01', '2025-01-01', 0, 0, "
                            "0, '2025-01-01', 0, 0, 0, " + std::to_string(estatus) + ")"));
  }
  std::string NoContrato(int contratoid) {
    return Scalar("select lpad(nocontrato::text, 6, '0') from contrato where contratoid = " +
                  std::to_string(contratoid));
  }
  std::string Saldo(int contratoid) {
    return Scalar("select saldo from contrato where contratoid = " + std::to_string(contratoid));
  }

  // A loan of the member made directly in the table (10000 in 6 monthly
  // level payments at 3%, delivered 15/01/2025); its id.
  int NuevoPrestamo(int estatus, const std::string& monto = "10000",
                    const std::string& entrega = "2025-01-15", const std::string& primerpago = "2025-02-15") {
    return std::stoi(Scalar(
        "insert into prestamo(sucursalid, producto, usuario, gestor, promotor, grupoid, clienteid, "
        "estatus, finalidad, condicionpago, tasaid, monto, noamortizaciones, tasanormal, tasamoratorio, "
        "periododias, quincenal, fechaentrega, fechaprimerpago, noprestamo) values (1, 'TNIV', 'ADM', "
        "'ADM', 'ADM', 1, " + std::to_string(socio) + ", " + std::to_string(estatus) + ", 1, 1, 1, " +
        monto + ", 6, 3, 6, 30, 0, '" + entrega + "', '" + primerpago + "', '') returning prestamoid"));
  }
  // NuevoPrestamo, paid out at its delivery date outside any cash transaction.
  int PrestamoDispersado() {
    int id = NuevoPrestamo(2);
    Scalar("select dispersionid from fdispersaprestamo(0, " + std::to_string(socio) +
           ", 0, 0, 'ADM', '2025-01-15', '00', 0, 0, " + std::to_string(id) + ", 10000)");
    return id;
  }
  // numero, monto, capitalpagado, interespagado, estatus of each instalment.
  Table Cuotas(int prestamoid) {
    return Rows("select numero, monto, capitalpagado, interespagado, estatus from amortizacion "
                "where prestamoid = " + std::to_string(prestamoid) + " order by numero");
  }

  // Pending lines as the operation dialogs queue them.
  Deposito Dep(int contratoid, double monto, const std::string& producto = "TAH") {
    Deposito d;
    d.clienteid = socio;
    d.contratoid = contratoid;
    d.usuario.Set("ADM");
    d.fecha = Fecha(2025, 1, 2);
    d.producto.Set(producto);
    d.monto = monto;
    d.clave.Set("CLAVE-SOCIO");
    return d;
  }
  Retiro Ret(int contratoid, double cantidad, const std::string& producto = "TAH") {
    Retiro r;
    r.clienteid = socio;
    r.contratoid = contratoid;
    r.usuario.Set("ADM");
    r.fecha = Fecha(2025, 1, 2);
    r.producto.Set(producto);
    r.cantidad = cantidad;
    return r;
  }
  // The disbursement of the member's loan into a contract, as the
  // disbursement windows queue it.
  Dispersion Disp(int prestamoid, int contratoid, double monto) {
    Dispersion d;
    d.clienteid = socio;
    d.contratoid = contratoid;
    d.usuario.Set("ADM");
    d.producto.Set("00");
    d.prestamoid = prestamoid;
    d.montodispersar = monto;
    return d;
  }
  Inversion Inv(int contratoid, double monto) {
    Inversion i;
    i.clienteid = socio;
    i.contratoid = contratoid;
    i.usuario.Set("ADM");
    i.fecha = Fecha(2025, 1, 2);
    i.producto.Set("TIN");
    i.monto = monto;
    return i;
  }
  // A tabulation line of the cash desk: value times count.
  Tabulacion Tab(int instrumento, double cantidad, double valor) {
    Tabulacion t;
    t.sucursalid = 1;
    t.instrumentoid = instrumento;
    t.cantidad = cantidad;
    t.valor = valor;
    t.importe = valor * cantidad;
    return t;
  }

  // The cash desk's frame: its own transaction around the register, rolled
  // back when the register throws.
  void Registrar(Transaccion& t) {
    BeginTransaction();
    try {
      t.Register();
      CommitTransaction();
    } catch (...) {
      RollbackTransaction();
      throw;
    }
  }
  // Registrar, expecting the register to fail; returns the message.
  std::string RegistrarFalla(Transaccion& t) {
    try {
      Registrar(t);
    } catch (const AppError& e) {
      return e.what();
    }
    ADD_FAILURE() << "el registro no falló";
    return "";
  }
  // A contract holding `saldo`, paid in by a cash transaction of its own.
  int ContratoConSaldo(double saldo, const std::string& producto = "TAH") {
    int id = NuevoContrato(producto);
    Transaccion t;
    t.Clear();
    t.fecha = Fecha(2025, 1, 2);
    AddPendingLine(gCajaDepositos, Dep(id, saldo, producto));
    Registrar(t);
    t.Clear();
    return id;
  }
};
