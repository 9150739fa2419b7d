// What the tests of the report windows' bindings drive the same way: a
// fresh database and working folder with the help book, and each kind of
// control of a report window sent as a person sends it, checked for what
// it did (the call and trace of a refresh, the file handed to the desktop,
// the help section shown, the trace of a list, the member looked up by a
// key box's search tool, the row kept by a click, the trace of Enter).
// Each test keeps its own table of windows and says which of these its
// windows answer.
#pragma once

#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/filefn.h>
#include <wx/grid.h>
#include <wx/html/helpctrl.h>
#include <wx/odcombo.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

#include <string>
#include <utility>
#include <vector>

#include "enlaces_ventana.h"
#include "members_windows_fixture.h"
#include "shell/help.h"
#include "shell/reporte_frame.h"
#include "table/table_control.h"

// Controls of a window, each with what it gives: a tool and the file it
// hands to the desktop, a list and its trace.
using Enlaces = std::vector<std::pair<int, const char*>>;

class EnlacesTest : public VentanasMiembrosTest {
 protected:
  void SetUp() override {
    VentanasMiembrosTest::SetUp();
    ASSERT_TRUE(wxCopyFile(VESKO_AYUDA_ZIP, wxString::FromUTF8(WorkFile("ayuda.zip"))));
    InitHelp();
  }
  void TearDown() override {
    CloseHelp();
    VentanasMiembrosTest::TearDown();
  }

  // The refresh command: the report's call, then the trace.
  void Actualiza(ReportFrame* d, int comando, const char* funcion) {
    log.Clear();
    Comando(d, comando);
    ASSERT_FALSE(log.sent.empty());
    EXPECT_NE(log.sent[0].find("from " + std::string(funcion) + "("), std::string::npos) << log.sent[0];
    ASSERT_FALSE(log.traced.empty());
    EXPECT_EQ(log.traced.back(), "Actualizando datos");
  }

  // Each export tool hands its own file to the desktop.
  void Exporta(ReportFrame* d, const Enlaces& archivos) {
    for (const auto& [id, archivo] : archivos) {
      SCOPED_TRACE(archivo);
      opener.opened.clear();
      Comando(d, id);
      ASSERT_EQ(opener.opened.size(), 1u);
      EXPECT_EQ(opener.opened[0], wxString::FromUTF8(WorkFile(archivo)));
    }
  }

  // The help command shows the section of the help book.
  void Ayuda(ReportFrame* d, int comando, int seccion) {
    Comando(d, comando);
    ASSERT_NE(gAyuda->GetFrame(), nullptr);
    const wxString pagina = gAyuda->GetHelpWindow()->GetHtmlWindow()->GetOpenedPage();
    EXPECT_TRUE(pagina.Contains(wxString::Format("s%d.html", seccion))) << pagina;
  }

  // A list only writes its trace; nothing is asked of the server and the
  // table keeps its rows.
  void Listas(ReportFrame* d, const Enlaces& listas) {
    const int filas = d->grid->GetNumberRows();
    for (const auto& [id, traza] : listas) {
      SCOPED_TRACE(id);
      auto* lista = dynamic_cast<wxOwnerDrawnComboBox*>(d->FindWindow(id));
      ASSERT_NE(lista, nullptr);
      log.Clear();
      EligeN(lista, 0);
      EXPECT_EQ(log.traced, std::vector<std::string>{traza});
      EXPECT_TRUE(log.sent.empty());
      EXPECT_EQ(d->grid->GetNumberRows(), filas);
    }
  }

  // A date or a check box changed does nothing until the next refresh.
  void FechasYCasillas(ReportFrame* d, const std::vector<int>& casillas) {
    log.Clear();
    const size_t fechas = d->CurrentFilters().dates.size();
    for (size_t i = 0; i < fechas; ++i) CambiaFecha(d->Picker(static_cast<int>(i)), 2024, 3, 15);
    for (int id : casillas) {
      auto* casilla = dynamic_cast<wxCheckBox*>(d->Input(id));
      ASSERT_NE(casilla, nullptr) << id;
      casilla->SetValue(true);
      wxCommandEvent e(wxEVT_CHECKBOX, id);
      e.SetEventObject(casilla);
      e.SetInt(1);
      casilla->GetEventHandler()->ProcessEvent(e);
    }
    EXPECT_TRUE(log.sent.empty()) << log.sent[0];
    EXPECT_TRUE(log.traced.empty()) << log.traced[0];
  }

  // A search tool of a key box looks the typed key up in capitals, on its
  // own toolbar; where `conservaCaja`, the box keeps what was typed.
  void Busquedas(ReportFrame* d, const std::vector<int>& busquedas, bool conservaCaja) {
    for (int id : busquedas) {
      SCOPED_TRACE(id);
      wxToolBar* barra = BarraDe(d, id);
      ASSERT_NE(barra, nullptr);
      ASSERT_NE(barra, d->toolbar);
      wxTextCtrl* caja = CajaDe(barra);
      ASSERT_NE(caja, nullptr);
      caja->ChangeValue("zz9");
      log.Clear();
      Comando(barra, id);
      EXPECT_TRUE(log.Sent("SELECT * from fclientexclave('ZZ9');")) << (log.sent.empty() ? "" : log.sent[0]);
      EXPECT_TRUE(log.Traced("Busca cliente"));
      if (conservaCaja) {
        EXPECT_EQ(caja->GetValue(), "zz9");
      }
    }
  }

  // A left click on a cell goes on to the table and (where `fila`) keeps
  // its row; a right click and a click on a column title get the table's
  // own handling.
  void Clics(ReportFrame* d, bool fila = true) {
    bool pasada = false;
    Clic(d->grid, wxEVT_GRID_CELL_LEFT_CLICK, 3, 1, &pasada);
    EXPECT_TRUE(pasada);
    if (fila) {
      EXPECT_EQ(d->filaSeleccionada, 3);
    }
    EXPECT_FALSE(Clic(d->grid, wxEVT_GRID_CELL_RIGHT_CLICK, 2, 1));
    EXPECT_FALSE(Clic(d->grid, wxEVT_GRID_LABEL_LEFT_CLICK, -1, 1));
    if (fila) {
      EXPECT_EQ(d->filaSeleccionada, 3);
    }
  }

  // Enter and keypad Enter write their trace and go on; nothing refreshes.
  void Enters(ReportFrame* d) {
    log.Clear();
    EXPECT_TRUE(Enter(d->grid));
    EXPECT_TRUE(Enter(d->grid, WXK_NUMPAD_ENTER));
    EXPECT_EQ(log.traced, (std::vector<std::string>{"return presionado", "return presionado"}));
    EXPECT_TRUE(log.sent.empty());
  }

  RecordingOpener opener;
  CallLog log;
};
