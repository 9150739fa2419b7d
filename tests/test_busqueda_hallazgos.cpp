// The sequences the seeded search (scripts/simula) found breaking what the
// data must be, shrunk, each kept as the case that shows it mended: typed
// into psql over TCP by users made through the program's functions, each
// holding one window's modules, every call committed alone.
#include <gtest/gtest.h>

#include <string>

#include "seguridad_fixture.h"

namespace {

class BusquedaHallazgosTest : public SeguridadTest {
 protected:
  std::string Valor(PGconn* c, const std::string& sql) {
    PGresult* r = PQexec(c, sql.c_str());
    const std::string v = PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) > 0 ? PQgetvalue(r, 0, 0) : "";
    PQclear(r);
    return v;
  }
  std::string Contadores() {
    return Scalar("select string_agg(sucursalid || ':' || concepto || ':' || ultimo, ' ' order by sucursalid, concepto) "
                  "from foliocredito");
  }
};

// A branch's numbering of loans, requests and credit lines is drawn only
// for a branch and a loan product that exist. The search's sequences were
// one call each, as the loans' officer (501):
//   fnosolicitudlineaprestamosig(2147483647), fnosolicitudprestamosiguiente(-1)
//   and fprestamosiguiente(2147483647, 'ZZZ'),
// each accepted, leaving a counter of a branch nobody has.
TEST_F(BusquedaHallazgosTest, NoNumberIsDrawnForABranchOrProductThatDoesNotExist) {
  SoloModulos({501});
  PGconn* ofc = Psql(usuario_, kClaveUsuario);
  const std::string antes = Contadores();
  const struct {
    const char* sql;
    const char* palabras;
  } casos[] = {
      {"select fnosolicitudlineaprestamosig(2147483647)", "No existe la sucursal 2147483647"},
      {"select fnosolicitudprestamosiguiente(-1)", "No existe la sucursal -1"},
      {"select fprestamosiguiente(2147483647, 'IND')", "No existe la sucursal 2147483647"},
      {"select fprestamosiguiente(1, 'ZZZ')", "No existe el producto de crédito ZZZ"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.sql);
    const std::string e = Corre(ofc, c.sql);
    EXPECT_NE(e.find(ToLatin1(wxString::FromUTF8(c.palabras))), std::string::npos) << e;
    EXPECT_EQ(Contadores(), antes);
  }
  // The branch's own numbers are drawn as always.
  EXPECT_NE(Valor(ofc, "select fprestamosiguiente(1, 'IND')"), "");
  EXPECT_NE(Contadores(), antes);
}

// The month's accrual records who ran it by the user's code, as every row
// records who acted: the search's one call, fdevengaperiodo as the accrual's
// user (638), wrote the login's name into each loan's accrual row, a user
// the users' catalogue does not hold.
TEST_F(BusquedaHallazgosTest, TheMonthsAccrualRecordsItsUsersCode) {
  SoloModulos({638});
  PGconn* dev = Psql(usuario_, kClaveUsuario);
  const std::string anio = Scalar("select extract(year from current_date)::int");
  const std::string mes = Scalar("select extract(month from current_date)::int");
  EXPECT_EQ(Corre(dev, "select * from fdevengaperiodo(" + anio + ", " + mes + ")"), "");
  EXPECT_NE(Scalar("select count(*) from devengoprestamo"), "0");
  EXPECT_EQ(Scalar("select string_agg(distinct usuario, ' ') from devengoprestamo"), "USR");
  EXPECT_EQ(Scalar("select count(*) from auditoria.audita(array['referencia_viva'])"), "0");
}

}  // namespace
