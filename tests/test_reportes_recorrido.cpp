// Every report window the menu opens, walked over the demo and its
// movements as a person would: refreshed with the filters it opens with,
// then each tool that writes a file pressed. Two faults of a whole class
// are looked for, whichever report has them:
//
// - an amount without its thousands commas ("8234.00" beside "1,162.40"):
//   in a column the table shows as money every cell reads "1,234.50", and in
//   any other column a figure with decimals and four or more integer digits
//   written without commas is an amount the report forgot to format (the
//   "|" export and the PDF write the table's texts, so they carry it too);
// - a tool whose picture names a kind of file it does not write (a " CSV"
//   tool that writes an ".xls", a layout's ".xml" under a TXT sheet): the
//   file a tool writes is the one the desktop is asked to open, or the name
//   the save dialog proposes, and its picture must be that file's sheet.
//
// The windows whose rows are a file for an outside body (a credit bureau,
// the regulator) keep that body's layout, figures included, and are left
// out of the first check.
#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <set>
#include <string>
#include <vector>
#include <wx/app.h>
#include <wx/filename.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/toolbar.h>

#include "data/catalogues.h"
#include "members_windows_fixture.h"
#include "shell/iconos.h"
#include "shell/menu.h"
#include "shell/opciones.h"
#include "shell/reporte_frame.h"
#include "table/table_control.h"
#include "test_report_helpers.h"

namespace {

// The windows whose table is the layout of a report to an outside body,
// its figures as that body fixes them, by title: the authority's operation
// reports, the supervisors' (the CNBV's and its supervision committee's),
// the federation's analytics and product catalogues, and the programme's
// and funders' loan files.
const std::set<std::string> kLayoutsDeTerceros = {
    "Reporte de operaciones inusuales",
    "Reporte de operaciones preocupantes",
    "Reporte de operaciones relevantes",
    "Reporte de captacion CNBV",
    "Reporte de captacion social CNBV",
    "Reporte de cartera CNBV",
    "Reporte de captacion para comite de supervision",
    "Reporte de captacion social para comite de supervision",
    "Reporte de cartera para comite de supervision",
    "Reporte de analitico de captacion",
    "Reporte de analitico de creditos",
    "Reporte de productos de captación",
    "Reporte de productos de colocación",
    "Reporte patmir",
    "Reporte de prestamos para conavi",
    "Reporte de préstamos para financiera",
};

std::string Texto(const wxString& s) { return s.utf8_string(); }

// The sheets that name a kind of file.
bool EsHojaDeArchivo(const wxBitmap& b) {
  const std::string p = Pixeles(b);
  for (const wxBitmap& hoja :
       {HerramientaPdf(), HerramientaCsv(), HerramientaXls(), HerramientaXml(), HerramientaArchivo()})
    if (p == Pixeles(hoja)) return true;
  return false;
}

// What a walk found, one line per fault, naming the window.
struct Hallazgos {
  std::vector<std::string> importes;
  std::vector<std::string> iconos;
  int ventanas = 0;      // report windows walked
  int archivos = 0;      // tools whose file was seen
};

// Every table of a report window: the frame's and any of its own.
void Tablas(wxWindow* w, std::vector<TableControl*>& out) {
  for (wxWindow* h : w->GetChildren()) {
    if (auto* t = dynamic_cast<TableControl*>(h)) out.push_back(t);
    Tablas(h, out);
  }
}

void RevisaImportes(ReportFrame& f, Hallazgos& h) {
  static const std::regex conMiles(R"(-?\d{1,3}(,\d{3})*\.\d{2})");
  static const std::regex sinMiles(R"(-?\d{4,}\.\d+)");
  std::vector<TableControl*> tablas;
  Tablas(&f, tablas);
  for (TableControl* t : tablas) {
    const TableModel& m = t->Model();
    for (int c = 0; c < m.ColumnCount(); ++c) {
      const bool dinero = m.Column(c).kind == CellKind::Money;
      for (int r = 0; r < m.RowCount(); ++r) {
        const std::string celda = Texto(m.Text(r, c).Strip(wxString::both));
        if (celda.empty()) continue;
        if (dinero ? !std::regex_match(celda, conMiles) : std::regex_match(celda, sinMiles)) {
          h.importes.push_back(Texto(f.GetTitle()) + ", columna \"" + Texto(m.Column(c).label) + "\": \"" + celda +
                               "\"");
          break;  // one line per column is enough
        }
      }
    }
  }
}

// Presses a tool that writes a file and compares the file it wrote (or the
// name it proposed) with its picture.
void RevisaHerramientas(ReportFrame& f, Hallazgos& h, RecordingOpener& abiertos, RecordingChooser& elegidos) {
  for (const ReportTool& t : f.Definition().tools) {
    const wxToolBarToolBase* boton = f.toolbar->FindById(t.id);
    if (!boton) continue;
    const wxBitmap icono = boton->GetNormalBitmap();
    const wxString archivo = f.FileOfTool(t);
    const std::string nombre = Texto(f.GetTitle()) + ", \"" + Texto(t.label.Strip(wxString::both)) + "\"";
    if (archivo.empty() && !EsHojaDeArchivo(icono)) continue;
    // A tool of the window's own shows a file's sheet only for the file it
    // names, so that its picture follows that file.
    if (archivo.empty() && t.action == ReportAction::Custom)
      h.iconos.push_back(nombre + " muestra la hoja de un archivo sin nombrar el que escribe");
    abiertos.opened.clear();
    elegidos.proposed.clear();
    wxCommandEvent e(wxEVT_MENU, t.id);
    e.SetEventObject(&f);
    f.GetEventHandler()->ProcessEvent(e);
    wxString escrito;
    if (!abiertos.opened.empty()) escrito = abiertos.opened.back();
    if (!elegidos.proposed.empty()) escrito = elegidos.proposed.back();
    if (escrito.empty()) continue;  // nothing to write with these filters
    ++h.archivos;
    if (Pixeles(icono) != Pixeles(HerramientaDeArchivo(escrito)))
      h.iconos.push_back(nombre + " escribe " + Texto(wxFileName(escrito).GetFullName()) +
                         " y su dibujo es el de otra clase de archivo");
  }
}

// Opens every window of the menu; each report window, as it is about to
// show, is refreshed and looked at, then closed. Boxes are answered; any
// other window a tool opens is closed.
class Recorrido : public wxModalDialogHook {
 public:
  Recorrido(Hallazgos& h, bool herramientas) : h_(h), herramientas_(herramientas) { Register(); }
  ~Recorrido() override { Unregister(); }

 protected:
  int Enter(wxDialog* d) override {
    if (auto* caja = dynamic_cast<wxMessageDialogBase*>(d))
      return (caja->GetMessageDialogStyle() & wxYES_NO) ? wxID_YES : wxID_OK;
    auto* f = dynamic_cast<ReportFrame*>(d);
    if (!f || dentro_) return wxID_CANCEL;
    dentro_ = true;
    ++h_.ventanas;
    Actualiza(*f);
    if (!kLayoutsDeTerceros.count(Texto(f->GetTitle()))) RevisaImportes(*f, h_);
    if (herramientas_) RevisaHerramientas(*f, h_, abiertos_, elegidos_);
    dentro_ = false;
    return wxID_CANCEL;
  }
  void Exit(wxDialog*) override {}

 private:
  Hallazgos& h_;
  bool herramientas_;
  bool dentro_ = false;
  RecordingOpener abiertos_;
  RecordingChooser elegidos_;

  // The window's refresh: its F2 tool, or the tool that says so.
  static void Actualiza(ReportFrame& f) {
    for (const ReportTool& t : f.Definition().tools)
      if (t.action == ReportAction::Refresh || t.label.Contains("Actualizar")) {
        wxCommandEvent e(wxEVT_MENU, t.id);
        e.SetEventObject(&f);
        f.GetEventHandler()->ProcessEvent(e);
        return;
      }
  }
};

class RecorridoReportesTest : public VentanasMiembrosTest {
 protected:
  void SetUp() override {
    VentanasMiembrosTest::SetUp();
    ASSERT_GT(LoadDemoMovements(VESKO_SOURCE_DIR "/db/demo/movimientos"), 0u);
    LoadCatalogues();
    RegisterMenuOptions();
  }

  Hallazgos Recorre(bool herramientas) {
    Hallazgos h;
    Recorrido recorrido(h, herramientas);
    for (size_t i = 0; i < kNumOpcionesMenu; ++i) {
      const OpcionMenu& o = kOpcionesMenu[i];
      const AbreOpcion* abre = o.id ? OpcionRegistrada(o.id) : nullptr;
      if (!abre) continue;
      const std::set<wxWindow*> antes(wxTopLevelWindows.begin(), wxTopLevelWindows.end());
      try {
        (*abre)(nullptr);
      } catch (const AppError&) {
        // An option that cannot open here (it asks for what the demo lacks).
      }
      // A window an option leaves open (not a modal one) is closed.
      for (wxWindow* w : std::vector<wxWindow*>(wxTopLevelWindows.begin(), wxTopLevelWindows.end()))
        if (!antes.count(w) && !wxTheApp->IsScheduledForDestruction(w)) w->Close(true);
      wxTheApp->ProcessIdle();
    }
    return h;
  }
};

std::string Lista(const std::vector<std::string>& lineas) {
  std::string out;
  for (const std::string& l : lineas) out += "\n  " + l;
  return out;
}

TEST_F(RecorridoReportesTest, EveryAmountOfEveryReportCarriesItsThousandsCommas) {
  const Hallazgos h = Recorre(false);
  EXPECT_GT(h.ventanas, 100);
  EXPECT_TRUE(h.importes.empty()) << Lista(h.importes);
}

TEST_F(RecorridoReportesTest, EveryReportToolShowsTheKindOfFileItWrites) {
  const Hallazgos h = Recorre(true);
  EXPECT_GT(h.archivos, 100);
  EXPECT_TRUE(h.iconos.empty()) << Lista(h.iconos);
}

}  // namespace
