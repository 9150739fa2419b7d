// Loans under a loan officer's hand, with psql and an ordinary account: a
// loan's status moves only as the loan windows move it (a request may be
// authorised or rejected, an authorised loan cancelled), and one made
// authorised is numbered in that same transaction, so that a rollback
// spends no number; a collector is an active user with the collection
// module, whatever the call says.
#include <gtest/gtest.h>

#include "seguridad_fixture.h"

namespace {

class PrestamoSeguridadTest : public SeguridadTest {
 protected:
  void SetUp() override {
    SeguridadTest::SetUp();
    oficial_ = "o" + DbName();
    // The officer rules on requests: authorising one asks 505.
    CreaUsuario("OFC", oficial_, kClaveUsuario, {{501, 1}, {505, 1}, {809, 1}});
    Exec("insert into productoa(clave, descripcion, tipotablaamortizacion, tasanormal, tasamoratorio, "
         "finalidad) values ('TSE', 'PRUEBA SEGURIDAD', 1, 3, 6, 1)");
    socio_ = Scalar("select min(clienteid) from cliente");
    psql_ = Psql(oficial_, kClaveUsuario);
  }
  void TearDown() override {
    SeguridadTest::TearDown();
    PGconn* a = AdminConnection();
    PQclear(PQexec(a, ("DROP ROLE IF EXISTS " + oficial_).c_str()));
    PQfinish(a);
  }
  // A loan of the member stored directly, request 31; its id.
  std::string Prestamo(int estatus, const std::string& noprestamo = "") {
    return Scalar(
        "insert into prestamo(sucursalid, producto, usuario, gestor, promotor, clienteid, estatus, finalidad, "
        "condicionpago, tasaid, monto, noamortizaciones, tasanormal, tasamoratorio, periododias, fechaentrega, "
        "fechaprimerpago, nosolicitud, noprestamo) values (1, 'TSE', 'ADM', 'ADM', 'ADM', " + socio_ + ", " +
        std::to_string(estatus) + ", 1, 1, 1, 1000, 1, 3, 6, 30, current_date, current_date + 30, 31, '" +
        noprestamo + "') returning prestamoid");
  }
  // The group loan window's update of the loan as it stands, with another
  // status: what the officer types, reading the loan with sprestamo.
  std::string Estatus(const std::string& id, int estatus) {
    return Corre(psql_,
                 "select uprestamo(p.prestamoid, p.producto, p.gestor, p.usuario, p.grupoid, p.integranteid, "
                 "p.clienteid, " + std::to_string(estatus) + ", p.finalidad, p.condicionpago, p.fondeoid, "
                 "p.noprestamo, p.noamortizaciones, p.tasanormal, p.tasamoratorio, p.fechaentrega, "
                 "p.fechavencimiento, p.fechaprimerpago, p.expedientecompleto, p.periododias, p.meses, p.diapago, "
                 "p.quincenal, p.garantialiquida, p.calificacionscoring, p.pagosgracia, p.seguro, p.polizaseguro, "
                 "p.aseguradoraid, p.domiciliado, p.cuentadomiciliacion, p.montoseguro, p.ciclo, "
                 "p.calificacionburo, p.promotor, p.monto, p.fecha, p.nosolicitud, p.tipointegranteid, "
                 "p.clientefinanciera, p.lineafinanciera, p.disposicionfinanciera, p.contratofinanciera, "
                 "p.destino, p.observaciones, p.noministraciones, p.creditorelacionado, p.relacionadoid, "
                 "p.relacionadocon, p.tiporelacion, p.riesgocon, p.tiporiesgo, p.comisionapertura) "
                 "from sprestamo(" + id + ") p");
  }
  std::string Fila(const std::string& id) {
    return Scalar("select estatus || ' ' || noprestamo from prestamo where prestamoid = " + id);
  }
  std::string oficial_, socio_;
  PGconn* psql_ = nullptr;
};

// Each move the windows make goes through; every other is refused naming
// both statuses, and the loan stays as it was: a request cannot become
// VIGENTE or LIQUIDADO without money moving, nor an authorised loan go back
// or forward by this call.
TEST_F(PrestamoSeguridadTest, ALoansStatusMovesOnlyAsItsWindowsMoveIt) {
  struct Caso {
    int de, a;
    const char* error;  // "" when the move is one of the windows'
  } casos[] = {
      {1, 1, ""},
      {1, 7, ""},
      {1, 3, "de la solicitud 31 no puede pasar de SOLICITUD a VIGENTE"},
      {1, 4, "de la solicitud 31 no puede pasar de SOLICITUD a LIQUIDADO"},
      {2, 5, ""},
      {2, 3, "no puede pasar de AUTORIZADO a VIGENTE"},
      {2, 1, "no puede pasar de AUTORIZADO a SOLICITUD"},
      {5, 2, "no puede pasar de CANCELADO a AUTORIZADO"},
      {7, 1, "no puede pasar de RECHAZADO a SOLICITUD"},
  };
  int n = 0;
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::to_string(c.de) + " -> " + std::to_string(c.a));
    const std::string id = Prestamo(c.de, c.de == 2 ? "TSE-01-00009" + std::to_string(++n) : "");
    const std::string antes = Fila(id);
    const std::string error = Estatus(id, c.a);
    if (*c.error == '\0') {
      EXPECT_EQ(error, "");
      EXPECT_EQ(Scalar("select estatus from prestamo where prestamoid = " + id), std::to_string(c.a));
    } else {
      EXPECT_NE(error.find(ToLatin1(wxString::FromUTF8(c.error))), std::string::npos) << error;
      EXPECT_EQ(Fila(id), antes);
    }
  }
  // A new loan starts as a request or authorised.
  const std::string nuevo = Corre(
      psql_, "select iprestamo('TSE', 'OFC', 'OFC', 1, 0, " + socio_ + ", 3, 1, 1, 0, '', 1, 3, 6, current_date, "
             "current_date + 30, current_date + 30, 0, 30, 0, 0, 0, 0, 0, 0, 0, '', 0, 0, '', 0, 0, 0, 'OFC', 1000, "
             "current_date, 32, 4, '', '', '', '', '', '', 1, 0, 0, '', '', '', '', 0, 1, 0, 0, '', '', 0)");
  EXPECT_NE(nuevo.find(ToLatin1(wxString::FromUTF8(
                "Un préstamo nuevo se registra como SOLICITUD o AUTORIZADO, no como VIGENTE"))),
            std::string::npos)
      << nuevo;
  EXPECT_EQ(Count("from prestamo where nosolicitud = 32"), 0);
}

// A request made authorised is numbered in that transaction: rolled back,
// the number goes back with it and the next one authorised takes it.
TEST_F(PrestamoSeguridadTest, AnAuthorisedLoanIsNumberedInItsOwnTransaction) {
  const std::string id = Prestamo(1);
  EXPECT_EQ(Corre(psql_, "begin"), "");
  EXPECT_EQ(Estatus(id, 2), "");
  EXPECT_EQ(Corre(psql_, "rollback"), "");
  EXPECT_EQ(Fila(id), "1 ");
  EXPECT_EQ(Count("from foliocredito where concepto = 'PRESTAMO TSE'"), 0);
  EXPECT_EQ(Estatus(id, 2), "");
  EXPECT_EQ(Fila(id), "2 TSE-01-000001");
  // "Dictamen" numbers the same way.
  const std::string otro = Prestamo(1);
  EXPECT_EQ(Corre(psql_, "select uprestamoestatus(" + otro + ", 'OFC', 2, 'AUTORIZADO')"), "");
  EXPECT_EQ(Fila(otro), "2 TSE-01-000002");
}

// Handing a loan to another collector: only an active user with the
// collection module (801) takes it; an inactive one and one without the
// module are refused naming the user, and the loan keeps its collector.
// "Asignacion de gestores" is offered the collectors alone.
TEST_F(PrestamoSeguridadTest, ALoanGoesOnlyToAnActiveCollector) {
  Exec("insert into usuario(serie, sucursalid, departamentoid, cuenta, usuarioid, nombre, activo) values "
       "('GS1', 1, 4, '1101-01-001', 'gs1" + DbName() + "', 'GESTOR UNO', 1), "
       "('GS2', 1, 4, '1101-01-001', 'gs2" + DbName() + "', 'GESTORA DADA DE BAJA', 0), "
       "('CJX', 1, 4, '1101-01-001', 'cjx" + DbName() + "', 'CAJERO SIN COBRANZA', 1)");
  Exec("insert into permisomodulo(serie, moduloid, valor) values ('GS1', 801, 1), ('GS2', 801, 1), "
       "('CJX', 301, 1)");
  const std::string id = Prestamo(3, "TSE-01-000050");
  struct Caso {
    const char* gestor;
    const char* error;
  } casos[] = {
      {"GS2", "El usuario GS2 (GESTORA DADA DE BAJA) está dado de baja: no puede ser gestor"},
      {"CJX", "El usuario CJX (CAJERO SIN COBRANZA) no tiene el módulo de Gestión de cobranza"},
      {"ZZZ", "No existe el gestor \"ZZZ\""},
      {"", "No existe el gestor \"\""},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.gestor);
    const std::string e = Corre(psql_, "select uprestamogestor(" + id + ", 'OFC', '" + c.gestor + "')");
    EXPECT_NE(e.find(ToLatin1(wxString::FromUTF8(c.error))), std::string::npos) << e;
    EXPECT_EQ(Scalar("select gestor from prestamo where prestamoid = " + id), "ADM");
  }
  EXPECT_EQ(Corre(psql_, "select uprestamogestor(" + id + ", 'OFC', 'GS1')"), "");
  EXPECT_EQ(Scalar("select gestor from prestamo where prestamoid = " + id), "GS1");
  // The list the window offers: ADM (every module) and GS1; OFC, which
  // asks, holds 809 but not 801.
  PGresult* r = PQexec(psql_, "select string_agg(serie, ',' order by serie) from sgestoresactivos()");
  ASSERT_EQ(PQresultStatus(r), PGRES_TUPLES_OK) << PQresultErrorMessage(r);
  EXPECT_STREQ(PQgetvalue(r, 0, 0), "ADM,GS1");
  PQclear(r);
}

}  // namespace
