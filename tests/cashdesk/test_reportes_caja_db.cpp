// The stored functions of the cash-desk reports, on days made by hand: the
// cash cut's three sections agree, the folios by status, the account
// statistics at a date and the cash deposits with their XML file.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "corte_fixture.h"

namespace {

using Table = std::vector<std::vector<std::string>>;

std::string L(const char* utf8) { return ToLatin1(wxString::FromUTF8(utf8)); }

class ReportesCajaDbTest : public CorteFixture {
 protected:
  // A report function's rows with its three filters of the cash cut.
  Table Corte(const std::string& funcion, const std::string& sucursal = "1", const std::string& serie = "ADM",
              const std::string& fecha = "") {
    return Rows("select * from " + funcion + "(" + sucursal + ", '" + (fecha.empty() ? hoy : fecha) + "', '" +
                serie + "')");
  }
};

// ---------------------------------------------------------------- cash cut

// Deposits of 1,000.00 and 250.50, a withdrawal of 300.00 and a folio of
// 700.00 cancelled the same day: the till took the 700.00 and handed it
// back, so 1,250.50 + 700.00 = 1,950.50 in, 300.00 + 700.00 = 1,000.00 out
// and 950.50 in the summary, in the count and in the detail.
TEST_F(ReportesCajaDbTest, TheHandMadeDayAgreesInItsThreeSections) {
  DiaDeMano();
  EXPECT_EQ(Corte("rcortecajaresumen"), (Table{{"TAH", "PRUEBA AHORRO", "1950.50", "1000.00", "950.50"},
                                                 {"", "TOTAL", "1950.50", "1000.00", "950.50"}}));
  // The cancelled deposit's 500 and 200 notes came in and went back out.
  EXPECT_EQ(Corte("rcortecajatabulacion"), (Table{{"BILLETE DE 1000", "1", "1000.00"},
                                                    {"BILLETE DE 500", "0", "0.00"},
                                                    {"BILLETE DE 200", "1", "200.00"},
                                                    {"BILLETE DE 100", "-3", "-300.00"},
                                                    {"BILLETE DE 50", "1", "50.00"},
                                                    {"MONEDA DE 0.50", "1", "0.50"},
                                                    {"TOTAL", "", "950.50"}}));
  const std::string z = "0.00";
  EXPECT_EQ(Corte("rcortecajadetalle"),
            (Table{{"TAH", "SJ009001", "ADM", "1", "", "", "1000.00", z, z, z, z, z, z, "1000.00"},
                   {"TAH", "SJ009001", "ADM", "2", "", "", "250.50", z, z, z, z, z, z, "250.50"},
                   {"TAH", "SJ009001", "ADM", "3", "", "", z, "300.00", z, z, z, z, z, "-300.00"},
                   {"TAH", "SJ009001", "ADM", "4", "", "", "700.00", z, z, z, z, z, z, "700.00"},
                   {"TAH", "SJ009001", "ADM", "4", "", "", z, "700.00", z, z, z, z, z, "-700.00"},
                   {"TAH", "SUB-TOTAL", "", "", "", "", "1950.50", "1000.00", z, z, z, z, z, "950.50"},
                   {"", "TOTAL", "", "", "", "", "1950.50", "1000.00", z, z, z, z, z, "950.50"}}));

  // Every branch and every series give the same day; another branch, series
  // or day nothing at all.
  for (const char* f : {"rcortecajaresumen", "rcortecajatabulacion", "rcortecajadetalle"}) {
    EXPECT_EQ(Corte(f, "0", ""), Corte(f)) << f;
    EXPECT_EQ(Corte(f, "0", " ADM "), Corte(f)) << f;
    EXPECT_TRUE(Corte(f, "2").empty()) << f;
    EXPECT_TRUE(Corte(f, "1", "XYZ").empty()) << f;
    EXPECT_TRUE(Corte(f, "1", "ADM", "2001-01-01").empty()) << f;
  }
}

// A deposit and a loan payment into a bank account, paid by cheque: the
// payment is a type of its own with what it covered, its invoice and the
// transaction's journal entry on both rows.
TEST_F(ReportesCajaDbTest, ALoanPaymentIsATypeOfItsOwnAndABankDepositNamesItsEntry) {
  const int prestamo = PrestamoDeHoy();
  Transaccion t;
  t.Clear();
  EncolaDepositoYPago(prestamo);
  const DepositoBanco banco = AlBanco(1700);
  Registra(t, Cuenta({}, 1700), Cuenta({}), &banco);
  t.Clear();
  const Table pago = Rows("select interesnormal, interesmoratorio, iva, factura from abono");
  ASSERT_EQ(pago.size(), 1u);
  const std::string poliza = Scalar("select tipo || '-' || numero from poliza");
  ASSERT_FALSE(poliza.empty());

  EXPECT_EQ(Corte("rcortecajaresumen"), (Table{{"TAH", "PRUEBA AHORRO", "1500.00", "0.00", "1500.00"},
                                                 {"TSIV", "ABONO PRUEBA SOLO IVA", "200.00", "0.00", "200.00"},
                                                 {"", "TOTAL", "1700.00", "0.00", "1700.00"}}));
  EXPECT_EQ(Corte("rcortecajatabulacion"), (Table{{"CHEQUE", "1", "1700.00"}, {"TOTAL", "", "1700.00"}}));
  const std::string z = "0.00";
  const std::string factura = pago[0][3] == "0" ? "" : pago[0][3];
  EXPECT_EQ(Corte("rcortecajadetalle"),
            (Table{{"TAH", "SJ009001", "ADM", "1", "", poliza, "1500.00", z, z, z, z, z, z, "1500.00"},
                   {"TAH", "SUB-TOTAL", "", "", "", "", "1500.00", z, z, z, z, z, z, "1500.00"},
                   {"TSIV", "SJ009001", "ADM", "1", factura, poliza, "200.00", z, pago[0][0], pago[0][1], pago[0][2],
                    z, z, "200.00"},
                   {"TSIV", "SUB-TOTAL", "", "", "", "", "200.00", z, pago[0][0], pago[0][1], pago[0][2], z, z,
                    "200.00"},
                   {"", "TOTAL", "", "", "", "", "1700.00", z, pago[0][0], pago[0][1], pago[0][2], z, z, "1700.00"}}));
  EXPECT_NE(factura, "");
}

// ---------------------------------------------------------------- folios

TEST_F(ReportesCajaDbTest, FoliosByStatusWithTheirAmountsAndCancellation) {
  DiaDeMano();
  const std::string manana = Scalar("select (current_date + 1)::text");
  auto folios = [&](int estatus, const std::string& serie = "ADM") {
    return Rows("select folio, serie, fecha = current_date, poliza, clave, concepto, monto from rfolios(1, '" + hoy +
                "', '" + manana + "', '" + serie + "', " + std::to_string(estatus) + ")");
  };
  const Table vigentes = {{"1", "ADM", "t", "", "SJ009001", "RECIBO DE CAJA", "1000.00"},
                          {"2", "ADM", "t", "", "SJ009001", "RECIBO DE CAJA", "250.50"},
                          {"3", "ADM", "t", "", "SJ009001", "RECIBO DE CAJA", "-300.00"}};
  const std::vector<std::string> cancelado = {
      "4", "ADM", "t", "", "SJ009001",
      "RECIBO DE CAJA - CANCELADO EL " + Scalar("select to_char(current_date, 'DD/MM/YYYY')") + ": ERROR DE CAPTURA",
      "700.00"};
  Table todos = vigentes;
  todos.push_back(cancelado);
  EXPECT_EQ(folios(1), vigentes);
  EXPECT_EQ(folios(2), (Table{cancelado}));
  for (int estatus : {-1, 0, 3}) EXPECT_EQ(folios(estatus), todos) << estatus;
  EXPECT_EQ(folios(-1, ""), todos);
  EXPECT_TRUE(folios(-1, "XYZ").empty());
  EXPECT_EQ(Count("from rfolios(2, '" + hoy + "', '" + manana + "', 'ADM', 0)"), 0);
  EXPECT_EQ(Count("from rfolios(1, '" + manana + "', '" + hoy + "', 'ADM', 0)"), 0);
}

// ---------------------------------------------------------------- account statistics

// Balances from the movements at each date: a contract that went back to 0
// is not counted; leasing contracts are left out.
TEST_F(ReportesCajaDbTest, AccountStatisticsAtADate) {
  Exec("insert into productop(clave, descripcion, clasificacionproductoid) values ('TAR', 'PRUEBA ARRENDA', 4)");
  const int vacia = NuevoContrato("TAH");
  const int inversion = NuevoContrato("TIN");
  const int arrendamiento = NuevoContrato("TAR");
  auto mueve = [&](const char* funcion, int contrato, const char* producto, const char* fecha, const char* monto) {
    const std::string extra = std::string(funcion) == "fretiro" ? ", 0" : "";
    Scalar(std::string("select saldo from ") + funcion + "(utransaccionid(1), " + std::to_string(socio) + ", 0, " +
           std::to_string(contrato) + ", 'ADM', '" + fecha + "', '" + producto + "', " + monto + ", 0, ''" + extra +
           ")");
  };
  mueve("fdeposito", ahorro, "TAH", "2025-01-10", "1000");
  mueve("fretiro", ahorro, "TAH", "2025-02-01", "400");
  mueve("fdeposito", vacia, "TAH", "2025-01-20", "500");
  mueve("fretiro", vacia, "TAH", "2025-01-25", "500");
  mueve("fdeposito", inversion, "TIN", "2025-03-01", "2000");
  mueve("fdeposito", arrendamiento, "TAR", "2025-01-05", "1066.19");
  auto al = [&](const char* fecha, const char* sucursal = "1") {
    return Rows(std::string("select * from restadistico_ctas(") + sucursal + ", '" + fecha + "')");
  };
  EXPECT_TRUE(al("2025-01-09").empty());
  EXPECT_EQ(al("2025-01-22"), (Table{{"TAH", "PRUEBA AHORRO", "2", "1500.00"}, {"", "TOTAL", "2", "1500.00"}}));
  EXPECT_EQ(al("2025-01-31"), (Table{{"TAH", "PRUEBA AHORRO", "1", "1000.00"}, {"", "TOTAL", "1", "1000.00"}}));
  const Table marzo = {{"TAH", "PRUEBA AHORRO", "1", "600.00"},
                       {"TIN", "PRUEBA INVERSION", "1", "2000.00"},
                       {"", "TOTAL", "2", "2600.00"}};
  EXPECT_EQ(al("2025-03-31"), marzo);
  EXPECT_EQ(al("2025-03-31", "0"), marzo);
  EXPECT_TRUE(al("2025-03-31", "2").empty());
}

// ---------------------------------------------------------------- cash deposits

TEST_F(ReportesCajaDbTest, CashDepositsOfAPeriodAtOrAboveTheMinimumAndTheirXml) {
  Exec(L("update cliente set paterno = 'PEÑA', materno = 'O''HARA & HIJOS', nombre = 'JOSÉ', rfc = 'PEOJ800101AAA', "
         "curp = 'PEOJ800101HDFXXX01', correoelectronico = 'jose@correo.mx', celular = '4491112233', "
         "calle = 'AV. <UNO>', noext = '5', telefonocasa = '' where clienteid = ") +
       std::to_string(socio));
  const int otro = NuevoCliente("ZAPATA", "SJ009002");
  const int suyo = std::stoi(Scalar("select icontrato(1, 'ADM', 'TAH', 0, " + std::to_string(otro) +
                                    ", 'ADM', 0, 0, '2025-01-01', '2025-01-01', 0, 0, 0, '2025-01-01', 0, 0, 0, 1)"));
  // 1,000.00 in cash today and 500.00 of which 200.00 in cash; 300.00 by the
  // other member; a cash deposit of 900.00 cancelled.
  Deposita(1000, Cuenta({{1, 1}}));
  {
    Transaccion t;
    t.Clear();
    Deposito d = Dep(ahorro, 500);
    d.clave.Set("SJ009001");
    AddPendingLine(gCajaDepositos, d);
    Registra(t, Cuenta({{3, 1}}, 300), Cuenta({}));
    t.Clear();
  }
  Cancela(Deposita(900, Cuenta({{2, 1}, {3, 2}})));
  Scalar("select saldo from fdeposito(utransaccionid(1), " + std::to_string(otro) + ", 0, " + std::to_string(suyo) +
         ", 'ADM', current_date, 'TAH', 300, 300, '')");

  auto rep = [&](const char* minimo, const std::string& sucursal = "1") {
    return Rows("select * from rdepositosefectivo(" + sucursal + ", '" + hoy + "', '" + hoy + "', " + minimo + ")");
  };
  const std::vector<std::string> jose = {"SJ009001", L("PEÑA"), L("O'HARA & HIJOS"), L("JOSÉ"), "PEOJ800101AAA",
                                         "PEOJ800101HDFXXX01", Scalar("select direccion from rdepositosefectivo(1, '" +
                                                                      hoy + "', '" + hoy + "', 0) limit 1"),
                                         "4491112233", "jose@correo.mx", "1200.00"};
  ASSERT_EQ(rep("0").size(), 2u);
  EXPECT_EQ(rep("0")[0], jose);
  EXPECT_EQ(rep("0")[1][0], "SJ009002");
  EXPECT_EQ(rep("0")[1][9], "300.00");
  EXPECT_NE(jose[6].find("AV. <UNO> 5"), std::string::npos) << jose[6];
  EXPECT_EQ(rep("1200"), (Table{jose}));
  EXPECT_EQ(rep("1199.995"), (Table{jose}));  // the minimum rounds to cents
  EXPECT_TRUE(rep("1200.01").empty());
  EXPECT_EQ(rep("0", "0").size(), 2u);
  EXPECT_TRUE(rep("0", "2").empty());
  EXPECT_EQ(Count("from rdepositosefectivo(1, '2001-01-01', '2001-12-31', 0)"), 0);

  const std::string xml = Scalar("select * from fdepositosefectivoxml(1, '" + hoy + "', '" + hoy + "', 1000)");
  const std::string cabeza = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<DepositosEfectivo>\n  <Encabezado>\n";
  EXPECT_EQ(xml.substr(0, cabeza.size()), cabeza);
  for (const std::string& parte :
       {std::string("    <Sucursal>MATRIZ</Sucursal>\n"), "    <FechaInicial>" + hoy + "</FechaInicial>\n",
        std::string("    <ImporteMinimo>1000.00</ImporteMinimo>\n    <Registros>1</Registros>\n"
                    "    <Total>1200.00</Total>\n  </Encabezado>\n  <Deposito>\n    <Clave>SJ009001</Clave>\n"),
        L("    <Paterno>PEÑA</Paterno>\n    <Materno>O'HARA &amp; HIJOS</Materno>\n"),
        std::string("AV. &lt;UNO&gt; 5"),
        std::string("    <Importe>1200.00</Importe>\n  </Deposito>\n</DepositosEfectivo>")})
    EXPECT_NE(xml.find(parte), std::string::npos) << parte << "\n" << xml;
  EXPECT_EQ(xml.find("SJ009002"), std::string::npos);
  // No deposits: the file's frame with no record.
  const std::string vacio = Scalar("select * from fdepositosefectivoxml(0, '2001-01-01', '2001-01-31', 0)");
  EXPECT_NE(vacio.find("<Sucursal>CONSOLIDADO</Sucursal>"), std::string::npos) << vacio;
  EXPECT_NE(vacio.find("<Registros>0</Registros>\n    <Total>0.00</Total>\n  </Encabezado>\n</DepositosEfectivo>"),
            std::string::npos)
      << vacio;
}

// ---------------------------------------------------------------- branches

// A folio is of the branch where its transaction was made, whoever's series
// registered it: the head office's deposit of 1,000.00 and one of 400.00
// (two 200 notes) that the same teller, logged in at NORTE, took there for
// the same member of the head office. NORTE's folios, cut and cash
// deposits hold the 400.00 alone, the head office's the 1,000.00 alone,
// the consolidated ones both once: 1,400.00. The receipt is NORTE's.
TEST_F(ReportesCajaDbTest, AFolioIsOfTheBranchWhereItsTransactionWasMade) {
  const std::string norte =
      Scalar("insert into sucursal(nombre, esquema, tasaiva) values ('NORTE', 'norte', 16) returning sucursalid");
  Deposita(1000, Cuenta({{1, 1}}));
  const std::string tr = Scalar("select utransaccionid(" + norte + ")");
  Scalar("select saldo from fdeposito(" + tr + ", " + std::to_string(socio) + ", 0, " + std::to_string(ahorro) +
         ", 'ADM', current_date, 'TAH', 400, 400, '')");
  Exec("select itabulacion(" + norte + ", 3, 2, 200, 400, '', '', '', " + tr + ")");
  const std::vector<std::string> suyo = Rows("select folioid, numero from folio where transaccionid = " + tr).at(0);

  const struct {
    std::string sucursal;
    Table folios;
    std::string monto;
  } casos[] = {{norte, {{suyo[1], "400.00"}}, "400.00"},
               {"1", {{"1", "1000.00"}}, "1000.00"},
               {"0", {{"1", "1000.00"}, {suyo[1], "400.00"}}, "1400.00"}};
  for (const auto& c : casos) {
    EXPECT_EQ(Rows("select folio, monto from rfolios(" + c.sucursal + ", '" + hoy + "', '" + hoy + "', 'ADM', 0)"),
              c.folios)
        << c.sucursal;
    EXPECT_EQ(Scalar("select deposito from rcortecajaresumen(" + c.sucursal + ", '" + hoy +
                     "', 'ADM') where descripcion = 'TOTAL'"),
              c.monto)
        << c.sucursal;
    EXPECT_EQ(Rows("select clave, importe from rdepositosefectivo(" + c.sucursal + ", '" + hoy + "', '" + hoy +
                   "', 0)"),
              (Table{{"SJ009001", c.monto}}))
        << c.sucursal;
  }
  const std::string recibo = Scalar("select * from rfoliot(" + suyo[0] + ", 'ADM', " + suyo[0] + ")");
  EXPECT_EQ(recibo.find("MATRIZ"), std::string::npos) << recibo;
  EXPECT_NE(recibo.find("NORTE"), std::string::npos) << recibo;
}

// ---------------------------------------------------------------- demo

// What `scripts/run` adds to the demo data (db/demo/movimientos) gives
// the cash cut a day: the demo member's deposit of 1,500.00 and withdrawal
// of 350.00 of today, 1,150.00 in the till. Her authorised loan of
// 5,000.00 can be paid into her AA account, as the walk of the README does
// at the cash desk.
TEST_F(ReportesCajaDbTest, TheDemoDayOfTheCashDesk) {
  // The files are UTF-8, as scripts/db sends them.
  Exec("set client_encoding to 'UTF8'");
  for (const char* f :
       {"010_contratos.sql", "020_tesoreria.sql", "030_cobranza.sql", "040_caja.sql", "050_paseo.sql"}) {
    std::ifstream in(std::string(VESKO_SOURCE_DIR "/db/demo/movimientos/") + f, std::ios::binary);
    std::stringstream texto;
    texto << in.rdbuf();
    Exec(texto.str());
  }
  Exec("set client_encoding to 'LATIN1'");
  EXPECT_EQ(Corte("rcortecajaresumen"), (Table{{"AH", "AHORRO A LA VISTA", "1500.00", "350.00", "1150.00"},
                                                 {"", "TOTAL", "1500.00", "350.00", "1150.00"}}));
  const Table cuenta = Corte("rcortecajatabulacion");
  ASSERT_EQ(cuenta.size(), 6u);
  EXPECT_EQ(cuenta.back(), (std::vector<std::string>{"TOTAL", "", "1150.00"}));
  EXPECT_EQ(Corte("rcortecajadetalle").back()[13], "1150.00");

  // The individual loan window lists both walk products (classification 1).
  EXPECT_EQ(Rows("select clave, aplicaiva from productoa where clave in ('PER', 'PIV') and clasificacion = 1 "
                 "and activo = 1 order by clave"),
            (Table{{"PER", "0"}, {"PIV", "1"}}));
  const std::string aa = Scalar("select contratoid from contrato where clienteid = 1 and producto = 'AA'");
  const std::string prestamo = Scalar("select prestamoid from sprestamosxdispersar(1)");
  Scalar("select dispersionid from fdispersacredito(utransaccionid(1), 1, 0, " + aa +
         ", 'ADM', current_date, '00', 0, 0, " + prestamo + ", 5000)");
  EXPECT_EQ(Scalar("select saldo from contrato where contratoid = " + aa), "5000.00");
  EXPECT_EQ(Scalar("select estatus from prestamo where prestamoid = " + prestamo), "3");
}

}  // namespace
