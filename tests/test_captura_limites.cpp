// What a person types that the database could not keep as typed is refused
// with a box that names it, and nothing is queued or stored: a character
// outside ISO-8859-1 (the connection's encoding) is never sent as "?", a
// concept longer than its column is limited in its box, and an amount
// beyond the one limit of typed amounts (999,999,999,999.99, what the money
// columns hold) is refused; every amount up to it reads whole in its box
// and in the figures worked from it.
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/grid.h>
#include <wx/odcombo.h>
#include <wx/textctrl.h>

#include "cashdesk/caja_ventanas_fixture.h"
#include "cashdesk/dlgcaja.h"
#include "cashdesk/dlgdepositoi.h"
#include "cashdesk/dlgfolio.h"
#include "data/db.h"
#include "data/records/inhabil.h"
#include "data/text.h"
#include "loans/dlgprestamo.h"
#include "loans/prestamo_ventana_fixture.h"
#include "recorders.h"
#include "savings/dlgentradas.h"
#include "shell/controles.h"

namespace {

using Cajas = std::vector<std::string>;

wxString U8(const char* utf8) { return wxString::FromUTF8(utf8); }

void Comando(wxWindow* ventana, int id) {
  wxCommandEvent e(wxEVT_MENU, id);
  e.SetEventObject(ventana);
  ventana->GetEventHandler()->ProcessEvent(e);
}

// ---------------------------------------------------------------- the conversion for calls

// The one conversion of window texts for the server refuses what ISO-8859-1
// cannot hold, naming the character (its code too: some do not show) and
// the text around it, and keeps everything the set holds byte for byte.
TEST(ConversionLatin1, RefusesWhatTheSetCannotHoldAndNamesIt) {
  struct Caso {
    const char* texto;
    const char* mensaje;  // empty: converted
  };
  const Caso casos[] = {
      {"JUAN 😀 PÉREZ",
       "El carácter \"😀\" (U+1F600) de \"JUAN 😀 PÉREZ\" no se puede guardar: la base de datos sólo admite las "
       "letras, cifras y signos del español. Quítelo o cámbielo por otro."},
      {"O’BRIEN", "El carácter \"’\" (U+2019) de \"O’BRIEN\""},
      {"CUOTA €50", "El carácter \"€\" (U+20AC) de \"CUOTA €50\""},
      {"SIN\u200bESPACIO", "El carácter \"\u200b\" (U+200B)"},
      // In a long text, the forty characters about it.
      {"", "de \"...AAAAAAAAAAAAAAAAAAAA☃AAAAAAAAAAAAAAAAAAA...\""},
      {"Ñandú, pingüino\tcañón\r\n«¿½?»", ""},
  };
  for (const Caso& c : casos) {
    wxString texto = U8(c.texto);
    if (texto.empty()) texto = wxString(1500, 'A') + U8("☃") + wxString(500, 'A');
    SCOPED_TRACE(c.mensaje);
    if (!*c.mensaje) {
      EXPECT_EQ(ToLatin1(texto), std::string(texto.mb_str(wxConvISO8859_1)));
      EXPECT_TRUE(FueraDeLatin1(texto).empty());
      continue;
    }
    try {
      ToLatin1(texto);
      ADD_FAILURE() << "se convirtió";
    } catch (const AppError& e) {
      EXPECT_NE(e.Message().Find(U8(c.mensaje)), wxNOT_FOUND) << e.Message().utf8_string();
    }
    EXPECT_NE(ToLatin1Lossy(texto).find('?'), std::string::npos);  // files and the trace only
  }
}

class EntradasTest : public CajaVentanasFixture {};

// A call with such a text, or a record given one, sends nothing.
TEST_F(EntradasTest, ACallOrARecordWithSuchATextSendsNothing) {
  CallLog log;
  EXPECT_THROW(ExecRead(Sql("select '%s';", U8("NOMBRE 😀"))), AppError);
  Inhabil dia;
  EXPECT_THROW(dia.SetConcepto(U8("DÍA ☃")), AppError);
  EXPECT_TRUE(dia.concepto.empty());
  EXPECT_TRUE(log.sent.empty());
  // What the set holds reaches the table unchanged.
  ASSERT_EQ(ExecRead(Sql("select '%s';", U8("PEÑA «Ü»"))), 1);
  EXPECT_EQ(CellString(0, 0), U8("PEÑA «Ü»"));
  ClearResult();
}

// ---------------------------------------------------------------- the cash desk's entries

// The deposit window, as the teller fills it, for each input: what the box
// says and what is queued. Nothing reaches the database until the cash desk
// registers the transaction; a refused line is not queued at all.
TEST_F(EntradasTest, TheDepositWindowRefusesWhatCannotBeKeptAndQueuesNothing) {
  struct Caso {
    const char* cantidad;
    wxString concepto;
    const char* caja;  // the box's text (empty: none) ...
    double encolado;   // ... and the amount queued (0: nothing)
  };
  const Caso casos[] = {
      {"1,500.00", U8("DEPÓSITO 😀 DE NAVIDAD"),
       "Error: El carácter \"😀\" (U+1F600) de \"DEPÓSITO 😀 DE NAVIDAD\" no se puede guardar", 0},
      {"1,000,000,000,000", "", "Error: El importe \"1,000,000,000,000\" es demasiado grande: el máximo es "
                                "999,999,999,999.99.", 0},
      {"999,999,999,999.999", "", "Error: El importe \"999,999,999,999.999\" tiene más de dos decimales", 0},
      {"999,999,999,999.99", U8("AHORRO DE LA COOPERATIVA ÑANDÚ"), "", 999999999999.99},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.cantidad);
    gCajaDepositos.clear();
    dlgDepositoNormal d(nullptr, socio, nullptr, "SJ009001");
    d.cbContrato->SetSelection(0);
    d.txtCantidad->SetValue(c.cantidad);
    EXPECT_EQ(d.txtCantidad->GetValue(), c.cantidad);  // the box takes the whole text
    d.txtConcepto->SetValue(c.concepto);
    Comando(&d, dlgDepositoNormal::kIdGuardar);
    const Cajas cajas = Boxes();
    if (*c.caja) {
      ASSERT_EQ(cajas.size(), 1u);
      EXPECT_EQ(cajas[0].rfind(c.caja, 0), 0u) << cajas[0];
      EXPECT_TRUE(gCajaDepositos.empty());
      EXPECT_EQ(d.txtConcepto->GetValue(), c.concepto);  // the window keeps what was typed
      continue;
    }
    EXPECT_TRUE(cajas.empty()) << cajas[0];
    ASSERT_EQ(gCajaDepositos.size(), 1u);
    EXPECT_DOUBLE_EQ(gCajaDepositos.begin()->second.monto, c.encolado);
    EXPECT_EQ(FromLatin1(gCajaDepositos.begin()->second.concepto.c_str()), c.concepto);
  }
  gCajaDepositos.clear();
  EXPECT_EQ(Count("from movimientoahorro"), 0);
}

// A concept longer than the 255 characters its column stores: the box
// keeps the first 255 and says so (it used to cut the text to 120 when it
// was queued, without a word); what is queued is what the box shows. The
// same for the concept of a folio's cancellation.
TEST_F(EntradasTest, AConceptBoxTakesWhatItsColumnStores) {
  wxString largo;
  for (int i = 0; i < 200; ++i) largo += wxString::Format("CONCEPTO%02d", i % 100);  // 2,000 characters
  const std::string aviso =
      "Error: El texto (2000 caracteres) excede el máximo de 255 caracteres de este campo: se conservan sólo "
      "los primeros 255.";
  {
    dlgRetiroi d(nullptr, socio, nullptr, "SJ009001");
    d.txtConcepto->SetValue(largo);
    wxTheApp->ProcessPendingEvents();
    EXPECT_EQ(Boxes(), (Cajas{aviso}));
    EXPECT_EQ(d.txtConcepto->GetValue(), largo.Left(255));
  }
  {
    dlgDepositoNormal d(nullptr, socio, nullptr, "SJ009001");
    d.cbContrato->SetSelection(0);
    d.txtCantidad->SetValue("100");
    d.txtConcepto->SetValue(largo);
    wxTheApp->ProcessPendingEvents();
    EXPECT_EQ(Boxes(), (Cajas{aviso}));
    EXPECT_TRUE(gCajaDepositos.empty());
    Comando(&d, dlgDepositoNormal::kIdGuardar);
    ASSERT_EQ(gCajaDepositos.size(), 1u);
    EXPECT_EQ(gCajaDepositos.begin()->second.concepto.c_str(), largo.Left(255).utf8_string());
    gCajaDepositos.clear();
  }
  dlgCancelarFolio cancela(nullptr);
  cancela.txtConcepto->SetValue(largo);
  wxTheApp->ProcessPendingEvents();
  EXPECT_EQ(Boxes(), (Cajas{aviso}));
  EXPECT_EQ(cancela.txtConcepto->GetValue().length(), static_cast<size_t>(dlgCancelarFolio::kCaracteresConcepto));
}

// A deposit of 1,000,000,000.00 at the cash desk: every total of the
// footer shows it whole (they used to stay blank, a box complaining about
// fields the teller never typed in), the count of 1,000,000 notes of
// 1,000.00 balances it, and F10 registers it.
TEST_F(EntradasTest, TheCashDeskShowsAndRegistersTheLargestFigures) {
  dlgCaja caja(nullptr);
  BuscaSocio(caja);
  ASSERT_EQ(caja.clienteId, socio);
  Deposita(caja, "1,000,000,000");
  Teclea(caja.gridRecibido, 1, dlgCaja::kColCantidad, "1000000");
  wxTheApp->ProcessPendingEvents();
  EXPECT_EQ(Boxes(), Cajas{});
  for (wxTextCtrl* t : {caja.txtDepositos, caja.txtNeto, caja.txtRecibido, caja.txtNetoTabulado})
    EXPECT_EQ(t->GetValue(), "1,000,000,000.00");
  EXPECT_EQ(caja.txtCambio->GetValue(), "0.00");
  const int i = caja.cbCuenta->FindString(dlgCaja::kCaja);
  ASSERT_NE(i, wxNOT_FOUND);
  caja.cbCuenta->SetSelection(i);
  wxCommandEvent elige(wxEVT_COMBOBOX, caja.cbCuenta->GetId());
  elige.SetInt(i);
  caja.cbCuenta->GetEventHandler()->ProcessEvent(elige);
  hook.Handle([](wxDialog*) { return wxID_CANCEL; });  // the receipts
  Comando(&caja, dlgCaja::kIdRegistrar);
  // A cash deposit of this size is an operation the prevention desk looks at.
  EXPECT_EQ(Boxes(), (Cajas{"Pregunta: Registrar ?", "Mensaje: ADM-1",
                            "*** Alerta ***: Registro de operacion en PLD, Verifique !!!"}));
  EXPECT_EQ(Saldo(ahorro), "1000000000.00");
  EXPECT_EQ(Rows("select monto from movimientoahorro"), (Table{{"1000000000.00"}}));
}

// ---------------------------------------------------------------- the loan window

class PrestamoLimitesTest : public PrestamoVentanaTest {};

// "Monto" takes the largest amount, and "Garantia Liq." (10 % of it here)
// shows what it works out at any amount up to it, never a blank that would
// be saved as 0.00; beyond the limit the amount is refused when saved.
TEST_F(PrestamoLimitesTest, TheGuaranteeIsShownForEveryAmountTheLoanTakes) {
  dlgPrestamo d(nullptr, -1, 1);
  d.txtClave->ChangeValue("SJ000200");
  Comando(&d, dlgPrestamo::kIdBuscarCliente);
  ASSERT_EQ(d.ClienteID, 2);
  Elige(d.cbProducto, "PRUEBA DOS PUNTO 125");
  const std::pair<const char*, const char*> casos[] = {
      {"12345678901", "1,234,567,890.10"},
      {"999,999,999,999.99", "100,000,000,000.00"},
  };
  for (const auto& [monto, garantia] : casos) {
    d.txtMonto->SetValue(monto);
    EXPECT_EQ(d.txtMonto->GetValue(), monto);
    EXPECT_EQ(d.txtGarantiaLiq->GetValue(), garantia);
  }
  const long long antes = Count("from prestamo");
  d.txtMonto->SetValue("1,000,000,000,000");
  hook.records.clear();
  Comando(&d, dlgPrestamo::kIdGuardar);
  const Cajas cajas = hook.Boxes();
  ASSERT_FALSE(cajas.empty());
  EXPECT_NE(cajas.back().find("\"1,000,000,000,000\" es demasiado grande"), std::string::npos) << cajas.back();
  EXPECT_EQ(Count("from prestamo"), antes);
}

}  // namespace
