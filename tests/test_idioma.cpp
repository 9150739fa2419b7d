// The program's language, Spanish (Mexico), as users see it: the boxes'
// buttons, dates typed day first into the pickers and what is derived from
// them, while amounts and calls keep their "." whatever the locale.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <string>
#include <vector>
#include <wx/combo.h>
#include <wx/msgdlg.h>
#include <wx/timer.h>

#include "data/db.h"
#include "data/text.h"
#include "members/expediente.h"
#include "members_windows_fixture.h"
#include "shell/idioma.h"

namespace {

template <class F>
F Gtk(const char* nombre) {
  return reinterpret_cast<F>(dlsym(RTLD_DEFAULT, nombre));
}

// The GTK answers of the box's buttons.
constexpr int kGtkOk = -5, kGtkCancelar = -6, kGtkSi = -8, kGtkNo = -9;

// Shows a real message box (no test hook) and reads the buttons the
// desktop drew, then closes it.
std::vector<std::string> Botones(long estilo, const std::vector<int>& respuestas) {
  static auto boton = Gtk<void* (*)(void*, int)>("gtk_dialog_get_widget_for_response");
  static auto etiqueta = Gtk<const char* (*)(void*)>("gtk_button_get_label");
  static auto responde = Gtk<void (*)(void*, int)>("gtk_dialog_response");
  std::vector<std::string> vistos;
  if (!boton || !etiqueta || !responde) {
    ADD_FAILURE() << "sin GTK";
    return vistos;
  }
  wxMessageDialog caja(nullptr, W("¿Registrar?"), "Pregunta", estilo);
  wxTimer reloj;
  reloj.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
    void* dialogo = caja.GetHandle();
    if (!dialogo) {
      reloj.StartOnce(20);
      return;
    }
    for (int r : respuestas) {
      void* b = boton(dialogo, r);
      std::string texto = b && etiqueta(b) ? etiqueta(b) : "(ninguno)";
      texto.erase(std::remove(texto.begin(), texto.end(), '_'), texto.end());
      vistos.push_back(texto);
    }
    // With VESKO_CAPTURAS=<folder>, a picture of the screen with the box.
    if (const char* carpeta = std::getenv("VESKO_CAPTURAS")) {
      for (int i = 0; i < 20; ++i) wxTheApp->Yield(true);
      const std::string orden = std::string("import -window root '") + carpeta + "/caja-" +
                                std::to_string(estilo) + ".png' 2>/dev/null";
      if (std::system(orden.c_str()) != 0) ADD_FAILURE() << "no se pudo capturar la caja";
    }
    responde(dialogo, respuestas.back());
  });
  reloj.StartOnce(50);
  caja.ShowModal();
  return vistos;
}

class ServidorTest : public DbTest {};

TEST(IdiomaTest, MessageBoxesSpeakSpanish) {
  EXPECT_EQ(Botones(wxYES_NO | wxICON_QUESTION, {kGtkSi, kGtkNo}), std::vector<std::string>({"Sí", "No"}));
  EXPECT_EQ(Botones(wxOK | wxCANCEL | wxICON_ERROR, {kGtkOk, kGtkCancelar}),
            std::vector<std::string>({"Aceptar", "Cancelar"}));
  EXPECT_EQ(Botones(wxOK | wxICON_INFORMATION, {kGtkOk}), std::vector<std::string>({"Aceptar"}));
}

TEST(IdiomaTest, AmountsAndCallsKeepThePointUnderTheProgramsLocale) {
  ASSERT_NE(std::string(std::setlocale(LC_ALL, nullptr)).find("es_MX"), std::string::npos)
      << "el programa corre en " << std::setlocale(LC_ALL, nullptr);
  EXPECT_EQ(FormatAmountText(1234567.891), "1,234,567.89");
  EXPECT_DOUBLE_EQ(ParseAmountValue("1,234.56"), 1234.56);
  EXPECT_EQ(Sql("select f(%f, %.2f)", 0.125, 2.5).text, "select f(0.125, 2.50)");
}

// The server answers in Spanish, and its sentence reaches the box whole
// through the connection's ISO-8859-1.
TEST_F(ServidorTest, ServerErrorsAreSpanishSentences) {
  try {
    ExecRead(Sql("select 1 / 0;"), Echo::None);
    ADD_FAILURE() << "se esperaba un error";
  } catch (const AppError& e) {
    EXPECT_EQ(e.Message(), W("división por cero"));
  }
  ClearResult();
}

class FechasTest : public VentanasMiembrosTest {
 protected:
  // The text box inside a date picker, where a person types.
  static wxTextCtrl* Texto(wxDatePickerCtrl* picker) {
    for (wxWindow* hijo : picker->GetChildren())
      if (auto* combo = dynamic_cast<wxComboCtrl*>(hijo)) return combo->GetTextCtrl();
    return nullptr;
  }
  // Types `fecha` key by key into the picker's box, then leaves it.
  static void Escribe(wxDatePickerCtrl* picker, const char* fecha) {
    wxTextCtrl* t = Texto(picker);
    ASSERT_NE(t, nullptr);
    t->SetFocus();
    t->Clear();
    for (const char* p = fecha; *p; ++p) t->AppendText(wxString(*p));
    wxFocusEvent sale(wxEVT_KILL_FOCUS, t->GetId());
    sale.SetEventObject(t);
    t->GetEventHandler()->ProcessEvent(sale);
    wxTheApp->ProcessPendingEvents();
  }
};

TEST_F(FechasTest, ADateTypedDayFirstIsTheDayTheUserMeant) {
  dlgCliente d(nullptr, -1);
  d.Show();
  d.txtPaterno->SetValue(W("PÉREZ"));
  d.txtMaterno->SetValue(W("LÓPEZ"));
  d.txtNombre->SetValue("JUAN");
  Elige(d.cmbSexo, "0.- MASCULINO");
  Elige(d.cmbEstadoNacimiento, "AGUASCALIENTES");

  Escribe(d.dtpFechaNacimiento, "03/07/1975");
  EXPECT_EQ(d.dtpFechaNacimiento->GetValue().FormatISODate(), "1975-07-03");
  EXPECT_EQ(Texto(d.dtpFechaNacimiento)->GetValue(), "03/07/1975");
  EXPECT_EQ(std::string(d.cliente.fechanacimiento.iso), "1975-07-03");
  EXPECT_EQ(d.txtEdad->GetValue(), Scalar("select fedad('1975-07-03')"));
  Comando(&d, dlgCliente::kIdRFC);
  Comando(&d, dlgCliente::kIdCURP);
  EXPECT_EQ(d.txtRFC->GetValue().Mid(4, 6), "750703") << d.txtRFC->GetValue();
  EXPECT_EQ(d.txtCURP->GetValue().Mid(4, 6), "750703") << d.txtCURP->GetValue();
  EXPECT_EQ(std::string(d.cliente.fechanacimiento.dmy), "03/07/1975");

  // A day past the twelfth stays when the box is left (month first it was
  // no date at all and went back to the previous one).
  Escribe(d.dtpFechaNacimiento, "15/08/1990");
  EXPECT_EQ(d.dtpFechaNacimiento->GetValue().FormatISODate(), "1990-08-15");
  EXPECT_EQ(Texto(d.dtpFechaNacimiento)->GetValue(), "15/08/1990");
  EXPECT_EQ(std::string(d.cliente.fechanacimiento.iso), "1990-08-15");
  d.Hide();
  EXPECT_TRUE(hook.records.empty());
}

}  // namespace
