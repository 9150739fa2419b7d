// The chart of accounts and the tax authority's XML files.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <regex>
#include <wx/filefn.h>
#include <wx/xml/xml.h>

#include "accounting_fixture.h"

namespace {

// Drives account records through insert, load, update and delete against a real database, then
// writes the chart and the trial balance as XML and parses the files back. The tests build a
// record with `Account`, let the record's own checks or the server's refuse it, and compare what
// was sent, stored or raised. The XML tests read the expected counts from the same database, so
// the file and the tables must agree.
class CatalogoTest : public AccountingTest {
 protected:
  // Fills every field the record insists on, so a test changes just the one it is about. `rubro`
  // and `naturaleza` are 0, a real value and not "unset"; `tipo` 1 is an account that takes
  // postings, 0 one that accumulates. The name is typed here in UTF-8 and turned into Latin-1
  // before it is stored in the record.
  static Catalogo Account(const char* cuenta, const char* nombre, const char* acumula = "<NINGUNA>") {
    Catalogo c;
    c.cuenta.Set(cuenta);
    c.nombre.Set(ToLatin1(wxString::FromUTF8(nombre)));
    c.acumula.Set(acumula);
    c.rubro = 0;
    c.naturaleza = 0;
    c.tipo = 1;
    c.agrupador.Set("101.01");
    c.nivel = 4;
    c.modified = true;
    return c;
  }
  // Cuts before it fills, so the result is exactly `n` bytes whichever side the input falls:
  // "1101-02-001X" at 40 becomes its 12 characters and 28 blanks, and a text of 45 loses its last
  // 5.
  static std::string Pad(const std::string& s, size_t n) {
    std::string out = s.substr(0, n);
    out.resize(n, ' ');
    return out;
  }
};

TEST_F(CatalogoTest, CallsPadTheirTextsToFixedWidths) {
  Catalogo c = Account("1101-02-001X", "CAJA CHICA", "1101-00-000");
  CallLog log;
  c.Insert();
  // Only the two account numbers and the name are padded; '101.01' goes at its own length. The
  // date is the server's CURRENT_DATE, left as a keyword, so the expected text does not depend on
  // the day of the run.
  const std::string expected = "select * from icatalogo('" + Pad("1101-02-001X", 40) + "','" +
                               Pad("1101-00-000", 40) + "','" + Pad("CAJA CHICA", 100) +
                               "',0,0,1,'101.01',1,CURRENT_DATE,4,0);";
  // Stops the test here if nothing was traced, because the next line reads element 0.
  ASSERT_EQ(log.traced.size(), 1u);
  EXPECT_EQ(log.traced[0], expected);  // echoed bare
  EXPECT_FALSE(c.modified);
  EXPECT_FALSE(c.isNew);

  // A number of 45 characters is cut to 40, a name of 130 to 100.
  const std::string largo(45, '7');
  const std::string nombre(130, 'N');
  Catalogo big = Account(largo.c_str(), nombre.c_str());
  big.Insert();
  // The number is stored with its padding, so `rtrim` is there to measure the text alone. All 45
  // digits are sevens, which lets the LIKE find the row whatever length it was cut to.
  EXPECT_EQ(Scalar("select length(rtrim(cuenta)) || ' ' || length(nombre) from catalogo where cuenta like '777%'"),
            "40 100");

  // Loading gives the numbers padded as the server keeps them.
  Catalogo loaded;
  // The number alone is the key, and it may be given unpadded: the row stored at 40 characters is
  // still found.
  loaded.cuenta.Set("1101-02-001X");
  loaded.LoadByCuenta();
  EXPECT_FALSE(loaded.isNew);
  EXPECT_EQ(std::string(loaded.cuenta), Pad("1101-02-001X", 40));
  EXPECT_EQ(std::string(loaded.acumula), Pad("1101-00-000", 40));
  // Unlike the two numbers, the name comes back without the blanks it was sent with.
  EXPECT_STREQ(loaded.nombre, "CAJA CHICA");
  EXPECT_EQ(loaded.tipo, 1);
  EXPECT_EQ(loaded.nivel, 4);
  EXPECT_EQ(std::string(loaded.fecha), Scalar("select current_date"));

  // Update clears only the modified flag.
  loaded.nombre.Set("CAJA CHICA MATRIZ");
  // Both flags are raised by hand so they can be told apart afterwards: `modified` has to fall and
  // `isNew` has to stay, even though the row already exists.
  loaded.modified = true;
  loaded.isNew = true;
  loaded.Update();
  EXPECT_FALSE(loaded.modified);
  EXPECT_TRUE(loaded.isNew);
  EXPECT_EQ(Scalar("select nombre from catalogo where cuenta = '1101-02-001X'"), "CAJA CHICA MATRIZ");

  // Missing account: new flag, fields untouched; empty number: no call.
  Catalogo missing = Account("0000-00-000", "NADA");
  // A record starts out as new, so the flag is lowered first; otherwise the check below would pass
  // even if the load never touched it.
  missing.isNew = false;
  missing.LoadByCuenta();
  EXPECT_TRUE(missing.isNew);
  EXPECT_STREQ(missing.nombre, "NADA");
  Catalogo empty;
  // The log has been recording since the first insert. It is emptied so that finding nothing sent
  // speaks of the two calls on the empty number alone.
  log.Clear();
  empty.LoadByCuenta();
  empty.Delete();
  EXPECT_TRUE(log.sent.empty());
}

// Pins the order of the checks. Each pass tries to insert, expects message `i`, and then fills
// exactly the field that message complained of, so the next pass gets one check further.
TEST_F(CatalogoTest, NewAccountDefaultsAndValidationOrder) {
  Catalogo c;
  EXPECT_TRUE(c.isNew);
  EXPECT_FALSE(c.modified);
  EXPECT_STREQ(c.acumula, "<NINGUNA>");
  // -1 stands for "not chosen", because 0 is a valid `rubro`, as `Account` shows. With 0 as the
  // default the third message could never appear.
  EXPECT_EQ(c.rubro, -1);
  EXPECT_EQ(c.ctamayor, 1);

  const char* expected[] = {"No ha especificado la cuenta.", "No ha especificado el nombre de la cuenta",
                            "No ha especificado el rubro de la cuenta",
                            "No ha especificado la naturaleza de la cuenta",
                            "No ha especificado si es afectable, acumulable .."};
  c.modified = true;
  CallLog log;
  for (int i = 0; i < 5; ++i) {
    try {
      c.Insert();
      ADD_FAILURE() << expected[i];
    } catch (const AppError& e) {
      EXPECT_EQ(Message(e), expected[i]);
    }
    switch (i) {
      case 0: c.cuenta.Set("9100"); break;
      case 1: c.nombre.Set("ORDEN"); break;
      case 2: c.rubro = 5; break;
      case 3: c.naturaleza = 0; break;
      case 4: c.tipo = 0; break;
    }
  }
  // All five refusals come from the record itself, before any statement goes out. The sixth
  // insert, with everything filled, is the first to reach the server.
  EXPECT_TRUE(log.sent.empty());
  c.Insert();
  EXPECT_EQ(Scalar("select rtrim(acumula) from catalogo where cuenta = '9100'"), "<NINGUNA>");
}

// These records pass the client's own checks, so each refusal comes from the server. The cases
// cover a repeated number, a missing parent, a circle in the hierarchy, a change of type under
// existing lines, and deletion of an account in use.
TEST_F(CatalogoTest, DatabaseKeepsTheChartConsistent) {
  OpenPeriod(2031, 3);
  // Gives the cash account a line in entry D 1 of 03/2031, which two of the cases name in their
  // messages. The entry is saved but not applied, and that is enough to block both the change of
  // type and the deletion.
  SaveEntry(Fecha(2031, 3, 1), {Line(kCaja, 1, 0), Line(kCapital, 0, 1)});
  struct Case {
    std::function<void()> action;
    const char* error;
  };
  // In the third case 1101-00-000 already hangs, directly or through other titles, from
  // 1000-00-000; letting the latter accumulate in it would close a loop that no walk up the chart
  // could leave.
  const Case cases[] = {
      {[] { Account(kCaja, "REPETIDA").Insert(); },
       "Ya existe la cuenta 1101-01-001"},
      {[] { Account("1101-09-001", "HUERFANA", "1101-99-000").Insert(); },
       "No existe la cuenta acumuladora 1101-99-000"},
      {[] { Account("1000-00-000", "ACTIVO", kCajaTitulo).Update(); },
       "La cuenta 1000-00-000 no puede acumular en 1101-00-000: es una de sus subcuentas"},
      {[] {
         Catalogo c = Account(kCaja, "CAJA GENERAL MATRIZ", kCajaTitulo);
         c.tipo = 0;
         c.Update();
       },
       "La cuenta 1101-01-001 tiene movimientos: no puede cambiarse a acumulable"},
      {[] { Account(kCaja, "").Delete(); },
       "La cuenta 1101-01-001 no puede borrarse: la usan el usuario ADM; la poliza D 1 de 03/2031 (MATRIZ)"},
      {[] { Account(kCajaTitulo, "").Delete(); },
       "La cuenta 1101-00-000 no puede borrarse: la usa la subcuenta 1101-01-001"},
  };
  for (const auto& c : cases) {
    try {
      c.action();
      ADD_FAILURE() << c.error;
    } catch (const AppError& e) {
      EXPECT_EQ(Message(e), c.error);
    }
    // After an error PostgreSQL refuses every further statement of the open transaction until it
    // is rolled back. Without this the next case would read that refusal in place of its own
    // message.
    RollbackTransaction();
  }
  // The first case tried to insert the same number as "REPETIDA": a duplicate is refused and does
  // not overwrite the stored name.
  EXPECT_EQ(Scalar("select nombre from catalogo where cuenta = '1101-01-001'"), "CAJA GENERAL MATRIZ");
  Account("5202-01-001", "").Delete();  // a leaf without lines goes
  EXPECT_EQ(Count("from catalogo where cuenta = '5202-01-001'"), 0);
}

// ---------------------------------------------------------------- SAT files

bool XmllintAccepts(const std::string& path) {
  // On a machine without the tool the check counts as passed, and loading through wxXmlDocument
  // remains as the test of the syntax. With it, `--noout` checks that the file is well formed, not
  // that it follows a schema.
  if (std::system("command -v xmllint >/dev/null 2>&1") != 0) return true;  // not installed
  return std::system(("xmllint --noout '" + path + "'").c_str()) == 0;
}

// The element of `parent` whose attribute `name` is `value`.
const wxXmlNode* Child(const wxXmlNode* parent, const wxString& name, const wxString& value) {
  // Looks at direct children only and gives the first match. Text and comment nodes are passed
  // over, since they carry no attributes. The result is null when nothing matches, so callers
  // assert on it before reading attributes.
  for (const wxXmlNode* n = parent->GetChildren(); n; n = n->GetNext())
    if (n->GetType() == wxXML_ELEMENT_NODE && n->GetAttribute(name) == value) return n;
  return nullptr;
}

// Counts direct element children, not whitespace or text between them, so for these files it is
// the number of account lines.
int ElementCount(const wxXmlNode* parent) {
  int n = 0;
  for (const wxXmlNode* c = parent->GetChildren(); c; c = c->GetNext())
    if (c->GetType() == wxXML_ELEMENT_NODE) ++n;
  return n;
}

// The file holds the database's text in UTF-8 as one line ending in CR LF.
void ExpectOneUtf8Line(const std::string& bytes) {
  // The next line subtracts 2 from an unsigned size; on a shorter file that would wrap round and
  // `substr` would throw.
  ASSERT_GE(bytes.size(), 2u);
  EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
  // The first line break of any kind must be the closing CR itself, which rules out one anywhere
  // earlier in the file.
  EXPECT_EQ(bytes.find_first_of("\r\n"), bytes.size() - 2);
  EXPECT_EQ(bytes.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>", 0), 0u);
  // wxString::FromUTF8 gives an empty string for bytes that are not valid UTF-8, so a positive
  // length proves the encoding of the whole file.
  EXPECT_TRUE(wxString::FromUTF8(bytes.data(), bytes.size()).length() > 0) << "no es UTF-8";
}

TEST_F(CatalogoTest, ChartOfAccountsXmlCarriesTheChart) {
  // A name that needs escaping and has accents.
  Account("1101-03-001", "FONDO \"FIJO\" & <CAJA> DE PEÑA", kCajaTitulo).Insert();
  Exec("update catalogo set inactiva = 1 where cuenta = '5202-01-001'");

  const std::string path = WorkFile("CPS980512AB1202503CT.xml");
  // Puts a file in the way, so the test also shows that a successful write replaces what was
  // there.
  WriteFile(path, "ANTERIOR");
  CallLog log;
  WriteCatalogoSatXml(2025, 3, wxString::FromUTF8(path));
  EXPECT_TRUE(log.Traced("select * from fcatalogosatxml(2025,3);"));
  EXPECT_EQ(gNivelTransaccion, 0);

  const std::string bytes = ReadFile(path);
  ExpectOneUtf8Line(bytes);
  // C3 89 is É in UTF-8. The literal is split in two because a hex escape takes as many hex digits
  // as follow it, and the D of "DITO" would be read as part of the number.
  EXPECT_NE(bytes.find("CARTERA DE CR\xC3\x89" "DITO"), std::string::npos);
  EXPECT_TRUE(XmllintAccepts(path));
  EXPECT_FALSE(wxFileExists(wxString::FromUTF8(path + ".tmp")));

  wxXmlDocument doc;
  ASSERT_TRUE(doc.Load(wxString::FromUTF8(path)));
  const wxXmlNode* root = doc.GetRoot();
  EXPECT_EQ(root->GetName(), "catalogocuentas:Catalogo");
  EXPECT_EQ(root->GetAttribute("xmlns:catalogocuentas"),
            "http://www.sat.gob.mx/esquemas/ContabilidadE/1_3/CatalogoCuentas");
  EXPECT_EQ(root->GetAttribute("Version"), "1.3");
  EXPECT_EQ(root->GetAttribute("RFC"), "CPS980512AB1");
  EXPECT_EQ(root->GetAttribute("Mes"), "03");
  EXPECT_EQ(root->GetAttribute("Anio"), "2025");
  // Every active account, the inactive one left out.
  EXPECT_EQ(ElementCount(root), std::stoi(Scalar("select count(*) from catalogo where inactiva = 0")));
  EXPECT_EQ(Child(root, "NumCta", "5202-01-001"), nullptr);

  const wxXmlNode* caja = Child(root, "NumCta", kCaja);
  ASSERT_NE(caja, nullptr);
  EXPECT_EQ(caja->GetName(), "catalogocuentas:Ctas");
  EXPECT_EQ(caja->GetAttribute("CodAgrup"), "101.01");
  EXPECT_EQ(caja->GetAttribute("Desc"), "CAJA GENERAL MATRIZ");
  EXPECT_EQ(caja->GetAttribute("SubCtaDe"), kCajaTitulo);
  EXPECT_EQ(caja->GetAttribute("Nivel"), "4");
  EXPECT_EQ(caja->GetAttribute("Natur"), "D");
  const wxXmlNode* activo = Child(root, "NumCta", "1000-00-000");
  ASSERT_NE(activo, nullptr);
  // An account at the top of the chart leaves the attribute out altogether; it does not carry an
  // empty one or the "<NINGUNA>" mark.
  EXPECT_FALSE(activo->HasAttribute("SubCtaDe"));
  EXPECT_EQ(Child(root, "NumCta", kCapital)->GetAttribute("Natur"), "A");
  const wxXmlNode* fondo = Child(root, "NumCta", "1101-03-001");
  ASSERT_NE(fondo, nullptr);
  // The parser undoes the escaping, so equality with the original text shows that the quotes, the
  // ampersand and the angle brackets were escaped once and only once.
  EXPECT_EQ(fondo->GetAttribute("Desc"), wxString::FromUTF8("FONDO \"FIJO\" & <CAJA> DE PEÑA"));
}

TEST_F(CatalogoTest, TrialBalanceXmlCarriesTheMonthsFigures) {
  OpenPeriod(2031, 2);
  OpenPeriod(2031, 3);
  // Entries count in the balance once applied. February's 1,000.00 becomes March's opening
  // balance, while the two March entries make up that month's debits and credits.
  Poliza::Apply(SaveEntry(Fecha(2031, 2, 1), {Line(kCaja, 1000, 0), Line(kCapital, 0, 1000)}).polizaid);
  Poliza::Apply(SaveEntry(Fecha(2031, 3, 2), {Line(kBancos, 400, 0), Line(kCaja, 0, 400)}).polizaid);
  Poliza::Apply(SaveEntry(Fecha(2031, 3, 3), {Line(kCaja, 250.5, 0), Line(kIntereses, 0, 250.5)}).polizaid);

  const std::string path = WorkFile("CPS980512AB1203103BN.xml");
  WriteBalanzaSatXml("N", 2031, 3, wxString::FromUTF8(path));
  const std::string bytes = ReadFile(path);
  ExpectOneUtf8Line(bytes);
  EXPECT_TRUE(XmllintAccepts(path));

  wxXmlDocument doc;
  ASSERT_TRUE(doc.Load(wxString::FromUTF8(path)));
  const wxXmlNode* root = doc.GetRoot();
  EXPECT_EQ(root->GetName(), "BCE:Balanza");
  EXPECT_EQ(root->GetAttribute("TipoEnvio"), "N");
  EXPECT_FALSE(root->HasAttribute("FechaModBal"));
  EXPECT_EQ(root->GetAttribute("Mes"), "03");
  EXPECT_EQ(root->GetAttribute("Anio"), "2031");
  struct Figures {
    const char* cuenta;
    const char* ini;
    const char* debe;
    const char* haber;
    const char* fin;
  };
  // Cash: 1,000.00 + 250.50 - 400.00 = 850.50. The title 1100-00-000 adds up cash and banks:
  // debits 250.50 + 400.00 = 650.50, final 1,000.00 + 650.50 - 400.00 = 1,250.50. Capital and
  // interest are credit accounts, whose balance is shown as positive and grows with credits: 0.00
  // + 250.50 = 250.50.
  const Figures figures[] = {{kCaja, "1000.00", "250.50", "400.00", "850.50"},
                             {kBancos, "0.00", "400.00", "0.00", "400.00"},
                             {"1100-00-000", "1000.00", "650.50", "400.00", "1250.50"},
                             {kCapital, "1000.00", "0.00", "0.00", "1000.00"},
                             {kIntereses, "0.00", "0.00", "250.50", "250.50"}};
  // The table below names five accounts; the total catches a line too many or too few among the
  // ones it does not name.
  EXPECT_EQ(ElementCount(root), 10);
  for (const auto& f : figures) {
    const wxXmlNode* n = Child(root, "NumCta", f.cuenta);
    ASSERT_NE(n, nullptr) << f.cuenta;
    EXPECT_EQ(n->GetName(), "BCE:Ctas");
    EXPECT_EQ(n->GetAttribute("SaldoIni"), f.ini) << f.cuenta;
    EXPECT_EQ(n->GetAttribute("Debe"), f.debe) << f.cuenta;
    EXPECT_EQ(n->GetAttribute("Haber"), f.haber) << f.cuenta;
    EXPECT_EQ(n->GetAttribute("SaldoFin"), f.fin) << f.cuenta;
  }

  // The complementary one carries the date of the change.
  const std::string complementaria = WorkFile("CPS980512AB1203103BC.xml");
  WriteBalanzaSatXml("C", 2031, 3, wxString::FromUTF8(complementaria));
  EXPECT_TRUE(XmllintAccepts(complementaria));
  wxXmlDocument doc2;
  ASSERT_TRUE(doc2.Load(wxString::FromUTF8(complementaria)));
  EXPECT_EQ(doc2.GetRoot()->GetAttribute("TipoEnvio"), "C");
  EXPECT_EQ(doc2.GetRoot()->GetAttribute("FechaModBal"), wxString(Scalar("select current_date")));
}

// Whatever goes wrong while the text is being obtained, the target must stay byte for byte as it
// was, with no ".tmp" left beside it.
TEST_F(CatalogoTest, FailedXmlQueryLeavesTheOldFile) {
  const std::string path = WorkFile("salida.xml");
  WriteFile(path, "ARCHIVO ANTERIOR\r\n");
  struct Case {
    std::function<void()> write;
    const char* error;
  };
  const wxString name = wxString::FromUTF8(path);
  const Case cases[] = {
      {[&] { WriteCatalogoSatXml(2025, 13, name); }, "El mes 13 no es valido: debe estar entre 1 y 12"},
      {[&] { WriteBalanzaSatXml("X", 2025, 3, name); },
       "El tipo de envio \"X\" no es valido: N normal o C complementaria"},
  };
  for (const auto& c : cases) {
    try {
      c.write();
      ADD_FAILURE() << c.error;
    } catch (const AppError& e) {
      EXPECT_EQ(Message(e), c.error);
    }
    RollbackTransaction();
    EXPECT_EQ(ReadFile(path), "ARCHIVO ANTERIOR\r\n");
    EXPECT_FALSE(wxFileExists(name + ".tmp"));
  }
  // A function that answers nothing is a failure too, not an empty file.
  Exec("create or replace function fcatalogosatxml(p_ejercicio integer, p_mes integer) returns text language sql as 'select null::text'");
  // The replaced function still runs without an error but gives null, so the writer has to notice
  // the empty answer itself.
  EXPECT_THROW(WriteCatalogoSatXml(2025, 3, name), AppError);
  EXPECT_EQ(ReadFile(path), "ARCHIVO ANTERIOR\r\n");
  // And a new name is not created on failure.
  const wxString nuevo = wxString::FromUTF8(WorkFile("nuevo.xml"));
  // Relies on the function replaced above, which is still in place: the arguments are valid and
  // only the null answer makes it fail.
  EXPECT_THROW(WriteCatalogoSatXml(2025, 3, nuevo), AppError);
  EXPECT_FALSE(wxFileExists(nuevo));
}

// The two files on the books of accounting_fixture.h, attribute by
// attribute against the authority's 1.3 layout.
class SatLibrosTest : public BooksTest {
 protected:
  // The base comes first, because `BuildBooks` writes into the database that it makes ready.
  void SetUp() override {
    BooksTest::SetUp();
    BuildBooks();
  }
  // Every attribute of every element of `root`, checked by `reglas`
  // (attribute name -> pattern the whole value must match).
  static void ExpectLayout(const wxXmlNode* root, const std::map<wxString, std::regex>& reglas) {
    // An attribute without a rule is passed over, and one that is absent is not reported; tests
    // that need a certain attribute read it by name. `regex_match` wants the pattern to cover the
    // whole value, so "6000.001" fails where a search would find "6000.00" in it.
    auto check = [&](const wxXmlNode* n) {
      for (const wxXmlAttribute* a = n->GetAttributes(); a; a = a->GetNext()) {
        auto r = reglas.find(a->GetName());
        if (r == reglas.end()) continue;
        EXPECT_TRUE(std::regex_match(std::string(a->GetValue().utf8_str()), r->second))
            << n->GetName() << " " << a->GetName() << "=\"" << a->GetValue() << "\"";
      }
    };
    check(root);
    // Goes one level below the root, where the account lines of both files lie.
    for (const wxXmlNode* n = root->GetChildren(); n; n = n->GetNext())
      if (n->GetType() == wxXML_ELEMENT_NODE) check(n);
  }
  // One table serves both files, as each attribute is looked up by name. Balances may carry a
  // minus sign, but debits and credits may not; amounts take at most two decimals.
  const std::map<wxString, std::regex> capa_ = {
      {"RFC", std::regex("[A-Z&]{3,4}[0-9]{2}(0[1-9]|1[012])(0[1-9]|[12][0-9]|3[01])[A-Z0-9]{2}[0-9A]")},
      {"Mes", std::regex("0[1-9]|1[0-3]")},
      {"Anio", std::regex("(19|20)[0-9]{2}")},
      {"SaldoIni", std::regex("-?[0-9]{1,18}(\\.[0-9]{1,2})?")},
      {"Debe", std::regex("[0-9]{1,18}(\\.[0-9]{1,2})?")},
      {"Haber", std::regex("[0-9]{1,18}(\\.[0-9]{1,2})?")},
      {"SaldoFin", std::regex("-?[0-9]{1,18}(\\.[0-9]{1,2})?")},
      {"NumCta", std::regex(".{1,100}")},
      {"Natur", std::regex("[DA]")},
      {"Nivel", std::regex("[1-9][0-9]*")},
      {"TipoEnvio", std::regex("[NC]")},
      {"FechaModBal", std::regex("[0-9]{4}-[0-9]{2}-[0-9]{2}")},
  };
};

// February 2024, whole institution. 1101 CAJA:
//   before February: 10,000.00 - 4,000.00                = 6,000.00
//   February debits:  450.00 (branch 1) + 2,000.00 (branch 2) = 2,450.00
//   February credits: 120.00
//   final: 6,000.00 + 2,450.00 - 120.00                  = 8,330.00
// The 999.00 not applied and the 500.00 cancelled (March) never count.
TEST_F(SatLibrosTest, TheTrialBalanceFileKeepsToTheLayoutAndCarriesTheBooks) {
  const std::string path = WorkFile("CPS980512AB1202402BN.xml");
  WriteBalanzaSatXml("N", 2024, 2, wxString::FromUTF8(path));
  EXPECT_TRUE(XmllintAccepts(path));
  wxXmlDocument doc;
  ASSERT_TRUE(doc.Load(wxString::FromUTF8(path)));
  const wxXmlNode* root = doc.GetRoot();
  ExpectLayout(root, capa_);
  // One Ctas per account with a balance or a movement.
  EXPECT_EQ(ElementCount(root), std::stoi(Scalar("select count(*) from fsaldoscuenta(NULL, 2024, 2)")));
  const wxXmlNode* caja = Child(root, "NumCta", "1101");
  ASSERT_NE(caja, nullptr);
  EXPECT_EQ(caja->GetAttribute("SaldoIni"), "6000.00");
  EXPECT_EQ(caja->GetAttribute("Debe"), "2450.00");
  EXPECT_EQ(caja->GetAttribute("Haber"), "120.00");
  EXPECT_EQ(caja->GetAttribute("SaldoFin"), "8330.00");
  EXPECT_EQ(Child(root, "NumCta", "5101")->GetAttribute("SaldoFin"), "120.00");

  // The chart: every active account, D or A, the posting accounts under
  // their titles.
  const std::string ct = WorkFile("CPS980512AB1202402CT.xml");
  WriteCatalogoSatXml(2024, 2, wxString::FromUTF8(ct));
  EXPECT_TRUE(XmllintAccepts(ct));
  wxXmlDocument cat;
  ASSERT_TRUE(cat.Load(wxString::FromUTF8(ct)));
  ExpectLayout(cat.GetRoot(), capa_);
  EXPECT_EQ(ElementCount(cat.GetRoot()), std::stoi(Scalar("select count(*) from catalogo where inactiva = 0")));
  EXPECT_EQ(Child(cat.GetRoot(), "NumCta", "1101")->GetAttribute("SubCtaDe"), "1");
  EXPECT_EQ(Child(cat.GetRoot(), "NumCta", "3201")->GetAttribute("Natur"), "A");
}

// A month before any applied entry: the layout wants at least one Ctas, so
// every active afectable account is listed at zero.
TEST_F(SatLibrosTest, AMonthWithoutBooksListsThePostingAccountsAtZero) {
  const std::string path = WorkFile("CPS980512AB1202301BN.xml");
  WriteBalanzaSatXml("N", 2023, 1, wxString::FromUTF8(path));
  EXPECT_TRUE(XmllintAccepts(path));
  wxXmlDocument doc;
  ASSERT_TRUE(doc.Load(wxString::FromUTF8(path)));
  ExpectLayout(doc.GetRoot(), capa_);
  EXPECT_EQ(ElementCount(doc.GetRoot()),
            std::stoi(Scalar("select count(*) from catalogo where tipo = 1 and inactiva = 0")));
  const wxXmlNode* caja = Child(doc.GetRoot(), "NumCta", "1101");
  ASSERT_NE(caja, nullptr);
  // The same account opens February 2024 with 6,000.00; zero here shows that the figures are those
  // of the month asked for and not the latest ones.
  EXPECT_EQ(caja->GetAttribute("SaldoFin"), "0.00");
  EXPECT_EQ(Child(doc.GetRoot(), "NumCta", "1"), nullptr);  // a title has no figures of its own
}

}  // namespace
