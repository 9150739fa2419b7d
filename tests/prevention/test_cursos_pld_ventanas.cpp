// The windows of the training courses ("Cursos y capacitaciones" and the
// course editor), driven through their controls: what reached the table,
// what the list shows and the regulator's file written.
#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/filefn.h>
#include <wx/grid.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "../members_windows_fixture.h"
#include "cursos_fixture.h"
#include "members/formulario.h"
#include "prevention/cursos_pld.h"

namespace {

void Escribe(const wxString& ruta, const std::string& texto) {
  std::ofstream(ruta.utf8_string(), std::ios::binary) << texto;
}

void Clic(wxGrid* g, int fila) {
  wxGridEvent e(g->GetId(), wxEVT_GRID_CELL_LEFT_CLICK, g, fila, 1);
  g->GetEventHandler()->ProcessEvent(e);
}

class VentanasCursosTest : public VentanasMiembrosTest {
 protected:
  void SetUp() override {
    VentanasMiembrosTest::SetUp();
    for (const char* sql : kCursosDePrueba) Exec(sql);
    log.Clear();
  }
  static wxTextCtrl* Ejercicio(dlgCursoPLDGrid& d) {
    return static_cast<wxTextCtrl*>(d.Input(dlgCursoPLDGrid::kIdEjercicio));
  }
  // The list of every branch for 2024.
  static void Todas2024(dlgCursoPLDGrid& d) {
    d.BranchBox()->SetSelection(0);  // "<CONSOLIDADO>"
    Ejercicio(d)->ChangeValue("2024");
    Comando(&d, dlgCursoPLDGrid::kIdActualizar);
  }
  static int Fila(dlgCursoPLDGrid& d, int id) {
    for (int r = 0; r < d.grid->GetNumberRows(); ++r)
      if (d.grid->Text(r, 0) == wxString::Format("%d", id)) return r;
    return -1;
  }
  // The course editor the list opens, filled by `llena` and saved.
  void GuardaCurso(std::function<void(dlgCursoPLD&)> llena) {
    hook.Handle([llena](wxDialog* w) {
      auto* d = dynamic_cast<dlgCursoPLD*>(w);
      if (!d) return static_cast<int>(wxID_CANCEL);
      llena(*d);
      wxCommandEvent e;
      d->OnGuardar(e);
      return static_cast<int>(wxID_OK);
    });
  }
  RecordingChooser chooser;
  CallLog log;
};

// The list opens for the login branch and this year; it lists a branch's
// courses of a year by start date, with dates as dd/mm/yyyy and the kind's
// text.
TEST_F(VentanasCursosTest, ListShowsTheCoursesOfABranchAndYear) {
  dlgCursoPLDGrid d(nullptr);
  EXPECT_EQ(d.GetTitle(), "Cursos y capacitaciones");
  const std::string anio = std::to_string(Fecha::Today().anio);
  EXPECT_EQ(Ejercicio(d)->GetValue(), anio);
  EXPECT_EQ(Acepta(Ejercicio(d)), 5u);
  EXPECT_TRUE(log.Traced("select * from scursopldgrid(1, " + anio + ");"));

  Todas2024(d);
  EXPECT_TRUE(log.Traced("select * from scursopldgrid(0, 2024);"));
  ASSERT_EQ(d.grid->GetNumberRows(), 2);
  EXPECT_EQ(d.grid->Text(0, 0), "9002");
  EXPECT_EQ(d.grid->Text(0, 2), "10/01/2024");
  EXPECT_EQ(d.grid->Text(0, 3), "12/01/2024");
  EXPECT_EQ(d.grid->Text(0, 4), "4 TALLER");
  EXPECT_EQ(d.grid->Text(1, 1), W("PREVENCIÓN; RIESGOS"));
  EXPECT_TRUE(hook.records.empty());
}

// Nuevo asks for module 511 first; with it the editor records a course in
// capitals at the session's branch and the list shows it; Editar opens the
// row clicked, and the refill leaves no row chosen.
TEST_F(VentanasCursosTest, NewCourseNeedsItsModuleAndEditOpensTheChosenRow) {
  dlgCursoPLDGrid d(nullptr);
  Todas2024(d);
  Exec("UPDATE permisomodulo SET valor = 0 WHERE serie = 'ADM' AND moduloid = 511");
  Comando(&d, dlgCursoPLDGrid::kIdNuevo);
  EXPECT_EQ(hook.Boxes(), std::vector<std::string>{W("Error: No tiene acceso a la opción !!!").utf8_string()});
  EXPECT_EQ(hook.records.size(), 1u);  // no editor opened
  EXPECT_EQ(Count("from cursopld"), 3);

  Exec("UPDATE permisomodulo SET valor = 1 WHERE serie = 'ADM' AND moduloid = 511");
  hook.records.clear();
  GuardaCurso([](dlgCursoPLD& c) {
    EXPECT_EQ(c.GetTitle(), "Curso y/o capacitacion");
    EXPECT_EQ(c.cbTipo->GetSelection(), wxNOT_FOUND);
    EXPECT_EQ(c.cbTipo->GetCount(), 10u);
    c.cbTipo->SetSelection(2);
    c.txtTipoClave->ChangeValue("sm");
    c.txtNombre->ChangeValue(W("seminario de señales"));
    CambiaFecha(c.dpInicio, 2024, 6, 3);
    CambiaFecha(c.dpFin, 2024, 6, 4);
    c.txtAreas->ChangeValue(W("crédito"));
    c.txtPersonas->ChangeValue("25");
    c.chkEfectuado->SetValue(true);
  });
  Comando(&d, dlgCursoPLDGrid::kIdNuevo);
  EXPECT_EQ(hook.Boxes(), (std::vector<std::string>{"Pregunta: Registrar ?", W("Información: Registro Exitoso").utf8_string()}));
  EXPECT_EQ(Scalar("select tipo || '|' || tipoclave || '|' || nombre || '|' || fechainicio || '|' || fechafin || '|' || "
                   "areas || '|' || totalpersonas || '|' || efectuado || '|' || sucursalid from cursopld "
                   "where cursopldid < 9000"),
            L("2|SM|SEMINARIO DE SEÑALES|2024-06-03|2024-06-04|CRÉDITO|25|1|1"));
  EXPECT_EQ(d.grid->GetNumberRows(), 3);
  EXPECT_EQ(gNivelTransaccion, 0);

  // Editar: the row clicked; the editor shows that course.
  hook.records.clear();
  Clic(d.grid, Fila(d, 9001));
  GuardaCurso([](dlgCursoPLD& c) {
    EXPECT_EQ(c.cbTipo->GetValue(), "1 CURSO");
    EXPECT_EQ(c.txtNombre->GetValue(), W("PREVENCIÓN; RIESGOS"));
    EXPECT_EQ(c.txtPersonas->GetValue(), "12");
    EXPECT_TRUE(c.chkEfectuado->GetValue());
    EXPECT_EQ(FechaDe(c.dpInicio).iso, std::string("2024-03-05"));
    c.txtPersonas->ChangeValue("30");
  });
  Comando(&d, dlgCursoPLDGrid::kIdEditar);
  EXPECT_EQ(Scalar("select totalpersonas || '|' || sucursalid || '|' || fechafin from cursopld where cursopldid = 9001"),
            "30|1|2024-03-07");
  hook.records.clear();
  Comando(&d, dlgCursoPLDGrid::kIdEditar);  // refilled: no row chosen
  EXPECT_EQ(hook.Boxes(), std::vector<std::string>{"Error: Seleccione el registro a Editar"});
}

// The editor saves only what changed and says what is wrong, keeping the
// input: no kind, a count that is not a number of six digits, an end
// before the start.
TEST_F(VentanasCursosTest, EditorChecksBeforeSaving) {
  {
    dlgCursoPLD c(nullptr, 9002);
    wxCommandEvent e;
    c.OnGuardar(e);  // nothing changed: nothing asked
    EXPECT_TRUE(hook.records.empty());
    EXPECT_EQ(Acepta(c.txtPersonas), 6u);
  }
  dlgCursoPLD c(nullptr, -1);
  c.txtNombre->ChangeValue("curso");
  c.txtPersonas->ChangeValue("7");
  struct Caso {
    int tipo;
    const char* personas;
    int finDia;
    const char* caja;
  } casos[] = {
      {-1, "7", 2, "Error: No ha especificado el Tipo"},
      {1, "12 pe", 2, "Error: El número \"12 pe\" no es válido: escriba sólo cifras, sin letras, puntos ni comas."},
      {1, "-3", 2, "Error: El número \"-3\" está fuera de lo que admite el campo (de 0 a 999999)."},
      {1, "7", 1, "Error: La fecha fin es anterior a la fecha de inicio"},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.caja);
    hook.records.clear();
    c.cbTipo->SetSelection(k.tipo);
    c.txtPersonas->ChangeValue(k.personas);
    CambiaFecha(c.dpInicio, 2024, 2, 2);
    CambiaFecha(c.dpFin, 2024, 2, k.finDia);
    wxCommandEvent e;
    c.OnGuardar(e);
    EXPECT_EQ(hook.Boxes(), std::vector<std::string>{k.caja});
    EXPECT_EQ(c.txtPersonas->GetValue(), k.personas);
  }
  EXPECT_EQ(Count("from cursopld"), 3);
  EXPECT_EQ(gNivelTransaccion, 0);
}

// The layout: the query first; two courses give two lines of ten fields in
// UTF-8 over the file the officer chose (the chooser asks before
// replacing it); Cancel and a year without courses leave the file alone.
TEST_F(VentanasCursosTest, LayoutWritesTheRegulatorsFileInUtf8) {
  dlgCursoPLDGrid d(nullptr);
  Todas2024(d);
  const wxString icc = wxString::FromUTF8(WorkFile("cursos.icc"));
  Escribe(icc, "viejo\r\n");

  chooser.answers = {wxString()};  // Cancel
  log.Clear();
  Comando(&d, dlgCursoPLDGrid::kIdLayout);
  EXPECT_EQ(ReadFile(icc.utf8_string()), "viejo\r\n");
  EXPECT_TRUE(log.Sent("SELECT * FROM fcursospldxml(0, 2024);")) << "the answer comes before the save dialog";
  EXPECT_TRUE(hook.records.empty());

  chooser.answers = {icc};
  Comando(&d, dlgCursoPLDGrid::kIdLayout);
  EXPECT_TRUE(log.Traced("layout"));
  EXPECT_TRUE(log.Traced("SELECT * FROM fcursospldxml(0, 2024);"));
  EXPECT_EQ(chooser.asked, (std::vector<wxString>{"Seleccione el Archivo", "Seleccione el Archivo"}));
  EXPECT_EQ(chooser.proposed.back(), "cursos.icc");
  EXPECT_EQ(chooser.filters.back(), "ICC Archivos (*.icc)|*.icc");
  EXPECT_EQ(ReadFile(icc.utf8_string()),
            "CAJA01;2024;TL;TALLER DE ALERTAS;20240110;20240112;CAJA;8;0;\r\n"
            "CAJA01;2024;CP;PREVENCI\xC3\x93N  RIESGOS;20240305;20240307;CAJA Y CR\xC3\x89" "DITO;12;1;CONSTANCIA\r\n");
  EXPECT_TRUE(hook.records.empty());

  // A year without courses: a box, the file as it was.
  Ejercicio(d)->ChangeValue("2030");
  chooser.answers = {icc};
  Comando(&d, dlgCursoPLDGrid::kIdLayout);
  EXPECT_EQ(hook.Boxes(), std::vector<std::string>{
                               W("Error: La consulta no devolvió datos: no se generó el archivo cursos.icc.").utf8_string()});
  EXPECT_EQ(ReadFile(icc.utf8_string()).substr(0, 6), "CAJA01");
}

}  // namespace
