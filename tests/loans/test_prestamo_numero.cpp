// A loan past a request carries its number: the loan window authorises a
// request and the server numbers it in the save's transaction, the cash
// desk then offers it by that number; an authorised loan saved from a new
// window is numbered the same way, and a save that fails spends no number.
// The table keeps the rule whoever writes; the disbursement refuses a loan
// that came without one; the change that adds the rule numbers the loans
// an earlier version left without one and runs again.
#include <gtest/gtest.h>

#include <libpq-fe.h>

#include "prestamo_ventana_fixture.h"
#include "data/records/prestamo.h"
#include "loans/dlgprestamo.h"

namespace {

class NumeroPrestamoTest : public PrestamoVentanaTest {
 protected:
  // A loan of member 1 stored directly; its id.
  std::string Guardado(int estatus, const std::string& noprestamo = "") {
    return Scalar(
        "insert into prestamo(sucursalid, producto, gestor, usuario, promotor, grupoid, clienteid, estatus, "
        "finalidad, condicionpago, fondeoid, tasaid, monto, noamortizaciones, periododias, tasanormal, "
        "tasamoratorio, fechaentrega, fechavencimiento, fechaprimerpago, fecha, nosolicitud, noprestamo) values "
        "(1, 'TP21', 'ADM', 'ADM', 'ADM', 1, 1, " + std::to_string(estatus) + ", 2, 2, 1, 1, 5000, 12, 30, 2.125, "
        "4.25, '2019-01-15', '2020-01-10', '2019-02-14', '2019-01-10', 77, '" + noprestamo +
        "') returning prestamoid");
  }
  std::string Numero(const std::string& id) {
    return Scalar("select noprestamo from prestamo where prestamoid = " + id);
  }
  std::string Contador() {
    return Scalar("select coalesce((select ultimo from foliocredito where sucursalid = 1 "
                  "and concepto = 'PRESTAMO TP21'), 0)");
  }
  // The SQLSTATE of a statement on the checker connection ("" when it passes).
  std::string Estado(const std::string& sql) {
    PGresult* r = PQexec(Checker(), sql.c_str());
    const char* estado = PQresultErrorField(r, PG_DIAG_SQLSTATE);
    const std::string out = estado ? estado : "";
    PQclear(r);
    return out;
  }
  void AplicaCambio() {
    Exec(ReadFile(std::string(VESKO_SOURCE_DIR) + "/db/loans/cambios/0050_prestamo_numero.sql"));
  }
};

// A request saved from the window, opened again from the list, made
// AUTORIZADO and saved: the server gives it the next number of its branch
// and product in the save, the window's record holds it, the status
// history records the change, and the cash desk offers the loan by it.
TEST_F(NumeroPrestamoTest, AnAuthorisedRequestGetsItsNumberAndTheCashDeskOffersIt) {
  int id = 0;
  {
    dlgPrestamo d(nullptr, -1, 1);
    Captura(d);
    hook.records.clear();  // the member's notice
    Comando(&d, dlgPrestamo::kIdGuardar);
    ASSERT_EQ(hook.Boxes(), std::vector<std::string>({"Pregunta: Registrar ?", "Información: Registro Exitoso"}));
    id = d.prestamo.prestamoid;
  }
  ASSERT_GT(id, 0);
  const std::string ids = std::to_string(id);
  EXPECT_EQ(Numero(ids), "");
  EXPECT_EQ(Contador(), "0");

  hook.records.clear();
  dlgPrestamo d(nullptr, id, 1);
  Elige(d.cbEstatus, "AUTORIZADO");
  Comando(&d, dlgPrestamo::kIdGuardar);
  EXPECT_EQ(hook.Boxes(), std::vector<std::string>({"Pregunta: Registrar ?", "Información: Registro Exitoso"}));
  EXPECT_EQ(Numero(ids), "TP21-01-000001");
  EXPECT_STREQ(d.prestamo.noprestamo.c_str(), "TP21-01-000001");
  EXPECT_EQ(d.txtNoPrestamo->GetValue(), "TP21-01-000001");
  EXPECT_EQ(Scalar("select string_agg(estatus::text, ',' order by prestamoestatuscambioid) "
                   "from prestamoestatuscambio where prestamoid = " + ids),
            "2");
  EXPECT_EQ(Rows("select prestamoid, noprestamo, monto from sprestamosxdispersar(1)"),
            (std::vector<std::vector<std::string>>{{ids, "TP21-01-000001", "10000.00"}}));
  EXPECT_EQ(gNivelTransaccion, 0);
}

// A new loan saved AUTORIZADO: no number while it is captured (choosing the
// product spends none), the server's at the save. A save the server
// refuses after the number was drawn leaves the counter where it was.
TEST_F(NumeroPrestamoTest, ANewAuthorisedLoanIsNumberedInItsSaveAndARefusalSpendsNone) {
  // The guarantee insert fails: the loan row and its number go back.
  Exec("alter table garantia add constraint garantia_prueba check (valor < 0) not valid");
  dlgPrestamo d(nullptr, -1, 1);
  Captura(d);
  Elige(d.cbEstatus, "AUTORIZADO");
  Elige(d.cbProducto, "PRUEBA DOS PUNTO 125");
  EXPECT_TRUE(d.txtNoPrestamo->GetValue().IsEmpty());
  Garantia g;
  g.tipogarantiaid = 1;
  g.valor = 100;
  g.modified = true;
  g.isNew = true;
  AddWorkingLine(gGarantias, g);
  hook.records.clear();
  Comando(&d, dlgPrestamo::kIdGuardar);
  ASSERT_EQ(hook.records.size(), 2u);
  EXPECT_EQ(hook.records[1].title, "Error");
  EXPECT_EQ(Count("from prestamo where clienteid = 1 and producto = 'TP21'"), 0);
  EXPECT_EQ(Contador(), "0");
  EXPECT_TRUE(d.prestamo.noprestamo.empty());

  Exec("alter table garantia drop constraint garantia_prueba");
  hook.records.clear();
  Comando(&d, dlgPrestamo::kIdGuardar);
  EXPECT_EQ(hook.Boxes(), std::vector<std::string>({"Pregunta: Registrar ?", "Información: Registro Exitoso"}));
  EXPECT_EQ(Numero(std::to_string(d.prestamo.prestamoid)), "TP21-01-000001");
  EXPECT_EQ(Contador(), "1");
}

// The table's rule, whoever writes and in any order within one session: a
// loan written past a request without a number gets the next one (an
// insert, an update of its status, several rows in one statement); with
// the drawing trigger out of the way the check itself refuses the row.
// Requests, cancelled and rejected loans may have none.
TEST_F(NumeroPrestamoTest, NoLoanPastARequestStandsWithoutItsNumber) {
  const std::string autorizado = Guardado(2);
  EXPECT_EQ(Numero(autorizado), "TP21-01-000001");
  const std::string solicitud = Guardado(1);
  EXPECT_EQ(Numero(solicitud), "");
  Exec("update prestamo set estatus = 3 where prestamoid = " + solicitud);
  EXPECT_EQ(Numero(solicitud), "TP21-01-000002");
  // A number sent is kept; a cancelled or rejected loan may have none.
  EXPECT_EQ(Numero(Guardado(2, "TP21-01-000009")), "TP21-01-000009");
  EXPECT_EQ(Numero(Guardado(5)), "");
  EXPECT_EQ(Numero(Guardado(7)), "");
  // Several rows in one statement, each its own.
  Exec("update prestamo set estatus = 2 where noprestamo = '' and estatus in (5, 7) and producto = 'TP21'");
  EXPECT_EQ(Scalar("select string_agg(noprestamo, ',' order by prestamoid) from prestamo where estatus = 2 "
                   "and clienteid = 1 and producto = 'TP21'"),
            "TP21-01-000001,TP21-01-000009,TP21-01-000003,TP21-01-000004");
  Exec("alter table prestamo disable trigger prestamo_numero");
  EXPECT_EQ(Estado("insert into prestamo(sucursalid, producto, estatus, finalidad, condicionpago, monto) "
                   "values (1, 'TP21', 2, 2, 2, 100)"),
            "23514");
  EXPECT_EQ(Estado("update prestamo set noprestamo = '' where prestamoid = " + autorizado), "23514");
  EXPECT_EQ(Estado("update prestamo set estatus = 5, noprestamo = '' where prestamoid = " + autorizado), "");
  Exec("alter table prestamo enable trigger prestamo_numero");
}

// A loan that came without a number (the check out of the way, as on a
// database an earlier version left) is not paid out: the disbursement
// names it by its request and member.
TEST_F(NumeroPrestamoTest, TheDisbursementRefusesALoanWithoutItsNumber) {
  Exec("alter table prestamo drop constraint prestamo_numerado");
  Exec("alter table prestamo disable trigger prestamo_numero");
  const std::string id = Guardado(2);
  Exec("alter table prestamo enable trigger prestamo_numero");
  EXPECT_EQ(Refusal("select * from fdispersaprestamo(0, 1, 0, 0, 'ADM', '2019-01-15', 'TP21', 0, 0, " + id +
                    ", 5000)"),
            ToLatin1(wxString::FromUTF8("El préstamo de la solicitud 77 del socio SJ000100 no tiene número: no se "
                                        "dispersa")));
  EXPECT_EQ(Count("from dispersion where prestamoid = " + id), 0);
}

// A database an earlier version left: its authorised and disbursed loans
// without a number get the next ones of their branch and product, in loan
// order, skipping a number already taken; requests, cancelled and rejected
// loans stay as they were; then the rule holds. Run again, it changes
// nothing.
TEST_F(NumeroPrestamoTest, TheChangeNumbersTheLoansLeftWithoutOneAndRunsAgain) {
  Exec("alter table prestamo drop constraint prestamo_numerado");
  Exec("alter table prestamo disable trigger prestamo_numero");
  const std::string tomado = Guardado(3, "TP21-01-000001");
  const std::string autorizado = Guardado(2);
  const std::string vigente = Guardado(3);
  const std::string solicitud = Guardado(1);
  const std::string rechazado = Guardado(7);
  Exec("alter table prestamo enable trigger prestamo_numero");
  AplicaCambio();
  EXPECT_EQ(Numero(tomado), "TP21-01-000001");
  EXPECT_EQ(Numero(autorizado), "TP21-01-000002");
  EXPECT_EQ(Numero(vigente), "TP21-01-000003");
  EXPECT_EQ(Numero(solicitud), "");
  EXPECT_EQ(Numero(rechazado), "");
  EXPECT_EQ(Contador(), "3");
  EXPECT_EQ(Scalar("select count(*) from pg_constraint where conname = 'prestamo_numerado'"), "1");
  AplicaCambio();
  EXPECT_EQ(Contador(), "3");
  EXPECT_EQ(Numero(vigente), "TP21-01-000003");
}

}  // namespace
