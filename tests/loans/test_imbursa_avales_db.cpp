// The insurer Imbursa's borrowers with their holdings at a date
// (rasegimbursa) and the guarantors of the loans in the portfolio (ravales),
// against figures worked out by hand; the modules they need; and what the
// demo gives both.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../loan_fixture.h"
#include "../permiso_modulo.h"

namespace {

using Table = std::vector<std::vector<std::string>>;

// Level-payment loans of 10,000.00 at 3 % a month in six monthly instalments
// delivered 15/01/2025 (instalment 1: capital 1,545.98, interest 300.00, due
// 15/02/2025):
//   matriz   P-MATRIZ  SJ000100 branch 1, nothing paid
//   norte    P-NORTE   SJ000100 branch 2, instalment 1 paid on its day
//   otro     P-OTRO    SJ000200 branch 1, nothing paid
//   pagado   P-PAGADO  SJ000300 branch 1, paid off 20/02/2025
// SJ000100 "PEREZ LOPEZ ANA", born 02/03/1980, joined 06/05/2020;
// SJ000200 birth date not captured (01/01/1900).
class ImbursaAvalesTest : public LoanTest {
 protected:
  void SetUp() override {
    LoanTest::SetUp();
    Exec("create temp table otra as select * from sucursal where sucursalid = 1;"
         "update otra set sucursalid = 2, nombre = 'NORTE', esquema = 'norte';"
         "insert into sucursal select * from otra; drop table otra");
    Exec("update cliente set clave = 'SJ000100', paterno = 'PEREZ', materno = 'LOPEZ', nombre = 'ANA', "
         "personaid = 1, fechanacimiento = '1980-03-02', fechaalta = '2020-05-06 12:00' where clienteid = 1");
    Exec("update cliente set clave = 'SJ000200', paterno = 'MORA', materno = 'DIAZ', nombre = 'LUISA', "
         "personaid = 1, fechanacimiento = '1900-01-01', fechaalta = '2021-01-02 09:00' where clienteid = 2");
    Exec("update cliente set clave = 'SJ000300' where clienteid = 3");
    matriz = Loan("P-MATRIZ", 1);
    norte = Loan("P-NORTE", 1);
    otro = Loan("P-OTRO", 2);
    pagado = Loan("P-PAGADO", 3);
    Exec("update prestamo set sucursalid = 2 where prestamoid = " + std::to_string(norte));
    Exec("update prestamo set estatus = 4, fechaliquidacion = '2025-02-20' where prestamoid = " +
         std::to_string(pagado));
    Pay(norte, Fecha(2025, 2, 15), 1845.98);
  }

  int Loan(const std::string& numero, int clienteid) {
    LoanTerms t;
    t.noprestamo = numero;
    t.clienteid = clienteid;
    return DisbursedLoan(t);
  }

  // A contract of SJ000100 of `producto` with movements (date, amount,
  // balance after it) inserted in the order given.
  void Contrato(const std::string& producto,
                const std::vector<std::tuple<std::string, std::string, std::string>>& movimientos) {
    if (folio_.empty())
      folio_ = Scalar("insert into folio(serie, numero, tipo, transaccionid, fecha) "
                      "values ('TST', 9001, 2, 9001, '2025-01-01') returning folioid");
    const std::string id = Scalar(
        "insert into contrato(sucursalid, producto, clienteid, nocontrato, fechacontrato, fechavencimiento, "
        "fechaultimopago, estatuscontratoid) values (1, '" + producto + "', 1, 990000 + (select count(*) from "
        "contrato), '2025-01-01', '2025-01-01', '2025-01-01', 1) returning contratoid");
    for (const auto& [fecha, monto, saldo] : movimientos)
      Exec("insert into movimientoahorro(transaccionid, folioid, tipo, clienteid, contratoid, usuario, fecha, "
           "producto, monto, saldo) values (9001, " + folio_ + ", 'D', 1, " + id + ", 'ADM', '" + fecha +
           "', '" + producto + "', " + monto + ", " + saldo + ")");
  }

  Table Imbursa(int sucursal, const std::string& fecha) {
    return Rows("select socio, nombre, partessociales, ahorro, cuentacorriente, plazofijo, totalhaberes, "
                "prestamos, fechaingreso, coalesce(fechanacimiento::text, '-'), coalesce(edad::text, '-') "
                "from rasegimbursa(" + std::to_string(sucursal) + ", '" + fecha + "')");
  }

  int matriz = 0, norte = 0, otro = 0, pagado = 0;
  std::string folio_;
};

// SJ000100's contracts; at 01/03/2025:
//   share capital PS  300.00 (01/01) then 700.00 (10/02); the 800.00 of
//                     10/03 comes after:                        700.00
//   savings AH        1,000.00 (05/01), 800.00 (01/03), then a movement
//                     dated 28/02 made later (999.00) and 5,000.00 on 02/03:
//                     the last by date up to 01/03 counts:      800.00
//   fixed term IN     2,000.00 (15/01):                       2,000.00
//   leasing AR        7,000.00: a debt, not a holding
//   total haberes     700.00 + 800.00 + 0.00 + 2,000.00 =     3,500.00
//   prestamos         P-MATRIZ 10,000.00 + P-NORTE (10,000.00 - 1,545.98)
//                     8,454.02 =                             18,454.02
//   edad              44 on 01/03/2025, 45 from 02/03/2025.
// SJ000200 holds nothing; P-OTRO owes 10,000.00; age and birth unknown.
// P-PAGADO was paid off 20/02: SJ000300 is out at 01/03, in at 10/02.
TEST_F(ImbursaAvalesTest, TheBorrowersCarryTheirHoldingsByKindAndTheirLoansAtTheDate) {
  Contrato("PS", {{"2025-01-01", "300", "300"}, {"2025-02-10", "400", "700"}, {"2025-03-10", "100", "800"}});
  Contrato("AH", {{"2025-01-05", "1000", "1000"}, {"2025-03-01", "50", "800"}, {"2025-02-28", "1", "999"},
                  {"2025-03-02", "4200", "5000"}});
  Contrato("IN", {{"2025-01-15", "2000", "2000"}});
  Contrato("AR", {{"2025-01-15", "7000", "7000"}});

  EXPECT_EQ(Imbursa(0, "2025-03-01"),
            (Table{{"SJ000100", "PEREZ LOPEZ ANA", "700.00", "800.00", "0.00", "2000.00", "3500.00", "18454.02",
                    "2020-05-06", "1980-03-02", "44"},
                   {"SJ000200", "MORA DIAZ LUISA", "0.00", "0.00", "0.00", "0.00", "0.00", "10000.00",
                    "2021-01-02", "-", "-"}}));
  // The birthday: 45 and savings of 5,000.00 (total 7,700.00) a day later.
  const Table despues = Imbursa(0, "2025-03-02");
  ASSERT_EQ(despues.size(), 2u);
  EXPECT_EQ(despues[0][3], "5000.00");
  EXPECT_EQ(despues[0][6], "7700.00");
  EXPECT_EQ(despues[0][10], "45");

  // One branch counts only its own loans; the holdings stay whole.
  struct Caso {
    int sucursal;
    const char* fecha;
    std::vector<std::string> socios;  // key and loan balance
  };
  const Caso casos[] = {
      {1, "2025-03-01", {"SJ000100 10000.00", "SJ000200 10000.00"}},
      {2, "2025-03-01", {"SJ000100 8454.02"}},
      {0, "2025-02-10", {"SJ000100 20000.00", "SJ000200 10000.00", "SJ000300 10000.00"}},  // not paid off yet
      {0, "2025-01-10", {}},  // nothing delivered yet
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::to_string(c.sucursal) + " " + c.fecha);
    std::vector<std::string> socios;
    for (const auto& f : Imbursa(c.sucursal, c.fecha)) socios.push_back(f[0] + " " + f[7]);
    EXPECT_EQ(socios, c.socios);
  }
  EXPECT_EQ(Imbursa(2, "2025-03-01")[0][6], "3500.00");
}

// P-MATRIZ has two guarantors: SJ000200, a member with a job, living at a
// colony of the catalogue; and a non-member with a business of her own and
// no postal code. P-NORTE (branch 2) has one; P-PAGADO's is no longer in the
// portfolio today.
TEST_F(ImbursaAvalesTest, EveryGuarantorOfALoanInThePortfolioIsOneRow) {
  const std::string colonia = Scalar("select min(coloniaid) from colonia");
  const std::string nombres = Scalar(
      "select c.nombre || '/' || m.nombre || '/' || e.nombre from colonia c join municipio m using (municipioid) "
      "join estado e on e.estadoid = m.estadoid where c.coloniaid = " + colonia);
  const std::string vivienda = Scalar("select min(tipoviviendaid) from tipovivienda");
  const std::string tipo = Scalar("select descripcion from tipovivienda where tipoviviendaid = " + vivienda);
  auto Aval = [&](int prestamo, const std::string& valores) {
    Exec("insert into aval(prestamoid, clienteid, paterno, materno, nombre, calle, noext, noint, coloniaid, "
         "municipioid, estadoid, cp, tipoviviendaid, tienetrabajo, negociopropio, ingresomensual, ingresoextra, "
         "gastomensual, parentesco, telefonocasa) values (" + std::to_string(prestamo) + ", " + valores + ")");
  };
  const std::string lugar = colonia + ", (select municipioid from colonia where coloniaid = " + colonia +
                            "), (select m.estadoid from colonia c join municipio m using (municipioid) where "
                            "c.coloniaid = " + colonia + "), ";
  Aval(matriz, "2, 'MORA', 'DIAZ', 'LUISA', 'AV. JUAREZ', '10', 'B', " + lugar + "1000, " + vivienda +
                   ", 1, 0, 12345.5, 0, 8000, 'HERMANA', '4491234567'");
  Aval(matriz, "0, 'RUIZ', '', 'ELENA', 'PINO', '', '', 0, 0, 0, 0, 0, 0, 1, 0, 300.25, 99.999, '', ''");
  Aval(norte, "0, 'SOLIS', 'PAZ', 'JUAN', '', '', '', 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, '', ''");
  Aval(pagado, "0, 'VEGA', '', 'RAUL', '', '', '', 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, '', ''");

  const Table todas = Rows("select * from ravales(0)");
  ASSERT_EQ(todas.size(), 3u);
  const std::vector<std::string> colonias = {nombres.substr(0, nombres.find('/')),
                                             nombres.substr(nombres.find('/') + 1,
                                                            nombres.rfind('/') - nombres.find('/') - 1),
                                             nombres.substr(nombres.rfind('/') + 1)};
  EXPECT_EQ(todas[0], (std::vector<std::string>{
                          "SJ000200", "MORA", "DIAZ", "LUISA", "AV. JUAREZ", "10", "B", colonias[0], colonias[1],
                          colonias[2], "01000", "", "", "4491234567", "", "", "", tipo, "SI", "NO", "", "", "",
                          "12,345.50", "0.00", "8,000.00", "HERMANA", "", "SJ000100", "P-MATRIZ"}));
  // A guarantor who is no member has no key; no catalogue entry, no names.
  EXPECT_EQ(todas[1], (std::vector<std::string>{"", "RUIZ", "", "ELENA", "PINO", "", "", "", "", "", "", "", "",
                                                "", "", "", "", "", "NO", "SI", "", "", "", "0.00", "300.25",
                                                "100.00", "", "", "SJ000100", "P-MATRIZ"}));
  EXPECT_EQ(todas[2][1] + " " + todas[2][29], "SOLIS P-NORTE");

  auto Prestamos = [&](int sucursal) {
    std::vector<std::string> p;
    for (const auto& f : Rows("select prestamoavalado from ravales(" + std::to_string(sucursal) + ")"))
      p.push_back(f[0]);
    return p;
  };
  EXPECT_EQ(Prestamos(1), (std::vector<std::string>{"P-MATRIZ", "P-MATRIZ"}));
  EXPECT_EQ(Prestamos(2), (std::vector<std::string>{"P-NORTE"}));
}

// rasegimbursa is module 508's, ravales module 520's: an application user
// reads each with its module and is refused without it.
TEST_F(ImbursaAvalesTest, EachListingNeedsItsModule) {
  PGconn* admin = Other();
  ComoAdmin(admin);
  const std::pair<int, const char*> llamadas[] = {{508, "select * from rasegimbursa(0, '2025-03-01')"},
                                                  {520, "select * from ravales(0)"}};
  for (const auto& [modulo, sql] : llamadas) {
    EXPECT_EQ(EstadoSql(admin, sql), "") << sql;
    Exec("update permisomodulo set valor = 0 where serie = 'ADM' and moduloid = " + std::to_string(modulo));
    EXPECT_EQ(EstadoSql(admin, sql), "42501") << sql;
  }
}

// What `scripts/run` loads gives both listings rows at today's date.
class ImbursaAvalesDemoTest : public DbTest {};

TEST_F(ImbursaAvalesDemoTest, TheDemoHasBorrowersWithSavingsAndGuarantors) {
  LoadDemoMovements(VESKO_SOURCE_DIR "/db/demo/movimientos");
  EXPECT_GE(Count("from rasegimbursa(0, current_date) where socio <> '' and totalhaberes > 0"), 1);
  EXPECT_GE(Count("from ravales(0) where claveavalado <> ''"), 2);
}

}  // namespace
