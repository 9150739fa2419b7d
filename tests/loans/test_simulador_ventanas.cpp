// The cash desk's disbursement windows, the loan accrual window, the
// product simulator and the payment table, driven through their controls:
// what they queue, what they send, the files they write and the boxes they
// show.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <wx/notebook.h>

#include "../members_windows_fixture.h"
#include "hoja_gnumeric.h"
#include "spreadsheet_view.h"
#include "accounting/dlgdevengamientoprestamo.h"
#include "cashdesk/caja_registro.h"
#include "cashdesk/dlgdispersion.h"
#include "data/records/transaccion.h"
#include "loans/dlgsimuladorproductos.h"
#include "loans/dlgtablaabono.h"
#include "pdf/pdf_recorder.h"
#include "table/table_control.h"

namespace {

using Cajas = std::vector<std::string>;
using Textos = std::vector<wxString>;

// Runs pdftotext through a pipe and returns what it prints, UTF-8, with the columns kept in place
// by -layout. If the pipe can't be opened or the tool prints nothing, the result is an empty
// string, and the callers' searches for expected words then fail.
std::string PdfTexto(const std::string& ruta) {
  std::string out;
  if (std::FILE* p = popen(("pdftotext -layout -enc UTF-8 '" + ruta + "' -").c_str(), "r")) {
    std::array<char, 4096> b;
    // fread gives 0 at the end of the output, which ends the loop. The bytes are appended by count
    // because the buffer has no closing null.
    size_t n;
    while ((n = std::fread(b.data(), 1, b.size(), p)) > 0) out.append(b.data(), n);
    pclose(p);
  }
  return out;
}

// Base of the window tests below. The disbursement queue is a global, so it is emptied before and
// after a test, and loans already in the database are deleted because the tests compare whole
// combo lists with what they inserted themselves.
class VentanasG2Test : public VentanasMiembrosTest {
 protected:
  void SetUp() override {
    VentanasMiembrosTest::SetUp();
    gCajaDispersiones.clear();
    Exec("delete from prestamo");
    Exec("insert into productop(clave, clasificacionproductoid, descripcion) values ('AA', 1, 'AHORRO AA')");
  }
  // The queue is emptied before the base fixture is taken down, the reverse of SetUp.
  void TearDown() override {
    gCajaDispersiones.clear();
    VentanasMiembrosTest::TearDown();
  }
  // Inserts a loan and its guarantor in one statement and returns the loan's id. PostgreSQL runs
  // the insert into aval even though the last select doesn't read it. Group 7 and request 55 are
  // fixed, so loans made here count as one group loan, which the group tests rely on. The amount
  // goes in unquoted and must be a plain SQL number such as 1500.50.
  int Prestamo(int clienteid, const std::string& monto, const std::string& numero, int estatus = 2) {
    // With the one guarantor its product (IND) asks.
    return std::stoi(Scalar(
        "with p as (insert into prestamo(sucursalid, producto, usuario, gestor, promotor, grupoid, integranteid, "
        "clienteid, estatus, finalidad, condicionpago, tasaid, monto, noamortizaciones, tasanormal, tasamoratorio, "
        "periododias, fechaentrega, fechaprimerpago, noprestamo, nosolicitud) values (1, 'IND', 'ADM', 'ADM', "
        "'ADM', 7, 1, " + std::to_string(clienteid) + ", " + std::to_string(estatus) + ", 1, 1, 1, " + monto +
        ", 6, 3, 6, 30, '2019-01-15', '2019-02-15', '" + numero + "', 55) returning prestamoid), "
        "a as (insert into aval(prestamoid, nombre, paterno) select prestamoid, 'ROSA', 'GARCIA' from p) "
        "select prestamoid from p"));
  }
  // Inserts an active contract (status 1) and returns its id. The windows show its number padded
  // to six digits, so 123 of product AA is listed as "AA 000123".
  int Contrato(int clienteid, const std::string& producto, int numero) {
    return std::stoi(Scalar(
        "insert into contrato(sucursalid, producto, clienteid, nocontrato, fechacontrato, fechavencimiento, "
        "fechaultimopago, estatuscontratoid) values (1, '" + producto + "', " + std::to_string(clienteid) + ", " +
        std::to_string(numero) + ", '2018-01-01', '2018-01-01', '2018-01-01', 1) returning contratoid"));
  }
  // The windows receive a pointer to this transaction, so it lives in the fixture and outlasts the
  // dialogs of a test.
  Transaccion transaccion;
};

// ---------------------------------------------------------------- disbursement

TEST_F(VentanasG2Test, TheIndividualDisbursementQueuesTheChosenLoanIntoTheChosenContractOnce) {
  const int prestamo = Prestamo(1, "12500", "P-001");
  // Another member's loan, there to show that the list for member 1 leaves it out.
  Prestamo(2, "300", "P-OTRO");
  // Without the guarantor its product asks: listed, marked, and refused
  // in words that say who registers it.
  const int sinAval = Prestamo(1, "700", "P-SIN");
  // Prestamo gives its loans a guarantor, so this one has to be deleted to get a loan that lacks
  // it.
  Exec("delete from aval where prestamoid = " + std::to_string(sinAval));
  const int aa = Contrato(1, "AA", 123);
  Contrato(1, "AH", 124);
  // The log is made before the window because the two queries are sent while the window is being
  // built.
  CallLog log;
  dlgDispercionIndividual d(nullptr, 1, &transaccion, "SJ000100");
  EXPECT_EQ(d.GetTitle(), W("Dispersión Individual"));
  EXPECT_TRUE(log.Traced("SELECT * from sprestamosxdispersar(1);"));
  EXPECT_TRUE(log.Traced("SELECT * from scontratoxclientedis(1) where rtrim(productopid)='AA';"));
  // The whole list is compared: it proves the order and the mark for missing guarantors, and that
  // P-OTRO isn't there.
  EXPECT_EQ(Entradas(d.cbPrestamo), Textos({"P-001 12,500.00", "P-SIN 700.00 (faltan avales)"}));

  EXPECT_EQ(Entradas(d.cbContrato), Textos({"AA 000123"}));

  // Nothing chosen: nothing queued, and the window says why.
  Comando(&d, dlgDispercionIndividual::kIdGuardar);
  Elige(d.cbPrestamo, "P-001 12,500.00");
  // Choosing the loan fills in the amount, so the user doesn't type it.
  EXPECT_EQ(d.txtCantidad->GetValue(), "12,500.00");
  Comando(&d, dlgDispercionIndividual::kIdGuardar);
  // One box from each of the two attempts: the loan is checked first, and the contract only once a
  // loan is chosen.
  EXPECT_EQ(hook.Boxes(), Cajas({"Error: No ha seleccionado el préstamo a dispersar",
                                 "Error: No ha seleccionado el contrato al que se aplica la dispersión"}));
  EXPECT_TRUE(gCajaDispersiones.empty());

  Elige(d.cbContrato, "AA 000123");
  Comando(&d, dlgDispercionIndividual::kIdGuardar);
  ASSERT_EQ(gCajaDispersiones.size(), 1u);
  const Dispersion& q = gCajaDispersiones.at(1);
  EXPECT_EQ(q.prestamoid, prestamo);
  EXPECT_EQ(q.contratoid, aa);
  EXPECT_EQ(q.clienteid, 1);
  // A loan paid out alone carries reference 0, although its row has group 7; the group window
  // stores the group there instead.
  EXPECT_EQ(q.referenciaid, 0);
  EXPECT_DOUBLE_EQ(q.montodispersar, 12500);
  EXPECT_STREQ(q.producto.c_str(), "00");
  EXPECT_STREQ(q.usuario.c_str(), "ADM");
  EXPECT_STREQ(q.clave.c_str(), "SJ000100");
  EXPECT_TRUE(q.fecha.SameDay(Fecha::Today()));
  EXPECT_FALSE(d.IsShown());

  // The same loan again in this transaction is refused.
  hook.records.clear();
  // The first window closed itself on success, so the second attempt needs a new one. What stops
  // it is the queue shared by both windows.
  dlgDispercionIndividual otra(nullptr, 1, &transaccion, "SJ000100");
  Elige(otra.cbPrestamo, "P-001 12,500.00");
  Elige(otra.cbContrato, "AA 000123");
  Comando(&otra, dlgDispercionIndividual::kIdGuardar);
  EXPECT_EQ(hook.Boxes(), Cajas({"Error: El préstamo P-001 ya está en la transacción"}));
  EXPECT_EQ(gCajaDispersiones.size(), 1u);
  hook.records.clear();
  // A refusal leaves the window open with its contract still chosen, so only the loan changes here
  // and the guarantor check alone can refuse it: IND asks for 1 and P-SIN has 0.
  Elige(otra.cbPrestamo, "P-SIN 700.00 (faltan avales)");
  Comando(&otra, dlgDispercionIndividual::kIdGuardar);
  EXPECT_EQ(hook.Boxes(), Cajas({"Error: El producto IND pide 1 aval y el préstamo P-SIN tiene 0: no se dispersa "
                                 "hasta que quien autoriza préstamos (Autorización de préstamos, módulo 505) "
                                 "registre los que faltan en sus Avales"}));
  EXPECT_EQ(gCajaDispersiones.size(), 1u);
}

// Follows a group loan from the choice of one member's loan number to the balances of the three
// savings contracts. The window lists only its own member's loan, but confirming queues the loans
// of the whole group.
TEST_F(VentanasG2Test, TheGroupDisbursementQueuesEveryMemberLoanAfterTheQuestion) {
  // The demo's applicant, accepted: only a member's loan is paid out.
  Exec("update cliente set estatusclienteid = 2 where clienteid = 3");
  const int p1 = Prestamo(1, "1500.50", "GRP-01-000001-1");
  const int p2 = Prestamo(2, "2000", "GRP-01-000001-2");
  const int p3 = Prestamo(3, "2500", "GRP-01-000001-3");
  const int c1 = Contrato(1, "AA", 301), c2 = Contrato(2, "AA", 302), c3 = Contrato(3, "AA", 303);
  // Two lines already pending: the group's take keys 3, 4 and 5.
  gCajaDispersiones[1] = Dispersion();
  gCajaDispersiones[2] = Dispersion();
  // Opened for member 2 with an empty member key, so the keys checked on the queued lines can't
  // have come from this argument.
  dlgDispercionGrupal d(nullptr, 2, &transaccion, "");
  EXPECT_EQ(d.GetTitle(), W("Dispersión Grupal"));
  EXPECT_EQ(Entradas(d.cbPrestamo), Textos({"GRP-01-000001-2"}));
  Elige(d.cbPrestamo, "GRP-01-000001-2");
  // The refusal serves for the first question only. The second attempt asks again and goes
  // through, which shows that a "no" leaves the window usable and the queue at its two lines.
  hook.Answer(wxID_NO);
  Comando(&d, dlgDispercionGrupal::kIdGuardar);
  EXPECT_EQ(gCajaDispersiones.size(), 2u);
  CallLog log;
  Comando(&d, dlgDispercionGrupal::kIdGuardar);
  EXPECT_EQ(hook.Boxes(), Cajas({"Pregunta: Dispersar Prestamos ?", "Pregunta: Dispersar Prestamos ?"}));
  EXPECT_TRUE(log.Traced("SELECT * from sprestamosxdispersarg('GRP-01-000001-2');"));
  // Two pending lines plus the three members' loans make five.
  ASSERT_EQ(gCajaDispersiones.size(), 5u);
  const int prestamos[] = {p1, p2, p3}, contratos[] = {c1, c2, c3};
  const double montos[] = {1500.5, 2000, 2500};
  for (int k = 0; k < 3; ++k) {
    const Dispersion& q = gCajaDispersiones.at(k + 3);
    EXPECT_EQ(q.prestamoid, prestamos[k]);
    EXPECT_EQ(q.clienteid, k + 1);
    EXPECT_EQ(q.contratoid, contratos[k]);
    // For a group the reference is the group's number, 7.
    EXPECT_EQ(q.referenciaid, 7);
    EXPECT_DOUBLE_EQ(q.montodispersar, montos[k]);
    EXPECT_STREQ(q.producto.c_str(), "00");
    EXPECT_STREQ(q.usuario.c_str(), "ADM");
  }
  // The window was opened without a key, so SJ000100 was looked up for member 1, the owner of this
  // line.
  EXPECT_STREQ(gCajaDispersiones.at(3).clave.c_str(), "SJ000100");

  // Confirmed again: refused, nothing added.
  hook.records.clear();
  // Opened this time for member 1, while the group was queued through member 2's number. The
  // repeat is still found, because the first confirmation queued member 1's loan too.
  dlgDispercionGrupal otra(nullptr, 1, &transaccion, "SJ000100");
  Elige(otra.cbPrestamo, "GRP-01-000001-1");
  Comando(&otra, dlgDispercionGrupal::kIdGuardar);
  // The question comes before the check for repeats, so two boxes appear even when nothing can be
  // added.
  EXPECT_EQ(hook.Boxes(), Cajas({"Pregunta: Dispersar Prestamos ?",
                                 "Error: El préstamo GRP-01-000001-1 ya está en la transacción"}));
  EXPECT_EQ(gCajaDispersiones.size(), 5u);

  // Registered, each member's loan lands in that member's AA account.
  gCajaDispersiones.erase(1);
  // The two placeholders are blank, with no loan or contract behind them, so they must leave the
  // queue before it is registered.
  gCajaDispersiones.erase(2);
  transaccion.SetFecha(Fecha::Today());
  RegistraTransaccion(transaccion, nullptr);
  // The balance and the owner are read as one text, so for k = 0 the contract must give "1500.50
  // 1": the right amount in the right member's account.
  for (int k = 0; k < 3; ++k)
    EXPECT_EQ(Scalar("select saldo || ' ' || clienteid from contrato where contratoid = " +
                     std::to_string(contratos[k])),
              std::string(k == 0 ? "1500.50" : k == 1 ? "2000.00" : "2500.00") + " " + std::to_string(k + 1));
  // One savings movement for each of the three loans, tied to its disbursement.
  EXPECT_EQ(Scalar("select count(*) from movimientoahorro where dispersionid > 0"), "3");
  transaccion.Clear();
}

TEST_F(VentanasG2Test, AGroupMemberWithoutAContractStopsTheGroupAndNothingChosenIsRefused) {
  Prestamo(1, "1000", "GRP-01-000002-1");
  Prestamo(2, "1000", "GRP-01-000002-2");
  // Only member 1 gets a contract; member 2's missing one must stop the whole group.
  Contrato(1, "AA", 401);
  dlgDispercionGrupal d(nullptr, 1, &transaccion, "SJ000100");
  Comando(&d, dlgDispercionGrupal::kIdGuardar);
  Elige(d.cbPrestamo, "GRP-01-000002-1");
  Comando(&d, dlgDispercionGrupal::kIdGuardar);
  // One box from the first attempt, which fails before any question, and two from the second: the
  // question, then the refusal that comes from looking up the group.
  ASSERT_EQ(hook.Boxes().size(), 3u);
  EXPECT_EQ(hook.Boxes()[0], "Error: No ha seleccionado el préstamo a dispersar");
  EXPECT_EQ(hook.records[2].title, "Error");
  // Only the start of the message is compared; it must name member 2, whose key is SJ000101.
  EXPECT_NE(hook.records[2].message.Find("El socio SJ000101"), wxNOT_FOUND) << hook.records[2].message;
  // Member 1's loan had all it needed, yet it isn't queued either: the group goes in whole or not
  // at all.
  EXPECT_TRUE(gCajaDispersiones.empty());
}

// ---------------------------------------------------------------- accrual

TEST_F(VentanasG2Test, TheAccrualWindowSendsEachTickedRowAndKeepsTheRestAfterAFailure) {
  // Opens January to March 2019, then closes February, so that a month the server refuses sits
  // between two it accepts.
  for (int mes = 1; mes <= 3; ++mes) Scalar("select pabreperiodo(1, 2019, " + std::to_string(mes) + ", 'ADM')");
  Scalar("select pcierraperiodo(1, 2019, 2, 'ADM')");
  dlgDevengamientoPrestamo d(nullptr);
  EXPECT_EQ(d.txtEjercicio->GetValue(), wxString::Format("%d", wxDateTime::Today().GetYear()));
  d.txtEjercicio->ChangeValue("2019");
  // Started after the window is built, so that it holds the calls of the buttons pressed below.
  CallLog log;
  Comando(&d, dlgDevengamientoPrestamo::kIdActualizar);
  EXPECT_TRUE(log.Traced("select * from speriodos(2019, 0);"));
  const TableModel& m = d.grid->Model();
  ASSERT_EQ(m.RowCount(), 12);  // the twelve months, those not opened too
  // The third cell is compared with itself, so its text isn't checked here; the other six are. Row
  // 1 is February, the closed month.
  EXPECT_EQ(m.Row(1), wxArrayString(7, std::array<wxString, 7>{"1", "MATRIZ", m.Text(1, 2), "2019", "2",
                                                                 "CERRADO", "0"}.data()));
  EXPECT_EQ(m.Text(0, dlgDevengamientoPrestamo::kColEstatus), "ABIERTO");
  // Row 3 is April, which was not opened: it is listed, but with no period behind it.
  EXPECT_EQ(m.Text(3, dlgDevengamientoPrestamo::kColEstatus), "SIN ABRIR");
  for (int f = 0; f < 3; ++f) d.grid->SetChecked(f, dlgDevengamientoPrestamo::kColProcesar, true);
  // Another exercise typed afterwards: each row goes with its own.
  d.txtEjercicio->ChangeValue("2031");
  log.Clear();
  Comando(&d, dlgDevengamientoPrestamo::kIdProcesar);
  // The rows are sent from the top and the first failure ends the run: January is accrued,
  // February is refused and March isn't sent.
  EXPECT_TRUE(log.Sent("select * from fdevengaperiodo(2019, 1);"));
  EXPECT_TRUE(log.Sent("select * from fdevengaperiodo(2019, 2);"));
  EXPECT_FALSE(log.Sent("select * from fdevengaperiodo(2019, 3);"));
  ASSERT_EQ(hook.Boxes().size(), 2u);
  EXPECT_EQ(hook.Boxes()[0], "Pregunta: Devengar periodo ?");
  EXPECT_EQ(hook.records[1].title, "Error");
  EXPECT_NE(hook.records[1].message.Find("esta cerrado"), wxNOT_FOUND);
  // The refused month must not leave a transaction open behind it.
  EXPECT_EQ(gNivelTransaccion, 0);
  // January was accrued, so its tick is gone and a second run can't send it twice. February failed
  // and March wasn't reached, so both stay ticked.
  EXPECT_FALSE(d.grid->Checked(0, dlgDevengamientoPrestamo::kColProcesar));
  EXPECT_TRUE(d.grid->Checked(1, dlgDevengamientoPrestamo::kColProcesar));
  EXPECT_TRUE(d.grid->Checked(2, dlgDevengamientoPrestamo::kColProcesar));
  // January's accrual date is stored although February failed afterwards: a later refusal doesn't
  // undo the months already done.
  EXPECT_NE(Scalar("select fechadevengo from periodo where ejercicio = 2019 and periodo = 1"), "");

  // The closed month unticked: the rest goes through.
  d.grid->SetChecked(1, dlgDevengamientoPrestamo::kColProcesar, false);
  hook.records.clear();
  log.Clear();
  Comando(&d, dlgDevengamientoPrestamo::kIdProcesar);
  // Only March is still ticked, so it is sent alone; January isn't repeated. With no failure the
  // window reports success and closes.
  EXPECT_TRUE(log.Sent("select * from fdevengaperiodo(2019, 3);"));
  EXPECT_FALSE(log.Sent("select * from fdevengaperiodo(2019, 1);"));
  EXPECT_EQ(hook.Boxes(), Cajas({"Pregunta: Devengar periodo ?", "Información: Registro Exitoso"}));
  EXPECT_FALSE(d.IsShown());
}

// ---------------------------------------------------------------- simulator

// A simulation's PDF as the kit drew its first page: the database's notice
// whole on a row of its own, with no label before it, and the schedule's
// last period (its text `ultimo`) in the letters of the first (`primero`),
// no rule between them: a schedule has no totals line.
void EsperaLeyendaYUltimoPeriodo(const RecordingPdfWriter::Saved& pdf, const char* leyenda, const wxString& primero,
                                 const wxString& ultimo) {
  ASSERT_FALSE(pdf.runs.empty());
  // Looks on the first page for a run whose text is exactly the one given, and returns null when
  // there is none. The pointer leads into the saved PDF and is good only as long as that lives.
  auto busca = [&pdf](const wxString& texto) -> const PdfText* {
    for (const PdfText& t : pdf.runs[0])
      if (t.text == texto) return &t;
    return nullptr;
  };
  EXPECT_NE(busca(leyenda), nullptr) << leyenda;
  // A lone colon would be what is left of a label with no text in front of the notice.
  EXPECT_EQ(busca(":"), nullptr);
  const PdfText* a = busca(primero);
  const PdfText* z = busca(ultimo);
  // Both rows must be found before they are read below; on failure the assertion leaves only this
  // function, not the calling test.
  ASSERT_TRUE(a && z) << primero << " " << ultimo;
  EXPECT_EQ(z->font, a->font);
  EXPECT_EQ(z->size, a->size);
  // Here y grows down the page, so a rule between the two rows has a y1 greater than the first
  // period's and less than the last one's.
  for (const PdfLine& l : pdf.lines[0]) EXPECT_FALSE(l.y1 > a->y && l.y1 < z->y) << "a rule at " << l.y1;
}

// Adds what the simulator needs: an active loan product with IVA, an inactive one that must not be
// listed, and a savings product with ISR. The branch's rates are set here as well, since the
// figures depend on them: 300.00 * 0.16 = 48.00 of IVA.
class SimuladorVentanaTest : public VentanasG2Test {
 protected:
  void SetUp() override {
    VentanasG2Test::SetUp();
    Exec("insert into productoa(clave, descripcion, tipotablaamortizacion, tasanormal, tasamoratorio, aplicaiva, "
         "formulagastocobranza, finalidad, activo) values ('TNIV', 'PRUEBA NIVELADO', 1, 3, 6, 1, 1, 1, 1), "
         "('TBAJ', 'PRUEBA BAJA', 1, 2.125, 6, 0, 1, 1, 0)");
    Exec("insert into productop(clave, clasificacionproductoid, descripcion, tasa, aplicaisr) values "
         "('TPF', 2, 'PLAZO FIJO', 6, 1)");
    Exec("update sucursal set tasaisr = 0.97, tasaiva = 16 where sucursalid = 1");
    // The catalogues are loaded after the inserts, so that the windows' lists include the new
    // products.
    LoadCatalogues();
  }
  // The loan of the figures: 10,000.00 at the product's 3% a month (36% a
  // year), six monthly payments.
  void Prestamo3(dlgSimuladorProductosGrid& d) {
    // Lower case, an accent and an apostrophe on purpose: the query for the heading must carry the
    // name in capitals, in ISO-8859-1 and with the apostrophe doubled.
    d.txtNombre->ChangeValue(W("josé o'brien"));
    d.txtMonto->ChangeValue("10,000.00");
    Elige(d.cbTipoPrestamo, "TNIV PRUEBA NIVELADO");
    Elige(d.cbCondicionPago, "DESCUENTO VIA NOMINA");
    // The number of payments and the period come before the delivery date, because changing that
    // date without them brings up a notice. The first payment comes last, because changing the
    // delivery date recalculates it: 15/01 plus 30 days would be 14/02, not the 15/02 wanted here.
    d.txtAmortizaciones->ChangeValue("6");
    d.txtPeriodoDias->ChangeValue("30");
    CambiaFecha(d.dpFechaEntrega, 2019, 1, 15);
    CambiaFecha(d.dpFechaPrimerPago, 2019, 2, 15);
  }
  // Records the files the window asks to open, in order.
  RecordingOpener abre;
};

TEST_F(SimuladorVentanaTest, TheLoanPageShowsTheScheduleAndWritesItsFiles) {
  dlgSimuladorProductosGrid d(nullptr);
  EXPECT_EQ(d.GetTitle(), "Simulador de productos");
  EXPECT_EQ(d.libro->GetPageText(0), W("     Colocación"));
  EXPECT_EQ(d.libro->GetPageText(1), W("Captación"));
  EXPECT_EQ(d.cbSucursal->GetValue(), "MATRIZ");
  EXPECT_EQ(d.cbPromotor->GetValue(), "ADM ADMINISTRADOR DEL SISTEMA");
  // Only active products.
  EXPECT_EQ(d.cbTipoPrestamo->FindString("TBAJ PRUEBA BAJA"), wxNOT_FOUND);
  // AA isn't offered here: it was inserted with class 1, while TPF has class 2.
  EXPECT_EQ(Entradas(d.cbTipoMovimiento), Textos({"IN INVERSION A PLAZO FIJO", "TPF PLAZO FIJO"}));
  EXPECT_EQ(d.FilasColocacion().size(), 0u);
  Prestamo3(d);
  // The product's rate as it keeps it: a month's.
  EXPECT_EQ(d.txtTasa->GetValue(), "3.00");
  CallLog log;
  Comando(&d, dlgSimuladorProductosGrid::kIdActualizarColocacion);
  EXPECT_TRUE(log.Traced(
      "select * from fsimuladorprestamo(1,'TNIV', 10000, 6, 30,'2019-01-15', 2, '2019-02-15', 3);"));
  EXPECT_TRUE(hook.records.empty());
  auto filas = d.FilasColocacion();
  ASSERT_EQ(filas.size(), 6u);
  // The balance shown is what is left after the payment, 10,000.00 - 1,545.98 = 8,454.02. The
  // database function's saldo column holds the balance before it, so the last row shows 0.00 here
  // and not 1,792.19.
  EXPECT_EQ(filas[0], wxArrayString(7, std::array<wxString, 7>{"1", "15/02/2019", "1,545.98", "300.00", "48.00",
                                                               "1,893.98", "8,454.02"}.data()));
  EXPECT_EQ(filas[5][6], "0.00");
  // Refreshing again shows the rows once.
  Comando(&d, dlgSimuladorProductosGrid::kIdActualizarColocacion);
  EXPECT_EQ(d.FilasColocacion().size(), 6u);

  Comando(&d, dlgSimuladorProductosGrid::kIdCsvColocacion);
  const std::string csv = ReadFile(WorkFile("simuladorprestamo.csv"));
  EXPECT_EQ(csv.substr(0, csv.find("\r\n2|")),
            "NO|FECHA|CAPITAL|INTERES|IVA|TOTAL|SALDO\r\n1|15/02/2019|1,545.98|300.00|48.00|1,893.98|8,454.02");
  // The heading and six rows, the last one ending its line too.
  EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 7);
  EXPECT_EQ(csv.substr(csv.size() - 2), "\r\n");

  log.Clear();
  RecordingPdfWriter pdfs;
  // The recorder keeps the drawn text and also writes the real file, which pdftotext reads below.
  pdfs.alsoWrite = true;
  Comando(&d, dlgSimuladorProductosGrid::kIdPdfColocacion);
  EXPECT_TRUE(log.Traced(L("select * from fsimuladorprestamoencabezado('JOSÉ O''BRIEN', 'ADM', 'TNIV', 10000, 6, "
                           "30, '2019-01-15');")));
  ASSERT_EQ(pdfs.saved.size(), 1u);
  EsperaLeyendaYUltimoPeriodo(
      pdfs.saved[0], "LAS CIFRAS DE ESTA SIMULACION SON INFORMATIVAS Y NO CONSTITUYEN UNA OFERTA DE CREDITO.",
      filas[0][1], filas[5][1]);
  const std::string pdf = PdfTexto(WorkFile("simuladorprestamo.pdf"));
  for (const char* texto : {"SIMULADOR DE PRODUCTOS DE PRESTAMO", "NOMBRE:", "JOSÉ O'BRIEN", "ADMINISTRADOR DEL SISTEMA",
                            "TNIV - PRUEBA NIVELADO", "10,000.00", "TASA MENSUAL:", "3.00%", "PERIODICIDAD PAGO:",
                            "30 DIAS", "180 DIAS", "CAPITAL", "1,545.98", "8,454.02", "1,792.19"})
    EXPECT_NE(pdf.find(texto), std::string::npos) << texto << "\n" << pdf;
  // The "|" file was the first one opened, the PDF is the second.
  ASSERT_EQ(abre.opened.size(), 2u);
  EXPECT_TRUE(abre.opened[1].EndsWith("simuladorprestamo.pdf"));

  // The document the database composes replaces the same file.
  Comando(&d, dlgSimuladorProductosGrid::kIdPdfAhorro);
  // Both buttons write to the same name, so the first PDF had to be read before this one was made.
  // The yearly rate is twelve months of the stored one: 3 * 12 = 36.00%.
  const std::string ahorro = PdfTexto(WorkFile("simuladorprestamo.pdf"));
  for (const char* texto : {"SIMULACION DE PRESTAMO", "DESCUENTO VIA NOMINA", "MATRIZ", "1,893.98", "TOTAL",
                            "TASA MENSUAL:", "3.00%", "TASA ANUAL:", "36.00%"})
    EXPECT_NE(ahorro.find(texto), std::string::npos) << texto << "\n" << ahorro;
  EXPECT_TRUE(hook.records.empty());
}

// The loan schedule's "|" file opened as the program opens it, on a desktop
// that opens everything: the spreadsheet is handed the workbook made for it
// and reads every field of the file in its own column, the amounts with
// thousands commas as numbers; the file itself is the one the window wrote.
TEST_F(SimuladorVentanaTest, TheLoanScheduleOpensInTheSpreadsheetOneFieldAColumnWithItsAmountsAsNumbers) {
  dlgSimuladorProductosGrid d(nullptr);
  Prestamo3(d);
  Comando(&d, dlgSimuladorProductosGrid::kIdActualizarColocacion);
  ASSERT_EQ(d.FilasColocacion().size(), 6u);
  DesktopWithoutPrograms escritorio;
  escritorio.answer = {OpenResult::kOpened, wxString()};
  Comando(&d, dlgSimuladorProductosGrid::kIdCsvColocacion);
  EXPECT_TRUE(hook.records.empty());
  const std::string csv = ReadFile(WorkFile("simuladorprestamo.csv"));
  EXPECT_EQ(csv.substr(0, csv.find("\r\n2|")),
            "NO|FECHA|CAPITAL|INTERES|IVA|TOTAL|SALDO\r\n1|15/02/2019|1,545.98|300.00|48.00|1,893.98|8,454.02");
  // Only the workbook is handed over, not the "|" file, which was checked above to be as the
  // window writes it.
  ASSERT_EQ(escritorio.asked.size(), 1u);
  EXPECT_EQ(escritorio.asked[0],
            wxString::FromUTF8(WorkFile(std::string(kSpreadsheetViews) + "/simuladorprestamo.xls")));

  const auto hoja = LeeConGnumeric(escritorio.asked[0]);
  // What is expected of a cell: whether it is held as a number, its bare value, and the text the
  // sheet shows for it.
  struct Esperada {
    const char* celda;
    bool numero;
    const char* valor;
    const char* mostrado;
  };
  // Row 1 is text and the rest numbers. Dates are numbers too: 15/02/2019 is day 43511 of the
  // spreadsheet's calendar. G7 is the balance after the sixth payment, 0.
  const Esperada esperadas[] = {
      {"A1", false, "NO", "NO"},           {"B1", false, "FECHA", "FECHA"},
      {"C1", false, "CAPITAL", "CAPITAL"}, {"G1", false, "SALDO", "SALDO"},
      {"A2", true, "1", "1"},              {"B2", true, "43511", "15/02/2019"},
      {"C2", true, "1545.98", "1,545.98"}, {"D2", true, "300", "300.00"},
      {"E2", true, "48", "48.00"},         {"F2", true, "1893.98", "1,893.98"},
      {"G2", true, "8454.02", "8,454.02"}, {"G7", true, "0", "0.00"},
  };
  for (const Esperada& e : esperadas) {
    SCOPED_TRACE(e.celda);
    ASSERT_TRUE(hoja.count(e.celda));
    EXPECT_EQ(hoja.at(e.celda).numero, e.numero);
    EXPECT_EQ(hoja.at(e.celda).valor, e.valor);
    EXPECT_EQ(hoja.at(e.celda).mostrado, e.mostrado);
  }
  // Seven columns of seven rows, nothing past them.
  EXPECT_EQ(hoja.size(), 49u);
}

TEST_F(SimuladorVentanaTest, RefusalsAndEmptyHeadersAreReportedAndTheFirstPaymentFollowsTheTerm) {
  dlgSimuladorProductosGrid d(nullptr);
  // F2 on the loans page with nothing typed: the server's reason.
  Comando(&d, dlgSimuladorProductosGrid::kIdTeclaF2);
  // The loans page is the one selected when the window opens, so F2 refreshes it.
  EXPECT_EQ(hook.Boxes(), Cajas({"Error: No ha especificado el Tipo de prestamo"}));
  // A PDF with no product: no header, no file.
  hook.records.clear();
  Comando(&d, dlgSimuladorProductosGrid::kIdPdfColocacion);
  EXPECT_EQ(hook.Boxes(), Cajas({"Error: La simulación no tiene encabezado: revise el Tipo de prestamo"}));
  // Without a heading nothing is written, and so nothing is opened either.
  EXPECT_FALSE(wxFileExists(WorkFile("simuladorprestamo.pdf")));
  EXPECT_TRUE(abre.opened.empty());

  // The first payment: delivery + "Periodo Días".
  hook.records.clear();
  CambiaFecha(d.dpFechaEntrega, 2019, 1, 31);
  EXPECT_EQ(hook.Boxes(), Cajas({"Información: No ha especificado el No. de Amortizaciones"}));
  // SetValue, unlike ChangeValue, sends the change event, so the window reacts as if the user had
  // typed.
  d.txtAmortizaciones->SetValue("12");
  // The same date is set again only to run the window's check once more: the number of payments is
  // now there, so it is the period that is missing.
  CambiaFecha(d.dpFechaEntrega, 2019, 1, 31);
  EXPECT_EQ(hook.Boxes().back(), "Información: No ha especificado el Periodo de Pago");
  d.txtPeriodoDias->SetValue("30");
  // Plain days are added: 31/01 plus 30 passes the 28 days of February and gives 02/03. The
  // database, given no first date, takes 30 days as a month and would give 28/02.
  EXPECT_EQ(d.dpFechaPrimerPago->GetValue().Format("%d/%m/%Y"), "02/03/2019");
  d.txtPeriodoDias->SetValue("0");
  // A period of 0 leaves the date as it was instead of moving it to the delivery day.
  EXPECT_EQ(d.dpFechaPrimerPago->GetValue().Format("%d/%m/%Y"), "02/03/2019");
  d.txtPeriodoDias->SetValue("15");
  EXPECT_EQ(d.dpFechaPrimerPago->GetValue().Format("%d/%m/%Y"), "15/02/2019");
  // Rates keep every digit typed.
  Elige(d.cbTipoPrestamo, "TNIV PRUEBA NIVELADO");
  // Typed after the product is chosen, because choosing it puts the product's own 3.00 in this
  // field.
  d.txtTasa->ChangeValue("2.125");
  d.txtMonto->ChangeValue("1000");
  CallLog log;
  Comando(&d, dlgSimuladorProductosGrid::kIdActualizarColocacion);
  EXPECT_TRUE(log.Traced(
      "select * from fsimuladorprestamo(1,'TNIV', 1000, 12, 15,'2019-01-31', 0, '2019-02-15', 2.125);"));
}

// 5,000.00 for 90 days at 6% a year, ISR 0.97%: 25.00 a month; the ISR of
// the term to each row's end less that to the row before: 3.99, 7.97 - 3.99
// = 3.98, 11.96 - 7.97 = 3.99.
TEST_F(SimuladorVentanaTest, TheSavingsPageShowsTheInterestAndWritesItsFiles) {
  dlgSimuladorProductosGrid d(nullptr);
  d.txtNombre->ChangeValue("ana");
  d.txtMonto->ChangeValue("5,000.00");
  Elige(d.cbTipoMovimiento, "TPF PLAZO FIJO");
  d.txtPlazo->ChangeValue("90");
  CambiaFecha(d.dpFechaDeposito, 2019, 3, 15);
  CallLog log;
  // F2 on the savings page refreshes that page, not the loans page.
  d.libro->SetSelection(1);
  Comando(&d, dlgSimuladorProductosGrid::kIdTeclaF2);
  EXPECT_TRUE(log.Traced("select * from fsimuladorcaptacion(1, 'TPF', 5000, 90,'2019-03-15');"));
  // Goes through the traced calls to show that F2 didn't touch the loans page as well.
  for (const std::string& l : log.traced) EXPECT_EQ(l.find("fsimuladorprestamo"), std::string::npos) << l;
  auto filas = d.FilasCaptacion();
  ASSERT_EQ(filas.size(), 3u);
  const char* isr[] = {"3.99", "3.98", "3.99"};
  const char* neto[] = {"21.01", "21.02", "21.01"};
  for (size_t i = 0; i < filas.size(); ++i) {
    EXPECT_EQ(filas[i][1], "30");
    EXPECT_EQ(filas[i][2], "25.00");
    EXPECT_EQ(filas[i][3], isr[i]);
    EXPECT_EQ(filas[i][4], neto[i]);
  }
  // Thirty days after the deposit of 15/03.
  EXPECT_EQ(filas[0][0], "14/04/2019");
  Comando(&d, dlgSimuladorProductosGrid::kIdCsvCaptacion);
  EXPECT_EQ(ReadFile(WorkFile("simuladorcaptacion.csv")),
            "FECHA|DIAS|INT. BRUTO|ISR|INT. NETO\r\n14/04/2019|30|25.00|3.99|21.01\r\n"
            "14/05/2019|30|25.00|3.98|21.02\r\n13/06/2019|30|25.00|3.99|21.01\r\n");
  RecordingPdfWriter pdfs;
  pdfs.alsoWrite = true;
  Comando(&d, dlgSimuladorProductosGrid::kIdPdfCaptacion);
  ASSERT_EQ(pdfs.saved.size(), 1u);
  EsperaLeyendaYUltimoPeriodo(
      pdfs.saved[0], "LAS CIFRAS DE ESTA SIMULACION SON INFORMATIVAS; LOS INTERESES SE CALCULAN SOBRE 360 DIAS.",
      "14/04/2019", "13/06/2019");
  const std::string pdf = PdfTexto(WorkFile("simuladorcaptacion.pdf"));
  // The 0.50% is a month of the product's 6% a year, 6 / 12, which on 5,000.00 gives the 25.00 of
  // each row.
  for (const char* texto : {"SIMULADOR DE PRODUCTOS DE CAPTACION", "TIPO DE MOV.:", "TPF - PLAZO FIJO", "0.50%",
                            "90 DIAS", "INT. BRUTO", "21.01"})
    EXPECT_NE(pdf.find(texto), std::string::npos) << texto << "\n" << pdf;
  EXPECT_TRUE(hook.records.empty());
}

// ---------------------------------------------------------------- payment table

TEST_F(VentanasG2Test, ThePaymentTableShowsTheLoansInstalments) {
  const int id = Prestamo(1, "10000", "P-TABLA");
  // Called for its effect: it builds the loan's payment table, and the count it returns isn't
  // used.
  Scalar("select count(*) from samortizacionregenerar(" + std::to_string(id) + ")");
  // Moves the instalments to 30, 60 and so on up to 180 days from today, so that none is late
  // whatever day the test runs: the status is VIGENTE, with 0 days and 0.00 of default interest.
  Exec("update amortizacion set fecha = current_date + 30 * numero, fechamoratorio = current_date + 30 * numero "
       "where prestamoid = " + std::to_string(id));
  CallLog log;
  dlgTablaAbono d(nullptr, id);
  EXPECT_EQ(d.GetTitle(), "Tabla de amortizaciones");
  EXPECT_TRUE(log.Traced("select * from stablaabono(" + std::to_string(id) + ");"));
  const TableModel& m = d.grid->Model();
  ASSERT_EQ(m.RowCount(), 6);
  const wxArrayString fila = m.Row(0);
  EXPECT_EQ(fila[0], "1");
  EXPECT_EQ(fila[1], FromLatin1(Fecha::AddDays(Fecha::Today(), 30).dmy));
  EXPECT_EQ(fila[2], "1,545.98");
  EXPECT_EQ(fila[3], "300.00");
  EXPECT_EQ(fila[4], "0.00");
  EXPECT_EQ(fila[5], "48.00");
  // 1,545.98 + 300.00 + 0.00 + 48.00 = 1,893.98.
  EXPECT_EQ(fila[6], "1,893.98");
  EXPECT_EQ(fila[7], "VIGENTE");
  EXPECT_EQ(fila[8], "0");
  // An instalment not yet paid shows a single space as its payment date, not an empty cell.
  EXPECT_EQ(fila[9], " ");
  // Loan 0 has no instalments: the table is empty but keeps its ten columns.
  dlgTablaAbono vacia(nullptr, 0);
  EXPECT_EQ(vacia.grid->Model().RowCount(), 0);
  EXPECT_EQ(vacia.grid->GetNumberCols(), 10);
}

}  // namespace
