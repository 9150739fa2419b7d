// The Círculo de Crédito files (rcirculof, rcirculom), the bureau files as
// XML and the persons' Buró files as EXT text, against a person, a company
// and loans made for the test.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "../loan_fixture.h"
#include "../permiso_modulo.h"

namespace {

using Table = std::vector<std::vector<std::string>>;

// Splits a text at its CR LF; the last piece is what follows the last one.
std::vector<std::string> Lines(const std::string& texto) {
  std::vector<std::string> out;
  size_t desde = 0;
  for (size_t at; (at = texto.find("\r\n", desde)) != std::string::npos; desde = at + 2)
    out.push_back(texto.substr(desde, at - desde));
  out.push_back(texto.substr(desde));
  return out;
}

size_t Occurrences(const std::string& texto, const std::string& what) {
  size_t n = 0;
  for (size_t at = texto.find(what); at != std::string::npos; at = texto.find(what, at + what.size())) ++n;
  return n;
}

// The text between the first <tag> and its </tag> after `desde`.
std::string Element(const std::string& texto, const std::string& tag, size_t desde = 0) {
  const size_t a = texto.find("<" + tag + ">", desde);
  if (a == std::string::npos) return "<none>";
  const size_t b = texto.find("</" + tag + ">", a);
  return texto.substr(a + tag.size() + 2, b - a - tag.size() - 2);
}

// The child elements of the one-line element that starts at the start of
// `linea` ("<Cuenta><A>1</A><B></B></Cuenta>" -> {A, 1}, {B, ""}).
std::vector<std::pair<std::string, std::string>> Children(const std::string& linea) {
  std::vector<std::pair<std::string, std::string>> out;
  size_t at = linea.find('>') + 1;
  while (at < linea.size() && linea.compare(at, 2, "</") != 0) {
    const size_t fin = linea.find('>', at);
    const std::string nombre = linea.substr(at + 1, fin - at - 1);
    const size_t cierre = linea.find("</" + nombre + ">", fin);
    if (cierre == std::string::npos) {
      ADD_FAILURE() << nombre << " is not closed in " << linea;
      break;
    }
    out.emplace_back(nombre, linea.substr(fin + 1, cierre - fin - 1));
    at = cierre + nombre.size() + 3;
  }
  return out;
}

// Runs xmllint with `args` on the bytes given, written to a temporary
// file as the window writes them; its exit status and output.
std::pair<int, std::string> XmlLint(const std::string& bytes, const std::string& args) {
  char path[] = "/tmp/circulo-XXXXXX";
  const int fd = mkstemp(path);
  EXPECT_GE(fd, 0);
  close(fd);
  std::ofstream(path, std::ios::binary) << bytes;
  std::string out;
  FILE* p = popen(("xmllint " + args + " " + path + " 2>&1").c_str(), "r");
  char buf[4096];
  for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
  const int status = pclose(p);
  unlink(path);
  return {status, out};
}

// The lender "KK12340001 / CAJA VESKO". Member 1, a person surnamed PEÑA
// (ISO-8859-1 on the checker connection), with an employer, and two loans
// of 10,000.00 at 3 % a month in six monthly instalments from 15/01/2025
// (instalment 1 total 1845.98, first due 15/02/2025); member 2 a company
// "TORRES & HIJOS <SA>" with one such loan and two guarantors. D is
// 01/04/2025:
//   P-AL-DIA  instalments 1 and 2 paid on their days: current;
//   P-TARDE   1,000.00 paid on 01/03/2025: 45 days late;
//   M-UNO     the company's, nothing paid, two guarantors.
class CirculoTest : public LoanTest {
 protected:
  void SetUp() override {
    LoanTest::SetUp();
    Exec("update buroparametro set claveotorgante = 'KK12340001', nombreotorgante = 'Caja Vesko'");
    const std::string empresa = Scalar(
        "insert into empresa(estadoid, municipioid, coloniaid, nombre, calle, noext, cp) "
        "values (1, 1, 1, 'Maquiladora Norte SA', 'Calle 5 de Mayo', '45', 20000) returning empresaid");
    Exec("update cliente set nombre = 'Maria Jose', paterno = 'PE\xD1" "A', materno = 'Lopez', "
         "fechanacimiento = '1980-05-17', rfc = 'PELM800517AB1', curp = 'PELM800517MASXXX09', "
         "dependientes = 2, calle = 'Av. Juarez', noext = '123', coloniaid = 1, municipioid = 1, "
         "localidadid = 1, estadoid = 1, cp = 20000, empresaid = " + empresa + " where clienteid = 1");
    Exec("update cliente set personaid = 2, razonsocial = 'Torres & Hijos <SA>', rfc = 'THI010203AB1', "
         "calle = 'Av. Vallarta', noext = '9', coloniaid = 1, municipioid = 1, localidadid = 1, estadoid = 1 "
         "where clienteid = 2");
    alDia = Loan("P-AL-DIA", 1);
    tarde = Loan("P-TARDE", 1);
    moral = Loan("M-UNO", 2);
    for (const char* aval : {"'Ana', 'Castro', 'CAVA750202BBB'", "'Pedro', 'O''Neil', 'OIPP700303CCC'"})
      Exec("insert into aval(prestamoid, nombre, paterno, rfc, calle, noext, coloniaid, municipioid, estadoid) "
           "values (" + std::to_string(moral) + ", " + aval + ", 'Calle Sol', '7', 1, 1, 1)");
    Pay(alDia, Fecha(2025, 2, 15), 1845.98);
    Pay(alDia, Fecha(2025, 3, 15), 1845.98);
    Pay(tarde, Fecha(2025, 3, 1), 1000.00);
  }

  int Loan(const std::string& numero, int clienteid) {
    LoanTerms t;
    t.noprestamo = numero;
    t.clienteid = clienteid;
    const int id = DisbursedLoan(t);
    Exec("update prestamo set grupoid = 0 where prestamoid = " + std::to_string(id));
    return id;
  }
  Table Report(const std::string& call) { return Rows("select * from " + call); }

  int alDia = 0, tarde = 0, moral = 0;
};

// rcirculof lists rburofv14's accounts in its order, its fields taken from
// the same figures (dates turned to yyyymmdd), with the file's totals on
// every row; rcirculom lists rburomv5's rows, one per account and guarantor.
TEST_F(CirculoTest, TheCirculoFilesReportTheBuroAccounts) {
  const Table v14 = Report("rburofv14(0, '2025-04-01')");
  const Table f = Report("rcirculof(0, '2025-04-01')");
  ASSERT_EQ(v14.size(), 2u);
  ASSERT_EQ(f.size(), v14.size());
  long long actual = 0, vencido = 0;
  for (size_t i = 0; i < f.size(); ++i) {
    ASSERT_EQ(f[i].size(), 92u);
    // {Círculo column, layout 14 column}, both 0-based: account, current,
    // overdue and capital balances, late instalments, last payment amount.
    for (const auto& [c, b] : std::vector<std::pair<int, int>>{{52, 38}, {68, 52}, {70, 54}, {80, 62}, {71, 55},
                                                                 {81, 63}, {6, 3}, {11, 9}})
      EXPECT_EQ(f[i][c], v14[i][b]) << c;
    actual += std::stoll(f[i][68]);
    vencido += std::stoll(f[i][70]);
  }
  // The current account, field by field where Círculo forms its own.
  const auto& r = f[0];
  EXPECT_EQ(r[52], "P-AL-DIA");
  EXPECT_EQ((std::vector<std::string>{r[0], r[1], r[3], r[9], r[10], r[12], r[20], r[23]}),
            (std::vector<std::string>{"KK12340001", "CAJA VESKO", "20250401", "MARIA JOSE", "19800517",
                                      "PELM800517MASXXX09", "2", "PF"}));
  // Opened on 15/01, last paid on 15/03, cut at D; current: 'V'.
  EXPECT_EQ((std::vector<std::string>{r[61], r[62], r[63], r[64], r[65], r[72]}),
            (std::vector<std::string>{"20250115", "20250315", "20250115", "", "20250401", "V"}));
  // 45 days late: MOP 03, first default 15/02/2025.
  EXPECT_EQ(f[1][72], "03");
  EXPECT_EQ(f[1][79], "20250215");
  // Totals: the sums over the file; two names, two addresses, two
  // employers, two accounts; the lender's name again, no return address.
  for (const auto& row : f) {
    EXPECT_EQ((std::vector<std::string>{row[84], row[85], row[86], row[87], row[88], row[89], row[90], row[91]}),
              (std::vector<std::string>{std::to_string(actual), std::to_string(vencido), "2", "2", "2", "2",
                                        "CAJA VESKO", ""}));
  }
  EXPECT_GT(vencido, 0);

  const Table v5 = Report("rburomv5(0, '2025-04-01')");
  const Table m = Report("rcirculom(0, '2025-04-01')");
  ASSERT_EQ(v5.size(), 2u);
  ASSERT_EQ(m.size(), v5.size());
  for (size_t i = 0; i < m.size(); ++i) {
    ASSERT_EQ(m[i].size(), 102u);
    // company RFC and name, loan number, capital balance, days late, the
    // detail's amount, guarantor RFC and surname.
    for (const auto& [c, b] : std::vector<std::pair<int, int>>{{8, 1}, {10, 4}, {56, 54}, {76, 74}, {80, 80},
                                                                 {81, 81}, {82, 84}, {87, 90}})
      EXPECT_EQ(m[i][c], v5[i][b]) << c;
    EXPECT_EQ((std::vector<std::string>{m[i][0], m[i][2], m[i][5], m[i][6]}),
              (std::vector<std::string>{"KK12340001", "CAJA VESKO", "20250401", "202504"}));
  }
  EXPECT_EQ(m[0][10], "TORRES & HIJOS <SA>");
  EXPECT_EQ((std::vector<std::string>{m[0][82], m[1][82]}),
            (std::vector<std::string>{"CAVA750202BBB", "OIPP700303CCC"}));
}

// Every XML document: declared ISO-8859-1 and well-formed for xmllint as
// the window writes it, one account element per row of its report in the
// report's order, the escaped texts, and a closing whose count and sums are
// the rows'. {call, its report, the report's balance columns (0-based)}.
TEST_F(CirculoTest, EveryXmlDocumentIsWellFormedAndAddsUp) {
  struct Caso {
    std::string xml, filas;
    std::vector<int> saldos;
  };
  const std::vector<Caso> casos = {
      {"rcirculofxml(0,'2025-04-01')", "rcirculof(0,'2025-04-01')", {68, 70}},
      {"rcirculomxml(0,'2025-04-01')", "rcirculom(0,'2025-04-01')", {76, 81}},
      {"rburofxml(0,'2025-04-01')", "rburof(0,'2025-04-01')", {52, 54}},
      {"rburofxmlv14(0,'2025-04-01')", "rburofv14(0,'2025-04-01')", {52, 54}},
      {"rburofparcialxml(0,'2025-03-01','2025-03-31')", "rburofparcial(0,'2025-03-01','2025-03-31')", {52, 54}},
      {"rburomxml(0,'2025-04-01')", "rburom(0,'2025-04-01')", {74, 80}},
      {"rburomxmlv5(0,'2025-04-01')", "rburomv5(0,'2025-04-01')", {74, 81}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.xml);
    const Table t = Report(c.xml);
    ASSERT_EQ(t.size(), 1u);
    const std::string xml = t[0][0];
    const Table filas = Report(c.filas);
    ASSERT_FALSE(filas.empty());
    const auto lineas = Lines(xml);
    EXPECT_EQ(lineas.front(), "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>");
    EXPECT_NE(lineas.at(1).find(" ClaveOtorgante=\"KK12340001\" NombreOtorgante=\"CAJA VESKO\" Fecha=\"2025"),
              std::string::npos);
    EXPECT_EQ(lineas.back().substr(0, 2), "</");
    // Header, root, one line per row, closing, end of root.
    ASSERT_EQ(lineas.size(), filas.size() + 4);
    EXPECT_EQ(Occurrences(xml, "<Cuenta>"), filas.size());
    const auto [status, salida] = XmlLint(xml, "--noout");
    EXPECT_EQ(status, 0) << salida;

    // Each row's values in order, as the report gives them, escaped.
    for (size_t i = 0; i < filas.size(); ++i) {
      std::vector<std::string> esperado, leidos;
      for (const auto& v : filas[i]) {
        std::string e;
        for (char ch : v) {
          switch (ch) {
            case '&': e += "&amp;"; break;
            case '<': e += "&lt;"; break;
            case '>': e += "&gt;"; break;
            case '"': e += "&quot;"; break;
            case '\'': e += "&apos;"; break;
            default: e += ch;
          }
        }
        esperado.push_back(e);
      }
      for (const auto& hijo : Children(lineas[i + 2])) leidos.push_back(hijo.second);
      EXPECT_EQ(leidos, esperado) << lineas[i + 2];
    }
    // The closing: the count, then the sums of the balance columns, each
    // named after its column.
    const auto cierre = Children(lineas[lineas.size() - 2]);
    const auto nombres = Children(lineas[2]);
    std::vector<std::pair<std::string, std::string>> sumas = {{"Cuentas", std::to_string(filas.size())}};
    for (int col : c.saldos) {
      long long s = 0;
      for (const auto& r : filas) s += std::stoll(r[col]);
      sumas.emplace_back(nombres.at(col).first, std::to_string(s));
    }
    EXPECT_EQ(cierre, sumas);
  }

  // The declared encoding carries the Ñ: ISO-8859-1 bytes in the text, read
  // back by the parser as the letter (xmllint answers in UTF-8).
  const std::string circulof = Scalar("select texto from rcirculofxml(0,'2025-04-01')");
  EXPECT_NE(circulof.find("<ApellidoPaterno>PE\xD1" "A</ApellidoPaterno>"), std::string::npos);
  EXPECT_NE(circulof.find("<Direcci\xF3n>"), std::string::npos);
  const auto [status, apellido] = XmlLint(circulof, "--xpath 'string((//Cuenta)[1]/ApellidoPaterno)'");
  EXPECT_EQ(status, 0);
  EXPECT_EQ(apellido.substr(0, apellido.find_last_not_of("\n") + 1), "PE\xC3\x91" "A");
  // Header names made element names: "C.P." and "Fecha 1er incumplimiento".
  const std::string burom = Scalar("select texto from rburomxmlv5(0,'2025-04-01')");
  EXPECT_EQ(Element(burom, "Compa\xF1ia"), "TORRES &amp; HIJOS &lt;SA&gt;");
  EXPECT_EQ(Element(burom, "Paterno", burom.find("<RFCAval>")), "CASTRO");
  EXPECT_NE(Scalar("select texto from rcirculomxml(0,'2025-04-01')").find("<Fecha1erincumplimiento>"),
            std::string::npos);
  EXPECT_NE(Scalar("select texto from rburofxmlv14(0,'2025-04-01')").find("<CP>20000</CP>"), std::string::npos);

  // No accounts: the document still stands, with a count and sums of 0.
  const std::string vacio = Scalar("select texto from rcirculofxml(2,'2025-04-01')");
  EXPECT_EQ(XmlLint(vacio, "--noout").first, 0) << vacio;
  EXPECT_NE(vacio.find("<Cierre><Cuentas>0</Cuentas><SaldoActual>0</SaldoActual>"
                       "<SaldoVencido>0</SaldoVencido></Cierre>"),
            std::string::npos);
}

// The persons' EXT files over the month read back as their reports: HD
// dated from the first day of D's month to D, one CR per row of tagged
// fields (tags rising, lengths their values', every non-empty field at its
// place, 66 fields for the base layout and 71 for layout 14), and a TS with
// the count and the sums of fields 53 and 55.
TEST_F(CirculoTest, TheTxtFilesReadBackAsTheirReports) {
  for (const auto& [txt, report, campos] : std::vector<std::tuple<std::string, std::string, int>>{
           {"rburoftxtv14", "rburofv14", 71}, {"rburoftxt", "rburof", 66}}) {
    SCOPED_TRACE(txt);
    const std::string texto = Scalar("select texto from " + txt + "(0, '2025-04-01')");
    const Table cuentas = Report(report + "(0, '2025-04-01')");
    const auto registros = Lines(texto);
    ASSERT_EQ(registros.size(), cuentas.size() + 2);
    EXPECT_EQ(registros.front(), "HD0110KK12340001" "0210CAJA VESKO" "030801042025" "040801042025");
    auto Campos = [](const std::string& r) {
      std::vector<std::pair<int, std::string>> out;
      size_t i = 2;
      while (i + 4 <= r.size()) {
        const int tag = std::stoi(r.substr(i, 2));
        const size_t largo = std::stoul(r.substr(i + 2, 2));
        if (!out.empty()) {
          EXPECT_GT(tag, out.back().first) << r;
        }
        out.emplace_back(tag, r.substr(i + 4, largo));
        i += 4 + largo;
      }
      EXPECT_EQ(i, r.size()) << r;
      return out;
    };
    long long actual = 0, vencido = 0;
    for (size_t i = 0; i < cuentas.size(); ++i) {
      ASSERT_EQ(cuentas[i].size(), static_cast<size_t>(campos));
      std::vector<std::pair<int, std::string>> esperado;
      for (int n = 1; n <= campos; ++n)
        if (!cuentas[i][n - 1].empty()) esperado.emplace_back(n, cuentas[i][n - 1]);
      EXPECT_EQ(registros[i + 1].substr(0, 2), "CR");
      EXPECT_EQ(Campos(registros[i + 1]), esperado);
      actual += std::stoll(cuentas[i][52]);
      vencido += std::stoll(cuentas[i][54]);
    }
    EXPECT_EQ(registros.back().substr(0, 2), "TS");
    EXPECT_EQ(Campos(registros.back()),
              (std::vector<std::pair<int, std::string>>{
                  {1, std::to_string(cuentas.size())}, {2, std::to_string(actual)}, {3, std::to_string(vencido)}}));
  }
  // Layout 14's e-mail (field 71) reaches the EXT only there.
  Exec("update cliente set correoelectronico = 'm.pena@correo.mx' where clienteid = 1");
  EXPECT_NE(Scalar("select texto from rburoftxtv14(0, '2025-04-01')").find("7116m.pena@correo.mx"), std::string::npos);
  EXPECT_EQ(Scalar("select texto from rburoftxt(0, '2025-04-01')").find("m.pena@correo.mx"), std::string::npos);
}

// Each function is its module's: the demo's admin reads it with the module
// and is refused (42501) without it; the shared helpers are for them alone.
TEST_F(CirculoTest, EveryFileNeedsItsModule) {
  const std::vector<std::pair<int, std::vector<std::string>>> modulos = {
      {504, {"rcirculof(0,'2025-04-01')", "rcirculofxml(0,'2025-04-01')"}},
      {519, {"rcirculom(0,'2025-04-01')", "rcirculomxml(0,'2025-04-01')"}},
      {514, {"rburofxml(0,'2025-04-01')", "rburofxmlv14(0,'2025-04-01')",
             "rburofparcialxml(0,'2025-03-01','2025-03-31')", "rburoftxt(0,'2025-04-01')",
             "rburoftxtv14(0,'2025-04-01')"}},
      {515, {"rburomxml(0,'2025-04-01')", "rburomxmlv5(0,'2025-04-01')"}},
  };
  PGconn* admin = Other();
  ComoAdmin(admin);
  for (const auto& [modulo, llamadas] : modulos) {
    SCOPED_TRACE(modulo);
    for (const auto& sql : llamadas) EXPECT_EQ(EstadoSql(admin, "select * from " + sql), "") << sql;
    const std::string donde = " where serie = 'ADM' and moduloid = " + std::to_string(modulo);
    const std::string valor = Scalar("select valor from permisomodulo" + donde);
    Exec("update permisomodulo set valor = 0" + donde);
    for (const auto& sql : llamadas) EXPECT_EQ(EstadoSql(admin, "select * from " + sql), "42501") << sql;
    Exec("update permisomodulo set valor = " + valor + donde);
  }
  for (const char* sql : {"select fburoxml('X', current_date, 'A', '[]', '{}')", "select fburoxmltexto('a')",
                          "select fburoxmlnombre('a')", "select fcirculofecha('01012025')",
                          "select fburoext(current_date, current_date, '[]', 66)"})
    EXPECT_EQ(EstadoSql(admin, sql), "42501") << sql;
}

}  // namespace
