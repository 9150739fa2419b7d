// A member's change log: the snapshots the server keeps on every insert and
// update of the member (and of its risk level), the window's red marking of
// what changed from one state to the next, and its "|" export.
#include <gtest/gtest.h>

#include <wx/grid.h>

#include "members/logcliente.h"
#include "members_windows_fixture.h"

namespace {

class LogClienteTest : public VentanasMiembrosTest {
 protected:
  // Member 900, a copy of member 1, then two changes of its street, the
  // second back to the first value; each state one second after the other.
  void TresEstados() {
    Exec("INSERT INTO cliente SELECT (jsonb_populate_record(NULL::cliente, to_jsonb(c) || "
         "'{\"clienteid\": 900, \"clave\": \"\", \"curp\": \"X\", \"rfc\": \"X\", \"calle\": \"AV. JUAREZ\"}')).* "
         "FROM cliente c WHERE clienteid = 1");
    Exec(L("UPDATE cliente SET calle = 'calle Ñ|2' WHERE clienteid = 900"));
    Exec("UPDATE cliente SET calle = 'AV. JUAREZ' WHERE clienteid = 900");
    Exec("UPDATE logcliente SET fecha = timestamptz '2024-05-01 10:00:00' + (logclienteid - "
         "(SELECT min(logclienteid) FROM logcliente WHERE clienteid = 900)) * interval '1 second' "
         "WHERE clienteid = 900");
  }
  static bool Rojo(dlgLogCliente& d, int r, int c) {
    return d.grid->GetCellBackgroundColour(r, c) == wxColour(255, 0, 0);
  }
  static int ColumnaCalle() { return 21; }
};

TEST_F(LogClienteTest, EveryWriteOfTheFileOrItsRiskLevelIsKeptWithDescriptions) {
  TresEstados();
  EXPECT_EQ(Count("from slogcliente(900)"), 3);
  EXPECT_EQ(Scalar("select string_agg(calle, ',') from slogcliente(900)"), L("AV. JUAREZ,calle Ñ|2,AV. JUAREZ"));
  EXPECT_EQ(Scalar("select fechahora || ' ' || serie || ' ' || seriealta || ' ' || sucursal || ' ' || sexo || "
                   "' ' || estatus from slogcliente(900) limit 1"),
            "01/05/2024 10:00:00 postgres ADM MATRIZ FEMENINO SOCIO ACTIVO");
  // Storing the photo is no change of the file; the risk level is.
  Exec("UPDATE cliente SET fotooid = 0 WHERE clienteid = 900");
  EXPECT_EQ(Count("from slogcliente(900)"), 3);
  Exec("SELECT iclientepld(900, (SELECT max(nivelriesgoid) FROM nivelriesgo))");
  EXPECT_EQ(Count("from slogcliente(900)"), 4);
  EXPECT_EQ(Scalar("select nivelriesgo from slogcliente(900) offset 3"),
            Scalar("select descripcion from nivelriesgo order by nivelriesgoid desc limit 1"));
}

TEST_F(LogClienteTest, ChangedCellsAreRedAgainstTheRowAboveAndTheCsvBlanksASeparatorInACell) {
  TresEstados();
  RecordingOpener abre;
  dlgLogCliente d(nullptr, 900);
  ASSERT_EQ(d.grid->GetNumberRows(), 3);
  EXPECT_EQ(d.grid->GetNumberCols(), 78);
  EXPECT_EQ(d.grid->GetCellValue(1, ColumnaCalle()), W("calle Ñ|2"));
  std::vector<std::string> rojas;
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 78; ++c)
      if (Rojo(d, r, c)) rojas.push_back(std::to_string(r) + ":" + std::to_string(c));
  // The time of every later state, and the street at both changes.
  EXPECT_EQ(rojas, (std::vector<std::string>{"1:0", "1:21", "2:0", "2:21"}));

  Comando(&d, dlgLogCliente::kIdCsv);
  ASSERT_EQ(abre.opened.size(), 1u);
  const std::string csv = ReadFile(WorkFile("logexpediente.csv"));
  const size_t fin = csv.find("\r\n");
  ASSERT_NE(fin, std::string::npos);
  EXPECT_EQ(fin, 1003u);
  EXPECT_EQ(csv.substr(0, 24), "FECHA|SERIE|SERIE ALTA|S");
  // Three lines after the header, ISO-8859-1, CR LF, nothing quoted.
  size_t lineas = 0;
  for (size_t p = csv.find("\r\n"); p != std::string::npos; p = csv.find("\r\n", p + 2)) ++lineas;
  EXPECT_EQ(lineas, 4u);
  EXPECT_NE(csv.find(L("|calle Ñ 2|")), std::string::npos);  // a "|" inside a cell would split it
  EXPECT_EQ(csv.find('\n'), fin + 1);
  EXPECT_EQ(csv.substr(fin + 2, 19), "01/05/2024 10:00:00");
}

TEST_F(LogClienteTest, AFailedFillSaysSoAndASingleStateHasNoRed) {
  Exec("INSERT INTO cliente SELECT (jsonb_populate_record(NULL::cliente, to_jsonb(c) || "
       "'{\"clienteid\": 901, \"clave\": \"\", \"curp\": \"Y\", \"rfc\": \"Y\"}')).* FROM cliente c WHERE clienteid = 1");
  {
    dlgLogCliente d(nullptr, 901);
    ASSERT_EQ(d.grid->GetNumberRows(), 1);
    for (int c = 0; c < 78; ++c) EXPECT_FALSE(Rojo(d, 0, c));
  }
  EXPECT_TRUE(hook.records.empty());
  Exec("ALTER FUNCTION slogcliente(integer) RENAME TO slogcliente_fuera");
  dlgLogCliente d(nullptr, 2);
  ASSERT_EQ(hook.records.size(), 1u);
  EXPECT_EQ(hook.records[0].title, "Error");
  EXPECT_EQ(d.grid->GetNumberRows(), 0);
}

}  // namespace
