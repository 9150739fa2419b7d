// The large demo data of the money path at a small size: the rows it writes
// keep the rules the cash functions keep, and the program carries on from
// them (numbers, folios and invoices continue without clashing).
#include <gtest/gtest.h>

#include <string>

#include "datos_dinero.h"
#include "db_fixture.h"

namespace {

// Sets the size of the load and also the limits in the shape test, which are multiples and
// fractions of it, so changing it moves both together. The fractions use integer division: at
// 2000, kSocios / 15 is 133.
constexpr int kSocios = 2000;

// Loads the generated data again for each test, because the cash desk test writes to the tables
// whose rules the first test checks.
class DatosDineroTest : public DbTest {
 protected:
  // The base set-up runs first, since the load goes to the database that DbName() names. A failed
  // ASSERT here is fatal, so googletest skips the test body instead of reporting dozens of
  // mismatches against missing data.
  void SetUp() override {
    DbTest::SetUp();
    // An empty text means the load succeeded; otherwise the assertion prints the text it returned.
    const std::string error = CargaDatosDinero(DbName(), kSocios);
    ASSERT_EQ(error, "");
  }
};

// Each query counts the rows that break one rule; every count must be 0.
struct Regla {
  // Printed when the rule fails, so it has to identify the broken rule by itself.
  const char* nombre;
  const char* sql;
};

// The list runs twice: on the data as loaded, and again after the cash functions have added to it,
// so a rule has to hold for both. Sums over possibly absent rows are coalesced to 0, and "is
// distinct from" makes a null count as a difference. The folio rule wants a series to start at 1
// and its last number to equal its row count: 1, 2, 4 breaks it, as 4 is not 3. The tabulation
// rule uses a full join, so a transaction with a non-zero net and no tabulation is counted as well
// as a wrong amount.
const Regla kReglas[] = {
    {"saldo del contrato = suma de sus movimientos",
     "select count(*) from contrato c where c.saldo <> coalesce((select sum(case m.tipo when 'D' "
     "then m.monto else -m.monto end) from movimientoahorro m where m.contratoid = c.contratoid), 0)"},
    {"saldo del contrato = saldo de su último movimiento",
     "select count(*) from contrato c where exists (select 1 from movimientoahorro m "
     "where m.contratoid = c.contratoid) and c.saldo <> (select m.saldo from movimientoahorro m "
     "where m.contratoid = c.contratoid order by m.movimientoid desc limit 1)"},
    {"saldo de cada movimiento = saldo corrido",
     "select count(*) from (select m.saldo, sum(case m.tipo when 'D' then m.monto else -m.monto "
     "end) over (partition by m.contratoid order by m.movimientoid) as corrido "
     "from movimientoahorro m) x where x.saldo <> x.corrido"},
    {"el folio de cada movimiento es de su transacción",
     "select count(*) from movimientoahorro m left join folio f on f.folioid = m.folioid "
     "where f.folioid is null or f.transaccionid <> m.transaccionid or f.tipo <> 2 "
     "or f.serie <> m.usuario::char(3)"},
    {"cada abono de caja tiene el folio de su transacción",
     "select count(*) from abono b where b.tipo = 0 and b.transaccionid > 0 and not exists "
     "(select 1 from folio f where f.transaccionid = b.transaccionid and f.tipo = 2 "
     "and f.serie = b.usuario::char(3))"},
    {"cada dispersión de caja tiene su folio de dispersión",
     "select count(*) from dispersion d where d.transaccionid > 0 and not exists "
     "(select 1 from folio f where f.transaccionid = d.transaccionid and f.tipo = 1)"},
    {"cada folio con su transacción registrada en la sucursal de su cajero, la del folio",
     "select count(*) from folio f left join transaccion t on t.transaccionid = f.transaccionid "
     "left join usuario u on u.serie = f.serie where t.sucursalid is distinct from u.sucursalid "
     "or f.sucursalid is distinct from t.sucursalid"},
    {"folios de cada serie del 1 al último sin huecos, usuario.folio en el último",
     "select count(*) from (select f.serie, min(f.numero) mi, max(f.numero) ma, count(*) n "
     "from folio f group by f.serie) x join usuario u on u.serie = x.serie "
     "where x.mi <> 1 or x.ma <> x.n or u.folio <> x.ma"},
    {"folios numerados en orden de fecha",
     "select count(*) from (select f.fecha, lag(f.fecha) over (partition by f.serie order by "
     "f.numero) anterior from folio f) x where x.fecha < x.anterior"},
    {"una factura por transacción y usuario.factura en la última",
     "select count(*) from (select b.usuario, b.factura, count(distinct b.transaccionid) n "
     "from abono b where b.factura > 0 group by 1, 2) x where x.n > 1 union all "
     "select count(*) from usuario u where u.factura < coalesce((select max(b.factura) "
     "from abono b where b.usuario = rtrim(u.serie)), 0)"},
    {"lo pagado de cada amortización = lo que le aplicaron sus abonos",
     "select count(*) from amortizacion a left join (select amortizacionid, sum(capital) c, "
     "sum(interes) i, sum(moratorio) m, sum(iva) v, sum(gastocobranza) g "
     "from abonoamortizacion group by 1) x on x.amortizacionid = a.amortizacionid "
     "where (a.capitalpagado, a.interespagado, a.moratoriopagado, a.ivapagado, "
     "a.gastocobranzapagado) <> (coalesce(x.c, 0), coalesce(x.i, 0), coalesce(x.m, 0), "
     "coalesce(x.v, 0), coalesce(x.g, 0))"},
    {"cada abono = la suma de lo que aplicó",
     "select count(*) from abono b join (select abonoid, sum(capital + interes + moratorio + iva "
     "+ gastocobranza) t, sum(capital) c from abonoamortizacion group by 1) x "
     "on x.abonoid = b.abonoid where b.total <> x.t or b.capital <> x.c or b.importe <> b.total"},
    {"el capital de la tabla suma el monto del préstamo",
     "select count(*) from prestamo p where p.monto <> (select sum(a.monto) from amortizacion a "
     "where a.prestamoid = p.prestamoid)"},
    {"liquidados sin adeudo, vigentes y castigados con adeudo",
     "select count(*) from prestamo p where (p.estatus in (4, 8, 9) and exists (select 1 from "
     "amortizacion a where a.prestamoid = p.prestamoid and a.estatus = 0)) or (p.estatus in (3, 6) "
     "and not exists (select 1 from amortizacion a where a.prestamoid = p.prestamoid "
     "and a.estatus = 0))"},
    {"amortizaciones pagadas del todo, las demás sin pagar del todo",
     "select count(*) from amortizacion a where (a.estatus = 1) <> "
     "(a.capitalpagado = a.monto and a.interespagado + a.interesbonificado = a.interes)"},
    {"solo se dispersan y pagan préstamos dispersados",
     "select count(*) from prestamo p where p.usuario <> 'ADM' and ((p.estatus in (1, 2, 5, 7)) "
     "= exists (select 1 from dispersion d where d.prestamoid = p.prestamoid) or (p.estatus in "
     "(1, 2, 5, 7) and exists (select 1 from abono b where b.prestamoid = p.prestamoid)))"},
    {"la tabulación de cada transacción suma su neto",
     "select count(*) from (select t.transaccionid, sum(t.importe) s from tabulacion t group by 1) "
     "x full join (select transaccionid, sum(n) s from (select transaccionid, case tipo when 'D' "
     "then monto else -monto end n from movimientoahorro union all select transaccionid, total "
     "from abono where tipo = 0 and transaccionid > 0) y group by 1 having sum(n) <> 0) z "
     "on z.transaccionid = x.transaccionid where x.s is distinct from z.s"},
    {"cada depósito a banco tiene su póliza I cuadrada",
     "select count(*) from movibanco b left join poliza p on p.polizaid = b.polizaid "
     "where p.polizaid is null or p.tipo <> 'I' or b.importe <> (select sum(l.cargo) from "
     "movipoliza l where l.polizaid = p.polizaid) or b.importe <> (select sum(l.abono) from "
     "movipoliza l where l.polizaid = p.polizaid) or b.movipolizacargo <> (select l.movipolizaid "
     "from movipoliza l where l.polizaid = p.polizaid and l.cargo > 0)"},
    {"saldo de cada chequera = inicial + depósitos",
     "select count(*) from chequera c where c.saldoactual <> c.saldoinicial + coalesce((select "
     "sum(b.importe) from movibanco b where b.chequeraid = c.chequeraid and b.cancelado = 0), 0) "
     "- coalesce((select sum(r.importe) from movibancor r where r.chequeraid = c.chequeraid "
     "and r.cancelado = 0), 0)"},
    {"periodo abierto de cada sucursal y mes con movimientos",
     "select count(*) from (select distinct u.sucursalid, date_trunc('month', m.fecha) mes "
     "from movimientoahorro m join usuario u on u.serie = m.usuario::char(3)) x "
     "where not exists (select 1 from periodo p where p.sucursalid = x.sucursalid and p.abierto = 1 "
     "and p.fechainicial = x.mes::date)"},
    {"claves de socio únicas fuera de las solicitudes",
     "select count(*) from cliente where estatusclienteid <> 1 and btrim(clave) = ''"},
};

TEST_F(DatosDineroTest, KeepsTheRulesOfTheCashFunctions) {
  // EXPECT lets the loop go on after a broken rule, so one run names all those that fail.
  for (const Regla& r : kReglas) EXPECT_EQ(Scalar(r.sql), "0") << r.nombre;
}

// Checks amounts and spreads instead of exact rows: minimums in proportion to kSocios, ranges for
// what a search or a month should find, and then the cash and bank reports on one busy day.
TEST_F(DatosDineroTest, HasTheShapesTheReportsNeed) {
  EXPECT_EQ(Scalar("select count(*) from sucursal"), "20");
  // Looks for statuses of the catalogue that no loan has; 0 means a report by status finds at
  // least one loan for each of them.
  EXPECT_EQ(Scalar("select count(*) from estatusprestamo e where not exists "
                   "(select 1 from prestamo p where p.estatus = e.estatusprestamoid)"),
            "0");
  EXPECT_GE(Count("from cliente"), kSocios);
  EXPECT_GE(Count("from contrato"), 2 * kSocios);
  // At 2000 members this asks for 40,000 movements, an average of 20 per member; the minimums
  // around it work the same way.
  EXPECT_GE(Count("from movimientoahorro"), 20 * kSocios);
  EXPECT_GE(Count("from prestamo"), kSocios);
  EXPECT_GE(Count("from amortizacion"), 10 * kSocios);
  EXPECT_GT(Count("from aval"), 0);
  EXPECT_GT(Count("from garantia"), 0);
  // Members spread over three years: one month holds a small share of them.
  const long long mes = Count("from cliente where date_trunc('month', fechasolicitud) = "
                              "date_trunc('month', current_date - 400)");
  // An even spread over 36 months would put about 55 of 2000 members in one month. The limits,
  // above 25 and below 133, leave room for uneven months but reject data piled up in a few of
  // them.
  EXPECT_GT(mes, kSocios / 80);
  EXPECT_LT(mes, kSocios / 15);
  // The common surnames are found by a fragment, but not everywhere.
  const long long garcia = Count("from sbusquedacliente('', '', 'GARC', '', '')");
  // Between 1% and 5% of the members, so more than 20 and fewer than 100 here: enough to make the
  // search work, too few to make it return much of the table.
  EXPECT_GT(garcia, kSocios / 100);
  EXPECT_LT(garcia, kSocios / 20);
  // Loans in force have instalments due in the past, some paid and some late.
  EXPECT_GT(Count("from amortizacion a join prestamo p using (prestamoid) where p.estatus = 3 "
                  "and a.fecha < current_date and a.estatus = 1"),
            0);
  EXPECT_GT(Count("from amortizacion a join prestamo p using (prestamoid) where p.estatus = 3 "
                  "and a.fecha < current_date and a.estatus = 0"),
            0);
  // A branch's day has a cash cut, a branch's month bank movements.
  const std::string dia = Scalar(
      "select f.sucursalid || ',' || f.fecha from folio f group by 1 order by count(*) desc limit 1");
  // The query groups by branch and date joined in one text and puts the pair with most folios
  // first. The branch is what precedes the comma, the date what follows it.
  const std::string sucursal = dia.substr(0, dia.find(','));
  const std::string fecha = dia.substr(dia.find(',') + 1);
  EXPECT_GT(Count("from rcortecajadetalle(" + sucursal + ", '" + fecha + "', '')"), 3);
  // The database compares the two totals as numbers, so their printed form doesn't matter. If
  // either report had no TOTAL row the comparison would be null, not "t", and the check would
  // fail.
  EXPECT_EQ(Scalar("select (select saldo from rcortecajaresumen(" + sucursal + ", '" + fecha +
                   "', '') where descripcion = 'TOTAL') = (select total from rcortecajatabulacion(" +
                   sucursal + ", '" + fecha + "', '') where instrumento = 'TOTAL')"),
            "t");
  // Year and month come from the same busy day, cast to int because extract does not return an
  // integer.
  EXPECT_GT(Count("from smovibanco(" + sucursal + ", extract(year from date '" + fecha +
                  "')::int, extract(month from date '" + fecha + "')::int, '', '')"),
            0);
}

// The program carries on from the generated data: the next transaction,
// folio and invoice numbers are new ones, and the cash functions accept them.
TEST_F(DatosDineroTest, TheCashDeskCarriesOnFromIt) {
  // Picks a savings contract together with a teller of its own branch, leaving out ADM. The
  // ordering makes the choice repeatable, and the four values travel in one text because Scalar
  // gives back a single one.
  const std::string contrato = Scalar(
      "select c.contratoid || ',' || c.clienteid || ',' || rtrim(u.serie) || ',' || c.sucursalid "
      "from contrato c join usuario u on u.sucursalid = c.sucursalid and u.serie <> 'ADM' "
      "where c.producto = 'AH' and c.saldo > 100 order by c.contratoid, u.serie limit 1");
  ASSERT_NE(contrato, "");
  // Positions of the three commas. For "7,5,AB1,2" they are 1, 3 and 7, which gives contract 7,
  // member 5, series AB1 and branch 2.
  size_t a = contrato.find(','), b = contrato.find(',', a + 1), c = contrato.find(',', b + 1);
  const std::string contratoid = contrato.substr(0, a), clienteid = contrato.substr(a + 1, b - a - 1);
  const std::string serie = contrato.substr(b + 1, c - b - 1), sucursal = contrato.substr(c + 1);
  // Read before a new number is drawn, as it is the mark the new one must pass. greatest skips
  // nulls, so an empty table among the three does no harm.
  const std::string maxTx = Scalar(
      "select greatest((select max(transaccionid) from folio), (select max(transaccionid) "
      "from tabulacion), (select max(transaccionid) from abono))");
  // Folio and balance are taken before the cash functions run; the later checks measure the change
  // from them.
  const std::string folio = Scalar("select folio from usuario where serie = '" + serie + "'");
  const std::string saldo = Scalar("select saldo from contrato where contratoid = " + contratoid);

  // The deposit, the withdrawal and the tabulation below all carry this number, which makes them
  // one transaction.
  const std::string tx = Scalar("select utransaccionid(" + sucursal + ")");
  EXPECT_GT(std::stoll(tx), std::stoll(maxTx));
  // The sequence is checked apart from the function, and this call uses up one of its numbers.
  EXPECT_GT(std::stoll(Scalar("select nextval('transaccion_seq')")), std::stoll(maxTx));
  Exec("select * from fdeposito(" + tx + ", " + clienteid + ", 0, " + contratoid + ", '" + serie +
       "', current_date, 'AH', 150, 150, 'PRUEBA')");
  Exec("select * from fretiro(" + tx + ", " + clienteid + ", 0, " + contratoid + ", '" + serie +
       "', current_date, 'AH', 50, 50, 'PRUEBA', 0)");
  // The tabulated amount must be the transaction's net, 150 - 50 = 100, or the tabulation rule
  // fails when the rules run again at the end.
  Exec("select itabulacion(" + sucursal + ", 4, 1, 100, 100, '', '', '', " + tx + ")");
  // The transaction must take the number right after the teller's last one, leaving no gap in the
  // series.
  EXPECT_EQ(Scalar("select numero from folio where transaccionid = " + tx + " and tipo = 2"),
            std::to_string(std::stoll(folio) + 1));
  // 150 in and 50 out leave the balance 100.00 higher; subtracting in SQL keeps the two decimals
  // exact.
  EXPECT_EQ(Scalar("select saldo - " + saldo + " from contrato where contratoid = " + contratoid),
            "100.00");

  // A payment of a loan in force, with the teller's next invoice.
  const std::string prestamo = Scalar(
      "select p.prestamoid || ',' || p.clienteid from prestamo p where p.estatus = 3 "
      "order by p.prestamoid limit 1");
  ASSERT_NE(prestamo, "");
  const std::string prestamoid = prestamo.substr(0, prestamo.find(','));
  const std::string deudor = prestamo.substr(prestamo.find(',') + 1);
  // The payment gets a transaction of its own, so its folio can be counted apart from the
  // deposit's.
  const std::string tx2 = Scalar("select utransaccionid(" + sucursal + ")");
  const std::string factura = Scalar("select factura from ffacturasiguiente('" + serie + "')");
  // Has to come before the payment, which is handed this same invoice number.
  EXPECT_EQ(Count("from abono where usuario = '" + serie + "' and factura = " + factura), 0);
  Exec("select * from fabonoprestamo(" + tx2 + ", " + deudor + ", 0, 0, " + prestamoid + ", '" +
       serie + "', current_date, 0, 0, 0, 0, 100, 100, " + factura + ", 0, 0, 0, 0, '')");
  // Again equal to the net of the transaction, here the 100 paid.
  Exec("select itabulacion(" + sucursal + ", 4, 1, 100, 100, '', '', '', " + tx2 + ")");
  EXPECT_EQ(Count("from folio where transaccionid = " + tx2), 1);
  // Running the rules again shows that what the cash functions wrote fits the generated rows:
  // running balances, folio series, tabulations, and the payment's split over the instalments.
  for (const Regla& r : kReglas) EXPECT_EQ(Scalar(r.sql), "0") << r.nombre;
}

}  // namespace
