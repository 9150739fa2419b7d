// The companies' credit-bureau files (rburomv5, rburom) and their tape
// files (rburomtxtv5, rburomtxt) at 30/04/2025, against figures worked out
// by hand.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <cmath>

#include "../loan_fixture.h"
#include "../permiso_modulo.h"

namespace {

using Table = std::vector<std::vector<std::string>>;

// The checker connection is LATIN1: the texts below keep to plain letters.
// Three companies in a neighbourhood of their own (postal code 4530, so
// that it shows padded to five digits) and loans of 10,000.00 at 3 % a
// month in six monthly instalments (level payment: instalment 1 capital
// 1545.98, interest 300.00, total 1845.98):
//   M-UNO    PM0001 delivered 15/01/2025, instalment 1 paid on its day, written
//            off 20/04/2025; one guarantor;
//   M-DOS    PM0002 delivered 15/04/2025, first due 15/05/2025; two guarantors;
//   M-TRES   PM0003 delivered 15/01/2025, paid off on 10/04/2025; none;
//   M-VIEJO  PM0003 paid off on 20/03/2025: before April, absent;
//   F-UNO    a person's loan (member 1): absent from the companies' files.
class BuroMoralesTest : public LoanTest {
 protected:
  void SetUp() override {
    LoanTest::SetUp();
    Exec("insert into estado(estadoid, clave, nombre) values (901, 'JAL', 'JALISCO');"
         "insert into municipio(municipioid, estadoid, nombre) values (901, 901, 'Zapopan');"
         "insert into colonia(coloniaid, municipioid, nombre, cp) values (901, 901, 'Ciudad Granja', 4530);"
         "insert into localidad(localidadid, estadoid, municipioid, nombre) values (901, 901, 901, 'Guadalajara')");
    Company(31, "PM0001", "Tornillos del Bajio, S.A. de C.V.", "TBA010203AB1", "entre Pino|Roble");
    Company(32, "PM0002", "Granos Unidos SPR", "GUN990101XY2", "");
    Company(33, "PM0003", "Aceros  del   Norte", "ANO850505KK3", "");
    uno = Loan("M-UNO", 31, "2025-01-15", "2025-02-15");
    dos = Loan("M-DOS", 32, "2025-04-15", "2025-05-15");
    tres = Loan("M-TRES", 33, "2025-01-15", "2025-02-15");
    viejo = Loan("M-VIEJO", 33, "2025-01-15", "2025-02-15");
    Loan("F-UNO", 1, "2025-01-15", "2025-02-15");
    Guarantor(uno, "Jose Luis", "Ramirez", "Soto", "RASJ800101AAA");
    Guarantor(dos, "Ana", "Castro", "Vela", "CAVA750202BBB");
    Guarantor(dos, "Pedro Pablo Juan", "Ortiz", "", "OIPP700303CCC");
    Pay(uno, Fecha(2025, 2, 15), 1845.98);
    Exec("update prestamo set estatus = 6, fechacastigo = '2025-04-20' where prestamoid = " + std::to_string(uno));
    pagoTres = PayOff(tres, "2025-04-10");
    PayOff(viejo, "2025-03-20");
  }

  // A company member of its own: a copy of member 1's file with the company's data.
  void Company(int id, const std::string& clave, const std::string& razon, const std::string& rfc,
               const std::string& entrecalles) {
    Exec("insert into cliente select (jsonb_populate_record(c, jsonb_build_object('clienteid', " + std::to_string(id) +
         ", 'personaid', 2, 'clave', '" + clave + "', 'razonsocial', '" + razon + "', 'rfc', '" + rfc +
         "', 'nombre', '', 'paterno', '', 'materno', '', 'calle', 'Av. Vallarta', 'noext', '" +
         std::to_string(id * 100) + "', 'entrecalles', '" + entrecalles +
         "', 'estadoid', 901, 'municipioid', 901, 'coloniaid', 901, 'localidadid', 901, 'cp', 4530, "
         "'telefonocasa', '3336000" + std::to_string(id) + "', 'conyugeid', null))).* from cliente c where clienteid = 1");
  }
  int Loan(const std::string& numero, int clienteid, const std::string& entrega, const std::string& primerpago) {
    LoanTerms t;
    t.noprestamo = numero;
    t.clienteid = clienteid;
    t.fechaentrega = entrega;
    t.fechaprimerpago = primerpago;
    const int id = DisbursedLoan(t);
    Exec("update prestamo set grupoid = 0 where prestamoid = " + std::to_string(id));
    return id;
  }
  void Guarantor(int prestamoid, const std::string& nombre, const std::string& paterno, const std::string& materno,
                 const std::string& rfc) {
    Exec("insert into aval(prestamoid, nombre, paterno, materno, rfc, calle, noext, entrecalles, coloniaid, "
         "municipioid, estadoid, cp, telefonocasa) values (" + std::to_string(prestamoid) + ", '" + nombre +
         "', '" + paterno + "', '" + materno + "', '" + rfc + "', 'Calle Sol', '7', '', 901, 901, 901, 4530, "
         "'3311112222')");
  }
  // Paid off at the cash desk on the date; what it came to.
  double PayOff(int prestamoid, const std::string& fecha) {
    const double total =
        std::stod(Scalar("select fmontoliquidacion(" + std::to_string(prestamoid) + ", '" + fecha + "')"));
    Pay(prestamoid, Fecha(std::stoi(fecha.substr(0, 4)), std::stoi(fecha.substr(5, 2)), std::stoi(fecha.substr(8, 2))),
        total);
    return total;
  }
  // The records of a tape file, split at its CR LF.
  std::vector<std::string> Records(const std::string& funcion) {
    const std::string texto = Scalar("select texto from " + funcion + "(0, '2025-04-30')");
    std::vector<std::string> out;
    size_t desde = 0;
    for (size_t at; (at = texto.find("\r\n", desde)) != std::string::npos; desde = at + 2)
      out.push_back(texto.substr(desde, at - desde));
    out.push_back(texto.substr(desde));
    return out;
  }
  // The record length of each group of a layout: the sum of its widths.
  std::map<std::string, size_t> Lengths(const std::string& layout) {
    std::map<std::string, size_t> out;
    for (const auto& r : Rows("select grupo, sum(ancho) from burocinta where layout = '" + layout + "' group by grupo"))
      out[r[0]] = std::stoul(r[1]);
    return out;
  }

  int uno = 0, dos = 0, tres = 0, viejo = 0;
  double pagoTres = 0;
};

// The report's rows: one per account and guarantor, the companies only,
// April's accounts only; each group starts with its identifier where the
// layout puts it.
TEST_F(BuroMoralesTest, RowsPerGuarantorAndTheGroupsOfBothLayouts) {
  const Table v5 = Rows("select * from rburomv5(0, '2025-04-30')");
  ASSERT_EQ(v5.size(), 4u);
  // loan number (54) and guarantor's first name (88) by row
  Table cuentas;
  for (const auto& r : v5) {
    ASSERT_EQ(r.size(), 108u);
    cuentas.push_back({r[54], r[88], r[89]});
  }
  EXPECT_EQ(cuentas, (Table{{"M-UNO", "JOSE", "LUIS"},
                            {"M-DOS", "ANA", ""},
                            {"M-DOS", "PEDRO", "PABLO JUAN"},
                            {"M-TRES", "", ""}}));
  struct Layout {
    const char* funcion;
    size_t columnas;
    std::vector<std::pair<size_t, const char*>> grupos;
  } layouts[] = {
      {"rburomv5", 108, {{0, "EM"}, {28, "AC"}, {51, "CR"}, {77, "DE"}, {83, "AV"}, {105, "TS"}}},
      {"rburom", 106, {{0, "EM"}, {28, "AC"}, {51, "CR"}, {76, "DE"}, {81, "AV"}, {103, "TS"}}},
  };
  for (const Layout& l : layouts) {
    SCOPED_TRACE(l.funcion);
    const Table t = Rows(std::string("select * from ") + l.funcion + "(0, '2025-04-30')");
    ASSERT_EQ(t.size(), 4u);
    for (const auto& r : t) {
      ASSERT_EQ(r.size(), l.columnas);
      for (const auto& [col, id] : l.grupos) EXPECT_EQ(r[col], id) << col;
      for (const auto& v : r) EXPECT_EQ(v.find('|'), std::string::npos) << v;
    }
  }
  // The base layout is V5 without columns 76 and 82.
  const Table base = Rows("select * from rburom(0, '2025-04-30')");
  for (size_t i = 0; i < v5.size(); ++i) {
    std::vector<std::string> sin = v5[i];
    sin.erase(sin.begin() + 82);
    sin.erase(sin.begin() + 76);
    EXPECT_EQ(base[i], sin);
  }
  // Another branch has none of them.
  EXPECT_EQ(Count("from rburomv5(2, '2025-04-30')"), 0);
}

// The company, credit, detail and guarantor groups of each account at
// 30/04/2025, in whole pesos:
//   M-UNO   capital 10000 - 1545.98 = 8454.02 -> 8454; instalment 1845.98 ->
//           1846; instalment 2 (15/03) unpaid: 46 days late, first default
//           15/03; written off: remark UP and the whole balance as the loss,
//           the same figure as its detail.
//   M-DOS   nothing due; interest to the day of instalment 1 (15/04 to 15/05,
//           30 days, 15 elapsed): 300.00 * 15 / 30 = 150.00; balance 10000 +
//           150 = 10150.
//   M-TRES  closed on 10/04: remark CC, balances 0, the pay-off as the last
//           payment.
// Term: due date 15/07/2025 - delivery 15/01/2025 = 181 days (M-DOS: 15/10 -
// 15/04 = 183).
TEST_F(BuroMoralesTest, TheAccountsFiguresInWholePesos) {
  const Table t = Rows("select * from rburomv5(0, '2025-04-30')");
  ASSERT_EQ(t.size(), 4u);
  const auto& u = t[0];
  EXPECT_EQ((std::vector<std::string>(u.begin(), u.begin() + 28)),
            (std::vector<std::string>{"EM", "TBA010203AB1", "", "", "TORNILLOS DEL BAJIO, S.A. DE C.V.", "", "", "", "",
                                      "MX", "", "", "", "", "AV. VALLARTA 3100", "ENTRE PINO ROBLE", "CIUDAD GRANJA",
                                      "ZAPOPAN", "GUADALAJARA", "JAL", "04530", "333600031", "", "", "1", "", "MX",
                                      ""}));
  EXPECT_EQ(t[3][4], "ACEROS DEL NORTE");
  // credit 51-76 and detail 77-82
  const std::vector<std::string> creditoUno{"CR", "TBA010203AB1", "1", "M-UNO", "", "20250115", "181", "TNIV",
                                            "10000", "001", "6", "30", "1846", "20250215", "", "", "", "", "",
                                            u[81], "UP", "", "20250315", "8454", "10000", ""};
  EXPECT_EQ((std::vector<std::string>(u.begin() + 51, u.begin() + 77)), creditoUno);
  EXPECT_EQ(u[77], "DE");
  EXPECT_EQ(u[79], "M-UNO");
  EXPECT_EQ(u[80], "46");
  const auto& d = t[1];
  EXPECT_EQ((std::vector<std::string>{d[57], d[70], d[71], d[73], d[74], d[80], d[81], d[82]}),
            (std::vector<std::string>{"183", "", "", "", "10000", "0", "10150", "150"}));
  const auto& c = t[3];
  EXPECT_EQ((std::vector<std::string>{c[64], c[66], c[67], c[70], c[71], c[74], c[80], c[81], c[82]}),
            (std::vector<std::string>{"20250410", std::to_string(std::llround(pagoTres)), "20250410", "", "CC", "0",
                                      "0", "0", "0"}));
  // The guarantor of M-UNO; M-TRES has none: its group is blank but for AV.
  EXPECT_EQ((std::vector<std::string>(u.begin() + 83, u.begin() + 105)),
            (std::vector<std::string>{"AV", "RASJ800101AAA", "", "", "", "JOSE", "LUIS", "RAMIREZ", "SOTO",
                                      "CALLE SOL 7", "", "CIUDAD GRANJA", "ZAPOPAN", "ZAPOPAN", "JAL", "04530",
                                      "3311112222", "", "", "2", "", "MX"}));
  EXPECT_EQ((std::vector<std::string>(c.begin() + 83, c.begin() + 105)),
            (std::vector<std::string>{"AV", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "",
                                      "", ""}));
  // Closing: three companies; each account's balance once, though M-DOS
  // has two rows.
  const long long suma = std::stoll(u[81]) + 10150 + 0;
  for (const auto& r : t)
    EXPECT_EQ((std::vector<std::string>(r.begin() + 105, r.end())),
              (std::vector<std::string>{"TS", "3", std::to_string(suma)}));
}

// The tape files: HD, then per account EM, CR, DE and one AV per guarantor,
// then TS; every record of a group as long as its widths add up to; the
// closing counts and sum as the report's.
TEST_F(BuroMoralesTest, TheTapeFiles) {
  Exec("update buroparametro set claveotorgante = 'MC0001', nombreotorgante = 'Caja|Popular'");
  const Table v5 = Rows("select * from rburomv5(0, '2025-04-30')");
  for (const char* funcion : {"rburomtxtv5", "rburomtxt"}) {
    SCOPED_TRACE(funcion);
    const std::string layout = std::string(funcion) == "rburomtxtv5" ? "V5" : "BASE";
    EXPECT_EQ(Count(std::string("from ") + funcion + "(0, '2025-04-30')"), 1);
    const std::vector<std::string> registros = Records(funcion);
    const std::map<std::string, size_t> largo = Lengths(layout);
    std::string secuencia;
    for (const auto& r : registros) {
      secuencia += r.substr(0, 2) + " ";
      EXPECT_EQ(r.size(), largo.at(r.substr(0, 2))) << r;
      EXPECT_EQ(r.find('|'), std::string::npos) << r;
    }
    EXPECT_EQ(secuencia, "HD EM CR DE AV EM CR DE AV AV EM CR DE TS ");
    EXPECT_EQ(registros[0], "HDMC0001    CAJA POPULAR" + std::string(28, ' ') + "20250430");
    // TS: 2 + companies (7) + accounts (7) + sum (20)
    const std::string& ts = registros.back();
    EXPECT_EQ(std::stoll(ts.substr(2, 7)), std::stoll(v5[0][106]));
    EXPECT_EQ(ts.substr(9, 7), "0000003");
    EXPECT_EQ(std::stoll(ts.substr(16, 20)), std::stoll(v5[0][107]));
    // M-UNO's detail: contract 25 blank-padded, days 5 zero-padded.
    EXPECT_EQ(registros[3].substr(15, 30), "M-UNO" + std::string(20, ' ') + "00046");
  }
  // The base layout's credit record lacks a date (8) and its detail the interest (20).
  EXPECT_EQ(Lengths("V5")["CR"] - Lengths("BASE")["CR"], 8u);
  EXPECT_EQ(Lengths("V5")["DE"] - Lengths("BASE")["DE"], 20u);
  // With no account the file is its header and a closing of zeros.
  const std::vector<std::string> vacio = [&] {
    const std::string texto = Scalar("select texto from rburomtxtv5(2, '2025-04-30')");
    return std::vector<std::string>{texto.substr(0, 2), texto.substr(texto.find("\r\n") + 2)};
  }();
  EXPECT_EQ(vacio[0], "HD");
  EXPECT_EQ(vacio[1], "TS" + std::string(34, '0'));
}

// The four are the companies' bureau module 515: refused without it.
TEST_F(BuroMoralesTest, TheFilesNeedModule515) {
  PGconn* admin = Other();
  ComoAdmin(admin);
  const char* const funciones[] = {"rburomv5", "rburom", "rburomtxtv5", "rburomtxt"};
  for (const char* f : funciones) {
    SCOPED_TRACE(f);
    EXPECT_EQ(EstadoSql(admin, std::string("select * from ") + f + "(0, '2025-04-30')"), "");
  }
  Exec("update permisomodulo set valor = 0 where serie = 'ADM' and moduloid = 515");
  for (const char* f : funciones) {
    SCOPED_TRACE(f);
    EXPECT_EQ(EstadoSql(admin, std::string("select * from ") + f + "(0, '2025-04-30')"), "42501");
  }
}

// The demo's bureau movements: the company's loan with its guarantor in the
// month's companies' file and tape; the person's loan paid off today
// (closed, nothing owed) and the one written off among the persons'
// accounts of the month.
class BuroMoralesDemoTest : public DbTest {};

TEST_F(BuroMoralesDemoTest, TheMonthsFilesListTheDemoLoans) {
  LoadDemoMovements(VESKO_SOURCE_DIR "/db/demo/movimientos");
  EXPECT_EQ(Scalar("select string_agg(em_compania || '/' || av_nombre1 || '/' || av_paterno || '/' || cr_observaciones, "
                   "';') from rburomv5(0, current_date) where em_rfc = 'MAC050817QR4'"),
            "MAQUINARIA AGRICOLA DEL CENTRO S.A. DE C.V./H\xC9" "CTOR/\xC1" "VILA/");
  EXPECT_EQ(Scalar("select string_agg(concat_ws(' ', cl.clave, coalesce((x.fechacierre = current_date)::text, '-'), "
                   "(x.saldoactual = 0)::text, x.castigado::text), ';' order by cl.clave) "
                   "from fburocuentas(0, date_trunc('month', current_date)::date, current_date, false) x "
                   "join cliente cl on cl.clienteid = x.clienteid where cl.clave in ('SJ009200', 'SJ009300')"),
            "SJ009200 true true false;SJ009300 - false true");
  EXPECT_EQ(Scalar("select left(texto, 22) from rburomtxtv5(0, current_date)"), "HDDM00012345CAJA POPUL");
}

}  // namespace
