// Two watch lists and four persons (ids 9001 and up; Latin-1 texts, as the
// connection takes them): a surname with Ñ and one that only starts like
// it, a name with an accent and a quote, and a company whose name holds a
// '%'.
#pragma once

#include "db_fixture.h"

class ListasFixture : public DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    Exec("INSERT INTO tipolistapld(tipolistapldid, descripcion) VALUES (9001, 'BLOQUEADAS'), "
         "(9002, 'EXPUESTAS')");
    Exec("INSERT INTO listapld(listapldid, tipolistapldid, nombre, paterno, materno, rfc) VALUES "
         "(9001, 9001, 'ERNESTO', 'PE\xD1" "A', 'GARZA', 'PEGE650412KM2'), "
         "(9002, 9001, 'ANA', 'PENALOZA', '', ''), "
         "(9003, 9002, 'JOS\xC9', 'O''BRIEN', 'RUIZ', ''), "
         "(9004, 9002, 'COMERCIAL 100%', '', '', '')");
  }
};
