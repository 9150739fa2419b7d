// The tax authority's electronic-accounting windows ("Catalogo SAT",
// "Balanza SAT", "Polizas SAT"), driven as a person does: the name each
// proposes, Cancel, a file written, a refusal of the server over an
// existing file, the exercises and months refused before anything is
// sent, and the journal entries' file that this version does not make.
#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include <wx/checkbox.h>
#include <wx/dir.h>
#include <wx/textctrl.h>

#include "../accounting_fixture.h"
#include "accounting/dlgbalanzafiscal.h"
#include "accounting/dlgcatalogofiscal.h"
#include "accounting/dlgpolizafiscal.h"
#include "recorders.h"

namespace {

using Cajas = std::vector<std::string>;
using Ventana = std::function<std::unique_ptr<dlgArchivoSat>()>;

const Ventana kCatalogo = [] { return std::make_unique<dlgCatalogoFiscal>(nullptr); };
const Ventana kBalanza = [] { return std::make_unique<dlgBalanzaFiscal>(nullptr); };

constexpr const char* kRfc = "CPA850101AB1";

// Types the exercise and month (and ticks the box) and presses " XML".
void Xml(dlgArchivoSat& d, const char* ejercicio, const char* periodo, bool complementaria = false) {
  d.txtEjercicio->ChangeValue(ejercicio);
  d.txtPeriodo->ChangeValue(periodo);
  if (d.chkComplementaria) d.chkComplementaria->SetValue(complementaria);
  wxCommandEvent e(wxEVT_MENU, dlgArchivoSat::kIdXml);
  e.SetEventObject(&d);
  d.GetEventHandler()->ProcessEvent(e);
}

class SatVentanasTest : public AccountingTest {
 protected:
  void SetUp() override {
    AccountingTest::SetUp();
    gRFC = kRfc;
  }
  void TearDown() override {
    gRFC.clear();
    AccountingTest::TearDown();
  }
  // The names of the files in the test's working folder.
  std::vector<std::string> Archivos() const {
    std::vector<std::string> out;
    wxDir dir(wxString::FromUTF8(workDir_));
    wxString nombre;
    for (bool hay = dir.GetFirst(&nombre); hay; hay = dir.GetNext(&nombre)) out.push_back(nombre.utf8_string());
    return out;
  }
  static bool XmlValido(const std::string& path) {
    return std::system(("xmllint --noout '" + path + "'").c_str()) == 0;
  }

  ModalRecorder hook;
  RecordingChooser chooser;
};

// ---------------------------------------------------------------- names and Cancel

TEST_F(SatVentanasTest, EachWindowProposesItsNameAndCancelSendsAndWritesNothing) {
  struct Caso {
    const char* ventana;
    Ventana abre;
    const char* periodo;
    bool complementaria;
    const char* nombre;
  };
  const Caso casos[] = {
      {"catalogo", kCatalogo, "3", false, "CPA850101AB1201903CT.xml"},
      {"catalogo, mes con cero", kCatalogo, "03", false, "CPA850101AB1201903CT.xml"},
      {"balanza normal", kBalanza, "3", false, "CPA850101AB1201903BN.xml"},
      {"balanza complementaria", kBalanza, "3", true, "CPA850101AB1201903BC.xml"},
      {"balanza de cierre", kBalanza, "13", false, "CPA850101AB1201913BN.xml"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.ventana);
    auto d = c.abre();
    CallLog log;
    chooser.proposed.clear();
    chooser.answers = {wxString()};  // Cancel
    hook.records.clear();
    Xml(*d, "2019", c.periodo, c.complementaria);
    EXPECT_EQ(chooser.proposed, std::vector<wxString>{c.nombre});
    EXPECT_EQ(chooser.filters, std::vector<wxString>(chooser.proposed.size(), "XML Archivos (*.xml)|*.xml"));
    EXPECT_EQ(chooser.asked.back(), "Seleccione el Archivo");
    EXPECT_TRUE(log.sent.empty()) << log.sent.front();
    EXPECT_TRUE(hook.Boxes().empty());
    EXPECT_TRUE(Archivos().empty());
    chooser.filters.clear();
  }
  // The windows open on today's exercise and month.
  dlgBalanzaFiscal d(nullptr);
  EXPECT_EQ(d.GetTitle(), wxString::FromUTF8("Balanza de Comprobación"));
  EXPECT_EQ(d.txtEjercicio->GetValue(), wxString::Format("%d", Fecha::Today().anio));
  EXPECT_EQ(d.txtPeriodo->GetValue(), wxString::Format("%d", Fecha::Today().mes));
  EXPECT_FALSE(d.chkComplementaria->GetValue());
  EXPECT_EQ(dlgCatalogoFiscal(nullptr).chkComplementaria, nullptr);
}

// ---------------------------------------------------------------- a file written

// On the books of BooksTest, February 2024 of the whole institution:
// 1101 CAJA starts at 10,000.00 - 4,000.00 = 6,000.00 (January), is
// debited 450.00 (branch 1) + 2,000.00 (branch 2) = 2,450.00 and credited
// 120.00, and ends at 6,000.00 + 2,450.00 - 120.00 = 8,330.00.
TEST_F(SatVentanasTest, AChosenFileIsWrittenWithTheServersXmlAndTheWindowStaysForAnother) {
  Exec(BooksSql());
  struct Caso {
    const char* ventana;
    Ventana abre;
    bool complementaria;
    const char* llamada;
    std::vector<std::string> contiene;
    const char* cierre;
  };
  const Caso casos[] = {
      {"catalogo", kCatalogo, false, "select * from fcatalogosatxml(2024,2);",
       {" Mes=\"02\" Anio=\"2024\"", "NumCta=\"1101\" Desc=\"CAJA\" SubCtaDe=\"1\" Nivel=\"2\" Natur=\"D\"/>"},
       "</catalogocuentas:Catalogo>\r\n"},
      {"balanza normal", kBalanza, false, "select * from fbalanzasatxml(2024,2,'N');",
       {" Mes=\"02\" Anio=\"2024\" TipoEnvio=\"N\">",
        "<BCE:Ctas NumCta=\"1101\" SaldoIni=\"6000.00\" Debe=\"2450.00\" Haber=\"120.00\" SaldoFin=\"8330.00\"/>"},
       "</BCE:Balanza>\r\n"},
      {"balanza complementaria", kBalanza, true, "select * from fbalanzasatxml(2024,2,'C');",
       {" TipoEnvio=\"C\" FechaModBal=\"" + std::string(Fecha::Today().iso) + "\">"},
       "</BCE:Balanza>\r\n"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.ventana);
    auto d = c.abre();
    // A file of that name is already there: it is replaced whole.
    const std::string ruta = WorkFile(std::string(c.ventana) + ".xml");
    WriteFile(ruta, "<anterior>un archivo de antes, mas largo que nada</anterior>\r\n");
    CallLog log;
    hook.records.clear();
    chooser.answers = {wxString::FromUTF8(ruta)};
    Xml(*d, "2024", "2", c.complementaria);
    EXPECT_EQ(hook.Boxes(), Cajas{"Información: Registro Exitoso"});
    EXPECT_TRUE(hook.records.at(0).style & wxICON_INFORMATION);
    EXPECT_TRUE(log.Sent(c.llamada));
    EXPECT_TRUE(log.Traced(ruta));
    EXPECT_TRUE(log.Traced(std::string(c.ventana) + ".xml"));
    const std::string texto = ReadFile(ruta);
    EXPECT_EQ(texto.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>", 0), 0u) << texto;
    for (const std::string& parte : c.contiene) EXPECT_NE(texto.find(parte), std::string::npos) << parte;
    // One line, ended by CR LF.
    ASSERT_GE(texto.size(), std::string(c.cierre).size());
    EXPECT_EQ(texto.substr(texto.size() - std::string(c.cierre).size()), c.cierre);
    EXPECT_EQ(texto.find('\n'), texto.size() - 1);
    EXPECT_TRUE(XmlValido(ruta));
    EXPECT_EQ(gNivelTransaccion, 0);
    EXPECT_EQ(PQtransactionStatus(gConexion), PQTRANS_IDLE);
  }
}

// ---------------------------------------------------------------- the server refuses

// The "Electronica" windows open for every user, but the server composes
// the trial balance only for the holders of its module (608): for anyone
// else it refuses, and the window shows the server's own sentence over a
// file it leaves as it was. Month 13 (the exercise's closing balance) is
// sent as 13 and keeps 13 in the name.
TEST_F(SatVentanasTest, ARefusalOfTheServerLeavesAnExistingFileAsItWasAndNoTransactionOpen) {
  Exec("update permisomodulo set valor = 0 where serie = 'ADM' and moduloid = 608");
  PGresult* como = PQexec(gConexion, "SET SESSION AUTHORIZATION admin");
  ASSERT_EQ(PQresultStatus(como), PGRES_COMMAND_OK) << PQresultErrorMessage(como);
  PQclear(como);
  const std::string llamada = "select * from fbalanzasatxml(2019,13,'N');";

  const std::string ruta = WorkFile("CPA850101AB1201913BN.xml");
  const std::string antes = "<?xml version=\"1.0\"?><anterior Mes=\"13\"/>\r\n";
  WriteFile(ruta, antes);
  dlgBalanzaFiscal d(nullptr);
  d.Show();
  CallLog log;
  chooser.answers = {wxString::FromUTF8(ruta)};
  Xml(d, "2019", "13");
  EXPECT_EQ(chooser.proposed, std::vector<wxString>{"CPA850101AB1201913BN.xml"});
  EXPECT_TRUE(log.Sent(llamada));
  EXPECT_EQ(hook.Boxes(), Cajas{"Error: No tiene acceso a la opción !!!"});
  EXPECT_TRUE(hook.records.at(0).style & wxICON_ERROR);
  EXPECT_EQ(ReadFile(ruta), antes);
  EXPECT_EQ(Archivos(), std::vector<std::string>{"CPA850101AB1201913BN.xml"});
  EXPECT_EQ(gNivelTransaccion, 0);
  EXPECT_EQ(PQtransactionStatus(gConexion), PQTRANS_IDLE);
  // The window stays with what was typed.
  EXPECT_TRUE(d.IsShown());
  EXPECT_EQ(d.txtEjercicio->GetValue(), "2019");
  EXPECT_EQ(d.txtPeriodo->GetValue(), "13");
  PQclear(PQexec(gConexion, "RESET SESSION AUTHORIZATION"));
}

// ---------------------------------------------------------------- refused before sending

TEST_F(SatVentanasTest, AnExerciseOrMonthTheFileCannotHaveIsRefusedBeforeAnythingIsSent) {
  const std::string meses = "escriba el mes, de 1 a 12.";
  const std::string mesesBalanza = "escriba el mes, de 1 a 12, o 13 para la balanza de cierre del ejercicio.";
  const std::string anios = "escriba un año de 1900 a 9999.";
  struct Caso {
    const char* ventana;
    Ventana abre;
    const char* ejercicio;
    const char* periodo;
    std::string caja;
  };
  const Caso casos[] = {
      {"catalogo", kCatalogo, "2019", "13", "El periodo \"13\" no es válido: " + meses},
      {"catalogo", kCatalogo, "2019", "0", "El periodo \"0\" no es válido: " + meses},
      {"catalogo", kCatalogo, "2019", "-1", "El periodo \"-1\" no es válido: " + meses},
      {"catalogo", kCatalogo, "2019", "", "Falta el periodo: " + meses},
      {"balanza", kBalanza, "2019", "14", "El periodo \"14\" no es válido: " + mesesBalanza},
      {"balanza", kBalanza, "2019", "3.0", "El periodo \"3.0\" no es válido: " + mesesBalanza},
      {"balanza", kBalanza, "2019", "3a", "El periodo \"3a\" no es válido: " + mesesBalanza},
      {"balanza", kBalanza, "2019", "  ", "Falta el periodo: " + mesesBalanza},
      {"catalogo", kCatalogo, "1899", "3", "El ejercicio \"1899\" no es válido: " + anios},
      {"catalogo", kCatalogo, "20x9", "3", "El ejercicio \"20x9\" no es válido: " + anios},
      {"balanza", kBalanza, "19", "3", "El ejercicio \"19\" no es válido: " + anios},
      {"balanza", kBalanza, "2,019", "3", "El ejercicio \"2,019\" no es válido: " + anios},
      {"balanza", kBalanza, "", "3", "Falta el ejercicio: " + anios},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.ventana) + " " + c.ejercicio + "/" + c.periodo);
    auto d = c.abre();
    CallLog log;
    hook.records.clear();
    chooser.answers = {wxString::FromUTF8(WorkFile("no.xml"))};
    Xml(*d, c.ejercicio, c.periodo);
    EXPECT_EQ(hook.Boxes(), Cajas{"Error: " + c.caja});
    EXPECT_TRUE(chooser.asked.empty());
    EXPECT_TRUE(log.sent.empty()) << log.sent.front();
    EXPECT_TRUE(Archivos().empty());
    chooser.answers.clear();
  }
}

// ---------------------------------------------------------------- journal entries

TEST_F(SatVentanasTest, TheJournalEntriesFileSaysItIsNotInThisVersion) {
  dlgPolizaFiscal d(nullptr);
  EXPECT_EQ(d.GetTitle(), "Polizas");
  EXPECT_EQ(d.chkComplementaria, nullptr);
  CallLog log;
  chooser.answers = {wxString::FromUTF8(WorkFile("poliza20193.xml"))};
  Xml(d, "2019", "3");
  EXPECT_EQ(hook.Boxes(), Cajas{"Información: La opción \"Pólizas SAT\" no está disponible en esta versión."});
  EXPECT_TRUE(chooser.asked.empty());
  EXPECT_TRUE(log.sent.empty());
  EXPECT_TRUE(Archivos().empty());
}

}  // namespace
