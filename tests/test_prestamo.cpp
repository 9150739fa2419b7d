// The loan record with its working lists, and the smaller loan records.
#include <gtest/gtest.h>

#include <algorithm>

#include "data/records/abono.h"
#include "data/records/lineaprestamo.h"
#include "data/records/prestamo.h"
#include "data/records/productoa.h"
#include "loan_fixture.h"

namespace {

using Table = std::vector<std::vector<std::string>>;

class PrestamoTest : public LoanTest {
 protected:
  Prestamo NewRecord(const char* numero = "TNIV-01-000900") {
    Prestamo p;
    p.SetProducto("TNIV");
    p.SetGestor("ADM");
    p.SetUsuario("ADM");
    p.SetPromotor("ADM");
    p.SetNoPrestamo(numero);
    p.grupoid = 1;
    p.clienteid = 7;
    p.estatus = 2;
    p.finalidad = 1;
    p.condicionpago = 1;
    p.tasaid = 1;
    p.noamortizaciones = 6;
    p.periododias = 30;
    p.tasanormal = 3;
    p.tasamoratorio = 6;
    p.monto = 10000;
    p.SetFechaEntrega(Fecha(2025, 1, 15));
    p.SetFechaPrimerPago(Fecha(2025, 2, 15));
    p.SetFecha(Fecha(2025, 1, 10));
    p.isNew = true;
    return p;
  }
  static void AddGuarantor(const char* nombre) {
    Aval a;
    a.empresaid = 1;
    a.tipoviviendaid = 1;
    a.estadoid = 1;
    a.municipioid = 1;
    a.coloniaid = 1;
    a.SetNombre(nombre);
    a.SetRFC("XAXX010101000");
    AddWorkingLine(gAvales, a);
  }
  static void AddGuarantee() {
    Garantia g;
    g.tipogarantiaid = 2;
    g.dato1 = 11;
    g.dato2 = 22;
    g.valor = 85000;
    g.SetMarca("NISSAN");
    AddWorkingLine(gGarantias, g);
  }
  static int AddTranche(const Fecha& date, double monto) {
    Ministracion t;
    t.SetFecha(date);
    t.monto = monto;
    t.estatus = 2;
    return AddMinistracion(gMinistraciones, t);
  }
  // A loan with two guarantors, a guarantee and two tranches in the lists.
  Prestamo LoanWithLines() {
    AddGuarantor("ROSA");
    AddGuarantor("JUAN");
    AddGuarantee();
    AddTranche(Fecha(2025, 1, 31), 5000);
    AddTranche(Fecha(2025, 2, 15), 5000);
    Prestamo p = NewRecord();
    p.noministraciones = 2;
    return p;
  }
  // Loans, guarantors, guarantees and tranche rows in the database.
  std::vector<long long> Totals() {
    return {Count("from prestamo"), Count("from aval"), Count("from garantia"),
            Count("from ministracion")};
  }
};

TEST_F(PrestamoTest, LoanSavesWithItsLinesOnceAndTranchesBecomeLoans) {
  Prestamo p = LoanWithLines();
  CallLog log;
  p.Insert();
  EXPECT_EQ(gNivelTransaccion, 0);
  EXPECT_EQ(std::count(log.sent.begin(), log.sent.end(), "BEGIN;"), 1);
  EXPECT_EQ(log.sent.back(), "COMMIT;");
  EXPECT_TRUE(log.Traced("Registrando Avales"));
  EXPECT_EQ(log.traced.front().rfind("select iprestamo('TNIV', 'ADM', 'ADM', 1, 0, 7, 2, 1, 1, 0, "
                                     "'TNIV-01-000900', 6, 3, 6, '2025-01-15', '1900-01-01', "
                                     "'2025-02-15', 0, 30, ", 0),
            0u)
      << log.traced.front();
  ASSERT_GT(p.prestamoid, 0);
  EXPECT_FALSE(p.modified);
  std::string id = std::to_string(p.prestamoid);

  // Each tranche is a loan of its own: numbered after the parent, status 2,
  // its amount and date, first payment 30 calendar days later (31/01 -> 02/03).
  EXPECT_EQ(Rows("select noprestamo, monto, estatus, fechaentrega, fechaprimerpago, noministraciones "
                 "from prestamo where prestamoid <> " + id + " order by noprestamo"),
            (Table{{"TNIV-01-000900-M01", "5000.00", "2", "2025-01-31", "2025-03-02", "1"},
                   {"TNIV-01-000900-M02", "5000.00", "2", "2025-02-15", "2025-03-17", "1"}}));
  EXPECT_EQ(Rows("select m.noministracion, m.monto, t.noprestamo from ministracion m "
                 "join prestamo t on t.prestamoid = m.prestamoid where m.prestamopadreid = " + id +
                 " order by 1"),
            (Table{{"1", "5000.00", "TNIV-01-000900-M01"}, {"2", "5000.00", "TNIV-01-000900-M02"}}));
  // Every loan has its own guarantors and guarantee.
  EXPECT_EQ(Rows("select prestamoid, count(*) from aval group by 1 order by 1").size(), 3u);
  EXPECT_EQ(Count("from aval where prestamoid = " + id), 2);
  EXPECT_EQ(Count("from garantia where prestamoid = " + id), 1);
  EXPECT_EQ(Totals(), (std::vector<long long>{3, 6, 3, 2}));
  // The lists still hold this loan's own rows.
  for (const auto& e : gAvales) {
    EXPECT_EQ(e.second.prestamoid, p.prestamoid);
    EXPECT_EQ(Scalar("select prestamoid from aval where avalid = " + std::to_string(e.second.avalid)), id);
  }
  for (const auto& e : gMinistraciones) {
    EXPECT_GT(e.second.ministracionid, 0);
    EXPECT_FALSE(e.second.isNew);
    EXPECT_EQ(e.second.prestamopadreid, p.prestamoid);
  }

  // Saving again without reloading writes no line twice.
  p.SetObservaciones("SEGUNDO GUARDADO");
  p.Update();
  p.SetObservaciones("TERCER GUARDADO");
  p.Update();
  EXPECT_EQ(Totals(), (std::vector<long long>{3, 6, 3, 2}));
  EXPECT_EQ(Scalar("select observaciones from prestamo where prestamoid = " + id), "TERCER GUARDADO");

  // A tranche added later becomes one more tranche loan, once.
  EXPECT_EQ(AddTranche(Fecha(2025, 3, 1), 2500), 3);
  EXPECT_EQ(gMinistraciones[3].noministracion, 3);
  p.modified = true;
  log.Clear();
  p.Update();
  EXPECT_EQ(Totals(), (std::vector<long long>{4, 8, 4, 3}));
  EXPECT_TRUE(log.Traced("PrestamoM 1 ID " +
                         Scalar("select prestamoid from prestamo where noprestamo = 'TNIV-01-000900-M03'")));
  p.modified = true;
  p.Update();
  EXPECT_EQ(Totals(), (std::vector<long long>{4, 8, 4, 3}));

  // A removed guarantor is deleted from this loan only.
  MarkLineDeleted(gAvales, 1);
  p.modified = true;
  p.Update();
  EXPECT_EQ(Count("from aval where prestamoid = " + id), 1);
  EXPECT_EQ(Count("from aval"), 7);
}

// The second tranche repeats the first one's number: its tranche loan would
// repeat a loan number, and the server refuses it after the loan, both
// guarantors, the guarantee and the first tranche were written.
TEST_F(PrestamoTest, FailureInTheLastLineLeavesNothing) {
  Prestamo p = LoanWithLines();
  gMinistraciones[2].noministracion = 1;
  try {
    p.Insert();
    FAIL() << "sin error";
  } catch (const AppError& e) {
    EXPECT_NE(e.Message().Find("TNIV-01-000900-M01"), wxNOT_FOUND) << e.Message();
    RollbackTransaction();
  }
  EXPECT_EQ(Totals(), (std::vector<long long>{0, 0, 0, 0}));
  // The record and the lists are as they were before the save.
  EXPECT_EQ(p.prestamoid, 0);
  EXPECT_TRUE(p.modified);
  EXPECT_EQ(gAvales[0].avalid, 0);
  EXPECT_EQ(gAvales[0].prestamoid, 0);
  EXPECT_EQ(gGarantias[0].garantiaid, 0);
  EXPECT_EQ(gMinistraciones[1].ministracionid, 0);
  EXPECT_TRUE(gMinistraciones[1].isNew);

  // Corrected and saved again: everything once.
  gMinistraciones[2].noministracion = 2;
  p.Insert();
  EXPECT_EQ(Totals(), (std::vector<long long>{3, 6, 3, 2}));
}

TEST_F(PrestamoTest, LoadRefillsTheListsAndANewTrancheTakesTheNextNumber) {
  Prestamo p = LoanWithLines();
  AddTranche(Fecha(2025, 3, 1), 1000);
  gMinistraciones[3].noministracion = 4;
  p.noministraciones = 3;
  p.Insert();
  int id = p.prestamoid;

  gAvales.clear();
  gGarantias.clear();
  gMinistraciones.clear();
  Prestamo q;
  q.prestamoid = id;
  q.LoadById();
  EXPECT_FALSE(q.isNew);
  EXPECT_STREQ(q.noprestamo, "TNIV-01-000900");
  EXPECT_EQ(gAvales.size(), 2u);
  EXPECT_STREQ(gAvales[0].nombre, "ROSA");
  EXPECT_STREQ(gAvales[1].nombre, "JUAN");
  ASSERT_EQ(gGarantias.size(), 1u);
  EXPECT_EQ(gGarantias[0].dato1, 11);
  EXPECT_EQ(gGarantias[0].dato2, 22);
  // Keys count the rows; each tranche keeps its own number.
  ASSERT_EQ(gMinistraciones.size(), 3u);
  EXPECT_EQ(gMinistraciones[1].noministracion, 1);
  EXPECT_EQ(gMinistraciones[2].noministracion, 2);
  EXPECT_EQ(gMinistraciones[3].noministracion, 4);
  EXPECT_EQ(AddTranche(Fecha(2025, 4, 1), 1000), 4);
  EXPECT_EQ(gMinistraciones[4].noministracion, 5);

  // A loan that is not there: new flag, lists untouched.
  Prestamo missing;
  missing.prestamoid = 999999;
  missing.LoadById();
  EXPECT_TRUE(missing.isNew);
  EXPECT_EQ(gMinistraciones.size(), 4u);
}

// Tranche numbers add four characters (-M01) to the parent's number, which
// holds 23 at most.
TEST_F(PrestamoTest, ParentNumberTooLongForItsTranchesIsRefused) {
  struct Case {
    const char* numero;
    bool fits;
  } cases[] = {{"ABCDEFGHIJ012345678", true}, {"ABCDEFGHIJ0123456789", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.numero);
    gAvales.clear();
    gGarantias.clear();
    gMinistraciones.clear();
    AddTranche(Fecha(2025, 1, 31), 5000);
    AddTranche(Fecha(2025, 2, 15), 5000);
    Prestamo p = NewRecord(c.numero);
    p.noministraciones = 2;
    if (c.fits) {
      p.Insert();
      EXPECT_EQ(Count(std::string("from prestamo where noprestamo = '") + c.numero + "-M02'"), 1);
    } else {
      try {
        p.Insert();
        ADD_FAILURE() << "sin error";
      } catch (const AppError& e) {
        EXPECT_NE(e.Message().Find("demasiado largo"), wxNOT_FOUND) << e.Message();
        RollbackTransaction();
      }
      EXPECT_EQ(Count(std::string("from prestamo where noprestamo like '") + c.numero + "%'"), 0);
    }
  }
}

// Rates, points and grades keep every digit; money is kept in cents.
TEST_F(PrestamoTest, RatesKeepTheirFullPrecision) {
  Prestamo p = NewRecord();
  p.tasanormal = 12.3456;
  p.tasamoratorio = 2.125;
  p.puntos = 1.125;
  p.calificacionscoring = 87.655;
  p.monto = 1234.567;
  CallLog log;
  p.Insert();
  EXPECT_NE(log.traced.front().find(", 12.3456, 2.125, '2025-01-15'"), std::string::npos)
      << log.traced.front();
  Prestamo q;
  q.prestamoid = p.prestamoid;
  q.LoadById();
  EXPECT_EQ(q.tasanormal, 12.3456);
  EXPECT_EQ(q.tasamoratorio, 2.125);
  EXPECT_EQ(q.puntos, 1.125);
  EXPECT_EQ(q.calificacionscoring, 87.655);
  EXPECT_EQ(q.monto, 1234.57);

  Productoa prod;
  prod.SetClave("PREC");
  prod.SetDescripcion("PRECISION");
  // The accounts the books need of a product without IVA.
  prod.SetCuentaActivoVigente("1301-01-001");
  prod.SetCuentaActivoVencida("1302-01-001");
  prod.SetCuentaNorDevVig("1303-01-001");
  prod.SetCuentaNorDevVen("1304-01-001");
  prod.SetCuentaMoraDevVig("1303-02-001");
  prod.SetCuentaMoraDevVen("1304-02-001");
  prod.SetCuentaActivoReserva("1390-01-001");
  prod.SetCuentaInteresNormal("4101-01-001");
  prod.SetCuentaInteresMoratorio("4101-02-001");
  prod.SetCuentaGastosReserva("5301-01-001");
  prod.tasanormal = 2.125;
  prod.tasamoratorio = 4.0625;
  prod.porcentajeseguro = 0.375;
  prod.montofinal = 50000.5;
  prod.activo = true;
  prod.modified = true;
  prod.Insert();
  Productoa readProd;
  readProd.SetClave("PREC");
  readProd.LoadByClave();
  EXPECT_FALSE(readProd.isNew);
  EXPECT_EQ(readProd.tasanormal, 2.125);
  EXPECT_EQ(readProd.tasamoratorio, 4.0625);
  EXPECT_EQ(readProd.porcentajeseguro, 0.375);
  EXPECT_EQ(readProd.montofinal, 50000.5);
  EXPECT_TRUE(readProd.activo);
  readProd.tasanormal = 2.5;
  readProd.modified = true;
  readProd.Update();
  EXPECT_EQ(Scalar("select tasanormal from productoa where clave = 'PREC'"), "2.5");

  LineaPrestamo linea;
  linea.SetProducto("TNIV");
  linea.SetGestor("ADM");
  linea.SetCapturista("ADM");
  linea.SetPromotor("ADM");
  linea.estatus = 1;
  linea.clienteid = 1;  // a line is of a member that exists
  linea.tasanormal = 1.8765;
  linea.monto = 50000;
  linea.SetFecha(Fecha(2025, 1, 10));
  linea.Insert();
  LineaPrestamo readLinea;
  readLinea.lineaprestamoid = linea.lineaprestamoid;
  readLinea.LoadById();
  EXPECT_EQ(readLinea.tasanormal, 1.8765);
  EXPECT_EQ(readLinea.sucursalid, 1);
  EXPECT_EQ(readLinea.monto, 50000);
}

// dato1 and dato2 of a guarantee come back where they were sent, save after save.
TEST_F(PrestamoTest, GuaranteeDataStayInTheirPlaces) {
  AddGuarantee();
  Prestamo p = NewRecord();
  p.Insert();
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    Prestamo q;
    q.prestamoid = p.prestamoid;
    q.LoadById();
    ASSERT_EQ(gGarantias.size(), 1u);
    EXPECT_EQ(gGarantias[0].dato1, 11);
    EXPECT_EQ(gGarantias[0].dato2, 22);
    EXPECT_EQ(Rows("select dato1, dato2 from garantia"), (Table{{"11", "22"}}));
    gGarantias[0].SetMarca(round == 0 ? "FORD" : "VW");
    q.modified = true;
    q.Update();
  }
  EXPECT_EQ(Scalar("select marca from garantia"), "VW");
}

TEST_F(PrestamoTest, ChecksRunInOrderBeforeAnythingIsSent) {
  struct Case {
    const char* name;
    std::function<void()> save;
    const char* message;
  } cases[] = {
      {"grupo y producto", [&] { Prestamo p = NewRecord(); p.grupoid = 0; p.SetProducto(""); p.Insert(); },
       "No ha especificado el Grupo"},
      {"linea -1", [&] { Prestamo p = NewRecord(); p.lineaprestamoid = -1; p.Insert(); },
       "No ha especificado la linea de credito, Verifique !!!"},
      {"tasa", [&] { Prestamo p = NewRecord(); p.tasaid = 0; p.Insert(); }, "No ha especificado la Tasa"},
      {"aval sin empresa", [] { Aval a; a.SetRFC(""); a.modified = true; a.Insert(); },
       "No ha especificado la empresa"},
      {"garantia sin prestamo", [] { Garantia g; g.modified = true; g.Insert(); },
       "No ha especificado el prestamo"},
      {"ministracion sin monto", [] { Ministracion t; t.modified = true; t.Insert(); },
       "No ha especificado el Monto"},
      {"linea estatus", [] { LineaPrestamo l; l.SetProducto("TNIV"); l.SetPromotor("A"); l.SetGestor("A"); l.Insert(); },
       "No ha especificado el Estatus"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CallLog log;
    try {
      c.save();
      ADD_FAILURE() << "sin error";
    } catch (const AppError& e) {
      EXPECT_EQ(e.Message(), wxString::FromUTF8(c.message));
    }
    EXPECT_TRUE(log.sent.empty());
    EXPECT_EQ(gNivelTransaccion, 0);
  }
  // A record without changes sends nothing at all.
  Prestamo p = NewRecord();
  p.modified = false;
  CallLog log;
  p.Insert();
  p.Update();
  EXPECT_TRUE(log.sent.empty());
}

// Loan numbers run per branch and product and skip a number already taken;
// application numbers run per branch, loans and credit lines apart.
TEST_F(PrestamoTest, NextNumbers) {
  LoanTerms t;
  t.noprestamo = "TNIV-01-000002";
  NewLoan(t);
  Prestamo p;
  p.sucursalid = 1;
  p.SetProducto("TNIV");
  EXPECT_STREQ(p.NextNoPrestamo(), "TNIV-01-000001");
  EXPECT_STREQ(p.NextNoPrestamo(), "TNIV-01-000003");
  p.SetProducto("TGLO");
  EXPECT_STREQ(p.NextNoPrestamo(), "TGLO-01-000001");
  EXPECT_EQ(p.NextNoSolicitud(), 1);
  EXPECT_EQ(p.NextNoSolicitud(), 2);
  LineaPrestamo l;
  l.sucursalid = 1;
  EXPECT_EQ(l.NextNoSolicitud(), 1);
}

// The payment goes to the server with the total twice and without the
// member's key.
TEST_F(PrestamoTest, PaymentCallText) {
  int id = DisbursedLoan(LoanTerms());
  Abono a;
  a.transaccionid = 15;
  a.clienteid = 7;
  a.prestamoid = id;
  a.usuario.Set("ADM");
  a.fecha = Fecha(2025, 2, 15);
  a.total = 150;
  a.factura = 31;
  a.clave.Set("CLAVE-SOCIO");
  a.concepto.Set("PAGO O'BRIEN");
  CallLog log;
  BeginTransaction();
  a.Apply();
  CommitTransaction();
  EXPECT_TRUE(log.Traced("query select * from fabonoprestamo(15, 7, 0, 0, " + std::to_string(id) +
                         ", 'ADM', '2025-02-15', 0, 0, 0, 0, 150, 150, 31, 0, 0, 0, 0, 'PAGO O''BRIEN');"));
  EXPECT_EQ(Rows("select transaccionid, factura, interesnormal, capital, concepto from abono"),
            (Table{{"15", "31", "150.00", "0.00", "PAGO O'BRIEN"}}));
}

}  // namespace
