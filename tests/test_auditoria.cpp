// The auditor's invariants (db/auditoria) through scripts/audita: a fresh
// demo holds every one, and a row planted against each (as the superuser,
// behind every function's back) is named by its invariant, table and key,
// with exit 1.
#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "auditoria/plantada.h"
#include "auditoria/plantadas_captacion.h"
#include "auditoria/plantadas_caja.h"
#include "auditoria/plantadas_contabilidad.h"
#include "auditoria/plantadas_referencias.h"
#include "auditoria/plantadas_prestamos.h"
#include "db_fixture.h"

namespace {

std::vector<Plantada> Plantadas() {
  std::vector<Plantada> todas;
  for (const auto& p : kPlantadasCaja) todas.push_back(p);
  for (const auto& p : kPlantadasContabilidad) todas.push_back(p);
  for (const auto& p : kPlantadasReferencias) todas.push_back(p);
  for (const auto& p : kPlantadasCaptacion) todas.push_back(p);
  for (const auto& p : kPlantadasPrestamos) todas.push_back(p);
  return todas;
}

struct Salida {
  int estado = -1;
  std::string texto;  // standard output and error, one after the other
};

// scripts/audita over the test's database, as an auditor runs it.
Salida Audita(const std::string& db, const std::string& argumentos = "") {
  const std::string orden =
      "cd '" VESKO_SOURCE_DIR "' && PGDATABASE='" + db + "' scripts/audita " + argumentos + " 2>&1";
  Salida s;
  FILE* f = popen(orden.c_str(), "r");
  if (!f) return s;
  std::array<char, 4096> buf{};
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), f)) > 0) s.texto.append(buf.data(), n);
  const int st = pclose(f);
  s.estado = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return s;
}

class AuditoriaTest : public DbTest {};

TEST_F(AuditoriaTest, LaDemostracionCumpleTodasLasInvariantes) {
  const Salida s = Audita(DbName());
  EXPECT_EQ(s.estado, 0) << s.texto;
}

// Every invariant the database holds has its planted row below, and every
// planted row names an invariant the database holds.
TEST_F(AuditoriaTest, CadaInvarianteTieneSuFilaPlantada) {
  std::set<std::string> plantadas;
  for (const Plantada& p : Plantadas()) plantadas.insert(p.invariante);
  std::set<std::string> invariantes;
  for (const auto& fila : Rows("select invariante from auditoria.invariantes()")) {
    invariantes.insert(fila[0]);
    EXPECT_TRUE(plantadas.count(fila[0])) << "la invariante " << fila[0] << " no tiene fila plantada";
  }
  for (const std::string& p : plantadas) EXPECT_TRUE(invariantes.count(p)) << "no hay invariante " << p;
  for (const auto& fila : Rows("select invariante from auditoria.invariantes() where palabras = ''"))
    ADD_FAILURE() << "la invariante " << fila[0] << " no dice con palabras lo que exige";
}

class PlantadaTest : public DbTest, public ::testing::WithParamInterface<Plantada> {};

TEST_P(PlantadaTest, AuditaNombraLaFila) {
  const Plantada& p = GetParam();
  Exec("set session_replication_role = replica");
  const std::string clave = Scalar(p.sql);
  Exec("set session_replication_role = origin");
  ASSERT_FALSE(clave.empty()) << p.sql;
  const Salida s = Audita(DbName());
  EXPECT_EQ(s.estado, 1) << s.texto;
  const std::string linea = std::string(p.invariante) + " " + p.tabla + " " + clave;
  EXPECT_NE(("\n" + s.texto).find("\n" + linea), std::string::npos) << "se esperaba «" << linea << "» en:\n" << s.texto;
  // The invariant alone names it too.
  EXPECT_EQ(Audita(DbName(), p.invariante).estado, 1);
}

std::string Nombre(const ::testing::TestParamInfo<Plantada>& info) { return info.param.invariante; }

INSTANTIATE_TEST_SUITE_P(Invariantes, PlantadaTest, ::testing::ValuesIn(Plantadas()), Nombre);

}  // namespace
