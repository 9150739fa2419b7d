// What the credit-line windows ask the database: the lines of a month by
// branch, the lines of a member, the member's next contract number; and
// the checks the line, product and instalment writes make on the server.
#include <gtest/gtest.h>

#include "../loan_fixture.h"
#include "data/text.h"

namespace {

using Table = std::vector<std::vector<std::string>>;

std::string L(const char* utf8) { return ToLatin1(wxString::FromUTF8(utf8)); }

class LineasDbTest : public LoanTest {
 protected:
  void SetUp() override {
    LoanTest::SetUp();
    // A second branch, a copy of the head office under another name.
    Exec("insert into sucursal select (jsonb_populate_record(null::sucursal, to_jsonb(s) || "
         "'{\"sucursalid\": 2, \"nombre\": \"NORTE\", \"esquema\": \"norte\"}')).* from sucursal s "
         "where sucursalid = 1");
    Exec("update cliente set clave = 'SJ000200' where clienteid = 2");
  }

  // A line stored directly; returns its id.
  std::string Linea(int sucursal, int cliente, const char* fecha, const char* producto = "TNIV",
                    const char* contrato = "", const char* monto = "1000") {
    return Scalar("insert into lineaprestamo(sucursalid, producto, clienteid, estatus, nocontrato, fecha, monto, "
                  "nosolicitud) values (" + std::to_string(sucursal) + ", '" + producto + "', " +
                  std::to_string(cliente) + ", 2, '" + contrato + "', '" + fecha + "', " + monto +
                  ", 40) returning lineaprestamoid");
  }

  std::vector<std::string> Ids(const std::string& call) {
    std::vector<std::string> ids;
    for (const auto& r : Rows("select lineaprestamoid from " + call)) ids.push_back(r[0]);
    return ids;
  }

};

TEST_F(LineasDbTest, TheLinesOfAMonthByBranchAndOfAMember) {
  const std::string a = Linea(1, 1, "2024-03-05", "TNIV", "SJ000100-TNIV-01", "15000.5");
  const std::string b = Linea(2, 2, "2024-03-20");
  const std::string c = Linea(1, 1, "2024-04-01", "TGLO");
  const std::string d = Linea(1, 0, "2024-03-31");  // a line without a member
  const std::string e = Linea(2, 1, "1900-01-01");  // a line without a date

  // Every column of a row as the list shows it.
  EXPECT_EQ(Rows("select * from slineaprestamogrid(1, 2024, 3) where lineaprestamoid = " + a),
            (Table{{a, "40", "SJ000100-TNIV-01", "2024-03-05", "AUTORIZADO", "SJ000100",
                    L("PÉREZ LÓPEZ MARÍA GUADALUPE"), "15000.50"}}));
  EXPECT_EQ(Rows("select clave, nombre, fecha is null from slineaprestamogrid(0, 2024, 3) where lineaprestamoid = " +
                 d),
            (Table{{"", "", "f"}}));

  struct Caso {
    int sucursal, ejercicio, periodo;
    std::vector<std::string> ids;
  };
  const Caso casos[] = {
      {0, 2024, 3, {a, b, d}},  // every branch, by id
      {1, 2024, 3, {a, d}},
      {2, 2024, 3, {b}},
      {0, 2024, 4, {c}},        // another month
      {1, 2023, 3, {}},         // another year
      {0, 2024, 13, {}},        // no such month
      {0, 0, 0, {}},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(std::to_string(k.sucursal) + " " + std::to_string(k.ejercicio) + "/" + std::to_string(k.periodo));
    EXPECT_EQ(Ids("slineaprestamogrid(" + std::to_string(k.sucursal) + ", " + std::to_string(k.ejercicio) + ", " +
                  std::to_string(k.periodo) + ")"),
              k.ids);
  }

  // By member: the key as typed, in any case, with outer blanks.
  EXPECT_EQ(Ids("slineaprestamogridcliente(0, ' sj000100 ')"), (std::vector<std::string>{a, c, e}));
  EXPECT_EQ(Ids("slineaprestamogridcliente(2, 'SJ000100')"), (std::vector<std::string>{e}));
  EXPECT_EQ(Ids("slineaprestamogridcliente(0, 'SJ000200')"), (std::vector<std::string>{b}));
  EXPECT_EQ(Ids("slineaprestamogridcliente(0, '')"), (std::vector<std::string>{}));
  EXPECT_EQ(Ids("slineaprestamogridcliente(0, 'NOEXISTE')"), (std::vector<std::string>{}));
  EXPECT_EQ(Scalar("select fecha is null from slineaprestamogridcliente(0, 'SJ000100') where lineaprestamoid = " + e),
            "t");
}

TEST_F(LineasDbTest, TheNextContractNumberOfAMember) {
  auto siguiente = [this](int cliente, const char* producto) {
    return Rows("select * from flineaprestamosiguientecliente(" + std::to_string(cliente) + ", '" + producto + "')");
  };
  // The member's first line of the product.
  EXPECT_EQ(siguiente(1, "TNIV"), (Table{{"SJ000100-TNIV-01"}}));
  // Two lines of the product (of any status) and others that do not count.
  Linea(1, 1, "2024-03-05", "TNIV");
  Linea(1, 1, "2024-03-06", "TNIV");
  Exec("update lineaprestamo set estatus = 5 where lineaprestamoid = (select max(lineaprestamoid) from lineaprestamo)");
  Linea(1, 1, "2024-03-07", "TGLO");
  Linea(1, 2, "2024-03-07", "TNIV");
  EXPECT_EQ(siguiente(1, "TNIV"), (Table{{"SJ000100-TNIV-03"}}));
  EXPECT_EQ(siguiente(1, "TGLO"), (Table{{"SJ000100-TGLO-02"}}));
  EXPECT_EQ(siguiente(2, "TNIV"), (Table{{"SJ000200-TNIV-02"}}));
  // No member, a member without a key, no product: no row.
  EXPECT_EQ(siguiente(0, "TNIV"), Table{});
  EXPECT_EQ(siguiente(999, "TNIV"), Table{});
  EXPECT_EQ(siguiente(3, "TNIV"), Table{});
  EXPECT_EQ(siguiente(1, ""), Table{});
  EXPECT_EQ(siguiente(1, "tniv"), Table{});
  // A number that the contract column cannot hold is refused.
  Exec("update cliente set clave = 'ABCDEFGHIJKLMNOPQRST' where clienteid = 2");
  const std::string error = Refusal("select * from flineaprestamosiguientecliente(2, 'TNIV')");
  EXPECT_NE(error.find("ABCDEFGHIJKLMNOPQRST-TNIV-02"), std::string::npos) << error;
  EXPECT_NE(error.find("23 caracteres"), std::string::npos) << error;
}

TEST_F(LineasDbTest, WritesRefuseALineWithoutMemberAProductWithoutDescriptionAnEmptyInstalment) {
  const int prestamo = NewLoan(LoanTerms());
  // The accounts the books need of a product without IVA, the others blank.
  const std::string producto =
      "'1301-01-001', '1302-01-001', '1303-01-001', '1304-01-001', '1303-02-001', '1304-02-001', '1390-01-001', "
      "'', '', '4101-01-001', '4101-02-001', '', '', '', '', '5301-01-001', '', '', '', '', '', '', 1, 1, 1, 1, 1, "
      "'', 1, '%s', 1.006, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1)";
  auto conDescripcion = [&](const char* funcion, const char* clave, const char* descripcion) {
    std::string llamada = std::string("select ") + funcion + "('" + clave + "', " + producto;
    llamada.replace(llamada.find("%s"), 2, descripcion);
    return llamada;
  };
  struct Caso {
    std::string sql;
    std::string error;
  };
  const Caso casos[] = {
      {"select ilineaprestamo('TNIV', 'ADM', 'ADM', 0, 2, '', 1, 1, 2, '2024-01-01', '2024-12-26', '2024-01-31', 30, "
       "'ADM', 1000, '2024-01-01', 1, '')",
       "No ha especificado el Cliente"},
      {"select ulineaprestamo(1, 'TNIV', 'ADM', 'ADM', 0, 2, '', 1, 1, 2, '2024-01-01', '2024-12-26', '2024-01-31', "
       "30, 'ADM', 1000, '2024-01-01', 1, '')",
       "No ha especificado el Cliente"},
      {conDescripcion("iproductoac", "NUEV", "  "), L("No ha especificado la Descripción del Producto")},
      {conDescripcion("uproductoac", "TNIV", ""), L("No ha especificado la Descripción del Producto")},
      {"select iamortizacion(" + std::to_string(prestamo) + ", '2025-03-15', 9, 0, 0)",
       L("No ha especificado el monto ni el interés de la amortización")},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.sql);
    EXPECT_EQ(Refusal(c.sql), c.error);
  }
  EXPECT_EQ(Count("from lineaprestamo"), 0);
  EXPECT_EQ(Count("from productoa where clave = 'NUEV'"), 0);
  EXPECT_EQ(Scalar("select descripcion from productoa where clave = 'TNIV'"), "PRUEBA NIVELADO");
  // With a description the product goes in with every digit of its rate.
  EXPECT_EQ(Refusal(conDescripcion("iproductoac", "NUEV", "NUEVO")), "");
  EXPECT_EQ(Scalar("select tasanormal from productoa where clave = 'NUEV'"), "1.006");
  // An instalment of interest only is an instalment, charging its terms'
  // interest: 3 % of the loan's 10,000.00, 300.00.
  EXPECT_EQ(Refusal("select iamortizacion(" + std::to_string(prestamo) + ", '2025-03-15', 9, 0, 300)"), "");
}

}  // namespace
