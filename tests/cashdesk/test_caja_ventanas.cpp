// The cash desk's windows driven through their controls: the member search,
// the deposit launcher, the count, the register to the till and to a bank
// with its cheque data, the receipts (raw bytes and the PDF), and the folio
// cancellation.
#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/datectrl.h>
#include <wx/grid.h>
#include <wx/odcombo.h>
#include <wx/textctrl.h>

#include "../test_report_helpers.h"
#include "caja_ventanas_fixture.h"
#include "cashdesk/dlgcaja.h"
#include "savings/dlgconsultah.h"
#include "treasury/dlgcargadepositos.h"
#include "cashdesk/dlgchequerecibido.h"
#include "cashdesk/dlgdepositoi.h"
#include "cashdesk/dlgfolio.h"
#include "collection/dlgabonoindividual.h"
#include "loans/dlgautorizacion.h"
#include "printer/printer_recorder.h"
#include "recorders.h"
#include "savings/dlgentradas.h"
#include "shell/session.h"

namespace {

using Table = std::vector<std::vector<std::string>>;

class CajaVentanasTest : public CajaVentanasFixture {
 protected:
  WorkFolder carpeta;
  RecordingOpener abridor;
  RecordingPrinter impresora;
};

// The main example at the window: F3 finds the member by a lower-case key,
// F4 queues a deposit of 1,500.00 and a payment of 200.00, the teller counts
// 2 x 1,000.00 received and 3 x 100.00 paid out, F10 registers to the till,
// shows the folio and opens the receipts, which print as raw text and as a
// PDF; the window is then empty for the next member.
TEST_F(CajaVentanasTest, RegistersTheMainExampleAndPrintsItsReceipts) {
  const int prestamo = PrestamoDeHoy();
  dlgCaja caja(nullptr);
  EXPECT_EQ(caja.txtClave->GetValue(), "SJ");
  EXPECT_EQ(caja.txtFolio->GetValue(), "ADM-1");
  EXPECT_EQ(caja.cbCuenta->GetValue(), "");
  EXPECT_EQ(caja.gridRecibido->GetCellValue(0, dlgCaja::kColValor), "CHEQUE");
  EXPECT_EQ(caja.gridRecibido->GetCellValue(2, dlgCaja::kColValor), "0.10");
  EXPECT_EQ(caja.gridRecibido->GetCellValue(15, dlgCaja::kColValor), "1,000.00");

  BuscaSocio(caja);
  EXPECT_EQ(caja.clienteId, socio);
  EXPECT_EQ(caja.claveCliente, "SJ009001");
  EXPECT_NE(caja.txtNombre->GetValue().Find("PEREZ"), wxNOT_FOUND);
  EXPECT_EQ(caja.txtDepositosMes->GetValue(), "0.00");

  Deposita(caja, "1,500.00");
  Abona(caja, "200");
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(caja.gridMovimientos->GetCellValue(0, 0), "SJ009001");
  EXPECT_EQ(caja.gridMovimientos->GetCellValue(0, 2), "PRUEBA AHORRO");
  EXPECT_EQ(caja.gridMovimientos->GetCellValue(0, 3), "1,500.00");
  EXPECT_EQ(caja.gridMovimientos->GetCellValue(1, 2), "Abono a Prestamo");
  EXPECT_EQ(caja.gridMovimientos->GetCellValue(1, 3), "200.00");
  EXPECT_EQ(caja.txtNeto->GetValue(), "1,700.00");

  Teclea(caja.gridRecibido, 1, dlgCaja::kColCantidad, "2");
  Teclea(caja.gridPagado, 4, dlgCaja::kColCantidad, "3");
  EXPECT_EQ(caja.txtRecibido->GetValue(), "2,000.00");
  EXPECT_EQ(caja.txtPagado->GetValue(), "300.00");
  EXPECT_EQ(caja.txtNetoTabulado->GetValue(), "1,700.00");
  EXPECT_EQ(caja.txtCambio->GetValue(), "300.00");
  Elige(caja.cbCuenta, dlgCaja::kCaja);

  // The receipt goes to the queue, then "Imprimir a un archivo" to a PDF.
  const wxString archivo = carpeta.File("recibo-caja.pdf");
  impresora.answers = {"recibos", RawTarget::File(archivo)};
  hook.Handle([](wxDialog* d) {
    auto* f = dynamic_cast<dlgImprimirF*>(d);
    EXPECT_EQ(f->txtFolio->GetValue(), "1");
    EXPECT_EQ(f->txtSerie->GetValue(), "ADM");
    EXPECT_FALSE(f->dpFecha->IsEnabled());
    Comando(f, dlgImprimirF::kIdTexto);
    Comando(f, dlgImprimirF::kIdTexto);
    Comando(f, dlgImprimirF::kIdPdf);
    return wxID_OK;
  });
  Comando(&caja, dlgCaja::kIdRegistrar);
  EXPECT_EQ(hook.Boxes(), (Cajas{"Pregunta: Registrar ?", "Mensaje: ADM-1",
                                 Utf8(L"Información: El documento se guardó en el archivo «" + archivo + L"».")}));

  const std::string tid = Scalar("select transaccionid from folio");
  EXPECT_EQ(Saldo(ahorro), "1500.00");
  EXPECT_EQ(Rows("select efectivo from movimientoahorro"), (Table{{"1500.00"}}));
  EXPECT_EQ(Rows("select prestamoid, total, fecha = current_date from abono where transaccionid = " + tid),
            (Table{{std::to_string(prestamo), "200.00", "t"}}));
  EXPECT_EQ(Rows("select instrumentoid, importe from tabulacion order by tabulacionid"),
            (Table{{"1", "2000.00"}, {"4", "-300.00"}}));

  ASSERT_EQ(impresora.jobs.size(), 1u);
  EXPECT_EQ(impresora.jobs[0].printer, "recibos");
  const std::string folio = Scalar("select folioid from folio");
  const std::string recibo = Scalar("select * from rfoliot(" + folio + ", 'ADM', " + folio + ")");
  EXPECT_EQ(impresora.jobs[0].bytes, recibo + std::string(1, '\0'));
  EXPECT_EQ(LineasDeTexto(PdftotextOf(archivo)), LineasDeTexto(FromLatin1(recibo).utf8_string()));
  ASSERT_EQ(abridor.opened.size(), 1u);
  EXPECT_EQ(abridor.opened[0], carpeta.File("recibo.pdf"));
  const std::string pdf = PdftotextOf(carpeta.File("recibo.pdf"));
  for (const char* texto : {"RECIBO DE CAJA", "FOLIO: ADM-1", "SJ009001", "PRESTAMO P-1", "1,700.00"})
    EXPECT_NE(pdf.find(texto), std::string::npos) << texto << "\n" << pdf;

  // Ready for the next member; F10 again registers nothing.
  EXPECT_EQ(caja.clienteId, 0);
  EXPECT_EQ(caja.txtClave->GetValue(), "SJ");
  EXPECT_EQ(caja.txtFolio->GetValue(), "ADM-2");
  EXPECT_EQ(caja.gridMovimientos->GetCellValue(0, 0), "");
  EXPECT_EQ(caja.cbCuenta->GetValue(), dlgCaja::kCaja);
  EXPECT_TRUE(gCajaDepositos.empty() && gCajaAbonos.empty() && gCajaTabulaciones.empty());
  hook.records.clear();
  Comando(&caja, dlgCaja::kIdRegistrar);
  EXPECT_TRUE(hook.records.empty());
  EXPECT_EQ(Count("from folio"), 1);
}

// A waiver with no money, end to end: F4, F11, the member's loan (due
// today: interest 50.00, IVA 8.00, 1,058.00 with the capital), "Bonificar"
// with a key of 20.00 of normal interest, "Pago" 0, F10. The line shows
// 0.00 and the key waits unused; the register counts no cash, takes the
// line and uses the key; the receipt prints TOTAL 0.00 and the 20.00
// waived. The loan then owes interest 30.00 and IVA 30.00 x 16 % = 4.80:
// 1,034.80.
TEST_F(CajaVentanasTest, RegistersAndPrintsAWaiverWithoutMoney) {
  const std::string prestamo = std::to_string(PrestamoDeHoy());
  const Table clave = Rows("select autorizacionid, clave from iautorizacion(0, 'ADM', '" + hoy +
                           "', 20, 0, 0, 'CONVENIO', 0, 0)");
  const std::string uso = "select estatus || ' ' || clienteid || ' ' || prestamoid from autorizacion";
  dlgCaja caja(nullptr);
  BuscaSocio(caja);
  hook.Handle([](wxDialog* d) {
    Comando(d, dlgDepositoi::kIdAbonoIndividual);
    return wxID_OK;
  });
  hook.Handle([this, &clave](wxDialog* d) {
    auto* a = dynamic_cast<dlgAbonoIndividual*>(d);
    a->cbPrestamo->SetSelection(0);
    wxCommandEvent e(wxEVT_COMBOBOX, a->cbPrestamo->GetId());
    e.SetInt(0);
    a->OnPrestamoChanged(e);
    a->txtPago->SetValue("0");
    hook.Handle([&clave](wxDialog* w) {
      auto* p = dynamic_cast<dlgPideAutorizacion*>(w);
      p->txtClave->ChangeValue(clave[0][1]);
      Comando(p, dlgPideAutorizacion::kIdGuardar);
      return wxID_OK;
    });
    wxButton* boton = a->btnBonificar;
    wxCommandEvent b(wxEVT_BUTTON, boton->GetId());
    b.SetEventObject(boton);
    boton->GetEventHandler()->ProcessEvent(b);
    EXPECT_EQ(a->txtBonNormal->GetValue(), "20.00");
    Comando(a, dlgAbonoIndividual::kIdGuardar);
    return wxID_OK;
  });
  Comando(&caja, dlgCaja::kIdDeposito);
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(caja.gridMovimientos->GetCellValue(0, 2), "Abono a Prestamo");
  EXPECT_EQ(caja.gridMovimientos->GetCellValue(0, 3), "0.00");
  EXPECT_EQ(caja.txtNeto->GetValue(), "0.00");
  EXPECT_EQ(Scalar(uso), "0 0 0");

  Elige(caja.cbCuenta, dlgCaja::kCaja);
  impresora.answers = {"recibos"};
  hook.Handle([](wxDialog* d) {
    Comando(d, dlgImprimirF::kIdTexto);
    return wxID_OK;
  });
  Comando(&caja, dlgCaja::kIdRegistrar);
  EXPECT_EQ(Boxes(), (Cajas{"Pregunta: Registrar ?", "Mensaje: ADM-1"}));
  EXPECT_EQ(Rows("select prestamoid, total, bonificacionnormal, autorizacionid from abono"),
            (Table{{prestamo, "0.00", "20.00", clave[0][0]}}));
  EXPECT_EQ(Count("from tabulacion"), 0);
  EXPECT_EQ(Scalar(uso), "1 " + std::to_string(socio) + " " + prestamo);
  EXPECT_EQ(Rows("select interesnormal, iva, total from scalculoabono(" + prestamo + ", current_date)"),
            (Table{{"30.00", "4.80", "1034.80"}}));

  ASSERT_EQ(impresora.jobs.size(), 1u);
  const std::string& recibo = impresora.jobs[0].bytes;
  const std::string folio = Scalar("select folioid from folio");
  EXPECT_EQ(recibo, Scalar("select * from rfoliot(" + folio + ", 'ADM', " + folio + ")") + std::string(1, '\0'));
  for (const char* linea : {"ABONO PRESTAMO P-1", "INTERES BONIFICADO", "20.00", "TOTAL"})
    EXPECT_NE(recibo.find(linea), std::string::npos) << linea << "\n" << recibo;
  EXPECT_EQ(recibo.find("RECIBIDO"), std::string::npos) << recibo;  // no cash was counted
}

// Amounts and counts typed that do not read are refused with a box naming
// them, never read as another figure: "12,5" queues no deposit (it is not
// 125.00), a cheque of "1e309" and a count of "2x" keep their cells and
// stop the register, and nothing reaches the database.
TEST_F(CajaVentanasTest, RefusesTypedAmountsAndCountsThatDoNotRead) {
  dlgCaja caja(nullptr);
  BuscaSocio(caja);
  wxString quedo;
  hook.Handle([](wxDialog* d) {
    Comando(d, dlgDepositoi::kIdNormal);
    return wxID_OK;
  });
  hook.Handle([&quedo](wxDialog* d) {
    auto* n = dynamic_cast<dlgDepositoNormal*>(d);
    n->cbContrato->SetSelection(0);
    n->txtCantidad->SetValue("12,5");
    Comando(n, dlgDepositoNormal::kIdGuardar);
    quedo = n->txtCantidad->GetValue();
    return wxID_CANCEL;
  });
  Comando(&caja, dlgCaja::kIdDeposito);
  EXPECT_EQ(Boxes(), Cajas({"Error: El importe \"12,5\" no es válido: use el punto para los decimales y la coma "
                            "sólo para separar miles (12,345.67)."}));
  EXPECT_EQ(quedo, "12,5");
  EXPECT_TRUE(gCajaDepositos.empty());
  EXPECT_EQ(caja.gridMovimientos->GetCellValue(0, 0), "");

  Deposita(caja, "1,500.00");
  EXPECT_EQ(caja.txtNeto->GetValue(), "1,500.00");
  Teclea(caja.gridRecibido, 1, dlgCaja::kColCantidad, "2");
  EXPECT_EQ(caja.txtRecibido->GetValue(), "2,000.00");
  Elige(caja.cbCuenta, dlgCaja::kCaja);
  Boxes();

  // The cheque cell (the grid's first row): refused when it is typed, and
  // again by the register, which writes nothing.
  caja.gridRecibido->SetCellValue(0, dlgCaja::kColImporte, "1e309");
  wxGridEvent cambio(caja.gridRecibido->GetId(), wxEVT_GRID_CELL_CHANGED, caja.gridRecibido, 0,
                     dlgCaja::kColImporte);
  caja.gridRecibido->GetEventHandler()->ProcessEvent(cambio);
  const std::string refusal =
      "Error: El importe \"1e309\" no es válido: use el punto para los decimales y la coma sólo para separar "
      "miles (12,345.67).";
  EXPECT_EQ(Boxes(), Cajas({refusal}));
  EXPECT_EQ(caja.gridRecibido->GetCellValue(0, dlgCaja::kColImporte), "1e309");
  EXPECT_EQ(caja.txtRecibido->GetValue(), "2,000.00");  // the totals wait for it
  Comando(&caja, dlgCaja::kIdRegistrar);
  EXPECT_EQ(Boxes(), Cajas({refusal}));

  caja.gridRecibido->SetCellValue(0, dlgCaja::kColImporte, "");
  Teclea(caja.gridPagado, 4, dlgCaja::kColCantidad, "2x");
  EXPECT_EQ(Boxes(), Cajas({"Error: El número \"2x\" no es válido: escriba sólo cifras, sin letras, puntos ni "
                            "comas."}));
  Comando(&caja, dlgCaja::kIdRegistrar);
  EXPECT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Count("from folio"), 0);
  EXPECT_EQ(Count("from tabulacion"), 0);
  EXPECT_EQ(Saldo(ahorro), "0.00");
  EXPECT_EQ(caja.gridMovimientos->GetCellValue(0, 3), "1,500.00");  // the queued deposit stays
}

// A deposit paid by a cheque and a transfer into a bank account: the bank
// data are asked for each line, each window starting empty; a window closed
// without saving stops the register before anything is written; saved, the
// lines carry their data and the bank movement takes the net amount.
TEST_F(CajaVentanasTest, AChequeToABankAccount) {
  dlgCaja caja(nullptr);
  BuscaSocio(caja);
  Deposita(caja, "1500");
  Teclea(caja.gridRecibido, kInstrumentoCheque, dlgCaja::kColImporte, "1,000.00");
  Teclea(caja.gridRecibido, kInstrumentoTransferencia, dlgCaja::kColImporte, "500");
  EXPECT_EQ(caja.txtNetoTabulado->GetValue(), "1,500.00");
  Elige(caja.cbCuenta, "0123456789");

  hook.Handle([](wxDialog* d) {
    EXPECT_EQ(d->GetTitle(), "Datos del Deposito");
    return wxID_CANCEL;
  });
  Comando(&caja, dlgCaja::kIdRegistrar);
  EXPECT_TRUE(hook.Boxes().empty());  // not even "Registrar ?"
  EXPECT_EQ(Count("from folio") + Count("from tabulacion") + Count("from movibanco"), 0);
  EXPECT_EQ(caja.clienteId, socio);
  EXPECT_EQ(gCajaDepositos.size(), 1u);

  hook.records.clear();
  hook.Handle([](wxDialog* d) {
    auto* c = dynamic_cast<dlgChequeRecibido*>(d);
    c->txtBanco->SetValue("BANCO DEL NORTE");
    c->txtCuenta->SetValue("7788");
    c->txtCheque->SetValue("0042");
    Comando(c, dlgChequeRecibido::kIdGuardar);
    return wxID_OK;
  });
  hook.Handle([](wxDialog* d) {
    auto* c = dynamic_cast<dlgChequeRecibido*>(d);
    EXPECT_EQ(c->txtBanco->GetValue() + c->txtCuenta->GetValue() + c->txtCheque->GetValue(), "");
    c->txtBanco->SetValue("SPEI");
    // A transfer without its reference is not taken: the window stays.
    Comando(c, dlgChequeRecibido::kIdGuardar);
    EXPECT_FALSE(c->guardado);
    c->txtCheque->SetValue("T-991");
    Comando(c, dlgChequeRecibido::kIdGuardar);
    return wxID_OK;
  });
  hook.Handle([](wxDialog*) { return wxID_OK; });  // the receipts window
  Comando(&caja, dlgCaja::kIdRegistrar);
  EXPECT_EQ(hook.Boxes(), (Cajas{"Pregunta: Registrar ?",
                                 "Error: Capture la referencia de la transferencia: su número o la cuenta de origen",
                                 "Pregunta: Registrar ?", "Pregunta: Registrar ?", "Mensaje: ADM-1"}));
  EXPECT_EQ(Rows("select instrumentoid, cantidad, valor, importe, banco, nocuenta, numcheque from tabulacion "
                 "order by tabulacionid"),
            (Table{{"16", "1.00", "1000.00", "1000.00", "BANCO DEL NORTE", "7788", "0042"},
                   {"15", "1.00", "500.00", "500.00", "SPEI", "", "T-991"}}));
  EXPECT_EQ(Rows("select efectivo from movimientoahorro"), (Table{{"0.00"}}));
  const std::string tid = Scalar("select transaccionid from folio");
  EXPECT_EQ(Rows("select importe, transaccionid from movibanco"), (Table{{"1500.00", tid}}));
  // At the bank it came in as documents, a cheque among them: two of them,
  // so no one reference names the deposit.
  EXPECT_EQ(Rows("select instrumento, numero from movibanco"), (Table{{"-2.00", "DEP"}}));
  EXPECT_EQ(caja.movibancoId, std::stoi(Scalar("select movibancoid from movibanco")));
  EXPECT_EQ(Rows("select sum(cargo), sum(abono) from movipoliza"), (Table{{"1500.00", "1500.00"}}));
}

// An instalment of 1,893.98 (capital 1,545.98, interest 300.00, IVA 48.00)
// paid with 1,900.00: no coin makes the 0.02, so 6.00 of change settles it
// with a rounding of 0.02 kept by the till; 5.00 of change leaves 1.02 over
// and is refused with that figure. The receipt shows every concept whole,
// what was received, the change and the rounding; the cut's tabulation
// carries the rounding and still adds up to the net.
TEST_F(CajaVentanasTest, CashThatNoCoinCanMakeSettlesByRounding) {
  PrestamoMano({"TSIV", "0", {{hoy, "1545.98", "300"}}, 0, 0, 0, "P-1"});
  dlgCaja caja(nullptr);
  BuscaSocio(caja);
  Abona(caja, "1,893.98");
  ASSERT_EQ(caja.txtNeto->GetValue(), "1,893.98");
  Teclea(caja.gridRecibido, 1, dlgCaja::kColCantidad, "1");
  Teclea(caja.gridRecibido, 4, dlgCaja::kColCantidad, "9");
  Teclea(caja.gridPagado, 9, dlgCaja::kColCantidad, "1");
  EXPECT_EQ(caja.txtCambio->GetValue(), "6.02");
  Elige(caja.cbCuenta, dlgCaja::kCaja);
  Comando(&caja, dlgCaja::kIdRegistrar);
  EXPECT_EQ(Boxes(), (Cajas{"Error: Debe capturar correctamente su tabulación, Verifique !!!\nLo tabulado "
                            "(1,895.00) no cuadra con el total de la transacción (1,893.98): sobran 1.02."}));
  EXPECT_EQ(Count("from folio"), 0);

  Teclea(caja.gridPagado, 11, dlgCaja::kColCantidad, "1");
  ASSERT_EQ(caja.txtNetoTabulado->GetValue(), "1,894.00");
  hook.Handle([](wxDialog*) { return wxID_OK; });  // the receipts window
  Comando(&caja, dlgCaja::kIdRegistrar);
  EXPECT_EQ(Boxes(), (Cajas{"Pregunta: Registrar ?", "Mensaje: ADM-1"}));
  EXPECT_EQ(Rows("select instrumentoid, cantidad, valor, importe from tabulacion order by tabulacionid"),
            (Table{{"4", "9.00", "100.00", "900.00"},
                   {"1", "1.00", "1000.00", "1000.00"},
                   {"11", "-1.00", "1.00", "-1.00"},
                   {"9", "-1.00", "5.00", "-5.00"},
                   {"17", "-1.00", "0.02", "-0.02"}}));
  EXPECT_EQ(Scalar("select total from abono"), "1893.98");

  const std::string folio = Scalar("select folioid from folio");
  const std::string recibo = Scalar("select * from rfoliot(" + folio + ", 'ADM', " + folio + ")");
  auto renglon = [](std::string texto, const std::string& importe) {
    texto.resize(26, ' ');
    return texto + std::string(14 - importe.size(), ' ') + importe + "\r\n";
  };
  for (const std::string& linea :
       {renglon("  CAPITAL", "1,545.98"), renglon("  INTERES", "300.00"), renglon("  MORATORIO", "0.00"),
        renglon("  IVA", "48.00"), renglon("TOTAL", "1,893.98") + renglon("RECIBIDO", "1,900.00") +
                                      renglon("CAMBIO", "6.00") + renglon("REDONDEO", "0.02")})
    EXPECT_NE(recibo.find(linea), std::string::npos) << linea << "\n" << recibo;

  EXPECT_EQ(Rows("select instrumento, total from rcortecajatabulacion(1, '" + hoy + "', 'ADM')"),
            (Table{{"BILLETE DE 1000", "1000.00"},
                   {"BILLETE DE 100", "900.00"},
                   {"MONEDA DE 5", "-5.00"},
                   {"MONEDA DE 1", "-1.00"},
                   {"REDONDEO", "-0.02"},
                   {"TOTAL", "1893.98"}}));
  EXPECT_EQ(Scalar("select saldo from rcortecajaresumen(1, '" + hoy + "', 'ADM') where descripcion = 'TOTAL'"),
            "1893.98");
}

// A step that fails after the commit is a warning: the transaction stands
// once, and the window is already empty.
TEST_F(CajaVentanasTest, AFailureAfterTheCommitIsOnlyAWarning) {
  dlgCaja caja(nullptr);
  BuscaSocio(caja);
  Deposita(caja, "500");
  Teclea(caja.gridRecibido, 2, dlgCaja::kColCantidad, "1");
  Elige(caja.cbCuenta, dlgCaja::kCaja);
  Exec("alter table umbralpld rename to umbralpld_fuera");
  Comando(&caja, dlgCaja::kIdRegistrar);
  const Cajas cajas = Boxes();
  ASSERT_EQ(cajas.size(), 3u);
  EXPECT_EQ(cajas[1], "Mensaje: ADM-1");
  EXPECT_EQ(cajas[2].rfind("Aviso: La transacción quedó registrada con el folio ADM-1. No la registre otra vez.\n\n",
                           0),
            0u)
      << cajas[2];
  EXPECT_NE(cajas[2].find(", y por eso no se pudo:\n- revisar sus alertas de PLD: avise al oficial de cumplimiento."),
            std::string::npos)
      << cajas[2];
  EXPECT_EQ(caja.clienteId, 0);
  EXPECT_TRUE(gCajaDepositos.empty());
  Comando(&caja, dlgCaja::kIdRegistrar);
  EXPECT_EQ(Count("from folio"), 1);
  EXPECT_EQ(Saldo(ahorro), "500.00");
}

// Two deposits of 999,999,999,000.00, received as a cheque and a transfer
// of that amount each: the raw receipt and the PDF show every figure whole,
// the lines, their TOTAL and what was RECIBIDO (1,999,999,998,000.00), the
// raw one with every figure on the 40th column.
TEST_F(CajaVentanasTest, AReceiptOfTheLargestFiguresPrintsThemWhole) {
  const int otro = NuevoContrato("TAH");
  Transaccion t;
  t.Clear();
  for (int contrato : {ahorro, otro}) {
    Deposito d = Dep(contrato, 999999999000.00);
    d.clave.Set("SJ009001");
    AddPendingLine(gCajaDepositos, d);
  }
  Tabulado recibido = Cuenta({}, 999999999000.00);
  recibido.transferencia = 999999999000.00;
  Registra(t, recibido, Cuenta({}));
  t.Clear();
  ASSERT_EQ(Rows("select instrumentoid, importe from tabulacion order by instrumentoid"),
            (Table{{"15", "999999999000.00"}, {"16", "999999999000.00"}}));

  impresora.answers = {"recibos"};
  dlgImprimirF d(nullptr, 1, Fecha::Today(), "SJ-1");
  Comando(&d, dlgImprimirF::kIdTexto);
  Comando(&d, dlgImprimirF::kIdPdf);
  EXPECT_TRUE(Boxes().empty());

  ASSERT_EQ(impresora.jobs.size(), 1u);
  const std::string& recibo = impresora.jobs[0].bytes;
  auto linea = [](const std::string& texto, const std::string& cifra) {
    return texto + std::string(40 - texto.size() - cifra.size(), ' ') + cifra + "\r\n";
  };
  const std::string cuerpo = linea("DEPOSITO TAH " + NoContrato(ahorro), "999,999,999,000.00") +
                             linea("DEPOSITO TAH " + NoContrato(otro), "999,999,999,000.00") +
                             std::string(40, '-') + "\r\n" + linea("TOTAL", "1,999,999,998,000.00") +
                             linea("RECIBIDO", "1,999,999,998,000.00");
  EXPECT_NE(recibo.find(cuerpo), std::string::npos) << recibo;
  EXPECT_EQ(recibo.find('#'), std::string::npos) << recibo;

  ASSERT_EQ(abridor.opened.size(), 1u);
  const std::string pdf = PdftotextOf(carpeta.File("recibo.pdf"));
  size_t enteras = 0;
  for (size_t i = 0; (i = pdf.find("999,999,999,000.00", i)) != std::string::npos; ++i) ++enteras;
  EXPECT_EQ(enteras, 2u) << pdf;
  size_t sumas = 0;
  for (size_t i = 0; (i = pdf.find("1,999,999,998,000.00", i)) != std::string::npos; ++i) ++sumas;
  EXPECT_EQ(sumas, 2u) << pdf;  // the TOTAL and RECIBIDO
  EXPECT_EQ(pdf.find('#'), std::string::npos) << pdf;
}

// The receipts of a folio that is not there: said once, nothing printed.
// A reprint says it in an "Error" box; the window after a registration
// says the transaction stands with its folio and names the receipt alone.
TEST_F(CajaVentanasTest, ReceiptsOfAnUnknownFolio) {
  dlgReimprimir r(nullptr);
  r.txtFolio->SetValue("99");
  Comando(&r, dlgReimprimir::kIdTexto);
  Comando(&r, dlgReimprimir::kIdPdf);
  EXPECT_EQ(Boxes(), (Cajas{"Error: Folio no encontrado", "Error: Folio no encontrado"}));

  dlgImprimirF d(nullptr, 99, Fecha::Today(), "SJ-99");
  Comando(&d, dlgImprimirF::kIdPdf);
  EXPECT_EQ(Boxes(), (Cajas{"Aviso: La transacción quedó registrada con el folio SJ-99. No la registre otra vez.\n\n"
                            "No se encontró el folio, y por eso no se pudo:\n"
                            "- imprimir el recibo en PDF: pulse de nuevo \"PDF\" o imprímalo con \"Reimprimir\" "
                            "(folio 99)."}));
  EXPECT_EQ(impresora.dialogs, 0);
  EXPECT_TRUE(abridor.opened.empty());
}

// What the window refuses, and what it keeps for another try.
TEST_F(CajaVentanasTest, RefusalsKeepTheTransaction) {
  PrestamoDeHoy();
  dlgCaja caja(nullptr);
  Comando(&caja, dlgCaja::kIdDeposito);
  Comando(&caja, dlgCaja::kIdConsultaPrestamos);
  EXPECT_EQ(Boxes(), (Cajas{"Error: Debe seleccionar primeramente al cliente !!!",
                            "Error: Debe seleccionar primeramente al cliente !!!"}));

  // The change follows every rebuild of the movement grid.
  Teclea(caja.gridRecibido, 1, dlgCaja::kColCantidad, "2");
  EXPECT_EQ(caja.txtCambio->GetValue(), "2,000.00");
  BuscaSocio(caja);
  Teclea(caja.gridRecibido, 1, dlgCaja::kColCantidad, "2");
  Deposita(caja, "1500");
  EXPECT_EQ(caja.txtCambio->GetValue(), "500.00");
  // A negative count is refused and its cell goes back to 0.
  Teclea(caja.gridRecibido, 2, dlgCaja::kColCantidad, "-3");
  EXPECT_EQ(Boxes(), (Cajas{"Error: La cantidad no puede ser negativa, Verifique !!!"}));
  EXPECT_EQ(caja.txtRecibido->GetValue(), "2,000.00");

  Comando(&caja, dlgCaja::kIdRegistrar);
  Teclea(caja.gridPagado, 4, dlgCaja::kColCantidad, "5");
  Comando(&caja, dlgCaja::kIdRegistrar);
  EXPECT_EQ(Boxes(), (Cajas{"Error: Debe capturar correctamente su tabulación, Verifique !!!\nLo tabulado "
                            "(2,000.00) no cuadra con el total de la transacción (1,500.00): sobran 500.00.",
                            "Error: La cuenta de banco o caja no se ha seleccionado, Verifique!!!"}));

  // A payment beyond the pay-off: the server's text naming the pay-off,
  // nothing written, all kept.
  Abona(caja, "1058");
  gCajaAbonos.begin()->second.total = 1058.10;
  caja.FillGrid();
  Teclea(caja.gridPagado, 4, dlgCaja::kColCantidad, "");
  for (int instrumento : {2, 5, 9, 10, 11, 14}) Teclea(caja.gridRecibido, instrumento, dlgCaja::kColCantidad, "1");
  ASSERT_EQ(caja.txtNeto->GetValue(), "2,558.10");
  ASSERT_EQ(caja.txtNetoTabulado->GetValue(), "2,558.10");
  Elige(caja.cbCuenta, dlgCaja::kCaja);
  Comando(&caja, dlgCaja::kIdRegistrar);
  const Cajas cajas = Boxes();
  ASSERT_EQ(cajas.size(), 2u);
  EXPECT_EQ(cajas[1].rfind("Error: El pago de 1,058.10 excede por 0.10 lo que liquida el préstamo ", 0), 0u)
      << cajas[1];
  EXPECT_NE(cajas[1].find(": 1,058.00"), std::string::npos) << cajas[1];
  EXPECT_EQ(Count("from folio") + Count("from movimientoahorro") + Count("from abono"), 0);
  EXPECT_EQ(caja.clienteId, socio);
  EXPECT_EQ(gCajaDepositos.size() + gCajaAbonos.size(), 2u);
  EXPECT_EQ(caja.txtFolio->GetValue(), "ADM-1");

  // Without the permission of its module F7 and F10 open nothing.
  Exec("update permisomodulo set valor = 2 where serie = 'ADM' and moduloid in (311, 312)");
  Comando(&caja, dlgCaja::kIdCancelar);
  Comando(&caja, dlgCaja::kIdRegistrar);
  EXPECT_EQ(Boxes(), (Cajas{"Error: No tiene acceso a la opción !!!", "Error: No tiene acceso a la opción !!!"}));
}

// The server lost at the desk: F3 reconnects (its first read is the
// folio's, a display that reads again); F10 says so in one sentence (not
// "no permission"), the window keeps the member and the lines, and the next
// F10 registers them once. The folio in the header is read again before the
// question: another copy of the program under the same user may have used
// the one shown.
TEST_F(CajaVentanasTest, ALostServerIsNamedAndTheTransactionWaitsForIt) {
  const std::string perdida =
      "Error: Se perdió la conexión con el servidor: la operación no se realizó. Al intentarla de nuevo el "
      "programa se vuelve a conectar.";
  auto corta = [this] { Scalar("select pg_terminate_backend(" + std::to_string(PQbackendPID(gConexion)) + ")"); };
  dlgCaja caja(nullptr);
  corta();
  BuscaSocio(caja);
  EXPECT_TRUE(hook.records.empty());  // no box, no member search
  ASSERT_EQ(caja.clienteId, socio);
  EXPECT_EQ(caja.txtFolio->GetValue(), "ADM-1");
  Deposita(caja, "1500");
  Teclea(caja.gridRecibido, 1, dlgCaja::kColCantidad, "2");
  Teclea(caja.gridPagado, 4, dlgCaja::kColCantidad, "5");
  Elige(caja.cbCuenta, dlgCaja::kCaja);
  EXPECT_EQ(caja.txtFolio->GetValue(), "ADM-1");

  Exec("update usuario set folio = 4 where serie = 'ADM'");
  hook.Answer(wxID_NO);
  Comando(&caja, dlgCaja::kIdRegistrar);
  EXPECT_EQ(Boxes(), (Cajas{"Pregunta: Registrar ?"}));
  EXPECT_EQ(caja.txtFolio->GetValue(), "ADM-5");

  corta();
  Comando(&caja, dlgCaja::kIdRegistrar);
  EXPECT_EQ(Boxes(), (Cajas{perdida}));
  EXPECT_EQ(caja.clienteId, socio);
  EXPECT_EQ(gCajaDepositos.size(), 1u);
  EXPECT_EQ(Count("from folio") + Count("from movimientoahorro"), 0);

  hook.Handle([](wxDialog*) { return wxID_CANCEL; });  // the receipts
  Comando(&caja, dlgCaja::kIdRegistrar);
  EXPECT_EQ(Boxes(), (Cajas{"Pregunta: Registrar ?", "Mensaje: ADM-5"}));
  EXPECT_EQ(Rows("select monto from movimientoahorro"), (Table{{"1500.00"}}));
  EXPECT_EQ(Count("from folio"), 1);
}

// A key that finds nobody opens the member search; leaving it without a
// member empties the selection. The member's notices: each collection
// notice in a box, the first of another type in the promotions window.
TEST_F(CajaVentanasTest, MemberSearchAndNotices) {
  dlgCaja caja(nullptr);
  caja.txtClave->SetValue("NADIE");
  hook.Handle([](wxDialog* d) {
    EXPECT_EQ(d->GetTitle(), "Busqueda");
    gClaveCliente = "TAMPOCO";
    return wxID_CANCEL;
  });
  Comando(&caja, dlgCaja::kIdBuscar);
  EXPECT_EQ(caja.clienteId, 0);
  EXPECT_EQ(caja.txtClave->GetValue(), "SJ");
  EXPECT_EQ(caja.txtDepositosMes->GetValue(), "0.00");

  const std::string s = std::to_string(socio);
  Exec("insert into tablon(sucursalid, serie, clienteid, fechatablon, texto, vigente, fechavencimiento, "
       "tipotablonid) values (1, 'ADM', " + s + ", current_date, 'PAGUE A TIEMPO', 1, current_date + 5, 1), "
       "(1, 'ADM', " + s + ", current_date, 'PROMOCION DE AHORRO', 1, current_date + 5, 2), "
       "(1, 'ADM', " + s + ", current_date, 'VENCIDO', 1, current_date - 1, 1)");
  hook.records.clear();
  hook.Handle([](wxDialog* d) { return wxID_CANCEL; });
  BuscaSocio(caja);
  ASSERT_EQ(hook.records.size(), 2u);
  EXPECT_EQ(hook.records[0].title + ": " + hook.records[0].message, "AVISO: PAGUE A TIEMPO");
  EXPECT_EQ(hook.records[1].title, wxString::FromUTF8("Tablón de avisos de promociones"));
  EXPECT_GT(caja.tablonId, 0);

  // F9 and "Hist. Arrendamiento" show the member's savings and leasing.
  std::vector<std::string> abiertos;
  for (int i = 0; i < 2; ++i) {
    hook.Handle([&](wxDialog* w) {
      if (auto* h = dynamic_cast<dlgConsultaH*>(w)) abiertos.push_back("H " + std::to_string(h->clienteId));
      if (auto* a = dynamic_cast<dlgConsultaARR*>(w)) abiertos.push_back("ARR " + std::to_string(a->clienteId));
      return wxID_CANCEL;
    });
  }
  Comando(&caja, dlgCaja::kIdConsultaHaberes);
  Comando(&caja, dlgCaja::kIdHistArrendamiento);
  EXPECT_EQ(abiertos, (std::vector<std::string>{"H " + s, "ARR " + s}));
}

// Every command of the launcher opens its window and closes the launcher;
// the upload gets the member and the pending transaction.
TEST_F(CajaVentanasTest, TheLauncherOpensOneWindowAndCloses) {
  Transaccion t;
  std::vector<std::string> carga;
  const struct {
    int id;
    const char* titulo;
  } comandos[] = {{dlgDepositoi::kIdNormal, "Deposito"},
                  {dlgDepositoi::kIdInversion, "Inversión"},
                  {dlgDepositoi::kIdDispersionIndividual, "Dispersión Individual"},
                  {dlgDepositoi::kIdDispersionGrupal, "Dispersión Grupal"},
                  {dlgDepositoi::kIdAbonoIndividual, "Abono individual"},
                  {dlgDepositoi::kIdAbonoGrupal, "Abono Grupal"},
                  {dlgDepositoi::kIdCargaDepositos, "Carga"}};
  for (const auto& c : comandos) {
    dlgDepositoi d(nullptr, socio, &t, "SJ009001", Fecha::Today());
    d.Show();
    hook.records.clear();
    hook.Handle([&](wxDialog* w) {
      if (auto* u = dynamic_cast<dlgCargaDepositos*>(w))
        carga.push_back(std::to_string(u->clienteId) + " " + u->clave + " " + (u->transaccion == &t ? "t" : "?"));
      return wxID_CANCEL;
    });
    Comando(&d, c.id);
    ASSERT_EQ(hook.records.size(), 1u) << c.titulo;
    EXPECT_EQ(hook.records[0].title, wxString::FromUTF8(c.titulo));
    EXPECT_FALSE(d.IsShown()) << c.titulo;
  }
  EXPECT_EQ(carga, (std::vector<std::string>{std::to_string(socio) + " SJ009001 t"}));
  EXPECT_TRUE(gCajaDepositos.empty());
}

// F7: the folio is found by its date, number and series, asked about, and
// cancelled in one transaction; what cannot be cancelled says why and the
// window stays.
TEST_F(CajaVentanasTest, CancelsAFolio) {
  const int prestamo = PrestamoDeHoy();
  Transaccion t;
  EncolaDepositoYPago(prestamo);
  Registra(t, Cuenta({{1, 2}}), Cuenta({{4, 3}}));
  t.Clear();

  dlgCancelarFolio d(nullptr);
  EXPECT_EQ(d.txtSerie->GetValue(), "ADM");
  d.dpFecha->SetValue(wxDefaultDateTime);
  Comando(&d, dlgCancelarFolio::kIdCancelar);
  d.dpFecha->SetValue(wxDateTime::Today());
  for (const char* folio : {"77", "", "x1", "99999999999"}) {
    d.txtFolio->SetValue(folio);
    Comando(&d, dlgCancelarFolio::kIdCancelar);
  }
  EXPECT_EQ(Boxes(), (Cajas{"Error: Seleccione la fecha del folio", "Error: Folio no encontrado",
                            "Error: Folio no encontrado", "Error: El número \"x1\" no es válido: escriba sólo cifras, sin letras, puntos ni comas.",
                            "Error: Folio no encontrado"}));

  d.txtFolio->SetValue("1");
  d.txtConcepto->SetValue("ERROR DE O'BRIEN");
  hook.Answer(wxID_NO);
  Comando(&d, dlgCancelarFolio::kIdCancelar);
  EXPECT_EQ(Scalar("select cancelado from folio"), "0");
  Comando(&d, dlgCancelarFolio::kIdCancelar);
  EXPECT_EQ(Boxes(), (Cajas{"Pregunta: Cancelar Folio ?", "Pregunta: Cancelar Folio ?",
                            "Información: Registro Exitoso"}));
  EXPECT_EQ(Rows("select cancelado, conceptocancelacion from folio"), (Table{{"1", "ERROR DE O'BRIEN"}}));
  EXPECT_EQ(Saldo(ahorro), "0.00");

  dlgCancelarFolio otra(nullptr);
  otra.txtFolio->SetValue("1");
  otra.txtConcepto->SetValue("OTRA VEZ");
  Comando(&otra, dlgCancelarFolio::kIdCancelar);
  const Cajas cajas = Boxes();
  ASSERT_EQ(cajas.size(), 2u);
  EXPECT_EQ(cajas[1].rfind("Error: El folio ADM-1 ya fue cancelado", 0), 0u) << cajas[1];
  EXPECT_EQ(gNivelTransaccion, 0);
}

}  // namespace
