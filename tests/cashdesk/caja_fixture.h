// What the cash desk's tests share: the payment fixture's member, products
// and hand-made loans, a member key, a loan that owes 1,058.00 today, the
// demo bank account in the checkbook cache, and the register of the pending
// lines with a count of notes and coins, as the cash desk runs it.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "../collection/cobro_fixture.h"
#include "cashdesk/caja_registro.h"
#include "data/catalogues.h"

class CajaFixture : public CobroTest {
 protected:
  std::string hoy;  // today, yyyy-mm-dd
  int ahorro = 0;   // the member's "TAH" contract, empty

  void SetUp() override {
    CobroTest::SetUp();
    hoy = Fecha::Today().iso;
    Exec("update cliente set clave = 'SJ009001' where clienteid = " + std::to_string(socio));
    ahorro = NuevoContrato("TAH");
    gChequeras.clear();
    Chequera banco;
    banco.chequeraid = 1;
    banco.nocuenta.Set("0123456789");
    banco.cuenta.Set("1102-01-001");
    gChequeras[1] = banco;
  }
  void TearDown() override {
    gChequeras.clear();
    gCajaTabulaciones.clear();
    CobroTest::TearDown();
  }

  // A loan due today: capital 1,000.00, interest 50.00, IVA 16 %: 1,058.00.
  int PrestamoDeHoy(const std::string& numero = "P-1") {
    return PrestamoMano({"TSIV", "0", {{hoy, "1000", "50"}}, 0, 0, 0, numero});
  }

  // The face values of the demo instruments.
  static double Valor(int instrumento) {
    static const double valores[] = {0, 1000, 500, 200, 100, 50, 20, 20, 10, 5, 2, 1, 0.5, 0.2, 0.1};
    return valores[instrumento];
  }
  static Tabulado Cuenta(std::initializer_list<std::pair<int, long>> piezas, double cheque = 0) {
    Tabulado t;
    for (const auto& [instrumento, n] : piezas) t.denominaciones.push_back({instrumento, Valor(instrumento), n});
    t.cheque = cheque;
    return t;
  }

  // The pending lines of the main example: a deposit of 1,500.00 into the
  // savings contract and a payment of 200.00 to `prestamo`.
  void EncolaDepositoYPago(int prestamo, double pago = 200) {
    Deposito d = Dep(ahorro, 1500);
    d.clave.Set("SJ009001");
    AddPendingLine(gCajaDepositos, d);
    Abono a;
    a.clienteid = socio;
    a.prestamoid = prestamo;
    a.usuario.Set("ADM");
    a.total = pago;
    a.clave.Set("SJ009001");
    AddPendingLine(gCajaAbonos, a);
  }

  // The register as the cash desk runs it: the count's cash lines (and the
  // cheque and transfer received), the cash amount, today's date, then
  // RegistraTransaccion.
  ResultadoRegistro Registra(Transaccion& t, const Tabulado& recibido, const Tabulado& pagado,
                             const DepositoBanco* banco = nullptr) {
    gCajaTabulaciones.clear();
    const std::vector<Tabulacion> lineas = LineasEfectivo(recibido, pagado, 1);
    for (const Tabulacion& l : lineas) AddPendingLine(gCajaTabulaciones, l);
    if (recibido.cheque > 0) {
      Tabulacion cheque = LineaDocumento(kInstrumentoCheque, recibido.cheque, false, 1);
      cheque.SetBanco("BANCO DEL NORTE");
      cheque.SetNumCheque("0001");
      AddPendingLine(gCajaTabulaciones, cheque);
    }
    if (recibido.transferencia > 0) {
      Tabulacion transferencia = LineaDocumento(kInstrumentoTransferencia, recibido.transferencia, false, 1);
      transferencia.SetBanco("BANCO DEL NORTE");
      transferencia.SetNumCheque("T-0001");
      AddPendingLine(gCajaTabulaciones, transferencia);
    }
    t.efectivo = EfectivoDe(lineas);
    t.SetFecha(Fecha::Today());
    return RegistraTransaccion(t, banco);
  }

  DepositoBanco AlBanco(double neto) {
    DepositoBanco b;
    b.cuenta = "0123456789";
    b.neto = neto;
    b.fecha = Fecha::Today();
    b.clave = "SJ009001";
    b.nombre = "PEREZ";
    return b;
  }

  std::string Folios() { return Scalar("select folio from usuario where serie = 'ADM'"); }
  std::string UltimoFolio() { return Scalar("select max(numero) from folio"); }
};
