// The journal-entry editor: a new entry captured line by line, refused
// while it does not balance and stored whole once it does, reopened with
// its lines and saved again without writing them twice; an entry of
// another branch keeps its branch and that branch's period; the
// application date is shown, never typed.
#include <gtest/gtest.h>

#include <wx/datectrl.h>
#include <wx/odcombo.h>
#include <wx/toolbar.h>

#include "accounting/dlgpoliza.h"
#include "polizas_fixture.h"
#include "treasury/partidas.h"

namespace {

using Cajas = std::vector<std::string>;

// A new "D" entry: 1101 debit 450.00 against 4101 credit 400.00 is refused
// (450.00 - 400.00 leaves 50.00 unbalanced) with nothing stored; the credit
// mended to 450.00 stores the entry and both lines. Reopened, it shows the
// two lines and sums of 450.00 each; saved again with a new concept it
// still has exactly two lines.
TEST_F(PolizasVentanasTest, ANewEntryIsStoredWholeOnlyWhenItBalancesAndASecondSaveWritesNoLineTwice) {
  const long long polizas = Count("from poliza"), lineas = Count("from movipoliza");
  Poliza nueva;
  nueva.Reset();
  dlgPoliza d(nullptr, nueva);
  EXPECT_EQ(d.GetTitle(), "Poliza");
  EXPECT_EQ(d.txtSerie->GetValue(), "ADM");
  EXPECT_EQ(d.cbSucursal->GetValue(), "MATRIZ");
  EXPECT_EQ(d.partidas->grid->GetNumberRows(), 14);
  CambiaFecha(d.dpFecha, 2031, 3, 10);
  // The preview, as often as the type is chosen, uses up no number: the
  // entry is stored under the first one of its month.
  Elige(d.cbTipo, "Ingresos");
  Elige(d.cbTipo, "Diario");
  EXPECT_EQ(d.txtNumero->GetValue(), "1");
  Elige(d.cbTipo, "Diario");
  EXPECT_EQ(d.txtNumero->GetValue(), "1");
  d.txtConcepto->SetValue("pago de prueba  ");

  CapturaLinea(kCajaPolizas, "450", "0");
  Comando(&d, PanelPartidas::kIdNuevo);
  CapturaLinea(kInteresesPolizas, "0", "400");
  Comando(&d, PanelPartidas::kIdNuevo);
  EXPECT_EQ(d.partidas->txtDebe->GetValue(), "450.00");
  EXPECT_EQ(d.partidas->txtHaber->GetValue(), "400.00");

  hook.records.clear();
  Comando(&d, dlgPoliza::kIdGuardar);
  EXPECT_EQ(hook.Boxes(),
            Cajas({"Pregunta: Registrar ?", "Error: No puede registrarse una poliza descuadrada, Verifique !!!"}));
  EXPECT_EQ(Count("from poliza"), polizas);
  EXPECT_EQ(Count("from movipoliza"), lineas);
  EXPECT_EQ(gNivelTransaccion, 0);
  // The lines as they were: unsaved, still to be written.
  ASSERT_EQ(gMoviPolizas.size(), 2u);
  EXPECT_EQ(gMoviPolizas[0].movipolizaid, 0);
  EXPECT_TRUE(gMoviPolizas[1].isNew);

  // The credit mended in the line editor; the save stores every line.
  Clic(d.partidas->grid, 1);
  CapturaLinea(kInteresesPolizas, "0", "450");
  Comando(&d, PanelPartidas::kIdEditar);
  hook.records.clear();
  Comando(&d, dlgPoliza::kIdGuardar);
  EXPECT_EQ(hook.Boxes(), Cajas({"Pregunta: Registrar ?", "Mensaje: Registro Exitoso"}));
  EXPECT_EQ(d.txtNumero->GetValue(), "1");
  ASSERT_EQ(Count("from poliza"), polizas + 1);
  const std::string id = Scalar("select max(polizaid) from poliza");
  EXPECT_EQ(Scalar("select sucursalid || ' ' || serie || ' ' || tipo || ' ' || numero || ' ' || concepto || ' ' || "
                   "periodoid || ' ' || fecha || ' ' || (fechaaplicacion is null) from poliza where polizaid = " + id),
            "1 ADM D " + d.txtNumero->GetValue().utf8_string() + " PAGO DE PRUEBA " + periodo1_ +
                " 2031-03-10 true");
  const char* partidas = "select string_agg(rtrim(cuenta) || ' ' || cargo || ' ' || abono, ', ' order by movipolizaid) "
                         "from movipoliza where polizaid = ";
  EXPECT_EQ(Scalar(partidas + id), "1101-01-001 450.00 0.00, 4101-01-001 0.00 450.00");

  // Reopened as the list opens it.
  Poliza guardada;
  guardada.polizaid = std::stoi(id);
  guardada.LoadById();
  dlgPoliza e(nullptr, guardada);
  EXPECT_EQ(e.cbTipo->GetValue(), "Diario");
  EXPECT_EQ(e.txtNumero->GetValue(), d.txtNumero->GetValue());
  EXPECT_EQ(e.txtConcepto->GetValue(), "PAGO DE PRUEBA");
  EXPECT_EQ(e.txtFechaAplicacion->GetValue(), "");
  EXPECT_TRUE(e.txtUltimaModificacion->GetValue().StartsWith("ADM ")) << e.txtUltimaModificacion->GetValue();
  EXPECT_EQ(Columna(e.partidas->grid, PanelPartidas::kColCuenta)[0], kCajaPolizas);
  EXPECT_EQ(Columna(e.partidas->grid, PanelPartidas::kColDebe)[0], "450.00");
  EXPECT_EQ(Columna(e.partidas->grid, PanelPartidas::kColCuenta)[1], kInteresesPolizas);
  EXPECT_EQ(Columna(e.partidas->grid, PanelPartidas::kColHaber)[1], "450.00");
  EXPECT_EQ(Columna(e.partidas->grid, PanelPartidas::kColPosicion)[2], "");
  EXPECT_EQ(e.partidas->txtDebe->GetValue(), "450.00");
  EXPECT_EQ(e.partidas->txtHaber->GetValue(), "450.00");

  e.txtConcepto->SetValue("pago corregido");
  hook.records.clear();
  Comando(&e, dlgPoliza::kIdGuardar);
  EXPECT_EQ(hook.Boxes(), Cajas({"Pregunta: Registrar ?", "Mensaje: Registro Exitoso"}));
  EXPECT_EQ(Scalar("select concepto from poliza where polizaid = " + id), "PAGO CORREGIDO");
  EXPECT_EQ(Scalar(partidas + id), "1101-01-001 450.00 0.00, 4101-01-001 0.00 450.00");
  EXPECT_EQ(Count("from poliza"), polizas + 1);
}

// An entry of NORTE (branch 2), opened in a session of the head office:
// saved, it stays in NORTE and in NORTE's period of its month.
TEST_F(PolizasVentanasTest, AnEntryOfAnotherBranchKeepsItsBranchAndPeriod) {
  const std::string id = Entrada(2, "I", "2031-03-04", "COBRO NORTE");
  Poliza p;
  p.polizaid = std::stoi(id);
  p.LoadById();
  dlgPoliza d(nullptr, p);
  EXPECT_EQ(d.cbSucursal->GetValue(), "NORTE");
  EXPECT_EQ(d.cbTipo->GetValue(), "Ingresos");
  EXPECT_EQ(d.txtFechaAplicacion->GetValue(), "");
  d.txtConcepto->SetValue("cobro norte revisado");
  Comando(&d, dlgPoliza::kIdGuardar);
  EXPECT_EQ(hook.Boxes(), Cajas({"Pregunta: Registrar ?", "Mensaje: Registro Exitoso"}));
  EXPECT_EQ(Scalar("select sucursalid || ' ' || periodoid || ' ' || tipo || ' ' || tipointerno || ' ' || concepto "
                   "from poliza where polizaid = " + id),
            "2 " + periodo2_ + " I P COBRO NORTE REVISADO");
  EXPECT_EQ(Count("from movipoliza where polizaid = " + id + " and periodoid = " + periodo2_), 2);
}

// An applied entry is shown, not edited: its application date stands in
// its box, the save tool is off, and F10 says how to correct it; nothing
// of the entry changes. An entry of one line is not saved and uses up no
// number.
TEST_F(PolizasVentanasTest, AnAppliedEntryIsOnlyShownAndAnEntryNeedsTwoLines) {
  const std::string id = Entrada(2, "I", "2031-03-04", "COBRO NORTE");
  Scalar("select faplicarpoliza(" + id + ")");
  const std::string antes = Scalar("select p::text || string_agg(m::text, ',') from poliza p join movipoliza m "
                                   "using (polizaid) where polizaid = " + id + " group by p.*");
  Poliza p;
  p.polizaid = std::stoi(id);
  p.LoadById();
  {
    dlgPoliza d(nullptr, p);
    EXPECT_EQ(d.txtFechaAplicacion->GetValue(), wxString(Fecha::Today().dmy));
    EXPECT_TRUE(d.txtFechaAplicacion->HasFlag(wxTE_READONLY));
    EXPECT_FALSE(d.barra->GetToolEnabled(dlgPoliza::kIdGuardar));
    for (int id : {PanelPartidas::kIdNuevo, PanelPartidas::kIdEditar, PanelPartidas::kIdEliminar})
      EXPECT_FALSE(d.partidas->barra->GetToolEnabled(id)) << id;
    d.txtConcepto->ChangeValue("cobro norte revisado");
    Comando(&d, dlgPoliza::kIdGuardar);
    ASSERT_EQ(hook.records.size(), 1u);
    EXPECT_NE(hook.records[0].message.Find(wxString::FromUTF8("esta aplicada desde el")), wxNOT_FOUND);
    EXPECT_NE(hook.records[0].message.Find(wxString::FromUTF8("cancélela y registre una nueva")), wxNOT_FOUND);
  }
  EXPECT_EQ(Scalar("select p::text || string_agg(m::text, ',') from poliza p join movipoliza m "
                   "using (polizaid) where polizaid = " + id + " group by p.*"),
            antes);

  hook.records.clear();
  gMoviPolizas.clear();
  const long long polizas = Count("from poliza");
  Poliza nueva;
  nueva.Reset();
  dlgPoliza d(nullptr, nueva);
  CambiaFecha(d.dpFecha, 2031, 3, 5);
  Elige(d.cbTipo, "Diario");
  d.txtConcepto->SetValue("una sola partida");
  CapturaLinea(kCajaPolizas, "10", "0");
  Comando(&d, PanelPartidas::kIdNuevo);
  hook.records.clear();
  Comando(&d, dlgPoliza::kIdGuardar);
  EXPECT_EQ(hook.Boxes(), Cajas({"Pregunta: Registrar ?",
                                 "Error: Una poliza lleva al menos dos movimientos (un cargo y un abono), Verifique !!!"}));
  EXPECT_EQ(Count("from poliza"), polizas);
  EXPECT_EQ(Scalar("select fnopolizasiguiente(1, 'D', 2031, 3)"), "1");
}

}  // namespace
