// The figure validation report (rvalidacioncifras) on books written by
// hand, and the dollar value report (rvalordolar) on rates written by
// hand: which months count, the budget and the variation, which rate a
// branch gets, and who may read them.
#include <gtest/gtest.h>

#include <string>

#include "../accounting_fixture.h"
#include "../permiso_modulo.h"

namespace {

class ValidacionDolarTest : public AccountingTest {
 protected:
  // The report's rows, one "a|b|c" line each, joined by "; ".
  std::string Filas(const std::string& llamada) {
    return Scalar("select coalesce(string_agg((select string_agg(x.value, '|') from json_each_text(row_to_json(r)) x), "
                  "'; '), '') from " + llamada + " r");
  }
};

// The six months ending at February 2031 (09/2030 .. 02/2031), head office,
// from the books whatever the state of each month's period:
//   09/2030 Caja 1,000.00 / Capital 1,000.00
//   10/2030 nothing booked (no period at all): September's balances carry
//   11/2030 Bancos 400.00 / Caja 400.00 (assets unchanged)
//   12/2030 Caja 250.50 / Intereses 250.50
//   01/2031 (open, never accrued) Caja 100.00 / Capital 100.00
//   02/2031 Gastos 50.00 / Caja 50.00
// Closing balances:
//                 09/30    10/30    11/30    12/30    01/31    02/31
//   ACTIVO      1000.00  1000.00  1000.00  1250.50  1350.50  1300.50  (1350.50 - 50)
//   CAPITAL     1000.00  1000.00  1000.00  1000.00  1100.00  1100.00
//   INGRESOS       0.00     0.00     0.00   250.50   250.50   250.50  (no closing in between)
//   GASTOS         0.00     0.00     0.00     0.00     0.00    50.00
// Budget of ACTIVO for 02/2031, institution: 1,200.00 -> variation
// 1300.50 - 1200.00 = 100.50; every other concept has no budget: 0.00, and
// its variation is its February figure. ACTIVO counts 1000-00-000 alone
// (the accounts under it accumulate into it): not twice.
TEST_F(ValidacionDolarTest, SixMonthsAcrossTheYearFromTheBooks) {
  for (int m : {9, 11, 12}) OpenPeriod(2030, m);
  for (int m : {1, 2}) OpenPeriod(2031, m);
  Poliza::Apply(SaveEntry(Fecha(2030, 9, 10), {Line(kCaja, 1000, 0), Line(kCapital, 0, 1000)}).polizaid);
  Poliza::Apply(SaveEntry(Fecha(2030, 11, 5), {Line(kBancos, 400, 0), Line(kCaja, 0, 400)}).polizaid);
  Poliza::Apply(SaveEntry(Fecha(2030, 12, 20), {Line(kCaja, 250.50, 0), Line(kIntereses, 0, 250.50)}).polizaid);
  Poliza::Apply(SaveEntry(Fecha(2031, 1, 15), {Line(kCaja, 100, 0), Line(kCapital, 0, 100)}).polizaid);
  Poliza::Apply(SaveEntry(Fecha(2031, 2, 3), {Line(kGastos, 50, 0), Line(kCaja, 0, 50)}).polizaid);
  for (const char* m : {"2030, 9", "2030, 11", "2030, 12", "2031, 2"}) Exec(std::string("select fdevengaperiodo(") + m + ")");
  Exec("insert into presupuesto(ejercicio, periodo, sucursalid, conceptoid, monto) "
       "select 2031, 2, 0, conceptoid, 1200 from conceptovalidacion where concepto = 'ACTIVO'");

  // The figures as the window shows them, with thousands commas.
  const std::string esperado =
      "ACTIVO|1,000.00|1,000.00|1,000.00|1,250.50|1,350.50|1,300.50|1,200.00|100.50; "
      "CARTERA DE CREDITO|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00; "
      "PASIVO|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00; "
      "CAPTACION|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00; "
      "CAPITAL|1,000.00|1,000.00|1,000.00|1,000.00|1,100.00|1,100.00|0.00|1,100.00; "
      "INGRESOS|0.00|0.00|0.00|250.50|250.50|250.50|0.00|250.50; "
      "GASTOS|0.00|0.00|0.00|0.00|0.00|50.00|0.00|50.00";
  EXPECT_EQ(Filas("rvalidacioncifras(0, 2031, 2)"), esperado);
  // The head office's own figures are the same; its budget row is another
  // (none): ACTIVO's variation is then its whole figure.
  std::string propio = esperado;
  propio.replace(propio.find("1,200.00|100.50"), 15, "0.00|1,300.50");
  EXPECT_EQ(Filas("rvalidacioncifras(1, 2031, 2)"), propio);
  // A branch with nothing booked: every figure 0.00, every concept listed.
  EXPECT_EQ(Scalar("select count(*) from rvalidacioncifras(2, 2031, 2) where array[periodo1, periodo2, periodo3, "
                   "periodo4, periodo5, periodo6, presupuesto, variacion] = array_fill('0.00'::text, array[8])"),
            "7");
  // An entry not applied yet counts nowhere.
  SaveEntry(Fecha(2031, 2, 4), {Line(kCaja, 999, 0), Line(kCapital, 0, 999)});
  EXPECT_EQ(Filas("rvalidacioncifras(0, 2031, 2)"), esperado);

  for (const char* fuera : {"0, 2031, 0", "0, 2031, 13", "0, 1899, 6", "0, 2101, 6"})
    EXPECT_EQ(Filas(std::string("rvalidacioncifras(") + fuera + ")"), "") << fuera;
}

// Rates: the institution's for the 1st, 2nd and 4th of March 2031, the
// head office's own for the 2nd and the 4th; none for the 3rd. The head
// office gets its own on the 2nd and 4th, the institution's on the 1st;
// the consolidated report the institution's only. Four decimals, whatever
// the stored precision (19.123456 -> 19.1235).
TEST_F(ValidacionDolarTest, ABranchsOwnRateWinsAndADateWithoutRateIsLeftOut) {
  Exec("delete from tipocambio");
  Exec("insert into tipocambio(fecha, sucursalid, valor) values "
       "('2031-03-01', 0, 19.5), ('2031-03-02', 0, 19.6), ('2031-03-04', 0, 19.7), "
       "('2031-03-02', 1, 19.123456), ('2031-03-04', 1, 20), ('2031-02-28', 0, 18), ('2031-03-05', 0, 18)");
  EXPECT_EQ(Filas("rvalordolar(1, '2031-03-01', '2031-03-04')"),
            "2031-03-01|19.5000; 2031-03-02|19.1235; 2031-03-04|20.0000");
  EXPECT_EQ(Filas("rvalordolar(0, '2031-03-01', '2031-03-04')"),
            "2031-03-01|19.5000; 2031-03-02|19.6000; 2031-03-04|19.7000");
  EXPECT_EQ(Filas("rvalordolar(2, '2031-03-03', '2031-03-03')"), "");
  EXPECT_EQ(Filas("rvalordolar(0, '2031-03-04', '2031-03-01')"), "");
}

// Each report needs its own module: 634 the figures, 1109 the dollar.
TEST_F(ValidacionDolarTest, EachReportNeedsItsModule) {
  PGconn* admin = Other();
  ComoAdmin(admin);
  const struct {
    const char* llamada;
    int modulo;
  } casos[] = {{"select * from rvalidacioncifras(0, 2031, 2)", 634},
               {"select * from rvalordolar(0, '2031-03-01', '2031-03-04')", 1109}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.llamada);
    EXPECT_EQ(EstadoSql(admin, c.llamada), "");
    Exec("update permisomodulo set valor = 0 where serie = 'ADM' and moduloid = " + std::to_string(c.modulo));
    EXPECT_EQ(EstadoSql(admin, c.llamada), "42501");
  }
}

}  // namespace
