/*
 * Prepares loan products of four kinds, makes loans directly in the tables and applies payments to
 * them through Abono. SetUp has to run first, since the default terms name a product it inserts.
 * The id returned when a loan is made is what the payment and instalment helpers work on.
 */
#include "loan_fixture.h"

#include "data/records/abono.h"
#include "data/records/prestamo.h"

void LoanTest::SetUp() {
  DbTest::SetUp();
  // These lists are global and outlive a test, so rows left by one case would otherwise reach the
  // next.
  gAvales.clear();
  gGarantias.clear();
  gMinistraciones.clear();
  // These tests count the loans they make and the numbers they draw: the
  // demo loans, credit lines and their counters go first.
  Exec("delete from prestamo; delete from lineaprestamo; delete from foliocredito");
  // Level payment, flat interest and equal capital without IVA nor fee;
  // level payment with IVA and the 150.00 collection fee (formula 4).
  Exec("insert into productoa(clave, descripcion, tipotablaamortizacion, tasanormal, tasamoratorio, "
       "aplicaiva, formulagastocobranza, finalidad) values "
       "('TNIV', 'PRUEBA NIVELADO', 1, 3, 6, 0, 1, 1), "
       "('TGLO', 'PRUEBA GLOBAL', 2, 3, 6, 0, 1, 1), "
       "('TCAP', 'PRUEBA CAPITAL IGUAL', 3, 3, 6, 0, 1, 1), "
       "('TIVA', 'PRUEBA NIVELADO CON IVA', 1, 3, 6, 1, 4, 1)");
}

int LoanTest::NewLoan(const LoanTerms& t) {
  // The amount and both rates go in unquoted, so they must be plain numeric text: "10000", not
  // "10,000.00".
  return std::stoi(Scalar(
      "insert into prestamo(sucursalid, producto, usuario, gestor, promotor, grupoid, clienteid, "
      "estatus, finalidad, condicionpago, tasaid, monto, noamortizaciones, tasanormal, "
      "tasamoratorio, periododias, quincenal, fechaentrega, fechaprimerpago, noprestamo) values (1, '" +
      t.producto + "', 'ADM', 'ADM', 'ADM', 1, " + std::to_string(t.clienteid) + ", " +
      std::to_string(t.estatus) + ", 1, 1, 1, " + t.monto + ", " +
      std::to_string(t.noamortizaciones) + ", " + t.tasanormal + ", " + t.tasamoratorio + ", " +
      std::to_string(t.periododias) + ", " + std::to_string(t.quincenal) + ", '" + t.fechaentrega +
      "', '" + t.fechaprimerpago + "', '" + t.noprestamo + "') returning prestamoid"));
}

int LoanTest::DisbursedLoan(const LoanTerms& t) {
  int id = NewLoan(t);
  // Pays out the same amount to the same member on the delivery date; the dispersion's id is
  // dropped because callers need the loan's.
  Scalar("select dispersionid from fdispersaprestamo(0, " + std::to_string(t.clienteid) +
         ", 0, 0, 'ADM', '" + t.fechaentrega + "', '00', 0, 0, " + std::to_string(id) + ", " +
         t.monto + ")");
  return id;
}

std::vector<std::vector<std::string>> LoanTest::Instalments(int prestamoid) {
  // Tests read columns by position, so their order matters: index 5 is total.
  return Rows(
      "select numero, fecha, monto, interes, iva, total, capitalpagado, interespagado, "
      "moratoriopagado, ivapagado, gastocobranzapagado, estatus, moratoriobonificado "
      "from amortizacion where prestamoid = " +
      std::to_string(prestamoid) + " order by numero");
}

int LoanTest::Pay(int prestamoid, const Fecha& date, double total, double bonificacionmoratorio,
                  int autorizacionid) {
  const std::string id = std::to_string(prestamoid);
  Abono a;
  a.clienteid = std::stoi(Scalar("select clienteid from prestamo where prestamoid = " + id));
  a.prestamoid = prestamoid;
  a.usuario.Set("ADM");
  a.fecha = date;
  a.total = total;
  a.bonificacionmoratorio = bonificacionmoratorio;
  a.autorizacionid = autorizacionid;
  a.concepto.Set("ABONO");
  // The commit is inside the try, so its failure also rolls back; rethrowing lets the test see the
  // original error.
  BeginTransaction();
  try {
    a.Apply();
    CommitTransaction();
  } catch (...) {
    RollbackTransaction();
    throw;
  }
  // Relies on ids growing: the loan's highest abonoid is taken as the payment just committed.
  return std::stoi(Scalar("select max(abonoid) from abono where prestamoid = " + id));
}
