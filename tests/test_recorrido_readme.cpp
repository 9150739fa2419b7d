// The README's first walk gives the keys, contract, folios, loan numbers and
// figures a fresh demo gives: the walk's text is read here and held to a
// database loaded as scripts/run loads it (the demo and its movements), so
// a change to the demo that shifts a number fails here, not for a newcomer.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "db_fixture.h"

namespace {

// The README's walk: from its heading to the next one.
std::string Recorrido() {
  std::ifstream in(VESKO_SOURCE_DIR "/README.md");
  std::stringstream s;
  s << in.rdbuf();
  const std::string texto = s.str();
  const size_t inicio = texto.find("## A first walk");
  const size_t fin = texto.find("\n## ", inicio + 1);
  if (inicio == std::string::npos) return "";
  // One line: the walk's sentences wrap anywhere.
  std::string r = texto.substr(inicio, fin == std::string::npos ? std::string::npos : fin - inicio);
  for (char& c : r)
    if (c == '\n') c = ' ';
  return std::regex_replace(r, std::regex(" +"), " ");
}

// The first group of the first match ("" when the walk does not say it).
std::string Dice(const std::string& recorrido, const std::string& patron) {
  std::smatch m;
  return std::regex_search(recorrido, m, std::regex(patron)) ? m[1].str() : "";
}

// "1,545.98" as the server writes it: "1545.98".
std::string SinMiles(std::string s) {
  s.erase(std::remove(s.begin(), s.end(), ','), s.end());
  return s;
}

class RecorridoReadmeTest : public DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    ASSERT_GT(LoadDemoMovements(VESKO_SOURCE_DIR "/db/demo/movimientos"), 0u);
    recorrido_ = Recorrido();
    ASSERT_FALSE(recorrido_.empty());
  }
  std::string recorrido_;
};

TEST_F(RecorridoReadmeTest, TheWalksNumbersAreTheOnesAFreshDemoDraws) {
  // Step 1: the member key the branch draws next.
  const std::string socio = Dice(recorrido_, R"(\*\*(SJ\d{6})\*\*, shown in "No\. de Cliente:")");
  EXPECT_EQ(socio, Scalar("select fclaveclientesiguiente(1)"));
  // Step 2: the contract number the new account window proposes.
  const std::string contrato = Dice(recorrido_, R"(F10 and "Sí": contract (\d{6}))");
  ASSERT_FALSE(contrato.empty());
  EXPECT_EQ(std::stoi(contrato), std::stoi(Scalar("select nocontrato from fcontratosiguiente()")));
  EXPECT_NE(recorrido_.find("\"AA " + contrato + "\""), std::string::npos);
  // Steps 3, 5, 6 and 7: four registrations, each the user's next folio;
  // the refused withdrawal leaves the next one where it was.
  std::vector<int> folios;
  const std::regex folio(R"(folio ADM-(\d+))");
  for (auto it = std::sregex_iterator(recorrido_.begin(), recorrido_.end(), folio); it != std::sregex_iterator();
       ++it)
    folios.push_back(std::stoi((*it)[1].str()));
  ASSERT_EQ(folios.size(), 4u);
  const int siguiente = std::stoi(Scalar("select folio + 1 from usuario where serie = 'ADM'"));
  for (size_t k = 0; k < folios.size(); ++k) EXPECT_EQ(folios[k], siguiente + static_cast<int>(k)) << k;
  EXPECT_EQ(Dice(recorrido_, R"(next folio stays ADM-(\d+))"), std::to_string(siguiente + 4));
  // Step 4: the number the authorised loan gets.
  EXPECT_EQ(Dice(recorrido_, R"(it gets its number, \*\*(PIV-\d\d-\d{6})\*\*)"),
            Scalar("select fprestamosiguiente(1, 'PIV')"));
  // The demo's waiting loan.
  EXPECT_EQ(Dice(recorrido_, R"(authorised loan of (SJ\d{6}), PER-)") + " " +
                Dice(recorrido_, R"(authorised loan of SJ\d{6}, (PER-\d\d-\d{6}))") + " " +
                SinMiles(Dice(recorrido_, R"(PER-\d\d-\d{6} for ([\d,]+\.\d\d))")),
            Scalar("select c.clave || ' ' || p.noprestamo || ' ' || p.monto from prestamo p "
                   "join cliente c on c.clienteid = p.clienteid where p.producto = 'PER' and p.estatus = 2"));
}

// The walk's figures: the first instalment of 10,000.00 at the product's
// rate in six payments every 30 days, as the server builds the table, and
// what the account and the loan keep after the day:
//   instalment 1: 10000 * 0.03 = 300.00 interest, level payment
//   10000 * 0.03 / (1 - 1.03^-6) = 1845.98, so 1545.98 capital;
//   IVA 16 % of 300.00 = 48.00; 1845.98 + 48.00 = 1893.98;
//   the loan then owes 10000 - 1545.98 = 8454.02;
//   the account: 1000 + 10000 = 11000.00, less 2000 = 9000.00.
TEST_F(RecorridoReadmeTest, TheWalksFiguresAreTheServers) {
  Exec("begin");
  const std::string id = Scalar(
      "insert into prestamo(sucursalid, producto, gestor, usuario, grupoid, clienteid, estatus, finalidad, "
      "condicionpago, fondeoid, noamortizaciones, tasanormal, tasamoratorio, fechaentrega, fechavencimiento, "
      "fechaprimerpago, periododias, promotor, monto, fecha, nosolicitud, noprestamo, destino, tasaid) "
      "select 1, 'PIV', 'ADM', 'ADM', 1, 1, 1, 1, 1, 1, 6, a.tasanormal, a.tasamoratorio, current_date, "
      "current_date + 180, current_date + 30, 30, 'ADM', 10000, current_date, fnosolicitudprestamosiguiente(1), "
      "'', 'CAPITAL DE TRABAJO', 1 from productoa a where a.clave = 'PIV' returning prestamoid");
  ASSERT_FALSE(id.empty());
  Exec("select * from samortizacionregenerar(" + id + ")");
  const auto primera =
      Rows("select monto, interes, iva, monto + interes, total from amortizacion where prestamoid = " + id +
           " and numero = 1");
  Exec("rollback");
  ASSERT_EQ(primera.size(), 1u);
  const std::string capital = Dice(recorrido_, R"(instalment 1 of ([\d,]+\.\d\d) capital)");
  EXPECT_EQ(SinMiles(capital), primera[0][0]);
  EXPECT_EQ(SinMiles(Dice(recorrido_, R"(capital and ([\d,]+\.\d\d) interest)")), primera[0][1]);
  EXPECT_EQ(SinMiles(Dice(recorrido_, R"(([\d,]+\.\d\d) IVA, [\d,]+\.\d\d in all)")), primera[0][2]);
  EXPECT_EQ(SinMiles(Dice(recorrido_, R"(\*\*([\d,]+\.\d\d)\*\* before IVA)")), primera[0][3]);
  EXPECT_EQ(SinMiles(Dice(recorrido_, R"(IVA, ([\d,]+\.\d\d) in all)")), primera[0][4]);
  EXPECT_EQ(SinMiles(Dice(recorrido_, R"(Type ([\d.]+) in "Pago")")), primera[0][4]);
  EXPECT_EQ(SinMiles(Dice(recorrido_, R"(owes \*\*([\d,]+\.\d\d)\*\*)")),
            Scalar("select 10000 - " + primera[0][0]));
  EXPECT_EQ(SinMiles(Dice(recorrido_, R"(AA account with \*\*([\d,]+\.\d\d)\*\*)")), "11000.00");
  EXPECT_EQ(SinMiles(Dice(recorrido_, R"(the account keeps ([\d,]+\.\d\d))")), "9000.00");
  EXPECT_EQ(SinMiles(Dice(recorrido_, R"(el disponible es ([\d,]+\.\d\d))")), "9000.00");
}

}  // namespace
