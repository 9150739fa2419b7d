// The client after a lost link. A register whose session the server ended
// right after its commit stands once, and the teller is told so with its
// folio and what did not follow it, never that it was not done. A call
// that waits keeps its progress box while the main window is asked to
// close. The cash cut keeps what it showed when a refresh is cancelled or
// loses its connection.
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/grid.h>
#include <wx/odcombo.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>

#include "caja_ventanas_fixture.h"
#include "../test_report_helpers.h"
#include "cashdesk/dlgcaja.h"
#include "cashdesk/dlgfolio.h"
#include "printer/printer_recorder.h"
#include "cashdesk/reportes_caja.h"
#include "corte_fixture.h"
#include "data/db.h"
#include "recorders.h"
#include "shell/progreso.h"
#include "shell/topframe.h"
#include "shell_fixture.h"

namespace {

class EnlaceCajaTest : public CajaVentanasFixture {
 protected:
  void TearDown() override {
    SetSentListener(nullptr);
    CajaVentanasFixture::TearDown();
  }
  // The server ends this program's session as soon as the commit went
  // through: the first call after "COMMIT;" finds its connection gone.
  void CortaTrasConfirmar() {
    SetSentListener([this, confirmado = false, cortada = false](const std::string& texto) mutable {
      if (cortada) return;
      if (confirmado) {
        cortada = true;
        const std::string pid = std::to_string(PQbackendPID(gConexion));
        Scalar("select pg_terminate_backend(" + pid + ")");
        for (int i = 0; i < 600 && Count("from pg_stat_activity where pid = " + pid) != 0; ++i) wxMilliSleep(50);
        return;
      }
      confirmado = texto == "COMMIT;";
    });
  }
  long long Depositos() { return Count("from movimientoahorro where contratoid = " + std::to_string(ahorro)); }
  // The server ends this program's session as "COMMIT;" goes out (the
  // transaction is not committed); with `sinRespuesta`, the look-up of a
  // transaction's folio fails too until the test gives it back.
  void CortaAlConfirmar(bool sinRespuesta) {
    SetSentListener([this, sinRespuesta, cortada = false](const std::string& texto) mutable {
      if (cortada || texto != "COMMIT;") return;
      cortada = true;
      if (sinRespuesta) Exec("alter function ftransaccionfolioinicial(integer) rename to folioinicial_fuera");
      const std::string pid = std::to_string(PQbackendPID(gConexion));
      Scalar("select pg_terminate_backend(" + pid + ")");
      for (int i = 0; i < 600 && Count("from pg_stat_activity where pid = " + pid) != 0; ++i) wxMilliSleep(50);
    });
  }
  // 100.00 into the member's savings, one 100 note, to the till.
  void CapturaDeposito(dlgCaja& caja) {
    BuscaSocio(caja);
    Deposita(caja, "100.00");
    Teclea(caja.gridRecibido, 4, dlgCaja::kColCantidad, "1");
    ASSERT_EQ(caja.txtNetoTabulado->GetValue(), "100.00");
    Elige(caja.cbCuenta, dlgCaja::kCaja);
    Boxes();
  }
};

// F10 of 100.00 (one 100 note) into the member's savings: committed, then
// the session ends. The folio box shows, and the warning names the folio
// and the steps that did not follow (the alert check, the receipt, the
// next folio); nothing in it says the operation was not made. The deposit
// is in the database once, the window holds nothing to register again,
// and the next command reconnects.
TEST_F(EnlaceCajaTest, ARegisterCommittedBeforeTheLinkWentIsSaidRegisteredWithItsFolio) {
  dlgCaja caja(nullptr);
  CapturaDeposito(caja);
  CortaTrasConfirmar();
  Comando(&caja, dlgCaja::kIdRegistrar);
  const Cajas cajas = Boxes();
  ASSERT_EQ(cajas.size(), 3u) << ::testing::PrintToString(cajas);
  EXPECT_EQ(cajas[0], "Pregunta: Registrar ?");
  EXPECT_EQ(cajas[1], "Mensaje: ADM-1");
  EXPECT_EQ(cajas[2],
            "Aviso: La transacción quedó registrada con el folio ADM-1. No la registre otra vez.\n\n"
            "Se perdió la conexión con el servidor, y por eso no se pudo:\n"
            "- revisar sus alertas de PLD: avise al oficial de cumplimiento;\n"
            "- imprimir el recibo: imprímalo con \"Reimprimir\" (folio 1);\n"
            "- actualizar el folio siguiente de la ventana.");
  for (const std::string& c : cajas) EXPECT_EQ(c.find("no se realiz"), std::string::npos) << c;

  EXPECT_EQ(Depositos(), 1);
  EXPECT_EQ(Saldo(ahorro), "100.00");
  EXPECT_EQ(Count("from folio"), 1);
  EXPECT_EQ(caja.clienteId, 0);
  EXPECT_FALSE(HayLineasPendientes());
  Comando(&caja, dlgCaja::kIdRegistrar);
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(Depositos(), 1);

  // The next member's search opens a new connection.
  BuscaSocio(caja);
  EXPECT_EQ(caja.clienteId, socio);
  EXPECT_TRUE(Boxes().empty());
}

// The session ends while the folio box is up, after the alert check: the
// receipt window's "PDF" and "Texto" say the transaction stands with its
// folio and name only the receipt, never that the operation was not made;
// the command works again once the connection is back, and the next folio
// step reconnects quietly, so no other warning follows.
TEST_F(EnlaceCajaTest, TheReceiptsOfACommittedRegisterSayItStandsWhenTheLinkGoes) {
  WorkFolder carpeta;
  RecordingOpener abridor;
  RecordingPrinter impresora;
  impresora.answers = {"recibos"};
  auto corta = [this] {
    const std::string pid = std::to_string(PQbackendPID(gConexion));
    Scalar("select pg_terminate_backend(" + pid + ")");
    for (int i = 0; i < 600 && Count("from pg_stat_activity where pid = " + pid) != 0; ++i) wxMilliSleep(50);
  };
  dlgCaja caja(nullptr);
  CapturaDeposito(caja);
  Cajas enRecibo;
  hook.Handle([&](wxDialog* d) {
    auto* f = dynamic_cast<dlgImprimirF*>(d);
    EXPECT_NE(f, nullptr);
    if (!f) return wxID_CANCEL;
    corta();
    Comando(f, dlgImprimirF::kIdPdf);
    EXPECT_TRUE(abridor.opened.empty());
    Comando(f, dlgImprimirF::kIdPdf);  // the connection is back: the PDF opens
    EXPECT_EQ(abridor.opened.size(), 1u);
    corta();
    Comando(f, dlgImprimirF::kIdTexto);
    EXPECT_TRUE(impresora.jobs.empty());
    Comando(f, dlgImprimirF::kIdTexto);
    EXPECT_EQ(impresora.jobs.size(), 1u);
    enRecibo = Boxes();
    return wxID_CANCEL;
  });
  Comando(&caja, dlgCaja::kIdRegistrar);
  const std::string registrada = "Aviso: La transacción quedó registrada con el folio ADM-1. No la registre otra vez.\n\n"
                                 "Se perdió la conexión con el servidor, y por eso no se pudo:\n";
  EXPECT_EQ(enRecibo,
            (Cajas{"Pregunta: Registrar ?", "Mensaje: ADM-1",
                   registrada + "- imprimir el recibo en PDF: pulse de nuevo \"PDF\" o imprímalo con \"Reimprimir\" "
                                "(folio 1).",
                   registrada + "- imprimir el recibo: pulse de nuevo \"Texto\" o imprímalo con \"Reimprimir\" "
                                "(folio 1)."}));
  for (const std::string& c : enRecibo) EXPECT_EQ(c.find("no se realiz"), std::string::npos) << c;
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(Depositos(), 1);
  EXPECT_EQ(Count("from folio"), 1);
  EXPECT_EQ(caja.txtFolio->GetValue(), "ADM-2");
}

// The connection goes as the commit goes out. The window looks the
// transaction up on a new connection: not there, so it says it was not
// registered and keeps the lines, which the next F10 registers once.
TEST_F(EnlaceCajaTest, ACommitWhoseAnswerWasLostIsLookedUpBeforeSayingAnything) {
  dlgCaja caja(nullptr);
  CapturaDeposito(caja);
  CortaAlConfirmar(false);
  Comando(&caja, dlgCaja::kIdRegistrar);
  EXPECT_EQ(Boxes(), (Cajas{"Pregunta: Registrar ?",
                            "Error: La transacción no quedó registrada: se perdió la conexión con el servidor al "
                            "confirmarla. Puede registrarla de nuevo."}));
  EXPECT_EQ(Depositos(), 0);
  EXPECT_EQ(caja.clienteId, socio);
  EXPECT_TRUE(HayLineasPendientes());

  Comando(&caja, dlgCaja::kIdRegistrar);
  EXPECT_EQ(Boxes(), (Cajas{"Pregunta: Registrar ?", "Mensaje: ADM-1"}));
  EXPECT_EQ(Depositos(), 1);
  EXPECT_EQ(Saldo(ahorro), "100.00");
}

// The server cannot say whether the commit went through (the look-up
// fails): the window says so and keeps the lines. The next F10 looks first; the transaction
// turns out to stand (its folio, written here as the server would have
// kept it), so the window lets go of the lines, shows the folio, and
// registers nothing again.
TEST_F(EnlaceCajaTest, AnUnknownCommitIsLookedUpAgainBeforeTheLinesAreRegisteredAgain) {
  dlgCaja caja(nullptr);
  CapturaDeposito(caja);
  CortaAlConfirmar(true);
  Comando(&caja, dlgCaja::kIdRegistrar);
  Exec("alter function folioinicial_fuera(integer) rename to ftransaccionfolioinicial");
  EXPECT_EQ(Boxes(), (Cajas{"Pregunta: Registrar ?",
                            "Error: Se perdió la conexión con el servidor al confirmar la transacción y no se ha "
                            "podido saber si quedó registrada. Vuelva a pulsar F10-Registrar cuando vuelva la "
                            "conexión: el programa lo revisa primero y no la registra dos veces."}));
  EXPECT_TRUE(HayLineasPendientes());
  ASSERT_GT(caja.transaccionPorConfirmar, 0);

  const std::string id = std::to_string(caja.transaccionPorConfirmar);
  Exec("insert into folio(serie, numero, tipo, transaccionid, fecha) values ('ADM', 1, 1, " + id +
       ", current_date)");
  Comando(&caja, dlgCaja::kIdRegistrar);
  const Cajas cajas = Boxes();
  ASSERT_FALSE(cajas.empty());
  EXPECT_EQ(cajas[0], "Mensaje: ADM-1");
  EXPECT_FALSE(HayLineasPendientes());
  EXPECT_EQ(caja.clienteId, 0);
  EXPECT_EQ(Depositos(), 0);
  EXPECT_EQ(Count("from folio"), 1);
  EXPECT_EQ(caja.transaccionPorConfirmar, 0);
}

// ---------------------------------------------------------------- the progress box

// "Cancelar" presses the box's button, as a person does.
void PulsaCancelar(CajaProgreso& caja) {
  wxCommandEvent e(wxEVT_BUTTON, caja.cancelar->GetId());
  e.SetEventObject(caja.cancelar);
  caja.cancelar->ProcessWindowEvent(e);
}

class CajaProgresoCierreTest : public ShellTest {
 protected:
  ModalRecorder hook;
  TopFrame* frame = nullptr;
  void SetUp() override {
    ShellTest::SetUp();
    frame = AbreFrame(hook);
    frame->Show();
    hook.records.clear();
    InstalaProgresoLlamadas();
    SetMomentoEspera(0.1);
  }
  void TearDown() override {
    SetProgresoHook(nullptr);
    SetVigiaLlamadas({});
    SetMomentoEspera(kMomentoEspera);
    CierraFrame(frame);
    ShellTest::TearDown();
  }
};

// A click on the main window while a call waits: the desktop brings the
// main window up (it becomes the active one), and the box with "Cancelar"
// comes back over it. Its close button then: the window stays, the status
// bar says why, and the box, which the desktop had put out of sight, is
// back and shows for the rest of the call, still answering; the call ends
// as it would have. With no call waiting the window closes.
TEST_F(CajaProgresoCierreTest, AClosingMainWindowKeepsTheBoxOfTheWaitingCall) {
  int vistas = 0, ocultas = 0, esperas = 0;
  bool subio = false, volvio = false, pedido = false, cerro = true;
  SetProgresoHook([&](CajaProgreso& caja) {
    if (!subio) {
      subio = true;
      frame->Raise();
      return;
    }
    if (!pedido) {
      if (!volvio) volvio = caja.IsActive() && !frame->IsActive();
      // Not for ever: the close below is tried in any case.
      if (!volvio && ++esperas < 50) return;
      pedido = true;
      caja.Hide();
      cerro = frame->Close();
      return;
    }
    ++(caja.IsShown() ? vistas : ocultas);
    if (vistas == 5) PulsaCancelar(caja);
  });
  EXPECT_THROW(ExecRead(Sql("select pg_sleep(30);")), OperacionCancelada);
  EXPECT_TRUE(volvio);
  EXPECT_TRUE(pedido);
  EXPECT_FALSE(cerro);
  EXPECT_FALSE(wxTheApp->IsScheduledForDestruction(frame));
  EXPECT_TRUE(frame->IsShown());
  EXPECT_GE(vistas, 5);
  EXPECT_EQ(ocultas, 0);
  EXPECT_EQ(frame->GetStatusBar()->GetStatusText(0),
            wxString::FromUTF8("Espere a que termine la operación en curso, o pulse \"Cancelar\", para cerrar el "
                               "programa"));
  EXPECT_TRUE(hook.records.empty());
  // The session goes on.
  EXPECT_EQ(ExecRead(Sql("select 1;")), 1);
  ClearResult();

  SetProgresoHook(nullptr);
  EXPECT_TRUE(frame->Close());
  EXPECT_TRUE(wxTheApp->IsScheduledForDestruction(frame));
}

// ---------------------------------------------------------------- the cash cut

class CorteEnlaceTest : public CorteFixture {
 protected:
  ModalRecorder hook;
  void SetUp() override {
    CorteFixture::SetUp();
    gNombreSucursal = "Matriz";
    LoadCatalogues();
    InstalaProgresoLlamadas();
    SetMomentoEspera(0.1);
  }
  void TearDown() override {
    SetProgresoHook(nullptr);
    SetVigiaLlamadas({});
    SetMomentoEspera(kMomentoEspera);
    CorteFixture::TearDown();
  }
  static void Actualiza(dlgCorteCaja& d) {
    wxCommandEvent e(wxEVT_MENU, dlgCorteCaja::kIdActualizar);
    e.SetEventObject(&d);
    d.GetEventHandler()->ProcessEvent(e);
  }
  // The three tables, row by row.
  static std::vector<std::string> Tablas(dlgCorteCaja& d) {
    std::vector<std::string> out;
    for (const TableModel* m : {&d.resumen->Model(), &d.tabulacion->Model(), &d.Rows()}) {
      for (int r = 0; r < m->RowCount(); ++r) {
        std::string fila;
        for (int c = 0; c < m->ColumnCount(); ++c) fila += (c ? "|" : "") + m->Text(r, c).utf8_string();
        out.push_back(fila);
      }
      out.push_back("--");
    }
    return out;
  }
};

// The hand-made day is shown; another session holds the folios, so F2
// waits behind the box. "Cancelar": the three tables stay as they were,
// without a box. The server ends the session while F2 waits (as a "Cancelar"
// on a dead network ends): the tables stay too, and the box says the
// connection was lost. Once the folios are free, F2 reconnects and fills.
TEST_F(CorteEnlaceTest, ACancelledOrDisconnectedRefreshKeepsTheThreeTables) {
  DiaDeMano();
  dlgCorteCaja d(nullptr);
  const std::vector<std::string> dia = Tablas(d);
  ASSERT_EQ(dia.size(), 2u + 7u + 7u + 3u);
  EXPECT_EQ(dia[1], "|TOTAL|1,950.50|1,000.00|950.50");

  PGconn* otra = Other();
  Run(otra, "begin; lock table folio in access exclusive mode;");
  SetProgresoHook([](CajaProgreso& caja) { PulsaCancelar(caja); });
  Actualiza(d);
  EXPECT_TRUE(hook.Boxes().empty());
  EXPECT_EQ(Tablas(d), dia);

  SetProgresoHook([this, cortada = false](CajaProgreso&) mutable {
    if (cortada) return;
    cortada = true;
    Scalar("select pg_terminate_backend(" + std::to_string(PQbackendPID(gConexion)) + ")");
  });
  Actualiza(d);
  EXPECT_EQ(hook.Boxes(), std::vector<std::string>{"Error: Se perdió la conexión con el servidor: la operación no "
                                                    "se realizó. Al intentarla de nuevo el programa se vuelve a "
                                                    "conectar."});
  hook.records.clear();
  EXPECT_EQ(Tablas(d), dia);

  Run(otra, "rollback;");
  SetProgresoHook(nullptr);
  Actualiza(d);
  EXPECT_TRUE(hook.Boxes().empty());
  EXPECT_EQ(Tablas(d), dia);
}

}  // namespace
