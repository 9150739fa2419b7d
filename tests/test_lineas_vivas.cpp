// Credit lines under the loans that draw on them, whoever calls with psql:
// a loan draws only on a line that exists, is of its own member and
// product, is authorised and not past its maturity, and has room for it; a
// line's amount never falls below what its loans use, its member and
// product stay while loans name it, its dates are in order, and it names a
// member and a product that exist. Each call is committed alone by a role
// holding only its module (the loan officer's 501, which opens both the
// line and the loan windows; the authoriser's 505 beside it); a refusal
// leaves the line and loan tables as they were.
//
// What a line's loans use: the amounts of its requests, authorised,
// current and written-off loans. The fixture's line L1 (10,000.00) carries
//   current   4,000.00
//   request   2,000.00
//   paid off  3,000.00   (gives its room back)
//   cancelled 5,000.00   (gives its room back)
// so its loans use 4,000.00 + 2,000.00 = 6,000.00 and 4,000.00 are left.
// The demo's line A-1 (line 1, 30,000.00) carries the demo request of
// 25,000.00: 5,000.00 left.
#include <gtest/gtest.h>

#include <map>

#include "seguridad_fixture.h"

namespace {

class LineasVivasTest : public SeguridadTest {
 protected:
  void SetUp() override {
    SeguridadTest::SetUp();
    CreaUsuario("OFC", Login("o"), kClaveUsuario, {{501, 1}});
    CreaUsuario("AUT", Login("z"), kClaveUsuario, {{501, 1}, {505, 1}});
    Exec("insert into productoa(clave, descripcion, tipotablaamortizacion, tasanormal, tasamoratorio, finalidad) "
         "values ('TLV', 'PRUEBA LINEA VIVA', 1, 3, 6, 1), ('TLX', 'PRUEBA OTRA LINEA', 1, 3, 6, 1)");
    socio_ = Scalar("select min(clienteid) from cliente");
    // The demo's applicant, accepted here as a member.
    otro_ = Scalar("select max(clienteid) from cliente");
    Exec("update cliente set estatusclienteid = 2 where clienteid = " + otro_);
    l1_ = Linea(socio_, "L-1", "10000", 2, "current_date + 335");
    l2_ = Linea(otro_, "L-2", "2500.50", 2, "current_date + 335");
    vencida_ = Linea(socio_, "L-3", "9000", 2, "current_date - 1");
    solicitada_ = Linea(socio_, "L-4", "9000", 1, "current_date + 335");
    otroProducto_ = Linea(socio_, "L-5", "9000", 2, "current_date + 335", "TLX");
    libre_ = Linea(socio_, "L-6", "9000", 2, "current_date + 335");
    vigente_ = Prestamo(3, "4000", l1_, "TLV-01-000001");
    solicitud_ = Prestamo(1, "2000", l1_);
    Prestamo(4, "3000", l1_, "TLV-01-000002");
    Prestamo(5, "5000", l1_);
    // Requests stored before the lines were checked: one on a line now
    // past its maturity, one on another member's line.
    enVencida_ = Prestamo(1, "1000", vencida_);
    enAjena_ = Prestamo(1, "1000", l2_);
    ofc_ = Psql(Login("o"), kClaveUsuario);
    aut_ = Psql(Login("z"), kClaveUsuario);
  }
  void TearDown() override {
    SeguridadTest::TearDown();
    PGconn* a = AdminConnection();
    for (const char* p : {"o", "z"}) PQclear(PQexec(a, ("DROP ROLE IF EXISTS " + Login(p)).c_str()));
    PQfinish(a);
  }
  std::string Login(const char* prefijo) const { return prefijo + std::string("l") + DbName(); }

  // A line delivered 30 days ago, its first payment today; its id.
  std::string Linea(const std::string& cliente, const char* contrato, const char* monto, int estatus,
                    const char* vencimiento, const char* producto = "TLV") {
    return Scalar("insert into lineaprestamo(sucursalid, producto, gestor, capturista, clienteid, estatus, "
                  "nocontrato, nodisposiciones, tasanormal, tasamoratorio, fechaentrega, fechavencimiento, "
                  "fechaprimerpago, periododias, promotor, monto, nosolicitud) values (1, '" + std::string(producto) +
                  "', 'ADM', 'ADM', " + cliente + ", " + std::to_string(estatus) + ", '" + contrato +
                  "', 12, 3, 6, current_date - 30, " + vencimiento + ", current_date, 30, 'ADM', " + monto +
                  ", 0) returning lineaprestamoid");
  }
  // A loan of the member stored directly; its id.
  std::string Prestamo(int estatus, const char* monto, const std::string& linea, const char* numero = "",
                       const std::string& cliente = "") {
    return Scalar(
        "insert into prestamo(sucursalid, producto, usuario, gestor, promotor, clienteid, grupoid, estatus, "
        "finalidad, condicionpago, tasaid, monto, noamortizaciones, tasanormal, tasamoratorio, periododias, "
        "fechaentrega, fechaprimerpago, fechavencimiento, fecha, nosolicitud, noprestamo, lineaprestamoid) "
        "values (1, 'TLV', 'ADM', 'ADM', 'ADM', " + (cliente.empty() ? socio_ : cliente) + ", 1, " +
        std::to_string(estatus) + ", 1, 1, 1, " + monto + ", 3, 3, 6, 30, current_date, current_date + 30, "
        "current_date + 90, current_date, nextval('prestamo_prestamoid_seq'), '" + numero + "', " + linea +
        ") returning prestamoid");
  }
  // A new loan as the loan window sends it: three monthly instalments.
  static std::string Nuevo(const std::string& cliente, const std::string& linea, const char* monto, int estatus = 1,
                           const char* producto = "TLV") {
    return "select iprestamo('" + std::string(producto) + "', 'ADM', '', 1, 0, " + cliente + ", " +
           std::to_string(estatus) +
           ", 1, 1, 1, '', 3, 3, 6, current_date, current_date + 90, current_date + 30, 0, 30, 0, 0, 0, 0, 0, 0, "
           "0, '', 0, 0, '', 0, 1, 0, 'ADM', " + monto +
           ", current_date, 0, 0, '', '', '', '', '', '', 1, 0, 0, '', '', '', '', 0, 1, 0, 0, '', '', " + linea + ")";
  }
  // The loan window's save of loan `id` as sprestamo reads it, with the
  // given columns replaced.
  static std::string Guardado(const std::string& id, const std::map<std::string, std::string>& cambios,
                              bool largo = true) {
    static const char* const columnas[] = {
        "prestamoid", "producto", "gestor", "usuario", "grupoid", "integranteid", "clienteid", "estatus",
        "finalidad", "condicionpago", "fondeoid", "noprestamo", "noamortizaciones", "tasanormal",
        "tasamoratorio", "fechaentrega", "fechavencimiento", "fechaprimerpago", "expedientecompleto",
        "periododias", "meses", "diapago", "quincenal", "garantialiquida", "calificacionscoring", "pagosgracia",
        "seguro", "polizaseguro", "aseguradoraid", "domiciliado", "cuentadomiciliacion", "montoseguro", "ciclo",
        "calificacionburo", "promotor", "monto", "fecha", "nosolicitud", "tipointegranteid",
        "clientefinanciera", "lineafinanciera", "disposicionfinanciera", "contratofinanciera", "destino",
        "observaciones", "noministraciones", "creditorelacionado", "relacionadoid", "relacionadocon",
        "tiporelacion", "riesgocon", "tiporiesgo", "comisionapertura", "tasaid", "puntos", "cargoadicional",
        "referenciapago", "segurogarantia", "lineaprestamoid"};
    const size_t n = largo ? std::size(columnas) : 53;
    std::string sql = "select uprestamo(";
    for (size_t i = 0; i < n; ++i) {
      auto c = cambios.find(columnas[i]);
      sql += (i ? ", " : "") + (c == cambios.end() ? std::string("p.") + columnas[i] : c->second);
    }
    return sql + ") from sprestamo(" + id + ") p";
  }
  // The line window's save of line `id` as slineaprestamo reads it, with
  // the given columns replaced.
  static std::string Linea(const std::string& id, const std::map<std::string, std::string>& cambios) {
    static const char* const columnas[] = {
        "lineaprestamoid", "producto", "gestor", "capturista", "clienteid", "estatus", "nocontrato",
        "nodisposiciones", "tasanormal", "tasamoratorio", "fechaentrega", "fechavencimiento", "fechaprimerpago",
        "periododias", "promotor", "monto", "fecha", "nosolicitud", "observaciones"};
    std::string sql = "select ulineaprestamo(";
    for (size_t i = 0; i < std::size(columnas); ++i) {
      auto c = cambios.find(columnas[i]);
      sql += (i ? ", " : "") + (c == cambios.end() ? std::string("l.") + columnas[i] : c->second);
    }
    return sql + ") from slineaprestamo(" + id + ") l";
  }
  // A new line as the line window sends it.
  static std::string NuevaLinea(const std::string& cliente, const char* producto, const char* entrega,
                                const char* vencimiento, const char* primerPago) {
    return "select ilineaprestamo('" + std::string(producto) + "', 'ADM', 'ADM', " + cliente +
           ", 1, '', 12, 3, 6, " + entrega + ", " + vencimiento + ", " + primerPago +
           ", 30, 'ADM', 5000, current_date, 0, '')";
  }
  static std::string Estatus(const std::string& id, int estatus) {
    return "select uprestamoestatus(" + id + ", '', " + std::to_string(estatus) + ", 'DICTAMEN')";
  }
  // Every row the attempts aim at.
  std::string Tablas() {
    return Scalar(
        "select md5(string_agg(t, '|' order by t)) from ("
        " select 'p' || p::text from prestamo p union all"
        " select 'l' || l::text from lineaprestamo l union all"
        " select 'e' || e::text from prestamoestatuscambio e union all"
        " select 'f' || f::text from foliocredito f) x(t)");
  }
  static bool Dice(const std::string& error, const std::string& texto) {
    return error.find(ToLatin1(wxString::FromUTF8(texto))) != std::string::npos;
  }
  std::string Monto(const std::string& linea) {
    return Scalar("select monto from lineaprestamo where lineaprestamoid = " + linea);
  }

  std::string socio_, otro_, l1_, l2_, vencida_, solicitada_, otroProducto_, libre_, vigente_, solicitud_,
      enVencida_, enAjena_;
  PGconn* ofc_ = nullptr;
  PGconn* aut_ = nullptr;
};

// Every attempt is refused in words, none as the raw words of a key or a
// check, and leaves the line and loan tables as they were.
TEST_F(LineasVivasTest, ALineHoldsUnderItsLoansAndALoanDrawsOnlyOnALineThatTakesIt) {
  const std::string l1 = "línea de crédito " + l1_ + " (L-1)";
  struct Caso {
    PGconn* sesion;
    std::string sql;
    std::string error;
  } casos[] = {
      // The demo: its request of 25,000.00 on line A-1 (line 1); line B-7
      // (line 2) is of the same member.
      {ofc_, Linea("1", {{"monto", "100"}}),
       "La línea de crédito 1 (A-1) no baja a 100.00: sus préstamos usan 25,000.00"},
      {ofc_, Linea("1", {{"clienteid", otro_}}), "La línea de crédito 1 (A-1) no cambia de socio mientras"},
      {ofc_, Nuevo(otro_, "2", "50000", 1, "COM"), "La línea de crédito 2 (B-7) es de otro socio"},
      {ofc_, Nuevo(socio_, "999", "1000"), "No existe la línea de crédito 999"},
      // The line's amount, member and product under its loans.
      {ofc_, Linea(l1_, {{"monto", "5999.99"}}), "La " + l1 + " no baja a 5,999.99: sus préstamos usan 6,000.00"},
      {ofc_, Linea(l1_, {{"clienteid", otro_}}),
       "La " + l1 + " no cambia de socio mientras sus préstamos la nombran: TLV-01-000001 (VIGENTE)"},
      {ofc_, Linea(l1_, {{"producto", "'TLX'"}}), "La " + l1 + " no cambia de producto"},
      // What a line names exists; its dates are in order.
      {ofc_, Linea(l1_, {{"producto", "'ZZZ'"}}), "No existe el producto ZZZ"},
      {ofc_, NuevaLinea(socio_, "ZZZ", "current_date", "current_date + 360", "current_date + 30"),
       "No existe el producto ZZZ"},
      {ofc_, NuevaLinea("999999", "TLV", "current_date", "current_date + 360", "current_date + 30"),
       "No existe el socio 999999"},
      {ofc_, NuevaLinea(socio_, "TLV", "'2026-06-01'", "'2025-06-01'", "'2026-07-01'"),
       "La línea de crédito vencería el 01/06/2025 antes de su entrega el 01/06/2026"},
      {ofc_, Linea(l1_, {{"fechavencimiento", "l.fechaentrega - 1"}}), "antes de su entrega"},
      {ofc_, Linea(l1_, {{"estatus", "99"}}), "No existe el estatus 99"},
      {ofc_, Linea(l1_, {{"nocontrato", "repeat('X', 24)"}}), "es demasiado largo (23 caracteres"},
      {ofc_, NuevaLinea(socio_, "TLV", "current_date", "current_date + 30", "current_date + 60"),
       "El primer pago de la línea de crédito"},
      {ofc_, "select ulineaprestamo(999, 'TLV', 'ADM', 'ADM', " + socio_ +
                 ", 2, '', 1, 3, 6, current_date, current_date + 30, current_date + 30, 30, 'ADM', 1, "
                 "current_date, 0, '')",
       "No existe la línea de crédito 999"},
      // A new loan on a line that does not take it.
      {ofc_, Nuevo(otro_, l1_, "1000"), "La " + l1 + " es de otro socio"},
      {ofc_, Nuevo(socio_, l1_, "4000.01"),
       "La " + l1 + " es de 10,000.00 y sus préstamos usan 6,000.00: no alcanza para el préstamo de 4,000.01"},
      {aut_, Nuevo(socio_, l1_, "4000.01", 2), "no alcanza para el préstamo de 4,000.01"},
      {ofc_, Nuevo(socio_, vencida_, "100"), "(L-3) venció el"},
      {ofc_, Nuevo(socio_, solicitada_, "100"), "(L-4) está SOLICITUD: un préstamo dispone solo de una línea AUTORIZADA"},
      {ofc_, Nuevo(socio_, otroProducto_, "100"), "(L-5) es del producto TLX: el préstamo es del producto TLV"},
      // A request moved to a line that does not take it, or grown past it.
      {ofc_, Guardado(solicitud_, {{"lineaprestamoid", l2_}}), "(L-2) es de otro socio"},
      {ofc_, Guardado(solicitud_, {{"monto", "6000.01"}}), "no alcanza para el préstamo de la solicitud"},
      {ofc_, Guardado(solicitud_, {{"clienteid", otro_}}, false), "el socio de un préstamo no cambia"},
      // Authorised on a line past its maturity, or of another member.
      {aut_, Estatus(enVencida_, 2), "(L-3) venció el"},
      {aut_, Guardado(enVencida_, {{"estatus", "2"}}), "(L-3) venció el"},
      {aut_, Estatus(enAjena_, 2), "(L-2) es de otro socio"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.sql);
    const std::string antes = Tablas();
    const std::string error = SeguridadTest::Corre(c.sesion, c.sql);
    EXPECT_TRUE(Dice(error, c.error)) << error;
    EXPECT_EQ(error.find("42501"), std::string::npos) << error;
    EXPECT_EQ(error.find("_fkey"), std::string::npos) << error;
    EXPECT_EQ(Tablas(), antes);
  }
  EXPECT_EQ(Monto(l1_), "10000.00");
  EXPECT_EQ(Monto("1"), "30000.00");
}

// The sound paths: the demo's request is authorised on its line; a line
// raised takes a new loan of its member up to its last cent; a rejected
// request gives its room back; a line lowered to exactly what its loans
// use; a renewal takes its loan's place on the line; a line without loans
// changes member; a loan without a line is taken as before.
TEST_F(LineasVivasTest, WithinItsRoomALineIsRaisedDrawnOnAndLowered) {
  EXPECT_EQ(SeguridadTest::Corre(aut_, Estatus("1", 2)), "");

  // 15,000.00 - 6,000.00 used = 9,000.00 left: a loan of 9,000.00 fits,
  // authorised at once (its own amount is not counted twice).
  EXPECT_EQ(SeguridadTest::Corre(ofc_, Linea(l1_, {{"monto", "15000"}})), "");
  EXPECT_EQ(Monto(l1_), "15000.00");
  EXPECT_EQ(SeguridadTest::Corre(ofc_, Nuevo(socio_, l1_, "9000")), "");
  const std::string nuevo = Scalar("select max(prestamoid) from prestamo");
  EXPECT_EQ(Scalar("select concat_ws(' ', clienteid, lineaprestamoid, monto, estatus) from prestamo "
                   "where prestamoid = " + nuevo),
            socio_ + " " + l1_ + " 9000.00 1");
  EXPECT_EQ(SeguridadTest::Corre(aut_, Estatus(nuevo, 2)), "");
  EXPECT_EQ(SeguridadTest::Corre(ofc_, Nuevo(socio_, l1_, "0.01")).empty(), false);  // nothing left

  // Used: 4,000.00 + 2,000.00 + 9,000.00 = 15,000.00. The request of
  // 2,000.00 rejected gives its room back: 13,000.00 used, and the line
  // comes down to exactly that.
  EXPECT_EQ(SeguridadTest::Corre(aut_, Estatus(solicitud_, 7)), "");
  EXPECT_EQ(SeguridadTest::Corre(ofc_, Linea(l1_, {{"monto", "13000"}})), "");
  EXPECT_EQ(Monto(l1_), "13000.00");
  EXPECT_TRUE(Dice(SeguridadTest::Corre(ofc_, Linea(l1_, {{"monto", "12999.99"}})), "usan 13,000.00"));

  // The loan window's save of a request on its line, unchanged, and moved
  // to another line of its member that has room.
  EXPECT_EQ(SeguridadTest::Corre(aut_, Guardado(nuevo, {})), "");
  const std::string pedido = Prestamo(1, "500", l1_);
  EXPECT_EQ(SeguridadTest::Corre(ofc_, Guardado(pedido, {{"lineaprestamoid", libre_}})), "");
  EXPECT_EQ(Scalar("select lineaprestamoid from prestamo where prestamoid = " + pedido), libre_);

  // The renewal of the current loan stays on the line in its place: the
  // full line (13,000.00 used) authorises it, as it replaces the 4,000.00
  // it pays off. A copy is a loan of its own and starts on no line.
  const std::string renovacion = Scalar("select renovar(" + vigente_ + ", 'ADM')");
  EXPECT_EQ(Scalar("select lineaprestamoid from prestamo where prestamoid = " + renovacion), l1_);
  EXPECT_EQ(SeguridadTest::Corre(aut_, Estatus(renovacion, 2)), "");
  EXPECT_EQ(SeguridadTest::Corre(ofc_, "select iprestamocopiar(" + vigente_ + ", '')"), "");
  EXPECT_EQ(Scalar("select lineaprestamoid from prestamo where tipoorigen = 3 and prestamoorigenid = " + vigente_),
            "0");

  // A line that no loan names changes member; a loan on no line is taken.
  const std::string vacia = Linea(socio_, "L-7", "1000", 2, "current_date + 335");
  EXPECT_EQ(SeguridadTest::Corre(ofc_, Linea(vacia, {{"clienteid", otro_}})), "");
  EXPECT_EQ(Scalar("select clienteid from lineaprestamo where lineaprestamoid = " + vacia), otro_);
  EXPECT_EQ(SeguridadTest::Corre(ofc_, Nuevo(otro_, "0", "50000")), "");
  // A new line with its dates in order, for a member who exists.
  EXPECT_EQ(SeguridadTest::Corre(ofc_, NuevaLinea(otro_, "TLV", "current_date", "current_date + 360",
                                                  "current_date + 30")),
            "");
}

}  // namespace
