// Long calls and long files: the progress box with the report's name, the
// time running and the rows written, and "Cancelar", which stops the query
// on the server (or the file before its commit) and leaves the window and
// its old files as they were. The slow report is a function of the tests'
// own that sleeps on the server.
#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/dir.h>
#include <wx/stattext.h>

#include "data/db.h"
#include "data/error.h"
#include "data/files.h"
#include "members_windows_fixture.h"
#include "shell/progreso.h"
#include "shell/reporte_frame.h"
#include "table/table_control.h"

namespace {

constexpr int kActualizar = 10007;
constexpr int kCsv = 10006;
constexpr int kCompuesto = 10020;

// What the slow report returns and how long the server takes over it.
double gSegundos = 0;
std::string gTexto = "VIEJA";
int gFilas = 1;

ReportDefinition Lento() {
  ReportDefinition s;
  s.title = "Reporte lento de depósitos de socios al cierre del trimestre";
  s.call = [](ReportFrame&) { return Sql("select * from rpruebalenta(%f, '%s', %i);", gSegundos, gTexto, gFilas); };
  s.columns = {{"Texto", 200}};
  s.text = {"lento.csv", "TEXTO"};
  ReportComposedText compuesto;
  compuesto.file = "lento.txt";
  compuesto.call = [](ReportFrame&) {
    return Sql("select string_agg(texto, ' ') from rpruebalenta(%f, '%s', %i);", gSegundos, gTexto, gFilas);
  };
  s.commands = {ComposedFixedCommand(kCompuesto, compuesto)};
  return s;
}

class ProgresoTest : public VentanasMiembrosTest {
 protected:
  void SetUp() override {
    VentanasMiembrosTest::SetUp();
    Exec("CREATE FUNCTION rpruebalenta(psegundos float8, ptexto text, pfilas int) RETURNS TABLE(texto text) "
         "LANGUAGE sql AS $$ SELECT ptexto || CASE WHEN pfilas > 1 THEN ' ' || n ELSE '' END "
         "FROM (SELECT pg_sleep(psegundos)) s, generate_series(1, pfilas) n $$");
    gSegundos = 0;
    gTexto = "VIEJA";
    gFilas = 1;
    InstalaProgresoLlamadas();
  }
  void TearDown() override {
    SetProgresoHook(nullptr);
    SetVigiaLlamadas({});
    SetMomentoEspera(kMomentoEspera);
    VentanasMiembrosTest::TearDown();
  }

  // The slow call as the server runs it now.
  long long Activas() {
    return Count("from pg_stat_activity where state = 'active' and query like '%rpruebalenta(30%' "
                 "and datname = current_database() and pid <> pg_backend_pid()");
  }

  static void Pulsa(wxButton* boton) {
    wxCommandEvent e(wxEVT_BUTTON, boton->GetId());
    e.SetEventObject(boton);
    boton->ProcessWindowEvent(e);
  }

  // What the box showed when the slow call was running on the server,
  // and whether the report window was disabled meanwhile.
  struct Visto {
    int veces = 0;
    std::string nombre, tiempo, filas;
    bool ventanaDeshabilitada = false;
    bool nombreCortado = false;
  };
  // Presses "Cancelar" once the slow call is seen running on the server.
  void CancelaCuandoCorra(ReportFrame& d, Visto& visto) {
    SetProgresoHook([this, &d, &visto](CajaProgreso& caja) {
      ++visto.veces;
      if (caja.cancelada || Activas() == 0) return;
      visto.nombre = caja.nombre->GetLabel().utf8_string();
      visto.nombreCortado = caja.nombre->GetSize().x < caja.nombre->GetBestSize().x ||
                            caja.nombre->GetRect().GetRight() > caja.GetClientSize().x;
      visto.tiempo = caja.tiempo->GetLabel().utf8_string();
      visto.ventanaDeshabilitada = !d.IsEnabled();
      Pulsa(caja.cancelar);
    });
  }

  RecordingOpener opener;
};

TEST_F(ProgresoTest, CancelarDetieneLaConsultaEnElServidorYDejaLaVentanaComoEstaba) {
  ReportFrame d(nullptr, Lento());
  d.Show();
  Comando(&d, kActualizar);
  ASSERT_EQ(d.grid->GetNumberRows(), 1);
  Comando(&d, kCompuesto);
  ASSERT_EQ(ReadFile(WorkFile("lento.txt")), "VIEJA\r\n");
  const size_t abiertos = opener.opened.size();

  // The refresh: the box names the report; "Cancelar" ends the query.
  SetMomentoEspera(0.1);
  Visto visto;
  CancelaCuandoCorra(d, visto);
  gSegundos = 30;
  gTexto = "NUEVA";
  Comando(&d, kActualizar);
  EXPECT_EQ(visto.nombre, "Reporte lento de depósitos de socios al cierre del trimestre");
  EXPECT_FALSE(visto.nombreCortado) << "the name shows whole";
  EXPECT_EQ(visto.tiempo.rfind("Tiempo transcurrido: 0:", 0), 0u) << visto.tiempo;
  EXPECT_TRUE(visto.ventanaDeshabilitada) << "the other windows wait while the box shows";
  EXPECT_TRUE(d.IsEnabled());
  EXPECT_EQ(Activas(), 0) << "the server ended the query";
  ASSERT_EQ(d.grid->GetNumberRows(), 1) << "the rows shown stay";
  EXPECT_EQ(d.grid->GetCellValue(0, 0), "VIEJA");
  EXPECT_TRUE(hook.Boxes().empty()) << "a cancel is the user's own: no box";

  // A file the server composes: the old one stays and is not opened.
  visto = Visto();
  Comando(&d, kCompuesto);
  EXPECT_FALSE(visto.nombre.empty());
  EXPECT_EQ(Activas(), 0);
  EXPECT_EQ(ReadFile(WorkFile("lento.txt")), "VIEJA\r\n");
  EXPECT_EQ(opener.opened.size(), abiertos);
  EXPECT_TRUE(hook.Boxes().empty());

  // The connection goes on serving calls; a quick one shows no box.
  SetProgresoHook(nullptr);
  SetMomentoEspera(kMomentoEspera);
  gSegundos = 0;
  Comando(&d, kActualizar);
  ASSERT_EQ(d.grid->GetNumberRows(), 1);
  EXPECT_EQ(d.grid->GetCellValue(0, 0), "NUEVA");
  wxWindowList::compatibility_iterator n = wxTopLevelWindows.GetFirst();
  for (; n; n = n->GetNext()) EXPECT_EQ(dynamic_cast<CajaProgreso*>(n->GetData()), nullptr) << "the box went";
}

TEST_F(ProgresoTest, LaEscrituraMuestraLasFilasYCancelarDejaElArchivoAnterior) {
  ReportFrame d(nullptr, Lento());
  gFilas = 5000;
  Comando(&d, kActualizar);
  ASSERT_EQ(d.grid->GetNumberRows(), 5000);
  Comando(&d, kCsv);
  const std::string anterior = ReadFile(WorkFile("lento.csv"));
  ASSERT_EQ(anterior.substr(0, 20), "TEXTO\r\nVIEJA 1\r\nVIEJ");
  const size_t abiertos = opener.opened.size();

  gTexto = "NUEVA";
  Comando(&d, kActualizar);
  // Writing takes no moment here: the box shows from the first thousand.
  SetMomentoEspera(0);
  std::vector<std::string> cuentas;
  SetProgresoHook([&](CajaProgreso& caja) {
    // The box of the rows (the session's settings are calls too).
    if (caja.filas->GetLabel().empty()) return;
    cuentas.push_back(caja.filas->GetLabel().utf8_string());
    Pulsa(caja.cancelar);
  });
  Comando(&d, kCsv);
  ASSERT_EQ(cuentas.size(), 1u);
  EXPECT_EQ(cuentas[0], "Filas escritas: 1,000 de 5,000");
  EXPECT_EQ(ReadFile(WorkFile("lento.csv")), anterior) << "no partial file";
  EXPECT_EQ(opener.opened.size(), abiertos);
  EXPECT_TRUE(hook.Boxes().empty());
  wxArrayString quedan;
  wxDir::GetAllFiles(wxString::FromUTF8(workDir_), &quedan);
  // Beside the exports, the list of the names the program wrote there.
  for (const wxString& f : quedan)
    EXPECT_TRUE(f.EndsWith(".csv") || f.EndsWith(".txt") || f.EndsWith(kExportList)) << f;
}

// The call layer itself: a cancelled call inside a transaction leaves it
// for the caller's rollback and the connection usable; while a call waits
// no other call is sent; a quick call is never watched.
TEST_F(ProgresoTest, LaCapaDeLlamadasCancelaRehusaLaAnidadaYSigueSirviendo) {
  SetProgresoHook(nullptr);
  SetMomentoEspera(0.1);
  std::string anidada;
  int vistas = 0;
  SetVigiaLlamadas({[&](double) {
                      ++vistas;
                      try {
                        ExecReadAux(Sql("select 1;"));
                      } catch (const AppError& e) {
                        anidada = e.Message().utf8_string();
                      }
                      return Activas() == 0;
                    },
                    nullptr});
  BeginTransaction();
  EXPECT_THROW(ExecRead(Sql("select * from rpruebalenta(30, 'x', 1);")), OperacionCancelada);
  RollbackTransaction();
  EXPECT_EQ(anidada, "Espere a que termine la consulta en curso.");
  EXPECT_EQ(Activas(), 0);
  vistas = 0;
  EXPECT_EQ(ExecRead(Sql("select * from rpruebalenta(0, 'x', 3);")), 3);
  ClearResult();
  EXPECT_EQ(vistas, 0);
}

}  // namespace
