// Dialogs show their titles whole: a small box or dialog is widened, when
// the desktop shows it, to the width its title needs on a plain window
// manager's bar.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <wx/dialog.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include "shell/titulos.h"

namespace {

template <class F>
F Llamada(const char* nombre) {
  return reinterpret_cast<F>(dlsym(RTLD_DEFAULT, nombre));
}

void Procesa() {
  for (int i = 0; i < 20; ++i) {
    wxYield();
    wxMilliSleep(10);
  }
}

class TitulosTest : public ::testing::Test {
 protected:
  void SetUp() override { InstalaAnchoDeTitulos(); }
};

// A print dialog with two tools and three boxes was narrower than
// "Impresión de folio"; a dialog already wider keeps its width.
TEST_F(TitulosTest, ADialogIsAsWideAsItsTitle) {
  const wxString titulo = wxString::FromUTF8("Impresión de folio");
  wxDialog chico(nullptr, wxID_ANY, titulo);
  auto* s = new wxBoxSizer(wxVERTICAL);
  s->Add(new wxStaticText(&chico, wxID_ANY, "21"));
  chico.SetSizerAndFit(s);
  ASSERT_LT(chico.GetSize().x, AnchoParaTitulo(titulo));
  chico.Show();
  Procesa();
  EXPECT_GE(chico.GetSize().x, AnchoParaTitulo(titulo));

  wxDialog ancho(nullptr, wxID_ANY, "Folio", wxDefaultPosition, wxSize(700, 200));
  ancho.Show();
  Procesa();
  EXPECT_EQ(ancho.GetSize().x, 700);
}

// The message boxes are the desktop's own: "Información" over "Registro
// Exitoso" was cut to "Infor...ción".
TEST_F(TitulosTest, AMessageBoxIsAsWideAsItsTitle) {
  using Nuevo = void* (*)(void*, int, int, int, const char*, ...);
  using PonTitulo = void (*)(void*, const char*);
  using Widget = void (*)(void*);
  using Tamano = void (*)(void*, int*, int*);
  auto nuevo = Llamada<Nuevo>("gtk_message_dialog_new");
  auto ponTitulo = Llamada<PonTitulo>("gtk_window_set_title");
  auto muestra = Llamada<Widget>("gtk_widget_show");
  auto destruye = Llamada<Widget>("gtk_widget_destroy");
  auto tamano = Llamada<Tamano>("gtk_window_get_size");
  ASSERT_TRUE(nuevo && ponTitulo && muestra && destruye && tamano);
  const char* textos[][2] = {{"Información", "Registro Exitoso"},
                             {"Pregunta", "Registrar ?"},
                             {"Cancelación del movimiento bancario", "Cancelar el Movimiento ?"}};
  for (const auto& t : textos) {
    SCOPED_TRACE(t[0]);
    void* caja = nuevo(nullptr, 0, 0, 1, "%s", t[1]);  // info box with an OK button
    ponTitulo(caja, t[0]);
    muestra(caja);
    Procesa();
    int ancho = 0, alto = 0;
    tamano(caja, &ancho, &alto);
    EXPECT_GE(ancho, AnchoParaTitulo(wxString::FromUTF8(t[0])));
    destruye(caja);
  }
}

}  // namespace
