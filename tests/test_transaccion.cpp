// The cash transaction: the register applies every pending line under one
// transaction number inside one database transaction, with the balances,
// folios, invoice numbers and tabulation the database keeps.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <thread>

#include "savings_fixture.h"

namespace {

class CajaTest : public SavingsTest {
 protected:
  int a = 0;        // savings contract that receives the deposit
  int b = 0;        // savings contract with 1,000.00 for the withdrawal
  int aa = 0;       // the "AA" contract the disbursement is paid into
  int inv = 0;      // investment contract, blocked until a test opens it
  int pagado = 0;   // loan paid out on 15/01/2025, paid at the desk
  int nuevo = 0;    // authorised loan, paid out at the desk

  void SetUp() override {
    SavingsTest::SetUp();
    a = NuevoContrato("TAH");
    b = ContratoConSaldo(1000);  // transaction 1, folio ADM-1
    inv = NuevoContrato("TIN", 2);
    aa = NuevoContrato("AA");
    pagado = PrestamoDispersado();
    nuevo = NuevoPrestamo(2, "5000", "2025-02-15", "2025-03-15");
  }

  // The full cash transaction: a deposit, a withdrawal, four tabulation
  // lines, a disbursement, a loan payment and (when asked) an investment as
  // its last line.
  void Encolar(Transaccion& t, bool inversion) {
    t.Clear();
    t.fecha = Fecha(2025, 2, 15);
    t.efectivo = 2345;
    Deposito d = Dep(a, 500);
    d.concepto.Set("DEPOSITO O'BRIEN");
    AddPendingLine(gCajaDepositos, d);
    AddPendingLine(gCajaRetiros, Ret(b, 300));
    int key = 1;
    for (Tabulacion line : {Tab(1, 2, 1000), Tab(3, 2, 200), Tab(8, -5, 10), Tab(9, -1, 5)}) {
      line.modified = true;
      gCajaTabulaciones[key++] = line;
    }
    AddPendingLine(gCajaDispersiones, Disp(nuevo, aa, 5000));
    Abono pago;
    pago.clienteid = socio;
    pago.prestamoid = pagado;
    pago.usuario.Set("ADM");
    pago.total = 1845.98;  // the first level payment: 300.00 interest + 1,545.98 capital
    AddPendingLine(gCajaAbonos, pago);
    if (inversion) AddPendingLine(gCajaInversiones, Inv(inv, 1000));
  }

  // Whether some session of this database comes to wait for a lock (within
  // 30 seconds).
  bool EsperaBloqueo() {
    for (int i = 0; i < 600; ++i) {
      if (Scalar("select count(*) from pg_stat_activity where datname = current_database() "
                 "and wait_event_type = 'Lock'") != "0")
        return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }

  // Everything a register moves, as the checker sees it.
  Table Estado() {
    return Rows(
        "select 'contratos', string_agg(contratoid || ':' || saldo, ' ' order by contratoid) from contrato "
        "union all select 'prestamos', string_agg(prestamoid || ':' || estatus, ' ' order by prestamoid) from prestamo "
        "union all select 'cuotas', string_agg(amortizacionid || ':' || capitalpagado || ':' || estatus, ' ' "
        "  order by amortizacionid) from amortizacion "
        "union all select 'movimientos', count(*)::text from movimientoahorro "
        "union all select 'abonos', count(*)::text from abono "
        "union all select 'dispersiones', count(*)::text from dispersion "
        "union all select 'tabulacion', count(*)::text from tabulacion "
        "union all select 'folios', count(*)::text from folio "
        "union all select 'usuario', folio || '/' || factura from usuario where serie = 'ADM'");
  }
};

TEST_F(CajaTest, RegisterAppliesEveryLineUnderOneTransaction) {
  Table cuotasAntes = Cuotas(pagado);
  Transaccion t;
  Encolar(t, false);
  CallLog log;
  Registrar(t);

  EXPECT_EQ(t.transaccionid, 2);
  EXPECT_EQ(t.factura, 1);
  const std::string tid = std::to_string(t.transaccionid);
  // The cash handed in (2,345) covers the deposit: its cash part is 500.
  EXPECT_TRUE(log.Traced("query select * from fdeposito(" + tid + ", " + std::to_string(socio) + ", 0, " +
                         std::to_string(a) + ", 'ADM', '2025-02-15', 'TAH', 500, 500, 'DEPOSITO O''BRIEN');"));
  EXPECT_TRUE(log.Traced("query select * from fretiro(" + tid + ", " + std::to_string(socio) + ", 0, " +
                         std::to_string(b) + ", 'ADM', '2025-02-15', 'TAH', 300, 0, '', 0);"));
  EXPECT_TRUE(log.Traced("query select itabulacion(1, 1, 2, 1000, 2000,  '', '', ''," + tid + ");"));
  EXPECT_TRUE(log.Sent("SELECT * FROM ffacturasiguiente('ADM');"));
  // The transaction's rows are taken before the teller's invoice number
  // (the rows, then the numbering: one lock order for every writer).
  const auto enviada = [&](const char* f) {
    for (size_t i = 0; i < log.sent.size(); ++i)
      if (log.sent[i].find(f) != std::string::npos) return i;
    return log.sent.size();
  };
  EXPECT_LT(enviada("fbloqueatransaccion"), enviada("ffacturasiguiente"));
  // Lines in the fixed order: deposits, withdrawals, tabulation, disbursements, payments.
  // The contracts and loans of the lines are locked first, in id order.
  std::vector<std::string> order;
  for (const std::string& s : log.traced)
    for (const char* f : {"fbloqueatransaccion", "fdeposito", "fretiro", "itabulacion", "fdispersacredito",
                          "fabonoprestamo"})
      if (s.find(f) != std::string::npos && (order.empty() || order.back() != f)) order.push_back(f);
  EXPECT_EQ(order, (std::vector<std::string>{"fbloqueatransaccion", "fdeposito", "fretiro", "itabulacion",
                                             "fdispersacredito", "fabonoprestamo"}));
  EXPECT_TRUE(log.Traced("query select fbloqueatransaccion('{" + std::to_string(a) + "," + std::to_string(b) +
                         "," + std::to_string(aa) + "}', '{" + std::to_string(std::min(pagado, nuevo)) + "," +
                         std::to_string(std::max(pagado, nuevo)) + "}');"));

  // Balances: 0 + 500, 1,000 - 300 and the disbursement's 5,000.00 paid into
  // the AA account (no cash), each movement with the balance after it.
  EXPECT_EQ(Saldo(a), "500.00");
  EXPECT_EQ(Saldo(b), "700.00");
  EXPECT_EQ(Saldo(aa), "5000.00");
  EXPECT_EQ(Rows("select tipo, contratoid, monto, efectivo, saldo from movimientoahorro where transaccionid = " +
                 tid + " order by movimientoid"),
            (Table{{"D", std::to_string(a), "500.00", "500.00", "500.00"},
                   {"R", std::to_string(b), "300.00", "0.00", "700.00"},
                   {"D", std::to_string(aa), "5000.00", "0.00", "5000.00"}}));

  // The payment paid the first instalment exactly; the others are untouched.
  Table cuotas = Cuotas(pagado);
  ASSERT_EQ(cuotas.size(), 6u);
  EXPECT_EQ(cuotas[0][2], cuotas[0][1]);
  EXPECT_EQ(cuotas[0][3], "300.00");
  EXPECT_EQ(cuotas[0][4], "1");
  for (size_t i = 1; i < cuotas.size(); ++i) EXPECT_EQ(cuotas[i], cuotasAntes[i]);
  EXPECT_EQ(Rows("select transaccionid, factura, total from abono"), (Table{{tid, "1", "1845.98"}}));
  // The authorised loan is paid out: current, with its table of 5,000.00.
  EXPECT_EQ(Scalar("select estatus || ' ' || fechadispersion from prestamo where prestamoid = " +
                   std::to_string(nuevo)),
            "3 2025-02-15");
  EXPECT_EQ(Scalar("select sum(monto) from amortizacion where prestamoid = " + std::to_string(nuevo)),
            "5000.00");
  EXPECT_EQ(Rows("select transaccionid, contratoid, neto from dispersion where prestamoid = " +
                 std::to_string(nuevo)),
            (Table{{tid, std::to_string(aa), "5000.00"}}));

  // Folios: the ordinary receipt (deposit, withdrawal, payment) and the
  // disbursement's, drawn in that order after the first transaction's ADM-1.
  EXPECT_STREQ(t.LoadFolio(t.transaccionid), "ADM-2,3");
  EXPECT_EQ(t.GetFolioInicial(t.transaccionid), 2);
  EXPECT_EQ(Rows("select numero, tipo from folio where transaccionid = " + tid + " order by numero"),
            (Table{{"2", "2"}, {"3", "1"}}));
  EXPECT_EQ(Scalar("select folio from usuario where serie = 'ADM'"), "3");
  t.LoadFolio(999);  // a transaction without folio leaves the text alone
  EXPECT_STREQ(t.folio, "ADM-2,3");
  EXPECT_EQ(t.GetFolioInicial(999), 2);

  // The tabulation, and the branch's cash by instrument (the first
  // transaction counted nothing).
  EXPECT_EQ(Rows("select instrumentoid, cantidad, valor, importe from tabulacion where transaccionid = " +
                 tid + " order by tabulacionid"),
            (Table{{"1", "2.00", "1000.00", "2000.00"}, {"3", "2.00", "200.00", "400.00"},
                   {"8", "-5.00", "10.00", "-50.00"}, {"9", "-1.00", "5.00", "-5.00"}}));
  EXPECT_EQ(Scalar("select sum(importe) from scajasaldo(1)"), "2345.00");

  // The pending lines were not touched; the cash desk empties them.
  ASSERT_EQ(gCajaDepositos.size(), 1u);
  EXPECT_EQ(gCajaDepositos[1].transaccionid, 0);
  EXPECT_EQ(gCajaDepositos[1].efectivo, 0);
  EXPECT_EQ(gCajaAbonos[1].factura, 0);
  EXPECT_EQ(gCajaTabulaciones.size(), 4u);
  t.Clear();
  EXPECT_EQ(t.transaccionid, 0);
  EXPECT_EQ(t.factura, 0);
  EXPECT_TRUE(gCajaDepositos.empty() && gCajaRetiros.empty() && gCajaTabulaciones.empty() &&
              gCajaDispersiones.empty() && gCajaAbonos.empty() && gCajaInversiones.empty());
}

// The investment, the last line, is refused: nothing of the transaction
// remains, not even its numbers, and every line stays pending. Opened, the
// contract takes it and the same lines register again.
TEST_F(CajaTest, FailureInTheLastLineLeavesEveryBalanceAsItWas) {
  Table antes = Estado();
  Table cuotasAntes = Cuotas(pagado);
  Transaccion t;
  Encolar(t, true);
  EXPECT_EQ(RegistrarFalla(t), "El contrato " + NoContrato(inv) +
                                   " no está activo (BLOQUEADO): no acepta movimientos");
  EXPECT_EQ(gNivelTransaccion, 0);
  EXPECT_EQ(Estado(), antes);
  EXPECT_EQ(Cuotas(pagado), cuotasAntes);

  EXPECT_EQ(gCajaDepositos.size(), 1u);
  EXPECT_EQ(gCajaRetiros.size(), 1u);
  EXPECT_EQ(gCajaTabulaciones.size(), 4u);
  EXPECT_EQ(gCajaDispersiones.size(), 1u);
  EXPECT_EQ(gCajaAbonos.size(), 1u);
  EXPECT_EQ(gCajaInversiones.size(), 1u);
  EXPECT_EQ(gCajaDepositos[1].efectivo, 0);
  EXPECT_EQ(gCajaInversiones[1].transaccionid, 0);

  Exec("update contrato set estatuscontratoid = 4 where contratoid = " + std::to_string(inv));
  Registrar(t);
  // The failed attempt's number (2) stays unused: a sequence hands the
  // numbers out without making tellers wait for each other's commit.
  EXPECT_EQ(t.transaccionid, 3);
  EXPECT_EQ(Count("from folio where transaccionid = 2") + Count("from movimientoahorro where transaccionid = 2"), 0);
  EXPECT_EQ(t.factura, 1);
  EXPECT_EQ(Saldo(a), "500.00");
  EXPECT_EQ(Saldo(b), "700.00");
  // The cash left by the deposit (1,845) covers the investment's 1,000.
  EXPECT_EQ(Rows("select monto, efectivo, saldo from movimientoahorro where contratoid = " +
                 std::to_string(inv)),
            (Table{{"1000.00", "1000.00", "1000.00"}}));
  EXPECT_STREQ(t.LoadFolio(3), "ADM-2,3");
}

// The cash handed in is spread over the deposits and then the investments.
TEST_F(CajaTest, CashIsSpreadOverDepositsThenInvestments) {
  Exec("update contrato set estatuscontratoid = 4 where contratoid = " + std::to_string(inv));
  struct Caso {
    double efectivo;
    std::vector<std::pair<double, double>> depositos;    // amount, cash queued
    std::vector<std::pair<double, double>> inversiones;  // amount, cash queued
    std::vector<std::string> enviado;                    // cash parts, in order
  };
  const Caso casos[] = {
      {500, {{300, 0}, {400, 0}}, {{100, 0}}, {"300.00", "200.00", "0.00"}},
      {1000, {{300, 0}}, {{500, 0}}, {"300.00", "500.00"}},
      {0, {{300, 50}}, {{100, 0}}, {"50.00", "0.00"}},
      {250, {{300, 0}}, {{100, 40}}, {"250.00", "40.00"}},
  };
  for (const Caso& c : casos) {
    Transaccion t;
    t.Clear();
    t.fecha = Fecha(2025, 2, 1);
    t.efectivo = c.efectivo;
    for (auto [monto, cash] : c.depositos) {
      Deposito d = Dep(a, monto);
      d.efectivo = cash;
      AddPendingLine(gCajaDepositos, d);
    }
    for (auto [monto, cash] : c.inversiones) {
      Inversion i = Inv(inv, monto);
      i.efectivo = cash;
      AddPendingLine(gCajaInversiones, i);
    }
    CallLog log;
    Registrar(t);
    // No loan payment: no invoice number is drawn.
    EXPECT_EQ(t.factura, 0);
    for (const std::string& s : log.sent) EXPECT_EQ(s.find("ffacturasiguiente"), std::string::npos);
    std::vector<std::string> enviado;
    for (const auto& row : Rows("select efectivo from movimientoahorro where transaccionid = " +
                                std::to_string(t.transaccionid) + " order by movimientoid"))
      enviado.push_back(row[0]);
    EXPECT_EQ(enviado, c.enviado) << "efectivo " << c.efectivo;
    t.Clear();
  }
}

TEST_F(CajaTest, WithdrawalIsRefusedBeyondTheAvailableBalance) {
  const std::string nob = NoContrato(b);
  auto retirar = [&](double cantidad) {
    Transaccion t;
    t.Clear();
    t.fecha = Fecha(2025, 2, 1);
    AddPendingLine(gCajaRetiros, Ret(b, cantidad));
    return t;
  };
  Transaccion t = retirar(1000.01);
  EXPECT_EQ(RegistrarFalla(t), "Saldo insuficiente en el contrato " + nob +
                                   ": el disponible es 1,000.00 y se quiere retirar 1,000.01");

  // 400.00 of it pledged for a current loan: 600.00 may be withdrawn.
  Exec("insert into garantia(prestamoid, tipogarantiaid, contratoid, valor) values (" +
       std::to_string(pagado) + ", 3, " + std::to_string(b) + ", 400)");
  t = retirar(600.01);
  EXPECT_EQ(RegistrarFalla(t), "Saldo insuficiente en el contrato " + nob +
                                   ": el disponible es 600.00 y se quiere retirar 600.01");
  t = retirar(600);
  Registrar(t);
  EXPECT_EQ(Saldo(b), "400.00");
  EXPECT_EQ(Scalar("select disponible from ssaldocontrato(" + std::to_string(b) + ")"), "0.00");

  // Once the loan is paid off, the pledge no longer holds.
  Exec("update prestamo set estatus = 4 where prestamoid = " + std::to_string(pagado));
  t = retirar(400);
  Registrar(t);
  EXPECT_EQ(Saldo(b), "0.00");
  EXPECT_EQ(Count("from movimientoahorro where contratoid = " + std::to_string(b)), 3);
}

// A withdrawal's key is used by the register that takes the withdrawal, in
// its transaction: a register refused (more than the contract holds)
// leaves the key unused; the one that goes through uses it for the member,
// without a loan, and a second withdrawal with it is refused.
TEST_F(CajaTest, AWithdrawalUsesItsKeyWhenItIsRegistered) {
  const int aut = ContratoConSaldo(500, "TAU");
  const std::string autid = Scalar("select autorizacionid from iautorizacion(0, 'ADM', current_date::text, 0, 0, 0, "
                                   "'RETIRO', 0, 0)");
  const std::string uso = "select estatus || ' ' || clienteid || ' ' || prestamoid from autorizacion";
  struct Caso {
    double monto;
    std::string mensaje;  // empty: registered
    std::string usada;
  };
  const Caso casos[] = {
      {600, "Saldo insuficiente en el contrato " + NoContrato(aut) + ": el disponible es 500.00 y se quiere retirar 600.00",
       "0 0 0"},
      {100, "", "1 " + std::to_string(socio) + " 0"},
      {100, "La autorización " + autid + " ya fue aplicada en otro retiro", "1 " + std::to_string(socio) + " 0"},
  };
  for (const Caso& c : casos) {
    Transaccion t;
    t.Clear();
    t.fecha = Fecha(2025, 2, 1);
    Retiro r = Ret(aut, c.monto, "TAU");
    r.autorizacionid = std::stoi(autid);
    AddPendingLine(gCajaRetiros, r);
    if (c.mensaje.empty())
      Registrar(t);
    else
      EXPECT_EQ(RegistrarFalla(t), c.mensaje);
    t.Clear();
    EXPECT_EQ(Scalar(uso), c.usada) << c.monto;
  }
  EXPECT_EQ(Saldo(aut), "400.00");
}

// Contract, product and authorisation rules of deposits and withdrawals.
TEST_F(CajaTest, MovementRulesOfTheServer) {
  int aut = ContratoConSaldo(500, "TAU");
  int otro = NuevoContrato("TAH");
  Exec("update contrato set clienteid = " + std::to_string(NuevoCliente("LOPEZ")) +
       " where contratoid = " + std::to_string(otro));
  int sinmov = NuevoContrato("TSM");
  // An authorisation claimed for the member, without a loan.
  const std::string autid = Scalar("select autorizacionid from iautorizacion(0, 'ADM', current_date::text, 0, 0, 0, "
                                   "'RETIRO', 0, 0)");
  Scalar("select * from uautorizacionestatus(" + autid + ", " + std::to_string(socio) + ", 0)");
  Retiro conAut = Ret(aut, 100, "TAU");
  conAut.autorizacionid = std::stoi(autid);

  struct Caso {
    std::function<void()> encolar;
    std::string mensaje;  // empty: accepted
  };
  const Caso casos[] = {
      {[&] { AddPendingLine(gCajaDepositos, Dep(a, 0)); }, "El importe del depósito debe ser mayor a cero"},
      {[&] { AddPendingLine(gCajaDepositos, Dep(otro, 10)); },
       "El contrato " + NoContrato(otro) + " no pertenece al socio " + std::to_string(socio)},
      {[&] { AddPendingLine(gCajaDepositos, Dep(a, 10, "TIN")); },
       "El contrato " + NoContrato(a) + " es del producto TAH, no del producto TIN"},
      {[&] { AddPendingLine(gCajaDepositos, Dep(9999, 10)); }, "No existe el contrato 9999"},
      {[&] { AddPendingLine(gCajaDepositos, Dep(sinmov, 10, "TSM")); }, "El producto TSM no acepta depósitos"},
      {[&] { AddPendingLine(gCajaRetiros, Ret(aut, 100, "TAU")); },
       "Los retiros del producto TAU requieren una autorización"},
      {[&] {
         Retiro r = Ret(b, 100);
         r.efectivo = 150;
         AddPendingLine(gCajaRetiros, r);
       },
       "El efectivo del retiro (150.00) no puede ser negativo ni mayor que su importe (100.00)"},
      {[&] { AddPendingLine(gCajaRetiros, conAut); }, ""},
      {[&] { AddPendingLine(gCajaRetiros, conAut); }, "La autorización " + autid + " ya fue aplicada en otro retiro"},
  };
  for (const Caso& c : casos) {
    Transaccion t;
    t.Clear();
    t.fecha = Fecha(2025, 2, 1);
    c.encolar();
    if (c.mensaje.empty())
      Registrar(t);
    else
      EXPECT_EQ(RegistrarFalla(t), c.mensaje);
    t.Clear();
  }
  EXPECT_EQ(Saldo(aut), "400.00");
  EXPECT_EQ(Saldo(a), "0.00");
}

// A number that cannot be drawn is an error that stops the register before
// any line, never a transaction or an invoice numbered 0.
TEST_F(CajaTest, FailedNumberDrawRollsTheRegisterBack) {
  Table antes = Estado();
  struct Caso {
    int sucursal;
    const char* usuario;
    std::string mensaje;
  };
  const Caso casos[] = {
      {999, "ADM", "No se pudo obtener el número de transacción de la sucursal 999: no se registró nada"},
      {1, "ZZZ", "No se pudo obtener el número de factura del usuario ZZZ: no se registró nada"},
  };
  for (const Caso& c : casos) {
    gSucursalId = c.sucursal;
    gUsuario = c.usuario;
    Transaccion t;
    Encolar(t, false);
    CallLog log;
    EXPECT_EQ(RegistrarFalla(t), c.mensaje);
    for (const std::string& s : log.sent) EXPECT_EQ(s.find("fdeposito"), std::string::npos);
    EXPECT_EQ(Estado(), antes);
    EXPECT_EQ(gCajaDepositos.size(), 1u);
  }
}

// Called without an open transaction, the register opens its own before it
// draws the numbers: a failed line takes the transaction number back too.
TEST_F(CajaTest, RegisterOutsideATransactionDrawsItsNumbersInsideItsOwn) {
  Table antes = Estado();
  Transaccion t;
  Encolar(t, true);  // the investment contract is blocked
  CallLog log;
  try {
    t.Register();
    ADD_FAILURE();
  } catch (const AppError&) {
    EXPECT_EQ(gNivelTransaccion, 1);
    RollbackTransaction();
  }
  ASSERT_GE(log.sent.size(), 2u);
  EXPECT_EQ(log.sent[0], "BEGIN;");
  EXPECT_EQ(log.sent[1], "SELECT * FROM utransaccionid(1);");
  EXPECT_EQ(Estado(), antes);

  Exec("update contrato set estatuscontratoid = 4 where contratoid = " + std::to_string(inv));
  t.Register();
  EXPECT_EQ(gNivelTransaccion, 0);  // committed by the register itself
  EXPECT_EQ(Saldo(inv), "1000.00");
}

TEST_F(CajaTest, TabulationLinesAreCheckedBeforeAndAtTheServer) {
  struct Caso {
    Tabulacion linea;
    std::string mensaje;
  };
  Tabulacion sinSucursal = Tab(1, 1, 1000);
  sinSucursal.sucursalid = 0;
  Tabulacion importeMal = Tab(2, 3, 500);
  importeMal.importe = 1000;
  const Caso casos[] = {
      {sinSucursal, "No ha especificado el movimiento"},
      {Tab(0, 1, 1000), "No ha especificado el instrumento"},
      {Tab(1, 0.004, 1000), "No ha especificado la cantidad"},
      {importeMal, "El importe de la línea de BILLETE DE 500 (1,000.00) no es la cantidad por el valor (1,500.00)"},
      {Tab(2, 1, 200), "El valor 200.00 no corresponde a BILLETE DE 500 (valor 500.00)"},
      {Tab(11, 1.5, 1), "Las piezas de MONEDA DE 1 deben ser enteras (1.50)"},
  };
  for (const Caso& c : casos) {
    Transaccion t;
    t.Clear();
    t.fecha = Fecha(2025, 2, 1);
    t.efectivo = 100;
    AddPendingLine(gCajaDepositos, Dep(a, 100));
    gCajaTabulaciones[1] = c.linea;  // the cash desk numbers its own lines
    gCajaTabulaciones[1].modified = false;  // the register marks every line for its transaction
    EXPECT_EQ(RegistrarFalla(t), c.mensaje);
    t.Clear();
  }
  EXPECT_EQ(Saldo(a), "0.00");
  EXPECT_EQ(Count("from tabulacion"), 0);

  // A cheque takes any value; its count goes as 1.
  Transaccion t;
  t.Clear();
  t.fecha = Fecha(2025, 2, 1);
  AddPendingLine(gCajaDepositos, Dep(a, 1234.56));
  Tabulacion cheque = Tab(16, 1, 1234.56);
  cheque.SetNumCheque("0004567");
  cheque.SetBanco("BANCO MERCANTIL");
  cheque.SetNoCuenta("0123456789");
  gCajaTabulaciones[1] = cheque;
  Registrar(t);
  EXPECT_EQ(Rows("select instrumentoid, importe, numcheque, banco, nocuenta from tabulacion"),
            (Table{{"16", "1234.56", "0004567", "BANCO MERCANTIL", "0123456789"}}));
}

// Two cash desks of the same user register at once, each on its own
// connection: the second waits for the first and gets the next transaction,
// invoice and folio numbers.
TEST_F(CajaTest, TwoRegistersAtOnceGetDifferentNumbers) {
  Transaccion t;
  Encolar(t, false);
  BeginTransaction();
  t.Register();  // numbers drawn, not committed yet

  const std::string conninfo = "dbname='" + DbName() + "'";
  const std::string sql =
      "BEGIN; "
      "CREATE TEMP TABLE r AS SELECT utransaccionid(1) AS t, (SELECT factura FROM ffacturasiguiente('ADM')) AS f; "
      "SELECT * FROM fdeposito((SELECT t FROM r), " + std::to_string(socio) + ", 0, " + std::to_string(a) +
      ", 'ADM', '2025-02-15', 'TAH', 10, 10, 'SEGUNDA CAJA'); "
      "COMMIT;";
  std::atomic<bool> ok{false};
  std::string error;
  std::thread segunda([&] {
    PGconn* c = PQconnectdb(conninfo.c_str());
    if (PQstatus(c) == CONNECTION_OK) {
      PGresult* r = PQexec(c, sql.c_str());
      ok = PQresultStatus(r) == PGRES_TUPLES_OK || PQresultStatus(r) == PGRES_COMMAND_OK;
      if (!ok) error = PQresultErrorMessage(r);
      PQclear(r);
    } else {
      error = PQerrorMessage(c);
    }
    PQfinish(c);
  });
  // Wait until the second desk is held by the first one's locks.
  EXPECT_TRUE(EsperaBloqueo());
  CommitTransaction();
  segunda.join();
  ASSERT_TRUE(ok) << error;

  EXPECT_EQ(Rows("select transaccionid, factura from abono order by abonoid"), (Table{{"2", "1"}}));
  EXPECT_EQ(Rows("select distinct transaccionid from movimientoahorro where concepto = 'SEGUNDA CAJA'"),
            (Table{{"3"}}));
  EXPECT_EQ(Scalar("select factura from usuario where serie = 'ADM'"), "2");
  EXPECT_EQ(Rows("select transaccionid, numero from folio order by numero"),
            (Table{{"1", "1"}, {"2", "2"}, {"2", "3"}, {"3", "4"}}));
}

// Registers that share contracts lock them in id order whatever order
// their lines name them: one that must wait for the higher contract already
// holds the lower, so nobody can hold the higher and wait for the lower.
TEST_F(CajaTest, AContractsLockIsTakenInIdOrder) {
  const int bajo = std::min(a, b), alto = std::max(a, b);
  const std::string conninfo = "dbname='" + DbName() + "'";
  PGconn* uno = PQconnectdb(conninfo.c_str());
  PGconn* dos = PQconnectdb(conninfo.c_str());
  ASSERT_EQ(PQstatus(uno), CONNECTION_OK);
  ASSERT_EQ(PQstatus(dos), CONNECTION_OK);
  PQclear(PQexec(uno, ("BEGIN; SELECT 1 FROM contrato WHERE contratoid = " + std::to_string(alto) +
                       " FOR UPDATE;").c_str()));
  ASSERT_EQ(PQsendQuery(dos, ("BEGIN; SELECT fbloqueatransaccion('{" + std::to_string(alto) + "," +
                              std::to_string(bajo) + "}', '{}'); COMMIT;").c_str()),
            1);
  ASSERT_TRUE(EsperaBloqueo());
  PGresult* r = PQexec(Checker(), ("SELECT 1 FROM contrato WHERE contratoid = " + std::to_string(bajo) +
                                   " FOR UPDATE NOWAIT").c_str());
  EXPECT_EQ(PQresultStatus(r), PGRES_FATAL_ERROR) << "the lower contract was free while waiting for the higher";
  PQclear(r);
  PQclear(PQexec(uno, "ROLLBACK"));
  while (PGresult* fin = PQgetResult(dos)) {
    EXPECT_NE(PQresultStatus(fin), PGRES_FATAL_ERROR) << PQresultErrorMessage(fin);
    PQclear(fin);
  }
  PQfinish(uno);
  PQfinish(dos);
}

}  // namespace
