// The suppliers' list as the database gives it (sproveedorgrid): the key's
// beginning and any part of the company name, letter case ignored, typed
// wildcards read as plain characters, and the type's choice of suppliers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "db_fixture.h"

namespace {

using Table = std::vector<std::vector<std::string>>;
using Claves = std::vector<std::string>;

// Suppliers of the test's own (the demo's are taken out):
//   FER01  FERRETERÍA LA PEÑA          type 0 (purchases)
//   FER02  Ferretería O'Brien          type 1 (expenses)
//   fer03  MUEBLES PEÑASCO             type 2 (both)
//   GAS%1  GASOLINERA 100% MEXICANA    type 1
//   GAS_2  GAS_NATURAL DEL NORTE       type 0
//   GASX3  GASES INDUSTRIALES          type 2
class ProveedorGridTest : public DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    // The source is UTF-8; the checker connection speaks LATIN1.
    Exec("SET client_encoding = 'UTF8'");
    Exec("DELETE FROM proveedor");
    Exec("INSERT INTO proveedor(clave, razonsocial, tipo) VALUES "
         "('FER01', 'FERRETERÍA LA PEÑA', 0), ('FER02', 'Ferretería O''Brien', 1), "
         "('fer03', 'MUEBLES PEÑASCO', 2), ('GAS%1', 'GASOLINERA 100% MEXICANA', 1), "
         "('GAS_2', 'GAS_NATURAL DEL NORTE', 0), ('GASX3', 'GASES INDUSTRIALES', 2)");
  }
  static std::string Literal(const std::string& s) {
    std::string out = "'";
    for (char c : s) out += c == '\'' ? std::string("''") : std::string(1, c);
    return out + "'";
  }
};

TEST_F(ProveedorGridTest, KeyBeginningNamePartAndTypeCaseIgnoredWildcardsLiteral) {
  struct Caso {
    const char* clave;
    const char* razonsocial;
    int tipo;
    Claves claves;  // in the order the list shows them
  };
  const Caso casos[] = {
      // Each type: 0 purchases (0 and 2), 1 expenses (1 and 2), 2 all; by
      // key in byte order (capitals first).
      {"", "", 0, {"FER01", "GASX3", "GAS_2", "fer03"}},
      {"", "", 1, {"FER02", "GAS%1", "GASX3", "fer03"}},
      {"", "", 2, {"FER01", "FER02", "GAS%1", "GASX3", "GAS_2", "fer03"}},
      // The key's beginning, either case; a key holding the text elsewhere
      // does not match.
      {"fer", "", 2, {"FER01", "FER02", "fer03"}},
      {"FER0", "", 0, {"FER01", "fer03"}},
      {"AS", "", 2, {}},
      // Part of the name, either case, "ñ" and accents included.
      {"", "peña", 2, {"FER01", "fer03"}},
      {"", "PEÑASCO", 1, {"fer03"}},
      {"", "ferretería", 1, {"FER02"}},
      {"fer", "FERRETERIA", 2, {}},  // the accent is a letter of its own
      {"", "o'brien", 2, {"FER02"}},
      // A typed % or _ is that character, not a wildcard.
      {"GAS%", "", 2, {"GAS%1"}},
      {"GAS_", "", 2, {"GAS_2"}},
      {"", "100%", 2, {"GAS%1"}},
      {"", "_", 2, {"GAS_2"}},
      {"%", "", 2, {}},
      {"", "%", 0, {}},  // GAS%1 is not a supplier of purchases
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.clave) + "/" + c.razonsocial + "/" + std::to_string(c.tipo));
    Claves claves;
    for (const auto& fila : Rows("select clave from sproveedorgrid(" + Literal(c.clave) + ", " +
                                 Literal(c.razonsocial) + ", " + std::to_string(c.tipo) + ")"))
      claves.push_back(fila[0]);
    EXPECT_EQ(claves, c.claves);
  }

  // The columns the list reads: the id, the key and the name as stored.
  const std::string id = Scalar("select proveedorid from proveedor where clave = 'FER02'");
  EXPECT_EQ(Rows("select * from sproveedorgrid('', 'O''BRIEN', 1)"),
            (Table{{id, "FER02", "Ferretería O'Brien"}}));
}

}  // namespace
