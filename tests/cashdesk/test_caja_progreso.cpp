// The progress box of a wait at the cash desk names the cash desk: F10
// registers while another session holds the member's contract, after the
// "Registrar ?" box, when the desktop has not given the cash desk the focus
// back (the main window holds it here). The box used to name the main
// window.
#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/frame.h>
#include <wx/grid.h>
#include <wx/odcombo.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/app.h>

#include "../enlaces_ventana.h"
#include "caja_ventanas_fixture.h"
#include "cashdesk/dlgcaja.h"
#include "cashdesk/dlgdepositoi.h"
#include "recorders.h"
#include "savings/dlgentradas.h"
#include "shell/progreso.h"

namespace {

class CajaProgresoTest : public CajaVentanasFixture {
 protected:
  void SetUp() override {
    CajaVentanasFixture::SetUp();
    InstalaProgresoLlamadas();
    SetMomentoEspera(0.1);
  }
  void TearDown() override {
    SetProgresoHook(nullptr);
    SetVigiaLlamadas({});
    SetMomentoEspera(kMomentoEspera);
    CajaVentanasFixture::TearDown();
  }
};

TEST_F(CajaProgresoTest, LaEsperaDelRegistroNombraLaCaja) {
  auto* principal = new wxFrame(nullptr, wxID_ANY, "Vesko - MATRIZ");
  auto* foco = new wxTextCtrl(principal, wxID_ANY);
  wxWindow* antes = wxTheApp->GetTopWindow();
  wxTheApp->SetTopWindow(principal);
  principal->Show();
  {
    dlgCaja caja(principal);
    BuscaSocio(caja);
    ASSERT_GT(caja.clienteId, 0);
    // F4, F2: 1,500.00 into the member's contract; counted 2 x 1,000.00
    // received and 5 x 100.00 paid out, to the till.
    Deposita(caja, "1,500.00");
    Teclea(caja.gridRecibido, 1, dlgCaja::kColCantidad, "2");
    Teclea(caja.gridPagado, 4, dlgCaja::kColCantidad, "5");
    caja.cbCuenta->SetSelection(caja.cbCuenta->FindString(dlgCaja::kCaja));
    ASSERT_EQ(caja.cbCuenta->GetValue(), dlgCaja::kCaja);

    PGconn* otra = Other();
    ASSERT_EQ(Run(otra, "begin; select contratoid from contrato where contratoid = " + std::to_string(ahorro) +
                            " for update;"),
              std::to_string(ahorro));
    foco->SetFocus();
    ASSERT_EQ(wxGetTopLevelParent(wxGetActiveWindow()), principal);
    std::string nombre;
    SetProgresoHook([&nombre](CajaProgreso& caja) {
      nombre = caja.nombre->GetLabel().utf8_string();
      wxCommandEvent e(wxEVT_BUTTON, caja.cancelar->GetId());
      e.SetEventObject(caja.cancelar);
      caja.cancelar->ProcessWindowEvent(e);
    });
    hook.records.clear();
    Comando(&caja, dlgCaja::kIdRegistrar);
    Run(otra, "commit;");
    EXPECT_EQ(nombre, "Registro de movimientos");
    ASSERT_FALSE(hook.Boxes().empty());
    EXPECT_EQ(hook.Boxes().front(), "Pregunta: Registrar ?");
    EXPECT_EQ(Count("from folio"), 0) << "the cancelled register wrote nothing";
  }
  wxTheApp->SetTopWindow(antes);
  principal->Destroy();
}

// The wait's box disables the cash desk, which loses the focus; once the
// box and the box after it are gone, the control the teller was in has it
// again, so that F10 works without a click on the window.
TEST_F(CajaProgresoTest, TrasLaEsperaLaCajaConservaElFoco) {
  dlgCaja caja(nullptr);
  caja.Show();
  BuscaSocio(caja);
  ASSERT_GT(caja.clienteId, 0);
  Deposita(caja, "1,500.00");
  Teclea(caja.gridRecibido, 1, dlgCaja::kColCantidad, "2");
  Teclea(caja.gridPagado, 4, dlgCaja::kColCantidad, "5");
  caja.cbCuenta->SetSelection(caja.cbCuenta->FindString(dlgCaja::kCaja));
  PGconn* otra = Other();
  ASSERT_EQ(Run(otra, "begin; select contratoid from contrato where contratoid = " + std::to_string(ahorro) +
                          " for update;"),
            std::to_string(ahorro));
  caja.txtClave->SetFocus();
  wxTheApp->Yield(true);
  bool vista = false;
  SetProgresoHook([&vista](CajaProgreso& p) {
    vista = true;
    wxCommandEvent e(wxEVT_BUTTON, p.cancelar->GetId());
    e.SetEventObject(p.cancelar);
    p.cancelar->ProcessWindowEvent(e);
  });
  hook.records.clear();
  Comando(&caja, dlgCaja::kIdRegistrar);
  Run(otra, "commit;");
  wxTheApp->Yield(true);
  EXPECT_TRUE(vista);
  // The X server hands the focus back with its own events, which a loaded
  // machine delivers late: they are waited for, a while at most.
  wxWindow* foco = wxWindow::FindFocus();
  for (int i = 0; i < 300 && !foco; ++i) {
    wxMilliSleep(10);
    wxTheApp->Yield(true);
    foco = wxWindow::FindFocus();
  }
  ASSERT_NE(foco, nullptr);
  EXPECT_EQ(wxGetTopLevelParent(foco), &caja);
  EXPECT_EQ(Tecla(&caja, WXK_F10), dlgCaja::kIdRegistrar);
  caja.Hide();
}

}  // namespace
