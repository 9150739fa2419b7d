// A loan lends an amount above zero: the loan window refuses "-5", "0" and
// an empty amount before asking "Registrar ?", the loan record refuses to
// save one, and the database refuses it whoever writes (a check on the
// column). The change that adds the check cancels the requests and
// authorised loans already saved with such an amount, keeps their rows, and
// runs again on a database that has it.
#include <gtest/gtest.h>

#include <libpq-fe.h>

#include "prestamo_ventana_fixture.h"
#include "data/records/prestamo.h"
#include "loans/dlgprestamo.h"

namespace {

const char kRefusal[] = "El monto del préstamo debe ser mayor que cero";

class MontoPrestamoTest : public PrestamoVentanaTest {
 protected:
  // A loan of member 1 stored directly (no check of the client's); its id.
  std::string Guardado(const std::string& monto, int estatus, const std::string& noprestamo = "") {
    return Scalar(
        "insert into prestamo(sucursalid, producto, gestor, usuario, promotor, grupoid, clienteid, estatus, "
        "finalidad, condicionpago, fondeoid, tasaid, monto, noamortizaciones, periododias, tasanormal, "
        "tasamoratorio, fechaentrega, fechavencimiento, fechaprimerpago, fecha, nosolicitud, noprestamo) values "
        "(1, 'TP21', 'ADM', 'ADM', 'ADM', 1, 1, " + std::to_string(estatus) + ", 2, 2, 1, 1, " + monto +
        ", 12, 30, 2.125, 4.25, '2019-01-15', '2020-01-10', '2019-02-14', '2019-01-10', 77, '" + noprestamo +
        "') returning prestamoid");
  }

  // The SQLSTATE of a statement on the checker connection ("" when it passes).
  std::string Estado(const std::string& sql) {
    PGresult* r = PQexec(Checker(), sql.c_str());
    const char* estado = PQresultErrorField(r, PG_DIAG_SQLSTATE);
    const std::string out = estado ? estado : "";
    PQclear(r);
    return out;
  }

  // The change file, run as scripts/db runs it.
  void AplicaCambio() {
    Exec(ReadFile(std::string(VESKO_SOURCE_DIR) + "/db/loans/cambios/0030_prestamo_monto_positivo.sql"));
  }
  std::string Validada() {
    return Scalar("select convalidated from pg_constraint where conrelid = 'prestamo'::regclass "
                  "and conname = 'prestamo_monto_mayor_que_cero'");
  }
};

// The window: each amount not above zero is refused with the window's box,
// before the question, and nothing is stored; the same loan with 10,000.00
// saves.
TEST_F(MontoPrestamoTest, TheWindowRefusesAnAmountNotAboveZeroBeforeAsking) {
  dlgPrestamo d(nullptr, -1, 1);
  Captura(d);
  const long long antes = Count("from prestamo");
  for (const char* monto : {"-5", "0", "", "-10,000.00"}) {
    d.txtMonto->ChangeValue(monto);
    hook.records.clear();
    Comando(&d, dlgPrestamo::kIdGuardar);
    EXPECT_EQ(hook.Boxes(), std::vector<std::string>({std::string("Error: ") + kRefusal})) << monto;
    EXPECT_EQ(Count("from prestamo"), antes) << monto;
    EXPECT_TRUE(d.prestamo.isNew) << monto;
  }
  EXPECT_EQ(gNivelTransaccion, 0);
  d.txtMonto->ChangeValue("10,000.00");
  hook.records.clear();
  Comando(&d, dlgPrestamo::kIdGuardar);
  EXPECT_EQ(hook.Boxes(), std::vector<std::string>({"Pregunta: Registrar ?", "Información: Registro Exitoso"}));
  EXPECT_EQ(Scalar("select monto from prestamo where prestamoid = " + std::to_string(d.prestamo.prestamoid)),
            "10000.00");
}

// The record: neither a new loan nor a stored one is saved with such an
// amount; the stored row keeps its amount and no transaction stays open.
TEST_F(MontoPrestamoTest, TheRecordSavesNoAmountNotAboveZero) {
  Prestamo p;
  p.prestamoid = std::stoi(Guardado("10000", 1));
  p.LoadById();
  ASSERT_FALSE(p.isNew);
  for (const double monto : {-5.0, 0.0}) {
    p.Set(p.monto, monto);
    try {
      p.Update();
      ADD_FAILURE() << "se guardó el monto " << monto;
    } catch (const AppError& e) {
      EXPECT_EQ(e.Message().utf8_string(), kRefusal);
    }
    Prestamo nuevo;
    nuevo.CopyFrom(p);
    nuevo.prestamoid = 0;
    nuevo.isNew = true;
    nuevo.noprestamo.Clear();
    nuevo.modified = true;
    EXPECT_THROW(nuevo.Insert(), AppError) << monto;
  }
  EXPECT_EQ(Scalar("select string_agg(monto::text, '|') from prestamo where clienteid = 1 and producto = 'TP21'"),
            "10000.00");
  EXPECT_EQ(gNivelTransaccion, 0);
}

// The database: a direct insert or update, or the insert function, with an
// amount not above zero breaks the check (23514) and writes nothing.
TEST_F(MontoPrestamoTest, TheDatabaseRefusesAnAmountNotAboveZeroWhoeverWrites) {
  EXPECT_EQ(Validada(), "t");
  const std::string id = Guardado("10000", 1);
  const long long antes = Count("from prestamo");
  for (const char* monto : {"-5", "0", "-0.001"}) {
    EXPECT_EQ(Estado(std::string("insert into prestamo(sucursalid, producto, estatus, finalidad, condicionpago, monto) "
                                 "values (1, 'TP21', 1, 2, 2, ") + monto + ")"),
              "23514")
        << monto;
    EXPECT_EQ(Estado(std::string("update prestamo set monto = ") + monto + " where prestamoid = " + id), "23514")
        << monto;
  }
  EXPECT_EQ(Estado("select iprestamo('TP21', 'ADM', 'ADM', 1, 0, 1, 1, 2, 2, 0, '', 12, 2.125, 4.25, current_date, "
                   "current_date + 360, current_date + 30, 0, 30, 0, 0, 0, 0, 0, 0, 0, '', 0, 0, '', 0, 0, 0, 'ADM', "
                   "-5, current_date, 78, 4, '', '', '', '', '', '', 1, 0, 0, '', '', '', '', 0, 1, 0, 0, '', '', 0)"),
            "23514");
  EXPECT_EQ(Count("from prestamo"), antes);
  EXPECT_EQ(Scalar("select monto from prestamo where prestamoid = " + id), "10000.00");
}

// A database saved before the check: the request and the authorised loan
// of -5.00 and 0.00 (the authorisation had numbered one) are cancelled with
// a note and a line in their status history; a rejected one stays as it
// was; the check then holds for every later write, but is validated only
// once no row breaks it. Run again, the change changes nothing more.
TEST_F(MontoPrestamoTest, TheChangeCancelsTheLoansAlreadySavedAndRunsAgain) {
  Exec("alter table prestamo drop constraint prestamo_monto_mayor_que_cero");
  const std::string autorizado = Guardado("-5", 2, "TP21-01-000099");
  const std::string solicitud = Guardado("0", 1);
  const std::string rechazado = Guardado("-3", 7);
  const std::string bueno = Guardado("2500", 1);
  AplicaCambio();
  const std::string ids = autorizado + "," + solicitud + "," + rechazado + "," + bueno;
  EXPECT_EQ(Scalar("select string_agg(estatus || ' ' || monto || ' ' || observaciones, '|' order by prestamoid) "
                   "from prestamo where prestamoid in (" + ids + ")"),
            "5 -5.00 CANCELADO AL ACTUALIZAR EL SISTEMA: SU MONTO (-5.00) NO ES MAYOR QUE CERO|"
            "5 0.00 CANCELADO AL ACTUALIZAR EL SISTEMA: SU MONTO (0.00) NO ES MAYOR QUE CERO|7 -3.00 |1 2500.00 ");
  // The authorised and rejected loans were saved in those statuses (the
  // first line of their history); the change adds the cancellations.
  EXPECT_EQ(Scalar("select string_agg(prestamoid || ' ' || estatus, '|' order by prestamoid, prestamoestatuscambioid) "
                   "from prestamoestatuscambio where prestamoid in (" + ids + ")"),
            autorizado + " 2|" + autorizado + " 5|" + solicitud + " 5|" + rechazado + " 7");
  EXPECT_EQ(Scalar("select noprestamo from prestamo where prestamoid = " + autorizado), "TP21-01-000099");
  EXPECT_EQ(Validada(), "f");
  EXPECT_EQ(Estado("update prestamo set estatus = 1 where prestamoid = " + rechazado), "23514");
  EXPECT_EQ(Estado("update prestamo set monto = -1 where prestamoid = " + bueno), "23514");

  AplicaCambio();
  EXPECT_EQ(Scalar("select string_agg(estatus || ' ' || monto, '|' order by prestamoid) from prestamo where "
                   "prestamoid in (" + ids + ")"),
            "5 -5.00|5 0.00|7 -3.00|1 2500.00");
  EXPECT_EQ(Validada(), "f");

  // Once the institution mends them (an amount, or the loan deleted), the
  // next run validates the check.
  Exec("update prestamo set monto = 500 where prestamoid in (" + autorizado + "," + solicitud + ")");
  Exec("delete from prestamo where prestamoid = " + rechazado);
  AplicaCambio();
  EXPECT_EQ(Validada(), "t");
}

}  // namespace
