// The PATMIR programme's report (rpatmir) and its layout file
// (rpatmirlayout) in the database: who is reported, the holdings and the
// loan balance worked by hand, the "," file's quoting and lines, and the
// permission both need.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../permiso_modulo.h"
#include "../loan_fixture.h"

namespace {

using Table = std::vector<std::vector<std::string>>;

// The fields of one line of a "," file read by RFC 4180: a field between
// double quotes may hold commas and doubled quotes.
std::vector<std::string> Campos(const std::string& linea) {
  std::vector<std::string> out(1);
  bool entre = false;
  for (size_t i = 0; i < linea.size(); ++i) {
    const char c = linea[i];
    if (entre) {
      if (c == '"' && i + 1 < linea.size() && linea[i + 1] == '"') {
        out.back() += '"';
        ++i;
      } else if (c == '"') {
        entre = false;
      } else {
        out.back() += c;
      }
    } else if (c == '"') {
      entre = true;
    } else if (c == ',') {
      out.emplace_back();
    } else {
      out.back() += c;
    }
  }
  return out;
}

std::vector<std::string> Lineas(const std::string& texto) {
  std::vector<std::string> out;
  size_t inicio = 0;
  for (size_t p; (p = texto.find("\r\n", inicio)) != std::string::npos; inicio = p + 2)
    out.push_back(texto.substr(inicio, p - inicio));
  out.push_back(texto.substr(inicio));
  return out;
}

const char kEncabezadoLayout[] =
    "CVE_SACPYC,CVE_PA,ID_SOCIO,NUM_IDE,APE_NOM,FEC_NAC,SEXO,FEC_INS,IND,POBOX,DIR_NOM,CVE_LOC,NOM_LOC,CVE_MUN,"
    "NOM_MUN,CVE_EST,NUM_EST,CAP_REQ,CAP_ACU,SLD_AV,SLD_DPF,SLD_CRT,SLD_REG,FEC_INI_CRE,FEC_VEN_CRE,MTO_CRE,"
    "FEC_REM_NAC,SLD_REM_NAC,FEC_REM_INT,SLD_REM_INT,FEC_INI_SEG_VIDA,FEC_VEN_SEG_VIDA,SUM_ASEG,"
    "VAL_PRIMA_SEG_VIDA,FEC_INI_OTROS_SEG,FEC_VEN_OTROS_SEG,SUM_ASEG_OTROS_SEG,VAL_PRIMA_OTROS_ASEG,REG_SERV,"
    "FEC_COR,TIP_TEC";

// Members, their registration days, promoters and holdings (the share
// product PS requires 500.00):
//   PT0001 "PÉREZ, JUAN" (paterno "PÉREZ,", no materno), a man, registered
//          10/02/2025, promoter ABC; share capital 300.00 (10/02) + 200.00
//          (20/02) = 500.00 at 01/03, the 100.00 of 10/03 comes after:
//          complete. Savings on demand 800.00, a fixed-term deposit 2,000.00.
//          A loan of 10,000.00 delivered 15/01/2025, six monthly instalments
//          from 15/02, the first paid on its day (capital 1,545.98): balance
//          10,000.00 - 1,545.98 = 8,454.02 at 01/03.
//   PT0002 "LUNA SOTO ROSA", a woman, registered 20/02/2025, promoter XYZ;
//          share capital 200.00: incomplete; no loan. Lives on CALLE "A".
//   PT0003 registered 05/03/2025 (after the range), promoter ABC, share
//          capital 500.00.
// Every other member was registered in 2000.
class PatmirTest : public LoanTest {
 protected:
  void SetUp() override {
    LoanTest::SetUp();
    Exec("update cliente set fechaalta = '2000-01-01 12:00'");
    Exec("update productop set montoinicial = 0 where clasificacionproductoid = 3");
    Exec("update productop set montoinicial = 500 where clave = 'PS'");
    Exec("update parametropatmir set clavesacpyc = '29001', clavepa = 'PA-7'");
    Socio(1, "PT0001", "JUAN", "P\xC9REZ,", "", 0, "2025-02-10", "ABC", "CALLE SOL");
    Socio(2, "PT0002", "ROSA", "LUNA", "SOTO", 1, "2025-02-20", "XYZ", "CALLE \"A\"");
    tercero_ = std::stoi(Scalar("select min(clienteid) from cliente where clienteid > 2"));
    Socio(tercero_, "PT0003", "EVA", "MORA", "DIAZ", 1, "2025-03-05", "ABC", "CALLE LUNA");
    folio_ = Scalar("insert into folio(serie, numero, tipo, transaccionid, fecha) "
                    "values ('TST', 9001, 2, 9001, '2025-01-01') returning folioid");
    Contrato(1, "PS", {{"2025-02-10", "300", "300"}, {"2025-02-20", "200", "500"}, {"2025-03-10", "100", "600"}});
    Contrato(1, "AH", {{"2025-02-10", "800", "800"}});
    Contrato(1, "IN", {{"2025-02-11", "2000", "2000"}});
    Contrato(2, "PS", {{"2025-02-20", "200", "200"}});
    Contrato(tercero_, "PS", {{"2025-03-05", "500", "500"}});
    LoanTerms t;
    t.clienteid = 1;
    t.noprestamo = "P-1";
    const int prestamo = DisbursedLoan(t);
    Pay(prestamo, Fecha(2025, 2, 15), 1845.98);
  }

  void Socio(int id, const std::string& clave, const std::string& nombre, const std::string& paterno,
             const std::string& materno, int sexo, const std::string& alta, const std::string& promotor,
             const std::string& calle) {
    Exec("update cliente set clave = '" + clave + "', nombre = '" + nombre + "', paterno = '" + paterno +
         "', materno = '" + materno + "', personaid = 1, sexo = " + std::to_string(sexo) +
         ", fechaalta = '" + alta + " 12:00', promotor = '" + promotor + "', calle = '" + calle +
         "', noext = '12', noint = '', curp = 'CURP" + clave + "', fechanacimiento = '1980-03-02', sucursalid = 1 "
         "where clienteid = " + std::to_string(id));
  }

  // A contract of member `cliente` with deposits (date, amount, balance after it).
  void Contrato(int cliente, const std::string& producto,
                const std::vector<std::tuple<std::string, std::string, std::string>>& movimientos) {
    const std::string id = Scalar(
        "insert into contrato(sucursalid, producto, clienteid, nocontrato, fechacontrato, fechavencimiento, "
        "fechaultimopago, estatuscontratoid) values (1, '" + producto + "', " + std::to_string(cliente) +
        ", 990000 + (select count(*) from contrato), '2025-01-01', '2025-01-01', '2025-01-01', 1) "
        "returning contratoid");
    for (const auto& [fecha, monto, saldo] : movimientos)
      Exec("insert into movimientoahorro(transaccionid, folioid, tipo, clienteid, contratoid, usuario, fecha, "
           "producto, monto, saldo) values (9001, " + folio_ + ", 'D', " + std::to_string(cliente) + ", " + id +
           ", 'ADM', '" + fecha + "', '" + producto + "', " + monto + ", " + saldo + ")");
  }

  Table Patmir(const std::string& argumentos) { return Rows("select * from rpatmir(" + argumentos + ")"); }
  std::string Layout(const std::string& argumentos) {
    return Scalar("select texto from rpatmirlayout(" + argumentos + ")");
  }

  std::string folio_;
  int tercero_ = 0;
};

TEST_F(PatmirTest, AMemberCarriesItsKeysIdentityHoldingsAndLoanAtTheEndDate) {
  const Table filas = Patmir("0, '2025-01-01', '2025-03-01', '', '', '', 0");
  ASSERT_EQ(filas.size(), 2u);
  const std::vector<std::string> juan = filas[0];
  ASSERT_EQ(juan.size(), 42u);
  const std::vector<std::string> esperado = {
      "29001", "PA-7", "PT0001", "CURPPT0001", "P\xC9REZ, JUAN", "1980-03-02", "H", "2025-02-10", ""};
  EXPECT_EQ(std::vector<std::string>(juan.begin(), juan.begin() + 9), esperado);
  EXPECT_EQ(juan[10].rfind("CALLE SOL 12", 0), 0u) << juan[10];
  // CAP_REQ, CAP_ACU, SLD_AV, SLD_DPF, SLD_CRT, SLD_REG, FEC_INI_CRE,
  // FEC_VEN_CRE (the sixth instalment, 15/07/2025), MTO_CRE.
  EXPECT_EQ(std::vector<std::string>(juan.begin() + 17, juan.begin() + 26),
            (std::vector<std::string>{"500.00", "500.00", "800.00", "2000.00", "8454.02", "", "2025-01-15",
                                      "2025-07-15", "10000.00"}));
  for (int c = 26; c < 39; ++c) EXPECT_EQ(juan[c], "") << "column " << c + 1 << " is kept by no one";
  EXPECT_EQ(juan[39], "2025-03-01");
  EXPECT_EQ(juan[41], "ABC");

  const std::vector<std::string> rosa = filas[1];
  EXPECT_EQ(rosa[4], "LUNA SOTO ROSA");
  EXPECT_EQ(rosa[6], "M");
  EXPECT_EQ(std::vector<std::string>(rosa.begin() + 17, rosa.begin() + 26),
            (std::vector<std::string>{"500.00", "200.00", "0.00", "0.00", "0.00", "", "", "", ""}));

  // A day before the 100.00 of 10/03 and after it: PT0001's share capital
  // is 500.00 and then 600.00; PT0003, registered 05/03, joins.
  const Table marzo = Patmir("0, '2025-01-01', '2025-03-10', '', '', '', 0");
  ASSERT_EQ(marzo.size(), 3u);
  EXPECT_EQ(marzo[0][18], "600.00");
  EXPECT_EQ(marzo[2][2], "PT0003");
}

TEST_F(PatmirTest, TheFiltersNarrowTheMembersReported) {
  struct Caso {
    const char* argumentos;
    std::vector<std::string> claves;
  };
  const Caso casos[] = {
      {"0, '2025-01-01', '2025-03-31', '', '', '', 0", {"PT0001", "PT0002", "PT0003"}},
      {"1, '2025-01-01', '2025-03-31', '', '', '<TODOS>', 0", {"PT0001", "PT0002", "PT0003"}},
      {"2, '2025-01-01', '2025-03-31', '', '', '', 0", {}},                       // another branch
      {"0, '2025-02-11', '2025-03-04', '', '', '', 0", {"PT0002"}},              // registration days
      {"0, '2025-03-31', '2025-01-01', '', '', '', 0", {}},                      // a range backwards
      {"0, '2025-01-01', '2025-03-31', 'pt0002', '', '', 0", {"PT0002", "PT0003"}},  // keys in small letters
      {"0, '2025-01-01', '2025-03-31', '', 'PT0002', '', 0", {"PT0001", "PT0002"}},
      {"0, '2025-01-01', '2025-03-31', 'PT0002', 'PT0002', '', 0", {"PT0002"}},
      {"0, '2025-01-01', '2025-03-31', 'O''B', 'PT0001', '', 0", {"PT0001"}},  // a key holding a quote
      {"0, '2025-01-01', '2025-03-31', '', '', 'ABC', 0", {"PT0001", "PT0003"}},
      {"0, '2025-01-01', '2025-03-31', '', '', 'XYZ', 0", {"PT0002"}},
      // Graduated: share capital at the end date >= 500.00.
      {"0, '2025-01-01', '2025-03-31', '', '', '', 1", {"PT0001", "PT0003"}},
      {"0, '2025-01-01', '2025-03-04', '', '', '', 1", {"PT0001"}},
      {"0, '2025-01-01', '2025-02-19', '', '', '', 1", {}},  // PT0001 held 300.00 then
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.argumentos);
    std::vector<std::string> claves;
    for (const auto& fila : Patmir(c.argumentos)) claves.push_back(fila[2]);
    EXPECT_EQ(claves, c.claves);
  }
  // A share product that requires nothing: whoever has paid something in is
  // complete.
  Exec("update productop set montoinicial = 0 where clave = 'PS'");
  EXPECT_EQ(Patmir("0, '2025-01-01', '2025-03-04', '', '', '', 1").size(), 2u);
}

TEST_F(PatmirTest, TheLayoutQuotesFieldsAndLeavesThePromoterOut) {
  const std::string texto = Layout("0, '2025-01-01', '2025-03-01', '', '', '', 0");
  const std::vector<std::string> lineas = Lineas(texto);
  ASSERT_EQ(lineas.size(), 3u) << "the header and two members, CR LF between them and none after the last";
  EXPECT_EQ(lineas[0], kEncabezadoLayout);
  EXPECT_NE(lineas[1].find(",\"P\xC9REZ, JUAN\","), std::string::npos) << lineas[1];
  EXPECT_NE(lineas[2].find(",\"CALLE \"\"A\"\" 12"), std::string::npos) << lineas[2];
  const Table filas = Patmir("0, '2025-01-01', '2025-03-01', '', '', '', 0");
  for (size_t i = 0; i < filas.size(); ++i) {
    const std::vector<std::string> campos = Campos(lineas[i + 1]);
    EXPECT_EQ(campos, std::vector<std::string>(filas[i].begin(), filas[i].begin() + 41)) << lineas[i + 1];
  }
  EXPECT_EQ(Campos(lineas[0]).size(), 41u);
  EXPECT_EQ(Layout("0, '2030-01-01', '2030-03-01', '', '', '', 0"), "") << "no members, no text";
}

// Both are module 513's: an application user is refused without it.
TEST_F(PatmirTest, TheReportAndItsLayoutNeedModule513) {
  PGconn* admin = Other();
  ComoAdmin(admin);
  const char* const llamadas[] = {"select * from rpatmir(0, '2025-01-01', '2025-03-01', '', '', '', 0)",
                                  "select * from rpatmirlayout(0, '2025-01-01', '2025-03-01', '', '', '', 0)"};
  for (const char* l : llamadas) EXPECT_EQ(EstadoSql(admin, l), "") << l;
  Exec("update permisomodulo set valor = 0 where serie = 'ADM' and moduloid = 513");
  for (const char* l : llamadas) EXPECT_EQ(EstadoSql(admin, l), "42501") << l;
}

}  // namespace

namespace {

// What `scripts/run` adds to the demo (db/demo/movimientos): three members
// registered this month, one with its share paid in full, and one whose
// name carries a comma that the layout quotes.
class PatmirDemoTest : public DbTest {};

TEST_F(PatmirDemoTest, TheDemoRegistersMembersThisMonth) {
  LoadDemoMovements(VESKO_SOURCE_DIR "/db/demo/movimientos");
  const std::string mes = "0, date_trunc('month', current_date)::date, current_date, 'SJ0097', 'SJ0098', '', ";
  EXPECT_EQ(Scalar("select string_agg(id_socio || ':' || cap_acu, ',' order by id_socio) from rpatmir(" + mes + "0)"),
            "SJ009710:500.00,SJ009720:200.00,SJ009730:0.00");
  EXPECT_EQ(Scalar("select string_agg(id_socio, ',') from rpatmir(" + mes + "1)"), "SJ009710");
  EXPECT_NE(Scalar("select texto from rpatmirlayout(" + mes + "0)").find(",\"P\xC9REZ, JUAN\","), std::string::npos);
}

}  // namespace
