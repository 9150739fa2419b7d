// The notice-board report (rtablonavisos): the notices of a period with
// their gestor, member and status, and the filters of its window.
#include <gtest/gtest.h>

#include "../permiso_modulo.h"
#include "tablon_fixture.h"

namespace {

using Tabla = std::vector<std::vector<std::string>>;

class TablonAvisosDbTest : public TablonTest {
 protected:
  Tabla Reporte(const std::string& argumentos) {
    return Rows("select * from rtablonavisos(" + argumentos + ")");
  }
  // Only the texts of the notices listed.
  std::vector<std::string> Textos(const std::string& argumentos) {
    std::vector<std::string> t;
    for (const auto& fila : Rows("select texto from rtablonavisos(" + argumentos + ")")) t.push_back(fila[0]);
    return t;
  }
};

TEST_F(TablonAvisosDbTest, TheNoticesOfThePeriodWithTheirGestorMemberAndStatus) {
  const std::string adm = "ADM " + Scalar("select nombre from usuario where serie = 'ADM'");
  const std::string cob = "COB " + Scalar("select nombre from usuario where serie = 'COB'");
  const std::string n900 = Scalar("select fcobranzanombre(personaid, razonsocial, paterno, materno, nombre) from cliente "
                                  "where clave = 'SJ000900'");
  const std::string vence = Scalar("select current_date + 10");
  EXPECT_EQ(Reporte("0, '2025-03-01', '2025-04-30', '', '', '', -1"),
            (Tabla{{adm, "SJ000900", n900, "2025-03-05", vence, "VIGENTE", "PAGAR ANTES DEL DIA 10"},
                   {cob, "SJ000900", n900, "2025-03-10", "2025-03-31", "VENCIDO", "PROMOCION DE INVERSION"},
                   {cob, "SJ000901", "LUNA PAZ EVA", "2025-03-20", vence, "CANCELADO", "AVISO RETIRADO"},
                   {adm, "SJ000901", "LUNA PAZ EVA", "2025-04-02", vence, "VIGENTE", "AVISO DEL NORTE"}}));
  // A notice whose gestor is no user shows its serie alone.
  Exec("update tablon set serie = 'ZZZ' where texto = 'AVISO RETIRADO'");
  EXPECT_EQ(Reporte("0, '2025-03-20', '2025-03-20', '', '', '', -1")[0][0], "ZZZ");
}

// The window's filters: branch, gestor (serie, "<TODOS>" or nothing chosen),
// the type by its position among the types in id order, the key range.
TEST_F(TablonAvisosDbTest, TheFiltersNarrowTheNotices) {
  using V = std::vector<std::string>;
  const std::string periodo = "'2025-03-01', '2025-04-30', ";
  const V todos = {"PAGAR ANTES DEL DIA 10", "PROMOCION DE INVERSION", "AVISO RETIRADO", "AVISO DEL NORTE"};
  const struct {
    std::string argumentos;
    V textos;
  } casos[] = {
      {"0, " + periodo + "'', '', '<TODOS>', 0", todos},
      {"1, " + periodo + "'', '', '', -1", V(todos.begin(), todos.begin() + 3)},
      {std::to_string(norte) + ", " + periodo + "'', '', '', -1", {"AVISO DEL NORTE"}},
      {"0, " + periodo + "'', '', 'COB', -1", {"PROMOCION DE INVERSION", "AVISO RETIRADO"}},
      {"0, " + periodo + "'', '', ' adm ', -1", {}},  // a serie is matched as stored
      {"0, " + periodo + "'', '', 'ADM', -1", {"PAGAR ANTES DEL DIA 10", "AVISO DEL NORTE"}},
      {"0, " + periodo + "'', '', '', 1", {"PAGAR ANTES DEL DIA 10", "AVISO RETIRADO"}},
      {"0, " + periodo + "'', '', '', 2", {"PROMOCION DE INVERSION", "AVISO DEL NORTE"}},
      {"0, " + periodo + "'', '', 'COB', 2", {"PROMOCION DE INVERSION"}},
      {"0, " + periodo + "'', '', '', 99", {}},  // beyond the catalogue
      {"0, " + periodo + "'sj000901', '', '', -1", {"AVISO RETIRADO", "AVISO DEL NORTE"}},
      {"0, " + periodo + "'', 'SJ000900', '', -1", {"PAGAR ANTES DEL DIA 10", "PROMOCION DE INVERSION"}},
      {"0, " + periodo + "'SJ000901', 'SJ000900', '', -1", {}},  // reversed
      {"0, '2025-05-01', '2025-05-31', '', '', '', -1", {"FUERA DEL PERIODO"}},
  };
  for (const auto& c : casos) EXPECT_EQ(Textos(c.argumentos), c.textos) << c.argumentos;
}

// The type position counts the types in ascending id order, not their ids:
// with type 1 gone, position 1 is type 2.
TEST_F(TablonAvisosDbTest, TheTypePositionIsTheNthTypeById) {
  Exec("update tablon set tipotablonid = 3 where tipotablonid = 1");
  Exec("delete from tipotablon where tipotablonid = 1");
  EXPECT_EQ(Textos("0, '2025-03-01', '2025-04-30', '', '', '', 1"),
            (std::vector<std::string>{"PROMOCION DE INVERSION", "AVISO DEL NORTE"}));
}

TEST_F(TablonAvisosDbTest, TheReportNeedsModule810) {
  PGconn* admin = Other();
  ComoAdmin(admin);
  const std::string sql = "select * from rtablonavisos(0, '2025-03-01', '2025-04-30', '', '', '', -1)";
  EXPECT_EQ(EstadoSql(admin, sql), "");
  Exec("update permisomodulo set valor = 0 where serie = 'ADM' and moduloid = 810");
  EXPECT_EQ(EstadoSql(admin, sql), "42501");
}

// The demo (db/demo/movimientos) gives today's notices of two types and
// today's tabulation lines, notes and a cheque, to walk both windows on.
class TablonTabulacionDemoTest : public DbTest {};

TEST_F(TablonTabulacionDemoTest, TheDemoHasTodaysNoticesAndTabulation) {
  LoadDemoMovements(VESKO_SOURCE_DIR "/db/demo/movimientos");
  for (const char* tipo : {"1", "2"})
    EXPECT_GE(Count(std::string("from rtablonavisos(1, current_date, current_date, '', '', '', ") + tipo + ")"), 1)
        << tipo;
  EXPECT_GE(Count("from rtabulacion(1, current_date, 'ADM') where instrumento = 'CHEQUE'"), 1);
  EXPECT_GE(Count("from rtabulacion(1, current_date, 'ADM') where instrumento like 'BILLETE%'"), 1);
}

}  // namespace
