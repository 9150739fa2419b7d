// Notices of the notice board for the notice-board report: the collection
// tests' member SJ000900 and a second member SJ000901, two collectors of
// the login branch (ADM and COB "COBRADOR UNO"), the types 1 "AVISO DE COBRANZA" and 2
// "PROMOCIÓN" (the first two by id), and one notice of branch NORTE:
//   N1 ADM type 1 05/03/2025 SJ000900 expires in ten days      VIGENTE
//   N2 COB type 2 10/03/2025 SJ000900 expired 31/03/2025       VENCIDO
//   N3 COB type 1 20/03/2025 SJ000901 in force but withdrawn   CANCELADO
//   N4 ADM type 2 02/04/2025 SJ000901 NORTE, expires in ten days VIGENTE
//   N5 ADM type 1 02/05/2025 SJ000900, after the period March-April
#pragma once

#include <string>

#include "cobranza_fixture.h"

class TablonTest : public CobranzaTest {
 protected:
  void SetUp() override {
    CobranzaTest::SetUp();
    otro = Scalar("select min(clienteid) from cliente where clienteid <> " + std::to_string(socio));
    Exec("update cliente set clave = 'SJ000901', personaid = 1, paterno = 'LUNA', materno = 'PAZ', nombre = 'EVA' "
         "where clienteid = " + otro);
    norte = SucursalNorte();
    Exec("insert into usuario(serie, sucursalid, departamentoid, cuenta, usuarioid, nombre) select 'COB', 1, "
         "departamentoid, 'cob', 'cob', 'COBRADOR UNO' from usuario where serie = 'ADM' "
         "on conflict (serie) do update set sucursalid = 1, nombre = 'COBRADOR UNO'");
    LoadCatalogues();
    const std::string s = std::to_string(socio);
    Aviso("1", "ADM", s, "2025-03-05", "current_date + 10", 1, 1, "PAGAR ANTES DEL DIA 10");
    Aviso("1", "COB", s, "2025-03-10", "'2025-03-31'", 1, 2, "PROMOCION DE INVERSION");
    Aviso("1", "COB", otro, "2025-03-20", "current_date + 10", 0, 1, "AVISO RETIRADO");
    Aviso(std::to_string(norte), "ADM", otro, "2025-04-02", "current_date + 10", 1, 2, "AVISO DEL NORTE");
    Aviso("1", "ADM", s, "2025-05-02", "current_date + 10", 1, 1, "FUERA DEL PERIODO");
  }
  // A notice; `vence` is an SQL date expression.
  void Aviso(const std::string& sucursal, const std::string& serie, const std::string& cliente,
             const std::string& fecha, const std::string& vence, int vigente, int tipo, const std::string& texto) {
    Exec("insert into tablon(sucursalid, serie, clienteid, fechatablon, texto, vigente, fechavencimiento, "
         "tipotablonid) values (" + sucursal + ", '" + serie + "', " + cliente + ", '" + fecha + "', '" + texto +
         "', " + std::to_string(vigente) + ", " + vence + ", " + std::to_string(tipo) + ")");
  }
  std::string otro;  // the second member's id
  int norte = 0;
};
