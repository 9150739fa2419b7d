// A member's holdings as the cash desk shows them: the savings and leasing
// contracts with their balances, the analytic of one contract with its PDF
// and "|" file, and one contract's accrual month by month. Member 3 is made
// a company (ABARROTES LA ESPERANZA, key SJ000300) whose name fields still
// hold ANA SOFÍA NÚÑEZ.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "../members_windows_fixture.h"
#include "../test_report_helpers.h"
#include "loans/dlgconsultasaldos.h"
#include "savings/dlgconsultah.h"
#include "savings/dlgdevengacapconsultasaldos.h"
#include "table/table_control.h"

namespace {

class HaberesTest : public VentanasMiembrosTest {
 protected:
  int ahorro = 0, arrendamiento = 0;

  void SetUp() override {
    VentanasMiembrosTest::SetUp();
    // The demo's applicant, accepted as a member (a company) with its key.
    Exec("update cliente set personaid = 2, razonsocial = 'ABARROTES LA ESPERANZA', clave = 'SJ000300', "
         "estatusclienteid = 2 where clienteid = 3");
    // Leasing with IVA at the branch's 16 %.
    Exec("update productop set aplicaiva = 1 where clave = 'AR'");
    Exec("update sucursal set tasaiva = 16 where sucursalid = 1");
    ahorro = Contrato("AH", "2025-06-01", "2025-06-01", 0, 6);
    arrendamiento = Contrato("AR", "2025-01-10", "2026-01-10", 12000, 12);
    Deposito(ahorro, "2025-06-01", "10000", "");
    Deposito(ahorro, "2025-06-16", "1224567.50", "AHORRO|EXTRA");
    // The first rent with its IVA: base 1,066.19, IVA 170.59.
    Deposito(arrendamiento, "2025-02-10", "1236.78", "");
    // A cancelled contract without money is not listed.
    Contrato("AH", "2025-01-01", "2025-01-01", 0, 0, 3);
  }

  int Contrato(const std::string& producto, const std::string& desde, const std::string& hasta, int monto,
               double tasa, int estatus = 1) {
    return std::stoi(Scalar("select icontrato(1, 'ADM', '" + producto + "', 0, 3, 'ADM', 0, 0, '" + desde +
                            "', '" + hasta + "', " + std::to_string(monto) + ", " + std::to_string(tasa) +
                            ", 0, '" + desde + "', 0, 0, 0, " + std::to_string(estatus) + ")"));
  }
  void Deposito(int contrato, const std::string& fecha, const std::string& monto, const std::string& concepto) {
    Exec("select fdeposito(utransaccionid(1), 3, 0, " + std::to_string(contrato) + ", 'ADM', '" + fecha +
         "', '', " + monto + ", 0, '" + concepto + "')");
  }
  // The folio number of a contract's n-th movement.
  std::string Folio(int contrato, int n) {
    return Scalar("select f.numero from movimientoahorro m join folio f using (folioid) where m.contratoid = " +
                  std::to_string(contrato) + " order by m.movimientoid offset " + std::to_string(n) + " limit 1");
  }
  static std::vector<std::string> Filas(const TableModel& m) {
    std::vector<std::string> out;
    for (int r = 0; r < m.RowCount(); ++r) {
      std::string s;
      for (int c = 0; c < m.ColumnCount(); ++c) s += (c ? "|" : "") + m.Text(r, c).utf8_string();
      out.push_back(s);
    }
    return out;
  }
  static void DobleClic(wxGrid* g, int fila) {
    wxGridEvent e(g->GetId(), wxEVT_GRID_CELL_LEFT_DCLICK, g, fila, 0);
    g->GetEventHandler()->ProcessEvent(e);
  }
  CallLog log;
};

TEST_F(HaberesTest, SavingsListOpensTheAnalyticWhichPrintsAndWritesWhatItShows) {
  dlgConsultaH h(nullptr, 3);
  EXPECT_TRUE(log.Sent("select * from sconsultasaldocaja(3,'" + std::string(Fecha::Today().dmy) + "');"));
  // Leasing and the cancelled contract stay out; the balance is today's.
  ASSERT_EQ(Filas(h.grid->Model()),
            (std::vector<std::string>{std::to_string(ahorro) + "|AH|AHORRO A LA VISTA " +
                                      Scalar("select nocontrato from contrato where contratoid = " +
                                             std::to_string(ahorro)) +
                                      "|1,234,567.50"}));
  wxGridCellAttr* saldo = h.grid->GetTable()->GetAttr(0, 3, wxGridCellAttr::Any);
  ASSERT_NE(saldo, nullptr);
  EXPECT_EQ(saldo->GetBackgroundColour(), wxColour(0, 0, 255));
  EXPECT_EQ(saldo->GetTextColour(), *wxWHITE);
  saldo->DecRef();

  std::vector<std::string> abierto;
  hook.Handle([&](wxDialog* w) {
    auto* d = dynamic_cast<dlgConsultaHD*>(w);
    EXPECT_NE(d, nullptr);
    if (d) abierto.push_back(d->producto.utf8_string() + "|" + std::to_string(d->contratoId));
    return wxID_CANCEL;
  });
  DobleClic(h.grid, 0);
  EXPECT_EQ(abierto, (std::vector<std::string>{"AH|" + std::to_string(ahorro)}));

  RecordingOpener abre;
  dlgConsultaHD d(nullptr, 3, "AH", ahorro);
  EXPECT_TRUE(log.Sent("select * from sconsultasaldod(3,'AH', " + std::to_string(ahorro) + ");"));
  const std::vector<std::string> filas = {
      "01/06/2025|ADM|" + Folio(ahorro, 0) + "|10,000.00|0.00|10,000.00|DEPOSITO",
      "16/06/2025|ADM|" + Folio(ahorro, 1) + "|1,224,567.50|0.00|1,234,567.50|AHORRO|EXTRA"};
  EXPECT_EQ(Filas(d.Rows()), filas);
  Comando(&d, dlgConsulta::kIdCsv);
  // The "|" inside the concept goes out as a blank, so every line keeps its
  // seven fields.
  EXPECT_EQ(ReadFile(WorkFile("detallemovimientos.csv")),
            "FECHA|SERIE|FOLIO|DEPOSITO|RETIRO|SALDO|CONCEPTO\r\n"
            "01/06/2025|ADM|" + Folio(ahorro, 0) + "|10,000.00|0.00|10,000.00|DEPOSITO\r\n"
            "16/06/2025|ADM|" + Folio(ahorro, 1) + "|1,224,567.50|0.00|1,234,567.50|AHORRO EXTRA\r\n");
  Comando(&d, dlgConsulta::kIdPdf);
  ASSERT_EQ(abre.opened.size(), 2u);
  EXPECT_EQ(abre.opened[1].utf8_string(), WorkFile("detallemovimientos.pdf"));
  const std::string texto = PdftotextOf(abre.opened[1]);
  for (const char* t : {"ANALITICO DE MOVIMIENTOS DE HABERES", "SJ000300", "ABARROTES LA ESPERANZA",
                        "AHORRO A LA VISTA", "1,234,567.50", "CONCEPTO"})
    EXPECT_NE(texto.find(t), std::string::npos) << t << "\n" << texto;

  // Another member's contract, or the wrong product, shows nothing.
  dlgConsultaHD ajeno(nullptr, 1, "AH", ahorro);
  EXPECT_EQ(ajeno.Rows().RowCount(), 0);
  dlgConsultaHD otro(nullptr, 3, "IN", ahorro);
  EXPECT_EQ(otro.Rows().RowCount(), 0);
}

TEST_F(HaberesTest, LeasingShowsWhatIsStillOwedAndThePaymentsWithTheirIva) {
  dlgConsultaARR a(nullptr, 3);
  // 12,000.00 at 12 %: rents of 1,066.19 (the last 1,066.14), 12,794.23 in
  // all; the first rent covers 120.00 of interest and 946.19 of capital.
  ASSERT_EQ(a.grid->Model().RowCount(), 1);
  EXPECT_EQ(Filas(a.grid->Model())[0],
            std::to_string(arrendamiento) + "|AR|ARRENDAMIENTO " +
                Scalar("select nocontrato from contrato where contratoid = " + std::to_string(arrendamiento)) +
                "|12,000.00|12|12,794.23|1,066.19|11,053.81|ACTIVO");
  std::vector<long> abierto;
  hook.Handle([&](wxDialog* w) {
    auto* d = dynamic_cast<dlgConsultaARRD*>(w);
    EXPECT_NE(d, nullptr);
    if (d) abierto.push_back(d->contratoId);
    return wxID_CANCEL;
  });
  DobleClic(a.grid, 0);
  EXPECT_EQ(abierto, (std::vector<long>{arrendamiento}));

  RecordingOpener abre;
  dlgConsultaARRD d(nullptr, 3, "AR", arrendamiento);
  EXPECT_TRUE(log.Sent("select * from sconsultasaldoarrd(3,'AR', " + std::to_string(arrendamiento) + ");"));
  EXPECT_EQ(Filas(d.Rows()), (std::vector<std::string>{"10/02/2025|ADM|" + Folio(arrendamiento, 0) +
                                                       "|1,066.19|170.59|1,236.78|PAGO"}));
  Comando(&d, dlgConsulta::kIdCsv);
  Comando(&d, dlgConsulta::kIdPdf);
  EXPECT_EQ(ReadFile(WorkFile("detallemovimientosarr.csv")),
            "FECHA|SERIE|FOLIO|DEPOSITO|IVA|TOTAL|CONCEPTO\r\n10/02/2025|ADM|" + Folio(arrendamiento, 0) +
                "|1,066.19|170.59|1,236.78|PAGO\r\n");
  EXPECT_FALSE(wxFileExists(wxString::FromUTF8(WorkFile("detallemovimientos.csv"))));
  ASSERT_EQ(abre.opened.size(), 2u);
  const std::string texto = PdftotextOf(abre.opened[1]);
  EXPECT_NE(texto.find("ANALITICO DE MOVIMIENTOS DE ARRENDAMIENTO"), std::string::npos);
  // The leasing analytic names a company member by its name fields.
  EXPECT_NE(texto.find("ANA SOFÍA NÚÑEZ"), std::string::npos) << texto;
  EXPECT_EQ(texto.find("ABARROTES"), std::string::npos);
}

// The leasing balance at a date: the payments made by then, without their
// IVA, cover the table's rows in order, each row's interest first.
TEST_F(HaberesTest, LeasingBalanceCountsOnlyThePaymentsMadeByTheDate) {
  auto Saldo = [&](const std::string& fecha) {
    return Scalar("select saldo from sconsultasaldo_arr(3, '" + fecha + "')");
  };
  EXPECT_EQ(Saldo("09/02/2025"), "12000.00");
  EXPECT_EQ(Saldo("2025-02-10"), "11053.81");
  // Two rents more (2,473.56 with IVA, 2,132.38 without) and 116.00 (100.00
  // without IVA). Rows 2 and 3: interest 110.54 and 100.98, capital 955.65
  // and 965.21; the 100.00 pays row 4's interest of 91.33 and 8.67 of its
  // capital: 12,000 - 946.19 - 955.65 - 965.21 - 8.67 = 9,124.28.
  Deposito(arrendamiento, "2025-03-10", "2473.56", "");
  Deposito(arrendamiento, "2025-04-10", "116.00", "");
  EXPECT_EQ(Saldo("09/04/2025"), "9132.95");
  EXPECT_EQ(Saldo("10/04/2025"), "9124.28");
  // Without IVA the whole payment counts.
  Exec("update productop set aplicaiva = 0 where clave = 'AR'");
  EXPECT_EQ(Scalar("select string_agg(deposito || '/' || iva, ' ' order by folio) from "
                   "sconsultasaldoarrd(3, '', " + std::to_string(arrendamiento) + ")"),
            "1236.78/0.00 2473.56/0.00 116.00/0.00");
  // A date that is not one is refused, not guessed.
  PGresult* r = PQexec(Checker(), "select * from sconsultasaldo_arr(3, '31/02/2025x')");
  EXPECT_EQ(PQresultStatus(r), PGRES_FATAL_ERROR);
  PQclear(r);
}

TEST_F(HaberesTest, AccrualInquiryAveragesTheDailyBalanceMonthByMonth) {
  // 6 % with 10,000.00 the first 15 days of June 2025 and 20,000.00 the
  // last 15: average 15,000.00, interest 15,000 x 0.06 x 30 / 360 = 75.00;
  // July holds 20,000.00 every day: 20,000 x 0.06 x 31 / 360 = 103.33.
  const int c = Contrato("AH", "2025-06-01", "2025-06-01", 0, 6);
  Deposito(c, "2025-06-01", "10000", "");
  Deposito(c, "2025-06-16", "10000", "");
  dlgDevengaCapConsultaSaldos d(nullptr, c);
  EXPECT_TRUE(log.Sent("select * from sdevengacapconsultasaldos(" + std::to_string(c) + ");"));
  const std::vector<std::string> filas = Filas(d.grid->Model());
  ASSERT_GE(filas.size(), 2u);
  EXPECT_EQ(filas[0], "30/06/2025|15,000.00|75.00");
  EXPECT_EQ(filas[1], "31/07/2025|20,000.00|103.33");
  // One row a month up to the current one, which counts up to today.
  const Fecha hoy = Fecha::Today();
  EXPECT_EQ(static_cast<int>(filas.size()), (hoy.anio - 2025) * 12 + hoy.mes - 5);
  EXPECT_EQ(filas.back().substr(0, 10), std::string(hoy.dmy));
  // A closed month agrees with the monthly accrual view.
  EXPECT_EQ(Scalar("select saldopromedio || '|' || interes from sdevengamientoahorro(1, 2025, 7) "
                   "where clave = 'SJ000300' and saldopromedio = 20000"),
            "20000.00|103.33");
  // Leasing accrues nothing here.
  EXPECT_EQ(Count("from sdevengacapconsultasaldos(" + std::to_string(arrendamiento) + ")"), 0);
}

TEST_F(HaberesTest, BalanceInquiryOpensTheAnalyticAndTheAccrualOfTheChosenContract) {
  dlgConsultaSaldos d(nullptr);
  d.txtClave->ChangeValue("SJ000300");
  Comando(&d, dlgConsultaSaldos::kIdBuscarCliente);
  ASSERT_EQ(d.clienteId, 3);
  ASSERT_EQ(d.gridContratos->Model().RowCount(), 3);
  int fila = -1;
  for (int r = 0; r < 3; ++r)
    if (d.gridContratos->Model().Integer(r, 0) == ahorro) fila = r;
  ASSERT_GE(fila, 0);
  std::vector<std::string> abiertos;
  auto anota = [&](wxDialog* w) {
    if (auto* hd = dynamic_cast<dlgConsultaHD*>(w))
      abiertos.push_back("HD " + hd->producto.utf8_string() + " " + std::to_string(hd->contratoId) + " " +
                         std::to_string(hd->Rows().RowCount()));
    else if (auto* dev = dynamic_cast<dlgDevengaCapConsultaSaldos*>(w))
      abiertos.push_back("DEV " + std::to_string(dev->contratoId));
    else
      abiertos.push_back("otra");
    return wxID_CANCEL;
  };
  hook.Handle(anota);
  hook.Handle(anota);
  wxGridEvent clic(d.gridContratos->GetId(), wxEVT_GRID_CELL_LEFT_CLICK, d.gridContratos, fila, 0);
  d.gridContratos->GetEventHandler()->ProcessEvent(clic);
  Comando(&d, dlgConsultaSaldos::kIdDevCaptacion);
  DobleClic(d.gridContratos, fila);
  EXPECT_EQ(abiertos, (std::vector<std::string>{"DEV " + std::to_string(ahorro),
                                                 "HD AH " + std::to_string(ahorro) + " 2"}));
}

// What `scripts/run` adds to the demo data (db/demo/movimientos): the
// demo member's contracts with their balances at today's date, the
// investment that matures today paid into the savings account, and the
// bank account's movements of the month. 50,000.00 at 8.5 % over 91 days:
// interest 1,074.31; ISR at the demo branch's 0.97 % a year,
// 50,000 x 0.0097 x 91 / 365 = 120.92; net 953.39.
TEST_F(HaberesTest, TheDemoMovementsLoadAndTheDemoInvestmentIsPaidAtMaturity) {
  ASSERT_GE(LoadDemoMovements(VESKO_SOURCE_DIR "/db/demo/movimientos"), 4u);
  // The collection demo: the administrator's alert has the group loan due today.
  EXPECT_GT(Count("from ralerta('ADM', to_char(current_date, 'DD/MM/YYYY'))"), 0);
  // 250,000.00 + 20,000.00 - 3,480.00 - 150.00; the cheque took number 1001.
  EXPECT_EQ(Scalar("select saldoactual || ' ' || nocheque from chequera where chequeraid = 1"), "266370.00 1002");
  const std::string hoy = "'" + std::string(Fecha::Today().dmy) + "'";
  // The savings account: 9,300.50 over the last months, and today's
  // deposit of 1,500.00 and withdrawal of 350.00 at the till, and the
  // prevention demo's deposits of 350,000.00 in cash and of 12,000.00 (600
  // dollars at 20.00): 372,450.50; the AA account that loans are paid
  // into, still empty; the prevention desk's own AH account with a month
  // ago's 120,000.00 and 40,000.00 (the latter at NORTE) and today's
  // 150,000.00: 310,000.00. The cash cut of today adds that demo's 2,000.00
  // loan payment and today's deposit: 1,150.00 + 350,000.00 + 12,000.00 +
  // 2,000.00 + 150,000.00 = 515,150.00.
  EXPECT_EQ(Scalar("select string_agg(producto || ' ' || saldo, ', ') from sconsultasaldocaja(1, " + hoy + ")"),
            "AA 0, AH 372450.50, AH 310000.00, IN 50000.00, PS 500.00");
  EXPECT_EQ(Scalar("select saldo from rcortecajaresumen(1, current_date, 'ADM') where tp = 'TOTAL' or "
                   "descripcion = 'TOTAL'"),
            "515150.00");
  EXPECT_EQ(Scalar("select saldo from sconsultasaldo_arr(1, " + hoy + ")"), "11053.81");
  const std::string inversion = Scalar("select contratoid from contrato where producto = 'IN' and clienteid = 1");
  EXPECT_EQ(Scalar("select bruto || ' ' || isr || ' ' || neto from sprocesarvencimientos(1) where contratoid = " +
                   inversion),
            "1074.31 120.92 953.39");
  Scalar("select * from fretiroinversion('SJ000100', " + inversion + ", 'ADM', " + hoy +
         ", 'IN', 50000, 0, 0, 91, 0)");
  EXPECT_EQ(Scalar("select string_agg(producto || ' ' || saldo, ', ') from sconsultasaldocaja(1, " + hoy + ")"),
            "AA 0, AH 423403.89, AH 310000.00, PS 500.00");
}

}  // namespace
