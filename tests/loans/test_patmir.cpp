// The PATMIR report window driven through its controls, over stand-ins of
// rpatmir and rpatmirlayout (the functions themselves are tested in
// test_patmir_db.cpp): the call its filters make, the table, "patmir.csv"
// and the layout file saved where the user chooses.
#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/filefn.h>
#include <wx/odcombo.h>
#include <wx/textctrl.h>

#include <string>
#include <vector>

#include "../members_windows_fixture.h"
#include "../test_report_helpers.h"
#include "loans/patmir.h"
#include "shell/filtros_reporte.h"
#include "table/table_control.h"

namespace {

using Lineas = std::vector<std::string>;
using D = dlgRPatmir;

const char kEncabezado[] =
    "CVE_SACPYC|CVE_PA|ID_SOCIO|NUM_IDE|APE_NOM|FEC_NAC|SEXO|FEC_INS|IND|POBOX|DIR_NOM|CVE_LOC|NOM_LOC|CVE_MUN|"
    "NOM_MUN|CVE_EST|NUM_EST|CAP_REQ|CAP_ACU|SLD_AV|SLD_DPF|SLD_CRT|SLD_REG|FEC_INI_CRE|FEC_VEN_CRE|MTO_CRE|"
    "FEC_REM_NAC|SLD_REM_NAC|FEC_REM_INT|SLD_REM_INT|FEC_INI_SEG_VIDA|FEC_VEN_SEG_VIDA|SUM_ASEG|"
    "VAL_PRIMA_SEG_VIDA|FEC_INI_OTROS_SEG|FEC_VEN_OTROS_SEG|SUM_ASEG_OTROS_SEG|VAL_PRIMA_OTROS_ASEG|REG_SERV|"
    "FEC_COR|TIP_TEC|PROMOTOR";

class PatmirVentanaTest : public VentanasMiembrosTest {
 protected:
  void SetUp() override {
    VentanasMiembrosTest::SetUp();
    // rpatmir: two rows of 42 columns ("c<n>" but for the name and the
    // promoter); a range that starts before 2000 is refused, by the layout
    // too. The layout answers the dates and keys it was given, over two
    // lines.
    std::string columnas, fila1, fila2;
    for (int c = 0; c < 42; ++c) {
      const std::string n = std::to_string(c);
      columnas += (c ? ", c" : "c") + n + " text";
      fila1 += std::string(c ? ", " : "") + (c == 4 ? "'PÉREZ, JUAN'" : c == 41 ? "'ABC'" : "'a" + n + "'");
      fila2 += std::string(c ? ", " : "") + (c == 4 ? "'ROSA | LUNA'" : "'b" + n + "'");
    }
    const std::string args =
        "(p_sucursalid integer, p_desde date, p_hasta date, p_declave text, p_aclave text, p_promotor text, "
        "p_graduados integer)";
    const std::string rechazo =
        "IF p_desde < DATE '2000-01-01' THEN RAISE EXCEPTION 'No hay socios antes del año 2000'; END IF; ";
    Exec("DROP FUNCTION rpatmirlayout" + args);
    Exec("DROP FUNCTION rpatmir" + args);
    Exec(L(("CREATE FUNCTION rpatmir" + args + " RETURNS TABLE(" + columnas + ") LANGUAGE plpgsql AS $$ BEGIN " +
            rechazo + "RETURN QUERY VALUES (" + fila1 + "), (" + fila2 + "); END $$")
               .c_str()));
    Exec(L(("CREATE FUNCTION rpatmirlayout" + args + " RETURNS TABLE(texto text) LANGUAGE plpgsql AS $$ BEGIN " +
            rechazo + "RETURN QUERY SELECT 'H,É' || chr(13) || chr(10) || p_desde || ',' || p_hasta || ',' || "
            "p_declave || ',' || p_promotor || ',' || p_graduados; END $$")
               .c_str()));
    log.Clear();
  }
  static wxOwnerDrawnComboBox* Promotor(D& d) { return dynamic_cast<wxOwnerDrawnComboBox*>(d.Control(D::kIdPromotor)); }
  static wxTextCtrl* Clave(D& d, int id) { return dynamic_cast<CajaClave*>(d.Control(id))->texto; }
  static wxCheckBox* Graduados(D& d) { return dynamic_cast<wxCheckBox*>(d.Input(D::kIdGraduados)); }
  static std::string Hoy() { return Fecha::Today().iso; }
  // The refresh of January to March 2025 with every member.
  void Refresca(D& d) {
    Elige(d.BranchBox(), "<CONSOLIDADO>");
    CambiaFecha(d.Picker(0), 2025, 1, 1);
    CambiaFecha(d.Picker(1), 2025, 3, 31);
    Comando(&d, D::kIdActualizar);
  }

  RecordingOpener opener;
  RecordingChooser chooser;
  CallLog log;
};

// Untouched, the window sends today twice, the login branch, empty keys
// and promoter and 0; then the keys as typed (a quote doubled), "<TODOS>"
// or a user's code alone, and 1 for "Solo graduados:".
TEST_F(PatmirVentanaTest, TheFiltersReachTheCallAsChosen) {
  D d(nullptr);
  EXPECT_EQ(d.GetTitle(), "Reporte patmir");
  ASSERT_EQ(d.grid->GetNumberCols(), 42);
  EXPECT_EQ(d.grid->GetColLabelValue(16), "Nom_est");
  EXPECT_EQ(d.grid->GetColLabelValue(37), "Val_prima_otros_seg");
  EXPECT_EQ(d.grid->GetColLabelValue(41), "Promotor");
  EXPECT_EQ(Promotor(d)->GetString(0), "<TODOS>");
  EXPECT_EQ(Promotor(d)->GetValue(), "");
  EXPECT_FALSE(Graduados(d)->GetValue());
  EXPECT_TRUE(log.sent.empty()) << "nothing is asked before F2";

  Comando(&d, D::kIdActualizar);
  EXPECT_EQ(log.sent, Lineas{"select * from rpatmir(1, '" + Hoy() + "', '" + Hoy() + "', '', '', '', 0 );"});
  EXPECT_TRUE(log.Traced("Actualizando datos"));

  Elige(d.BranchBox(), "<CONSOLIDADO>");
  CambiaFecha(d.Picker(0), 2025, 1, 1);
  CambiaFecha(d.Picker(1), 2025, 3, 31);
  Clave(d, D::kIdDeLaClave)->ChangeValue("sj0001");
  Clave(d, D::kIdALaClave)->ChangeValue("o'b");
  Elige(Promotor(d), "<TODOS>");
  Graduados(d)->SetValue(true);
  log.Clear();
  Comando(&d, D::kIdActualizar);
  EXPECT_EQ(log.sent, Lineas{"select * from rpatmir(0, '2025-01-01', '2025-03-31', 'sj0001', 'o''b', '<TODOS>', 1 );"});

  EligeN(Promotor(d), 1);
  const std::string serie = Promotor(d)->GetValue().BeforeFirst(' ').utf8_string();
  ASSERT_FALSE(serie.empty());
  Graduados(d)->SetValue(false);
  log.Clear();
  Comando(&d, D::kIdActualizar);
  EXPECT_EQ(log.sent, Lineas{"select * from rpatmir(0, '2025-01-01', '2025-03-31', 'sj0001', 'o''b', '" + serie +
                             "', 0 );"});
  EXPECT_TRUE(hook.records.empty()) << hook.Boxes().front();
}

// The rows as the server gives them ("Sexo" right-aligned), "patmir.csv"
// with its 42 fields, and the layout: Cancel writes nothing; the file holds
// the answer and CR LF, asked with the last refresh's filters even after
// the pickers change.
TEST_F(PatmirVentanaTest, TheRowsGoToTheTableTheCsvAndTheLayout) {
  D d(nullptr);
  Refresca(d);
  ASSERT_EQ(d.grid->GetNumberRows(), 2);
  EXPECT_EQ(d.grid->GetCellValue(0, 4), W("PÉREZ, JUAN"));
  EXPECT_EQ(d.grid->GetCellValue(1, 41), "b41");
  int h = 0, v = 0;
  d.grid->GetCellAlignment(0, 6, &h, &v);
  EXPECT_EQ(h, wxALIGN_RIGHT);
  d.grid->GetCellAlignment(0, 7, &h, &v);
  EXPECT_EQ(h, wxALIGN_LEFT);

  Comando(&d, D::kIdCSV);
  std::string fila1 = "a0|a1|a2|a3|PÉREZ, JUAN", fila2 = "b0|b1|b2|b3|ROSA   LUNA";
  for (int c = 5; c < 42; ++c) {
    fila1 += "|" + (c == 41 ? std::string("ABC") : "a" + std::to_string(c));
    fila2 += "|b" + std::to_string(c);
  }
  EXPECT_EQ(ReadFile(WorkFile("patmir.csv")),
            L((std::string(kEncabezado) + "\r\n" + fila1 + "\r\n" + fila2 + "\r\n").c_str()));

  const std::string destino = WorkFile("mi_layout.csv");
  chooser.answers = {wxString()};
  log.Clear();
  Comando(&d, D::kIdLayout);
  EXPECT_EQ(log.sent, Lineas{"select * from rpatmirlayout(0, '2025-01-01', '2025-03-31', '', '', '', 0 );"});
  ASSERT_EQ(chooser.asked, std::vector<wxString>{"Seleccione el Archivo"});
  EXPECT_EQ(chooser.proposed.back(), "patmirlayout.csv");
  EXPECT_EQ(chooser.filters.back(), "CSV Archivos (*.csv)|*.csv");
  EXPECT_FALSE(wxFileExists(wxString::FromUTF8(destino))) << "Cancel writes nothing";

  CambiaFecha(d.Picker(0), 2024, 6, 1);
  Clave(d, D::kIdDeLaClave)->ChangeValue("x");
  Graduados(d)->SetValue(true);
  chooser.answers = {wxString::FromUTF8(destino)};
  log.Clear();
  Comando(&d, D::kIdLayout);
  EXPECT_EQ(log.sent, Lineas{"select * from rpatmirlayout(0, '2025-01-01', '2025-03-31', '', '', '', 0 );"});
  EXPECT_EQ(ReadFile(destino), L("H,É\r\n2025-01-01,2025-03-31,,,0\r\n"));
  EXPECT_TRUE(opener.opened.size() == 1u) << "only patmir.csv is opened";
  EXPECT_TRUE(hook.records.empty()) << hook.Boxes().front();
}

// Before any refresh the layout asks with the controls' filters; a call the
// server refuses shows its sentence and writes no file.
TEST_F(PatmirVentanaTest, ARefusedCallShowsErrorAndWritesNoFile) {
  D d(nullptr);
  CambiaFecha(d.Picker(0), 1999, 12, 1);
  Clave(d, D::kIdDeLaClave)->ChangeValue("sj");
  chooser.answers = {wxString::FromUTF8(WorkFile("layout.csv"))};
  Comando(&d, D::kIdLayout);
  EXPECT_EQ(log.sent, Lineas{"select * from rpatmirlayout(1, '1999-12-01', '" + Hoy() + "', 'sj', '', '', 0 );"});
  EXPECT_EQ(hook.Boxes(), std::vector<std::string>{"Error: No hay socios antes del año 2000"});
  EXPECT_TRUE(chooser.asked.empty());
  EXPECT_FALSE(wxFileExists(wxString::FromUTF8(WorkFile("layout.csv"))));

  hook.records.clear();
  Comando(&d, D::kIdActualizar);
  EXPECT_EQ(hook.Boxes(), std::vector<std::string>{"Error: No hay socios antes del año 2000"});
  EXPECT_EQ(d.grid->GetNumberRows(), 0);
  hook.records.clear();
  Comando(&d, D::kIdLayout);
  EXPECT_EQ(hook.Boxes(), std::vector<std::string>{"Error: No hay socios antes del año 2000"});
  EXPECT_FALSE(wxFileExists(wxString::FromUTF8(WorkFile("layout.csv"))));
}

}  // namespace
