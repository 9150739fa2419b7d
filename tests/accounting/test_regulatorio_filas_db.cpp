// The rows of the regulatory series drawn from our own records (deposits,
// staff, ledger lines, operating counts), against figures worked by hand.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "../accounting_fixture.h"
#include "../savings_fixture.h"

namespace {

using Row = std::vector<std::string>;
using Tabla = std::vector<Row>;

class RegulatorioFilasTest : public SavingsTest {
 protected:
  // The rows of a row function, each value apart (a NULL shows as "<NULL>").
  Tabla Filas(const std::string& funcion, int ejercicio, int periodo) {
    Tabla out;
    for (const Row& r : SavingsTest::Rows("select array_to_string(f.valores, '|', '<NULL>') from " + funcion +
                                          "(" + std::to_string(ejercicio) + ", " + std::to_string(periodo) +
                                          ") with ordinality f(valores, n) order by f.n")) {
      Row valores;
      std::stringstream s(r[0]);
      std::string v;
      while (std::getline(s, v, '|')) valores.push_back(v);
      if (!r[0].empty() && r[0].back() == '|') valores.push_back("");
      out.push_back(valores);
    }
    return out;
  }

  int Contrato(int cliente, int sucursal, const std::string& producto, const std::string& fecha = "2025-05-01",
               const std::string& vence = "2025-05-01", const std::string& tasa = "0") {
    return std::stoi(Scalar("select icontrato(" + std::to_string(sucursal) + ", 'ADM', '" + producto + "', 0, " +
                            std::to_string(cliente) + ", 'ADM', 0, 0, '" + fecha + "', '" + vence + "', 0, " +
                            tasa + ", 0, '" + fecha + "', 0, 0, 0, 1)"));
  }
  // A deposit or withdrawal made at the cash desk of branch `sucursal`.
  void Mueve(int cliente, int contrato, const std::string& tipo, const std::string& fecha,
             const std::string& producto, const std::string& monto, int sucursal = 1) {
    const std::string comun = "(utransaccionid(" + std::to_string(sucursal) + "), " + std::to_string(cliente) +
                              ", 0, " +
                              std::to_string(contrato) + ", 'ADM', '" + fecha + "', '" + producto + "', " +
                              monto + ", " + monto + ", ''";
    Exec(tipo == "D" ? "select fdeposito" + comun + ")" : "select fretiro" + comun + ", 0)");
  }
  // A user of the branch written as the users' window writes it.
  void Usuario(const std::string& serie, int sucursal, int activo = 1) {
    Exec("insert into usuario(serie, sucursalid, departamentoid, cuenta, usuarioid, nombre, activo) "
         "values ('" + serie + "', " + std::to_string(sucursal) + ", (select departamentoid from usuario "
         "where serie = 'ADM'), '', 'u" + serie + "', 'USUARIO " + serie + "', " + std::to_string(activo) + ")");
  }
  void Fechas(const std::string& serie, const std::string& alta, const std::string& baja = "null") {
    Exec("update usuario set fechaalta = " + alta + ", fechabaja = " + baja + " where serie = '" + serie + "'");
  }
  void SucursalNorte() {
    Exec("insert into sucursal select (jsonb_populate_record(null::sucursal, to_jsonb(s) || "
         "jsonb_build_object('sucursalid', 2, 'nombre', 'NORTE', 'esquema', 'norte', 'estadoid', 0, "
         "'municipioid', 0, 'cp', 0))).* from sucursal s where sucursalid = 1");
  }
};

const char* const kFunciones[] = {"r08d0841filas", "r17a1713filas", "r20a2011filas", "r21a2112filas",
                                  "r24b2422filas", "r24d2441filas", "r24d2442filas", "r24d2443filas"};

// Deposits at the end of June 2025. Member SJ000001, branch 1:
//   savings TAH (product rate 2): +10,000.00 on 20/05, -2,500.00 on 10/06,
//     +1,000.00 on 01/07 (after the quarter: not counted): 7,500.00;
//   investment TIN at 9 % from 16/06 to 14/09: 10,000.00 on 16/06;
//   savings TAH in and out (100.00 on 01/04 and 10/04): 0.00, left out;
//   share capital TPS: 500.00 on 02/06 (members' capital, not a deposit:
//     left out).
// Member SJ000003, branch 2: savings TAH 300.00 on 05/05.
TEST_F(RegulatorioFilasTest, R08DepositsByContractAtTheQuarterEnd) {
  SucursalNorte();
  Exec("insert into productop(clave, descripcion, clasificacionproductoid) values ('TPS', 'PRUEBA PARTE SOCIAL', 3)");
  Exec("update cliente set clave = 'SJ000001' where clienteid = " + std::to_string(socio));
  const int tercero = NuevoCliente("LOPEZ", "SJ000003");
  const int ahorro = Contrato(socio, 1, "TAH");
  Mueve(socio, ahorro, "D", "2025-05-20", "TAH", "10000");
  Mueve(socio, ahorro, "R", "2025-06-10", "TAH", "2500");
  Mueve(socio, ahorro, "D", "2025-07-01", "TAH", "1000");
  const int inversion = Contrato(socio, 1, "TIN", "2025-06-16", "2025-09-14", "9");
  Mueve(socio, inversion, "D", "2025-06-16", "TIN", "10000");
  const int cero = Contrato(socio, 1, "TAH");
  Mueve(socio, cero, "D", "2025-04-01", "TAH", "100");
  Mueve(socio, cero, "R", "2025-04-10", "TAH", "100");
  Mueve(socio, Contrato(socio, 1, "TPS"), "D", "2025-06-02", "TPS", "500");
  const int norte = Contrato(tercero, 2, "TAH");
  Mueve(tercero, norte, "D", "2025-05-05", "TAH", "300");

  EXPECT_EQ(Filas("r08d0841filas", 2025, 6),
            (Tabla{{"SJ000001", NoContrato(ahorro), "PRUEBA AHORRO", "20250501", "", "2.000000", "7500.00"},
                  {"SJ000001", NoContrato(inversion), "PRUEBA INVERSION", "20250616", "20250914", "9.000000",
                   "10000.00"},
                  {"SJ000003", NoContrato(norte), "PRUEBA AHORRO", "20250501", "", "2.000000", "300.00"}}));
  // At the end of March nobody held anything yet.
  EXPECT_TRUE(Filas("r08d0841filas", 2025, 3).empty());
}

// The users' dates are kept by the server: created today, deactivated the
// day it is saved inactive (kept while it stays inactive), cleared when
// saved active again; a user written inactive leaves the day it is made.
TEST_F(RegulatorioFilasTest, R17UsersDatesFollowTheActiveFlag) {
  Usuario("T01", 1);
  // Creation day and deactivation day, each as today or not (or null).
  const auto fechas = [&] {
    return Scalar("select (fechaalta = current_date)::text || '|' || coalesce((fechabaja = current_date)::text, "
                  "'null') from usuario where serie = 'T01'");
  };
  EXPECT_EQ(fechas(), "true|null");
  Exec("update usuario set activo = 0 where serie = 'T01'");
  EXPECT_EQ(fechas(), "true|true");
  Fechas("T01", "'2025-01-01'", "'2025-02-01'");
  Exec("update usuario set nombre = 'OTRO', activo = 0 where serie = 'T01'");
  EXPECT_EQ(Scalar("select fechabaja from usuario where serie = 'T01'"), "2025-02-01");
  Exec("update usuario set activo = 1 where serie = 'T01'");
  EXPECT_EQ(Scalar("select fechabaja is null and fechaalta = '2025-01-01' from usuario where serie = 'T01'"), "t");
  Usuario("T02", 1, 0);
  EXPECT_EQ(Scalar("select fechaalta = current_date and fechabaja = current_date from usuario where serie = 'T02'"),
            "t");
}

// June 2025: T01 created 03/06; T02 created in May and deactivated 20/06;
// T03 created 05/06 and deactivated 25/06 (both rows); T04 created 01/07
// and T05 deactivated 31/05 (other months); T06 has no known dates.
TEST_F(RegulatorioFilasTest, R17UsersCreatedOrDeactivatedInTheMonth) {
  SucursalNorte();
  for (const char* s : {"T01", "T02", "T04", "T05", "T06"}) Usuario(s, 1);
  Usuario("T03", 2);
  Fechas("ADM", "'2024-01-01'");
  Fechas("T01", "'2025-06-03'");
  Fechas("T02", "'2025-05-10'", "'2025-06-20'");
  Fechas("T03", "'2025-06-05'", "'2025-06-25'");
  Fechas("T04", "'2025-07-01'");
  Fechas("T05", "'2025-01-01'", "'2025-05-31'");
  Fechas("T06", "null");
  EXPECT_EQ(Filas("r17a1713filas", 2025, 6),
            (Tabla{{"uT01", "USUARIO T01", "MATRIZ", "ALTA", "20250603"},
                  {"uT03", "USUARIO T03", "NORTE", "ALTA", "20250605"},
                  {"uT02", "USUARIO T02", "MATRIZ", "BAJA", "20250620"},
                  {"uT03", "USUARIO T03", "NORTE", "BAJA", "20250625"}}));
  EXPECT_EQ(Filas("r17a1713filas", 2025, 7), (Tabla{{"uT04", "USUARIO T04", "MATRIZ", "ALTA", "20250701"}}));
}

// The books of BooksSql (2024, every branch together) plus a reserve
// title 1390 (credit nature) over its posting account 1390-01, charged
// 200.00 on 28/02 against 5101:
//   end of January:  caja 10,000 - 4,000 = 6,000.00; bancos 4,000.00;
//   end of February: caja 6,000 + 450 - 120 + 2,000 (branch 2) = 8,330.00;
//                    bancos 4,000 - 3,000 = 1,000.00; depositos 2,000.00
//                    (the 15/03 and 16/03 entries never count);
//                    cartera 3,000.00; reserve 200.00, counted once
//                    though both 1390 and 1390-01 start with 1390.
// R20 total: the liquid assets (caja + bancos + inversiones). R21 total:
// cartera (1301 + 1302) + intereses (1303 + 1304) - reserve = 3,000 - 200
// = 2,800.00.
TEST_F(RegulatorioFilasTest, R20AndR21LedgerLinesAtTheMonthEnd) {
  Exec(BooksSql());
  Exec("insert into catalogo(cuenta, acumula, nombre, rubro, naturaleza, tipo, agrupador, ctamayor, nivel) values "
       "('1390', '1', 'ESTIMACION', 0, 1, 0, '105.03', 1, 2), "
       "('1390-01', '1390', 'ESTIMACION CONSUMO', 0, 1, 1, '105.03', 0, 3)");
  Exec("select pg_temp.asiento(1, '2024-02-28', '5101', '1390-01', 200.00)");

  EXPECT_EQ(Filas("r20a2011filas", 2024, 2),
            (Tabla{{"CAJA", "1101", "8330.00"},
                  {"BANCOS", "1102", "1000.00"},
                  {"INVERSIONES EN VALORES", "1200", "0.00"},
                  {"DEPOSITOS DE AHORRO A LA VISTA", "2101", "2000.00"},
                  {"DEPOSITOS A PLAZO", "2102", "0.00"},
                  {"TOTAL ACTIVOS LIQUIDOS", "", "9330.00"}}));
  // February's movements are after January's end.
  const Tabla enero = Filas("r20a2011filas", 2024, 1);
  ASSERT_EQ(enero.size(), 6u);
  EXPECT_EQ(enero[0][2], "6000.00");
  EXPECT_EQ(enero[1][2], "4000.00");
  EXPECT_EQ(enero[3][2], "0.00");
  EXPECT_EQ(enero[5][2], "10000.00");

  EXPECT_EQ(Filas("r21a2112filas", 2024, 2),
            (Tabla{{"CERTIFICADOS DE APORTACION", "3101", "10000.00"},
                  {"RESULTADO DE EJERCICIOS ANTERIORES", "3201", "0.00"},
                  {"CARTERA DE CREDITO", "1301,1302", "3000.00"},
                  {"INTERESES DEVENGADOS POR COBRAR", "1303,1304", "0.00"},
                  {"ESTIMACION PREVENTIVA PARA RIESGOS CREDITICIOS", "1390", "200.00"},
                  {"CARTERA NETA DE ESTIMACION", "", "2800.00"}}));
}

// The quarter April-June 2025, branches MATRIZ (1) and NORTE (2).
//   Members (the template's are made applications): SJ000001 branch 1
//     active since 10/01; SJ000003 branch 2 active since 01/04; SJ000002
//     branch 2 applied 05/07 (after); SJ000004 branch 1 left (status 3).
//     Socios: 1 and 1.
//   Contracts with a balance at 30/06 (savings and fixed-term): branch 1
//     TAH 7,500.00 and TIN 10,000.00; branch 2 TAH 300.00; a social
//     capital contract and one emptied in April are not counted: 2 and 1.
//   Operations of the quarter, each at the branch where it was made,
//     whichever branch holds the contract or the loan: at branch 1
//     deposits 20/05, 16/06 and 01/04 (the social capital's of 02/06 is
//     no deposit), withdrawals 10/06 and 10/04, the deposit of 01/07 is
//     after, a deposit of 12/05 cancelled on 13/05 (neither it nor its
//     opposite line counts): 3 and 2; at branch 2 the deposit into its own
//     contract and one of 25/06 into branch 1's savings: 2 and 0.
//   Loans: A branch 1 delivered 15/01; B branch 2; C branch 1 written off
//     01/05; D branch 1 delivered 10/07 (after): 1 and 1 in the portfolio.
//   Payments: A 31/03 (before), 15/05, 15/06 reversed on 16/06 (neither
//     it nor its reversal counts), 18/06 reversed on 03/07 (it stood at
//     30/06: it counts), 02/07 (after), 20/06 at branch 2's cash desk; B
//     20/04: 2 and 2. A waiver alone of 05/05 and the pay-off of A by its
//     restructure on 10/05 collected no money from the member: no use of
//     a service, not counted.
//   Employees at 30/06: ADM (branch 1, since 2025-01-01); T02 branch 1
//     left 20/06; T03 branch 2 left 01/08 (after: still at work); T04
//     branch 2 created 01/07 (after): 1 and 1.
TEST_F(RegulatorioFilasTest, R24CountsByBranchAtTheQuarterEnd) {
  SucursalNorte();
  Exec("update sucursal set estadoid = 9002, municipioid = 9002, cp = 4510 where sucursalid = 1");
  // The demo's members are applications, and always were.
  Exec("update cliente set estatusclienteid = 1");
  Exec("update clienteestatus set estatusclienteid = 1");
  Exec("insert into productop(clave, descripcion, clasificacionproductoid) values ('TPS', 'PRUEBA PARTE SOCIAL', 3)");
  const auto miembro = [&](int id, int sucursal, int estatus, const std::string& fecha) {
    Exec("update cliente set sucursalid = " + std::to_string(sucursal) + ", estatusclienteid = " +
         std::to_string(estatus) + ", fechasolicitud = '" + fecha + "' where clienteid = " + std::to_string(id));
    // In that status since its application.
    Exec("delete from clienteestatus where clienteid = " + std::to_string(id));
    Exec("insert into clienteestatus(clienteid, estatusclienteid, fecha) values (" + std::to_string(id) + ", " +
         std::to_string(estatus) + ", '" + fecha + "')");
  };
  const int tercero = NuevoCliente("LOPEZ", "SJ000003");
  miembro(socio, 1, 2, "2025-01-10");
  miembro(tercero, 2, 2, "2025-04-01");
  miembro(NuevoCliente("RUIZ", "SJ000002"), 2, 2, "2025-07-05");
  miembro(NuevoCliente("DIAZ", "SJ000004"), 1, 3, "2025-01-10");

  const int ahorro = Contrato(socio, 1, "TAH");
  Mueve(socio, ahorro, "D", "2025-05-20", "TAH", "10000");
  Mueve(socio, ahorro, "R", "2025-06-10", "TAH", "2500");
  Mueve(socio, ahorro, "D", "2025-07-01", "TAH", "1000");
  const int inversion = Contrato(socio, 1, "TIN", "2025-06-16", "2025-09-14", "9");
  Mueve(socio, inversion, "D", "2025-06-16", "TIN", "10000");
  const int cero = Contrato(socio, 1, "TAH");
  Mueve(socio, cero, "D", "2025-04-01", "TAH", "100");
  Mueve(socio, cero, "R", "2025-04-10", "TAH", "100");
  Mueve(socio, Contrato(socio, 1, "TPS"), "D", "2025-06-02", "TPS", "500");
  Mueve(tercero, Contrato(tercero, 2, "TAH"), "D", "2025-05-05", "TAH", "300", 2);
  Mueve(socio, ahorro, "D", "2025-06-25", "TAH", "400", 2);
  const int cancelado = Contrato(socio, 1, "TAH");
  Mueve(socio, cancelado, "D", "2025-05-12", "TAH", "50");
  Exec("insert into movimientoahorro(transaccionid, folioid, tipo, clienteid, contratoid, usuario, fecha, producto, "
       "monto, saldo, reversoid) select utransaccionid(1), m.folioid, 'R', m.clienteid, m.contratoid, 'ADM', "
       "'2025-05-13', m.producto, m.monto, 0, m.movimientoid from movimientoahorro m where m.contratoid = " +
       std::to_string(cancelado));

  const int a = NuevoPrestamo(3);
  const int b = NuevoPrestamo(3);
  Exec("update prestamo set sucursalid = 2 where prestamoid = " + std::to_string(b));
  Exec("update prestamo set fechacastigo = '2025-05-01' where prestamoid = " + std::to_string(NuevoPrestamo(6)));
  NuevoPrestamo(3, "10000", "2025-07-10", "2025-08-10");
  // A payment of 100.00 of capital (an opposite line when `reverso` names
  // the payment it cancels).
  const auto abono = [&](int prestamo, const std::string& fecha, int reverso = 0) {
    return Scalar("insert into abono(prestamoid, fecha, reversoid, capital, total) values (" +
                  std::to_string(prestamo) + ", '" + fecha + "', " + std::to_string(reverso) +
                  ", 100, 100) returning abonoid");
  };
  Exec("insert into abono(prestamoid, fecha, bonificacionnormal, total) values (" + std::to_string(a) +
       ", '2025-05-05', 10, 0)");
  Exec("insert into abono(prestamoid, fecha, tipo, capital, interesnormal, total) values (" + std::to_string(a) +
       ", '2025-05-10', 2, 500, 20, 520)");
  abono(a, "2025-03-31");
  abono(a, "2025-05-15");
  abono(a, "2025-06-16", std::stoi(abono(a, "2025-06-15")));
  abono(a, "2025-07-03", std::stoi(abono(a, "2025-06-18")));
  abono(a, "2025-07-02");
  abono(b, "2025-04-20");
  Exec("insert into abono(prestamoid, fecha, transaccionid, usuario, capital, total) values (" + std::to_string(a) +
       ", '2025-06-20', utransaccionid(2), 'ADM', 100, 100)");

  Exec("update usuario set fechaalta = '2025-01-01'");
  Usuario("T02", 1, 0);
  Fechas("T02", "'2025-01-01'", "'2025-06-20'");
  Usuario("T03", 2, 0);
  Fechas("T03", "'2025-01-01'", "'2025-08-01'");
  Usuario("T04", 2);
  Fechas("T04", "'2025-07-01'");

  EXPECT_EQ(Filas("r24b2422filas", 2025, 6),
            (Tabla{{"SOCIOS ACTIVOS", "2"},
                  {"SUCURSALES", "2"},
                  {"CONTRATOS DE AHORRO CON SALDO", "3"},
                  {"PRESTAMOS EN CARTERA", "2"},
                  {"EMPLEADOS", "2"}}));
  EXPECT_EQ(Filas("r24d2441filas", 2025, 6), (Tabla{{"MATRIZ", "1", "2", "1"}, {"NORTE", "1", "1", "1"}}));
  EXPECT_EQ(Filas("r24d2442filas", 2025, 6), (Tabla{{"MATRIZ", "3", "2", "2"}, {"NORTE", "2", "0", "2"}}));
  EXPECT_EQ(Filas("r24d2443filas", 2025, 6),
            (Tabla{{"MATRIZ", "JALISCO", "GUADALAJARA", "04510"}, {"NORTE", "", "", ""}}));

  // The next quarter: the July movements and loan, the reversal's month.
  EXPECT_EQ(Filas("r24d2442filas", 2025, 9), (Tabla{{"MATRIZ", "1", "0", "1"}, {"NORTE", "0", "0", "0"}}));
  EXPECT_EQ(Filas("r24d2441filas", 2025, 9), (Tabla{{"MATRIZ", "1", "2", "2"}, {"NORTE", "2", "1", "1"}}));
}

// The report functions carry these rows: the SITI record is the key and
// the row's values; the PDF markup holds them under the column titles.
TEST_F(RegulatorioFilasTest, ReportsCarryTheRows) {
  Exec("update sucursal set estadoid = 9002, municipioid = 9002, cp = 4510 where sucursalid = 1");
  EXPECT_EQ(Scalar("select * from r24d2443siti(2025, 6)"), "R24D2443;MATRIZ;JALISCO;GUADALAJARA;04510");
  const std::string markup = Scalar("select * from r24d2443pdf(2025, 6)");
  for (const char* texto : {"MUNICIPIO", "MATRIZ", "JALISCO", "GUADALAJARA", "04510"})
    EXPECT_NE(markup.find(texto), std::string::npos) << texto;
}

// No report has rows for a year or a period out of range, whatever the
// books hold.
TEST_F(RegulatorioFilasTest, OutOfRangePeriodsGiveNoRows) {
  Exec(BooksSql());
  for (const char* f : kFunciones) {
    for (const auto& [ejercicio, periodo] :
         std::initializer_list<std::pair<int, int>>{{1899, 6}, {2101, 6}, {2024, 0}, {2024, 13}, {2024, -3}})
      EXPECT_TRUE(Filas(f, ejercicio, periodo).empty()) << f << " " << ejercicio << "/" << periodo;
  }
}

// What `scripts/run` adds to the demo (db/demo/movimientos): a month ago
// SJ000100 deposited 120,000.00 at MATRIZ and 40,000.00 at the cash desk
// of NORTE, both into her savings AH 900002 of MATRIZ. D2442 of that
// month's quarter counts the NORTE deposit at NORTE (1 and nothing else),
// MATRIZ's deposits are the rest of the quarter's standing deposits into
// savings and fixed-term contracts. Today's quarter: MATRIZ's payments are
// every standing payment of the quarter but three of today's, which
// collected no money: the waivers of 0.00 of IND-01-000002 and
// IND-01-000003, and the pay-off of IND-01-000008 by its restructure (the
// demo loaded on 16/12/2026: 11 payments in the quarter, 8 counted).
class RegulatorioDemoTest : public DbTest {};

TEST_F(RegulatorioDemoTest, TheDepositMadeAtNorteCountsAtNorte) {
  LoadDemoMovements(VESKO_SOURCE_DIR "/db/demo/movimientos");
  EXPECT_EQ(Rows("select c.sucursalid, f.sucursalid from movimientoahorro m join contrato c using (contratoid) "
                 "join folio f using (folioid) where m.monto = 40000 and c.nocontrato = 900002"),
            (Tabla{{"1", "2"}}));
  const std::string mes = "(current_date - interval '1 month')";
  const std::string ejercicio = Scalar("select extract(year from " + mes + ")::int");
  const std::string periodo = Scalar("select (ceil(extract(month from " + mes + ") / 3) * 3)::int");
  const std::string desde = "date_trunc('quarter', " + mes + ")::date";
  const std::string depositos = Scalar(
      "select count(*) from movimientoahorro m join contrato c using (contratoid) join productop p "
      "on p.clave = c.producto where m.tipo = 'D' and m.reversoid = 0 and fproductodeposito(p.clasificacionproductoid) "
      "and m.fecha between " + desde + " and " + desde + " + interval '3 months' - interval '1 day' "
      "and not exists (select 1 from movimientoahorro r where r.reversoid = m.movimientoid)");
  const Tabla d2442 = Rows("select f.valores[1], f.valores[2], f.valores[3], f.valores[4] from r24d2442filas(" +
                           ejercicio + ", " + periodo + ") with ordinality f(valores, n) order by f.n");
  ASSERT_EQ(d2442.size(), 2u);
  EXPECT_EQ(d2442[1], (Row{"NORTE", "1", "0", "0"}));
  EXPECT_EQ(d2442[0][0], "MATRIZ");
  EXPECT_EQ(std::stoi(d2442[0][1]) + 1, std::stoi(depositos));

  const std::string hoy = "date_trunc('quarter', current_date)::date";
  const long long abonos = Count(
      "from abono b where b.reversoid = 0 and b.fecha between " + hoy + " and " + hoy +
      " + interval '3 months' - interval '1 day' and not exists (select 1 from abono r where r.reversoid = b.abonoid)");
  ASSERT_EQ(Rows("select p.noprestamo, b.tipo, b.total = 0 from abono b join prestamo p using (prestamoid) "
                 "where b.fecha = current_date and (b.total = 0 or b.tipo <> 0) order by p.noprestamo"),
            (Tabla{{"IND-01-000002", "0", "t"}, {"IND-01-000003", "0", "t"}, {"IND-01-000008", "2", "f"}}));
  const Tabla trimestre =
      Rows("select f.valores[1], f.valores[4] from r24d2442filas(extract(year from current_date)::int, "
           "(extract(quarter from current_date) * 3)::int) with ordinality f(valores, n) order by f.n");
  EXPECT_EQ(trimestre, (Tabla{{"MATRIZ", std::to_string(abonos - 3)}, {"NORTE", "0"}}));
}

// Only the report wrappers call the row functions: no application user may.
TEST_F(RegulatorioFilasTest, RowFunctionsAreNotPublic) {
  for (const char* f : kFunciones)
    EXPECT_EQ(Scalar(std::string("select has_function_privilege('vesko_usuarios', '") + f +
                     "(integer, integer)', 'execute')"),
              "f")
        << f;
}

}  // namespace
