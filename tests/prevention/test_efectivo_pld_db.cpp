// The prevention desk's cash reports on the server: the cash part of each
// operation and its bands (refectivopfpld, refectivopfpldmayor), the
// transactions received in foreign currency (refectivopfpldext) and the
// loan payments with their instruments (rrecuperacionpld).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../collection/cobro_fixture.h"
#include "../permiso_modulo.h"

namespace {

// The fixture's member, renamed "GARCIA ANA MARIA" (an empty second
// surname and a double blank the reports collapse), with a savings
// contract, operating at the head office today. Transactions are written
// as the superuser the way the cash desk writes them, each balanced.
class EfectivoPldTest : public CobroTest {
 protected:
  void SetUp() override {
    CobroTest::SetUp();
    Exec("update cliente set personaid = 1, paterno = 'GARCIA', materno = '', nombre = 'ANA  MARIA' "
         "where clienteid = " + std::to_string(socio));
    ahorro = NuevoContrato("TAH");
    clave = Scalar("select clave from cliente where clienteid = " + std::to_string(socio));
    hoy = Scalar("select current_date::text");
  }

  int NuevaTransaccion(int sucursal = 1) {
    return std::stoi(Scalar("select utransaccionid(" + std::to_string(sucursal) + ")"));
  }
  // A line of the tabulation: importe = cantidad x valor.
  void Linea(int tr, int instrumento, const std::string& cantidad, const std::string& valor,
             const std::string& banco = "") {
    Exec("insert into tabulacion(sucursalid, instrumentoid, cantidad, valor, importe, banco, transaccionid) "
         "select t.sucursalid, " + std::to_string(instrumento) + ", " + cantidad + ", " + valor + ", round(" +
         cantidad + " * " + valor + ", 2), '" + banco + "', t.transaccionid from transaccion t "
         "where t.transaccionid = " + std::to_string(tr));
  }
  // A deposit of `monto` with `efectivo` of it in cash, in transaction `tr`.
  void Deposito(int tr, const std::string& monto, const std::string& efectivo) {
    Exec("select * from fdeposito(" + std::to_string(tr) + ", " + std::to_string(socio) + ", 0, " +
         std::to_string(ahorro) + ", 'ADM', current_date, 'TAH', " + monto + ", " + efectivo + ", '')");
  }
  // A deposit in a transaction of its own, paid with `efectivo` in 1,000
  // notes and the rest by transfer.
  void DepositoSolo(const std::string& monto, const std::string& efectivo, int sucursal = 1) {
    const int tr = NuevaTransaccion(sucursal);
    Deposito(tr, monto, efectivo);
    const std::string miles = Scalar("select floor(" + efectivo + " / 1000)");
    const std::string resto = Scalar("select " + monto + " - " + miles + " * 1000");
    if (miles != "0") Linea(tr, 1, miles, "1000");
    if (resto != "0.00" && resto != "0") Linea(tr, 15, "1", resto);
  }
  // A loan with one instalment of `capital` (and 10.00 interest) due in 30
  // days; its id.
  int Prestamo(const std::string& numero, const std::string& capital = "5000") {
    return PrestamoMano({"TSIV", "0", {{Scalar("select (current_date + 30)::text"), capital, "10"}}, 0, 0, 0,
                         numero});
  }
  // A payment of `importe` to `prestamo` in transaction `tr` (0: outside
  // the cash desk); its id.
  int Pago(int tr, int prestamo, const std::string& importe) {
    return std::stoi(Scalar("select abonoid from fabonoprestamo(" + std::to_string(tr) + ", " +
                            std::to_string(socio) + ", 0, 0, " + std::to_string(prestamo) +
                            ", 'ADM', current_date, 0, 0, 0, 0, " + importe + ", " + importe +
                            ", 0, 0, 0, 0, 0, '')"));
  }
  // Column `col` of every row of a report over today, joined by ",".
  std::string Columna(const std::string& funcion, int col, int sucursal = 0) {
    std::string out;
    for (const auto& r : Rows("select * from " + funcion + "(" + std::to_string(sucursal) +
                              ", current_date, current_date)"))
      out += (out.empty() ? "" : ",") + r.at(col);
    return out;
  }
  void Cuadra(int tr) {
    EXPECT_EQ(Scalar("select aplicado = tabulado from fcuadretransaccion(" + std::to_string(tr) + ")"), "t")
        << "transaccion " << tr;
  }

  int ahorro = 0;
  std::string clave, hoy;
};

// Deposits whose cash part is (the 400,000.00 one is paid by transfer):
//   299,999.99 out; 300,000.00 and 500,000.00 in the band (both ends
//   included); 500,000.01 in neither report; 1,000,000.00 not above the top;
//   1,000,000.01 only above it; 0 of 400,000.00 in neither.
TEST_F(EfectivoPldTest, CashPartFallsInItsBand) {
  for (const char* efectivo : {"299999.99", "300000.00", "500000.00", "500000.01", "1000000.00", "1000000.01"})
    DepositoSolo(efectivo, efectivo);
  DepositoSolo("400000.00", "0");
  EXPECT_EQ(Columna("refectivopfpld", 3), "300000.00,500000.00");
  EXPECT_EQ(Columna("refectivopfpldmayor", 3), "1000000.01");
  const auto fila = Rows("select * from refectivopfpldmayor(0, current_date, current_date)");
  ASSERT_EQ(fila.size(), 1u);
  EXPECT_EQ(fila[0], (std::vector<std::string>{clave, "GARCIA ANA MARIA", hoy, "1000000.01"}));
  Exec("update cliente set personaid = 2, razonsocial = 'ABARROTES EL SOL SA DE CV' where clienteid = " +
       std::to_string(socio));
  EXPECT_EQ(Columna("refectivopfpldmayor", 1), "ABARROTES EL SOL SA DE CV");
}

// The cash part of payments in a transaction that also deposits cash:
// 8,000.00 received in notes and a 1,000.00 cheque pay a deposit of
// 5,000.00 (all of it cash) and two payments of 2,000.00:
//   cash left for the payments 8,000 - 5,000 = 3,000;
//   first payment min(2,000, 3,000) = 2,000; second min(2,000, 1,000) = 1,000.
// A third payment of 500.00 by cheque in a transaction of its own: 0; a
// payment outside the cash desk: 0.
TEST_F(EfectivoPldTest, PaymentsShareTheCashTheDepositsLeave) {
  const int p1 = Prestamo("P-EF1"), p2 = Prestamo("P-EF2");
  const int tr = NuevaTransaccion();
  Deposito(tr, "5000", "5000");
  const int a1 = Pago(tr, p1, "2000"), a2 = Pago(tr, p2, "2000");
  Linea(tr, 1, "8", "1000");
  Linea(tr, 16, "1", "1000", "BANORTE");
  Cuadra(tr);
  const int tr2 = NuevaTransaccion();
  const int a3 = Pago(tr2, p1, "500");
  Linea(tr2, 16, "1", "500", "HSBC");
  Cuadra(tr2);
  const int a4 = Pago(0, p2, "100");
  auto efectivo = [&](int abono) {
    return Scalar("select efectivo from foperacionesefectivopld(0, current_date, current_date) "
                  "where tipo = 'A' and operacionid = " + std::to_string(abono));
  };
  EXPECT_EQ(efectivo(a1), "2000.00");
  EXPECT_EQ(efectivo(a2), "1000.00");
  EXPECT_EQ(efectivo(a3), "0.00");
  EXPECT_EQ(efectivo(a4), "0.00");
  EXPECT_EQ(Scalar("select efectivo from foperacionesefectivopld(0, current_date, current_date) "
                   "where tipo = 'M' and transaccionid = " + std::to_string(tr)),
            "5000.00");
}

// Foreign currency received, dollars at the institution's 17.50 today:
//   600.00 USD (importe 10,500.00): in, 600.00;
//   400.00 USD: out;
//   500.00 EUR at 20.00 pesos (importe 10,000.00): round(10,000 / 17.50, 2)
//     = 571.43, in;
//   with the branch's own 20.00 besides: 10,000 / 20 = 500.00, not above
//     500, out; the dollar lines count their amount whatever the rate.
TEST_F(EfectivoPldTest, ForeignCurrencyAboveFiveHundredDollars) {
  Exec("insert into instrumento(instrumentoid, descripcion, valor, tabulable, moneda, clavepld) values "
       "(18, 'DOLARES EN EFECTIVO', 0, 0, 'USD', '01'), (19, 'EUROS EN EFECTIVO', 0, 0, 'EUR', '01')");
  Exec("insert into tipocambio(fecha, sucursalid, valor) values (current_date, 0, 17.50)");
  struct Caso {
    int instrumento;
    const char* cantidad;
    const char* valor;
  } casos[] = {{18, "600", "17.50"}, {18, "400", "17.50"}, {19, "500", "20.00"}};
  for (const Caso& c : casos) {
    const int tr = NuevaTransaccion();
    Deposito(tr, Scalar(std::string("select round(") + c.cantidad + " * " + c.valor + ", 2)"), "0");
    Linea(tr, c.instrumento, c.cantidad, c.valor);
    Cuadra(tr);
  }
  EXPECT_EQ(Columna("refectivopfpldext", 3), "600.00,571.43");
  const auto filas = Rows("select * from refectivopfpldext(1, current_date, current_date)");
  ASSERT_EQ(filas.size(), 2u);
  EXPECT_EQ(filas[0], (std::vector<std::string>{clave, "GARCIA ANA MARIA", hoy, "600.00"}));
  Exec("insert into tipocambio(fecha, sucursalid, valor) values (current_date, 1, 20)");
  EXPECT_EQ(Columna("refectivopfpldext", 3), "600.00");
}

// The payments of the day with their instruments, the rate 17.50:
//   a 2,000.00 payment alone in its transaction, a 1,000.00 note and a
//     1,000.00 BANORTE cheque: cheque 1,000.00, cash 1,000.00;
//   a 1,000.00 payment beside a 1,000.00 deposit, paid with two 1,000.00
//     notes and a 500.00 HSBC cheque, 500.00 handed back: cash net 1,500.00,
//     cheque 500.00, share 1,000 / 2,000 = 0.5: cash 750.00, cheque 250.00;
//   a payment and then the pay-off of another loan, outside the cash desk:
//     ABONO then LIQUIDACION, instruments 0.00 and no banks; a waiver of
//     10.00 of interest that collected no money after them (as the waiver
//     that closes a loan would come) is no recovery: no row of 0.00, and
//     the pay-off stays the loan's LIQUIDACION;
//   a 600.00 payment alone in its transaction, paid with 40 dollars at
//     17.50 (700.00 pesos) and 100.00 handed back: USD, dollars 40.00, cash
//     -100.00 (the change), share 1.
TEST_F(EfectivoPldTest, RecoveryShowsEachPaymentsInstruments) {
  Exec("insert into instrumento(instrumentoid, descripcion, valor, tabulable, moneda, clavepld) values "
       "(18, 'DOLARES EN EFECTIVO', 0, 0, 'USD', '01')");
  Exec("insert into tipocambio(fecha, sucursalid, valor) values (current_date, 0, 17.50)");
  const int p1 = Prestamo("P-RC1"), p2 = Prestamo("P-RC2"), p3 = Prestamo("P-RC3", "1000"),
            p4 = Prestamo("P-RC4");

  const int t1 = NuevaTransaccion();
  Pago(t1, p1, "2000");
  Linea(t1, 1, "1", "1000");
  Linea(t1, 16, "1", "1000", "BANORTE");
  Cuadra(t1);

  const int t2 = NuevaTransaccion();
  Deposito(t2, "1000", "1000");
  Pago(t2, p2, "1000");
  Linea(t2, 1, "2", "1000");
  Linea(t2, 16, "1", "500", "HSBC");
  Linea(t2, 2, "-1", "500");
  Cuadra(t2);

  Pago(0, p3, "100");
  Pago(0, p3, Scalar("select fmontoliquidacion(" + std::to_string(p3) + ", current_date)"));
  ASSERT_EQ(Scalar("select estatus from prestamo where prestamoid = " + std::to_string(p3)), "4");
  Exec("insert into abono(prestamoid, clienteid, usuario, fecha, bonificacionnormal, concepto) values (" +
       std::to_string(p3) + ", " + std::to_string(socio) + ", 'ADM', current_date, 10, 'BONIFICACION')");

  // 40 dollars at 17.50 = 700.00 pesos; 100.00 handed back in a 100 note.
  const int t4 = NuevaTransaccion();
  Pago(t4, p4, "600");
  Linea(t4, 18, "40", "17.50");
  Linea(t4, 4, "-1", "100");
  Cuadra(t4);

  using Fila = std::vector<std::string>;
  // Columns 2, 4 to 14 (the name, date and credit line aside).
  auto resumen = [](const Fila& f) {
    Fila s{f[2]};
    s.insert(s.end(), f.begin() + 4, f.end());
    return s;
  };
  const auto filas = Rows("select * from rrecuperacionpld(0, current_date, current_date)");
  ASSERT_EQ(filas.size(), 5u);
  EXPECT_EQ(filas[0][0], hoy);
  EXPECT_EQ(filas[0][1], "GARCIA ANA MARIA");
  EXPECT_EQ(filas[0][3], "PRUEBA SOLO IVA");
  const std::vector<Fila> esperado = {
      {"P-RC1", "2,000.00", "ABONO", "MXN", "1,000.00", "BANORTE", "0.00", "", "1,000.00", "0.00", "17.50", ""},
      {"P-RC2", "1,000.00", "ABONO", "MXN", "250.00", "HSBC", "0.00", "", "750.00", "0.00", "17.50", ""},
      {"P-RC3", "100.00", "ABONO", "MXN", "0.00", "", "0.00", "", "0.00", "0.00", "17.50", ""},
      {"P-RC3", filas[3][4], "LIQUIDACION", "MXN", "0.00", "", "0.00", "", "0.00", "0.00", "17.50", ""},
      {"P-RC4", "600.00", "ABONO", "USD", "0.00", "", "0.00", "", "-100.00", "40.00", "17.50", ""},
  };
  for (size_t i = 0; i < esperado.size(); ++i) EXPECT_EQ(resumen(filas[i]), esperado[i]) << "fila " << i;
}

// The branch of an operation is its transaction's, otherwise the member's
// (the fixture's member is of branch 1): a 350,000.00 cash deposit at a
// branch 2 copied from the head office and one at branch 1; a payment
// outside the cash desk.
TEST_F(EfectivoPldTest, BranchIsTheTransactionsThenTheMembers) {
  Exec("insert into sucursal select * from json_populate_record(null::sucursal, (select to_jsonb(s) || "
       "'{\"sucursalid\": 2, \"nombre\": \"NORTE\", \"esquema\": \"norte\"}' from sucursal s where sucursalid = 1)::json)");
  DepositoSolo("350000", "350000", 2);
  DepositoSolo("360000", "360000", 1);
  Pago(0, Prestamo("P-SUC"), "100");
  EXPECT_EQ(Columna("refectivopfpld", 3, 0), "350000.00,360000.00");
  EXPECT_EQ(Columna("refectivopfpld", 3, 1), "360000.00");
  EXPECT_EQ(Columna("refectivopfpld", 3, 2), "350000.00");
  EXPECT_EQ(Columna("rrecuperacionpld", 2, 1), "P-SUC");
  EXPECT_EQ(Columna("rrecuperacionpld", 2, 2), "");
}

// What `scripts/run` adds to the demo (db/demo/movimientos): today
// IND-01-000008 is restructured (its pay-off of 10,088.35, tipo 2, paid by
// the new loan) and IND-01-000002 and IND-01-000003 get a waiver of 10.00
// each. The recovery of the last 120 days lists exactly the standing
// payments of the member's own that applied money, each once, and none of
// those three.
class RecuperacionPldDemoTest : public DbTest {};

TEST_F(RecuperacionPldDemoTest, TheRestructureAndTheWaiversAreNoRecovery) {
  LoadDemoMovements(VESKO_SOURCE_DIR "/db/demo/movimientos");
  EXPECT_EQ(Rows("select b.tipo, b.total, p.estatus from abono b join prestamo p using (prestamoid) "
                 "where p.noprestamo = 'IND-01-000008'"),
            (std::vector<std::vector<std::string>>{{"2", "10088.35", "9"}}));
  const std::string rango = "(0, current_date - 120, current_date)";
  EXPECT_EQ(Count("from rrecuperacionpld" + rango +
                  " where prestamo in ('IND-01-000008', 'IND-01-000002', 'IND-01-000003')"),
            0);
  EXPECT_EQ(Scalar("select string_agg(prestamo || ' ' || monto, ', ' order by fecha, prestamo, monto) "
                   "from rrecuperacionpld" + rango),
            Scalar("select string_agg(p.noprestamo || ' ' || fformatoimporte(b.importe), ', ' "
                   "order by b.fecha, p.noprestamo, fformatoimporte(b.importe)) "
                   "from abono b join prestamo p using (prestamoid) where b.fecha >= current_date - 120 "
                   "and b.tipo = 0 and b.total > 0 and b.reversoid = 0 "
                   "and not exists (select 1 from abono r where r.reversoid = b.abonoid)"));
  EXPECT_EQ(Count("from rrecuperacionfecha(0, current_date - 120, current_date, '', '', '<TODOS>', 0) "
                  "where prestamo = 'IND-01-000008'"),
            0);
}

// Each report asks for its own module.
TEST_F(EfectivoPldTest, WithoutTheirModulesTheReportsAreRefused) {
  PGconn* admin = Other();
  ComoAdmin(admin);
  struct Caso {
    const char* sql;
    int modulo;
  } casos[] = {
      {"select * from refectivopfpld(0, current_date, current_date)", 1112},
      {"select * from refectivopfpldmayor(0, current_date, current_date)", 1113},
      {"select * from refectivopfpldext(0, current_date, current_date)", 1114},
      {"select * from rrecuperacionpld(0, current_date, current_date)", 1114},
  };
  for (const Caso& c : casos) EXPECT_EQ(EstadoSql(admin, c.sql), "") << c.sql;
  for (const Caso& c : casos) {
    Exec("UPDATE permisomodulo SET valor = 1 WHERE serie = 'ADM'");
    Exec("UPDATE permisomodulo SET valor = 0 WHERE serie = 'ADM' AND moduloid = " + std::to_string(c.modulo));
    EXPECT_EQ(EstadoSql(admin, c.sql), "42501") << c.sql;
  }
}

}  // namespace
