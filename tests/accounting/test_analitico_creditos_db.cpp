// The federation's loans analytic (ranaliticocreditos) at a month's end,
// against figures worked out by hand.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "data/db.h"
#include "data/records/abono.h"
#include "../loan_fixture.h"

namespace {

using Fila = std::map<std::string, std::string>;

// The columns in the order of the federation's layout.
const std::vector<std::string> kColumnas = {
    "numsocio", "nombre", "rfc", "sucursal", "tipoacreditado", "tipozona", "numcredito", "producto",
    "tipocredito", "clasificacioncontable", "tipocartera", "montootorgado", "fechaotorgamiento", "plazo",
    "fechavencimiento", "diasporvencer", "formaamortizacion", "situacion", "reestructuras",
    "pagosprogramados", "frecuenciapago", "tipopago", "pagominimo", "saldoexigible", "fechaexigible",
    "capitalvigente", "capitalvencido", "interesesdevengados", "saldototal", "interesesorden",
    "interesesvigente", "interesesvencidos", "interesesmes", "interesesrefinanciados", "comisionesmes",
    "depositos", "mediospago", "hipotecarias", "fechavaluacion", "gradoprelacion", "otrasgarantias",
    "porcentajeaval", "tasaordinaria", "tasamoratoria", "fechaultpagocapital", "montoultpagocapital",
    "fechaultpagointeres", "montoultpagointeres", "fechaultamortizacion", "importeultamortizacion",
    "fechaprimeranocubierta", "concursomercantil", "diasmora", "porcentajeeprc", "eprccubierta",
    "eprcexpuesta", "eprctotal", "eprcconstituida", "relacionado", "tiporelacion", "amortvencidas",
    "montoamortvencidas", "eprcconporcentaje", "colonia", "localidad", "curp", "ultpagointeres"};

// Three loans of the level-payment product without IVA nor fee (3% a month,
// default 6% a month, i.e. 0.2% a day), all in branch 1, reported for
// March 2025 (D = 31/03/2025):
//   late:    10,000.00 paid out 15/01/2025 in 6 monthly instalments from
//            15/02, nothing paid; a liquid guarantee of 1,000.00, a house
//            and a car; a restructuring of a renewal.
//   current: the same terms, instalments 1 and 2 paid on their due dates;
//            related to a board member.
//   waiting: 5,000.00 paid out 10/03/2025, first instalment 10/04, with an
//            opening fee of 150.00.
// The 10,000.00 table: instalment 1 = 1,545.98 capital + 300.00 interest,
// 2 = 1,592.36 + 253.62, 3 = 1,640.13 + 205.85, 4 = 1,689.33 + 156.65,
// 5 = 1,740.01 + 105.97, 6 = 1,792.19 + 53.77; 1,845.98 each, the last
// 1,845.96; due on the 15th of February to July.
class AnaliticoCreditosTest : public LoanTest {
 protected:
  int atrasado = 0, corriente = 0, espera = 0;

  void SetUp() override {
    LoanTest::SetUp();
    Exec("update productoa set clasificacion = 2, cuentaactivovigente = '1301-01-001', "
         "cuentaactivovencida = '1302-01-001' where clave = 'TNIV'");
    // Consumer loans: 0 days 1% / 2%, 1-30 days 5% / 10%, 31-60 days
    // 20% / 40%, 61-90 45% / 65%, over 90 100% / 100%, and a band from 120
    // days on over it, 90% / 95% (covered / uncovered); the later band wins.
    Exec("delete from eprcporcentaje");
    Exec("insert into eprcporcentaje(tipo, diasdesde, diashasta, pctcubierto, pctdescubierto) values "
         "(2, 0, 0, 1, 2), (2, 1, 30, 5, 10), (2, 31, 60, 20, 40), (2, 61, 90, 45, 65), "
         "(2, 91, 99999, 100, 100), (2, 120, 99999, 90, 95), (1, 31, 60, 7, 7)");
    // Keys that sort the loans apart from the order they are made in.
    Exec("update cliente set clave = 'SJ000300', rfc = 'AAAA800101AA1', curp = 'AAAA800101HASXXX01', "
         "personaid = 1, coloniaid = 1, localidadid = 1 where clienteid = 1");
    Exec("update cliente set clave = 'SJ000100', rfc = 'BBBB800101BB2', curp = 'BBBB800101HASXXX02', "
         "personaid = 1, coloniaid = 2, localidadid = 117 where clienteid = 2");
    Exec("update cliente set clave = 'SJ000200' where clienteid = 3");

    LoanTerms t;
    t.clienteid = 1;
    t.noprestamo = "TNV-01-000001";
    atrasado = DisbursedLoan(t);
    t.clienteid = 2;
    t.noprestamo = "TNV-01-000002";
    corriente = DisbursedLoan(t);
    t.clienteid = 3;
    t.noprestamo = "TNV-01-000003";
    t.monto = "5000";
    t.fechaentrega = "2025-03-10";
    t.fechaprimerpago = "2025-04-10";
    espera = DisbursedLoan(t);

    Exec("update prestamo set garantialiquida = 1000 where prestamoid = " + Id(atrasado));
    Exec("update prestamo set creditorelacionado = 1, tiporelacion = 'CONSEJERO', comisionapertura = 100 "
         "where prestamoid = " + Id(corriente));
    Exec("update prestamo set comisionapertura = 150 where prestamoid = " + Id(espera));

    // The late loan restructured a renewal of a copy: two steps back (the
    // copy is neither).
    LoanTerms viejo;
    viejo.clienteid = 1;
    viejo.fechaentrega = "2024-01-15";
    viejo.fechaprimerpago = "2024-02-15";
    const int copia = NewLoan(viejo), renovado = NewLoan(viejo), original = NewLoan(viejo);
    Exec("update prestamo set estatus = 4, fechaliquidacion = '2024-06-01' where prestamoid in (" +
         Id(copia) + ", " + Id(renovado) + ", " + Id(original) + ")");
    Exec("update prestamo set prestamoorigenid = " + Id(original) + ", tipoorigen = 3 where prestamoid = " +
         Id(copia));
    Exec("update prestamo set prestamoorigenid = " + Id(copia) + ", tipoorigen = 1 where prestamoid = " +
         Id(renovado));
    Exec("update prestamo set prestamoorigenid = " + Id(renovado) + ", tipoorigen = 2 where prestamoid = " +
         Id(atrasado));

    // A house appraised twice, a car (its value), the liquid guarantee's
    // own row (counted in the liquid guarantee, not here).
    Exec("insert into garantia(prestamoid, tipogarantiaid, valorcomercial, valor, fechaavaluo, ultimoavaluo) "
         "values (" + Id(atrasado) + ", 1, 250000, 0, '2024-12-01', '2025-02-01'), (" + Id(atrasado) +
         ", 2, 0, 80000, '2024-12-01', '1900-01-01'), (" + Id(atrasado) + ", 3, 0, 1000, '1900-01-01', "
         "'1900-01-01')");

    // The late loan's member also saves 800.00 at D in savings on demand
    // (a withdrawal of 05/04 comes after the month) and holds 500.00 of
    // share capital: 1,300.00 in its contracts, none of it its loan's
    // deposits in the entity, which are the loan's liquid guarantee.
    Exec("insert into productop(clave, descripcion, clasificacionproductoid, aceptadepositos, aceptaretiros) "
         "values ('TAH', 'PRUEBA AHORRO', 1, 1, 1), ('TPS', 'PRUEBA PARTE SOCIAL', 3, 1, 0)");
    const std::string c1 = Contrato(900001), c2 = Contrato(900002, "TPS");
    Exec("insert into folio(serie, numero, tipo, transaccionid, fecha) values ('ADM', 9001, 2, 9001, '2025-02-10')");
    Exec("insert into movimientoahorro(transaccionid, folioid, tipo, clienteid, contratoid, usuario, fecha, "
         "producto, monto, saldo) select 9001, f.folioid, m.tipo, 1, m.contrato, 'ADM', m.fecha, m.producto, "
         "m.monto, m.saldo from folio f, (values ('D', " + c1 + ", date '2025-02-10', 'TAH', 500, 500), ('D', " + c1 +
         ", '2025-03-20', 'TAH', 300, 800), ('R', " + c1 + ", '2025-04-05', 'TAH', 200, 600), ('D', " + c2 +
         ", '2025-03-31', 'TPS', 500, 500)) as m(tipo, contrato, fecha, producto, monto, saldo) "
         "where f.numero = 9001");
    Exec("update contrato set saldo = 600 where contratoid = " + c1);
    Exec("update contrato set saldo = 500 where contratoid = " + c2);

    // The current loan's first two instalments, each on its due date.
    Pay(corriente, Fecha(2025, 2, 15), 1845.98);
    Pay(corriente, Fecha(2025, 3, 15), 1845.98);
  }

  static std::string Id(int id) { return std::to_string(id); }

  std::string Contrato(int numero, const std::string& producto = "TAH") {
    return Scalar("insert into contrato(sucursalid, producto, clienteid, nocontrato, fechacontrato, "
                  "fechavencimiento, fechaultimopago, estatuscontratoid) values (1, '" + producto + "', 1, " +
                  std::to_string(numero) + ", '2025-01-01', '2025-01-01', '2025-01-01', 1) returning contratoid");
  }


  // The report's rows, each by column name.
  std::vector<Fila> Reporte(int sucursal, int ejercicio, int periodo) {
    std::vector<Fila> out;
    PGresult* r = PQexec(Checker(), ("select * from ranaliticocreditos(" + std::to_string(sucursal) + ", " +
                                     std::to_string(ejercicio) + ", " + std::to_string(periodo) + ")")
                                        .c_str());
    if (PQresultStatus(r) != PGRES_TUPLES_OK) {
      ADD_FAILURE() << PQresultErrorMessage(r);
    } else {
      for (int i = 0; i < PQntuples(r); ++i) {
        Fila f;
        for (int j = 0; j < PQnfields(r); ++j) f[PQfname(r, j)] = PQgetvalue(r, i, j);
        out.push_back(f);
      }
    }
    PQclear(r);
    return out;
  }
  // The row of one loan number (empty when it is not in the report).
  Fila DelCredito(const std::vector<Fila>& filas, const std::string& noprestamo) {
    for (const Fila& f : filas)
      if (f.at("numcredito") == noprestamo) return f;
    ADD_FAILURE() << noprestamo << " no esta en el reporte";
    return {};
  }
  // The given columns of a row against their expected texts.
  static void Compara(const Fila& fila, const std::vector<std::pair<std::string, std::string>>& esperado) {
    for (const auto& [columna, valor] : esperado) {
      auto it = fila.find(columna);
      ASSERT_NE(it, fila.end()) << columna;
      EXPECT_EQ(it->second, valor) << columna;
    }
  }
};

TEST_F(AnaliticoCreditosTest, SixtySevenColumnsOneRowPerLoanByMemberKey) {
  PGresult* r = PQexec(Checker(), "select * from ranaliticocreditos(0, 2025, 3)");
  ASSERT_EQ(PQresultStatus(r), PGRES_TUPLES_OK) << PQresultErrorMessage(r);
  std::vector<std::string> nombres;
  for (int j = 0; j < PQnfields(r); ++j) nombres.push_back(PQfname(r, j));
  PQclear(r);
  EXPECT_EQ(nombres.size(), 67u);
  EXPECT_EQ(nombres, kColumnas);

  struct Caso {
    int sucursal;
    std::vector<std::string> claves;
  } casos[] = {{0, {"SJ000100", "SJ000200", "SJ000300"}},
               {1, {"SJ000100", "SJ000200", "SJ000300"}},
               {2, {}}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.sucursal);
    std::vector<std::string> claves;
    for (const Fila& f : Reporte(c.sucursal, 2025, 3)) claves.push_back(f.at("numsocio"));
    EXPECT_EQ(claves, c.claves);
  }
  // In February the loan paid out in March is not there yet.
  EXPECT_EQ(Reporte(0, 2025, 2).size(), 2u);
}

// The late loan at 31/03/2025: instalments 1 (due 15/02, 44 days late) and 2
// (due 15/03, 16 days) unpaid.
//   capital late 1,545.98 + 1,592.36 = 3,138.34, but 44 days late the loan is
//     VIGENTE, and a loan is current or past due as a whole: capital
//     current 10,000.00, past due 0.00
//   interest late 300.00 + 253.62 = 553.62
//   default 1,545.98 x 0.2% x 44 = 136.05, 1,592.36 x 0.2% x 16 = 50.96: 187.01
//   owed late 3,138.34 + 553.62 + 187.01 = 3,878.97
//   interest to the day, instalment 3 (15/03 to 15/04, 31 days, 16 gone):
//     205.85 x 16 / 31 = 106.25; accrued 553.62 + 106.25 = 659.87;
//     total 10,000.00 + 659.87 = 10,659.87
//   deposits in the entity: the liquid guarantee 1,000.00 (below the base),
//     not the member's 800.00 of savings and 500.00 of share capital; no
//     other means of immediate liquidity
//   reserve at 44 days: base 10,659.87, covered 1,000.00 x 20% = 200.00,
//     uncovered 9,659.87 x 40% = 3,863.95, total 4,063.95;
//     40% of the whole base 4,263.95; the books hold no reserve:
//     constituted 0.00
//   maturity 15/07/2025: 181 days after 15/01, 106 days after D
TEST_F(AnaliticoCreditosTest, TheLateLoanAtTheMonthEnd) {
  const Fila f = DelCredito(Reporte(0, 2025, 3), "TNV-01-000001");
  Compara(f, {{"numsocio", "SJ000300"},
              {"rfc", "AAAA800101AA1"},
              {"curp", "AAAA800101HASXXX01"},
              {"sucursal", "MATRIZ"},
              {"tipozona", "URBANA"},
              {"colonia", "ZONA CENTRO"},
              {"localidad", "AGUASCALIENTES"},
              {"producto", "PRUEBA NIVELADO"},
              {"tipocredito", "CONSUMO"},
              {"clasificacioncontable", "1301-01-001"},
              {"tipocartera", "REESTRUCTURADA"},
              {"reestructuras", "2"},
              {"formaamortizacion", "PAGOS IGUALES SOBRE SALDOS INSOLUTOS"},
              {"montootorgado", "10000.00"},
              {"fechaotorgamiento", "15/01/2025"},
              {"plazo", "181"},
              {"fechavencimiento", "15/07/2025"},
              {"diasporvencer", "106"},
              {"situacion", "VIGENTE"},
              {"pagosprogramados", "6"},
              {"frecuenciapago", "30"},
              {"tipopago", "FIJO"},
              {"pagominimo", "1845.98"},
              {"saldoexigible", "3878.97"},
              {"fechaexigible", "15/02/2025"},
              {"capitalvigente", "10000.00"},
              {"capitalvencido", "0.00"},
              {"interesesdevengados", "659.87"},
              {"saldototal", "10659.87"},
              {"interesesorden", "0.00"},
              {"interesesvigente", "659.87"},
              {"interesesvencidos", "553.62"},
              {"interesesmes", "253.62"},
              {"interesesrefinanciados", ""},
              {"comisionesmes", "0.00"},
              {"depositos", "1000.00"},
              {"mediospago", "0.00"},
              {"hipotecarias", "250000.00"},
              {"fechavaluacion", "01/02/2025"},
              {"gradoprelacion", ""},
              {"otrasgarantias", "80000.00"},
              {"porcentajeaval", ""},
              {"tasaordinaria", "3"},
              {"tasamoratoria", "6"},
              {"fechaultpagocapital", ""},
              {"montoultpagocapital", "0.00"},
              {"fechaultpagointeres", ""},
              {"montoultpagointeres", "0.00"},
              {"fechaultamortizacion", ""},
              {"importeultamortizacion", "0.00"},
              {"fechaprimeranocubierta", "15/02/2025"},
              {"concursomercantil", ""},
              {"diasmora", "44"},
              {"porcentajeeprc", "40"},
              {"eprccubierta", "200.00"},
              {"eprcexpuesta", "3863.95"},
              {"eprctotal", "4063.95"},
              {"eprcconstituida", "0.00"},
              {"relacionado", "NO"},
              {"tiporelacion", ""},
              {"amortvencidas", "2"},
              {"montoamortvencidas", "3878.97"},
              {"eprcconporcentaje", "4263.95"},
              {"ultpagointeres", ""}});
}

// The current loan paid instalments 1 and 2 on 15/02 and 15/03 (1,845.98
// each); the loan paid out in March waits for its first instalment.
//   current: capital 10,000.00 - 1,545.98 - 1,592.36 = 6,861.66, nothing late;
//     interest to the day of instalment 3: 106.25 (as the late loan's);
//     total 6,967.91; reserve at 0 days, no guarantee: 6,967.91 x 2% = 139.36
//   waiting: 5,000.00 in 6 instalments of 922.99 (instalment 1: 150.00
//     interest), from 10/04 to 10/09/2025: 184 days, 163 after D; interest to
//     the day 150.00 x 21 / 31 = 101.61; total 5,101.61; reserve
//     5,101.61 x 2% = 102.03; its opening fee of 150.00 is of the month
TEST_F(AnaliticoCreditosTest, ThePaidUpAndTheWaitingLoansAtTheMonthEnd) {
  const std::vector<Fila> filas = Reporte(0, 2025, 3);
  {
    SCOPED_TRACE("al corriente");
    Compara(DelCredito(filas, "TNV-01-000002"),
            {{"numsocio", "SJ000100"},
             {"tipozona", "RURAL"},
             {"colonia", "BARRIO DE SAN MARCOS"},
             {"localidad", "CALVILLITO"},
             {"tipocartera", "NORMAL"},
             {"reestructuras", "0"},
             {"situacion", "VIGENTE"},
             {"pagominimo", "1845.98"},
             {"saldoexigible", "0.00"},
             {"fechaexigible", "15/04/2025"},
             {"capitalvigente", "6861.66"},
             {"capitalvencido", "0.00"},
             {"interesesdevengados", "106.25"},
             {"saldototal", "6967.91"},
             {"interesesvigente", "106.25"},
             {"interesesvencidos", "0.00"},
             {"interesesmes", "253.62"},
             {"comisionesmes", "0.00"},
             {"depositos", "0.00"},
             {"mediospago", "0.00"},
             {"hipotecarias", "0.00"},
             {"fechavaluacion", ""},
             {"otrasgarantias", "0.00"},
             {"fechaultpagocapital", "15/03/2025"},
             {"montoultpagocapital", "1592.36"},
             {"fechaultpagointeres", "15/03/2025"},
             {"montoultpagointeres", "253.62"},
             {"fechaultamortizacion", "15/03/2025"},
             {"importeultamortizacion", "1845.98"},
             {"fechaprimeranocubierta", "15/04/2025"},
             {"diasmora", "0"},
             {"porcentajeeprc", "2"},
             {"eprccubierta", "0.00"},
             {"eprcexpuesta", "139.36"},
             {"eprctotal", "139.36"},
             {"eprcconporcentaje", "139.36"},
             {"relacionado", "SI"},
             {"tiporelacion", "CONSEJERO"},
             {"amortvencidas", "0"},
             {"montoamortvencidas", "0.00"},
             {"ultpagointeres", "15/03/2025"}});
  }
  {
    SCOPED_TRACE("en espera");
    Compara(DelCredito(filas, "TNV-01-000003"),
            {{"numsocio", "SJ000200"},
             {"montootorgado", "5000.00"},
             {"fechaotorgamiento", "10/03/2025"},
             {"plazo", "184"},
             {"fechavencimiento", "10/09/2025"},
             {"diasporvencer", "163"},
             {"pagominimo", "922.99"},
             {"fechaexigible", "10/04/2025"},
             {"capitalvigente", "5000.00"},
             {"interesesdevengados", "101.61"},
             {"saldototal", "5101.61"},
             {"interesesmes", "0.00"},
             {"comisionesmes", "150.00"},
             {"eprctotal", "102.03"},
             {"fechaultamortizacion", ""}});
  }
}

// "Depósitos de dinero en la entidad (reciprocidad)" is the consumer reserve
// sheet's column of that name, loan by loan: each loan's liquid guarantee
// up to its amount subject to rating, at 31/03/2025. The waiting loan gets
// a guarantee of 6,000.00, above what it owes:
//   late     1,000.00 of 10,659.87                  -> 1,000.00 (31 A 60)
//   current  none                                   ->     0.00 (0)
//   waiting  6,000.00 of 5,101.61                   -> 5,101.61 (0); its
//            reserve is all covered: 5,101.61 x 1% = 51.02, exposed 0.00
//   sheet    band 0 5,101.61, band 31 A 60 1,000.00, TOTAL 6,101.61; other
//            means of immediate liquidity 0.00 in both reports.
TEST_F(AnaliticoCreditosTest, TheDepositsInTheEntityAreTheReserveSheetsFigure) {
  Exec("update prestamo set garantialiquida = 6000 where prestamoid = " + Id(espera));
  const std::vector<Fila> filas = Reporte(0, 2025, 3);
  struct Caso {
    const char* credito;
    const char* depositos;
    const char* cubierta;
    const char* expuesta;
  } casos[] = {{"TNV-01-000001", "1000.00", "200.00", "3863.95"},
               {"TNV-01-000002", "0.00", "0.00", "139.36"},
               {"TNV-01-000003", "5101.61", "51.02", "0.00"}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.credito);
    Compara(DelCredito(filas, c.credito), {{"depositos", c.depositos},
                                           {"mediospago", "0.00"},
                                           {"eprccubierta", c.cubierta},
                                           {"eprcexpuesta", c.expuesta}});
  }
  EXPECT_EQ(Rows("select diasmora, depositos, otrosmedios from reprcconsumo(0, 2025, 3) "
                 "where depositos <> '0.00' or diasmora = 'TOTAL'"),
            (std::vector<std::vector<std::string>>{
                {"0", "5101.61", "0.00"}, {"31 A 60", "1000.00", "0.00"}, {"TOTAL", "6101.61", "0.00"}}));
}

// Past 90 days the late loan is past due: in June (D = 30/06/2025) its
// instalments 1 to 5 are late, 135 days since 15/02; its accrued interest
// (300.00 + 253.62 + 205.85 + 156.65 + 105.97 = 1,022.09 late, and
// 53.77 x 15 / 30 = 26.89 of instalment 6) 1,048.98 goes to memorandum
// accounts and its capital to the past-due account. Its reserve takes the
// band from 120 days on alone (one row still).
TEST_F(AnaliticoCreditosTest, PastNinetyDaysTheInterestGoesToMemorandumAccounts) {
  const std::vector<Fila> filas = Reporte(0, 2025, 6);
  EXPECT_EQ(filas.size(), 3u);
  Compara(DelCredito(filas, "TNV-01-000001"),
          {{"situacion", "VENCIDO"},
           {"diasmora", "135"},
           {"amortvencidas", "5"},
           {"clasificacioncontable", "1302-01-001"},
           {"interesesvencidos", "1022.09"},
           {"interesesdevengados", "1048.98"},
           {"interesesorden", "1048.98"},
           {"interesesvigente", "0.00"},
           {"interesesmes", "105.97"},
           {"pagominimo", "1845.96"},
           {"porcentajeeprc", "95"}});
}

// A payment dated after the month's end changes nothing of the month: the
// current loan pays instalment 3 on 15/04.
TEST_F(AnaliticoCreditosTest, APaymentAfterTheMonthEndDoesNotCount) {
  const std::vector<std::string> columnas = {"fechaultpagocapital", "montoultpagocapital",
                                             "fechaultpagointeres", "montoultpagointeres",
                                             "fechaultamortizacion", "importeultamortizacion",
                                             "ultpagointeres"};
  const Fila antes = DelCredito(Reporte(0, 2025, 3), "TNV-01-000002");
  Pay(corriente, Fecha(2025, 4, 15), 1845.98);
  const Fila despues = DelCredito(Reporte(0, 2025, 3), "TNV-01-000002");
  for (const std::string& c : columnas) EXPECT_EQ(despues.at(c), antes.at(c)) << c;
  // In April it is the last one: capital 1,640.13, interest 205.85.
  Compara(DelCredito(Reporte(0, 2025, 4), "TNV-01-000002"),
          {{"fechaultpagocapital", "15/04/2025"},
           {"montoultpagocapital", "1640.13"},
           {"montoultpagointeres", "205.85"},
           {"fechaultamortizacion", "15/04/2025"},
           {"importeultamortizacion", "1845.98"}});
}

// The reserve constituted is the books' (feprcconstituida, the reserve
// accounts 1390), spread over the loans in proportion to their required
// reserve at 31/03/2025 (4,063.95 + 139.36 + 102.03 = 4,305.34), in cents
// by the largest remainder. The books: branch 1 credits 1390 with 1,000.00
// in March (and 500.00 in April, after the month's end; an unapplied
// 999.00 never counts), a branch 2 with 150.00 in March.
//   branch 1, 100,000 cents: shares 94,393.24, 3,236.91 and 2,369.85,
//     floors 99,998, the 2 cents left to the remainders .91 and .85:
//     943.93, 32.37, 23.70 (1,000.00);
//   every branch, 115,000 cents: shares 108,552.23, 3,722.45 and
//     2,725.32, floors 114,999, the cent left to .45: 1,085.52, 37.23,
//     27.25 (1,150.00; each share rounded alone would give 1,149.99);
//   the total reserve sheet's constituted reserve, R21's reserve line
//   (every branch) and the committee's second portfolio layout (its reserve
//   effectively created, loan by loan) read the same figure; branch 2 has
//   no loan to list.
TEST_F(AnaliticoCreditosTest, TheReserveConstitutedIsWhatTheBooksHoldSpreadOverTheLoans) {
  auto Constituida = [&](int sucursal) {
    std::map<std::string, std::string> out;
    for (const Fila& f : Reporte(sucursal, 2025, 3)) out[f.at("numcredito")] = f.at("eprcconstituida");
    return out;
  };
  const std::map<std::string, std::string> ceros = {
      {"TNV-01-000001", "0.00"}, {"TNV-01-000002", "0.00"}, {"TNV-01-000003", "0.00"}};
  EXPECT_EQ(Constituida(0), ceros) << "the books hold no reserve";

  Exec("insert into sucursal select (jsonb_populate_record(null::sucursal, to_jsonb(s) || "
       "'{\"sucursalid\": 2, \"nombre\": \"NORTE\", \"esquema\": \"norte\"}')).* "
       "from sucursal s where sucursalid = 1 on conflict do nothing");
  Exec("select pabreperiodo(s, 2025, m, 'ADM') from generate_series(1, 2) s, generate_series(3, 4) m");
  auto Asiento = [&](int sucursal, const std::string& fecha, const std::string& importe, bool aplicada) {
    const std::string suc = std::to_string(sucursal);
    const std::string periodo = Scalar("select periodoid from periodo where sucursalid = " + suc +
                                       " and ejercicio = 2025 and periodo = extract(month from date '" + fecha + "')");
    const std::string poliza = Scalar(
        "insert into poliza(sucursalid, serie, periodoid, fecha, tipo, numero, tipointerno, concepto, "
        "fechaaplicacion, cancelada) values (" + suc + ", 'ADM', " + periodo + ", '" + fecha + "', 'D', " +
        "1 + (select count(*) from poliza where periodoid = " + periodo + "), 'P', 'RESERVA', " +
        (aplicada ? "'" + fecha + "'" : std::string("null")) + ", 0) returning polizaid");
    Exec("insert into movipoliza(sucursalid, periodoid, polizaid, cuenta, cargo, abono, concepto) values (" + suc +
         ", " + periodo + ", " + poliza + ", '5201-01-001', " + importe + ", 0, 'RESERVA'), (" + suc + ", " +
         periodo + ", " + poliza + ", '1390-01-001', 0, " + importe + ", 'RESERVA')");
  };
  Asiento(1, "2025-03-31", "1000.00", true);
  Asiento(1, "2025-03-20", "999.00", false);
  Asiento(1, "2025-04-02", "500.00", true);
  Asiento(2, "2025-03-15", "150.00", true);

  EXPECT_EQ(Constituida(1), (std::map<std::string, std::string>{
                                {"TNV-01-000001", "943.93"}, {"TNV-01-000002", "32.37"}, {"TNV-01-000003", "23.70"}}));
  EXPECT_EQ(Constituida(0), (std::map<std::string, std::string>{{"TNV-01-000001", "1085.52"},
                                                                {"TNV-01-000002", "37.23"},
                                                                {"TNV-01-000003", "27.25"}}));
  EXPECT_TRUE(Constituida(2).empty());
  struct Caso {
    int sucursal;
    const char* libros;
  } casos[] = {{1, "1000.00"}, {0, "1150.00"}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.sucursal);
    const std::string args = "(" + std::to_string(c.sucursal) + ", 2025, 3)";
    EXPECT_EQ(Scalar("select sum(eprcconstituida)::text from ranaliticocreditos" + args), c.libros);
    EXPECT_EQ(Scalar("select eprcconstituida from reprctotal" + args + " where diasmora = 'TOTAL'"), c.libros);
    // The committee's portfolio, second layout: its reserve effectively
    // created is the same figure, loan by loan.
    EXPECT_EQ(Scalar("select sum(reserva::numeric)::text from rcarteracomite2" + args), c.libros);
    EXPECT_EQ(Count("from rcarteracomite2" + args + " k join ranaliticocreditos" + args +
                    " a on a.numcredito = k.noprestamo where a.eprcconstituida::text = k.reserva"),
              3);
  }
  EXPECT_EQ(Scalar("select valores[3] from r21a2112filas(2025, 3) where valores[1] like 'ESTIMACION%'"), "1150.00");
}

// No loan requires a reserve (no band of the loans' classification): the
// books' 1,000.00 is spread by each loan's base, capital + interest owed at
// 31/03/2025 (10,659.87 + 6,967.91 + 5,101.61 = 22,729.39): shares
// 46,899.06, 30,655.95 and 22,444.99 cents, floors 99,998, the 2 cents left
// to the remainders .99 and .95: 468.99, 306.56, 224.45.
TEST_F(AnaliticoCreditosTest, WithNoReserveRequiredTheBooksAreSpreadByTheBase) {
  Exec("delete from eprcporcentaje");
  Exec("select pabreperiodo(1, 2025, 3, 'ADM')");
  const std::string periodo =
      Scalar("select periodoid from periodo where sucursalid = 1 and ejercicio = 2025 and periodo = 3");
  const std::string poliza = Scalar(
      "insert into poliza(sucursalid, serie, periodoid, fecha, tipo, numero, tipointerno, concepto, "
      "fechaaplicacion, cancelada) values (1, 'ADM', " + periodo + ", '2025-03-31', 'D', 1, 'P', 'RESERVA', "
      "'2025-03-31', 0) returning polizaid");
  Exec("insert into movipoliza(sucursalid, periodoid, polizaid, cuenta, cargo, abono, concepto) values (1, " +
       periodo + ", " + poliza + ", '5201-01-001', 1000, 0, 'RESERVA'), (1, " + periodo + ", " + poliza +
       ", '1390-01-001', 0, 1000, 'RESERVA')");
  std::map<std::string, std::string> columna;
  for (const Fila& f : Reporte(1, 2025, 3)) {
    EXPECT_EQ(f.at("eprctotal"), "0.00");
    columna[f.at("numcredito")] = f.at("eprcconstituida");
  }
  EXPECT_EQ(columna, (std::map<std::string, std::string>{
                         {"TNV-01-000001", "468.99"}, {"TNV-01-000002", "306.56"}, {"TNV-01-000003", "224.45"}}));
}

TEST_F(AnaliticoCreditosTest, ABadPeriodOrAUserWithoutTheModuleIsRefused) {
  PGconn* admin = Other();
  ASSERT_EQ(Run(admin, "SET SESSION AUTHORIZATION admin"), "");
  const std::string llamada = "select count(*) from ranaliticocreditos(0, 2025, 3)";
  EXPECT_EQ(Run(admin, llamada), "3");
  struct Caso {
    const char* llamada;
    const char* error;
  } casos[] = {
      {"select count(*) from ranaliticocreditos(0, 2025, 0)", "El mes 0 no es valido"},
      {"select count(*) from ranaliticocreditos(0, 2025, 13)", "El mes 13 no es valido"},
      {"select count(*) from ranaliticocreditos(0, 0, 3)", "El ejercicio 0 no es valido"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.llamada);
    EXPECT_NE(Run(admin, c.llamada).find(c.error), std::string::npos);
  }
  Exec("update permisomodulo set valor = 0 where serie = 'ADM' and moduloid = 645");
  PGresult* r = PQexec(admin, llamada.c_str());
  EXPECT_EQ(PQresultStatus(r), PGRES_FATAL_ERROR);
  const char* estado = PQresultErrorField(r, PG_DIAG_SQLSTATE);
  EXPECT_STREQ(estado ? estado : "", "42501");
  PQclear(r);
}

// The demo with its movements books no reserve (its reserve accounts take
// no entry): at this month's end every loan of the analytic shows 0.00
// constituted, as the total reserve sheet and R21 show 0.00, while the
// reserve the loans require is above 0.00.
class AnaliticoDemoTest : public DbTest {};

TEST_F(AnaliticoDemoTest, TheDemoBooksNoReserveSoEveryLoanShowsNone) {
  LoadDemoMovements(VESKO_SOURCE_DIR "/db/demo/movimientos");
  const std::string periodo = Scalar("select extract(year from current_date)::integer || ', ' || "
                                     "extract(month from current_date)::integer");
  const std::string args = "(0, " + periodo + ")";
  EXPECT_GT(Count("from ranaliticocreditos" + args), 0);
  EXPECT_EQ(Count("from ranaliticocreditos" + args + " where eprcconstituida <> 0.00 "
                  "or eprcconstituida::text <> '0.00'"),
            0);
  EXPECT_GT(std::stod(Scalar("select sum(eprctotal) from ranaliticocreditos" + args)), 0);
  EXPECT_EQ(Scalar("select eprcconstituida from reprctotal" + args + " where diasmora = 'TOTAL'"), "0.00");
  EXPECT_EQ(Scalar("select valores[3] from r21a2112filas(" + periodo + ") where valores[1] like 'ESTIMACION%'"),
            "0.00");
}

// The demo with its movements, at this month's end. The members' contracts:
//   SJ008100  share capital PS 1,250.00: no deposit at all;
//   SJ007100  investment IN 20,000.00 and share capital PS 300.00;
//   SJ000100  savings AH 372,450.50 and 310,000.00, investment IN
//             50,000.00, share capital PS 500.00, leasing AR 1,066.19
//             (734,016.69 in all, 732,450.50 of it deposits).
// No contract is a loan's deposits in the entity: each loan shows its own
// liquid guarantee, well below what it owes, and no member's balance twice:
//   IND-01-000006 (SJ008100)  2,000.00
//   IND-01-000001 (SJ000100)  2,500.00 (its request's reciprocity)
//   IND-01-000011 (SJ000100), IND-01-000002 and GRP-01-000001 (SJ007100)
//             none: 0.00
// and the reserve sheets show the same: commercial 2,000.00 + 2,500.00 =
// 4,500.00, consumer 0.00.
TEST_F(AnaliticoDemoTest, EachLoanShowsItsOwnLiquidGuaranteeAsTheSheetsDo) {
  LoadDemoMovements(VESKO_SOURCE_DIR "/db/demo/movimientos");
  const std::string args = "(0, " + Scalar("select extract(year from current_date)::integer || ', ' || "
                                            "extract(month from current_date)::integer") + ")";
  EXPECT_EQ(Rows("select numsocio, numcredito, depositos, mediospago from ranaliticocreditos" + args +
                 " where numsocio in ('SJ000100', 'SJ007100', 'SJ008100') order by numsocio, numcredito"),
            (std::vector<std::vector<std::string>>{{"SJ000100", "IND-01-000001", "2500.00", "0.00"},
                                                   {"SJ000100", "IND-01-000011", "0.00", "0.00"},
                                                   {"SJ007100", "GRP-01-000001", "0.00", "0.00"},
                                                   {"SJ007100", "IND-01-000002", "0.00", "0.00"},
                                                   {"SJ008100", "IND-01-000006", "2000.00", "0.00"}}));
  EXPECT_EQ(Scalar("select sum(depositos)::text from ranaliticocreditos" + args), "4500.00");
  EXPECT_EQ(Scalar("select depositos from reprccomercio" + args + " where diasmora = 'TOTAL'"), "4500.00");
  EXPECT_EQ(Scalar("select depositos from reprcconsumo" + args + " where diasmora = 'TOTAL'"), "0.00");
  // The CNBV portfolio's "RECIPROCIDAD" is the same figure, loan by loan.
  EXPECT_EQ(Rows("select noprestamo, reciprocidad from rcarteracnbv" + args +
                 " where reciprocidad <> '0.00' order by noprestamo"),
            (std::vector<std::vector<std::string>>{{"IND-01-000001", "2500.00"}, {"IND-01-000006", "2000.00"}}));
}

}  // namespace
