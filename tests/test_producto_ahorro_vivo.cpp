// A savings product edited under contracts that already hold money, tried as
// the user who holds only the savings products module would with psql,
// every call committed alone: a change of the product's rate takes effect
// from its day (the months before keep their interest), and the product's
// class and ISR flag stay while contracts of it hold money.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "data/text.h"
#include "seguridad_fixture.h"

namespace {

// raise_exception: a refusal of the system's rules.
const char* const kRegla = "P0001";
const char* const kPermiso = "42501";

// A message as the server's LATIN1 sessions send it.
std::string L(const char* utf8) { return ToLatin1(wxString::FromUTF8(utf8)); }

class ProductoAhorroVivoTest : public CajaSeguridadTest {
 protected:
  void SetUp() override {
    CajaSeguridadTest::SetUp();
    productos_ = "p" + DbName();
    CreaUsuario("PRD", productos_, kClaveUsuario, {{300, 1}});
    // The savings product of the fixture (2 %, the rate of its contracts
    // that have none), an investment that withholds ISR and one nobody
    // has paid into yet.
    Exec("update productop set cuentamovimiento = '2101-01-001', cuentaintpagado = '5101-01-001' "
         "where clave = 'TAH'");
    Exec("insert into productop(clave, descripcion, clasificacionproductoid, aceptadepositos, aceptaretiros, "
         "autorizacionretiro, tasa, plazodefault, aplicaisr, cuentamovimiento, cuentaintpagado, cuentaisr) values "
         "('TIN', 'PRUEBA INVERSION', 2, 1, 1, 0, 8.5, 91, 1, '2102-01-001', '5101-01-001', '2403-01-001'), "
         "('TIV', 'PRUEBA INVERSION VACIA', 2, 1, 1, 0, 8.5, 91, 1, '2102-01-001', '5101-01-001', '2403-01-001')");
    // Savings at the product's rate: 10,000.00 from 1 September 2025,
    // 5,000.00 more on 16 October.
    ahorro_ = Contrato("TAH", "2025-09-01", "2025-09-01", "0", "0", 1, "0");
    Deposita(ahorro_, "10000", "2025-09-01");
    Deposita(ahorro_, "5000", "2025-10-16");
    // 10,000.00 invested on 16 September 2025 for 91 days; 5,000.00 agreed
    // in TIV and never paid in.
    inversion_ = Contrato("TIN", "2025-09-16", "2025-12-16", "10000", "8.5", 4, ahorro_);
    Deposita(inversion_, "10000", "2025-09-16");
    Contrato("TIV", "2025-09-16", "2025-12-16", "5000", "8.5", 5, ahorro_);
    prd_ = Psql(productos_, kClaveUsuario);
  }
  void TearDown() override {
    CajaSeguridadTest::TearDown();
    PGconn* a = AdminConnection();
    PQclear(PQexec(a, ("DROP ROLE IF EXISTS " + productos_).c_str()));
    PQfinish(a);
  }

  std::string Contrato(const char* producto, const std::string& desde, const std::string& vence,
                       const std::string& monto, const std::string& tasa, int estatus, const std::string& eje) {
    return Scalar(std::string("select icontrato(1, 'ADM', '") + producto + "', 0, " + socio_ + ", 'ADM', 0, 0, '" +
                  desde + "', '" + vence + "', " + monto + ", " + tasa + ", " + (monto == "0" ? "0" : "1") +
                  ", '" + desde + "', 0, 0, " + eje + ", " + std::to_string(estatus) + ")");
  }
  // `monto` paid in by the superuser (as a load would), dated `fecha`.
  void Deposita(const std::string& id, const std::string& monto, const std::string& fecha) {
    Exec("select fdeposito(utransaccionid(1), " + socio_ + ", 0, " + id + ", 'ADM', '" + fecha + "', '', " +
         monto + ", 0, '')");
  }
  // What the products window's save sends for product `clave` as it
  // stands, with the fields named in `cambia` replaced by SQL expressions
  // over the stored row `p`.
  std::string Uproducto(const std::string& clave, const std::map<std::string, std::string>& cambia) {
    auto v = [&](const char* campo) {
      auto it = cambia.find(campo);
      return it == cambia.end() ? std::string("p.") + campo : it->second;
    };
    return Scalar(
        "select format('select uproductopc(%L, %L, %L, %L, %L, %L, %L, %s, %L, %L, %s, %s, %s, %s, %s, %s, %s, "
        "%s, %s, %s, %s, %s, %s, %L, %L, %s, %s, %L, %s)', p.clave, p.cuentamovimiento, p.cuentaisr, p.cuentaide, "
        "p.cuentaintpagado, p.cuentaordendeudor, p.cuentaordenacredor, " + v("clasificacionproductoid") +
        ", p.productorendimiento, " + v("descripcion") + ", p.manejasaldo, p.aceptadepositos, p.aceptaretiros, "
        "p.aplicaide, " + v("aplicaisr") + ", p.manejacuentaorden, " + v("tasa") + ", p.plazoinicial, "
        "p.plazofinal, p.montoinicial, p.montofinal, p.plazodefault, p.retirorendimientomensual, "
        "p.cuentaintdevengado, p.cuentaintdevnopagado, p.autorizacionretiro, p.activo, p.cuentaiva, p.aplicaiva) "
        "from productop p where p.clave = '" + clave + "'");
  }
  // The product's recorded rates: "from rate|from rate", today's as "hoy".
  std::string Tasas(const std::string& clave) {
    return Scalar("select string_agg(case when desde = current_date then 'hoy' else desde::text end || ' ' || "
                  "tasa, '|' order by desde) from productoptasa where producto = '" + clave + "'");
  }
  // The savings contract's accrual by month (sdevengacapconsultasaldos).
  std::vector<std::string> Meses() {
    std::vector<std::string> out;
    const std::string t = Scalar("select string_agg(fecha || ' ' || saldopromedio || ' ' || interes, '|' "
                                 "order by fecha) from sdevengacapconsultasaldos(" + ahorro_ + ")");
    size_t i = 0;
    for (size_t j; (j = t.find('|', i)) != std::string::npos; i = j + 1) out.push_back(t.substr(i, j - i));
    out.push_back(t.substr(i));
    return out;
  }
  std::string Huella() {
    return Scalar(
        "select md5(string_agg(t, '|' order by t)) from ("
        " select 'p' || p::text from productop p union all"
        " select 't' || t::text from productoptasa t union all"
        " select 'c' || c::text from contrato c union all"
        " select 'm' || m::text from movimientoahorro m union all"
        " select 'v' || v::text from vencimientoinversion v) x(t)");
  }
  std::string Numero(const std::string& id) {
    return Scalar("select lpad(nocontrato::text, 6, '0') from contrato where contratoid = " + id);
  }

  std::string productos_, ahorro_, inversion_;
  PGconn* prd_ = nullptr;
};

// Refused as the products user, each alone, nothing written: the ISR flag
// or the class of a product whose contracts hold money (the investment's
// 10,000.00, the savings' 15,000.00), even with a new rate in the same
// save; and, without the module, any save. The message names the product
// and the contracts with money.
TEST_F(ProductoAhorroVivoTest, AFundedProductKeepsItsClassAndISRFlag) {
  const std::string inv = Numero(inversion_), aho = Numero(ahorro_);
  struct Caso {
    const char* nombre;
    PGconn* sesion;
    std::string clave;
    std::map<std::string, std::string> cambia;
    const char* codigo;
    std::string error;
  };
  const std::vector<Caso> casos = {
      {"la inversion deja de retener ISR", prd_, "TIN", {{"aplicaisr", "0"}}, kRegla,
       "No se puede cambiar la aplicación del ISR del producto TIN: tiene 1 contrato con saldo (" + inv + ")"},
      {"la inversion pasa a parte social", prd_, "TIN", {{"clasificacionproductoid", "3"}}, kRegla,
       "No se puede cambiar la clasificación del producto TIN: tiene 1 contrato con saldo (" + inv + ")"},
      {"ambas", prd_, "TIN", {{"clasificacionproductoid", "3"}, {"aplicaisr", "0"}}, kRegla,
       "No se puede cambiar la clasificación y la aplicación del ISR del producto TIN"},
      {"el ahorro pasa a inversion con tasa nueva", prd_, "TAH", {{"clasificacionproductoid", "2"}, {"tasa", "20"}},
       kRegla, "No se puede cambiar la clasificación del producto TAH: tiene 1 contrato con saldo (" + aho + ")"},
      {"el cajero, sin el modulo", psql_, "TAH", {{"descripcion", "'OTRO'"}}, kPermiso, "No tiene acceso"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    const std::string antes = Huella();
    const std::string error = Corre(c.sesion, Uproducto(c.clave, c.cambia));
    EXPECT_EQ(error.rfind(c.codigo, 0), 0u) << error;
    EXPECT_NE(error.find(L(c.error.c_str())), std::string::npos) << error;
    EXPECT_EQ(Huella(), antes);
  }
  EXPECT_EQ(Scalar("select string_agg(concat_ws(' ', clave, clasificacionproductoid, aplicaisr, tasa), '|' "
                   "order by clave) from productop where clave in ('TAH', 'TIN')"),
            "TAH 1 0 2.000000|TIN 2 1 8.500000");

  // A product whose contracts hold nothing changes both; one with money
  // changes its name, keeping its class and flag and recording no rate.
  EXPECT_EQ(Corre(prd_, Uproducto("TIV", {{"clasificacionproductoid", "3"}, {"aplicaisr", "0"}})), "");
  EXPECT_EQ(Corre(prd_, Uproducto("TIN", {{"descripcion", "'INVERSION NUEVA'"}})), "");
  EXPECT_EQ(Scalar("select string_agg(concat_ws(' ', clave, clasificacionproductoid, aplicaisr, descripcion), '|' "
                   "order by clave) from productop where clave in ('TIN', 'TIV')"),
            "TIN 2 1 INVERSION NUEVA|TIV 3 0 PRUEBA INVERSION VACIA");
  EXPECT_EQ(Tasas("TIN"), "1900-01-01 8.500000");
}

// The savings contract at the product's 2 % (15,000.00 from 16 October
// 2025), before any change:
//   September avg 10,000.00: 10,000 x 0.02 x 30 / 360 = 16.67
//   October   avg (10,000 x 15 + 15,000 x 16) / 31 = 12,580.65:
//             12,580.65 x 0.02 x 31 / 360 = 21.67
//   November  avg 15,000.00: 15,000 x 0.02 x 30 / 360 = 25.00
// The products user raises the rate to 20 % today: every month before
// this one keeps its figure, and this month's days before today stay at
// 2 % while today earns 20 %: with d the day of the month,
//   15,000 x 0.02 x (d - 1) / 360 + 15,000 x 0.20 x 1 / 360 = 8.33
// each to cents (on 16 December: 12.50 + 8.33 = 20.83). A second change
// the same day replaces the first (18 %: 7.50 for today); putting back 2 %
// leaves no trace of the day and this month's figure is the first again.
TEST_F(ProductoAhorroVivoTest, ARateChangeTakesEffectFromItsDay) {
  const std::vector<std::string> antes = Meses();
  ASSERT_GE(antes.size(), 4u);
  EXPECT_EQ(antes[0], "2025-09-30 10000.00 16.67");
  EXPECT_EQ(antes[1], "2025-10-31 12580.65 21.67");
  EXPECT_EQ(antes[2], "2025-11-30 15000.00 25.00");
  const int dia = std::stoi(Scalar("select extract(day from current_date)::int"));
  const auto mes = [&](int centavosHoy) {
    // 15,000 x 0.02 / 360 = 5/6 of a peso a day, to cents (never a half).
    const long long previos = std::llround(500.0 * (dia - 1) / 6);
    const long long c = previos + centavosHoy;
    char s[32];
    std::snprintf(s, sizeof s, "%lld.%02lld", c / 100, c % 100);
    return std::string(s);
  };
  const auto sinUltimo = [](std::vector<std::string> v) {
    v.pop_back();
    return v;
  };
  const auto interesUltimo = [](const std::vector<std::string>& v) { return v.back().substr(v.back().rfind(' ') + 1); };

  EXPECT_EQ(Corre(prd_, Uproducto("TAH", {{"tasa", "20"}})), "");
  EXPECT_EQ(Tasas("TAH"), "1900-01-01 2.000000|hoy 20.000000");
  std::vector<std::string> despues = Meses();
  EXPECT_EQ(sinUltimo(despues), sinUltimo(antes));
  EXPECT_EQ(interesUltimo(despues), mes(833));  // 15,000 x 0.20 / 360 = 8.33
  EXPECT_EQ(Scalar("select interes || ' ' || tasa from fdevengamientoahorro(" + ahorro_ + ", 2025, 11)"),
            "25.00 2.000000");

  EXPECT_EQ(Corre(prd_, Uproducto("TAH", {{"tasa", "18"}})), "");
  EXPECT_EQ(Tasas("TAH"), "1900-01-01 2.000000|hoy 18.000000");
  despues = Meses();
  EXPECT_EQ(sinUltimo(despues), sinUltimo(antes));
  EXPECT_EQ(interesUltimo(despues), mes(750));  // 15,000 x 0.18 / 360 = 7.50

  EXPECT_EQ(Corre(prd_, Uproducto("TAH", {{"tasa", "2"}})), "");
  EXPECT_EQ(Tasas("TAH"), "1900-01-01 2.000000");
  EXPECT_EQ(Meses(), antes);
}

// A rate that took effect on 16 October 2025 (6 %, as the record of an
// earlier change holds it) splits October into two stretches, each worked
// on its own average and rate, to cents:
//   1-15 October  at 2 % on 10,000.00: 10,000 x 0.02 x 15 / 360 =  8.33
//   16-31 October at 6 % on 15,000.00: 15,000 x 0.06 x 16 / 360 = 40.00
//   October 48.33, its rate the one of its last day (6 %); September keeps
//   16.67 at 2 %, November 15,000 x 0.06 x 30 / 360 = 75.00.
// Every report of the month gives the same figures; the deposits at
// September's end show 2 %, at October's 6 %.
TEST_F(ProductoAhorroVivoTest, AMonthWithARateChangeIsWorkedPerStretch) {
  Exec("insert into productoptasa(producto, desde, tasa) values ('TAH', '2025-10-16', 6)");
  const std::string aho = ahorro_, num = Numero(ahorro_);
  const std::vector<std::pair<std::string, std::string>> casos = {
      {"select string_agg(interes::text, '|' order by fecha) from sdevengacapconsultasaldos(" + aho +
           ") where fecha < '2025-12-01'",
       "16.67|48.33|75.00"},
      {"select string_agg(t.interes || ' ' || t.tasa, '|' order by m) from generate_series(9, 11) m, "
       "fdevengamientoahorro(" + aho + ", 2025, m) t",
       "16.67 2.000000|48.33 6.000000|75.00 6.000000"},
      {"select interes || ' ' || tasa || ' ' || saldopromedio from sdevengamientoahorro(0, 2025, 10) "
       "where producto = 'TAH'",
       "48.33 6.000000 12580.65"},
      {"select interesgenerado || ' ' || tasa from rcaptacioncomite(0, 2025, 10) where contrato = '" + num + "'",
       "48.33 6.000000"},
      {"select interesmes || ' ' || tasa from ranaliticocaptacion(0, 2025, 10) where contrato = " +
           Scalar("select nocontrato from contrato where contratoid = " + aho),
       "48.33 6.000000"},
      {"select string_agg(valores[6], '|' order by m) from generate_series(9, 10) m, r08d0841filas(2025, m) "
       "where valores[2] = '" + num + "'",
       "2.000000|6.000000"},
  };
  for (const auto& [sql, esperado] : casos) {
    SCOPED_TRACE(sql);
    EXPECT_EQ(Scalar(sql), esperado);
  }
}

}  // namespace
