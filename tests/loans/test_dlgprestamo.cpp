// The individual loan window: a new loan and stored loans as they open, the
// catalogue choices, the date rule, the borrower's look-up with its
// notices, ratings and credit lines, the catalogue finders and the
// guarantee grid, and the window's fit on a 1366 x 768 screen.
#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/grid.h>
#include <wx/notebook.h>
#include <wx/scrolwin.h>
#include <wx/statbox.h>
#include <wx/toolbar.h>

#include "../members_windows_fixture.h"
#include "loans/buscadores.h"
#include "loans/dlgestatusprestamo.h"
#include "loans/dlgprestamo.h"
#include "locale_guard.h"
#include "members/listas.h"
#include "shell/busqueda.h"

namespace {

using Textos = std::vector<wxString>;

wxString Dia(const wxDatePickerCtrl* picker) { return picker->GetValue().Format("%d/%m/%Y"); }

class PrestamoVentanaTest : public VentanasMiembrosTest {
 protected:
  void SetUp() override {
    VentanasMiembrosTest::SetUp();
    // One product to capture with; an inactive one and one of another
    // classification, which the window never lists.
    Exec("insert into productoa(clave, descripcion, finalidad, productop, tasanormal, tasamoratorio, clasificacion, "
         "activo) values ('TP21', 'PRUEBA DOS PUNTO 125', 2, 'AH', 2.125, 4.5, 1, 1), "
         "('TPIN', 'PRUEBA INACTIVO', 1, '', 3, 6, 1, 0), ('TPC2', 'PRUEBA CONSUMO', 1, '', 3, 6, 2, 1)");
    LoadProductosA();
    Exec("update cliente set clave = 'SJ000200' where clienteid = 2");
    gAvales.clear();
    gGarantias.clear();
    gMinistraciones.clear();
  }

  // A credit line of a member; returns its id.
  std::string Linea(int clienteid, const char* contrato, const char* monto, int estatus = 2,
                    const char* vencimiento = "current_date + 365") {
    return Scalar("insert into lineaprestamo(sucursalid, producto, clienteid, estatus, nocontrato, fechavencimiento, "
                  "monto) values (1, 'TP21', " + std::to_string(clienteid) + ", " + std::to_string(estatus) + ", '" +
                  contrato + "', " + vencimiento + ", " + monto + ") returning lineaprestamoid");
  }
  // A loan of member 1 stored directly; returns its id.
  int Guardado(int estatus, const std::string& lineaid = "0", const char* producto = "TP21", int tasaid = 1) {
    const std::string numero = "TP21-01-0000" + std::to_string(70 + (++guardados_));
    return std::stoi(Scalar(
        "insert into prestamo(sucursalid, producto, gestor, usuario, promotor, grupoid, clienteid, estatus, finalidad, "
        "condicionpago, fondeoid, tasaid, monto, garantialiquida, noamortizaciones, periododias, tasanormal, "
        "tasamoratorio, puntos, fechaentrega, fechavencimiento, fechaprimerpago, fecha, nosolicitud, noprestamo, ciclo, "
        "calificacionburo, calificacionscoring, expedientecompleto, destino, comisionapertura, lineaprestamoid) values "
        "(1, '" + std::string(producto) + "', 'ADM', 'ADM', 'ADM', 1, 1, " + std::to_string(estatus) +
        ", 2, 2, 1, " + std::to_string(tasaid) +
        ", 25000, 2400.25, 12, 30, 2.125, 4.25, 1.5, '2019-01-15', '2020-01-10', '2019-02-14', '2019-01-10', 77, '" +
        numero + "', 3, 2, 61.5, 1, 'TALLER', 350, " + lineaid + ") returning prestamoid"));
  }
  int guardados_ = 0;
};

// ---------------------------------------------------------------- opening

TEST_F(PrestamoVentanaTest, ANewLoanStartsFromTheLoggedInUserAndEmptyLists) {
  gClaveCliente = "SJ000100";
  gNombreCliente = "ALGUIEN";
  gAvales[0] = Aval();
  dlgPrestamo d(nullptr, -1, 1);
  ASSERT_TRUE(d.Abierto());
  EXPECT_EQ(d.GetTitle(), "Prestamo individual");
  EXPECT_EQ(Entradas(d.cbEstatus), Textos({"SOLICITUD", "AUTORIZADO"}));
  EXPECT_TRUE(d.cbEstatus->GetValue().IsEmpty());
  EXPECT_EQ(d.cbPromotor->GetValue(), "ADMINISTRADOR DEL SISTEMA");
  EXPECT_EQ(d.cbGestor->GetValue(), "ADMINISTRADOR DEL SISTEMA");
  EXPECT_STREQ(d.prestamo.promotor.c_str(), "ADM");
  EXPECT_STREQ(d.prestamo.gestor.c_str(), "ADM");
  EXPECT_TRUE(d.prestamo.isNew);
  EXPECT_EQ(d.esNuevo, 1);
  EXPECT_EQ(d.ClienteID, 0);
  EXPECT_TRUE(gAvales.empty());
  // "Periodo Días:" waits for the number of payments; the loan date, the
  // maturity and the purpose are the program's.
  EXPECT_FALSE(d.txtPeriodoDias->IsEnabled());
  EXPECT_FALSE(d.dpFecha->IsEnabled());
  EXPECT_FALSE(d.dpFechaVencimiento->IsEnabled());
  EXPECT_TRUE(d.dpFechaPrimerPago->IsEnabled());
  EXPECT_FALSE(d.cbFinalidad->IsEnabled());
  EXPECT_FALSE(d.txtNoPrestamo->IsEnabled());
  EXPECT_TRUE(d.txtClave->IsEnabled());
  const wxString hoy = wxDateTime::Today().Format("%d/%m/%Y");
  for (auto* p : {d.dpFecha, d.dpFechaEntrega, d.dpFechaVencimiento, d.dpFechaPrimerPago}) EXPECT_EQ(Dia(p), hoy);
  EXPECT_EQ(d.gridAvales->GetNumberRows(), 1);
  EXPECT_EQ(d.gridGarantias->GetNumberRows(), 1);
  EXPECT_EQ(d.gridGarantias->GetColSize(0), 0);  // "No." hidden
  EXPECT_EQ(d.cbLinea->GetCount(), 0u);
  EXPECT_EQ(d.txtMinistraciones, nullptr);
  EXPECT_TRUE(gClaveCliente.IsEmpty());
  EXPECT_TRUE(gNombreCliente.IsEmpty());
  ASSERT_EQ(d.libro->GetPageCount(), 6u);
  EXPECT_EQ(d.libro->GetPageText(0), W("     Datos Crédito"));
  EXPECT_EQ(d.libro->GetPageText(5), "Obs. y Seg. Garantia");
  EXPECT_EQ(d.libro->GetSelection(), 0);
  // Active products of classification 1 only, in key order.
  wxString productos;
  for (const wxString& p : Entradas(d.cbProducto)) productos += (productos.IsEmpty() ? "" : "|") + p;
  EXPECT_EQ(ToLatin1(productos),
            Scalar("select string_agg(descripcion, '|' order by clave) from productoa where activo = 1 and "
                   "clasificacion = 1"));
  EXPECT_NE(d.cbProducto->FindString("PRUEBA DOS PUNTO 125"), wxNOT_FOUND);
  EXPECT_EQ(d.cbProducto->FindString("PRUEBA INACTIVO"), wxNOT_FOUND);
  EXPECT_EQ(d.cbProducto->FindString("PRUEBA CONSUMO"), wxNOT_FOUND);
  EXPECT_EQ(Acepta(d.txtClave), 20u);
  EXPECT_EQ(Acepta(d.txtNoAmortizaciones), 4u);
  EXPECT_EQ(Acepta(d.txtDestino), 250u);
  EXPECT_TRUE(hook.records.empty());

  // Without a borrower or a chosen row the list commands refuse.
  for (int id : {dlgPrestamo::kIdEditarAval, dlgPrestamo::kIdEliminarAval, dlgPrestamo::kIdEditarGarantia,
                 dlgPrestamo::kIdEliminarGarantia, dlgPrestamo::kIdNuevaGarantia, dlgPrestamo::kIdMinistraciones})
    Comando(&d, id);
  EXPECT_EQ(hook.Boxes(), std::vector<std::string>({"Error: Seleccione el registro", "Error: Seleccione el registro",
                                                    "Error: Seleccione el registro", "Error: Seleccione el registro",
                                                    "Error: Debe seleccionar primeramente al cliente !!!",
                                                    "Error: El prestamo aun no esta guardado, Verifique !!!"}));
  EXPECT_EQ(Count("from prestamo where clienteid = 0"), 0);
}

TEST_F(PrestamoVentanaTest, TranchesFieldAndAnUnknownUser) {
  {
    dlgPrestamo d(nullptr, -1, 2);
    ASSERT_NE(d.txtMinistraciones, nullptr);
    EXPECT_EQ(d.txtMinistraciones->GetValue(), "1");
    EXPECT_TRUE(d.txtMinistraciones->IsEnabled());
  }
  gUsuario = "ZZZ";
  dlgPrestamo d(nullptr, -1, 1);
  EXPECT_TRUE(d.cbPromotor->GetValue().IsEmpty());
  EXPECT_TRUE(d.cbGestor->GetValue().IsEmpty());
  EXPECT_TRUE(d.prestamo.promotor.empty());
}

TEST_F(PrestamoVentanaTest, StoredLoansOfferTheirNextStatusesAndLockTheirTerms) {
  struct Caso {
    int estatus;
    Textos opciones;
    const char* mostrado;
    bool bloqueado;
  };
  const Caso casos[] = {
      // The status held shows though it is not among the choices.
      {1, {"AUTORIZADO", "RECHAZADO"}, "SOLICITUD", false},
      {2, {"CANCELADO"}, "AUTORIZADO", false},
      {3,
       {"SOLICITUD", "AUTORIZADO", "VIGENTE", "LIQUIDADO", "CANCELADO", "CASTIGADO", "RECHAZADO", "RENOVADO",
        "REESTRUCTURADO"},
       "VIGENTE",
       true},
  };
  Exec("delete from lineaprestamo where clienteid = 1");  // the demo lines
  const std::string enVigor = Linea(1, "A-1", "10000");
  int n = 70;
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.estatus);
    const int id = Guardado(c.estatus, enVigor);
    dlgPrestamo d(nullptr, id, 1);
    ASSERT_TRUE(d.Abierto());
    EXPECT_EQ(d.esNuevo, 0);
    EXPECT_EQ(d.EstatusNoEditable, c.bloqueado ? 1 : 0);
    EXPECT_EQ(Entradas(d.cbEstatus), c.opciones);
    EXPECT_EQ(d.cbEstatus->GetValue(), c.mostrado);
    for (wxWindow* w : std::initializer_list<wxWindow*>{
             d.cbProducto, d.cbEstatus, d.txtMonto, d.cbCondicionPago, d.txtNoAmortizaciones, d.txtPeriodoDias,
             d.dpFechaEntrega, d.dpFechaPrimerPago, d.cbTasa, d.txtTasaNormal, d.txtTasaMoratorio, d.txtPuntos,
             d.chkExpedienteCompleto})
      EXPECT_EQ(w->IsEnabled(), !c.bloqueado) << w->GetClassInfo()->GetClassName();
    EXPECT_FALSE(d.txtClave->IsEnabled());
    // The loan as stored.
    EXPECT_EQ(d.ClienteID, 1);
    EXPECT_EQ(d.txtClave->GetValue(), "SJ000100");
    EXPECT_EQ(d.txtNombre->GetValue(), W("PÉREZ LÓPEZ MARÍA GUADALUPE"));
    EXPECT_EQ(d.cbProducto->GetValue(), "PRUEBA DOS PUNTO 125");
    EXPECT_EQ(d.txtNoSolicitud->GetValue(), "77");
    EXPECT_EQ(d.txtNoPrestamo->GetValue(), wxString::Format("TP21-01-0000%d", ++n));
    EXPECT_EQ(d.txtCiclo->GetValue(), "3");
    EXPECT_EQ(d.cbPromotor->GetValue(), "ADMINISTRADOR DEL SISTEMA");
    EXPECT_EQ(d.cbFondeador->GetValue(), "RECURSOS PROPIOS");
    EXPECT_EQ(d.txtMonto->GetValue(), "25,000.00");
    EXPECT_EQ(d.txtGarantiaLiq->GetValue(), "2,400.25");  // stored, not worked out again
    EXPECT_EQ(d.cbFinalidad->GetValue(), "CONSUMO");
    EXPECT_EQ(d.cbCondicionPago->GetValue(), "DESCUENTO VIA NOMINA");
    EXPECT_EQ(d.cbTasa->GetValue(), "TASA FIJA");
    EXPECT_EQ(d.txtNoAmortizaciones->GetValue(), "12");
    EXPECT_EQ(d.txtPeriodoDias->GetValue(), "30");
    EXPECT_EQ(Dia(d.dpFecha), "10/01/2019");
    EXPECT_EQ(Dia(d.dpFechaEntrega), "15/01/2019");
    EXPECT_EQ(Dia(d.dpFechaVencimiento), "10/01/2020");
    EXPECT_EQ(Dia(d.dpFechaPrimerPago), "14/02/2019");
    EXPECT_EQ(d.txtTasaNormal->GetValue(), "2.125");  // every digit of a rate
    EXPECT_EQ(d.txtTasaMoratorio->GetValue(), "4.25");
    EXPECT_EQ(d.txtPuntos->GetValue(), "1.50");
    EXPECT_EQ(d.txtCalificacionBuro->GetValue(), "2");
    EXPECT_EQ(d.txtCalificacionScoring->GetValue(), "61.50");
    EXPECT_TRUE(d.chkExpedienteCompleto->GetValue());
    EXPECT_EQ(d.txtDestino->GetValue(), "TALLER");
    EXPECT_EQ(d.txtComisionApertura->GetValue(), "350.00");
    EXPECT_EQ(d.cbLinea->GetValue(), "A-1 10,000.00");
    EXPECT_EQ(Entradas(d.cbLinea), Textos({"A-1 10,000.00"}));
    EXPECT_EQ(d.gridAvales->GetNumberRows(), 0);
    EXPECT_TRUE(hook.records.empty());
  }
}

// Authorising asks its permission (505) in the individual window as in the
// group loan window: without it the choice is refused and the loan keeps
// the status it had, a loaded request showing it again.
TEST_F(PrestamoVentanaTest, AuthorisingAsksItsPermission) {
  Exec("update permisomodulo set valor = 0 where serie = 'ADM' and moduloid = 505");
  dlgPrestamo nuevo(nullptr, -1, 1);
  Elige(nuevo.cbEstatus, "SOLICITUD");
  hook.records.clear();
  Elige(nuevo.cbEstatus, "AUTORIZADO");
  EXPECT_EQ(hook.Boxes(), std::vector<std::string>({"Error: No tiene acceso a la opción !!!"}));
  EXPECT_EQ(nuevo.cbEstatus->GetValue(), "SOLICITUD");
  EXPECT_EQ(nuevo.prestamo.estatus, 1);

  const int id = Guardado(1, Linea(1, "A-1", "10000"));
  dlgPrestamo solicitud(nullptr, id, 1);
  hook.records.clear();
  Elige(solicitud.cbEstatus, "AUTORIZADO");
  EXPECT_EQ(hook.Boxes(), std::vector<std::string>({"Error: No tiene acceso a la opción !!!"}));
  EXPECT_EQ(solicitud.cbEstatus->GetValue(), "SOLICITUD");
  EXPECT_EQ(solicitud.prestamo.estatus, 1);
}

// A paid-out loan opens locked, its opening fee, funding source and credit
// line too (the server refuses a change of any), and saves what stays
// editable; its locked dates go back as stored, even those outside the
// pickers' ranges.
TEST_F(PrestamoVentanaTest, APaidOutLoanSavesWhatStaysEditable) {
  const int id = Guardado(3, Linea(1, "A-1", "10000"));
  const std::string n = std::to_string(id);
  Exec("update prestamo set fechavencimiento = '1900-01-01', fechaprimerpago = '2051-06-01', "
       "fechadispersion = '2019-01-15' where prestamoid = " + n);
  dlgPrestamo d(nullptr, id, 1);
  ASSERT_TRUE(d.Abierto());
  for (wxWindow* w : std::initializer_list<wxWindow*>{d.txtComisionApertura, d.cbFondeador, d.cbLinea})
    EXPECT_FALSE(w->IsEnabled()) << w->GetClassInfo()->GetClassName();
  EXPECT_TRUE(d.cbPromotor->IsEnabled());
  d.txtDestino->ChangeValue("TALLER Y BODEGA");
  Comando(&d, dlgPrestamo::kIdGuardar);
  EXPECT_EQ(hook.Boxes().back(), "Información: Registro Exitoso");
  EXPECT_EQ(Scalar("select fechavencimiento || ' ' || fechaprimerpago || ' ' || comisionapertura || ' ' || "
                   "tasanormal || ' ' || fondeoid || ' ' || destino from prestamo where prestamoid = " + n),
            "1900-01-01 2051-06-01 350.00 2.125 1 TALLER Y BODEGA");
}

TEST_F(PrestamoVentanaTest, StoredLoanOddities) {
  // A stratum that follows a reference: the rates are closed, the points
  // open; every stored value still shows.
  {
    dlgPrestamo d(nullptr, Guardado(1, "0", "TP21", 2), 1);
    EXPECT_EQ(d.cbTasa->GetValue(), "TIIE 28 DIAS + PUNTOS");
    EXPECT_FALSE(d.txtTasaNormal->IsEditable());
    EXPECT_FALSE(d.txtTasaMoratorio->IsEditable());
    EXPECT_TRUE(d.txtPuntos->IsEditable());
    EXPECT_EQ(d.txtTasaNormal->GetValue(), "2.125");
    EXPECT_EQ(d.txtPuntos->GetValue(), "1.50");
    EXPECT_EQ(d.txtPuntos->GetBackgroundColour(), kColorCaptura);
    EXPECT_TRUE(d.cbLinea->GetValue().IsEmpty());  // no line
  }
  // An inactive product is not listed, so it does not show; a line that is
  // no longer in force does not show either, while the lines in force are
  // listed.
  Exec("delete from lineaprestamo where clienteid = 1");  // the demo lines
  Linea(1, "B-7", "2500.5");
  const std::string vencida = Linea(1, "Z-9", "900", 2, "current_date - 1");
  dlgPrestamo d(nullptr, Guardado(2, vencida, "TPIN"), 1);
  EXPECT_TRUE(d.cbProducto->GetValue().IsEmpty());
  EXPECT_TRUE(d.cbLinea->GetValue().IsEmpty());
  EXPECT_EQ(Entradas(d.cbLinea), Textos({"B-7 2,500.50"}));
  EXPECT_TRUE(d.txtPeriodoDias->IsEnabled());
}

TEST_F(PrestamoVentanaTest, ALoanThatIsNotThereOrCannotBeReadDoesNotOpen) {
  {
    dlgPrestamo d(nullptr, 999999, 1);
    EXPECT_FALSE(d.Abierto());
    EXPECT_EQ(d.ShowModal(), wxID_CANCEL);
    EXPECT_EQ(hook.Boxes(), std::vector<std::string>({"Error: No existe el préstamo 999999"}));
  }
  // A load the server refuses shows the server's sentence.
  const int id = Guardado(1);
  Exec("create or replace function savales(p_prestamoid integer) returns setof aval language plpgsql as "
       "$$ begin raise exception 'avales no disponibles'; end $$");
  hook.records.clear();
  dlgPrestamo d(nullptr, id, 1);
  EXPECT_FALSE(d.Abierto());
  EXPECT_EQ(d.ShowModal(), wxID_CANCEL);
  ASSERT_EQ(hook.records.size(), 1u);
  EXPECT_EQ(hook.records[0].title, "Error");
  EXPECT_NE(hook.records[0].message.Find("avales no disponibles"), wxNOT_FOUND) << hook.records[0].message;
  EXPECT_EQ(gNivelTransaccion, 0);
}

TEST_F(PrestamoVentanaTest, TheDemoLoanOpensWithEverythingInPlace) {
  const std::string id = Scalar("select prestamoid from prestamo where producto = 'COM' and clienteid = 1");
  ASSERT_FALSE(id.empty());
  dlgPrestamo d(nullptr, std::stoi(id), 1);
  ASSERT_TRUE(d.Abierto());
  EXPECT_EQ(d.txtClave->GetValue(), "SJ000100");
  EXPECT_EQ(d.txtNombre->GetValue(), W("PÉREZ LÓPEZ MARÍA GUADALUPE"));
  EXPECT_EQ(d.cbProducto->GetValue(), "COMERCIAL INDIVIDUAL TASA FIJA");
  EXPECT_EQ(Entradas(d.cbEstatus), Textos({"AUTORIZADO", "RECHAZADO"}));  // a request moves on to these
  EXPECT_EQ(d.txtTasaNormal->GetValue(), "2.125");
  EXPECT_EQ(d.txtMonto->GetValue(), "25,000.00");
  EXPECT_EQ(d.txtGarantiaLiq->GetValue(), "2,500.00");
  EXPECT_EQ(d.txtNoAmortizaciones->GetValue(), "12");
  // The request's 25,000.00 within its line's 30,000.00.
  EXPECT_EQ(d.cbLinea->GetValue(), "A-1 30,000.00");
  EXPECT_EQ(Entradas(d.cbLinea), Textos({"A-1 30,000.00", "B-7 2,500.50"}));
  const Fecha entrega = Fecha::FromText(Scalar("select fechaentrega from prestamo where prestamoid = " + id));
  EXPECT_EQ(Dia(d.dpFechaEntrega), entrega.dmy);
  EXPECT_EQ(Dia(d.dpFechaVencimiento), Fecha::AddDays(entrega, 360).dmy);
  EXPECT_EQ(Dia(d.dpFechaPrimerPago), Fecha::AddDays(entrega, 30).dmy);
  ASSERT_EQ(d.gridAvales->GetNumberRows(), 2);
  EXPECT_EQ(d.gridAvales->GetCellValue(0, 0), "1");
  EXPECT_EQ(d.gridAvales->GetCellValue(0, 1), "SJ000200");  // the guarantor who is a member shows the key
  EXPECT_EQ(d.gridAvales->GetCellValue(0, 2), W("JUAN CARLOS MUÑOZ O'BRIEN"));
  EXPECT_EQ(d.gridAvales->GetCellValue(1, 1), "");
  EXPECT_EQ(d.gridAvales->GetCellValue(1, 2), W("ROSA MARÍA GARCÍA HERNÁNDEZ"));
  ASSERT_EQ(d.gridGarantias->GetNumberRows(), 1);
  EXPECT_EQ(d.gridGarantias->GetCellValue(0, 1), "PRENDARIA");
  EXPECT_EQ(gAvales.size(), 2u);
  EXPECT_TRUE(hook.records.empty());
}

// ---------------------------------------------------------------- choices

TEST_F(PrestamoVentanaTest, TheProductFillsRatesNumbersRatingsGuaranteeAndPurpose) {
  dlgPrestamo d(nullptr, -1, 1);
  d.txtClave->ChangeValue("SJ000200");
  Comando(&d, dlgPrestamo::kIdBuscarCliente);
  ASSERT_EQ(d.ClienteID, 2);
  d.txtMonto->SetValue("10,000.00");
  Elige(d.cbEstatus, "AUTORIZADO");
  EXPECT_EQ(d.prestamo.estatus, 2);
  EXPECT_TRUE(d.txtNoPrestamo->GetValue().IsEmpty());  // the status alone fetches no number
  Elige(d.cbProducto, "PRUEBA DOS PUNTO 125");
  EXPECT_STREQ(d.prestamo.producto.c_str(), "TP21");
  EXPECT_EQ(d.txtTasaNormal->GetValue(), "2.125");
  EXPECT_EQ(d.txtTasaMoratorio->GetValue(), "4.50");
  EXPECT_EQ(d.prestamo.sucursalid, 1);  // the borrower's branch
  const std::string solicitud =
      Scalar("select ultimo from foliocredito where sucursalid = 1 and concepto = 'SOLICITUDPRESTAMO'");
  EXPECT_EQ(d.txtNoSolicitud->GetValue(), W(solicitud.c_str()));
  // An authorised loan is numbered by the server in its save's
  // transaction: choosing the product draws no loan number.
  EXPECT_TRUE(d.txtNoPrestamo->GetValue().IsEmpty());
  EXPECT_EQ(Count("from foliocredito where concepto = 'PRESTAMO TP21'"), 0);
  EXPECT_EQ(d.txtCalificacionBuro->GetValue(), "0");
  EXPECT_EQ(d.txtCalificacionScoring->GetValue(), "50");
  EXPECT_EQ(d.txtGarantiaLiq->GetValue(), "1,000.00");
  EXPECT_EQ(d.prestamo.finalidad, 2);
  EXPECT_EQ(d.cbFinalidad->GetValue(), "CONSUMO");

  // Back to a request and authorised again: still no loan number; the
  // product chosen again draws the next request number only.
  Elige(d.cbEstatus, "SOLICITUD");
  EXPECT_TRUE(d.txtNoPrestamo->GetValue().IsEmpty());
  Elige(d.cbEstatus, "AUTORIZADO");
  EXPECT_TRUE(d.txtNoPrestamo->GetValue().IsEmpty());
  Elige(d.cbProducto, "PRUEBA DOS PUNTO 125");
  EXPECT_TRUE(d.txtNoPrestamo->GetValue().IsEmpty());
  EXPECT_EQ(Count("from foliocredito where concepto = 'PRESTAMO TP21'"), 0);
  EXPECT_EQ(d.txtNoSolicitud->GetValue(), wxString::Format("%d", std::stoi(solicitud) + 1));

  // A request number the server cannot give: the "Error" box, nothing left
  // open, the window goes on.
  Exec("create or replace function fnosolicitudprestamosiguiente(p_sucursalid integer) returns integer "
       "language plpgsql as $$ begin raise exception 'sin folios de solicitud'; end $$");
  hook.records.clear();
  Elige(d.cbProducto, "PRUEBA DOS PUNTO 125");
  ASSERT_EQ(hook.records.size(), 1u);
  EXPECT_EQ(hook.records[0].title, "Error");
  EXPECT_NE(hook.records[0].message.Find("sin folios de solicitud"), wxNOT_FOUND);
  EXPECT_EQ(gNivelTransaccion, 0);
  EXPECT_EQ(d.txtNoSolicitud->GetValue(), wxString::Format("%d", std::stoi(solicitud) + 1));
  d.txtMonto->SetValue("20,000.00");  // still working
  EXPECT_EQ(d.txtGarantiaLiq->GetValue(), "2,000.00");

  // Under a locale whose decimal point is ",", amounts and rates read, go
  // to the server and show the same.
  SpanishLocale espanol;
  ASSERT_TRUE(espanol.active());
  CallLog log;
  d.txtMonto->SetValue("1,234.50");
  EXPECT_TRUE(log.Sent("select * from freciprocidadsolicitud('TP21','SJ000200', 1234.500000)"));
  EXPECT_EQ(d.txtGarantiaLiq->GetValue(), "123.45");
  Exec("update productoa set tasanormal = 1.0625 where clave = 'TP21'");
  LoadProductosA();
  hook.records.clear();
  Elige(d.cbProducto, "PRUEBA DOS PUNTO 125");
  EXPECT_EQ(d.txtTasaNormal->GetValue(), "1.0625");
}

TEST_F(PrestamoVentanaTest, CatalogueChoicesGoIntoTheRecord) {
  dlgPrestamo d(nullptr, -1, 1);
  Elige(d.cbCondicionPago, "DOMICILIACION BANCARIA");
  EXPECT_EQ(d.prestamo.condicionpago, 3);
  Elige(d.cbFondeador, "BANCO MERCANTIL");
  EXPECT_EQ(std::to_string(d.prestamo.fondeoid), Scalar("select fondeoid from fondeo where nombre = 'BANCO MERCANTIL'"));
  d.prestamo.SetPromotor("XYZ");
  Elige(d.cbPromotor, "ADMINISTRADOR DEL SISTEMA");
  EXPECT_STREQ(d.prestamo.promotor.c_str(), "ADM");
  d.prestamo.SetGestor("XYZ");
  Elige(d.cbGestor, "ADMINISTRADOR DEL SISTEMA");
  EXPECT_STREQ(d.prestamo.gestor.c_str(), "ADM");

  // A stratum that follows a reference closes and empties the rates and
  // opens the points; a fixed one does the reverse.
  d.txtTasaNormal->ChangeValue("2.125");
  d.txtPuntos->ChangeValue("1.5");
  Elige(d.cbTasa, "TIIE 28 DIAS + PUNTOS");
  EXPECT_EQ(d.prestamo.tasaid, 2);
  EXPECT_FALSE(d.txtTasaNormal->IsEditable());
  EXPECT_TRUE(d.txtTasaNormal->GetValue().IsEmpty());
  EXPECT_TRUE(d.txtTasaMoratorio->GetValue().IsEmpty());
  EXPECT_TRUE(d.txtPuntos->IsEditable());
  EXPECT_EQ(d.txtPuntos->GetValue(), "1.5");
  EXPECT_EQ(d.txtTasaNormal->GetBackgroundColour(), kColorPrograma);
  d.txtTasaNormal->ChangeValue("3");
  Elige(d.cbTasa, "TASA FIJA");
  EXPECT_EQ(d.prestamo.tasaid, 1);
  EXPECT_TRUE(d.txtTasaNormal->IsEditable());
  EXPECT_EQ(d.txtTasaNormal->GetValue(), "3");
  EXPECT_FALSE(d.txtPuntos->IsEditable());
  EXPECT_TRUE(d.txtPuntos->GetValue().IsEmpty());
  EXPECT_EQ(d.txtTasaNormal->GetBackgroundColour(), kColorCaptura);
  EXPECT_EQ(d.txtTasaNormal->GetForegroundColour(), kTextoPrograma);
}

// ---------------------------------------------------------------- dates

TEST_F(PrestamoVentanaTest, MaturityAndFirstPaymentFollowTheTerm) {
  struct Caso {
    const char* pagos;
    const char* periodo;
    int anio, mes, dia;
    const char* vencimiento;
    const char* primerPago;
  };
  const Caso casos[] = {
      {"12", "30", 2019, 1, 15, "10/01/2020", "14/02/2019"},  // 360 days later
      {"0", "30", 2019, 1, 15, "15/01/2019", "14/02/2019"},   // N = 0: the maturity is the delivery
      {"12", "00", 2019, 1, 15, "15/01/2019", "15/01/2019"},  // period "00" is given, and is 0
      {"1", "365", 2019, 3, 1, "29/02/2020", "29/02/2020"},   // through a leap day
      {"36", "15", 2049, 12, 1, "25/05/2051", "16/12/2049"},  // past 12/12/2050
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.pagos) + " x " + c.periodo);
    hook.records.clear();
    dlgPrestamo d(nullptr, -1, 1);
    // Without a term the delivery date only says what is missing.
    CambiaFecha(d.dpFechaEntrega, c.anio, c.mes, c.dia);
    EXPECT_EQ(d.prestamo.fechaentrega.anio, c.anio);
    d.txtNoAmortizaciones->SetValue("12");
    EXPECT_TRUE(d.txtPeriodoDias->IsEnabled());
    CambiaFecha(d.dpFechaEntrega, c.anio, c.mes, c.dia);
    d.txtNoAmortizaciones->SetValue(c.pagos);
    d.txtPeriodoDias->SetValue(c.periodo);
    EXPECT_EQ(Dia(d.dpFechaVencimiento), c.vencimiento);
    EXPECT_EQ(Dia(d.dpFechaPrimerPago), c.primerPago);
    EXPECT_EQ(hook.Boxes(), std::vector<std::string>({"Información: No ha especificado el No. de Amortizaciones",
                                                      "Información: No ha especificado el Periodo de Pago"}));
    // Changing the delivery date with the term given computes at once.
    // (With "0" payments it says so again.)
    CambiaFecha(d.dpFechaEntrega, 2019, 1, 15);
    EXPECT_EQ(hook.records.size(), std::string(c.pagos) == "0" ? 3u : 2u);
  }

  // A count of "0" or an empty one does nothing; a term beyond any picker
  // leaves the dates as they were, at once.
  dlgPrestamo d(nullptr, -1, 1);
  CambiaFecha(d.dpFechaEntrega, 2019, 1, 15);
  d.txtNoAmortizaciones->SetValue("0");
  EXPECT_FALSE(d.txtPeriodoDias->IsEnabled());
  d.txtNoAmortizaciones->SetValue("12");
  d.txtPeriodoDias->SetValue("30");
  d.txtNoAmortizaciones->SetValue("");
  EXPECT_EQ(Dia(d.dpFechaVencimiento), "10/01/2020");
  d.txtNoAmortizaciones->ChangeValue("9999");
  d.txtPeriodoDias->SetValue("9999");
  EXPECT_EQ(Dia(d.dpFechaVencimiento), "10/01/2020");  // 99,980,001 days: no picker takes it
  EXPECT_EQ(Dia(d.dpFechaPrimerPago), "01/06/2046");   // 9,999 days still fit
}

// ---------------------------------------------------------------- borrower

TEST_F(PrestamoVentanaTest, TheBorrowerByKeyWithNoticesRatingsAndLines) {
  // Two notices of type 1 (the later one first in the table) and one of type 2.
  Exec("insert into tablon(sucursalid, serie, clienteid, fechatablon, texto, vigente, fechavencimiento, tipotablonid) "
       "values (1, 'ADM', 2, '2019-02-01', 'SEGUNDO AVISO', 1, '2099-12-31', 1), "
       "(1, 'ADM', 2, '2019-01-01', 'PRIMER AVISO', 1, '2099-12-31', 1), "
       "(1, 'ADM', 2, '2018-12-01', 'AVISO DE COBRANZA', 1, '2099-12-31', 2)");
  const std::string a1 = Linea(2, "A-1", "10000");
  const std::string b7 = Linea(2, "B-7", "2500.5");
  Linea(2, "C-3", "700", 2, "current_date - 1");
  Linea(2, "D-4", "800", 5);
  const std::string a1Otra = Linea(2, "A-1", "10000");
  CallLog log;
  dlgPrestamo d(nullptr, -1, 1);
  d.txtClave->ChangeValue("sj000200");
  Comando(&d, dlgPrestamo::kIdBuscarCliente);
  EXPECT_EQ(d.ClienteID, 2);
  EXPECT_EQ(d.txtNombre->GetValue(), W("MUÑOZ O'BRIEN JUAN CARLOS"));
  EXPECT_EQ(d.txtClave->GetValue(), "sj000200");  // as typed
  EXPECT_TRUE(log.Sent("SELECT * from fclientexclave('SJ000200');"));
  EXPECT_TRUE(log.Sent("select * from freciprocidadsolicitud('','sj000200', 0.000000)"));
  EXPECT_EQ(hook.Boxes(), std::vector<std::string>({"AVISO: PRIMER AVISO", "AVISO: SEGUNDO AVISO"}));
  EXPECT_EQ(d.txtCalificacionBuro->GetValue(), "0");
  EXPECT_EQ(d.txtCalificacionScoring->GetValue(), "50");
  EXPECT_EQ(Entradas(d.cbLinea), Textos({"A-1 10,000.00", "B-7 2,500.50", "A-1 10,000.00"}));
  EXPECT_TRUE(d.cbLinea->GetValue().IsEmpty());
  EXPECT_EQ(d.prestamo.lineaprestamoid, 0);
  // A line is bound only by choosing it; of two alike the first is bound.
  EligeN(d.cbLinea, 1);
  EXPECT_EQ(std::to_string(d.prestamo.lineaprestamoid), b7);
  EligeN(d.cbLinea, 2);
  EXPECT_EQ(std::to_string(d.prestamo.lineaprestamoid), a1);
  EXPECT_NE(a1, a1Otra);

  // The same borrower again keeps the line.
  Comando(&d, dlgPrestamo::kIdBuscarCliente);
  EXPECT_EQ(std::to_string(d.prestamo.lineaprestamoid), a1);

  // A key that names nobody leaves no borrower, no lines and no line bound.
  hook.records.clear();
  d.txtClave->ChangeValue("NOEXISTE");
  Comando(&d, dlgPrestamo::kIdBuscarCliente);
  EXPECT_EQ(d.txtNombre->GetValue(), "NO ENCONTRADO");
  EXPECT_EQ(d.ClienteID, 0);
  EXPECT_EQ(d.cbLinea->GetCount(), 0u);
  EXPECT_EQ(d.prestamo.lineaprestamoid, 0);
  EXPECT_EQ(d.txtCalificacionScoring->GetValue(), "0");
  EXPECT_TRUE(hook.records.empty());

  // An empty key opens the member search: closed without a choice, no
  // borrower; a choice there is the borrower.
  d.txtClave->ChangeValue("");
  bool busco = false;
  hook.Handle([&busco](wxDialog* dialogo) {
    busco = dynamic_cast<dlgBusqueda*>(dialogo) != nullptr;
    return wxID_CANCEL;
  });
  Comando(&d, dlgPrestamo::kIdBuscarCliente);
  EXPECT_TRUE(busco);
  EXPECT_TRUE(d.txtClave->GetValue().IsEmpty());
  EXPECT_TRUE(d.txtNombre->GetValue().IsEmpty());
  EXPECT_EQ(d.ClienteID, 0);
  hook.Handle([](wxDialog* dialogo) {
    auto* busqueda = dynamic_cast<dlgBusqueda*>(dialogo);
    busqueda->clave->SetValue("SJ000200");
    busqueda->LlenaGrid();
    busqueda->EligeRenglon(0);
    return wxID_OK;
  });
  Comando(&d, dlgPrestamo::kIdBuscarCliente);
  EXPECT_EQ(d.ClienteID, 2);
  EXPECT_EQ(d.txtClave->GetValue(), "SJ000200");
  EXPECT_EQ(d.cbLinea->GetCount(), 3u);
}

// ---------------------------------------------------------------- finders

TEST_F(PrestamoVentanaTest, FindersNeverAddEntriesAndTheGuaranteeGridSkipsRemovedOnes) {
  const size_t productos = gProductosa.size(), estatus = gEstatusPrestamo.size(), tasas = gTasas.size();
  EXPECT_NE(BuscaProductoa("TP21"), gProductosa.end());
  EXPECT_EQ(BuscaProductoa("tp21"), gProductosa.end());  // byte by byte
  EXPECT_EQ(BuscaProductoa("TP2"), gProductosa.end());
  EXPECT_EQ(BuscaEstatusPrestamo(3)->second.descripcion.Wx(), "VIGENTE");
  EXPECT_EQ(BuscaEstatusPrestamo(0), gEstatusPrestamo.end());
  EXPECT_EQ(BuscaFinalidad(-1), gFinalidades.end());
  EXPECT_EQ(BuscaCondicionPago(2)->second.descripcion.Wx(), "DESCUENTO VIA NOMINA");
  EXPECT_EQ(BuscaFondeo(99), gFondeos.end());
  EXPECT_EQ(BuscaTasa(2)->second.variable, 1);
  EXPECT_EQ(BuscaTasa(99), gTasas.end());
  EXPECT_EQ(BuscaTipoGarantia(2)->second.descripcion.Wx(), "PRENDARIA");
  EXPECT_EQ(BuscaTipoGarantia(0), gTiposGarantia.end());
  EXPECT_EQ(gProductosa.size(), productos);
  EXPECT_EQ(gEstatusPrestamo.size(), estatus);
  EXPECT_EQ(gTasas.size(), tasas);

  dlgPrestamo d(nullptr, -1, 1);
  auto garantia = [](int tipo, bool borrada) {
    Garantia g;
    g.tipogarantiaid = tipo;
    g.deleted = borrada;
    return g;
  };
  gGarantias[0] = garantia(1, false);
  gGarantias[1] = garantia(2, true);
  gGarantias[2] = garantia(99, false);  // a type no longer in the catalogue
  gGarantias[3] = garantia(3, false);
  CallLog log;
  LlenaGridGarantias(d.gridGarantias);
  EXPECT_TRUE(log.Traced("Total de Garantias 4"));
  ASSERT_EQ(d.gridGarantias->GetNumberRows(), 3);
  const std::vector<std::pair<wxString, wxString>> filas = {{"1", "HIPOTECARIA"}, {"2", ""}, {"3", "LIQUIDA"}};
  for (int r = 0; r < 3; ++r) {
    EXPECT_EQ(d.gridGarantias->GetCellValue(r, 0), filas[r].first);
    EXPECT_EQ(d.gridGarantias->GetCellValue(r, 1), filas[r].second);
    EXPECT_TRUE(d.gridGarantias->IsReadOnly(r, 1));
  }
  EXPECT_FALSE(d.gridGarantias->IsEditable());
  gGarantias.clear();
  LlenaGridGarantias(d.gridGarantias);
  EXPECT_EQ(d.gridGarantias->GetNumberRows(), 0);

  // A guarantor removed from the list is not shown.
  Aval a;
  a.SetNombre("ROSA");
  a.SetPaterno("LUNA");
  gAvales[0] = a;
  a.deleted = true;
  gAvales[1] = a;
  a.deleted = false;
  a.clienteid = 1;
  a.SetNombre("MARIA");
  gAvales[2] = a;
  d.LlenaGridAvales();
  ASSERT_EQ(d.gridAvales->GetNumberRows(), 2);
  EXPECT_EQ(d.gridAvales->GetCellValue(0, 2), "ROSA LUNA");
  EXPECT_EQ(d.gridAvales->GetCellValue(1, 0), "2");
  EXPECT_EQ(d.gridAvales->GetCellValue(1, 1), "SJ000100");
}

// ---------------------------------------------------------------- fit

// Lets the toolkit lay out what was just shown.
void Espera() {
  for (int i = 0; i < 20; ++i) {
    wxTheApp->ProcessPendingEvents();
    wxTheApp->Yield(true);
    wxMilliSleep(5);
  }
}

// Controls side by side in one box never cover each other.
void SinEncimar(wxWindow* caja) {
  std::vector<wxWindow*> hijos;
  for (wxWindow* w : caja->GetChildren())
    if (w->IsShown()) hijos.push_back(w);
  for (size_t i = 0; i < hijos.size(); ++i)
    for (size_t j = i + 1; j < hijos.size(); ++j)
      EXPECT_FALSE(hijos[i]->GetRect().Intersects(hijos[j]->GetRect()))
          << hijos[i]->GetClassInfo()->GetClassName() << " " << hijos[i]->GetLabel() << " / "
          << hijos[j]->GetClassInfo()->GetClassName() << " " << hijos[j]->GetLabel();
}

TEST_F(PrestamoVentanaTest, TheWindowFitsA1366By768Screen) {
  const std::string id = Scalar("select prestamoid from prestamo where producto = 'COM'");
  for (int ministraciones : {1, 2}) {
    dlgPrestamo d(nullptr, std::stoi(id), ministraciones);
    // Shown, so that the toolkit gives every page its place.
    d.Show();
    Espera();
    const wxSize tam = d.GetSize();
    EXPECT_LE(tam.x, 1366);
    EXPECT_LE(tam.y, 768);
    for (size_t p = 0; p < d.libro->GetPageCount(); ++p) {
      d.libro->SetSelection(p);
      Espera();
      wxWindow* pagina = d.libro->GetPage(p);
      for (wxWindow* w : pagina->GetChildren())
        if (wxDynamicCast(w, wxStaticBox)) SinEncimar(w);
      // A page's content is reachable: it fits or it scrolls.
      auto* desplazable = wxDynamicCast(pagina, wxScrolledWindow);
      ASSERT_NE(desplazable, nullptr);
      const wxSize virtual_ = desplazable->GetVirtualSize(), visible = desplazable->GetClientSize();
      if (virtual_.y > visible.y) {
        EXPECT_TRUE(desplazable->HasScrollbar(wxVERTICAL));
      }
    }
    for (wxWindow* w : d.GetChildren())
      if (wxDynamicCast(w, wxStaticBox)) SinEncimar(w);
    d.Hide();
  }
}

// The guarantee and guarantor pages keep their Nuevo/Editar/Eliminar tools
// in sight: the page does not scroll, its grid scrolls the rows. A title
// bar and a desktop panel leave the window less height than the screen
// has; there a scrolling page brought the grid into view when it took the
// focus, and the tools went above the page's top.
TEST_F(PrestamoVentanaTest, TheGuaranteeAndGuarantorPagesKeepTheirToolsInSight) {
  const std::string id = Scalar("select prestamoid from prestamo where producto = 'COM'");
  dlgPrestamo d(nullptr, std::stoi(id), 1);
  d.SetMinSize(wxDefaultSize);
  d.SetSize(d.GetSize().x, d.GetSize().y - 80);
  d.Show();
  Espera();
  for (wxGrid* grid : {d.gridGarantias, d.gridAvales}) {
    wxWindow* pagina = grid->GetParent();
    d.libro->SetSelection(static_cast<size_t>(d.libro->FindPage(pagina)));
    grid->SetFocus();
    Espera();
    wxToolBar* herramientas = nullptr;
    for (wxWindow* w : pagina->GetChildren())
      if (auto* t = wxDynamicCast(w, wxToolBar)) herramientas = t;
    ASSERT_NE(herramientas, nullptr);
    EXPECT_GE(herramientas->GetPosition().y, 0);
    EXPECT_EQ(wxDynamicCast(pagina, wxScrolledWindow)->GetViewStart().y, 0);
    // The grid takes the page's height below the tools.
    EXPECT_LE(grid->GetRect().GetBottom(), pagina->GetClientSize().y);
  }
  d.Hide();
}

// The demo that `scripts/run` loads holds its loans as the windows write
// them: a loan outside a group's members is of a product the individual
// loan window offers, so it opens with its product; a loan on a credit line
// draws on a line of its own product; and only a group's member loans sit
// in a group with members (the individual loan window files its loans under
// group 1, the individual loans' own).
class PrestamoDemoTest : public VentanasMiembrosTest {};

TEST_F(PrestamoDemoTest, TheDemosLoansOpenWithTheirProductLineAndGroup) {
  ASSERT_GT(LoadDemoMovements(VESKO_SOURCE_DIR "/db/demo/movimientos"), 0u);
  EXPECT_EQ(Scalar("select string_agg(p.noprestamo || ' ' || p.producto, ', ') from prestamo p "
                   "join productoa a on a.clave = p.producto where p.integranteid = 0 and a.clasificacion <> 1"),
            "");
  EXPECT_EQ(Scalar("select string_agg(p.prestamoid || ' ' || p.producto || '/' || l.producto, ', ') from prestamo p "
                   "join lineaprestamo l on l.lineaprestamoid = p.lineaprestamoid "
                   "where l.producto <> p.producto or l.clienteid <> p.clienteid"),
            "");
  EXPECT_EQ(Scalar("select string_agg(p.prestamoid || ' ' || g.nombre, ', ') from prestamo p "
                   "join grupo g on g.grupoid = p.grupoid where p.integranteid = 0 "
                   "and exists (select 1 from integrante i where i.grupoid = g.grupoid)"),
            "");

  LoadProductosA();
  const std::string id = Scalar("select prestamoid from prestamo where noprestamo = 'IND-01-000001'");
  ASSERT_FALSE(id.empty());
  dlgPrestamo d(nullptr, std::stoi(id), 1);
  ASSERT_TRUE(d.Abierto());
  EXPECT_EQ(d.txtClave->GetValue(), "SJ000100");
  EXPECT_EQ(d.cbProducto->GetValue(), "INDIVIDUAL PAGOS IGUALES");
  EXPECT_EQ(d.txtMonto->GetValue(), "18,000.00");
  EXPECT_EQ(d.cbLinea->GetValue(), "");
}

// Every demo request, and the renewal of every demo loan in force (the
// restructured loan's new loan and the group's members' loans among them),
// is authorised alike by the server's ruling, by "Dictamen" and, outside a
// group's members, by the individual loan window's own save: every demo
// loan is filed under a group as the loan windows file it ("Dictamen"
// refused a loan of group 0 with "No ha especificado el Grupo"), and so is
// whatever its renewal makes.
TEST_F(PrestamoDemoTest, EveryDemoRequestAndEveryRenewalIsAuthorisedWhereverItIsRuled) {
  ASSERT_GT(LoadDemoMovements(VESKO_SOURCE_DIR "/db/demo/movimientos"), 0u);
  EXPECT_EQ(Scalar("select string_agg(noprestamo || ' ' || nosolicitud, ', ') from prestamo where grupoid <= 0"), "");
  EXPECT_EQ(Scalar("select count(*) from prestamo where tipoorigen = 2 and estatus = 3"), "1");  // the restructure's

  std::vector<std::string> ids;
  for (const auto& r : Rows("select prestamoid from prestamo where estatus = 1 order by 1")) ids.push_back(r[0]);
  const size_t solicitudes = ids.size();
  ASSERT_GT(solicitudes, 0u);
  for (const auto& r : Rows("select prestamoid from prestamo where estatus = 3 order by 1"))
    ids.push_back(Scalar("select renovar(" + r[0] + ", 'ADM')"));
  ASSERT_GT(ids.size(), solicitudes);

  LoadProductosA();
  const std::vector<std::string> autorizado = {"Pregunta: Registrar ?", W("Información: Registro Exitoso").utf8_string()};
  for (const std::string& id : ids) {
    SCOPED_TRACE("prestamo " + id);
    const std::string estatus = "select estatus from prestamo where prestamoid = " + id;

    // The server's ruling, undone.
    Exec("begin");
    EXPECT_EQ(Scalar("select uprestamoestatus(" + id + ", 'ADM', 2, '')"), id);
    EXPECT_EQ(Scalar(estatus), "2");
    Exec("rollback");

    // The individual loan window's save, inside a transaction the test
    // undoes.
    if (Scalar("select integranteid from prestamo where prestamoid = " + id) == "0") {
      hook.records.clear();
      BeginTransaction();
      {
        dlgPrestamo d(nullptr, std::stoi(id), 1);
        ASSERT_TRUE(d.Abierto());
        Elige(d.cbEstatus, "AUTORIZADO");
        Comando(&d, dlgPrestamo::kIdGuardar);
      }
      EXPECT_EQ(hook.Boxes(), autorizado);
      ASSERT_EQ(ExecRead(Sql(estatus.c_str()), Echo::Bare), 1);
      EXPECT_STREQ(CellText(0, 0), "2");
      ClearResult();
      RollbackTransaction();
      EXPECT_EQ(Scalar(estatus), "1");
    }

    // "Dictamen".
    hook.records.clear();
    {
      dlgEstatusPrestamo d(nullptr, std::stol(id));
      Elige(d.estatusCombo, "AUTORIZADO");
      Comando(&d, dlgEstatusPrestamo::kIdGuardar);
    }
    EXPECT_EQ(hook.Boxes(), autorizado);
    EXPECT_EQ(Scalar(estatus), "2");
  }
}

}  // namespace
