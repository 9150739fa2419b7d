// The journal-entry list: commands act on the chosen row's id and a
// refresh forgets the choice; a cancel names the entry, defaults to No and
// says "Registro Exitoso" only when the database did it; a copy into a
// closed period shows the server's text; the prints write "polizas.pdf"
// whole, one page per entry in the grid's order, or nothing at all; a
// cancelled entry stays listed, marked, opens only to be seen, prints with
// "CANCELADA" and copies into an ordinary pending entry.
#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/datectrl.h>
#include <wx/filefn.h>
#include <wx/odcombo.h>
#include <wx/toolbar.h>

#include "../test_report_helpers.h"
#include "accounting/dlgcopiarpoliza.h"
#include "accounting/dlgpoliza.h"
#include "accounting/dlgpolizas.h"
#include "treasury/partidas.h"
#include "polizas_fixture.h"

namespace {

using Cajas = std::vector<std::string>;

class PolizasListaTest : public PolizasVentanasTest {
 protected:
  void SetUp() override {
    PolizasVentanasTest::SetUp();
    a_ = Entrada(1, "D", "2031-03-05", "PRIMERA");
    b_ = Entrada(1, "D", "2031-03-02", "SEGUNDA");
    c_ = Entrada(1, "D", "2031-03-09", "TERCERA");
    Entrada(2, "D", "2031-03-02", "DE NORTE");
  }
  // The list of March 2031 as a person asks for it.
  void Marzo(dlgPolizas& l) {
    l.txtEjercicio->ChangeValue("2031");
    l.txtPeriodo->ChangeValue("3");
    Comando(&l, dlgPolizas::kIdActualizar);
  }
  int Paginas(const std::string& pdf) {
    const std::string info = CommandOutput("pdfinfo '" + pdf + "' 2>/dev/null");
    const size_t p = info.find("Pages:");
    return p == std::string::npos ? -1 : std::stoi(info.substr(p + 6));
  }
  long long Canceladas() { return Count("from poliza where cancelada = 1"); }

  std::string a_, b_, c_;
  RecordingOpener opener;
};

TEST_F(PolizasListaTest, TheListShowsTheLoginBranchByIdAndForgetsTheChoiceOnEveryRefresh) {
  // A name written another way still finds the login branch.
  gNombreSucursal = "Oficina Matriz";
  CallLog log;
  dlgPolizas l(nullptr);
  EXPECT_EQ(l.GetTitle(), "Polizas");
  EXPECT_EQ(l.cbSucursal->GetValue(), "MATRIZ");
  EXPECT_EQ(l.cbTipo->GetValue(), "Diario");
  EXPECT_EQ(l.txtSerie->GetValue(), "ADM");
  Marzo(l);
  EXPECT_TRUE(log.Sent("select * from spolizas(1,2031,3,'ADM','D', 0);"));
  EXPECT_EQ(Columna(l.grid, dlgPolizas::kColConcepto), (std::vector<wxString>{"SEGUNDA", "PRIMERA", "TERCERA"}));
  EXPECT_EQ(Columna(l.grid, dlgPolizas::kColFecha)[0], "02/03/2031");
  EXPECT_EQ(Columna(l.grid, dlgPolizas::kColAplicacion)[0], "");
  EXPECT_EQ(Columna(l.grid, dlgPolizas::kColId)[0], b_);
  Elige(l.cbSucursal, "<CONSOLIDADO>");
  Comando(&l, dlgPolizas::kIdActualizar);
  EXPECT_EQ(l.grid->GetNumberRows(), 4);

  // A row chosen, then a refresh: every command asks for a row again and
  // nothing reaches the database.
  EXPECT_EQ(Columna(l.grid, dlgPolizas::kColConcepto),
            (std::vector<wxString>{"DE NORTE", "SEGUNDA", "PRIMERA", "TERCERA"}));
  EXPECT_EQ(Columna(l.grid, dlgPolizas::kColSucursal)[0], "NORTE");
  Clic(l.grid, 2);
  EXPECT_EQ(l.PolizaElegida(), std::stol(a_));
  Comando(&l, dlgPolizas::kIdActualizar);
  hook.records.clear();
  log.Clear();
  for (int orden : {dlgPolizas::kIdEditar, dlgPolizas::kIdCancelar, dlgPolizas::kIdCopiar, dlgPolizas::kIdAplicar,
                    dlgPolizas::kIdPoliza})
    Comando(&l, orden);
  EXPECT_EQ(hook.Boxes(), Cajas({"Error: Seleccione el registro a Editar", "Error: Seleccione el registro a Editar",
                                 "Error: Seleccione la poliza a Copiar", "Error: Seleccione la poliza a APLICAR",
                                 "Error: Seleccione la poliza a imprimir"}));
  EXPECT_TRUE(log.sent.empty());
  EXPECT_EQ(Canceladas(), 0);
  EXPECT_FALSE(wxFileExists(WorkFile("polizas.pdf")));
  EXPECT_TRUE(opener.opened.empty());

  // A double click on no row does nothing.
  Clic(l.grid, -1, wxEVT_GRID_CELL_LEFT_DCLICK);
  EXPECT_EQ(hook.records.size(), 5u);

  // Applied: the database's date shows in "Aplicación".
  Clic(l.grid, 3);
  const wxString concepto = l.grid->GetCellValue(3, dlgPolizas::kColConcepto);
  Comando(&l, dlgPolizas::kIdAplicar);
  EXPECT_EQ(hook.Boxes().back(), "Pregunta: Registrar ?");
  for (int r = 0; r < l.grid->GetNumberRows(); ++r)
    EXPECT_EQ(l.grid->GetCellValue(r, dlgPolizas::kColAplicacion),
              l.grid->GetCellValue(r, dlgPolizas::kColConcepto) == concepto ? wxString(Fecha::Today().dmy) : "");
}

TEST_F(PolizasListaTest, ACancelNamesTheEntryDefaultsToNoAndSucceedsOnlyWhenTheDatabaseCancels) {
  dlgPolizas l(nullptr);
  Marzo(l);
  Clic(l.grid, 1);  // PRIMERA, D ADM-1
  hook.Answer(wxID_NO);
  Comando(&l, dlgPolizas::kIdCancelar);
  ASSERT_EQ(hook.records.size(), 1u);
  EXPECT_EQ(hook.Boxes(), Cajas({"Pregunta: Cancelar la Poliza ?\n\nD ADM-1  PRIMERA"}));
  EXPECT_TRUE(hook.records[0].style & wxNO_DEFAULT);
  EXPECT_EQ(Canceladas(), 0);
  EXPECT_EQ(l.PolizaElegida(), 0);  // refreshed

  hook.records.clear();
  Clic(l.grid, 1);
  Comando(&l, dlgPolizas::kIdCancelar);
  EXPECT_EQ(hook.Boxes(), Cajas({"Pregunta: Cancelar la Poliza ?\n\nD ADM-1  PRIMERA", "Mensaje: Registro Exitoso"}));
  EXPECT_EQ(Scalar("select string_agg(polizaid::text, ',') from poliza where cancelada = 1"), a_);
  EXPECT_EQ(Columna(l.grid, dlgPolizas::kColConcepto),
            (std::vector<wxString>{"SEGUNDA", "CANCELADA - PRIMERA", "TERCERA"}));

  // Cancelled elsewhere while the list still shows it: the server's text,
  // no success.
  Clic(l.grid, 0);
  Scalar("select pcancelapoliza(" + b_ + ", 'ADM')");
  hook.records.clear();
  Comando(&l, dlgPolizas::kIdCancelar);
  ASSERT_EQ(hook.records.size(), 2u);
  EXPECT_EQ(hook.records[1].title, "Error");
  EXPECT_NE(hook.records[1].message.Find("ya esta cancelada"), wxNOT_FOUND) << hook.records[1].message;
  EXPECT_EQ(gNivelTransaccion, 0);
}

TEST_F(PolizasListaTest, ACopyIntoAClosedPeriodShowsTheServersTextAndACopyIntoAnOpenOneIsListed) {
  Scalar("select pabreperiodo(1, 2031, 4, 'ADM')");
  Scalar("select pcierraperiodo(1, 2031, 4, 'ADM')");
  dlgPolizas l(nullptr);
  Marzo(l);
  const long long polizas = Count("from poliza");
  Clic(l.grid, 2);  // TERCERA
  auto copia = [this](int dia, int mes) {
    hook.Handle([this, dia, mes](wxDialog* dialogo) {
      auto* d = dynamic_cast<dlgCopiarPoliza*>(dialogo);
      if (!d) return wxID_CANCEL;
      EXPECT_EQ(d->GetTitle(), "Copiar poliza");
      EXPECT_EQ(d->txtSerie->GetValue(), "ADM");
      CambiaFecha(d->dpFecha, 2031, mes, dia);
      Comando(d, dlgCopiarPoliza::kIdGuardar);
      return wxID_OK;
    });
  };
  copia(5, 4);
  Comando(&l, dlgPolizas::kIdCopiar);
  EXPECT_EQ(hook.Boxes(), Cajas({"Pregunta: Registrar ?",
                                 "Error: El periodo 4/2031 de la sucursal MATRIZ esta cerrado: no admite movimientos"}));
  EXPECT_EQ(Count("from poliza"), polizas);
  EXPECT_EQ(gNivelTransaccion, 0);

  hook.records.clear();
  Clic(l.grid, 2);
  copia(20, 3);
  Comando(&l, dlgPolizas::kIdCopiar);
  // The copy takes the next day-book number of March: 4.
  EXPECT_EQ(hook.Boxes(), Cajas({"Pregunta: Registrar ?", "Copia Exito: ADM-4"}));
  EXPECT_EQ(Count("from poliza"), polizas + 1);
  EXPECT_EQ(Columna(l.grid, dlgPolizas::kColConcepto),
            (std::vector<wxString>{"SEGUNDA", "PRIMERA", "TERCERA", "TERCERA"}));
  EXPECT_EQ(Count("from movipoliza m join poliza p using (polizaid) where p.numero = 4 and p.tipo = 'D' "
                  "and p.sucursalid = 1"),
            2);
}

// SEGUNDA (D ADM-2) cancelled: listed in its place, its concept marked and
// its row in red; opened, it is only shown (the save refused, nothing
// changed); applying it is refused by the server; its print says
// CANCELADA; its copy is a new pending entry (number 4, not applied, not
// cancelled) with both lines, listed unmarked.
TEST_F(PolizasListaTest, ACancelledEntryStaysListedOpensOnlyToBeSeenPrintsAndCopies) {
  Scalar("select pcancelapoliza(" + b_ + ", 'ADM')");
  const std::string antes = Scalar("select p::text || string_agg(m::text, ',' order by m.movipolizaid) from poliza p "
                                   "join movipoliza m using (polizaid) where polizaid = " + b_ + " group by p.*");
  dlgPolizas l(nullptr);
  Marzo(l);
  EXPECT_EQ(Columna(l.grid, dlgPolizas::kColConcepto),
            (std::vector<wxString>{"CANCELADA - SEGUNDA", "PRIMERA", "TERCERA"}));
  EXPECT_EQ(Columna(l.grid, dlgPolizas::kColNumero), (std::vector<wxString>{"2", "1", "3"}));
  const wxColour rojo(255, 0, 0);
  EXPECT_EQ(l.grid->GetCellTextColour(0, dlgPolizas::kColConcepto), rojo);
  EXPECT_EQ(l.grid->GetCellTextColour(0, dlgPolizas::kColNumero), rojo);
  EXPECT_NE(l.grid->GetCellTextColour(1, dlgPolizas::kColConcepto), rojo);

  hook.Handle([this](wxDialog* dialogo) {
    auto* d = dynamic_cast<dlgPoliza*>(dialogo);
    if (!d) {
      ADD_FAILURE() << "se esperaba el editor de polizas";
      return wxID_CANCEL;
    }
    EXPECT_EQ(d->GetTitle(), "Poliza (cancelada: solo consulta)");
    EXPECT_EQ(d->txtConcepto->GetValue(), "SEGUNDA");
    EXPECT_EQ(d->txtNumero->GetValue(), "2");
    EXPECT_FALSE(d->barra->GetToolEnabled(dlgPoliza::kIdGuardar));
    EXPECT_FALSE(d->txtConcepto->IsEditable());
    EXPECT_EQ(gMoviPolizas.size(), 2u);
    // Its lines take no change either: the line tools are off, and the
    // delete and insert keys' commands do nothing.
    for (int id : {PanelPartidas::kIdNuevo, PanelPartidas::kIdEditar, PanelPartidas::kIdEliminar})
      EXPECT_FALSE(d->partidas->barra->GetToolEnabled(id)) << id;
    d->partidas->renglon = 0;
    const size_t cajas = hook.records.size();
    Comando(d, PanelPartidas::kIdEliminar);
    Comando(d, PanelPartidas::kIdNuevaPartida);
    EXPECT_FALSE(d->partidas->grid->GetCellValue(0, PanelPartidas::kColCuenta).empty());
    EXPECT_EQ(gMoviPolizas.size(), 2u);
    EXPECT_EQ(hook.records.size(), cajas);
    d->txtConcepto->ChangeValue("SEGUNDA CORREGIDA");
    Comando(d, dlgPoliza::kIdGuardar);
    return wxID_CANCEL;
  });
  Clic(l.grid, 0, wxEVT_GRID_CELL_LEFT_DCLICK);
  ASSERT_EQ(hook.records.size(), 2u) << hook.Boxes()[0];
  EXPECT_EQ(hook.records[1].title, "Error");
  EXPECT_NE(hook.records[1].message.Find(W("La poliza D 2 esta cancelada: no admite cambios")), wxNOT_FOUND)
      << hook.records[1].message;
  EXPECT_EQ(Scalar("select p::text || string_agg(m::text, ',' order by m.movipolizaid) from poliza p "
                   "join movipoliza m using (polizaid) where polizaid = " + b_ + " group by p.*"),
            antes);

  hook.records.clear();
  Clic(l.grid, 0);
  Comando(&l, dlgPolizas::kIdAplicar);
  ASSERT_EQ(hook.records.size(), 2u);
  EXPECT_NE(hook.records[1].message.Find("esta cancelada: no puede aplicarse"), wxNOT_FOUND)
      << hook.records[1].message;

  hook.records.clear();
  Clic(l.grid, 0);
  Comando(&l, dlgPolizas::kIdPoliza);
  EXPECT_TRUE(hook.records.empty()) << hook.Boxes()[0];
  const std::string impreso = PdftotextOf(WorkFile("polizas.pdf"));
  EXPECT_NE(impreso.find("CANCELADA"), std::string::npos) << impreso;
  EXPECT_NE(impreso.find("SEGUNDA"), std::string::npos) << impreso;

  Clic(l.grid, 0);
  hook.Handle([](wxDialog* dialogo) {
    auto* d = dynamic_cast<dlgCopiarPoliza*>(dialogo);
    if (!d) return wxID_CANCEL;
    CambiaFecha(d->dpFecha, 2031, 3, 20);
    Comando(d, dlgCopiarPoliza::kIdGuardar);
    return wxID_OK;
  });
  Comando(&l, dlgPolizas::kIdCopiar);
  EXPECT_EQ(hook.Boxes(), Cajas({"Pregunta: Registrar ?", "Copia Exito: ADM-4"}));
  EXPECT_EQ(Scalar("select concat_ws(' ', numero, tipointerno, cancelada, coalesce(fechaaplicacion::text, '-'), "
                   "(select count(*) from movipoliza m where m.polizaid = p.polizaid)) from poliza p "
                   "where polizaorigen = " + b_),
            "4 P 0 - 2");
  EXPECT_EQ(Columna(l.grid, dlgPolizas::kColConcepto),
            (std::vector<wxString>{"CANCELADA - SEGUNDA", "PRIMERA", "TERCERA", "SEGUNDA"}));
  EXPECT_NE(l.grid->GetCellTextColour(3, dlgPolizas::kColConcepto), rojo);
  EXPECT_EQ(gNivelTransaccion, 0);
}

TEST_F(PolizasListaTest, PrintsWriteOnePagePerEntryInGridOrderOrNoFileAtAll) {
  dlgPolizas l(nullptr);
  Marzo(l);
  ASSERT_EQ(l.grid->GetNumberRows(), 3);
  const std::string pdf = WorkFile("polizas.pdf");

  Comando(&l, dlgPolizas::kIdMasiva);
  EXPECT_TRUE(hook.records.empty()) << hook.Boxes()[0];
  ASSERT_EQ(opener.opened.size(), 1u);
  EXPECT_EQ(opener.opened[0].utf8_string(), pdf);
  EXPECT_EQ(Paginas(pdf), 3);
  // Page by page, the grid's order: SEGUNDA, PRIMERA, TERCERA.
  const std::string texto = PdftotextOf(pdf);
  std::vector<std::string> paginas;
  for (size_t inicio = 0, fin; inicio < texto.size(); inicio = fin + 1) {
    fin = texto.find('\f', inicio);
    if (fin == std::string::npos) fin = texto.size();
    paginas.push_back(texto.substr(inicio, fin - inicio));
  }
  ASSERT_GE(paginas.size(), 3u);
  const char* orden[] = {"SEGUNDA", "PRIMERA", "TERCERA"};
  for (int i = 0; i < 3; ++i) {
    EXPECT_NE(paginas[i].find(orden[i]), std::string::npos) << i << "\n" << paginas[i];
    for (int j = 0; j < 3; ++j) {
      if (j == i) continue;
      EXPECT_EQ(paginas[i].find(orden[j]), std::string::npos) << i << " " << orden[j];
    }
  }
  EXPECT_FALSE(wxFileExists(WorkFile("polizas.pdf.nuevo")));

  // One entry: one page.
  Clic(l.grid, 2);
  Comando(&l, dlgPolizas::kIdPoliza);
  EXPECT_EQ(Paginas(pdf), 1);
  EXPECT_NE(PdftotextOf(pdf).find("TERCERA"), std::string::npos);
  EXPECT_EQ(opener.opened.size(), 2u);

  // The chosen entry gone since the list was read: no print, the last
  // file left as it was and not opened again.
  const std::string antes = ReadFile(pdf);
  Exec("delete from movipoliza where polizaid = " + a_ + "; delete from poliza where polizaid = " + a_);
  Clic(l.grid, 1);
  Comando(&l, dlgPolizas::kIdPoliza);
  EXPECT_EQ(hook.Boxes(),
            Cajas({"Error: No se encontró la impresión de la póliza D ADM-1: no se imprimió nada."}));
  Comando(&l, dlgPolizas::kIdMasiva);
  EXPECT_EQ(hook.records.size(), 2u);
  EXPECT_EQ(ReadFile(pdf), antes);
  EXPECT_EQ(opener.opened.size(), 2u);

  // A list that cannot be read says so, and shows no rows as if there were none.
  Exec("alter function spolizas(integer, integer, integer, text, text, integer) rename to spolizas_fuera");
  hook.records.clear();
  EXPECT_FALSE(l.FillGrid());
  ASSERT_EQ(hook.records.size(), 1u);
  EXPECT_EQ(hook.records[0].title, "Error");
  EXPECT_TRUE(hook.records[0].message.StartsWith(W("No se pudo leer la lista de pólizas."))) << hook.records[0].message;
  EXPECT_EQ(l.grid->GetNumberRows(), 0);
  EXPECT_EQ(gNivelTransaccion, 0);
}

}  // namespace
