// The journal-entry line editor: the debit and credit rule, a new line and
// an edited one in the working list, positions that skip deleted lines,
// and the supplier files of a stored line.
#include <gtest/gtest.h>

#include <wx/odcombo.h>

#include "../members_windows_fixture.h"
#include "accounting/dlgmovipoliza.h"
#include "data/records/poliza.h"

namespace {

using Cajas = std::vector<std::string>;

// Drives the line editor dialog over the global working list gMoviPolizas and checks the list, the
// entry's modified flag, the message boxes and, for files, the database. Lines built in memory go
// into the list under the keys 0, 1, 2 and so on; a dialog is then opened on a position, with -1
// for a new line, and worked through its controls and command ids. Because the list is global, the
// fixture empties it before and after each test, so a line left by one test cannot shift the keys
// and positions of the next.
MoviPoliza Linea(const char* cuenta, double cargo, double abono) {
  MoviPoliza m;
  m.Set(m.sucursalid, 1);
  m.SetCuenta(cuenta);
  m.Set(m.cargo, cargo);
  m.Set(m.abono, abono);
  m.SetConcepto("PARTIDA");
  return m;
}

class MoviPolizaTest : public VentanasMiembrosTest {
 protected:
  void SetUp() override {
    VentanasMiembrosTest::SetUp();
    gMoviPolizas.clear();
  }
  void TearDown() override {
    gMoviPolizas.clear();
    VentanasMiembrosTest::TearDown();
  }
  // Each entry of the combo starts with the account number and a space. Matching with that space
  // keeps a short number such as "1101" from picking "1101-01-001 ...". When nothing matches, the
  // failure is recorded but the calling test goes on.
  static void EligeCuenta(dlgMoviPoliza& d, const wxString& numero) {
    for (unsigned i = 0; i < d.cbCuenta->GetCount(); ++i)
      if (d.cbCuenta->GetString(i).StartsWith(numero + " ")) return EligeN(d.cbCuenta, static_cast<int>(i));
    ADD_FAILURE() << "cuenta no listada " << numero;
  }
  Poliza poliza;
};

TEST_F(MoviPolizaTest, TheSideThatLastGetsAPositiveAmountWins) {
  dlgMoviPoliza d(nullptr, &poliza, -1);
  EXPECT_EQ(d.GetTitle(), "Movimiento de Poliza");
  EXPECT_TRUE(d.cbSucursal->GetValue().empty());
  struct Paso {
    bool cargo;  // typed into "Cargo:" (else "Abono:")
    const char* texto;
    const char* cargoVisto;
    const char* abonoVisto;
  };
  // The steps run on one dialog, so each starts from what the step before left. Typing 100 as a
  // charge resets the 50 of the credit to "0.00", and typing 20 as a credit then resets the 100.
  // The last three texts are negative, zero and not a number: none of them is a positive amount,
  // so the credit stays at 20 while the text stays as typed.
  const Paso pasos[] = {
      {false, "50", "0.00", "50"},   {true, "100", "100", "0.00"}, {false, "20", "0.00", "20"},
      {true, "-5", "-5", "20"},      {true, "0", "0", "20"},        {true, "abc", "abc", "20"},
  };
  for (const Paso& p : pasos) {
    SCOPED_TRACE(p.texto);
    (p.cargo ? d.txtCargo : d.txtAbono)->SetValue(p.texto);
    EXPECT_EQ(d.txtCargo->GetValue(), p.cargoVisto);
    EXPECT_EQ(d.txtAbono->GetValue(), p.abonoVisto);
  }
}

TEST_F(MoviPolizaTest, ANewLineGoesUnderTheNextKeyAndAnEditKeepsItsKey) {
  AddWorkingLine(gMoviPolizas, Linea("1102-01-001", 10, 0));
  AddWorkingLine(gMoviPolizas, Linea("5201-01-001", 20, 0));
  AddWorkingLine(gMoviPolizas, Linea("2101-01-001", 0, 30));
  // The call takes the key, not the position. The line stays in the list marked as deleted, so it
  // still counts in size() and its key is not used again: the next new line goes under key 3.
  MarkLineDeleted(gMoviPolizas, 1);

  // Without a branch, and with a typed amount.
  {
    dlgMoviPoliza d(nullptr, &poliza, -1);
    EXPECT_EQ(Acepta(d.txtReferencia), 20u);
    d.txtCuenta->SetValue("1101-01-001");
    EXPECT_TRUE(d.cbCuenta->GetValue().StartsWith("1101-01-001 "));
    EXPECT_FALSE(d.txtNombre->GetValue().empty());
    d.txtCargo->SetValue("1,234.5");
    Comando(&d, dlgMoviPoliza::kIdGuardar);
    // The question comes first and the branch is checked after the answer. The refusal leaves the
    // dialog usable, so the same window is completed and saved again below.
    EXPECT_EQ(hook.Boxes(), Cajas({"Pregunta: Registrar ?", "Error: No ha especificado la sucursal !"}));
    EXPECT_EQ(gMoviPolizas.size(), 3u);
    hook.records.clear();
    Elige(d.cbSucursal, "MATRIZ");
    d.txtReferencia->SetValue("REF-1");
    Comando(&d, dlgMoviPoliza::kIdGuardar);
    EXPECT_EQ(hook.Boxes(), Cajas({"Pregunta: Registrar ?"}));
  }
  ASSERT_EQ(gMoviPolizas.size(), 4u);
  // The comma is read as a thousands separator: "1,234.5" becomes 1234.50.
  EXPECT_EQ(gMoviPolizas[3].cargo, 1234.50);
  EXPECT_STREQ(gMoviPolizas[3].cuenta.c_str(), "1101-01-001");
  EXPECT_STREQ(gMoviPolizas[3].referencia.c_str(), "REF-1");
  EXPECT_TRUE(poliza.modified);

  // Position 1 is the line under key 2: the one under key 1 is deleted.
  poliza.modified = false;
  hook.records.clear();
  {
    dlgMoviPoliza d(nullptr, &poliza, 1);
    EXPECT_EQ(d.clave, 2);
    EXPECT_EQ(d.txtCuenta->GetValue(), "2101-01-001");
    EXPECT_EQ(d.txtAbono->GetValue(), "30.00");
    EXPECT_EQ(d.txtCargo->GetValue(), "0.00");
    EXPECT_EQ(d.cbSucursal->GetValue(), "MATRIZ");
    // Unchanged: the entry stays unmodified.
    Comando(&d, dlgMoviPoliza::kIdGuardar);
  }
  EXPECT_FALSE(poliza.modified);
  {
    dlgMoviPoliza d(nullptr, &poliza, 1);
    EligeCuenta(d, "5202-01-001");
    d.txtAbono->SetValue("31");
    Comando(&d, dlgMoviPoliza::kIdGuardar);
  }
  EXPECT_TRUE(poliza.modified);
  // Still four: keys 0, 2 and 3 plus the deleted key 1. The edit wrote over key 2 and did not add
  // a line.
  EXPECT_EQ(gMoviPolizas.size(), 4u);
  EXPECT_STREQ(gMoviPolizas[2].cuenta.c_str(), "5202-01-001");
  EXPECT_EQ(gMoviPolizas[2].abono, 31.0);

  // Refusals: an account that is not in the chart, one that is not afectable,
  // both sides and neither side.
  struct Caso {
    const char* cuenta;
    const char* cargo;
    const char* abono;
    Cajas cajas;
  };
  // The expected boxes also fix the order of the checks. An account missing from the chart is
  // refused before the question is asked, while the account that is not afectable and the missing
  // amount are refused only after it is answered.
  const Caso casos[] = {
      {"9999", "1", "", {"Error: La cuenta no existe, Verifique!!! "}},
      {"1101-00-000", "1", "",
       {"Pregunta: Registrar ?", "Error: La cuenta no es afectable.\nDebe seleccionar una cuenta afectable."}},
      {"1101-01-001", "0", "0", {"Pregunta: Registrar ?", "Error: No ha especificado la cantidad del cargo ó abono"}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.cuenta);
    hook.records.clear();
    dlgMoviPoliza d(nullptr, &poliza, -1);
    Elige(d.cbSucursal, "MATRIZ");
    d.cbCuenta->SetValue("");
    d.txtCuenta->SetValue(c.cuenta);
    d.txtCargo->SetValue(c.cargo);
    d.txtAbono->SetValue(c.abono);
    Comando(&d, dlgMoviPoliza::kIdGuardar);
    // Both sides are brought to the same encoding before they are compared, because one of the
    // messages has an accented letter.
    std::vector<std::string> esperadas;
    for (const auto& t : c.cajas) esperadas.push_back(L(t.c_str()));
    std::vector<std::string> vistas;
    for (const auto& r : hook.records) vistas.push_back(ToLatin1(r.title + ": " + r.message));
    EXPECT_EQ(vistas, esperadas);
  }
  EXPECT_EQ(gMoviPolizas.size(), 4u);
}

TEST_F(MoviPolizaTest, ASecondFileReplacesTheFirstAndDeletingClearsTheReference) {
  // A stored entry of two lines.
  const Fecha hoy = Fecha::Today();
  AddWorkingLine(gMoviPolizas, Linea("1102-01-001", 100, 0));
  AddWorkingLine(gMoviPolizas, Linea("2101-01-001", 0, 100));
  poliza.Set(poliza.sucursalid, 1);
  poliza.SetSerie("ADM");
  poliza.LoadPeriodoId(1, hoy);
  poliza.SetFecha(hoy);
  poliza.SetTipo("D");
  poliza.NextNumero(hoy.anio, hoy.mes, "D");
  // Copies the number that NextNumero has just assigned, so it has to come after that call.
  poliza.Set(poliza.numerointerno, poliza.numero);
  poliza.SetTipoInternoP();
  poliza.SetConcepto("PRUEBA");
  poliza.Insert();
  // Insert writes the new ids back into the working list. The file commands below need a line that
  // is already stored, so a zero id stops the test here.
  const int id = gMoviPolizas[0].movipolizaid;
  ASSERT_GT(id, 0);
  const std::string pdf = WorkFile("factura.pdf");
  {
    std::ofstream f(pdf);
    f << "%PDF-1.4 prueba";
  }
  // The count of stored objects before any file is attached. The later checks compare against it,
  // so objects that were already there do not matter.
  const long long antes = Objetos();
  RecordingChooser chooser;
  dlgMoviPoliza d(nullptr, &poliza, 0);
  // Nothing chosen: nothing happens.
  Comando(&d, dlgMoviPoliza::kIdCapturarPdf);
  EXPECT_TRUE(hook.records.empty());
  // One answer for each of the two captures. The path is the same both times, yet the second
  // capture must still store a new object.
  chooser.answers = {pdf, pdf};
  Comando(&d, dlgMoviPoliza::kIdCapturarPdf);
  const std::string primero = Scalar("select pdfoid from movipoliza where movipolizaid = " + std::to_string(id));
  Comando(&d, dlgMoviPoliza::kIdCapturarPdf);
  const std::string segundo = Scalar("select pdfoid from movipoliza where movipolizaid = " + std::to_string(id));
  EXPECT_EQ(hook.Boxes(), Cajas({"Información: Registro Exitoso", "Información: Registro Exitoso"}));
  EXPECT_NE(primero, segundo);
  // Two files were stored but only one object was added, so the replaced one was removed and not
  // left without an owner.
  EXPECT_EQ(Objetos(), antes + 1);
  // The new id has to reach the dialog's own line and the working list as well as the table. A
  // stale copy would point at the object that was just removed.
  EXPECT_EQ(std::to_string(d.linea.pdfoid), segundo);
  EXPECT_EQ(std::to_string(gMoviPolizas[0].pdfoid), segundo);

  hook.records.clear();
  Comando(&d, dlgMoviPoliza::kIdBorrarPdf);
  EXPECT_EQ(hook.Boxes(), Cajas({"Información: Registro Exitoso"}));
  EXPECT_EQ(Objetos(), antes);
  // coalesce lets a null column and a stored 0 both count as "no file".
  EXPECT_EQ(Scalar("select coalesce(pdfoid::text, '0') from movipoliza where movipolizaid = " + std::to_string(id)),
            "0");
  EXPECT_EQ(d.linea.pdfoid, 0u);
  // A second delete does nothing.
  hook.records.clear();
  Comando(&d, dlgMoviPoliza::kIdBorrarPdf);
  EXPECT_TRUE(hook.records.empty());
}

}  // namespace
