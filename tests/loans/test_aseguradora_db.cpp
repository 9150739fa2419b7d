// The insurer's listings in the database: the insured loans at a date
// (rprestamosaseguradorafecha) and the borrowers of the loans delivered over
// a period with their holdings (rprestamosaseguradora), against figures
// worked out by hand; and the demo's insured loans.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "../permiso_modulo.h"
#include "../loan_fixture.h"

namespace {

using Table = std::vector<std::vector<std::string>>;

// Level-payment loans of 10,000.00 at 3 % a month (default 6 % a month:
// 0.2 % a day) in six monthly instalments delivered 15/01/2025:
//   1  15/02/2025  capital 1545.98  interest 300.00
//   2  15/03/2025          1592.36           253.62
// TIVA charges IVA (branch 1's rate, set to 16 %); TNIV none.
//   asegurado  P-ASEG      SJ000100 TIVA, insured (seguro 1), nothing paid
//   sinSeguro  P-SIN       SJ000100 TNIV, no insurance, instalment 1 paid on
//                                   its day, liquid guarantee 1,500.00
//   aseguradora P-ASEGURADORA SJ000200 TNIV, names an insurer (aseguradoraid
//                                   3), branch 2, promoter XYZ, instalment 1
//                                   paid on its day
//   tarde      P-TARDE     SJ000100 TNIV, insured, delivered 20/03/2025
// SJ000100 "PEREZ LOPEZ ANA", born 02/03/1980, a man (sexo 0);
// SJ000200 born "not captured" (01/01/1900), a woman (sexo 1).
class AseguradoraTest : public LoanTest {
 protected:
  void SetUp() override {
    LoanTest::SetUp();
    Exec("update sucursal set tasaiva = 16, partesocial = 500 where sucursalid = 1");
    Exec("create temp table otra as select * from sucursal where sucursalid = 1;"
         "update otra set sucursalid = 2, nombre = 'NORTE', esquema = 'norte';"
         "insert into sucursal select * from otra; drop table otra");
    Exec("update cliente set clave = 'SJ000100', paterno = 'PEREZ', materno = 'LOPEZ', nombre = 'ANA', "
         "personaid = 1, rfc = 'PELA800302AB1', curp = 'PELA800302HASRPN09', fechanacimiento = '1980-03-02', "
         "sexo = 0, sucursalid = 1, fechaalta = '2020-05-06 12:00', "
         "ocupacionid = (select min(ocupacionid) from ocupacion) where clienteid = 1");
    Exec("update cliente set clave = 'SJ000200', paterno = 'MORA', materno = 'DIAZ', nombre = 'LUISA', "
         "personaid = 1, fechanacimiento = '1900-01-01', sexo = 1, sucursalid = 1 where clienteid = 2");
    asegurado = Loan("P-ASEG", "TIVA", 1);
    sinSeguro = Loan("P-SIN", "TNIV", 1);
    aseguradora = Loan("P-ASEGURADORA", "TNIV", 2);
    LoanTerms t;
    t.clienteid = 1;
    t.noprestamo = "P-TARDE";
    t.fechaentrega = "2025-03-20";
    t.fechaprimerpago = "2025-04-20";
    tarde = DisbursedLoan(t);
    Exec("update prestamo set seguro = 1 where prestamoid in (" + std::to_string(asegurado) + ", " +
         std::to_string(tarde) + ")");
    Exec("update prestamo set garantialiquida = 1500 where prestamoid = " + std::to_string(sinSeguro));
    Exec("update prestamo set aseguradoraid = 3, sucursalid = 2, promotor = 'XYZ' where prestamoid = " +
         std::to_string(aseguradora));
    Pay(sinSeguro, Fecha(2025, 2, 15), 1845.98);
    Pay(aseguradora, Fecha(2025, 2, 15), 1845.98);
  }

  int Loan(const std::string& numero, const std::string& producto, int clienteid) {
    LoanTerms t;
    t.producto = producto;
    t.noprestamo = numero;
    t.clienteid = clienteid;
    return DisbursedLoan(t);
  }

  // A contract of SJ000100 of `producto` with movements (date, type, amount,
  // balance after it) inserted in the order given.
  void Contrato(const std::string& producto,
                const std::vector<std::tuple<std::string, char, std::string, std::string>>& movimientos) {
    const std::string id = Scalar(
        "insert into contrato(sucursalid, producto, clienteid, nocontrato, fechacontrato, fechavencimiento, "
        "fechaultimopago, estatuscontratoid) values (1, '" + producto + "', 1, 990000 + (select count(*) from "
        "contrato), '2025-01-01', '2025-01-01', '2025-01-01', 1) returning contratoid");
    for (const auto& [fecha, tipo, monto, saldo] : movimientos)
      Exec("insert into movimientoahorro(transaccionid, folioid, tipo, clienteid, contratoid, usuario, fecha, "
           "producto, monto, saldo) values (9001, " + folio_ + ", '" + std::string(1, tipo) + "', 1, " + id +
           ", 'ADM', '" + fecha + "', '" + producto + "', " + monto + ", " + saldo + ")");
  }
  void Haberes() {
    folio_ = Scalar("insert into folio(serie, numero, tipo, transaccionid, fecha) "
                    "values ('TST', 9001, 2, 9001, '2025-01-01') returning folioid");
    // Share capital 700.00 at 01/03: the deposit of 10/03 comes after.
    Contrato("PS", {{"2025-01-01", 'D', "300", "300"}, {"2025-02-10", 'D', "400", "700"},
                    {"2025-03-10", 'D', "100", "800"}});
    // Savings on demand 800.00: the last movement by date (01/03), not the
    // last made (dated 28/02); the one of 02/03 comes after.
    Contrato("AH", {{"2025-01-05", 'D', "1000", "1000"}, {"2025-03-01", 'D', "50", "800"},
                    {"2025-02-28", 'R', "1", "999"}, {"2025-03-02", 'D', "4200", "5000"}});
    // A fixed-term investment of 2,000.00 counts as savings; leasing does not.
    Contrato("IN", {{"2025-01-15", 'D', "2000", "2000"}});
    Contrato("AR", {{"2025-01-15", 'D', "7000", "7000"}});
  }

  Table AlaFecha(int sucursal, const std::string& fecha) {
    return Rows("select clave, nombre, rfc, curp, coalesce(fechanacimiento::text, '-'), fechaalta, saldo, "
                "interes, ivainteres, moratorio, ivamoratorio, total, ocupacion, noprestamo "
                "from rprestamosaseguradorafecha(" + std::to_string(sucursal) + ", '" + fecha + "')");
  }
  Table EnRango(const std::string& filtros) {
    return Rows("select clave, nombre, coalesce(fechanacimiento::text, '-'), partesocial, aportacionadicional, "
                "ahorro, reciprocidad, saldoprestamo, diasmora, coalesce(edad::text, '-'), sexo, noprestamo "
                "from rprestamosaseguradora(" + filtros + ")");
  }

  int asegurado = 0, sinSeguro = 0, aseguradora = 0, tarde = 0;
  std::string folio_;
};

// At 01/03/2025:
//   P-ASEG: instalment 1 is 14 days late, instalment 2 runs (15/02 to 15/03,
//     28 days, 14 elapsed):
//       saldo        10,000.00
//       interes      300.00 + round(253.62 * 14 / 28, 2) = 300.00 + 126.81 = 426.81
//       iva interes  round(426.81 * 0.16, 2) = round(68.2896) = 68.29
//       moratorio    round(1545.98 * 0.002 * 14, 2) = round(43.28744) = 43.29
//       iva morat.   round(43.29 * 0.16, 2) = round(6.9264) = 6.93
//       total        10,000.00 + 426.81 + 68.29 + 43.29 + 6.93 = 10,545.32
//   P-ASEGURADORA: instalment 1 paid: saldo 10,000.00 - 1,545.98 = 8,454.02,
//     interest to the day 126.81, nothing late, no IVA: total 8,580.83.
//   P-SIN carries no insurance; P-TARDE is not delivered yet.
TEST_F(AseguradoraTest, TheInsuredLoansAtADateOweBalanceInterestToTheDayAndIva) {
  const std::string ocupacion = Scalar("select nombre from ocupacion order by ocupacionid limit 1");
  const Table todas = AlaFecha(0, "2025-03-01");
  ASSERT_EQ(todas.size(), 2u);
  EXPECT_EQ(todas[0], (std::vector<std::string>{"SJ000100", "PEREZ LOPEZ ANA", "PELA800302AB1",
                                                "PELA800302HASRPN09", "1980-03-02", "2020-05-06", "10000.00",
                                                "426.81", "68.29", "43.29", "6.93", "10545.32", ocupacion,
                                                "P-ASEG"}));
  EXPECT_EQ(todas[1][0], "SJ000200");
  EXPECT_EQ(todas[1][4], "-") << "a birth date not captured is none";
  EXPECT_EQ((std::vector<std::string>(todas[1].begin() + 6, todas[1].end() - 2)),
            (std::vector<std::string>{"8454.02", "126.81", "0.00", "0.00", "0.00", "8580.83"}));
  // By branch; before the deliveries nothing; P-TARDE once delivered.
  const Table rama2 = AlaFecha(2, "2025-03-01");
  ASSERT_EQ(rama2.size(), 1u);
  EXPECT_EQ(rama2[0].back(), "P-ASEGURADORA");
  EXPECT_EQ(AlaFecha(0, "2025-01-10"), Table{});
  EXPECT_EQ(AlaFecha(1, "2025-03-20").size(), 2u);
}

// Loans delivered 01/01/2025 to 01/03/2025 (P-TARDE is after), at 01/03:
//   SJ000100 holds share capital 700.00 (branch 1 requires 500.00: parte
//   social 500.00, aportacion adicional 200.00) and savings 800.00 + 2,000.00
//   = 2,800.00; aged 44 (45 on 02/03/2025), a man.
//     P-ASEG  balance 10,000.00, 14 days late, no guarantee
//     P-SIN   balance 8,454.02, up to date, guarantee 1,500.00
//   SJ000200 holds nothing; age and birth date unknown, a woman.
//     P-ASEGURADORA balance 8,454.02, up to date.
TEST_F(AseguradoraTest, TheBorrowersOfAPeriodCarryTheirHoldingsByClassAndTheirLoansPosition) {
  Haberes();
  const Table todas = EnRango("0, '2025-01-01', '2025-03-01', '', -1, ''");
  const Table esperadas = {
      {"SJ000100", "PEREZ LOPEZ ANA", "1980-03-02", "500.00", "200.00", "2800.00", "0.00", "10000.00", "14", "44",
       "MASCULINO", "P-ASEG"},
      {"SJ000100", "PEREZ LOPEZ ANA", "1980-03-02", "500.00", "200.00", "2800.00", "1500.00", "8454.02", "0", "44",
       "MASCULINO", "P-SIN"},
      {"SJ000200", "MORA DIAZ LUISA", "-", "0.00", "0.00", "0.00", "0.00", "8454.02", "0", "-", "FEMENINO",
       "P-ASEGURADORA"}};
  EXPECT_EQ(todas, esperadas);
  EXPECT_EQ(EnRango("0, '2025-01-01', '2025-03-01', '<TODOS>', 0, '<TODOS>'"), esperadas);

  // A day later: SJ000100 turns 45 and its savings are 5,000.00 + 2,000.00.
  const Table despues = EnRango("0, '2025-01-01', '2025-03-02', '', -1, ''");
  ASSERT_EQ(despues.size(), 3u);
  EXPECT_EQ(despues[0][9], "45");
  EXPECT_EQ(despues[0][5], "7000.00");
  // Without a share the branch requires, all the share capital is parte social.
  Exec("update sucursal set partesocial = 0 where sucursalid = 1");
  EXPECT_EQ(EnRango("1, '2025-01-01', '2025-03-01', 'TIVA', -1, ''")[0][3], "700.00");

  struct Caso {
    const char* filtros;
    std::vector<std::string> prestamos;
  };
  const Caso casos[] = {
      {"2, '2025-01-01', '2025-03-01', '', -1, ''", {"P-ASEGURADORA"}},
      {"0, '2025-01-01', '2025-03-01', 'TIVA', 0, ''", {"P-ASEG"}},
      {"0, '2025-01-01', '2025-03-01', '', 0, 'XYZ'", {"P-ASEGURADORA"}},
      {"0, '2025-01-01', '2025-03-01', '', 3, '<TODOS>'", {"P-ASEG", "P-SIN", "P-ASEGURADORA"}},  // VIGENTE
      {"0, '2025-01-01', '2025-03-01', '', 4, ''", {}},                                           // LIQUIDADO
      {"0, '2025-01-16', '2025-03-31', '', -1, ''", {"P-TARDE"}},
      {"0, '2025-03-01', '2025-01-01', '', -1, ''", {}},  // a period backwards holds nothing
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.filtros);
    std::vector<std::string> prestamos;
    for (const auto& fila : EnRango(c.filtros)) prestamos.push_back(fila.back());
    EXPECT_EQ(prestamos, c.prestamos);
  }
}

// Both listings are module 508's: an application user reads them with it
// and is refused without it (insufficient_privilege).
TEST_F(AseguradoraTest, TheListingsNeedModule508) {
  PGconn* admin = Other();
  ComoAdmin(admin);
  // The SQLSTATE of a call: "" when it ran.
  auto Estado = [&](const std::string& sql) { return EstadoSql(admin, sql); };
  const char* const llamadas[] = {"select * from rprestamosaseguradorafecha(0, '2025-03-01')",
                                  "select * from rprestamosaseguradora(0, '2025-01-01', '2025-03-01', '', -1, '')"};
  for (const char* l : llamadas) EXPECT_EQ(Estado(l), "") << l;
  Exec("update permisomodulo set valor = 0 where serie = 'ADM' and moduloid = 508");
  for (const char* l : llamadas) EXPECT_EQ(Estado(l), "42501") << l;
}

// What `scripts/run` adds to the demo (db/demo/movimientos) insures loans of
// keyed members that both listings show at today's date.
class AseguradoraDemoTest : public DbTest {};

TEST_F(AseguradoraDemoTest, TheDemoInsuresLoansBothListingsShow) {
  LoadDemoMovements(VESKO_SOURCE_DIR "/db/demo/movimientos");
  EXPECT_EQ(Scalar("select string_agg(clave, ',' order by clave) from rprestamosaseguradorafecha(0, current_date)"),
            "SJ008100,SJ008400");
  EXPECT_GE(Count("from rprestamosaseguradora(0, current_date - 90, current_date, '', -1, '') "
                  "where clave in ('SJ008100', 'SJ008400')"),
            2);
}

}  // namespace
