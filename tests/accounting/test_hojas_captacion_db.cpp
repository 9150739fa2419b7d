// The supervision sheets of deposits, statistics and financial ratios,
// against figures worked out by hand.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "../accounting_fixture.h"
#include "../permiso_modulo.h"
#include "../savings_fixture.h"

namespace {

using Row = std::vector<std::string>;
using Tabla = std::vector<Row>;

// June 2025 (30 days), everything in branch 2 (NORTE), apart from the
// demo's branch 1. Member SJ000001 (applied 10/01/2024):
//   savings A (TAH, product rate 2 %): +10,000.00 on 20/05, -2,500.00 on
//     10/06: 7,500.00 at 30/06; average (10,000 x 9 + 7,500 x 21) / 30 =
//     8,250.00;
//   investment T1: 10,000.00 at 9 % from 16/06 to 14/07 (28 days; 14 days
//     to run at 30/06): accrued 10,000 x 9 / 100 x 14 / 360 = 35.00;
//     average 10,000 x 15 / 30 = 5,000.00;
//   investment T2: 5,000.00 at 7.2 % from 01/06 to 27/12 (180 days to run
//     at 30/06): accrued 5,000 x 7.2 / 100 x 29 / 360 = 29.00; a maturity of
//     it processed on 01/06 with 80.00 gross (one of 31/05 with 99.00 is
//     May's);
//   share capital: 500.00 on 02/06.
// Member SJ000003 (applied 05/06/2025): savings B (TAH) 300.00 on 05/05.
// Member SJ000004 applied 01/03/2024, left on 15/05/2025.
// A loan of SJ000001 delivered 15/01/2025.
class HojasCaptacionTest : public SavingsTest {
 protected:
  int tercero = 0;
  int ahorro = 0, inversion1 = 0, inversion2 = 0, ahorro2 = 0;

  void SetUp() override {
    SavingsTest::SetUp();
    Exec("insert into sucursal select (jsonb_populate_record(null::sucursal, to_jsonb(s) || "
         "jsonb_build_object('sucursalid', 2, 'nombre', 'NORTE', 'esquema', 'norte'))).* from sucursal s "
         "where sucursalid = 1");
    Exec("insert into productop(clave, descripcion, clasificacionproductoid) values ('TPS', 'PRUEBA PARTE SOCIAL', 3)");
    Exec("update cliente set clave = 'SJ000001' where clienteid = " + std::to_string(socio));
    tercero = NuevoCliente("LOPEZ", "SJ000003");
    const int baja = NuevoCliente("DIAZ", "SJ000004");
    Miembro(socio, 2, "2024-01-10");
    Miembro(tercero, 2, "2025-06-05");
    Miembro(baja, 3, "2024-03-01");
    Exec("insert into clienteestatus(clienteid, estatusclienteid, fecha) values (" + std::to_string(baja) +
         ", 3, '2025-05-15')");
    Exec("insert into clientebaja(clienteid, motivobajaid, estatusclienteid, fecha) values (" +
         std::to_string(baja) + ", (select min(motivobajaid) from motivobaja), 3, '2025-05-15 10:00')");

    ahorro = Contrato(socio, "TAH");
    Mueve(socio, ahorro, "D", "2025-05-20", "TAH", "10000");
    Mueve(socio, ahorro, "R", "2025-06-10", "TAH", "2500");
    inversion1 = Inversion("2025-06-16", "2025-07-14", "10000", "9");
    inversion2 = Inversion("2025-06-01", "2025-12-27", "5000", "7.2");
    Mueve(socio, Contrato(socio, "TPS"), "D", "2025-06-02", "TPS", "500");
    ahorro2 = Contrato(tercero, "TAH");
    Mueve(tercero, ahorro2, "D", "2025-05-05", "TAH", "300");
    for (const auto& [fecha, bruto] : {std::pair<const char*, const char*>{"2025-06-01", "80.00"},
                                       std::pair<const char*, const char*>{"2025-05-31", "99.00"}})
      Exec(std::string("insert into vencimientoinversion(contratoid, fechavencimiento, transaccionid, capital, ") +
           "dias, bruto, isr, neto, reinvertido, accionvencimiento, usuario, fecha, tasa) values (" +
           std::to_string(inversion2) + ", '" + fecha + "', 1, 5000, 30, " + bruto + ", 0, " + bruto +
           ", 1, 3, 'ADM', '" + fecha + "', 7.2)");
    Exec("update prestamo set sucursalid = 2 where prestamoid = " + std::to_string(NuevoPrestamo(3)));
  }

  // A member of branch 2 in `estatus`, a member since its application
  // `fecha` (one in BAJA left on a day its fixture dates).
  void Miembro(int id, int estatus, const std::string& fecha) {
    Exec("update cliente set sucursalid = 2, estatusclienteid = " + std::to_string(estatus) +
         ", fechasolicitud = '" + fecha + "' where clienteid = " + std::to_string(id));
    Exec("delete from clienteestatus where clienteid = " + std::to_string(id));
    Exec("insert into clienteestatus(clienteid, estatusclienteid, fecha) values (" + std::to_string(id) + ", " +
         std::to_string(estatus == 3 ? 2 : estatus) + ", '" + fecha + "')");
  }
  int Contrato(int cliente, const std::string& producto) {
    return std::stoi(Scalar("select icontrato(2, 'ADM', '" + producto + "', 0, " + std::to_string(cliente) +
                            ", 'ADM', 0, 0, '2025-05-01', '2025-05-01', 0, 0, 0, '2025-05-01', 0, 0, 0, 1)"));
  }
  int Inversion(const std::string& desde, const std::string& vence, const std::string& monto,
                const std::string& tasa) {
    const int id = std::stoi(Scalar("select icontrato(2, 'ADM', 'TIN', 0, " + std::to_string(socio) +
                                    ", 'ADM', 0, 0, '" + desde + "', '" + vence + "', " + monto + ", " + tasa +
                                    ", 1, '" + desde + "', 0, 0, 0, 4)"));
    Mueve(socio, id, "D", desde, "TIN", monto);
    return id;
  }
  void Mueve(int cliente, int contrato, const std::string& tipo, const std::string& fecha,
             const std::string& producto, const std::string& monto) {
    const std::string comun = "(utransaccionid(1), " + std::to_string(cliente) + ", 0, " +
                              std::to_string(contrato) + ", 'ADM', '" + fecha + "', '" + producto + "', " +
                              monto + ", " + monto + ", ''";
    Exec(tipo == "D" ? "select fdeposito" + comun + ")" : "select fretiro" + comun + ", 0)");
  }
};

TEST_F(HojasCaptacionTest, CommitteeDepositsSecondLayout) {
  Tabla filas = Rows("select * from rcaptacioncomite2(2, 2025, 6)");
  for (Row& r : filas) r.erase(r.begin() + 1);  // the names, as the member file writes them
  EXPECT_EQ(filas,
            (Tabla{{"SJ000001", NoContrato(ahorro), "NORTE", "2025-05-01", "PRUEBA AHORRO", "0", "", "2.000000",
                    "8250.00", "30", "7500.00", "0.00", "7500.00"},
                   {"SJ000001", NoContrato(inversion1), "NORTE", "2025-06-16", "PRUEBA INVERSION", "28",
                    "2025-07-14", "9.000000", "5000.00", "14", "10000.00", "35.00", "10035.00"},
                   {"SJ000001", NoContrato(inversion2), "NORTE", "2025-06-01", "PRUEBA INVERSION", "209",
                    "2025-12-27", "7.200000", "5000.00", "29", "5000.00", "29.00", "5029.00"},
                   {"SJ000003", NoContrato(ahorro2), "NORTE", "2025-05-01", "PRUEBA AHORRO", "0", "", "2.000000",
                    "300.00", "30", "300.00", "0.00", "300.00"}}));
}

// T1 (14 days to run) in the first band, T2 (180 days) at the top of the
// third; no loans from banks.
TEST_F(HojasCaptacionTest, FixedTermDepositsByDaysToMaturity) {
  EXPECT_EQ(Rows("select * from rcaptacionplazosxvencer(2, 2025, 6)"),
            (Tabla{{"1 A 30 DIAS", "10000.00", "1", "0.00", "0"},
                   {"31 A 90 DIAS", "0.00", "0", "0.00", "0"},
                   {"91 A 180 DIAS", "5000.00", "1", "0.00", "0"},
                   {"181 A 365 DIAS", "0.00", "0", "0.00", "0"},
                   {"MAS DE 365 DIAS", "0.00", "0", "0.00", "0"},
                   {"TOTAL", "15000.00", "2", "0.00", "0"}}));
  // At 31/07 T1 has fallen due unprocessed (-17 days): still money to pay
  // at once. T2 has 149 days to run.
  const Tabla julio = Rows("select concepto, saldo, contratos from rcaptacionplazosxvencer(2, 2025, 7)");
  ASSERT_EQ(julio.size(), 6u);
  EXPECT_EQ(julio[0], (Row{"1 A 30 DIAS", "10000.00", "1"}));
  EXPECT_EQ(julio[2], (Row{"91 A 180 DIAS", "5000.00", "1"}));
}

// Savings 7,500 + 300; fixed-term 10,000 + 5,000 with 35.00 + 29.00
// accrued and June's 80.00 maturity; share capital 500.00.
TEST_F(HojasCaptacionTest, TotalDepositsByKind) {
  EXPECT_EQ(Rows("select * from rcaptaciontotal(2, 2025, 6)"),
            (Tabla{{"AHORRO A LA VISTA", "7800.00", "0.00", "7800.00", "0.00", "0.00"},
                   {"INVERSION A PLAZO FIJO", "15000.00", "64.00", "15064.00", "80.00", "0.00"},
                   {"PARTE SOCIAL", "500.00", "0.00", "500.00", "0.00", "0.00"},
                   {"TOTAL", "23300.00", "64.00", "23364.00", "80.00", "0.00"}}));
  // Branch 1 holds none of these.
  const Tabla matriz = Rows("select concepto, interesmes from rcaptaciontotal(1, 2025, 6)");
  ASSERT_EQ(matriz.size(), 4u);
  EXPECT_EQ(matriz[1], (Row{"INVERSION A PLAZO FIJO", "0.00"}));
}

// Members: SJ000001 at every date; SJ000003 only at 30/06/2025; SJ000004
// at 30/06/2024, gone by 31/05/2025. Accounts with a balance: A, B, T1, T2
// at 30/06 (share capital is not one); A and B at 31/05; none a year
// before. The loan from 15/01/2025.
TEST_F(HojasCaptacionTest, StatisticsNowLastMonthAndAYearBefore) {
  EXPECT_EQ(Rows("select * from rdatosestadisticos(2, 2025, 6)"),
            (Tabla{{"SOCIOS", "2", "1", "2"},
                   {"CUENTAS DE AHORRO E INVERSION", "4", "2", "0"},
                   {"PRESTAMOS", "1", "1", "0"}}));
  // January's month before is December of the year before: SJ000004 is
  // counted at 31/01/2025 and 31/12/2024, not at 31/01/2024 (not yet
  // applied); SJ000003 at none.
  EXPECT_EQ(Rows("select total1, total2, total3 from rdatosestadisticos(2, 2025, 1)"),
            (Tabla{{"2", "2", "1"}, {"0", "0", "0"}, {"1", "0", "0"}}));
}

// The books of BooksSql (2024) plus 1302 overdue portfolio, 150.00 taken
// from the bank on 20/02 in branch 1. End of February, every branch:
//   1301 3,000.00, 1302 150.00, caja 8,330.00, bancos 1,000 - 150 = 850.00,
//   activo 8,330 + 850 + 3,000 + 150 = 12,330.00, depositos 2,000.00,
//   capital 10,000.00, ingresos 450.00, egresos 120.00:
//   morosidad 150 / 3,150 x 100 = 4.76; cobertura 0 / 150 = 0.00;
//   solvencia 10,000 / 12,330 x 100 = 81.10; liquidez 9,180 / 2,000 x 100
//   = 459.00; cartera 3,150 / 12,330 x 100 = 25.55; autosuficiencia
//   450 / 120 x 100 = 375.00.
// End of January: no portfolio yet, morosidad and cobertura have nothing
// to divide by. Branch 2 in February: caja 2,000.00 against depositos
// 2,000.00, no capital.
TEST_F(HojasCaptacionTest, FinancialRatiosFromTheBooks) {
  Exec(BooksSql());
  Exec("insert into catalogo(cuenta, acumula, nombre, rubro, naturaleza, tipo, agrupador, ctamayor, nivel) "
       "values ('1302', '1', 'CARTERA VENCIDA', 0, 0, 1, '105.02', 1, 2)");
  Exec("select pg_temp.asiento(1, '2024-02-20', '1302', '1102', 150.00)");
  EXPECT_EQ(Rows("select cuentas, calculo, indice from rindicadoresfinancieros(0, 2024, 2)"),
            (Tabla{{"1302 / 1301,1302", "150.00 / 3150.00", "4.76"},
                   {"1390 / 1302", "0.00 / 150.00", "0.00"},
                   {"3 / 1", "10000.00 / 12330.00", "81.10"},
                   {"1101,1102,1200 / 2101,2102", "9180.00 / 2000.00", "459.00"},
                   {"1301,1302 / 1", "3150.00 / 12330.00", "25.55"},
                   {"4 / 5", "450.00 / 120.00", "375.00"}}));
  const Tabla enero = Rows("select calculo, indice, parametro from rindicadoresfinancieros(0, 2024, 1)");
  ASSERT_EQ(enero.size(), 6u);
  EXPECT_EQ(enero[0], (Row{"0.00 / 0.00", "N/D", "MENOR O IGUAL A 10%"}));
  EXPECT_EQ(enero[1][1], "N/D");
  const Tabla norte = Rows("select calculo, indice from rindicadoresfinancieros(2, 2024, 2)");
  ASSERT_EQ(norte.size(), 6u);
  EXPECT_EQ(norte[2], (Row{"0.00 / 2000.00", "0.00"}));
  EXPECT_EQ(norte[3], (Row{"2000.00 / 2000.00", "100.00"}));
}

const struct Hoja {
  const char* funcion;
  int columnas;
} kHojas[] = {{"rcaptacioncomite2", 14},
              {"rcaptacionplazosxvencer", 5},
              {"rcaptaciontotal", 6},
              {"rdatosestadisticos", 4},
              {"rindicadoresfinancieros", 7}};

// Each sheet's column count; a period that does not exist gives no rows.
TEST_F(HojasCaptacionTest, ColumnsAndPeriodsOutOfRange) {
  for (const Hoja& h : kHojas) {
    const std::string f = std::string("select * from ") + h.funcion;
    PGresult* r = PQexec(Checker(), (f + "(2, 2025, 6)").c_str());
    EXPECT_EQ(PQnfields(r), h.columnas) << h.funcion;
    EXPECT_GT(PQntuples(r), 0) << h.funcion;
    PQclear(r);
    for (const char* args : {"(0, 1899, 6)", "(0, 2101, 6)", "(0, 2025, 0)", "(0, 2025, 13)"})
      EXPECT_EQ(Rows(f + args).size(), 0u) << h.funcion << args;
  }
}

// No menu item opens the sheets' windows, so no user reads them, whatever
// its modules (the administrator holds every one).
TEST_F(HojasCaptacionTest, NoUserReadsTheSheetsWhileNoMenuItemOpensThem) {
  PGconn* admin = Other();
  ComoAdmin(admin);
  for (const Hoja& h : kHojas)
    EXPECT_EQ(EstadoSql(admin, std::string("select * from ") + h.funcion + "(0, 2025, 6)"), "42501") << h.funcion;
}

}  // namespace
