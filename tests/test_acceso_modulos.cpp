// Each module of the menu, held alone, still does its work. A user holding
// that one module logs in, opens every window its menu options open, and
// does there what a person does first: the key of the demo member typed
// where a window asks for one and looked up, and the lists and reports
// refreshed. The server must refuse none of those calls (SQLSTATE 42501),
// and no box may say "No tiene acceso". A user holding no module opens no
// window at all.
//
// The server checks every function for the modules of the windows that
// reach it and no others (scripts/permisos holds db/ to the sources); this
// walks the windows themselves, as the users do, over the demo data, so a
// check narrowed too far shows up here even where the sources fooled the
// script.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>
#include <wx/app.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

#include "data/catalogues.h"
#include "data/db.h"
#include "recorders.h"
#include "shell/login.h"
#include "shell/menu.h"
#include "shell/session.h"
#include "shell/topframe.h"
#include "shell_fixture.h"

namespace {

const char* const kClaveDemo = "SJ000100";

std::string Utf8(const wxString& s) { return s.utf8_string(); }

// Every window below a dialog, depth first.
void Todas(wxWindow* w, std::vector<wxWindow*>& out) {
  for (wxWindow* h : w->GetChildren()) {
    if (h->IsTopLevel()) continue;
    out.push_back(h);
    Todas(h, out);
  }
}

// A box where the window asks for a member's key: an editable text box,
// empty or holding the branch's prefix, whose label, the nearest one to its left on its row, says "Clave",
// "Cliente" or "Socio".
std::vector<wxTextCtrl*> CajasDeClave(wxWindow* ventana) {
  std::vector<wxWindow*> todas;
  Todas(ventana, todas);
  std::vector<wxTextCtrl*> cajas;
  for (wxWindow* w : todas) {
    auto* caja = dynamic_cast<wxTextCtrl*>(w);
    // Empty, or holding only the branch's prefix of the keys ("SJ").
    if (!caja || !caja->IsEditable() || !caja->IsEnabled() || caja->GetValue().length() > 3 ||
        !caja->GetValue().IsWord() || (caja->GetWindowStyle() & wxTE_MULTILINE))
      continue;
    const wxRect r = caja->GetRect();
    const wxStaticText* etiqueta = nullptr;
    for (wxWindow* h : caja->GetParent()->GetChildren()) {
      auto* t = dynamic_cast<wxStaticText*>(h);
      if (!t) continue;
      const wxRect e = t->GetRect();
      const int centro = e.y + e.height / 2;
      if (e.GetRight() > r.x || centro < r.y || centro > r.GetBottom()) continue;
      if (!etiqueta || e.GetRight() > etiqueta->GetRect().GetRight()) etiqueta = t;
    }
    if (!etiqueta) continue;
    const wxString texto = etiqueta->GetLabel().Upper();
    if (texto.Contains("CLAVE") || texto.Contains("CLIENTE") || texto.Contains("SOCIO")) cajas.push_back(caja);
  }
  return cajas;
}

// The tools of a window whose label or help says one of the words.
std::vector<std::pair<wxToolBar*, int>> Herramientas(wxWindow* ventana, std::initializer_list<const char*> palabras) {
  std::vector<wxWindow*> todas;
  Todas(ventana, todas);
  std::vector<std::pair<wxToolBar*, int>> res;
  for (wxWindow* w : todas) {
    auto* barra = dynamic_cast<wxToolBar*>(w);
    if (!barra) continue;
    for (size_t i = 0; i < barra->GetToolsCount(); ++i) {
      const wxToolBarToolBase* t = barra->GetToolByPos(static_cast<int>(i));
      if (!t || t->IsSeparator() || !t->IsEnabled()) continue;
      const wxString texto = (t->GetLabel() + " " + t->GetShortHelp()).Upper();
      for (const char* p : palabras)
        if (texto.Contains(wxString::FromUTF8(p))) {
          res.emplace_back(barra, t->GetId());
          break;
        }
    }
  }
  return res;
}

void Pulsa(wxToolBar* barra, int id) {
  wxCommandEvent e(wxEVT_TOOL, id);
  e.SetEventObject(barra);
  barra->ProcessWindowEvent(e);
}

// Answers every modal window of the walk. The window an option opens is
// worked (key, search, refresh); the windows it opens in turn are closed at
// once; a question is answered "No", so that nothing is written; every box
// is kept for the checks.
class Recorrido : public wxModalDialogHook {
 public:
  Recorrido() { Register(); }
  ~Recorrido() override { Unregister(); }

  std::vector<std::string> cajas;  // "title: message" of every box
  int ventanas = 0;                // the options' windows opened

 protected:
  int Enter(wxDialog* d) override {
    if (auto* caja = dynamic_cast<wxMessageDialogBase*>(d)) {
      cajas.push_back(Utf8(caja->GetTitle() + ": " + caja->GetMessage()));
      return (caja->GetMessageDialogStyle() & wxYES_NO) ? wxID_NO : wxID_OK;
    }
    if (profundidad_ > 0) return wxID_CANCEL;
    ++ventanas;
    ++profundidad_;
    Trabaja(d);
    --profundidad_;
    return wxID_CANCEL;
  }
  void Exit(wxDialog*) override {}

 private:
  static void Trabaja(wxDialog* d) {
    // Not shown: its sizers place the boxes and labels now.
    d->Layout();
    bool clave = false;
    for (wxTextCtrl* caja : CajasDeClave(d)) {
      caja->ChangeValue(kClaveDemo);
      clave = true;
    }
    if (clave)
      for (auto [barra, id] : Herramientas(d, {"BUSCAR"})) Pulsa(barra, id);
    for (auto [barra, id] : Herramientas(d, {"ACTUALIZAR"})) Pulsa(barra, id);
    wxTheApp->ProcessIdle();
  }
  int profundidad_ = 0;
};

class AccesoModulosTest : public ShellTest {
 protected:
  void TearDown() override {
    SetRefusalListener(nullptr);
    CierraFrame(frame_);
    ShellTest::TearDown();
  }
  // The user holds these modules, and nothing else, from its next call on;
  // the frame's catalogues are loaded again as a new login loads them.
  void SoloModulos(const std::vector<int>& modulos) {
    Exec("DELETE FROM permisomodulo WHERE serie = 'TST'");
    for (int m : modulos) Permiso(m, 1);
    LoadCatalogues();
  }
  static void Elige(TopFrame* frame, int id) {
    wxCommandEvent e(wxEVT_MENU, id);
    e.SetEventObject(frame);
    frame->ProcessWindowEvent(e);
    wxTheApp->ProcessIdle();
  }
  TopFrame* frame_ = nullptr;
};

// The menu's gated options by module, in menu order.
std::map<int, std::vector<const OpcionMenu*>> OpcionesPorModulo() {
  std::map<int, std::vector<const OpcionMenu*>> res;
  for (size_t i = 0; i < kNumOpcionesMenu; ++i) {
    const OpcionMenu& o = kOpcionesMenu[i];
    if (o.modulo > 0 && (o.tipo == TipoOpcion::Ventana || o.tipo == TipoOpcion::SinMenu))
      res[o.modulo].push_back(&o);
  }
  return res;
}

TEST_F(AccesoModulosTest, EachModuleAloneWorksInEveryWindowItOpensAndNoModuleOpensNone) {
  {
    ModalRecorder entrada;  // the login only
    frame_ = AbreFrame(entrada);
  }
  ASSERT_TRUE(gConectado);
  const auto porModulo = OpcionesPorModulo();
  ASSERT_GT(porModulo.size(), 100u);

  std::vector<std::string> rechazos;
  std::string donde;
  SetRefusalListener([&](const std::string& llamada) { rechazos.push_back(donde + ": " + llamada); });
  RecordingOpener abridor;
  RecordingChooser elector;

  int abiertas = 0;
  for (const auto& [modulo, opciones] : porModulo) {
    SetRefusalListener(nullptr);  // a catalogue refused at login stays empty without a word
    SoloModulos({modulo});
    SetRefusalListener([&](const std::string& llamada) { rechazos.push_back(donde + ": " + llamada); });
    for (const OpcionMenu* o : opciones) {
      donde = "modulo " + std::to_string(modulo) + ", " + o->texto + " (" + o->ventana + ")";
      SCOPED_TRACE(donde);
      Recorrido recorrido;
      Elige(frame_, o->id);
      EXPECT_GE(recorrido.ventanas, 1) << "no abrio su ventana";
      abiertas += recorrido.ventanas > 0;
      for (const std::string& c : recorrido.cajas)
        EXPECT_EQ(c.find("No tiene acceso"), std::string::npos) << c;
    }
  }
  SetRefusalListener(nullptr);
  EXPECT_TRUE(rechazos.empty()) << [&] {
    std::string t;
    for (const std::string& r : rechazos) t += "\n  " + r;
    return t;
  }();
  EXPECT_GT(abiertas, 140);

  // Without any module: every gated option says so and opens nothing.
  SoloModulos({});
  for (const auto& [modulo, opciones] : porModulo)
    for (const OpcionMenu* o : opciones) {
      SCOPED_TRACE(std::to_string(o->id) + " " + o->texto);
      Recorrido recorrido;
      Elige(frame_, o->id);
      EXPECT_EQ(recorrido.ventanas, 0);
      EXPECT_EQ(recorrido.cajas, std::vector<std::string>{"Error: No tiene acceso a la opción !!!"});
    }
}

}  // namespace
