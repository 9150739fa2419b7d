// What the payment tests share: the member and cash desk of the savings
// tests, a loan product with a 100.00 collection fee (3 % default a month,
// IVA), one with IVA only, and loans whose instalments are written by hand.
#pragma once

#include <string>
#include <vector>

#include "../savings_fixture.h"

class CobroTest : public SavingsTest {
 protected:
  void SetUp() override {
    SavingsTest::SetUp();
    Exec("update sucursal set tasaiva = 16 where sucursalid = 1");
    Exec("insert into formula(formulaid, nombre, expresion, valor1, tipo) "
         "values (90, 'PRUEBA COBRANZA 100', '100', 100, 3)");
    Exec("insert into productoa(clave, descripcion, tipotablaamortizacion, tasanormal, tasamoratorio, "
         "aplicaiva, formulagastocobranza, finalidad) values "
         "('TCOB', 'PRUEBA COBRANZA', 1, 3, 3, 1, 90, 1), ('TSIV', 'PRUEBA SOLO IVA', 1, 3, 0, 1, 1, 1)");
  }

  struct Cuota {
    std::string fecha;
    std::string monto;
    std::string interes;
  };
  struct Hecho {
    std::string producto = "TSIV";
    std::string tasamoratorio = "0";
    std::vector<Cuota> cuotas;
    int clienteid = 0;  // 0: the fixture's member
    int grupoid = 0;
    int nosolicitud = 0;
    std::string noprestamo;
  };
  // A current loan (status 3) delivered on 15/12/2024 with the given
  // instalments, numbered from 1; its id. With a group it is a member's
  // loan (integranteid above 0), as the group loan window saves it.
  int PrestamoMano(const Hecho& h) {
    int id = std::stoi(Scalar(
        "insert into prestamo(sucursalid, producto, usuario, gestor, promotor, grupoid, integranteid, nosolicitud, "
        "clienteid, estatus, finalidad, condicionpago, tasaid, monto, noamortizaciones, tasanormal, "
        "tasamoratorio, periododias, quincenal, fechaentrega, fechadispersion, fechaprimerpago, "
        "noprestamo) values (1, '" + h.producto + "', 'ADM', 'ADM', 'ADM', " +
        std::to_string(h.grupoid) + ", " + (h.grupoid > 0 ? "1" : "0") + ", " + std::to_string(h.nosolicitud) +
        ", " +
        std::to_string(h.clienteid ? h.clienteid : socio) + ", 3, 1, 1, 1, 1000, " +
        std::to_string(h.cuotas.size()) + ", 3, " + h.tasamoratorio + ", 30, 0, '2024-12-15', "
        "'2024-12-15', '" + h.cuotas.front().fecha + "', '" + h.noprestamo + "') returning prestamoid"));
    int n = 0;
    for (const Cuota& c : h.cuotas)
      Exec("insert into amortizacion(prestamoid, fecha, monto, interes, numero, fechamoratorio) values (" +
           std::to_string(id) + ", '" + c.fecha + "', " + c.monto + ", " + c.interes + ", " +
           std::to_string(++n) + ", '" + c.fecha + "')");
    return id;
  }

  // A payment line queued as the payment windows queue it and registered
  // by the cash desk at `fecha`.
  void Cobrar(int prestamoid, double total, const Fecha& fecha, const char* concepto = "") {
    Transaccion t;
    t.Clear();
    t.fecha = fecha;
    Abono a;
    a.clienteid = socio;
    a.prestamoid = prestamoid;
    a.usuario.Set("ADM");
    a.total = total;
    a.concepto.Set(concepto);
    AddPendingLine(gCajaAbonos, a);
    Registrar(t);
    t.Clear();
  }
};
