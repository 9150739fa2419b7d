// What the money-laundering reports say of one operation and of one member:
// an operation goes to the authority's file once, with its own amount, in
// the currency its label names; a member has one risk level, the same in
// the know-your-customer list, the clients report and the alert rule.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "data/records/cliente.h"
#include "permiso_modulo.h"
#include "db_fixture.h"

namespace {

using Row = std::vector<std::string>;
using Table = std::vector<Row>;

// The demo member SJ000100 (branch 1) with a savings contract, the
// prevention parameters of the examples (7,500.00 USD, the institution's
// dollar at 20.00 today) and the shipped thresholds: 100,000.00 of cash in
// one transaction, 150,000.00 of one member's cash in 24 hours. A dollar
// instrument counted at the day's rate.
class ReporteUnicoTest : public DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    socio = Scalar("select clienteid from cliente where clave = 'SJ000100'");
    contrato = Scalar("insert into contrato(sucursalid, producto, clienteid, nocontrato, fechacontrato, "
                      "fechavencimiento, fechaultimopago, estatuscontratoid) values (1, 'AH', " + socio +
                      ", 445566, current_date, current_date, current_date, 1) returning contratoid");
    Exec("insert into parametropld(parametropldid, claveorganosupervisor, claveentidad, montousd) values "
         "(1, '001123', '29-001', 7500)");
    Exec("insert into tipocambio(fecha, sucursalid, valor) values (current_date, 0, 20)");
    Exec("insert into instrumento(instrumentoid, descripcion, valor, moneda, clavepld) values "
         "(90, 'DOLARES', 0, 'USD', '01')");
  }
  struct Linea {
    int instrumento;
    std::string cantidad, valor;
  };
  // A cash deposit into the contract as transaction `tx`, counted with
  // `lineas` (importe = cantidad x valor) at `registrado`; the cash desk
  // then asks for its alerts.
  std::string Deposita(int tx, const std::string& monto, const std::vector<Linea>& lineas,
                       const std::string& registrado = "now()") {
    const std::string t = std::to_string(tx);
    const std::string folio = Scalar("insert into folio(serie, numero, tipo, transaccionid, fecha) values ('ADM', " +
                                     t + ", 2, " + t + ", current_date) returning folioid");
    Exec("insert into movimientoahorro(transaccionid, folioid, tipo, clienteid, contratoid, usuario, fecha, "
         "producto, monto, efectivo, saldo) values (" + t + ", " + folio + ", 'D', " + socio + ", " + contrato +
         ", 'ADM', current_date, 'AH', " + monto + ", " + monto + ", " + monto + ")");
    for (const Linea& l : lineas)
      Exec("insert into tabulacion(sucursalid, instrumentoid, cantidad, valor, importe, transaccionid, registrado) "
           "values (1, " + std::to_string(l.instrumento) + ", " + l.cantidad + ", " + l.valor + ", round(" +
           l.cantidad + " * " + l.valor + ", 2), " + t + ", " + registrado + ")");
    Exec("select count(*) from fbuscaalertapld(" + t + ")");
    return t;
  }
  static constexpr const char* kHoy = "(0, current_date, current_date)";
  std::string socio, contrato;
};

// 2,500.00 in the morning (2 notes of 1,000 and one of 500), then a
// 350,000.00 deposit (350 notes of 1,000): the deposit reaches the
// 100,000.00 of one transaction, 7,500 x 20.00 = 150,000.00 of the dollar
// rule, and with the morning's 2,500.00 the 24 hours' 150,000.00
// (352,500.00). Three alerts for the officer; one operation in the file,
// 350,000.00 in pesos. The sum of 24 hours waits for review: the unusual
// report takes it only when marked "Incluir", and then with the
// operation's own 350,000.00. An older alert of the sum written as
// RELEVANTE stays out of the relevant file all the same.
TEST_F(ReporteUnicoTest, OneDepositIsOneRecordWithItsOwnAmount) {
  Deposita(9101, "2500", {{1, "2", "1000"}, {2, "1", "500"}}, "now() - interval '1 hour'");
  const std::string t = Deposita(9102, "350000", {{1, "350", "1000"}});
  EXPECT_EQ(Rows("select regla, tipo, monto from alertapld order by alertapldid"),
            (Table{{"UMBRAL 1", "RELEVANTE", "350000.00"},
                   {"UMBRAL 2", "INUSUAL", "352500.00"},
                   {"EFECTIVO USD", "RELEVANTE", "350000.00"}}));
  EXPECT_EQ(Scalar(std::string("select count(*) from smonitoreopld") + kHoy), "3");

  const Row uno = {"000001", "01", "01", "445566", "350000.00", "MXN"};
  const std::string campos = "select folio, tipooperacion, instrumento, cuenta, monto, moneda from ";
  EXPECT_EQ(Rows(campos + "ropr" + kHoy), Table{uno});
  const std::string archivo = Scalar(std::string("select * from roprlayout") + kHoy);
  EXPECT_EQ(archivo.find('\n'), std::string::npos) << archivo;
  EXPECT_NE(archivo.find(";445566;350000.00;MXN;"), std::string::npos) << archivo;
  EXPECT_EQ(Scalar(std::string("select descripcion from ropr") + kHoy)
                .rfind("DEPOSITO: OPERACION EN EFECTIVO: 350,000.00 (UMBRAL 100,000.00, TRANSACCION " + t + ") / "
                       "EFECTIVO DE 350,000.00",
                       0),
            0u);
  EXPECT_EQ(Rows(campos + "ropi" + kHoy), Table{});

  Exec("update alertapld set incluir = 1, observaciones = 'DEPOSITOS DEL DIA' where regla = 'UMBRAL 2'");
  EXPECT_EQ(Rows(campos + "ropi" + kHoy), Table{uno});

  Exec("update alertapld set tipo = 'RELEVANTE' where regla = 'UMBRAL 2'");
  EXPECT_EQ(Rows(campos + "ropr" + kHoy), Table{uno});
}

// The amount in the currency its label names, with the threshold of one
// transaction at 10,000.00 so that each deposit raises its alert:
//   600.00 dollars at 20.00 (12,000.00 in cash): 600.00 USD;
//   300.00 dollars (6,000.00) and 6 notes of 1,000: pesos and dollars
//     together go in pesos, 12,000.00 MXN;
//   700.00 dollars (14,000.00) for a 12,000.00 deposit, 2 notes of 1,000
//     handed back: the change in pesos mixes the currencies, and the cash
//     received is 14,000.00 MXN.
TEST_F(ReporteUnicoTest, TheAmountIsInTheCurrencyItNames) {
  Exec("update umbralpld set monto = 10000 where veinticuatrohoras = 0");
  const struct {
    const char* nombre;
    std::string monto;
    std::vector<Linea> lineas;
    Row esperado;  // amount, currency
  } casos[] = {
      {"dolares", "12000", {{90, "600", "20"}}, {"600.00", "USD"}},
      {"dolares y pesos", "12000", {{90, "300", "20"}, {1, "6", "1000"}}, {"12000.00", "MXN"}},
      {"cambio en pesos", "12000", {{90, "700", "20"}, {1, "-2", "1000"}}, {"14000.00", "MXN"}},
  };
  int tx = 9200;
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    Exec("delete from alertapld");
    Deposita(++tx, c.monto, c.lineas);
    EXPECT_EQ(Rows(std::string("select monto, moneda from ropr") + kHoy), Table{c.esperado});
  }
}

// One level per member: the one the compliance officer recorded in "Conoce
// a tu cliente" when there is one, else the file's; the list, the report
// and the alert of the highest level (a 1,000.00 cash deposit, the rule
// on) all read it.
TEST_F(ReporteUnicoTest, OneRiskLevelForTheListTheReportAndTheAlert) {
  Exec("update parametropld set considerarnivelriesgo = 1");
  const std::string t = Deposita(9301, "1000", {{1, "1", "1000"}});
  auto Nivel = [&](const std::string& d) {
    return d.empty() ? std::string("null") : "(select nivelriesgoid from nivelriesgo where descripcion = '" + d + "')";
  };
  const struct {
    const char* expediente;
    const char* perfil;
    const char* nivel;
    bool alerta;
  } casos[] = {
      {"ALTO", "", "ALTO", true},
      {"BAJO", "ALTO", "ALTO", true},
      {"ALTO", "BAJO", "BAJO", false},
      {"", "", "SIN NIVEL", false},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.expediente) + " / " + c.perfil);
    Exec("delete from alertapld; delete from clientepld where clienteid = " + socio +
         "; update cliente set nivelriesgoid = " + Nivel(c.expediente) + " where clienteid = " + socio);
    if (*c.perfil) Exec("insert into clientepld(clientepldid, clienteid, nivelriesgoid) values (" + socio + ", " +
                        socio + ", " + Nivel(c.perfil) + ")");
    EXPECT_EQ(Scalar("select nivelriesgo from sclientepldgrid('SJ000100')"), c.nivel);
    EXPECT_EQ(Scalar("select g.nivelriesgo from cliente c, sclientepldgrid(extract(year from c.fechaalta)::int, "
                     "extract(month from c.fechaalta)::int) g where c.clienteid = " + socio + " and g.id = c.clienteid"),
              c.nivel);
    EXPECT_EQ(Scalar("select r.nivel from cliente c, rclientespld(0, c.fechaalta::date, c.fechaalta::date, -1, -1, "
                     "'', -1) r where c.clienteid = " + socio + " and r.clave = c.clave"),
              c.nivel);
    Exec("select count(*) from fbuscaalertapld(" + t + ")");
    EXPECT_EQ(Scalar("select count(*) from alertapld where regla = 'NIVEL DE RIESGO'"), c.alerta ? "1" : "0");
  }

  // A company has no gender in the report; a person has the one its file
  // lists (0 MASCULINO, 1 FEMENINO).
  const std::string genero = "select r.genero from cliente c, rclientespld(0, c.fechaalta::date, c.fechaalta::date, "
                             "-1, -1, '', -1) r where c.clienteid = " + socio + " and r.clave = c.clave";
  for (const auto& [persona, sexo, esperado] :
       {std::tuple<int, int, const char*>{1, 0, "MASCULINO"}, {1, 1, "FEMENINO"}, {2, 0, ""}, {2, 1, ""}}) {
    Exec("update cliente set personaid = " + std::to_string(persona) + ", sexo = " + std::to_string(sexo) +
         " where clienteid = " + socio);
    EXPECT_EQ(Scalar(genero), esperado) << persona << "/" << sexo;
  }

  // Only the functions that read it may call it.
  PGconn* admin = Other();
  ComoAdmin(admin);
  EXPECT_EQ(EstadoSql(admin, "select fnivelriesgocliente(" + socio + ")"), "42501");
}

// One level whichever window saves it: the profile window opened for a
// member whose level is only in its file shows that level; saving the
// profile writes the file's too, and saving the file writes the profile's.
TEST_F(ReporteUnicoTest, OneLevelWhicheverWindowSavesIt) {
  auto Nivel = [&](const char* d) { return Scalar(std::string("select nivelriesgoid from nivelriesgo where descripcion = '") + d + "'"); };
  Exec("delete from clientepld where clienteid = " + socio + "; update cliente set nivelriesgoid = " + Nivel("BAJO") +
       " where clienteid = " + socio);
  EXPECT_EQ(Scalar("select nivelriesgoid from sclientepld(" + socio + ")"), Nivel("BAJO"));

  // The profile window saves ALTO over the row it was shown.
  Scalar("select uclientepld(" + socio + ", " + socio + ", " + Nivel("ALTO") + ")");
  const std::string ambos = "select c.nivelriesgoid || '/' || k.nivelriesgoid || '/' || fnivelriesgocliente(c.clienteid) "
                            "from cliente c join clientepld k using (clienteid) where c.clienteid = " + socio;
  EXPECT_EQ(Scalar(ambos), Nivel("ALTO") + "/" + Nivel("ALTO") + "/" + Nivel("ALTO"));

  // The member file shows the officer's level and does not lower it: a
  // save with BAJO is refused in words, one with the level shown goes
  // through, and every list still reads ALTO.
  Cliente c;
  c.clienteid = std::stol(socio);
  c.LoadById();
  EXPECT_EQ(std::to_string(c.nivelriesgoid), Nivel("ALTO"));
  c.Set(c.nivelriesgoid, std::stoi(Nivel("BAJO")));
  try {
    c.Update();
    ADD_FAILURE() << "the member file lowered the officer's level";
  } catch (const AppError& e) {
    EXPECT_NE(std::string(e.what()).find("lo fija el oficial de cumplimiento"), std::string::npos) << e.what();
  }
  if (gNivelTransaccion > 0) RollbackTransaction();
  c.Set(c.nivelriesgoid, std::stoi(Nivel("ALTO")));
  c.Update();
  EXPECT_EQ(Scalar(ambos), Nivel("ALTO") + "/" + Nivel("ALTO") + "/" + Nivel("ALTO"));
}

}  // namespace
