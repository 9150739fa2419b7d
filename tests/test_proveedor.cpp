// Suppliers.
#include <gtest/gtest.h>

#include "accounting_fixture.h"
#include "data/records/proveedor.h"

namespace {

// Checks the supplier record against a live database: what Insert refuses, what it sends, and what
// LoadById and Update do afterwards. A call log captures the SQL text, so the tests pin both the
// stored values and the exact argument list.
class ProveedorTest : public AccountingTest {};

TEST_F(ProveedorTest, ValidationOrderAndNothingSentUnchanged) {
  struct Case {
    const char* clave;
    const char* razon;
    const char* error;
  };
  const Case cases[] = {{"", "", "No ha especificado la clave del proveedor"},
                        {"", "ACME", "No ha especificado la clave del proveedor"},
                        {"P1", "", "No ha especificado la razón social"}};
  CallLog log;
  for (const auto& c : cases) {
    Proveedor p;
    p.SetClave(c.clave);
    p.SetRazonSocial(c.razon);
    // Insert skips an unmodified record silently, so the flag is forced here to reach the checks.
    // With both fields empty, the key's message wins.
    p.modified = true;
    try {
      p.Insert();
      ADD_FAILURE() << c.error;
    } catch (const AppError& e) {
      EXPECT_EQ(Message(e), c.error);
    }
  }
  // The log was opened before the loop, so its emptiness also proves that the refused inserts sent
  // nothing.
  Proveedor clean;
  clean.Insert();
  clean.Update();
  clean.LoadById();  // id 0
  EXPECT_TRUE(log.sent.empty());
}

TEST_F(ProveedorTest, SavesAndLoadsEveryColumnUnchanged) {
  Proveedor p;
  p.SetClave("FER'01");
  p.SetRazonSocial(wxString::FromUTF8("FERRETERÍA O'BRIEN \\ HNOS. S.A."));
  p.SetRFC("FOB010101AA1");
  p.SetObservaciones(std::string(512, 'x'));
  p.SetNombre(wxString::FromUTF8("FERRETERÍA"));
  p.SetCuentaCompras16(kGastos);
  p.Set(p.limitecredito, 15000.5);
  p.Set(p.diascredito, 30);
  p.Set(p.tipo, 2);
  p.Set(p.estadoid, 1);
  CallLog log;
  p.Insert();
  ASSERT_GT(p.proveedorid, 0);
  EXPECT_FALSE(p.modified);
  // The argument list keeps its tabs and blanks.
  ASSERT_EQ(log.traced.size(), 1u);
  // A position of 0 means the text starts this way: four empty arguments, then the key with its
  // quote doubled, FER'01 as 'FER''01'.
  EXPECT_EQ(log.traced[0].rfind("query select * from iproveedor(\t       '','','','','FER''01',\t\t       '", 0), 0u)
      << log.traced[0];
  EXPECT_NE(log.traced[0].find("',15000.5,0,30,'',\t\t\t       '','"), std::string::npos) << log.traced[0];

  Proveedor loaded;
  loaded.proveedorid = p.proveedorid;
  loaded.LoadById();
  EXPECT_FALSE(loaded.isNew);
  EXPECT_STREQ(loaded.clave, "FER'01");
  EXPECT_EQ(loaded.razonsocial.Wx(), wxString::FromUTF8("FERRETERÍA O'BRIEN \\ HNOS. S.A."));
  EXPECT_EQ(std::string(loaded.observaciones), std::string(512, 'x'));
  EXPECT_DOUBLE_EQ(loaded.limitecredito, 15000.5);
  EXPECT_EQ(loaded.diascredito, 30);
  EXPECT_EQ(loaded.tipo, 2);
  EXPECT_STREQ(loaded.cuentacompras16, kGastos);

  loaded.SetTelefono("4491112233");
  // Cleared so that traced[0] is the update and not the earlier calls; its first argument is the
  // row's id.
  log.Clear();
  loaded.Update();
  EXPECT_EQ(log.traced[0].rfind("query select * from uproveedor(  \t             " +
                                    std::to_string(p.proveedorid) + ",\t\t\t\t             '",
                                0),
            0u);
  EXPECT_EQ(Scalar("select telefono from proveedor where proveedorid = " + std::to_string(p.proveedorid)),
            "4491112233");

  // The key is unique.
  Proveedor copia;
  copia.SetClave("FER'01");
  copia.SetRazonSocial("OTRA");
  EXPECT_THROW(copia.Insert(), AppError);
  // A failed write leaves the transaction level raised for its catcher, so this must precede the
  // next load.
  RollbackTransaction();

  Proveedor missing;
  missing.proveedorid = 999;
  missing.SetClave("X");
  missing.ClearFlags();
  // No row has this id: the load doesn't throw, and the key already set survives.
  missing.LoadById();
  EXPECT_TRUE(missing.isNew);
  EXPECT_STREQ(missing.clave, "X");
}

}  // namespace
