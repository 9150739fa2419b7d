// What the tests of the individual loan window share: the window fixture
// with a loan product of its own ("PRUEBA DOS PUNTO 125", 2.125 % a month,
// 4.5 % default, paid into AH), member 2 keyed SJ000200 beside member 1's
// SJ000100, the loan's working lists empty, and a new loan of member 1
// captured through the window's controls.
#pragma once

#include "../members_windows_fixture.h"
#include "loans/dlgprestamo.h"

class PrestamoVentanaTest : public VentanasMiembrosTest {
 protected:
  void SetUp() override {
    VentanasMiembrosTest::SetUp();
    Exec("insert into productoa(clave, descripcion, finalidad, productop, tasanormal, tasamoratorio, clasificacion, "
         "activo) values ('TP21', 'PRUEBA DOS PUNTO 125', 2, 'AH', 2.125, 4.5, 1, 1)");
    LoadProductosA();
    Exec("update cliente set clave = 'SJ000200' where clienteid = 2");
    gAvales.clear();
    gGarantias.clear();
    gMinistraciones.clear();
  }

  // A new loan of member SJ000100 captured through the window's controls:
  // a request of 10,000.00 in 12 payments every 30 days, by payroll, at a
  // fixed rate.
  void Captura(dlgPrestamo& d) {
    d.txtClave->ChangeValue("SJ000100");
    Comando(&d, dlgPrestamo::kIdBuscarCliente);
    ASSERT_EQ(d.ClienteID, 1);
    Elige(d.cbEstatus, "SOLICITUD");
    Elige(d.cbProducto, "PRUEBA DOS PUNTO 125");
    Elige(d.cbCondicionPago, "DESCUENTO VIA NOMINA");
    Elige(d.cbTasa, "TASA FIJA");
    d.txtMonto->SetValue("10,000.00");
    d.txtNoAmortizaciones->SetValue("12");
    d.txtPeriodoDias->SetValue("30");
    d.txtTasaNormal->ChangeValue("2.125");
    d.txtDestino->ChangeValue("taller de costura");
  }
};
