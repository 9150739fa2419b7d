// The federation's deposits analytic (ranaliticocaptacion) on contracts
// made by hand: which contracts a month takes, their capital, average
// balance, interest of the month, rate and term, and its refusals.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../permiso_modulo.h"
#include "../savings_fixture.h"

namespace {

class AnaliticoCaptacionTest : public SavingsTest {
 protected:
  int otro = 0;  // a member whose contract belongs to branch 2
  // Savings at 7.123456 %, an investment, a savings account cancelled in
  // February, one cancelled with nothing in it at January's end, one
  // opened in March, a leasing contract and the other member's savings.
  int a = 0, b = 0, c = 0, g = 0, marzo = 0, arrenda = 0, d = 0;

  void SetUp() override {
    SavingsTest::SetUp();
    Exec("insert into sucursal select (jsonb_populate_record(null::sucursal, to_jsonb(s) || "
         "jsonb_build_object('sucursalid', 2, 'nombre', 'NORTE', 'esquema', 'norte'))).* "
         "from sucursal s where sucursalid = 1");
    Exec("insert into productop(clave, descripcion, clasificacionproductoid) values ('TAR', 'PRUEBA ARRENDA', 4)");
    Exec("update cliente set clave = 'SJ009101' where clienteid = " + std::to_string(socio));
    otro = NuevoCliente("ZAPATA", "SJ009102");

    a = Contrato(socio, "TAH", "2025-01-01", "2025-01-01", "0", "7.123456");
    b = Contrato(socio, "TIN", "2025-01-15", "2025-04-15", "10000", "8.5", 4);
    c = Contrato(socio, "TAH", "2025-01-01", "2025-01-01");
    g = Contrato(socio, "TAH", "2025-01-01", "2025-01-01");
    marzo = Contrato(socio, "TAH", "2025-03-01", "2025-03-01");
    arrenda = Contrato(socio, "TAR", "2025-01-01", "2025-12-31", "12000", "12");
    d = Contrato(otro, "TAH", "2025-01-01", "2025-01-01", "0", "0", 1, 2);

    Mueve("fdeposito", socio, a, "TAH", "2025-01-10", "1000");
    Mueve("fretiro", socio, a, "TAH", "2025-02-01", "400");
    Mueve("fdeposito", socio, a, "TAH", "2025-02-15", "900");
    // A deposit of 200.00 whose folio is cancelled the same day: the
    // contract closes the 20th with 1,500.00, and the deposit never was.
    Mueve("fdeposito", socio, a, "TAH", "2025-02-20", "200");
    const std::string folio = Scalar("select f.numero from folio f join movimientoahorro m on m.folioid = f.folioid "
                                     "where m.contratoid = " + std::to_string(a) + " order by m.movimientoid desc limit 1");
    Scalar("select lineas from fcancelafolio('2025-02-20', 'ADM', " + folio + ", 'ERROR DE CAPTURA', 'ADM')");
    // The cancellation dates its opposite line today: the 20th it was.
    Exec("update movimientoahorro set fecha = '2025-02-20' where reversoid > 0");

    Mueve("fdeposito", socio, b, "TIN", "2025-01-15", "10000");
    Mueve("fdeposito", socio, c, "TAH", "2025-01-20", "500");
    Mueve("fretiro", socio, c, "TAH", "2025-02-10", "500");
    Mueve("fdeposito", socio, g, "TAH", "2025-02-05", "100");
    Mueve("fretiro", socio, g, "TAH", "2025-02-05", "100");
    Exec("update contrato set estatuscontratoid = 3 where contratoid in (" + std::to_string(c) + ", " +
         std::to_string(g) + ")");
    Mueve("fdeposito", socio, arrenda, "TAR", "2025-01-05", "1066.19");
    Mueve("fdeposito", otro, d, "TAH", "2025-02-03", "300");
  }

  int Contrato(int cliente, const std::string& producto, const std::string& fecha, const std::string& vence,
               const std::string& monto = "0", const std::string& tasa = "0", int estatus = 1, int sucursal = 1) {
    return std::stoi(Scalar("select icontrato(" + std::to_string(sucursal) + ", 'ADM', '" + producto + "', 0, " +
                            std::to_string(cliente) + ", 'ADM', 0, 0, '" + fecha + "', '" + vence + "', " + monto +
                            ", " + tasa + ", 0, '" + fecha + "', 0, 0, 0, " + std::to_string(estatus) + ")"));
  }
  void Mueve(const std::string& funcion, int cliente, int contrato, const char* producto, const char* fecha,
             const char* monto) {
    Scalar("select saldo from " + funcion + "(utransaccionid(1), " + std::to_string(cliente) + ", 0, " +
           std::to_string(contrato) + ", 'ADM', '" + fecha + "', '" + producto + "', " + monto + ", 0, ''" +
           (funcion == "fretiro" ? ", 0" : "") + ")");
  }
  std::string No(int contratoid) {
    return Scalar("select nocontrato from contrato where contratoid = " + std::to_string(contratoid));
  }
  Table Analitico(int sucursal, int ejercicio, int periodo) {
    return Rows("select * from ranaliticocaptacion(" + std::to_string(sucursal) + ", " + std::to_string(ejercicio) +
                ", " + std::to_string(periodo) + ")");
  }
  // The text of the error of a call made on a connection of its own.
  std::string Falla(const std::string& llamada) { return Run(Other(), "select * from " + llamada); }
};

// January 2025 (31 days) and February (28), by hand. Columns: key, name,
// branch, product, kind, capital, accrued interest, closing balance,
// interest of the month, average balance, days, rate, term, opening,
// maturity, days to maturity, last deposit, contract.
TEST_F(AnaliticoCaptacionTest, TheContractsOpenAtTheMonthsEndWithTheirFigures) {
  const std::string z = "0.00";
  // a: 0.00 the 1st-9th, 1,000.00 the 10th-31st: 22,000 / 31 = 709.68;
  //    709.68 x 7.123456 / 100 x 31 / 360 = 4.35.
  // b: 10,000.00 from the 15th: 17 x 10,000 / 31 = 5,483.87; 10,000 x 8.5 %
  //    x 16 days (15th to 31st) / 360 = 37.78; 90 days of term, 74 to go.
//    Accrued and not paid at the 31st, as the committee's report: the
//    interest since the contract date, the same 37.78: closing 10,037.78.
  // c: 500.00 from the 20th: 12 x 500 / 31 = 193.55 at the product's 2 %:
  //    193.55 x 0.02 x 31 / 360 = 0.33; cancelled later, it held money.
  // g: cancelled, empty at the month's end, but it moved in February: open.
  // Left out: the March contract, the leasing one, the other branch's.
  EXPECT_EQ(Analitico(1, 2025, 1),
            (Table{{"SJ009101", "PEREZ JUAN", "MATRIZ", "PRUEBA AHORRO", "A LA VISTA", "1000.00", z, "1000.00", "4.35",
                    "709.68", "31", "7.123456", "0", "01/01/2025", "", "0", "10/01/2025", No(a)},
                   {"SJ009101", "PEREZ JUAN", "MATRIZ", "PRUEBA INVERSION", "A PLAZO", "10000.00", "37.78",
                    "10037.78", "37.78", "5483.87", "31", "8.500000", "90", "15/01/2025", "15/04/2025", "74",
                    "15/01/2025", No(b)},
                   {"SJ009101", "PEREZ JUAN", "MATRIZ", "PRUEBA AHORRO", "A LA VISTA", "500.00", z, "500.00", "0.33",
                    "193.55", "31", "2.000000", "0", "01/01/2025", "", "0", "20/01/2025", No(c)},
                   {"SJ009101", "PEREZ JUAN", "MATRIZ", "PRUEBA AHORRO", "A LA VISTA", z, z, z, z, z, "31", "2.000000",
                    "0", "01/01/2025", "", "0", "", No(g)}}));

  // a: 600.00 the 1st-14th, 1,500.00 the 15th-28th (the cancelled 200.00
  //    in and out the 20th): (8,400 + 21,000) / 28 = 1,050.00;
  //    1,050.00 x 7.123456 / 100 x 28 / 360 = 5.82; its last deposit the
  //    15th, not the cancelled one.
  // b: 10,000 x 8.5 % x 44 days / 360 = 103.89 accrued and not paid
  //    (closing 10,103.89), less January's 37.78: 66.11 of the month; 46
  //    days to 15/04.
  // c and g, cancelled and empty, no longer count.
  const std::vector<std::string> fa = {"SJ009101", "PEREZ JUAN", "MATRIZ", "PRUEBA AHORRO", "A LA VISTA",
                                       "1500.00", z, "1500.00", "5.82", "1050.00", "28", "7.123456", "0",
                                       "01/01/2025", "", "0", "15/02/2025", No(a)};
  const std::vector<std::string> fb = {"SJ009101", "PEREZ JUAN", "MATRIZ", "PRUEBA INVERSION", "A PLAZO",
                                       "10000.00", "103.89", "10103.89", "66.11", "10000.00", "28", "8.500000", "90",
                                       "15/01/2025", "15/04/2025", "46", "15/01/2025", No(b)};
  // d: 300.00 from the 3rd: 26 x 300 / 28 = 278.57; x 0.02 x 28 / 360 = 0.43.
  const std::vector<std::string> fd = {"SJ009102", "ZAPATA JUAN", "NORTE", "PRUEBA AHORRO", "A LA VISTA",
                                       "300.00", z, "300.00", "0.43", "278.57", "28", "2.000000", "0",
                                       "01/01/2025", "", "0", "03/02/2025", No(d)};
  EXPECT_EQ(Analitico(1, 2025, 2), (Table{fa, fb}));
  EXPECT_EQ(Analitico(0, 2025, 2), (Table{fa, fb, fd}));
  EXPECT_EQ(Analitico(2, 2025, 2), (Table{fd}));

  // April, past the investment's maturity (it was never processed): the
  // interest stops at the 15th, 90 days: 212.50 less the 75 days to March's
  // end, 177.08: 35.42; no day below 0 to maturity.
  const Table abril = Rows("select interesmes, diasporvencer, capital from ranaliticocaptacion(1, 2025, 4) "
                           "where contrato = " + No(b));
  EXPECT_EQ(abril, (Table{{"35.42", "0", "10000.00"}}));
  // Before anything was opened: no row at all.
  EXPECT_TRUE(Analitico(0, 2024, 12).empty());
}

TEST_F(AnaliticoCaptacionTest, AMonthOutsideTheYearOrABadExerciseIsRefused) {
  for (const auto& [llamada, texto] : std::vector<std::pair<std::string, std::string>>{
           {"ranaliticocaptacion(1, 2025, 0)", "El mes 0 no es valido: debe estar entre 1 y 12"},
           {"ranaliticocaptacion(1, 2025, 13)", "El mes 13 no es valido: debe estar entre 1 y 12"},
           {"ranaliticocaptacion(0, 0, 2)", "El ejercicio 0 no es valido"}}) {
    const std::string error = Falla(llamada);
    EXPECT_NE(error.find(texto), std::string::npos) << llamada << ": " << error;
  }
}

// The analytic needs module 642, and asks for it before it looks at the
// month.
TEST_F(AnaliticoCaptacionTest, OnlyTheHoldersOfItsModuleGetTheAnalytic) {
  PGconn* admin = Other();
  ComoAdmin(admin);
  EXPECT_EQ(EstadoSql(admin, "select * from ranaliticocaptacion(1, 2025, 2)"), "");
  Exec("update permisomodulo set valor = 0 where serie = 'ADM' and moduloid = 642");
  EXPECT_EQ(EstadoSql(admin, "select * from ranaliticocaptacion(1, 2025, 2)"), "42501");
  EXPECT_EQ(EstadoSql(admin, "select * from ranaliticocaptacion(1, 2025, 13)"), "42501");
}

}  // namespace
