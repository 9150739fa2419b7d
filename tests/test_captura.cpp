// What the desktop refuses by itself, said in a box: a date typed that does
// not exist (the picker would keep its last day without a word), a number
// box with letters, and a paste longer than its box (the desktop takes none
// of it) or than a multi-line box that cuts it.
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/clipbrd.h>
#include <wx/combo.h>
#include <wx/datectrl.h>
#include <wx/dialog.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include "data/error.h"
#include "members/formulario.h"
#include "recorders.h"

namespace {

using Cajas = std::vector<std::string>;

// Lets the desktop deliver focus changes, pastes and the calls queued after them.
void Procesa() {
  for (int i = 0; i < 20; ++i) {
    wxTheApp->ProcessPendingEvents();
    wxYield();
    wxMilliSleep(5);
  }
}

class CapturaTest : public ::testing::Test {
 protected:
  ModalRecorder hook;
  wxDialog* ventana = nullptr;
  wxDatePickerCtrl* fecha = nullptr;
  wxTextCtrl* numero = nullptr;
  wxTextCtrl* nombre = nullptr;
  wxTextCtrl* notas = nullptr;

  // The fields as the member forms make them.
  void SetUp() override {
    ventana = new wxDialog(nullptr, wxID_ANY, "Captura");
    auto* s = new wxBoxSizer(wxVERTICAL);
    fecha = Fecha14(ventana, wxID_ANY);
    numero = TextoCaptura(ventana, 6, 8);
    nombre = TextoCaptura(ventana, 60, 30);
    notas = TextoCaptura(ventana, 20, 30, wxTE_MULTILINE);
    for (wxWindow* w : std::initializer_list<wxWindow*>{fecha, numero, nombre, notas}) s->Add(w);
    // Not shown: under a display shared by other tests the focus of a shown
    // window comes and goes; the tests send what the desktop would.
    ventana->SetSizerAndFit(s);
    PonFecha(fecha, Fecha(2020, 3, 15));
    Procesa();
  }
  void TearDown() override {
    ventana->Destroy();
    Procesa();
  }
  // Where the date is typed.
  wxComboCtrl* CajaFecha() {
    for (wxWindow* w : fecha->GetChildren())
      if (auto* c = dynamic_cast<wxComboCtrl*>(w)) return c;
    return nullptr;
  }
  void TecleaFecha(const wxString& texto) {
    CajaFecha()->GetTextCtrl()->SetValue(texto);
    Procesa();
  }
  // The person leaves the date's box, as the desktop tells it.
  void SaleDeFecha() {
    wxTextCtrl* t = CajaFecha()->GetTextCtrl();
    wxFocusEvent sale(wxEVT_KILL_FOCUS, t->GetId());
    sale.SetEventObject(t);
    t->GetEventHandler()->ProcessEvent(sale);
    Procesa();
  }
  Cajas Boxes() {
    Cajas b = hook.Boxes();
    hook.records.clear();
    return b;
  }
};

TEST_F(CapturaTest, AnImpossibleDateIsRefusedNotTakenForAnother) {
  ASSERT_NE(CajaFecha(), nullptr);
  const std::string refusal =
      "La fecha \"31/02/2026\" no es una fecha válida (escriba día/mes/año, por ejemplo 28/02/2026); el campo "
      "vuelve a 15/03/2020.";
  // The desktop's picker keeps the day it had while the text shows another.
  TecleaFecha("31/02/2026");
  EXPECT_EQ(fecha->GetValue().FormatISODate(), "2020-03-15");
  // A save reads the field: refused, and the field shows its day again.
  try {
    FechaDe(fecha);
    ADD_FAILURE() << "31/02/2026 was read";
  } catch (const AppError& e) {
    EXPECT_EQ(e.Message().utf8_string(), refusal);
  }
  EXPECT_EQ(CajaFecha()->GetValue(), "15/03/2020");

  // Leaving the field with it: the box says so once the focus has moved.
  TecleaFecha("31/02/2026");
  SaleDeFecha();
  EXPECT_EQ(Boxes(), Cajas({"Error: " + refusal}));
  EXPECT_EQ(CajaFecha()->GetValue(), "15/03/2020");

  // Letters too; a real date reads, and leaving it says nothing.
  TecleaFecha("3O/O1/2026");
  EXPECT_THROW(FechaDe(fecha), AppError);
  TecleaFecha("28/02/2026");
  EXPECT_EQ(std::string(FechaDe(fecha).dmy), "28/02/2026");
  SaleDeFecha();
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(CapturaTest, LettersInANumberBoxAreRefusedNeverZero) {
  numero->ChangeValue("12a");
  try {
    Entero(numero);
    ADD_FAILURE() << "12a was read";
  } catch (const AppError& e) {
    EXPECT_EQ(e.Message().utf8_string(), "El número \"12a\" no es válido: escriba sólo cifras, sin letras, puntos "
                                         "ni comas.");
  }
  numero->ChangeValue(" 12 ");
  EXPECT_EQ(Entero(numero), 12);
  numero->ChangeValue("");
  EXPECT_EQ(Entero(numero), 0);
}

TEST_F(CapturaTest, APasteLongerThanItsBoxIsToldNotDropped) {
  ventana->Show();
  Procesa();
  nombre->ChangeValue("JUAN");
  nombre->SetFocus();
  nombre->SetInsertionPointEnd();
  ASSERT_TRUE(wxTheClipboard->Open());
  wxTheClipboard->SetData(new wxTextDataObject(wxString('A', 5000)));
  wxTheClipboard->Close();
  nombre->Paste();
  Procesa();
  // The desktop takes none of it; the person is told.
  EXPECT_EQ(nombre->GetValue(), "JUAN");
  EXPECT_EQ(Boxes(), Cajas({"Error: El texto pegado (5000 caracteres) excede el máximo de 60 caracteres de este "
                            "campo: no se tomó nada de él."}));
  // A paste that fits goes in without a word.
  ASSERT_TRUE(wxTheClipboard->Open());
  wxTheClipboard->SetData(new wxTextDataObject(" PEREZ"));
  wxTheClipboard->Close();
  nombre->Paste();
  Procesa();
  EXPECT_EQ(nombre->GetValue(), "JUAN PEREZ");
  EXPECT_TRUE(Boxes().empty());

  // A multi-line box keeps the first characters and says so.
  notas->SetFocus();
  notas->SetValue(wxString('B', 50));
  Procesa();
  EXPECT_EQ(notas->GetValue(), wxString('B', 20));
  EXPECT_EQ(Boxes(), Cajas({"Error: El texto (50 caracteres) excede el máximo de 20 caracteres de este campo: se "
                            "conservan sólo los primeros 20."}));
}

}  // namespace
