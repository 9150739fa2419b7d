// Three training courses (ids 9001 and up; Latin-1 texts, as the
// connection takes them): two of 2024 in branches 1 and 2, one of 2023 in
// branch 1; a name with accents and a ";" that the regulator's file must
// not take for a field separator. The entity's key is CAJA01.
#pragma once

#include "db_fixture.h"

// The statements that make them, for fixtures of either kind.
inline const char* const kCursosDePrueba[] = {
    "DELETE FROM parametropld",
    "INSERT INTO parametropld(parametropldid, claveorganosupervisor, claveentidad) "
    "VALUES (9001, 'ORG', 'CAJA01')",
    "INSERT INTO cursopld(cursopldid, tipo, tipoclave, nombre, fechainicio, fechafin, areas, "
    "totalpersonas, efectuado, documento, sucursalid) VALUES "
    "(9001, 1, 'CP', 'PREVENCI\xD3N; RIESGOS', '2024-03-05', '2024-03-07', 'CAJA Y CR\xC9" "DITO', 12, 1, "
    "'CONSTANCIA', 1), "
    "(9002, 4, 'TL', 'TALLER DE ALERTAS', '2024-01-10', '2024-01-12', 'CAJA', 8, 0, '', 2), "
    "(9003, 9, 'CL', 'CURSO EN L\xCDNEA', '2023-12-30', '2024-01-02', 'TODAS', 40, 1, 'DIPLOMA', 1)",
};

class CursosFixture : public DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    for (const char* sql : kCursosDePrueba) Exec(sql);
  }
};
