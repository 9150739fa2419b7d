// The credit-line editor and list: a new line as it opens, the term rule,
// the member look-up with the contract number, a line saved for a demo
// member, listed by month and by member, reopened and changed; and the
// failures each of them reports.
#include <gtest/gtest.h>

#include <wx/grid.h>
#include <wx/notebook.h>

#include "../members_windows_fixture.h"
#include "loans/dlglineaprestamo.h"
#include "loans/dlglineaprestamogrid.h"
#include "locale_guard.h"
#include "members/listas.h"
#include "shell/busqueda.h"

namespace {

using Textos = std::vector<wxString>;
using Cajas = std::vector<std::string>;

wxString Dia(const wxDatePickerCtrl* picker) { return picker->GetValue().Format("%d/%m/%Y"); }
wxString Hoy() { return wxDateTime::Today().Format("%d/%m/%Y"); }
wxString HoyMas(int dias) { return Fecha::AddDays(Fecha::Today(), dias).dmy; }

const Cajas kGuardado = {"Pregunta: Registrar ?", "Información: Registro Exitoso"};

class LineaVentanaTest : public VentanasMiembrosTest {
 protected:
  void SetUp() override {
    VentanasMiembrosTest::SetUp();
    // The product of these tests: a rate with three decimals.
    Exec("insert into productoa(clave, descripcion, finalidad, tasanormal, tasamoratorio, clasificacion, activo) "
         "values ('TLIN', 'PRUEBA LINEA', 1, 1.006, 4.5, 1, 1)");
    LoadProductosA();
  }

  // A click on a cell of a grid, as the toolkit sends it.
  static void Clic(wxGrid* grid, int fila, wxEventType tipo = wxEVT_GRID_CELL_LEFT_CLICK) {
    wxGridEvent e(grid->GetId(), tipo, grid, fila, 1);
    grid->GetEventHandler()->ProcessEvent(e);
  }
  // The grid row of a line id; -1 when it is not listed.
  static int FilaDe(wxGrid* grid, const std::string& id) {
    for (int r = 0; r < grid->GetNumberRows(); ++r)
      if (grid->GetCellValue(r, dlgLineaPrestamoGrid::kColId) == wxString(id)) return r;
    return -1;
  }
  // The member search answered with the member whose key is `clave`.
  void BuscaSocio(const char* clave) {
    hook.Handle([clave](wxDialog* dialogo) {
      auto* busqueda = dynamic_cast<dlgBusqueda*>(dialogo);
      busqueda->clave->SetValue(clave);
      busqueda->LlenaGrid();
      busqueda->EligeRenglon(0);
      return wxID_OK;
    });
  }
  std::string Folio() {
    return Scalar("select ultimo from foliocredito where sucursalid = 1 and concepto = 'SOLICITUDLINEA'");
  }
};

// ---------------------------------------------------------------- editor

TEST_F(LineaVentanaTest, ANewLineOpensAuthorisedForTheLoggedInUserWithAYearOfTerm) {
  gClaveCliente = "SJ000100";
  gNombreCliente = "ALGUIEN";
  dlgLineaPrestamo d(nullptr, -1);
  ASSERT_TRUE(d.Abierto());
  EXPECT_EQ(d.GetTitle(), W("Linea de Credito (Contrato)"));
  EXPECT_EQ(Entradas(d.cbEstatus), Textos({"SOLICITUD", "AUTORIZADO"}));
  EXPECT_EQ(d.cbEstatus->GetValue(), "AUTORIZADO");
  EXPECT_EQ(d.linea.estatus, 2);
  EXPECT_TRUE(d.linea.isNew);
  EXPECT_EQ(d.esNuevo, 1);
  EXPECT_EQ(d.ClienteID, 0);
  for (auto* lista : {d.cbPromotor, d.cbGestor, d.cbCapturista}) {
    EXPECT_EQ(lista->GetValue(), "ADMINISTRADOR DEL SISTEMA");
    EXPECT_FALSE(lista->IsEnabled());
  }
  EXPECT_FALSE(d.cbEstatus->IsEnabled());
  EXPECT_FALSE(d.dpFecha->IsEnabled());
  EXPECT_STREQ(d.linea.promotor.c_str(), "ADM");
  EXPECT_STREQ(d.linea.gestor.c_str(), "ADM");
  EXPECT_EQ(d.txtMonto->GetValue(), "0.00");
  EXPECT_EQ(d.txtNoDisposiciones->GetValue(), "1");
  EXPECT_EQ(d.txtPeriodoDias->GetValue(), "360");
  EXPECT_EQ(Dia(d.dpFecha), Hoy());
  EXPECT_EQ(Dia(d.dpFechaEntrega), Hoy());
  EXPECT_EQ(Dia(d.dpFechaPrimerPago), HoyMas(360));
  EXPECT_EQ(Dia(d.dpFechaVencimiento), HoyMas(360));
  EXPECT_TRUE(d.txtNoSolicitud->GetValue().IsEmpty());
  EXPECT_TRUE(d.txtNoContrato->GetValue().IsEmpty());
  EXPECT_FALSE(d.txtNoContrato->IsEditable());
  EXPECT_TRUE(gClaveCliente.IsEmpty());
  EXPECT_TRUE(gNombreCliente.IsEmpty());
  ASSERT_EQ(d.libro->GetPageCount(), 1u);
  EXPECT_EQ(d.libro->GetPageText(0), "     Datos de la linea");
  // Active products of classification 1, in key order.
  wxString productos;
  for (const wxString& p : Entradas(d.cbProducto)) productos += (productos.IsEmpty() ? "" : "|") + p;
  EXPECT_EQ(ToLatin1(productos), Scalar("select string_agg(descripcion, '|' order by clave) from productoa "
                                        "where activo = 1 and clasificacion = 1"));
  EXPECT_EQ(Acepta(d.txtClave), 20u);
  EXPECT_EQ(Acepta(d.txtNoDisposiciones), 4u);
  EXPECT_TRUE(hook.records.empty());
}

TEST_F(LineaVentanaTest, TheTermRuleMovesTheFirstPaymentAndTheMaturity) {
  struct Caso {
    const char* disposiciones;
    const char* periodo;
    int anio, mes, dia;  // the new delivery date
    const char* primerPago;
    const char* vencimiento;
    const char* caja;  // the box shown instead, if any
  };
  const Caso casos[] = {
      {"3", "30", 2024, 3, 1, "31/03/2024", "30/05/2024", nullptr},
      {"0", "30", 2024, 3, 1, nullptr, nullptr, "Información: No ha especificado el No. de Amortizaciones"},
      {"", "30", 2024, 3, 1, nullptr, nullptr, "Información: No ha especificado el No. de Amortizaciones"},
      {"2", "0", 2024, 3, 1, nullptr, nullptr, "Información: No ha especificado el Periodo de Pago"},
      {"00", "30", 2024, 3, 1, "31/03/2024", "01/03/2024", nullptr},  // "00" is given, and is 0
      {"36", "15", 2049, 12, 1, "16/12/2049", "25/05/2051", nullptr},  // past 12/12/2050
      {"12", "-30", 2024, 3, 1, "31/01/2024", "07/03/2023", nullptr},  // a period back in time
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.disposiciones) + " x " + c.periodo);
    hook.records.clear();
    dlgLineaPrestamo d(nullptr, -1);
    d.txtNoDisposiciones->ChangeValue(c.disposiciones);
    d.txtPeriodoDias->ChangeValue(c.periodo);
    CambiaFecha(d.dpFechaEntrega, c.anio, c.mes, c.dia);
    EXPECT_STREQ(d.linea.fechaentrega.dmy, Fecha(c.anio, c.mes, c.dia).dmy);  // stored in every case
    if (c.caja) {
      EXPECT_EQ(hook.Boxes(), Cajas{c.caja});
      EXPECT_EQ(Dia(d.dpFechaPrimerPago), HoyMas(360));  // nothing moves
      EXPECT_EQ(Dia(d.dpFechaVencimiento), HoyMas(360));
    } else {
      EXPECT_TRUE(hook.records.empty());
      EXPECT_EQ(Dia(d.dpFechaPrimerPago), c.primerPago);
      EXPECT_EQ(Dia(d.dpFechaVencimiento), c.vencimiento);
    }
  }

  // Typing the term computes at once; a count of "0" or none does nothing.
  dlgLineaPrestamo d(nullptr, -1);
  CambiaFecha(d.dpFechaEntrega, 2024, 3, 1);
  d.txtPeriodoDias->SetValue("30");
  EXPECT_EQ(Dia(d.dpFechaPrimerPago), "31/03/2024");
  EXPECT_EQ(Dia(d.dpFechaVencimiento), "31/03/2024");
  d.txtNoDisposiciones->SetValue("3");
  EXPECT_EQ(Dia(d.dpFechaVencimiento), "30/05/2024");
  d.txtNoDisposiciones->SetValue("0");
  d.txtPeriodoDias->SetValue("");
  EXPECT_EQ(Dia(d.dpFechaVencimiento), "30/05/2024");
  // The first payment chosen by hand moves only the maturity, from the
  // delivery; the maturity chosen by hand moves nothing.
  d.txtNoDisposiciones->ChangeValue("2");
  d.txtPeriodoDias->ChangeValue("30");
  CambiaFecha(d.dpFechaPrimerPago, 2024, 4, 15);
  EXPECT_EQ(Dia(d.dpFechaPrimerPago), "15/04/2024");
  EXPECT_EQ(Dia(d.dpFechaVencimiento), "30/04/2024");
  CambiaFecha(d.dpFechaVencimiento, 2025, 1, 1);
  EXPECT_EQ(Dia(d.dpFechaPrimerPago), "15/04/2024");
  EXPECT_EQ(Dia(d.dpFechaVencimiento), "01/01/2025");
  // A term no picker can show leaves the dates where they were.
  d.txtNoDisposiciones->ChangeValue("9999");
  d.txtPeriodoDias->SetValue("9999");
  EXPECT_EQ(Dia(d.dpFechaVencimiento), "01/01/2025");
  EXPECT_EQ(Dia(d.dpFechaPrimerPago), "17/07/2051");  // 9,999 days still fit
}

TEST_F(LineaVentanaTest, TheMemberByKeyOrSearchAndTheContractNumber) {
  dlgLineaPrestamo d(nullptr, -1);
  Elige(d.cbProducto, "PRUEBA LINEA");
  EXPECT_STREQ(d.linea.producto.c_str(), "TLIN");
  EXPECT_EQ(d.txtTasaNormal->GetValue(), "1.006");  // every digit of the rate
  EXPECT_EQ(d.txtTasaMoratorio->GetValue(), "4.50");
  // No member yet: neither a request number (it runs per branch) nor a
  // contract number.
  EXPECT_TRUE(d.txtNoSolicitud->GetValue().IsEmpty());
  EXPECT_TRUE(d.txtNoContrato->GetValue().IsEmpty());

  CallLog log;
  d.txtClave->ChangeValue("sj000100");
  Comando(&d, dlgLineaPrestamo::kIdBuscarCliente);
  EXPECT_TRUE(log.Sent("SELECT * from fclientexclave('SJ000100');"));
  EXPECT_TRUE(log.Sent("SELECT * from flineaprestamosiguientecliente(1, 'TLIN');"));
  EXPECT_EQ(d.ClienteID, 1);
  EXPECT_EQ(d.txtNombre->GetValue(), W("PÉREZ LÓPEZ MARÍA GUADALUPE"));
  EXPECT_EQ(d.txtNoContrato->GetValue(), "SJ000100-TLIN-01");
  // The product chosen again with the member known draws the branch's
  // request number.
  Elige(d.cbProducto, "PRUEBA LINEA");
  EXPECT_EQ(d.linea.sucursalid, 1);
  EXPECT_EQ(ToLatin1(d.txtNoSolicitud->GetValue()), Folio());

  // A key that names nobody leaves no member and no contract number.
  d.txtClave->ChangeValue("NOEXISTE");
  Comando(&d, dlgLineaPrestamo::kIdBuscarCliente);
  EXPECT_EQ(d.txtNombre->GetValue(), "NO ENCONTRADO");
  EXPECT_EQ(d.ClienteID, 0);
  EXPECT_TRUE(d.txtNoContrato->GetValue().IsEmpty());

  // An empty key opens the member search; a choice there is the member,
  // closing it without one leaves none.
  d.txtClave->ChangeValue("");
  Exec("update cliente set clave = 'SJ000200' where clienteid = 2");
  BuscaSocio("SJ000200");
  Comando(&d, dlgLineaPrestamo::kIdBuscarCliente);
  EXPECT_EQ(d.ClienteID, 2);
  EXPECT_EQ(d.txtClave->GetValue(), "SJ000200");
  EXPECT_EQ(d.txtNoContrato->GetValue(), "SJ000200-TLIN-01");
  d.txtClave->ChangeValue("");
  hook.Handle([](wxDialog*) { return wxID_CANCEL; });
  Comando(&d, dlgLineaPrestamo::kIdBuscarCliente);
  EXPECT_EQ(d.ClienteID, 0);
  EXPECT_TRUE(d.txtNoContrato->GetValue().IsEmpty());
  EXPECT_EQ(hook.Boxes(), Cajas{});

  // A contract number too long for its column, and a request number the
  // server cannot give, are reported in the "Error" box.
  Exec("update cliente set clave = 'ABCDEFGHIJKLMNOPQRST' where clienteid = 2");
  d.txtClave->ChangeValue("ABCDEFGHIJKLMNOPQRST");
  hook.records.clear();
  Comando(&d, dlgLineaPrestamo::kIdBuscarCliente);
  ASSERT_EQ(hook.records.size(), 1u);
  EXPECT_EQ(hook.records[0].title, "Error");
  EXPECT_NE(hook.records[0].message.Find("23 caracteres"), wxNOT_FOUND) << hook.records[0].message;
  EXPECT_EQ(gNivelTransaccion, 0);
  d.txtClave->ChangeValue("SJ000100");
  Comando(&d, dlgLineaPrestamo::kIdBuscarCliente);
  Exec("create or replace function fnosolicitudlineaprestamosig(p_sucursalid integer) returns integer "
       "language plpgsql as $$ begin raise exception 'sin folios de lineas'; end $$");
  hook.records.clear();
  Elige(d.cbProducto, "PRUEBA LINEA");
  EXPECT_EQ(hook.Boxes(), Cajas{"Error: sin folios de lineas"});
  EXPECT_EQ(gNivelTransaccion, 0);
}

TEST_F(LineaVentanaTest, ALineIsNotSavedWithoutAMemberNorTwiceAfterAFailure) {
  dlgLineaPrestamo d(nullptr, -1);
  Elige(d.cbProducto, "PRUEBA LINEA");
  CallLog log;
  Comando(&d, dlgLineaPrestamo::kIdGuardar);
  EXPECT_EQ(hook.Boxes(), Cajas{"Error: No ha especificado el Cliente"});
  EXPECT_EQ(Count("from lineaprestamo where producto = 'TLIN'"), 0);
  EXPECT_FALSE(log.Sent("BEGIN;"));

  // A write the server refuses gives nothing back: not the request number,
  // not the record's state; the next save writes once.
  d.txtClave->ChangeValue("SJ000100");
  Comando(&d, dlgLineaPrestamo::kIdBuscarCliente);
  d.txtNoSolicitud->ChangeValue("");  // as if no number had been drawn yet
  const std::string folio = Scalar("select coalesce(max(ultimo), 0) from foliocredito where concepto = 'SOLICITUDLINEA'");
  Exec("alter table lineaprestamo add constraint sin_monto check (monto > 0)");
  hook.records.clear();
  Comando(&d, dlgLineaPrestamo::kIdGuardar);
  ASSERT_EQ(hook.records.size(), 2u);
  EXPECT_EQ(hook.records[1].title, "Error");
  EXPECT_EQ(gNivelTransaccion, 0);
  EXPECT_EQ(Folio(), folio);
  EXPECT_TRUE(d.linea.isNew);
  EXPECT_EQ(d.linea.lineaprestamoid, 0);
  EXPECT_EQ(d.linea.nosolicitud, 0);
  Exec("alter table lineaprestamo drop constraint sin_monto");
  d.txtMonto->SetValue("500");
  hook.records.clear();
  Comando(&d, dlgLineaPrestamo::kIdGuardar);
  EXPECT_EQ(hook.Boxes(), kGuardado);
  EXPECT_EQ(hook.records[0].style, wxYES_NO | wxYES_DEFAULT | wxICON_QUESTION);  // Yes is the default
  EXPECT_EQ(Count("from lineaprestamo where producto = 'TLIN'"), 1);
  EXPECT_EQ(Scalar("select nosolicitud from lineaprestamo where producto = 'TLIN'"), std::to_string(std::stoi(folio) + 1));
  // Saved and closed: another save writes nothing.
  hook.records.clear();
  Comando(&d, dlgLineaPrestamo::kIdGuardar);
  EXPECT_TRUE(hook.records.empty());
  EXPECT_EQ(Count("from lineaprestamo where producto = 'TLIN'"), 1);
}

TEST_F(LineaVentanaTest, ALineThatIsNotThereDoesNotOpen) {
  dlgLineaPrestamo d(nullptr, 999999);
  EXPECT_FALSE(d.Abierto());
  EXPECT_EQ(d.ShowModal(), wxID_CANCEL);
  EXPECT_EQ(hook.Boxes(), Cajas{"Error: No existe la línea de crédito 999999"});
}

// ---------------------------------------------------------------- list and editor together

TEST_F(LineaVentanaTest, ALineSavedForADemoMemberIsListedByMonthAndByMemberReopenedAndChanged) {
  // Saved through the editor.
  std::string id;
  {
    dlgLineaPrestamo d(nullptr, -1);
    d.txtClave->ChangeValue("SJ000100");
    Comando(&d, dlgLineaPrestamo::kIdBuscarCliente);
    Elige(d.cbProducto, "PRUEBA LINEA");
    const wxString solicitud = d.txtNoSolicitud->GetValue();
    d.txtMonto->SetValue("15,000.50");
    d.txtNoDisposiciones->SetValue("3");
    d.txtPeriodoDias->SetValue("30");
    d.txtObservaciones->SetValue(W("línea de prueba"));
    CallLog log;
    Comando(&d, dlgLineaPrestamo::kIdGuardar);
    EXPECT_EQ(hook.Boxes(), kGuardado);
    EXPECT_TRUE(log.Sent("BEGIN;"));
    EXPECT_TRUE(log.Sent("COMMIT;"));
    ASSERT_GT(d.linea.lineaprestamoid, 0);
    id = std::to_string(d.linea.lineaprestamoid);
    EXPECT_EQ(d.txtNoSolicitud->GetValue(), solicitud);  // the number shown is the number saved
    EXPECT_FALSE(d.IsShown());
  }
  EXPECT_EQ(Scalar("select concat_ws('|', sucursalid, producto, gestor, capturista, clienteid, estatus, nocontrato, "
                   "nodisposiciones, tasanormal, tasamoratorio, fechaentrega = current_date, "
                   "fechaprimerpago = current_date + 30, fechavencimiento = current_date + 90, periododias, promotor, "
                   "monto, fecha = current_date, nosolicitud, observaciones) from lineaprestamo where lineaprestamoid = " +
                   id),
            L("1|TLIN|ADM|ADM|1|2|SJ000100-TLIN-01|3|1.006|4.5|t|t|t|30|ADM|15000.50|t|") + Folio() +
                L("|LÍNEA DE PRUEBA"));

  // Listed by month: the head office's lines of this month.
  hook.records.clear();
  dlgLineaPrestamoGrid g(nullptr);
  EXPECT_EQ(g.GetTitle(), "Lineas de credito (Contratos)");
  EXPECT_EQ(g.cbSucursal->GetValue(), "MATRIZ");
  EXPECT_EQ(Entradas(g.cbSucursal), Textos({"<CONSOLIDADO>", "MATRIZ"}));
  const Fecha hoy = Fecha::Today();
  EXPECT_EQ(g.txtEjercicio->GetValue(), wxString::Format("%d", hoy.anio));
  EXPECT_EQ(g.txtPeriodo->GetValue(), wxString::Format("%d", hoy.mes));
  EXPECT_EQ(g.gridLineas->GetNumberRows(),
            Count("from lineaprestamo where sucursalid = 1 and date_trunc('month', fecha) = date_trunc('month', "
                  "current_date)"));
  EXPECT_EQ(g.gridLineas->GetColSize(dlgLineaPrestamoGrid::kColId), 0);  // the id never shows
  int fila = FilaDe(g.gridLineas, id);
  ASSERT_GE(fila, 0);
  const Textos esperada = {W(id.c_str()), W(Folio().c_str()), "SJ000100-TLIN-01", Hoy(), "AUTORIZADO",
                           "SJ000100", W("PÉREZ LÓPEZ MARÍA GUADALUPE"), "15,000.50"};
  for (int c = 0; c < 8; ++c) EXPECT_EQ(g.gridLineas->GetCellValue(fila, c), esperada[c]) << c;
  EXPECT_TRUE(hook.records.empty());

  // Every branch, another month.
  CallLog log;
  Elige(g.cbSucursal, "<CONSOLIDADO>");
  g.txtPeriodo->ChangeValue("13");
  Comando(&g, dlgLineaPrestamoGrid::kIdActualizar);
  EXPECT_TRUE(log.Sent(wxString::Format("select * from slineaprestamogrid(0, %d, 13);", hoy.anio).utf8_string()));
  EXPECT_EQ(g.gridLineas->GetNumberRows(), 0);

  // By member: the member's lines, whatever their month.
  BuscaSocio("SJ000100");
  Comando(&g, dlgLineaPrestamoGrid::kIdBuscar);
  EXPECT_EQ(g.porCliente, 1);
  EXPECT_TRUE(log.Sent("select * from slineaprestamogridcliente(0, 'SJ000100');"));
  EXPECT_EQ(g.gridLineas->GetNumberRows(), Count("from lineaprestamo where clienteid = 1"));
  fila = FilaDe(g.gridLineas, id);
  ASSERT_GE(fila, 0);

  // Reopened from the list and changed.
  Clic(g.gridLineas, fila);
  EXPECT_EQ(g.LineaElegida(), std::stol(id));
  bool abierta = false;
  hook.records.clear();
  hook.Handle([&](wxDialog* dialogo) {
    auto* d = dynamic_cast<dlgLineaPrestamo*>(dialogo);
    abierta = d != nullptr;
    if (!d) return wxID_CANCEL;
    EXPECT_EQ(d->esNuevo, 0);
    EXPECT_FALSE(d->txtClave->IsEnabled());
    EXPECT_EQ(d->txtClave->GetValue(), "SJ000100");
    EXPECT_EQ(d->txtNombre->GetValue(), W("PÉREZ LÓPEZ MARÍA GUADALUPE"));
    EXPECT_EQ(d->cbProducto->GetValue(), "PRUEBA LINEA");
    EXPECT_EQ(Entradas(d->cbEstatus), Textos({"CANCELADO"}));  // where an authorised line may go
    EXPECT_EQ(d->cbEstatus->GetValue(), "AUTORIZADO");  // the status it holds is shown
    EXPECT_EQ(d->txtNoContrato->GetValue(), "SJ000100-TLIN-01");
    EXPECT_EQ(d->txtMonto->GetValue(), "15,000.50");
    EXPECT_EQ(d->txtNoDisposiciones->GetValue(), "3");
    EXPECT_EQ(d->txtPeriodoDias->GetValue(), "30");
    EXPECT_EQ(Dia(d->dpFechaVencimiento), HoyMas(90));
    EXPECT_EQ(Dia(d->dpFechaPrimerPago), HoyMas(30));
    EXPECT_EQ(d->txtTasaNormal->GetValue(), "1.006");
    EXPECT_EQ(d->txtObservaciones->GetValue(), W("LÍNEA DE PRUEBA"));
    // Unchanged: nothing to save.
    Comando(d, dlgLineaPrestamo::kIdGuardar);
    // F3 on a stored line keeps its member and its contract number.
    Comando(d, dlgLineaPrestamo::kIdBuscarCliente);
    EXPECT_EQ(d->txtNoContrato->GetValue(), "SJ000100-TLIN-01");
    // Under a locale whose decimal point is ",", the rate is read and sent
    // with its ".".
    SpanishLocale espanol;
    EXPECT_TRUE(espanol.active());
    d->txtMonto->SetValue("20,000");
    d->txtTasaNormal->SetValue("1.0125");
    CallLog envio;
    Comando(d, dlgLineaPrestamo::kIdGuardar);
    bool tasa = false;
    for (const std::string& s : envio.sent) tasa = tasa || s.find(", 1.0125, 4.5, '") != std::string::npos;
    EXPECT_TRUE(tasa);
    return wxID_OK;
  });
  Comando(&g, dlgLineaPrestamoGrid::kIdEditar);
  EXPECT_TRUE(abierta);
  EXPECT_EQ(hook.Boxes(), kGuardado);
  EXPECT_EQ(Scalar("select concat_ws('|', monto, tasanormal, nocontrato, clienteid, estatus) from lineaprestamo "
                   "where lineaprestamoid = " + id),
            "20000.00|1.0125|SJ000100-TLIN-01|1|2");
  // The list came back by member, without a choice.
  fila = FilaDe(g.gridLineas, id);
  ASSERT_GE(fila, 0);
  EXPECT_EQ(g.gridLineas->GetCellValue(fila, dlgLineaPrestamoGrid::kColMonto), "20,000.00");
  EXPECT_EQ(g.renglon, -1);
  hook.records.clear();
  Comando(&g, dlgLineaPrestamoGrid::kIdEditar);
  EXPECT_EQ(hook.Boxes(), Cajas{"Error: Seleccione el registro a Editar"});

  // A double click opens the row clicked; F2 shows the month again.
  hook.records.clear();
  hook.Handle([&](wxDialog* dialogo) {
    auto* d = dynamic_cast<dlgLineaPrestamo*>(dialogo);
    EXPECT_EQ(d ? d->linea.lineaprestamoid : 0, std::stoi(id));
    return wxID_CANCEL;
  });
  Clic(g.gridLineas, fila, wxEVT_GRID_CELL_LEFT_DCLICK);
  ASSERT_EQ(hook.records.size(), 1u);
  g.txtPeriodo->ChangeValue(wxString::Format("%d", hoy.mes));
  Comando(&g, dlgLineaPrestamoGrid::kIdActualizar);
  EXPECT_EQ(g.porCliente, 0);
  EXPECT_EQ(g.gridLineas->GetNumberRows(),
            Count("from lineaprestamo where date_trunc('month', fecha) = date_trunc('month', current_date)"));
  // A search closed without a choice changes neither the grid nor the mode.
  const int filas = g.gridLineas->GetNumberRows();
  hook.Handle([](wxDialog*) { return wxID_CANCEL; });
  Comando(&g, dlgLineaPrestamoGrid::kIdBuscar);
  EXPECT_EQ(g.porCliente, 0);
  EXPECT_EQ(g.gridLineas->GetNumberRows(), filas);
}

TEST_F(LineaVentanaTest, AListWhoseQueryFailsSaysSo) {
  Exec("drop function slineaprestamogrid(integer, integer, integer); "
       "create function slineaprestamogrid(p_sucursalid integer, p_ejercicio integer, p_periodo integer) "
       "returns setof integer language plpgsql as $$ begin raise exception 'lista no disponible'; end $$");
  dlgLineaPrestamoGrid g(nullptr);
  EXPECT_EQ(hook.Boxes(), Cajas{"Error: lista no disponible"});
  EXPECT_EQ(g.gridLineas->GetNumberRows(), 0);
  EXPECT_EQ(gNivelTransaccion, 0);
}

}  // namespace
