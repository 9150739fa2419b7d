// The money the screen-fit test shows in the windows that show money: the
// demo member SJ000100 (id 1) and a second member SJ000200 (id 2), with
// figures as large as a busy branch sees, so that every amount box, list
// and grid holds values of hundreds of thousands and millions:
//  - a current individual loan COM-01-000123 of 1,500,000.00 in twelve
//    monthly instalments of 125,000.00 capital and 45,000.00 interest from
//    15/01/2025, with late instalments at the payment date 20/06/2025;
//  - a solidarity group with both members and its current group loan
//    GRP-01-000045 (one member loan each, 62,500.00 capital and 11,250.00
//    interest a week from 02/05/2025);
//  - authorised loans waiting to be paid out: COM-01-000124 of 350,000.00
//    and the group loan GRP-01-000046;
//  - savings contracts: "AH" with 1,234,567.50 in two deposits, "AA" (the
//    one loans are paid into) and an investment "IN" of 750,000.00 waiting
//    to be funded.
// Nothing here is in the tests' template: each test's database gets it.
#pragma once

#include <string>

#include "data/fecha.h"
#include "members_windows_fixture.h"

class DineroPantallaTest : public VentanasMiembrosTest {
 protected:
  static constexpr int kSocio = 1;
  static constexpr int kOtro = 2;
  // The operation date of the payment windows.
  static Fecha FechaAbono() { return Fecha(2025, 6, 20); }

  int prestamo = 0;        // COM-01-000123, current
  int grupo = 0;           // the group of both members
  int prestamoGrupal = 0;  // GRP-01-000045-1, member 1's share of the group loan
  int porDispersar = 0;    // COM-01-000124, authorised
  int ahorro = 0, aa = 0, inversion = 0;

  void SetUp() override {
    VentanasMiembrosTest::SetUp();
    // Only this test's loans and notices.
    Exec("delete from prestamo; delete from lineaprestamo; delete from foliocredito; delete from tablon");
    Exec("update cliente set clave = 'SJ000200' where clienteid = 2");
    Exec("update sucursal set tasaiva = 16 where sucursalid = 1");
    Exec("insert into productop(clave, descripcion, clasificacionproductoid, aceptadepositos, aceptaretiros, "
         "autorizacionretiro, tasa, plazodefault) values ('AA', 'AHORRO PARA DISPERSION DE CREDITOS', 1, 1, 1, "
         "0, 0, 0)");
    LoadCatalogues();

    prestamo = Prestamo(kSocio, "COM", "COM-01-000123", 3, "1500000", 0, 0);
    for (int n = 1; n <= 12; ++n)
      Cuota(prestamo, n, "date '2025-01-15' + interval '1 month' * " + std::to_string(n - 1), "125000", "45000");
    grupo = std::stoi(Scalar("select igrupo(1, 'GRUPO SOLIDARIO LAS MARGARITAS DEL CENTRO', 2, '10:00')"));
    Scalar("select iintegrante(1, " + std::to_string(grupo) + ", 1, 1)");
    Scalar("select iintegrante(2, " + std::to_string(grupo) + ", 2, 1)");
    LoadGrupos();
    prestamoGrupal = Prestamo(kSocio, "GRP", "GRP-01-000045-1", 3, "750000", grupo, 45);
    const int otroGrupal = Prestamo(kOtro, "GRP", "GRP-01-000045-2", 3, "750000", grupo, 45);
    for (int n = 1; n <= 12; ++n)
      for (int id : {prestamoGrupal, otroGrupal})
        Cuota(id, n, "date '2025-05-02' + 7 * " + std::to_string(n - 1), "62500", "11250");

    porDispersar = Prestamo(kSocio, "COM", "COM-01-000124", 2, "350000", 0, 0);
    Prestamo(kSocio, "GRP", "GRP-01-000046-1", 2, "480000", grupo, 46);
    Prestamo(kOtro, "GRP", "GRP-01-000046-2", 2, "480000", grupo, 46);

    ahorro = Contrato(kSocio, "AH", 1, 0);
    aa = Contrato(kSocio, "AA", 1, 0);
    Contrato(kOtro, "AA", 1, 0);
    inversion = Contrato(kSocio, "IN", 4, 750000);
    Deposita(ahorro, "2025-06-01", "10000", "");
    Deposita(ahorro, "2025-06-16", "1224567.50", "AHORRO EXTRAORDINARIO DE FIN DE MES");
  }

  // A loan row made directly; its id.
  int Prestamo(int cliente, const std::string& producto, const std::string& numero, int estatus,
               const std::string& monto, int grupoid, int solicitud) {
    return std::stoi(Scalar(
        "insert into prestamo(sucursalid, producto, usuario, gestor, promotor, grupoid, nosolicitud, clienteid, "
        "estatus, finalidad, condicionpago, tasaid, monto, noamortizaciones, tasanormal, tasamoratorio, "
        "periododias, quincenal, fechaentrega, fechadispersion, fechaprimerpago, noprestamo) values (1, '" +
        producto + "', 'ADM', 'ADM', 'ADM', " + std::to_string(grupoid) + ", " + std::to_string(solicitud) +
        ", " + std::to_string(cliente) + ", " + std::to_string(estatus) + ", 1, 1, 1, " + monto +
        ", 12, 3, 6, 30, 0, '2024-12-15', '2024-12-15', '2025-01-15', '" + numero + "') returning prestamoid"));
  }
  // An instalment due at `fecha` (an SQL date expression).
  void Cuota(int prestamoid, int numero, const std::string& fecha, const std::string& capital,
             const std::string& interes) {
    Exec("insert into amortizacion(prestamoid, fecha, monto, interes, numero, fechamoratorio) values (" +
         std::to_string(prestamoid) + ", (" + fecha + ")::date, " + capital + ", " + interes + ", " +
         std::to_string(numero) + ", (" + fecha + ")::date)");
  }
  int Contrato(int cliente, const std::string& producto, int estatus, int monto) {
    return std::stoi(Scalar("select icontrato(1, 'ADM', '" + producto + "', 0, " + std::to_string(cliente) +
                            ", 'ADM', 0, 0, '2025-01-02', '2025-12-31', " + std::to_string(monto) +
                            ", 8.5, 0, '2025-01-02', 0, 0, 0, " + std::to_string(estatus) + ")"));
  }
  void Deposita(int contrato, const std::string& fecha, const std::string& monto, const std::string& concepto) {
    Exec("select fdeposito(utransaccionid(1), 1, 0, " + std::to_string(contrato) + ", 'ADM', '" + fecha +
         "', '', " + monto + ", 0, '" + concepto + "')");
  }
};
