// What reaches what in the sixteen prevention dialogs: each function key
// through the dialog's accelerator table, each tool command, list choice,
// date change, grid click and Enter, sent as a person sends it, and what it
// did: the help page shown, the call the server received, the trace line,
// the box, the window opened, the file handed to the desktop, the row kept.
// One table describes them all; the details of each command (what a save
// writes, what a file holds) are the dialogs' own tests'.
#include <gtest/gtest.h>

#include <wx/accel.h>
#include <wx/datectrl.h>
#include <wx/filefn.h>
#include <wx/grid.h>
#include <wx/html/helpctrl.h>
#include <wx/odcombo.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "../enlaces_fixture.h"
#include "data/catalogues.h"
#include "prevention/alertas_grid.h"
#include "prevention/analisis_alertas.h"
#include "prevention/catalogos_pld.h"
#include "prevention/clientes_pld.h"
#include "prevention/conoce_cliente.h"
#include "prevention/cursos_pld.h"
#include "prevention/listas_pld.h"
#include "prevention/monitoreo_pld.h"
#include "prevention/parametros_prevencion.h"
#include "prevention/preocupantes.h"
#include "shell/help.h"

namespace {

// How the event reaches the dialog.
enum class Via {
  Tecla,        // the key's command in the accelerator table, then that command
  Comando,      // a tool's command
  Lista,        // a combo box's choice (its first entry, or `entrada`)
  Fecha,        // a date picker's change to 15/03/2024
  Clic,         // left click on a cell of row 2
  DobleClic,    // left double click on a cell of row 2
  ClicDerecho,  // right click on a cell
  Titulo,       // left click on a column title
  Enter,        // Enter while the dialog has the focus
};

enum class Efecto {
  Ayuda,       // the help book shows section `n`
  Llamada,     // a call holding `texto` reached the server
  Traza,       // `texto` was written to standard output
  SoloTraza,   // exactly the line `texto`, no call, the table untouched
  Caja,        // a box "title: message" equal to `texto`
  Abre,        // a window titled `texto` was opened
  Archivo,     // the file `texto` of the working folder was handed to the desktop
  Fila,        // the row `n` is kept and the event goes on to the grid
  Sigue,       // the event goes on to the grid's own handling, nothing else
  Revisa,      // `revisa` holds on the dialog
};

struct Caso {
  const char* ventana;
  Via via;
  int id;  // key code (Tecla), command, control id; unused for grid events
  int comando;  // Tecla: the command the key sends
  Efecto efecto;
  std::string texto;
  int n = 0;
  std::function<bool(wxDialog*)> revisa = nullptr;
  int entrada = 0;  // Lista: the entry chosen
};

constexpr int kFila = 2;

wxGrid* GridDe(wxDialog* d) {
  if (auto* f = dynamic_cast<ReportFrame*>(d)) return f->grid;
  if (auto* g = dynamic_cast<dlgIPreocupanteGrid*>(d)) return g->grid;
  return nullptr;
}

int FilaDe(wxDialog* d) {
  if (auto* f = dynamic_cast<ReportFrame*>(d)) return f->filaSeleccionada;
  if (auto* g = dynamic_cast<dlgIPreocupanteGrid*>(d)) return g->filaSeleccionada;
  return -100;
}

const char* NombreTecla(int codigo) {
  switch (codigo) {
    case WXK_F1: return "F1";
    case WXK_F2: return "F2";
    case WXK_F3: return "F3";
    default: return "F10";
  }
}

class EventosPldTest : public EnlacesTest {
 protected:
  // Each dialog as the menu or its list opens it; the edit dialogs are
  // given what makes their save reach its first check.
  std::map<std::string, std::function<wxDialog*()>> Ventanas() {
    return {
        {"dlgAlertaPLD",
         [] {
           auto* d = new dlgAlertaPLD(nullptr, -1);
           d->chkIncluir->SetValue(true);
           return d;
         }},
        {"dlgAnalisisAlertas", [] { return new dlgAnalisisAlertas(nullptr); }},
        {"dlgClientePLD", [] { return new dlgClientePLD(nullptr, 0); }},
        {"dlgCursoPLD", [] { return new dlgCursoPLD(nullptr, -1); }},
        {"dlgAlertasGrid", [] { return new dlgAlertasGrid(nullptr); }},
        {"dlgCatalogosPLD", [] { return new dlgCatalogosPLD(nullptr); }},
        {"dlgClientePLDGrid", [] { return new dlgClientePLDGrid(nullptr); }},
        {"dlgCursoPLDGrid", [] { return new dlgCursoPLDGrid(nullptr); }},
        {"dlgIPreocupanteGrid", [] { return new dlgIPreocupanteGrid(nullptr); }},
        {"dlgMonitoreoPLDGrid", [] { return new dlgMonitoreoPLDGrid(nullptr); }},
        {"dlgIPreocupante", [] { return new dlgIPreocupante(nullptr); }},
        {"dlgListaPLD",
         [] {
           auto* d = new dlgListaPLD(nullptr, -1);
           d->txtNombre->ChangeValue("JUAN");
           return d;
         }},
        {"dlgMatrizCliente", [] { return new dlgMatrizCliente(nullptr, 0); }},
        {"dlgParametrosPrevencion",
         [] {
           auto* d = new dlgParametrosPrevencion(nullptr);
           d->txtClaveOrganoSupervisor->ChangeValue("");
           d->txtNombreAgente->ChangeValue("OTRO AGENTE");
           if (d->txtMontoUSD->GetValue().empty()) d->txtMontoUSD->ChangeValue("0.00");
           if (d->txtAbonosPeriodo->GetValue().empty()) d->txtAbonosPeriodo->ChangeValue("0");
           return d;
         }},
        {"dlgPersonasExpuestas", [] { return new dlgPersonasExpuestas(nullptr); }},
        {"dlgRClientesPLD", [] { return new dlgRClientesPLD(nullptr); }},
    };
  }

  // Sends the case's event; true when the event went on (skipped, or no
  // handler took it).
  bool Envia(wxDialog* d, const Caso& c) {
    wxGrid* grid = GridDe(d);
    auto rejilla = [&](wxEventType tipo, int fila) {
      EXPECT_NE(grid, nullptr);
      if (!grid) return false;
      wxGridEvent e(grid->GetId(), tipo, grid, fila, fila < 0 ? -1 : 1);
      const bool tomado = grid->GetEventHandler()->ProcessEvent(e);
      return !tomado || e.GetSkipped();
    };
    switch (c.via) {
      case Via::Tecla:
        EXPECT_EQ(Tecla(d, c.id), c.comando) << NombreTecla(c.id);
        Comando(d, c.comando);
        return false;
      case Via::Comando:
        Comando(d, c.id);
        return false;
      case Via::Lista: {
        auto* lista = dynamic_cast<wxOwnerDrawnComboBox*>(d->FindWindow(c.id));
        EXPECT_NE(lista, nullptr) << c.id;
        if (lista) EligeN(lista, c.entrada);
        return false;
      }
      case Via::Fecha: {
        auto* picker = dynamic_cast<wxDatePickerCtrl*>(d->FindWindow(c.id));
        EXPECT_NE(picker, nullptr) << c.id;
        if (picker) CambiaFecha(picker, 2024, 3, 15);
        return false;
      }
      case Via::Clic:
        return rejilla(wxEVT_GRID_CELL_LEFT_CLICK, kFila);
      case Via::DobleClic:
        return rejilla(wxEVT_GRID_CELL_LEFT_DCLICK, kFila);
      case Via::ClicDerecho:
        return rejilla(wxEVT_GRID_CELL_RIGHT_CLICK, kFila);
      case Via::Titulo:
        return rejilla(wxEVT_GRID_LABEL_LEFT_CLICK, -1);
      case Via::Enter: {
        wxKeyEvent enter(wxEVT_CHAR_HOOK);
        enter.m_keyCode = WXK_RETURN;
        enter.SetEventObject(d);
        d->GetEventHandler()->ProcessEvent(enter);
        return enter.GetSkipped();
      }
    }
    return false;
  }
};

bool Contiene(const std::vector<std::string>& lineas, const std::string& parte) {
  for (const std::string& l : lineas)
    if (l.find(parte) != std::string::npos) return true;
  return false;
}

TEST_F(EventosPldTest, EveryKeyToolListDateAndGridEventOfTheSixteenDialogsReachesItsCommand) {
  const std::string seleccione = "Error: Seleccione el registro a Editar";
  const int nivel = gNivelesRiesgo.begin()->first;
  auto cursoTipo = [](wxDialog* d) {
    auto* c = static_cast<dlgCursoPLD*>(d);
    return c->curso.tipo == 1 && c->curso.modified;
  };
  auto cursoInicio = [](wxDialog* d) {
    return std::string(static_cast<dlgCursoPLD*>(d)->curso.fechainicio.iso) == "2024-03-15";
  };
  auto cursoFin = [](wxDialog* d) {
    return std::string(static_cast<dlgCursoPLD*>(d)->curso.fechafin.iso) == "2024-03-15";
  };
  auto notaFecha = [](wxDialog* d) {
    return std::string(static_cast<dlgIPreocupante*>(d)->registro.fecha.iso) == "2024-03-15";
  };
  auto nivelElegido = [nivel](wxDialog* d) {
    auto* c = static_cast<dlgClientePLD*>(d);
    return c->registro.nivelriesgoid == nivel && c->registro.modified;
  };
  using V = Via;
  using E = Efecto;
  const std::vector<Caso> casos = {
      // dlgAlertaPLD
      {"dlgAlertaPLD", V::Tecla, WXK_F10, 10005, E::Caja, "Error: No existe la alerta"},
      {"dlgAlertaPLD", V::Tecla, WXK_F1, 10007, E::Ayuda, "", 41},
      // dlgAnalisisAlertas
      {"dlgAnalisisAlertas", V::Comando, 10005, 0, E::Archivo, "analisisalertas.pdf"},
      {"dlgAnalisisAlertas", V::Comando, 10006, 0, E::Archivo, "analisisalertas.csv"},
      {"dlgAnalisisAlertas", V::Tecla, WXK_F2, 10007, E::Llamada, "from sanalisisalertas("},
      {"dlgAnalisisAlertas", V::Tecla, WXK_F2, 10007, E::Traza, "Actualizando datos"},
      {"dlgAnalisisAlertas", V::Titulo, 0, 0, E::Sigue, ""},
      {"dlgAnalisisAlertas", V::Clic, 0, 0, E::Fila, "", kFila},
      {"dlgAnalisisAlertas", V::ClicDerecho, 0, 0, E::Sigue, ""},
      {"dlgAnalisisAlertas", V::Enter, 0, 0, E::Traza, "return presionado"},
      {"dlgAnalisisAlertas", V::Lista, 10008, 0, E::SoloTraza, "Sucursal"},
      {"dlgAnalisisAlertas", V::Tecla, WXK_F1, 10011, E::Ayuda, "", 261},
      // dlgClientePLD
      {"dlgClientePLD", V::Tecla, WXK_F10, 10006, E::Caja, "Error: No ha especificado la clave"},
      {"dlgClientePLD", V::Tecla, WXK_F1, 10009, E::Ayuda, "", 52},
      {"dlgClientePLD", V::Lista, 10007, 0, E::Traza, "Nivel Riesgo " + std::to_string(nivel)},
      {"dlgClientePLD", V::Lista, 10007, 0, E::Revisa, "", 0, nivelElegido},
      {"dlgClientePLD", V::Tecla, WXK_F3, 10008, E::Abre, "Busqueda"},
      // dlgCursoPLD
      {"dlgCursoPLD", V::Tecla, WXK_F10, 10006, E::Caja, "Error: No ha especificado el Tipo"},
      {"dlgCursoPLD", V::Tecla, WXK_F1, 10010, E::Ayuda, "", 52},
      {"dlgCursoPLD", V::Lista, 10009, 0, E::Revisa, "", 0, cursoTipo, 1},
      {"dlgCursoPLD", V::Fecha, 10007, 0, E::Revisa, "", 0, cursoInicio},
      {"dlgCursoPLD", V::Fecha, 10008, 0, E::Revisa, "", 0, cursoFin},
      // dlgAlertasGrid
      {"dlgAlertasGrid", V::Tecla, WXK_F2, 0, E::Llamada, "from salertaspld("},
      {"dlgAlertasGrid", V::Titulo, 0, 0, E::Sigue, ""},
      {"dlgAlertasGrid", V::Clic, 0, 0, E::Fila, "", kFila},
      {"dlgAlertasGrid", V::ClicDerecho, 0, 0, E::Sigue, ""},
      {"dlgAlertasGrid", V::Enter, 0, 0, E::Traza, "return presionado"},
      {"dlgAlertasGrid", V::Tecla, WXK_F1, 3, E::Ayuda, "", 21},
      // dlgCatalogosPLD (its five tools: CatalogosPldTest)
      {"dlgCatalogosPLD", V::Titulo, 0, 0, E::Sigue, ""},
      {"dlgCatalogosPLD", V::Clic, 0, 0, E::Fila, "", kFila},
      {"dlgCatalogosPLD", V::ClicDerecho, 0, 0, E::Sigue, ""},
      {"dlgCatalogosPLD", V::Enter, 0, 0, E::Traza, "return presionado"},
      {"dlgCatalogosPLD", V::Tecla, WXK_F1, 6, E::Ayuda, "", 21},
      // dlgClientePLDGrid (search by key and the PDF: ConoceClienteTest)
      {"dlgClientePLDGrid", V::Tecla, WXK_F3, 0, E::Abre, "Busqueda"},
      {"dlgClientePLDGrid", V::Comando, 3, 0, E::Caja, seleccione},
      {"dlgClientePLDGrid", V::Comando, 9, 0, E::Caja, seleccione},
      {"dlgClientePLDGrid", V::Tecla, WXK_F2, 1, E::Llamada, "from sclientepldgrid("},
      {"dlgClientePLDGrid", V::Titulo, 0, 0, E::Sigue, ""},
      {"dlgClientePLDGrid", V::Clic, 0, 0, E::Fila, "", kFila},
      {"dlgClientePLDGrid", V::ClicDerecho, 0, 0, E::Sigue, ""},
      {"dlgClientePLDGrid", V::DobleClic, 0, 0, E::Caja, seleccione},
      {"dlgClientePLDGrid", V::Enter, 0, 0, E::Traza, "return presionado"},
      {"dlgClientePLDGrid", V::Tecla, WXK_F1, 6, E::Ayuda, "", 21},
      // dlgCursoPLDGrid (new, edit and the layout: VentanasCursosTest)
      {"dlgCursoPLDGrid", V::Tecla, WXK_F2, 2, E::Llamada, "from scursopldgrid("},
      {"dlgCursoPLDGrid", V::Tecla, WXK_F1, 7, E::Ayuda, "", 52},
      {"dlgCursoPLDGrid", V::Titulo, 0, 0, E::Sigue, ""},
      {"dlgCursoPLDGrid", V::Clic, 0, 0, E::Fila, "", kFila},
      {"dlgCursoPLDGrid", V::DobleClic, 0, 0, E::Traza, "Editar"},
      {"dlgCursoPLDGrid", V::DobleClic, 0, 0, E::Caja, seleccione},
      {"dlgCursoPLDGrid", V::ClicDerecho, 0, 0, E::Sigue, ""},
      {"dlgCursoPLDGrid", V::Enter, 0, 0, E::Traza, "return presionado"},
      // dlgIPreocupanteGrid
      {"dlgIPreocupanteGrid", V::Comando, 0, 0, E::Abre, "Interna preocupante"},
      {"dlgIPreocupanteGrid", V::Comando, 0, 0, E::Llamada, "select * from sipreocupantegrid();"},
      {"dlgIPreocupanteGrid", V::Tecla, WXK_F1, 2, E::Ayuda, "", 41},
      {"dlgIPreocupanteGrid", V::Titulo, 0, 0, E::Sigue, ""},
      {"dlgIPreocupanteGrid", V::Clic, 0, 0, E::Fila, "", kFila},
      {"dlgIPreocupanteGrid", V::ClicDerecho, 0, 0, E::Sigue, ""},
      {"dlgIPreocupanteGrid", V::DobleClic, 0, 0, E::Fila, "", kFila},
      {"dlgIPreocupanteGrid", V::Enter, 0, 0, E::Traza, "return presionado"},
      // dlgMonitoreoPLDGrid (the double click on an alert: VentanaMonitoreoTest)
      {"dlgMonitoreoPLDGrid", V::Comando, 1, 0, E::Caja, seleccione},
      {"dlgMonitoreoPLDGrid", V::Tecla, WXK_F2, 0, E::Llamada, "from smonitoreopld("},
      {"dlgMonitoreoPLDGrid", V::Titulo, 0, 0, E::Sigue, ""},
      {"dlgMonitoreoPLDGrid", V::Clic, 0, 0, E::Fila, "", kFila},
      {"dlgMonitoreoPLDGrid", V::ClicDerecho, 0, 0, E::Sigue, ""},
      {"dlgMonitoreoPLDGrid", V::Enter, 0, 0, E::Traza, "return presionado"},
      {"dlgMonitoreoPLDGrid", V::Tecla, WXK_F1, 4, E::Ayuda, "", 21},
      {"dlgMonitoreoPLDGrid", V::Comando, 7, 0, E::Archivo, "rmonitoreo.pdf"},
      {"dlgMonitoreoPLDGrid", V::Comando, 8, 0, E::Archivo, "rmonitoreo.csv"},
      // dlgIPreocupante
      {"dlgIPreocupante", V::Tecla, WXK_F10, 10005, E::Caja, "Error: No ha especificado el Concepto"},
      {"dlgIPreocupante", V::Tecla, WXK_F1, 10009, E::Ayuda, "", 41},
      {"dlgIPreocupante", V::Fecha, 10008, 0, E::Revisa, "", 0, notaFecha},
      // dlgListaPLD: its tool only, no key
      {"dlgListaPLD", V::Comando, 10006, 0, E::Caja, "Error: No ha especificado el tipo de lista"},
      // dlgMatrizCliente: its tools only, no key
      {"dlgMatrizCliente", V::Comando, 3, 0, E::Llamada, "SELECT * FROM fmatrizclientexml(0);"},
      {"dlgMatrizCliente", V::Comando, 2, 0, E::Archivo, "matrizcliente.csv"},
      {"dlgMatrizCliente", V::Titulo, 0, 0, E::Sigue, ""},
      {"dlgMatrizCliente", V::Clic, 0, 0, E::Sigue, ""},
      {"dlgMatrizCliente", V::ClicDerecho, 0, 0, E::Sigue, ""},
      // dlgParametrosPrevencion
      {"dlgParametrosPrevencion", V::Tecla, WXK_F10, 10007, E::Caja,
       "Error: No ha especificado la clave del organismo"},
      {"dlgParametrosPrevencion", V::Tecla, WXK_F1, 10006, E::Ayuda, "", 12},
      // dlgPersonasExpuestas (delete and the PDF: VentanasPrevencionTest)
      {"dlgPersonasExpuestas", V::Tecla, WXK_F2, 10005, E::Llamada, "from spersonasexpuestas("},
      {"dlgPersonasExpuestas", V::Tecla, WXK_F2, 10005, E::Traza, "Actualizando datos"},
      {"dlgPersonasExpuestas", V::Comando, 10006, 0, E::Abre, "Lista PLD Persona"},
      {"dlgPersonasExpuestas", V::Comando, 10006, 0, E::Traza, "Agregando persona"},
      {"dlgPersonasExpuestas", V::Comando, 10007, 0, E::Caja, seleccione},
      {"dlgPersonasExpuestas", V::Titulo, 0, 0, E::Sigue, ""},
      {"dlgPersonasExpuestas", V::Clic, 0, 0, E::Fila, "", kFila},
      {"dlgPersonasExpuestas", V::ClicDerecho, 0, 0, E::Sigue, ""},
      {"dlgPersonasExpuestas", V::DobleClic, 0, 0, E::Traza, "Editando persona"},
      {"dlgPersonasExpuestas", V::DobleClic, 0, 0, E::Caja, seleccione},
      {"dlgPersonasExpuestas", V::Enter, 0, 0, E::Traza, "return presionado"},
      {"dlgPersonasExpuestas", V::Tecla, WXK_F1, 10010, E::Ayuda, "", 261},
      // dlgRClientesPLD (the CSV: ClientesPLDTest)
      {"dlgRClientesPLD", V::Tecla, WXK_F2, 10007, E::Llamada, "from rclientespld("},
      {"dlgRClientesPLD", V::Titulo, 0, 0, E::Sigue, ""},
      {"dlgRClientesPLD", V::Clic, 0, 0, E::Fila, "", kFila},
      {"dlgRClientesPLD", V::ClicDerecho, 0, 0, E::Sigue, ""},
      {"dlgRClientesPLD", V::Enter, 0, 0, E::Traza, "return presionado"},
      {"dlgRClientesPLD", V::Lista, 10008, 0, E::SoloTraza, "Sucursal"},
      {"dlgRClientesPLD", V::Lista, 10009, 0, E::SoloTraza, "AltasBajas"},
      {"dlgRClientesPLD", V::Lista, 10011, 0, E::SoloTraza, "Promotores"},
      {"dlgRClientesPLD", V::Lista, 10012, 0, E::SoloTraza, "Sexo"},
      {"dlgRClientesPLD", V::Lista, 10010, 0, E::SoloTraza, "Tipo"},
      {"dlgRClientesPLD", V::Tecla, WXK_F1, 10015, E::Ayuda, "", 261},
  };

  const auto ventanas = Ventanas();
  // Every dialog's keys are those of its rows: any other function key
  // sends nothing (dlgListaPLD and dlgMatrizCliente have none at all).
  std::map<std::string, std::map<int, int>> teclas;
  for (const auto& [nombre, abre] : ventanas) teclas[nombre];
  for (const Caso& c : casos) {
    ASSERT_EQ(ventanas.count(c.ventana), 1u) << c.ventana;
    if (c.via == Via::Tecla) teclas[c.ventana][c.id] = c.comando;
  }
  ASSERT_EQ(teclas.size(), 16u);
  for (const auto& [nombre, suyas] : teclas) {
    SCOPED_TRACE(nombre);
    std::unique_ptr<wxDialog> d(ventanas.at(nombre)());
    for (int codigo : {WXK_F1, WXK_F2, WXK_F3, WXK_F10}) {
      const auto it = suyas.find(codigo);
      EXPECT_EQ(Tecla(d.get(), codigo), it == suyas.end() ? -1 : it->second) << NombreTecla(codigo);
    }
  }

  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.ventana) + " " + std::to_string(static_cast<int>(c.via)) + " " +
                 std::to_string(c.id) + " " + c.texto);
    std::unique_ptr<wxDialog> d(ventanas.at(c.ventana)());
    wxGrid* grid = GridDe(d.get());
    const int filas = grid ? grid->GetNumberRows() : 0;
    if (gAyuda->GetFrame()) gAyuda->Display(wxString("inicio.html"));
    hook.records.clear();
    opener.opened.clear();
    log.Clear();

    const bool sigue = Envia(d.get(), c);

    switch (c.efecto) {
      case Efecto::Ayuda: {
        ASSERT_NE(gAyuda->GetFrame(), nullptr);
        const wxString pagina = gAyuda->GetHelpWindow()->GetHtmlWindow()->GetOpenedPage();
        EXPECT_TRUE(pagina.Contains(wxString::Format("s%d.html", c.n))) << pagina;
        break;
      }
      case Efecto::Llamada:
        EXPECT_TRUE(Contiene(log.sent, c.texto)) << (log.sent.empty() ? "" : log.sent[0]);
        break;
      case Efecto::Traza:
        EXPECT_TRUE(log.Traced(c.texto));
        break;
      case Efecto::SoloTraza:
        EXPECT_EQ(log.traced, std::vector<std::string>{c.texto});
        EXPECT_TRUE(log.sent.empty());
        EXPECT_EQ(grid->GetNumberRows(), filas);
        break;
      case Efecto::Caja: {
        const std::vector<std::string> cajas = hook.Boxes();
        EXPECT_NE(std::find(cajas.begin(), cajas.end(), c.texto), cajas.end())
            << (cajas.empty() ? "no box" : cajas.front());
        break;
      }
      case Efecto::Abre: {
        bool abierta = false;
        for (const ModalRecord& r : hook.records) abierta = abierta || r.title == wxString::FromUTF8(c.texto);
        EXPECT_TRUE(abierta);
        break;
      }
      case Efecto::Archivo:
        ASSERT_EQ(opener.opened.size(), 1u);
        EXPECT_EQ(opener.opened[0], wxString::FromUTF8(WorkFile(c.texto)));
        break;
      case Efecto::Fila:
        EXPECT_TRUE(sigue);
        EXPECT_EQ(FilaDe(d.get()), c.n);
        EXPECT_TRUE(hook.records.empty());
        EXPECT_TRUE(log.sent.empty());
        break;
      case Efecto::Sigue:
        EXPECT_TRUE(sigue);
        EXPECT_TRUE(hook.records.empty());
        EXPECT_TRUE(log.sent.empty());
        break;
      case Efecto::Revisa:
        EXPECT_TRUE(c.revisa(d.get()));
        EXPECT_TRUE(hook.records.empty());
        EXPECT_TRUE(log.sent.empty());
        break;
    }
    if (c.via == Via::Enter) {
      EXPECT_TRUE(sigue);
    }
  }
}

}  // namespace
