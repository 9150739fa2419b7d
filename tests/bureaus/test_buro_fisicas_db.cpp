// The persons' credit-bureau files: layouts 14, 13 and base, the partial
// file and its EXT text, against a member and loans made for the test.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../loan_fixture.h"
#include "../permiso_modulo.h"

namespace {

using Table = std::vector<std::vector<std::string>>;

// The lender "KK12340001 / CAJA VESKO"; member SJ000100 a person with an
// employer and a whole address ("|" inside her street); member 2 a company.
// Level-payment loans of 10,000.00 at 3 % a month in six monthly
// instalments from 15/01/2025, first due 15/02/2025:
//   1  15/02/2025  capital 1545.98  interest 300.00  (IVA 48.00 with IVA)
//   2  15/03/2025          1592.36           253.62  (40.58)
//   3  15/04/2025          1640.13           205.85
// The report date D is 01/04/2025 (its month starts that day):
//   alDia    P-AL-DIA   TNIV, instalments 1 and 2 paid on their days: current
//   tarde    P-TARDE    TIVA, 1,000.00 paid on 01/03/2025: 45 days late
//   cierre   P-CIERRE   TNIV, paid off on 01/04/2025 (D's month)
//   anterior P-ANTERIOR TNIV, paid off on 20/03/2025 (the month before)
//   castigo  P-CASTIGO  TNIV, nothing paid, written off on 20/03/2025
//   moral    P-MORAL    TNIV of the company, nothing paid
class BuroFisicasTest : public LoanTest {
 protected:
  void SetUp() override {
    LoanTest::SetUp();
    Exec("update buroparametro set claveotorgante = 'KK12340001', nombreotorgante = 'Caja Vesko'");
    const std::string empresa = Scalar(
        "insert into empresa(estadoid, municipioid, coloniaid, nombre, calle, noext, entrecalles, cp) "
        "values (1, 1, 1, 'Maquiladora Norte SA', 'Calle 5 de Mayo', '45', 'Nieto y Allende', 20000) "
        "returning empresaid");
    // A monthly income of 8,500.50: half a peso rounds up to 8501.
    Exec("update cliente set nombre = 'Juan  carlos Antonio', paterno = 'Perez', materno = 'Lopez', "
         "fechanacimiento = '1980-05-17', rfc = 'PELJ800517AB1', nacionalidadid = 1, estadocivilid = 2, "
         "sexo = 0, calle = 'Av. Juarez|Norte', noext = '123', noint = 'B', entrecalles = 'Madero y Hidalgo', "
         "coloniaid = 1, municipioid = 1, localidadid = 1, estadoid = 1, cp = 1020, "
         "telefonocasa = '(449) 123-4567', telefonotrabajo = '449 987 6543', ocupacionid = 6, "
         "ingresomensual = 8500.50, correoelectronico = ' Juan.Perez@Correo.mx ', empresaid = " +
         empresa + " where clienteid = 1");
    Exec("update cliente set personaid = 2, razonsocial = 'EMPRESA SA' where clienteid = 2");

    alDia = Loan("P-AL-DIA", "TNIV");
    tarde = Loan("P-TARDE", "TIVA");
    cierre = Loan("P-CIERRE", "TNIV");
    anterior = Loan("P-ANTERIOR", "TNIV");
    castigo = Loan("P-CASTIGO", "TNIV");
    moral = Loan("P-MORAL", "TNIV", 2);

    Pay(alDia, Fecha(2025, 2, 15), 1845.98);
    Pay(alDia, Fecha(2025, 3, 15), 1845.98);
    Pay(tarde, Fecha(2025, 3, 1), 1000.00);
    PayOff(anterior, "2025-03-20");
    PayOff(cierre, "2025-04-01");
    Exec("update prestamo set estatus = 6, fechacastigo = '2025-03-20' where prestamoid = " +
         std::to_string(castigo));
  }

  // An individual loan (the bureau files leave group loans out).
  int Loan(const std::string& numero, const std::string& producto, int clienteid = 1) {
    LoanTerms t;
    t.producto = producto;
    t.noprestamo = numero;
    t.clienteid = clienteid;
    const int id = DisbursedLoan(t);
    Exec("update prestamo set grupoid = 0 where prestamoid = " + std::to_string(id));
    return id;
  }
  void PayOff(int prestamoid, const std::string& fecha) {
    const std::string id = std::to_string(prestamoid);
    Pay(prestamoid, Fecha(std::stoi(fecha.substr(0, 4)), std::stoi(fecha.substr(5, 2)), std::stoi(fecha.substr(8))),
        std::stod(Scalar("select fmontoliquidacion(" + id + ", '" + fecha + "')")));
    ASSERT_EQ(Scalar("select estatus || ' ' || fechaliquidacion from prestamo where prestamoid = " + id),
              "4 " + fecha);
  }
  Table Report(const std::string& call) { return Rows("select * from " + call); }
  // The rows of a report by their account number (field `cuenta`, 1-based).
  static const std::vector<std::string>& Account(const Table& t, size_t cuenta, const std::string& numero) {
    for (const auto& r : t)
      if (r.at(cuenta - 1) == numero) return r;
    ADD_FAILURE() << numero << " is not in the report";
    static const std::vector<std::string> none(80);
    return none;
  }

  int alDia = 0, tarde = 0, cierre = 0, anterior = 0, castigo = 0, moral = 0;
};

// The 71 fields of the current loan, every one written out. At D:
//   capital balance 10000 - 1545.98 - 1592.36 = 6861.66 -> 6862;
//   interest to the day of instalment 3 (15/03 to 15/04, 31 days, 17
//   elapsed): 205.85 * 17 / 31 = 112.8855 -> 112.89 -> 113;
//   everything owed 6861.66 + 112.89 = 6974.55 -> 6975;
//   one instalment 1545.98 + 300.00 = 1845.98 -> 1846, the last payment too;
//   monthly income 8500.50 -> 8501 (half up).
TEST_F(BuroFisicasTest, Layout14FormsEveryFieldOfAnAccount) {
  const Table t = Report("rburofv14(0, '2025-04-01')");
  ASSERT_FALSE(t.empty());
  EXPECT_EQ(t[0].size(), 71u);
  const std::vector<std::string> esperado = {
      "KK12340001", "CAJA VESKO", "01042025", "PEREZ", "LOPEZ", "", "JUAN", "CARLOS ANTONIO", "17051980",
      "PELJ800517AB1", "", "MX", "C", "M", "", "",
      // 17-25: the street's "|" is a blank; the postal code five digits; the phone digits only.
      "AV. JUAREZ NORTE 123 INT B", "MADERO Y HIDALGO", "ZONA CENTRO", "AGUASCALIENTES", "AGUASCALIENTES",
      "AS", "01020", "4491234567", "MX",
      // 26-36: the employer.
      "MAQUILADORA NORTE SA", "CALLE 5 DE MAYO 45", "NIETO Y ALLENDE", "ZONA CENTRO", "AGUASCALIENTES",
      "AGUASCALIENTES", "AS", "20000", "4499876543", "8501", "MX",
      // 37-51: the account.
      "KK12340001", "CAJA VESKO", "P-AL-DIA", "I", "I", "PL", "MX", "6", "M", "15012025", "1846", "15032025",
      "15012025", "", "01042025",
      // 52-71: its position.
      "10000", "6975", "", "0", "0", "01", "", "", "", "", "", "6862", "1846", "6", "10000", "", "113", "01",
      "0", "Juan.Perez@Correo.mx"};
  EXPECT_EQ(Account(t, 39, "P-AL-DIA"), esperado);
}

// Which accounts, their payment manner, closing and observation. At D:
//   P-TARDE (45 days late since 15/02): capital 9572.22 -> 9572; the late
//     instalments owe 3321.98 -> 3322; everything owed 9572.22 + interest
//     253.62 + default 123.47 + IVA 84.33 + fee 150.00 + interest to the day
//     112.89 = 10296.53 -> 10297; interest 253.62 + 112.89 = 366.51 -> 367;
//     one instalment 1545.98 + 300.00 + 48.00 = 1893.98 -> 1894.
//   P-CIERRE: paid off on D, closed with nothing owed.
//   P-ANTERIOR (paid off the month before) and the company's P-MORAL: absent.
TEST_F(BuroFisicasTest, TheAccountsAndWhereEachStood) {
  const Table t = Report("rburofv14(0, '2025-04-01')");
  std::vector<std::string> cuentas;
  for (const auto& r : t) cuentas.push_back(r[38]);
  EXPECT_EQ(cuentas, (std::vector<std::string>{"P-AL-DIA", "P-TARDE", "P-CIERRE", "P-CASTIGO"}));

  // Fields 47 48 50 53 55 56 57 58 62 63 64 68 70 of each account.
  auto Campos = [&](const std::string& numero) {
    const auto& r = Account(t, 39, numero);
    std::vector<std::string> out;
    for (int n : {47, 48, 50, 53, 55, 56, 57, 58, 62, 63, 64, 68, 70}) out.push_back(r.at(n - 1));
    return out;
  };
  EXPECT_EQ(Campos("P-TARDE"), (std::vector<std::string>{"1894", "01032025", "", "10297", "3322", "2", "03", "",
                                                         "15022025", "9572", "1000", "367", "45"}));
  const auto cerrada = Campos("P-CIERRE");
  EXPECT_EQ(cerrada[0], "0");
  EXPECT_EQ(cerrada[1], "01042025");
  EXPECT_EQ(cerrada[2], "01042025");
  EXPECT_EQ((std::vector<std::string>(cerrada.begin() + 3, cerrada.begin() + 10)),
            (std::vector<std::string>{"0", "0", "0", "01", "CC", "", "0"}));
  EXPECT_EQ(cerrada[12], "0");
  EXPECT_EQ(Campos("P-CASTIGO")[7], "UP");

  // One branch: the loans are branch 1's; another branch has none of them.
  EXPECT_EQ(Report("rburofv14(1, '2025-04-01')"), t);
  EXPECT_TRUE(Report("rburofv14(2, '2025-04-01')").empty());
  // A month later the loan paid off on 01/04 is no longer reported.
  for (const auto& r : Report("rburofv14(0, '2025-05-01')")) EXPECT_NE(r[38], "P-CIERRE");
}

// The base layout is layout 14's first 66 fields; layout 13 has 75 fields,
// each the layout 14 field of the same meaning in its own place.
TEST_F(BuroFisicasTest, TheBaseLayoutAndLayout13PickLayout14sFields) {
  const Table v14 = Report("rburofv14(0, '2025-04-01')");
  const Table base = Report("rburof(0, '2025-04-01')");
  const Table v13 = Report("rburofv13(0, '2025-04-01')");
  ASSERT_EQ(base.size(), v14.size());
  ASSERT_EQ(v13.size(), v14.size());
  // {place in layout 13, place in layout 14}
  const std::pair<int, int> mismos[] = {
      {1, 1},   {2, 2},   {3, 3},   {4, 4},   {7, 7},   {8, 8},   {12, 13}, {13, 14}, {16, 17}, {17, 18},
      {22, 23}, {23, 24}, {24, 37}, {25, 38}, {26, 39}, {32, 45}, {33, 47}, {34, 46}, {35, 48}, {36, 49},
      {37, 50}, {38, 51}, {39, 52}, {40, 53}, {41, 63}, {43, 55}, {44, 56}, {45, 57}, {46, 58}, {50, 62},
      {51, 64}, {52, 65}, {53, 66}, {54, 26}, {55, 27}, {56, 29}, {57, 30}, {58, 31}, {59, 32}, {60, 33},
      {61, 34}, {71, 35}, {73, 28}, {74, 36}};
  for (size_t i = 0; i < v14.size(); ++i) {
    SCOPED_TRACE(v14[i][38]);
    EXPECT_EQ(base[i].size(), 66u);
    EXPECT_EQ(base[i], std::vector<std::string>(v14[i].begin(), v14[i].begin() + 66));
    ASSERT_EQ(v13[i].size(), 75u);
    for (const auto& [p13, p14] : mismos) EXPECT_EQ(v13[i][p13 - 1], v14[i][p14 - 1]) << p13 << " / " << p14;
  }
  const auto& r = Account(v13, 26, "P-AL-DIA");
  // 68 the occupation; 70 and 75 MX; 72 a monthly salary; 62-67 and 69 none.
  EXPECT_EQ(r[67], "EMPLEADO(A)");
  EXPECT_EQ((std::vector<std::string>{r[69], r[71], r[74]}), (std::vector<std::string>{"MX", "M", "MX"}));
  for (int n : {42, 47, 48, 49, 62, 63, 64, 65, 66, 67, 69}) EXPECT_EQ(r[n - 1], "") << n;
  // Without an employer the employer's fields and its country are empty.
  Exec("update cliente set empresaid = null where clienteid = 1");
  const Table sinEmpresa = Report("rburofv13(0, '2025-04-01')");
  const auto& s = Account(sinEmpresa, 26, "P-AL-DIA");
  for (int n : {54, 55, 56, 60, 73, 74}) EXPECT_EQ(s[n - 1], "") << n;
  EXPECT_EQ(s[70], "8501");
}

// The partial file: the accounts with a standing payment, their delivery
// or their payoff in the range, with the position at its end.
TEST_F(BuroFisicasTest, ThePartialFileTakesTheAccountsActiveInTheRange) {
  // March: P-AL-DIA paid on 15/03, P-TARDE on 01/03, P-ANTERIOR paid off on
  // 20/03; P-CASTIGO had nothing, P-CIERRE nothing until 01/04.
  const Table marzo = Report("rburofparcial(0, '2025-03-01', '2025-03-31')");
  std::vector<std::string> cuentas;
  for (const auto& r : marzo) {
    EXPECT_EQ(r.size(), 66u);
    EXPECT_EQ(r[2], "31032025");
    cuentas.push_back(r[38]);
  }
  EXPECT_EQ(cuentas, (std::vector<std::string>{"P-AL-DIA", "P-TARDE", "P-ANTERIOR"}));
  EXPECT_EQ(Account(marzo, 39, "P-ANTERIOR")[57], "CC");
  // A loan delivered in the range counts without any payment.
  EXPECT_EQ(Report("rburofparcial(0, '2025-01-15', '2025-01-15')").size(), 5u);
  // A range given backwards gives nothing.
  EXPECT_TRUE(Report("rburofparcial(0, '2025-03-31', '2025-03-01')").empty());
}

// The EXT text read back: tagged fields whose tags rise within a record and
// whose lengths are their values', the values the report's own, no "|",
// and a closing with the count and the sums of fields 53 and 55.
TEST_F(BuroFisicasTest, TheExtFileReadsBackAsTheReport) {
  Exec("update buroparametro set nombreotorgante = 'Caja|Vesko'");
  const Table filas = Report("rburofparcialtxt(0, '2025-03-01', '2025-03-31')");
  ASSERT_EQ(filas.size(), 1u);
  ASSERT_EQ(filas[0].size(), 1u);
  const std::string texto = filas[0][0];
  EXPECT_EQ(texto.find('|'), std::string::npos);
  ASSERT_NE(texto.substr(texto.size() - 2), "\r\n");

  std::vector<std::string> registros;
  for (size_t desde = 0;;) {
    const size_t fin = texto.find("\r\n", desde);
    registros.push_back(texto.substr(desde, fin == std::string::npos ? std::string::npos : fin - desde));
    if (fin == std::string::npos) break;
    desde = fin + 2;
  }
  // A record's tagged fields, tag -> value; fails on a malformed one.
  auto Campos = [](const std::string& r) {
    std::vector<std::pair<int, std::string>> out;
    size_t i = 2;
    while (i < r.size()) {
      const int tag = std::stoi(r.substr(i, 2));
      const size_t largo = std::stoul(r.substr(i + 2, 2));
      EXPECT_LE(i + 4 + largo, r.size()) << r;
      if (!out.empty()) {
        EXPECT_GT(tag, out.back().first) << r;
      }
      EXPECT_GT(largo, 0u) << r;
      out.emplace_back(tag, r.substr(i + 4, largo));
      i += 4 + largo;
    }
    EXPECT_EQ(i, r.size()) << r;
    return out;
  };

  const Table cuentas = Report("rburofparcial(0, '2025-03-01', '2025-03-31')");
  ASSERT_EQ(registros.size(), cuentas.size() + 2);
  EXPECT_EQ(registros.front(), "HD0110KK12340001" "0210CAJA VESKO" "030831032025" "040801032025");
  long long actual = 0, vencido = 0;
  for (size_t i = 0; i < cuentas.size(); ++i) {
    const std::string& r = registros[i + 1];
    SCOPED_TRACE(r);
    ASSERT_EQ(r.substr(0, 2), "CR");
    // Every non-empty field of the report and nothing else, at its place.
    std::vector<std::pair<int, std::string>> esperado;
    for (int n = 1; n <= 66; ++n)
      if (!cuentas[i][n - 1].empty()) esperado.emplace_back(n, cuentas[i][n - 1]);
    EXPECT_EQ(Campos(r), esperado);
    actual += std::stoll(cuentas[i][52]);
    vencido += std::stoll(cuentas[i][54]);
  }
  EXPECT_GT(vencido, 0);
  const auto cierre = Campos(registros.back());
  EXPECT_EQ(registros.back().substr(0, 2), "TS");
  EXPECT_EQ(cierre, (std::vector<std::pair<int, std::string>>{
                        {1, std::to_string(cuentas.size())}, {2, std::to_string(actual)}, {3, std::to_string(vencido)}}));

  // An empty range: header and closing alone.
  EXPECT_EQ(Scalar("select texto from rburofparcialtxt(0, '2025-03-31', '2025-03-01')"),
            "HD0110KK12340001" "0210CAJA VESKO" "030801032025" "040831032025\r\nTS010100201003010");
  // A value longer than 99 is cut to 99; an empty one is left out.
  EXPECT_EQ(Scalar("select fburoetiqueta(7, repeat('A', 120))"), "0799" + std::string(99, 'A'));
  EXPECT_EQ(Scalar("select fburoetiqueta(7, '') || 'x'"), "x");
}

// The five functions are module 514's: the demo's admin reads them with it
// and is refused without it; the shared pieces are for them alone.
TEST_F(BuroFisicasTest, TheFilesNeedModule514) {
  PGconn* admin = Other();
  ComoAdmin(admin);
  const char* const llamadas[] = {
      "select * from rburofv14(0, '2025-04-01')", "select * from rburof(0, '2025-04-01')",
      "select * from rburofv13(0, '2025-04-01')", "select * from rburofparcial(0, '2025-03-01', '2025-03-31')",
      "select * from rburofparcialtxt(0, '2025-03-01', '2025-03-31')"};
  for (const char* sql : llamadas) EXPECT_EQ(EstadoSql(admin, sql), "") << sql;
  Exec("update permisomodulo set valor = 0 where serie = 'ADM' and moduloid = 514");
  for (const char* sql : llamadas) EXPECT_EQ(EstadoSql(admin, sql), "42501") << sql;
  EXPECT_EQ(EstadoSql(admin, "select * from fburofisicas(0, '2025-03-01', '2025-04-01')"), "42501");
  EXPECT_EQ(EstadoSql(admin, "select fburoetiqueta(1, 'A')"), "42501");
}

}  // namespace
