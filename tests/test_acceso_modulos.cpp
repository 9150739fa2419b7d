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

#include <deque>
#include <functional>
#include <wx/grid.h>
#include <wx/odcombo.h>

#include "cashdesk/dlgcaja.h"
#include "cashdesk/dlgdepositoi.h"
#include "cashdesk/dlgfolio.h"
#include "data/catalogues.h"
#include "data/db.h"
#include "loans/dlgcastiga.h"
#include "loans/dlgestatusprestamo.h"
#include "loans/dlgprestamogrid.h"
#include "printer/printer_recorder.h"
#include "recorders.h"
#include "savings/dlgentradas.h"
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
// What a person does first in a window: the demo member's key typed where
// the window asks for one and looked up, the lists refreshed.
void Trabaja(wxDialog* d);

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
  int profundidad_ = 0;
};

void Trabaja(wxDialog* d) {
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

// A command's script: each window of a kind is driven by the next handler
// given for that kind; any other window is worked as the walk works it and
// closed; every question is answered "Sí" and every box kept.
class Guion : public wxModalDialogHook {
 public:
  Guion() { Register(); }
  ~Guion() override { Unregister(); }

  template <class Ventana>
  void Para(std::function<void(Ventana*)> f) {
    pasos_.push_back({[](wxDialog* d) { return dynamic_cast<Ventana*>(d) != nullptr; },
                      [f](wxDialog* d) { f(dynamic_cast<Ventana*>(d)); }});
  }
  std::vector<std::string> cajas;
  // Every handler given has driven its window.
  bool Completo() const { return pasos_.empty(); }

 protected:
  int Enter(wxDialog* d) override {
    if (auto* caja = dynamic_cast<wxMessageDialogBase*>(d)) {
      cajas.push_back(Utf8(caja->GetTitle() + ": " + caja->GetMessage()));
      return (caja->GetMessageDialogStyle() & wxYES_NO) ? wxID_YES : wxID_OK;
    }
    for (size_t i = 0; i < pasos_.size(); ++i) {
      if (!pasos_[i].es(d)) continue;
      // Taken off first: the handler may open windows of its own.
      const Paso paso = pasos_[i];
      pasos_.erase(pasos_.begin() + static_cast<long>(i));
      d->Layout();
      paso.hace(d);
      wxTheApp->ProcessIdle();
      return wxID_CANCEL;
    }
    Trabaja(d);
    return wxID_CANCEL;
  }
  void Exit(wxDialog*) override {}

 private:
  struct Paso {
    std::function<bool(wxDialog*)> es;
    std::function<void(wxDialog*)> hace;
  };
  std::deque<Paso> pasos_;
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

void Comando(wxWindow* ventana, int id) {
  wxCommandEvent e(wxEVT_MENU, id);
  e.SetEventObject(ventana);
  ventana->GetEventHandler()->ProcessEvent(e);
}

void EligeEnLista(wxOwnerDrawnComboBox* lista, const wxString& texto) {
  const int n = lista->FindString(texto);
  ASSERT_NE(n, wxNOT_FOUND) << Utf8(texto);
  lista->SetSelection(n);
  wxCommandEvent e(wxEVT_COMBOBOX, lista->GetId());
  e.SetInt(n);
  lista->GetEventHandler()->ProcessEvent(e);
}

// The count of one instrument typed into a tabulation grid, and the grid's
// change event.
void Teclea(wxGrid* g, int instrumento, const wxString& texto) {
  for (int r = 0; r < g->GetNumberRows(); ++r) {
    if (g->GetCellValue(r, dlgCaja::kColInstrumento) != wxString::Format("%i", instrumento)) continue;
    g->SetCellValue(r, dlgCaja::kColCantidad, texto);
    wxGridEvent e(g->GetId(), wxEVT_GRID_CELL_CHANGED, g, r, dlgCaja::kColCantidad);
    g->GetEventHandler()->ProcessEvent(e);
    return;
  }
  ADD_FAILURE() << "no hay renglon del instrumento " << instrumento;
}

// A click on the list's row of a loan.
void EligePrestamo(wxGrid* grid, const std::string& id) {
  for (int r = 0; r < grid->GetNumberRows(); ++r) {
    if (Utf8(grid->GetCellValue(r, 0)) != id) continue;
    wxGridEvent e(grid->GetId(), wxEVT_GRID_CELL_LEFT_CLICK, grid, r, 1);
    grid->GetEventHandler()->ProcessEvent(e);
    return;
  }
  ADD_FAILURE() << "la lista no muestra el prestamo " << id;
}

// Each question's command done in its window as a person does it, holding
// the window's module and the question's, and nothing else: the server
// refuses no call, no box says "No tiene acceso", and the command's work is
// done. The cash desk (301): a deposit registered (312), the member's loans
// (309) and savings (310), the folio cancelled (311). The loans list
// (501): a request authorised in "Dictamen" (505), a loan renewed (511),
// one restructured (512) and one written off (518).
TEST_F(AccesoModulosTest, EachQuestionsCommandWorksWithTheWindowsModuleAndItsOwn) {
  // Copies of the demo loan 1, dated today: a request, and three in force
  // with their payment tables.
  auto Copia = [&](bool vigente) {
    const std::string id = Scalar("select iprestamocopiar(1, 'ADM')");
    if (vigente) {
      Exec("update prestamo set estatus = 3, noprestamo = 'PQ-" + id +
           "', fechadispersion = current_date where prestamoid = " + id);
      Exec("select samortizacionregenerar(" + id + ")");
    }
    return id;
  };
  const std::string solicitud = Copia(false), renovable = Copia(true), reestructurable = Copia(true),
                    castigable = Copia(true);
  // A savings account of the demo member that takes deposits.
  Exec("insert into productop(clave, descripcion, clasificacionproductoid, aceptadepositos, aceptaretiros, "
       "autorizacionretiro, tasa, plazodefault) values ('TPQ', 'PRUEBA PREGUNTAS', 1, 1, 1, 0, 2, 0)");
  const std::string socio = Scalar(std::string("select clienteid from cliente where clave = '") + kClaveDemo + "'");
  Scalar("select icontrato(1, 'ADM', 'TPQ', 0, " + socio + ", 'ADM', 0, 0, current_date, current_date, 0, 0, 0, "
         "current_date, 0, 0, 0, 1)");
  {
    ModalRecorder entrada;  // the login only
    frame_ = AbreFrame(entrada);
  }
  ASSERT_TRUE(gConectado);
  std::vector<std::string> rechazos;
  std::string donde;
  auto Escucha = [&] {
    SetRefusalListener([&](const std::string& llamada) { rechazos.push_back(donde + ": " + llamada); });
  };
  RecordingPrinter impresora;  // the receipt's printer dialog: cancelled
  RecordingOpener abridor;
  RecordingChooser elector;
  const int kCaja = 20, kPrestamos = 37;  // the menu's options

  auto Haz = [&](const char* caso, const std::vector<int>& modulos, int opcion,
                 const std::function<void(Guion&)>& prepara) {
    donde = caso;
    SCOPED_TRACE(caso);
    SetRefusalListener(nullptr);
    SoloModulos(modulos);
    Escucha();
    Guion guion;
    prepara(guion);
    Elige(frame_, opcion);
    EXPECT_TRUE(guion.Completo()) << "una ventana del guion no se abrio";
    for (const std::string& c : guion.cajas) EXPECT_EQ(c.find("No tiene acceso"), std::string::npos) << c;
    return guion.cajas;
  };
  auto Socio = [](dlgCaja* caja) {
    caja->txtClave->SetValue(kClaveDemo);
    Comando(caja, dlgCaja::kIdBuscar);
    EXPECT_GT(caja->clienteId, 0);
  };

  const long long folios = Count("from folio where serie = 'TST'");
  const auto registro = Haz("312 F10-Registrar", {301, 312}, kCaja, [&](Guion& g) {
    g.Para<dlgCaja>([&g, &Socio](dlgCaja* caja) {
      Socio(caja);
      g.Para<dlgDepositoi>([](dlgDepositoi* l) { Comando(l, dlgDepositoi::kIdNormal); });
      g.Para<dlgDepositoNormal>([](dlgDepositoNormal* n) {
        int cuenta = wxNOT_FOUND;
        for (unsigned i = 0; i < n->cbContrato->GetCount(); ++i)
          if (n->cbContrato->GetString(i).StartsWith("TPQ ")) cuenta = static_cast<int>(i);
        if (cuenta == wxNOT_FOUND) {
          ADD_FAILURE() << "la cuenta TPQ no esta en la lista";
          return;
        }
        n->cbContrato->SetSelection(cuenta);
        n->txtCantidad->SetValue("100");
        Comando(n, dlgDepositoNormal::kIdGuardar);
      });
      Comando(caja, dlgCaja::kIdDeposito);
      Teclea(caja->gridRecibido, 4, "1");  // one 100.00 note
      EligeEnLista(caja->cbCuenta, dlgCaja::kCaja);
      Comando(caja, dlgCaja::kIdRegistrar);
    });
  });
  EXPECT_NE(std::find(registro.begin(), registro.end(), "Pregunta: Registrar ?"), registro.end());
  ASSERT_EQ(Count("from folio where serie = 'TST'"), folios + 1);
  const std::string folio = Scalar("select max(numero) from folio where serie = 'TST'");

  Haz("309 F8-Ver Prest.", {301, 309}, kCaja, [&](Guion& g) {
    g.Para<dlgCaja>([&Socio](dlgCaja* caja) {
      Socio(caja);
      Comando(caja, dlgCaja::kIdConsultaPrestamos);
    });
  });
  Haz("310 F9-Ver Haberes, Hist. Arrendamiento", {301, 310}, kCaja, [&](Guion& g) {
    g.Para<dlgCaja>([&Socio](dlgCaja* caja) {
      Socio(caja);
      Comando(caja, dlgCaja::kIdConsultaHaberes);
      Comando(caja, dlgCaja::kIdHistArrendamiento);
    });
  });
  Haz("311 F7-Cancelar", {301, 311}, kCaja, [&](Guion& g) {
    g.Para<dlgCaja>([&g, folio](dlgCaja* caja) {
      g.Para<dlgCancelarFolio>([folio](dlgCancelarFolio* c) {
        c->txtFolio->SetValue(wxString::FromUTF8(folio));
        c->txtSerie->SetValue("TST");
        c->txtConcepto->SetValue("PRUEBA DE PERMISOS");
        Comando(c, dlgCancelarFolio::kIdCancelar);
      });
      Comando(caja, dlgCaja::kIdCancelar);
    });
  });
  EXPECT_NE(Scalar("select transaccioncancelacion from folio where serie = 'TST' and numero = " + folio), "0");

  Haz("505 Dictamen", {501, 505}, kPrestamos, [&](Guion& g) {
    g.Para<dlgPrestamoGrid>([&g, solicitud](dlgPrestamoGrid* lista) {
      EligePrestamo(lista->grid, solicitud);
      g.Para<dlgEstatusPrestamo>([](dlgEstatusPrestamo* e) {
        EligeEnLista(e->estatusCombo, "AUTORIZADO");
        Comando(e, dlgEstatusPrestamo::kIdGuardar);
      });
      Comando(lista, dlgPrestamoGrid::kIdDictamen);
    });
  });
  EXPECT_EQ(Scalar("select estatus from prestamo where prestamoid = " + solicitud), "2");
  Haz("511 Renovacion", {501, 511}, kPrestamos, [&](Guion& g) {
    g.Para<dlgPrestamoGrid>([renovable](dlgPrestamoGrid* lista) {
      EligePrestamo(lista->grid, renovable);
      Comando(lista, dlgPrestamoGrid::kIdRenovacion);
    });
  });
  EXPECT_EQ(Count("from prestamo where tipoorigen = 1 and prestamoorigenid = " + renovable), 1);
  Haz("512 Reestructura", {501, 512}, kPrestamos, [&](Guion& g) {
    g.Para<dlgPrestamoGrid>([reestructurable](dlgPrestamoGrid* lista) {
      EligePrestamo(lista->grid, reestructurable);
      Comando(lista, dlgPrestamoGrid::kIdReestructura);
    });
  });
  EXPECT_EQ(Scalar("select estatus from prestamo where prestamoid = " + reestructurable), "9");
  Haz("518 Castigar", {501, 518}, kPrestamos, [&](Guion& g) {
    g.Para<dlgPrestamoGrid>([&g, castigable](dlgPrestamoGrid* lista) {
      EligePrestamo(lista->grid, castigable);
      g.Para<dlgCastiga>([](dlgCastiga* c) { Comando(c, dlgCastiga::kIdGuardar); });
      Comando(lista, dlgPrestamoGrid::kIdCastigar);
    });
  });
  EXPECT_EQ(Scalar("select estatus from prestamo where prestamoid = " + castigable), "6");

  SetRefusalListener(nullptr);
  EXPECT_TRUE(rechazos.empty()) << [&] {
    std::string t;
    for (const std::string& r : rechazos) t += "\n  " + r;
    return t;
  }();
}

}  // namespace
