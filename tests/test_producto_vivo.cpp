// A loan product under ordinary users' psql sessions: the terms its live
// loans read each time they are worked (whether IVA applies, the collection
// fee's formula, the kind of payment table, the classification) stay while
// such loans hold it, and every ledger account it names is one the journal
// can post to. Its name, rates, limits and accounts still change, and a
// product whose loans are all closed changes freely.
#include <gtest/gtest.h>

#include <map>

#include "seguridad_fixture.h"

namespace {

class ProductoVivoTest : public SeguridadTest {
 protected:
  void SetUp() override {
    SeguridadTest::SetUp();
    // The loan products' window's module alone, and a loan officer's.
    CreaUsuario("PRD", Login("p"), kClaveUsuario, {{500, 1}});
    CreaUsuario("OFC", Login("o"), kClaveUsuario, {{501, 1}});
    CreaUsuario("CAP", Login("c"), kClaveUsuario, {{300, 1}});

    // A product with IVA and a fee of 150.00 per late instalment (formula
    // 4), its eleven accounts of the demo's chart, the others blank.
    Exec("insert into productoa(clave, cuentaactivovigente, cuentaactivovencida, cuentanordevvig, cuentanordevven, "
         "cuentamoradevvig, cuentamoradevven, cuentaactivoreserva, cuentapasivoiva, cuentainteresnormal, "
         "cuentainteresmoratorio, cuentagastosreserva, formulagastocobranza, formulainteres, finalidad, "
         "tipotablaamortizacion, descripcion, tasanormal, tasamoratorio, aplicaiva, clasificacion, activo) values "
         "('TIV', '1301-01-001', '1302-01-001', '1303-01-001', '1304-01-001', '1303-02-001', '1304-02-001', "
         "'1390-01-001', '2401-01-001', '4101-01-001', '4101-02-001', '5301-01-001', 4, 2, 1, 1, 'PRUEBA CON IVA', "
         "3, 6, 1, 1, 1)");
    // The same terms without loans.
    Exec("insert into productoa select (jsonb_populate_record(p, jsonb_build_object('clave', 'TSN', "
         "'descripcion', 'PRUEBA SIN PRESTAMOS'))).* from productoa p where p.clave = 'TIV'");

    // A current loan of 1,200.00 at 6 % a month of default interest, its
    // three instalments of 400.00 due 40 and 10 days ago and in 20 days.
    prestamo_ = Scalar(
        "insert into prestamo(sucursalid, producto, usuario, gestor, promotor, clienteid, grupoid, estatus, "
        "finalidad, condicionpago, tasaid, monto, noamortizaciones, tasanormal, tasamoratorio, periododias, "
        "fechaentrega, fechaprimerpago, fechadispersion, fecha, nosolicitud, noprestamo) values (1, 'TIV', 'ADM', "
        "'ADM', 'ADM', 1, 1, 3, 1, 1, 1, 1200, 3, 3, 6, 30, current_date - 70, current_date - 40, "
        "current_date - 70, current_date - 70, nextval('prestamo_prestamoid_seq'), 'TIV-01-000001') "
        "returning prestamoid");
    Exec("insert into amortizacion(prestamoid, numero, fecha, fechamoratorio, saldoinicial, monto, interes, total) "
         "select " + prestamo_ + ", n, current_date + d, current_date + d, s, 400, i, 400 + i "
         "from (values (1, -40, 1200, 36), (2, -10, 800, 24), (3, 20, 400, 12)) v(n, d, s, i)");

    producto_ = Psql(Login("p"), kClaveUsuario);
    oficial_ = Psql(Login("o"), kClaveUsuario);
    captacion_ = Psql(Login("c"), kClaveUsuario);
  }
  void TearDown() override {
    SeguridadTest::TearDown();
    PGconn* a = AdminConnection();
    for (const char* p : {"p", "o", "c"}) PQclear(PQexec(a, ("DROP ROLE IF EXISTS " + Login(p)).c_str()));
    PQfinish(a);
  }
  std::string Login(const char* prefijo) const { return prefijo + std::string("pv") + DbName(); }

  // The call of `funcion` (iproductoac, uproductoac or the savings
  // products' iproductopc, uproductopc) with product
  // `clave`'s row as the window sends it back, some columns replaced by
  // the SQL values given; as literals, since the product's user reads no
  // table.
  std::string Llamada(const std::string& funcion, const std::string& clave,
                      const std::map<std::string, std::string>& cambios = {}) {
    const std::string tabla = funcion.find("productopc") != std::string::npos ? "productop" : "productoa";
    const std::string columnas = Scalar(
        "select string_agg(column_name::text, ',' order by ordinal_position) from information_schema.columns "
        "where table_schema = 'public' and table_name = '" + tabla + "'");
    std::string valores;
    size_t i = 0;
    while (i <= columnas.size()) {
      size_t j = columnas.find(',', i);
      if (j == std::string::npos) j = columnas.size();
      const std::string c = columnas.substr(i, j - i);
      const auto k = cambios.find(c);
      valores += (valores.empty() ? "" : ", ") + ("quote_nullable(" + (k == cambios.end() ? "p." + c : k->second) + ")");
      i = j + 1;
    }
    return "select " + funcion + "(" +
           Scalar("select concat_ws(', ', " + valores + ") from " + tabla + " p where p.clave = '" + clave + "'") + ")";
  }
  // The loan's figures at today: what is due (capital, interest, default,
  // IVA, total, fee) and the pay-off.
  std::string Adeudo() {
    return Scalar("select concat_ws('|', capital, interesnormal, interesmoratorio, iva, total, gastocobranza, "
                  "fmontoliquidacion(" + prestamo_ + ", current_date)) from scalculoabono(" + prestamo_ +
                  ", current_date)");
  }
  std::string Huella() {
    return Scalar(
        "select md5(string_agg(t, '|' order by t)) from ("
        " select 'pa' || x::text from productoa x union all"
        " select 'pp' || y::text from productop y union all"
        " select 'p' || p::text from prestamo p union all"
        " select 'a' || a::text from amortizacion a) x(t)");
  }
  static bool Dice(const std::string& error, const char* texto) {
    return error.find(ToLatin1(wxString::FromUTF8(texto))) != std::string::npos;
  }

  std::string prestamo_;
  PGconn* producto_ = nullptr;
  PGconn* oficial_ = nullptr;
  PGconn* captacion_ = nullptr;
};

// The loan's figures, worked by hand (IVA at the branch's 16 %, default
// interest 6 / 100 / 30 = 0.002 of the late capital a day):
//   instalment 1, due 40 days ago: capital 400.00, interest 36.00,
//     default 400 * 0.002 * 40 = 32.00, fee 150.00,
//     IVA 0.16 * (150 + 32 + 36) = 0.16 * 218 = 34.88;
//   instalment 2, due 10 days ago: capital 400.00, interest 24.00,
//     default 400 * 0.002 * 10 = 8.00, fee 150.00,
//     IVA 0.16 * (150 + 8 + 24) = 0.16 * 182 = 29.12;
//   due today: capital 800.00, interest 60.00, default 40.00,
//     IVA 34.88 + 29.12 = 64.00, fee 300.00,
//     total 800 + 60 + 40 + 64 + 300 = 1,264.00;
//   pay-off: 1,264.00 and the capital of instalment 3, not yet due (its
//     interest is waived, it had collected nothing, so no IVA): 1,664.00.
// Without IVA the total would be 1,200.00 and the pay-off 1,600.00.
const char* const kAdeudo = "800.00|60.00|40.00|64.00|1264.00|300.00|1664.00";

// Every attempt on the product a live loan holds, and every account that
// the journal could not post to, is refused in words, each committed
// alone, as is a savings product or a formula that does not exist,
// leaving the products, the loans and their instalments as they were and
// the loan's figures as worked above.
TEST_F(ProductoVivoTest, AProductItsLoansLiveUnderKeepsTheirTermsAndNamesRealAccounts) {
  ASSERT_EQ(Adeudo(), kAdeudo);
  struct Caso {
    PGconn* sesion;
    std::string sql;
    const char* error;
  } casos[] = {
      // As it was tried: an account not in the chart, no interest account
      // and IVA taken off, while the loan owes. The terms are named first.
      {producto_,
       Llamada("uproductoac", "TIV",
               {{"cuentaactivovigente", "'9999-NO-EXISTE'"}, {"cuentainteresnormal", "''"}, {"aplicaiva", "0"}}),
       "El producto TIV tiene 1 préstamo(s) en solicitud, autorizados, vigentes o castigados que conservan las "
       "condiciones con que se otorgaron: no se puede cambiar si aplica IVA; para préstamos nuevos con otras "
       "condiciones dé de alta otro producto"},
      {producto_, Llamada("uproductoac", "TIV", {{"formulagastocobranza", "1"}}),
       "no se puede cambiar la fórmula de gasto de cobranza"},
      {producto_, Llamada("uproductoac", "TIV", {{"tipotablaamortizacion", "3"}, {"clasificacion", "2"}}),
       "no se puede cambiar el tipo de tabla de amortización, la clasificación;"},
      // The accounts: not in the chart, blank where the books need it, a
      // summary account, an optional one that does not exist.
      {producto_, Llamada("uproductoac", "TIV", {{"cuentaactivovigente", "'9999-NO-EXISTE'"}}),
       "La cuenta 9999-NO-EXISTE (la cuenta de activo vigente del producto TIV) no existe en el catálogo de cuentas"},
      {producto_, Llamada("uproductoac", "TIV", {{"cuentainteresnormal", "''"}}),
       "No ha especificado la cuenta de interés normal del producto TIV"},
      {producto_, Llamada("uproductoac", "TIV", {{"cuentapasivoiva", "'  '"}}),
       "No ha especificado la cuenta de pasivo de IVA del producto TIV"},
      {producto_, Llamada("uproductoac", "TIV", {{"cuentaactivoreserva", "'1300-00-000'"}}),
       "La cuenta 1300-00-000 CARTERA DE CRÉDITO (la cuenta de activo de la reserva del producto TIV) es acumulable"},
      {producto_, Llamada("uproductoac", "TIV", {{"cuentaordendeudormora", "'7101-01-001'"}}),
       "La cuenta 7101-01-001 (la cuenta de orden deudora moratoria del producto TIV) no existe en el catálogo"},
      // Nor a savings product or a formula that does not exist.
      {producto_, Llamada("uproductoac", "TIV", {{"productop", "'ZZ'"}}),
       "No existe el producto de ahorro ZZ (la cuenta de reciprocidad del producto TIV)"},
      {producto_, Llamada("uproductoac", "TIV", {{"formulainteres", "99"}}),
       "No existe la fórmula 99 (la fórmula de interés del producto TIV)"},
      // A product without loans takes no missing account either.
      {producto_, Llamada("uproductoac", "TSN", {{"cuentagastosreserva", "'9999-NO-EXISTE'"}}),
       "(la cuenta de gastos de la reserva del producto TSN) no existe en el catálogo de cuentas"},
      {producto_, Llamada("iproductoac", "TSN", {{"clave", "'TNU'"}, {"cuentaactivovencida", "''"}}),
       "No ha especificado la cuenta de activo vencido del producto TNU"},
      {producto_, Llamada("iproductoac", "TSN", {{"clave", "'TNU'"}, {"cuentapasivoide", "'9999-NO-EXISTE'"}}),
       "(la cuenta de pasivo de IDE del producto TNU) no existe en el catálogo de cuentas"},
  };
  const std::string antes = Huella();
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.sql);
    const std::string error = Corre(c.sesion, c.sql);
    EXPECT_TRUE(Dice(error, c.error)) << error;
    EXPECT_EQ(error.find("42501"), std::string::npos) << error;
    EXPECT_EQ(Huella(), antes);
    EXPECT_EQ(Adeudo(), kAdeudo);
  }
  // The loan officer's module does not open the product's editor.
  const std::string error = Corre(oficial_, Llamada("uproductoac", "TIV", {{"descripcion", "'OTRA'"}}));
  EXPECT_EQ(error.rfind("42501", 0), 0u) << error;
  EXPECT_EQ(Huella(), antes);
}

// What still changes: under the live loan, the product's name, rates,
// limits and accounts (the optional ones blank), with the loan's figures as
// they were; a product without live loans, its terms too; and once the
// loan is paid off, the product it held.
TEST_F(ProductoVivoTest, WhatDoesNotReachTheLoansStillChanges) {
  EXPECT_EQ(Corre(producto_, Llamada("uproductoac", "TIV",
                                     {{"descripcion", "'CONSUMO CON IVA'"},
                                      {"tasanormal", "2.75"},
                                      {"tasamoratorio", "5"},
                                      {"montofinal", "50000"},
                                      {"activo", "0"},
                                      {"cuentaactivovigente", "'1301-01-002'"},
                                      {"cuentaintnorbon", "'4101-01-001'"}})),
            "");
  EXPECT_EQ(Scalar("select concat_ws('|', descripcion, tasanormal, tasamoratorio, montofinal, activo, "
                   "cuentaactivovigente, cuentaintnorbon, aplicaiva) from productoa where clave = 'TIV'"),
            "CONSUMO CON IVA|2.75|5|50000.00|0|1301-01-002|4101-01-001|1");
  // The loan keeps its own rates, and owes what it owed.
  EXPECT_EQ(Scalar("select tasanormal || '|' || tasamoratorio from prestamo where prestamoid = " + prestamo_), "3|6");
  EXPECT_EQ(Adeudo(), kAdeudo);

  // A product no loan holds changes its terms; a new one is made with its
  // accounts.
  EXPECT_EQ(Corre(producto_, Llamada("uproductoac", "TSN",
                                     {{"aplicaiva", "0"},
                                      {"cuentapasivoiva", "''"},
                                      {"formulagastocobranza", "1"},
                                      {"tipotablaamortizacion", "3"},
                                      {"clasificacion", "3"}})),
            "");
  EXPECT_EQ(Scalar("select concat_ws('|', aplicaiva, cuentapasivoiva, formulagastocobranza, tipotablaamortizacion, "
                   "clasificacion) from productoa where clave = 'TSN'"),
            "0||1|3|3");
  EXPECT_EQ(Corre(producto_, Llamada("iproductoac", "TSN", {{"clave", "'TNU'"}, {"descripcion", "'NUEVO'"}})), "");
  EXPECT_EQ(Count("from productoa where clave = 'TNU'"), 1);

  // A request holds its product as a loan does; rejected, it lets go.
  const std::string solicitud = Scalar(
      "insert into prestamo(sucursalid, producto, usuario, gestor, promotor, clienteid, grupoid, estatus, finalidad, "
      "condicionpago, tasaid, monto, noamortizaciones, tasanormal, tasamoratorio, periododias, fechaentrega, "
      "fechaprimerpago, fecha, nosolicitud) values (1, 'TNU', 'ADM', 'ADM', 'ADM', 1, 1, 1, 1, 1, 1, 1000, 2, 3, "
      "6, 30, current_date, current_date + 30, current_date, nextval('prestamo_prestamoid_seq')) "
      "returning prestamoid");
  EXPECT_TRUE(Dice(Corre(producto_, Llamada("uproductoac", "TNU", {{"aplicaiva", "1"}})),
                   "El producto TNU tiene 1 préstamo(s)"));
  Exec("update prestamo set estatus = 7 where prestamoid = " + solicitud);
  EXPECT_EQ(Corre(producto_, Llamada("uproductoac", "TNU", {{"aplicaiva", "1"}, {"cuentapasivoiva", "'2401-01-001'"}})),
            "");

  // Paid off, the loan no longer holds its product.
  Exec("update prestamo set estatus = 4, fechaliquidacion = current_date where prestamoid = " + prestamo_);
  EXPECT_EQ(Corre(producto_, Llamada("uproductoac", "TIV", {{"aplicaiva", "0"}})), "");
  EXPECT_EQ(Scalar("select aplicaiva from productoa where clave = 'TIV'"), "0");
}

// A savings product's accounts too: the account of its movements is named,
// and every account it names takes postings; a valid set is saved.
TEST_F(ProductoVivoTest, ASavingsProductNamesAccountsTheJournalPostsTo) {
  Exec("insert into productop(clave, cuentamovimiento, cuentaintpagado, clasificacionproductoid, descripcion, "
       "aceptadepositos, aceptaretiros, tasa, activo) values ('TCP', '2101-01-001', '5101-01-001', 1, "
       "'PRUEBA CUENTAS', 1, 1, 2, 1)");
  struct Caso {
    std::string sql;
    const char* error;
  } casos[] = {
      {Llamada("uproductopc", "TCP", {{"cuentamovimiento", "'9999-NO-EXISTE'"}}),
       "La cuenta 9999-NO-EXISTE (la cuenta de movimientos del producto TCP) no existe en el catálogo de cuentas"},
      {Llamada("uproductopc", "TCP", {{"cuentamovimiento", "''"}}),
       "No ha especificado la cuenta de movimientos del producto TCP"},
      {Llamada("uproductopc", "TCP", {{"cuentaisr", "'2000-00-000'"}}),
       "La cuenta 2000-00-000 PASIVO (la cuenta de ISR del producto TCP) es acumulable: no admite movimientos"},
      {Llamada("iproductopc", "TCP", {{"clave", "'TCN'"}, {"cuentaiva", "'9999-NO-EXISTE'"}}),
       "(la cuenta de IVA del producto TCN) no existe en el catálogo de cuentas"},
  };
  const std::string antes = Huella();
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.sql);
    const std::string error = Corre(captacion_, c.sql);
    EXPECT_TRUE(Dice(error, c.error)) << error;
    EXPECT_EQ(Huella(), antes);
  }
  EXPECT_EQ(Corre(captacion_, Llamada("uproductopc", "TCP",
                                      {{"descripcion", "'AHORRO CON RETENCION'"}, {"cuentaisr", "'2401-01-001'"}})),
            "");
  EXPECT_EQ(Scalar("select descripcion || '|' || cuentaisr from productop where clave = 'TCP'"),
            "AHORRO CON RETENCION|2401-01-001");
}

}  // namespace
