// An institution that starts without the demo gets its first branch,
// administrator and year from the commands docs/database.md gives, run here
// as they are written there: the administrator logs in with its initial
// password, which is due at once, holds every module, and the year's twelve
// months are open.
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "db_fixture.h"

namespace {

std::string Lee(const std::string& ruta) {
  std::ifstream in(ruta);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The commands of the documented block: the indented lines after its marker.
std::vector<std::string> Comandos() {
  std::istringstream doc(Lee(VESKO_SOURCE_DIR "/docs/database.md"));
  std::vector<std::string> out;
  bool dentro = false;
  for (std::string l; std::getline(doc, l);) {
    if (l.find("tests/test_primera_institucion.cpp") != std::string::npos) {
      dentro = true;
      continue;
    }
    if (!dentro) continue;
    if (l.rfind("    ", 0) != 0) break;
    out.push_back(l.substr(4));
  }
  return out;
}

void Reemplaza(std::string& s, const std::string& de, const std::string& a) {
  for (size_t p = s.find(de); p != std::string::npos; p = s.find(de, p + a.size())) s.replace(p, de.size(), a);
}

// A database test of its own: it makes its database from nothing, not from
// the demo's template.
class PrimeraInstitucionTest : public DbTest {
 protected:
  void SetUp() override {
    base_ = "inst_" + std::to_string(getpid());
    clave_ = "/tmp/vesko-clave-" + base_;
    Limpia();
  }
  void TearDown() override { Limpia(); }
  void Limpia() {
    PGconn* a = AdminConnection();
    PQclear(PQexec(a, ("DROP DATABASE IF EXISTS " + base_ + " WITH (FORCE)").c_str()));
    PQclear(PQexec(a, "DROP ROLE IF EXISTS direccion"));
    PQfinish(a);
    std::remove(clave_.c_str());
  }
  // The first value of a query on the new database, as its superuser.
  std::string Valor(const std::string& sql) {
    const std::string conninfo = "dbname=" + base_;
    PGconn* c = PQconnectdb(conninfo.c_str());
    PGresult* r = PQexec(c, sql.c_str());
    std::string v = PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) > 0 ? PQgetvalue(r, 0, 0) : "";
    EXPECT_EQ(PQresultStatus(r), PGRES_TUPLES_OK) << sql << ": " << PQresultErrorMessage(r);
    PQclear(r);
    PQfinish(c);
    return v;
  }
  std::string base_, clave_;
};

TEST_F(PrimeraInstitucionTest, TheDocumentedCommandsMakeABranchItsAdministratorAndItsYear) {
  const std::vector<std::string> comandos = Comandos();
  ASSERT_EQ(comandos.size(), 2u);
  for (std::string c : comandos) {
    Reemplaza(c, "PGDATABASE=coop", "PGDATABASE=" + base_);
    Reemplaza(c, "--clave-en var/clave-direccion", "--clave-en " + clave_);
    ASSERT_NE(c.find(base_), std::string::npos) << c;
    const std::string orden = "cd '" VESKO_SOURCE_DIR "' && VESKO_BUILD_DIR='" VESKO_BUILD_DIR "' " + c;
    ASSERT_EQ(std::system(orden.c_str()), 0) << c;
  }
  std::string clave = Lee(clave_);
  while (!clave.empty() && clave.back() == '\n') clave.pop_back();
  ASSERT_EQ(clave.size(), 16u);

  // No demo: the one branch and the one user, with every module and the
  // catalogues a first user needs.
  EXPECT_EQ(Valor("select string_agg(esquema || ' ' || nombre, ', ') from sucursal"), "centro CENTRO");
  EXPECT_EQ(Valor("select count(*) from cliente"), "0");
  EXPECT_EQ(Valor("select count(*) from departamento"), "8");
  EXPECT_EQ(Valor("select serie || ' ' || usuarioid || ' ' || activo from usuario"), "ADM direccion 1");
  EXPECT_EQ(Valor("select count(*) = (select count(*) from modulo) from permisomodulo where serie = 'ADM' "
                  "and valor = 1"),
            "t");
  EXPECT_EQ(Valor("select pg_has_role('direccion', 'vesko_admin', 'MEMBER')"), "t");
  EXPECT_EQ(Valor("select count(*) from periodo where abierto = 1 and ejercicio = extract(year from current_date)"),
            "12");
  // The administrator logs in with the initial password, which it must
  // change at once.
  EXPECT_TRUE(CanConnectAs("direccion", clave, base_));
  EXPECT_EQ(Valor("select diascambio from scambiopassword('ADM', 1)"), "0");

  // Run again, it refuses the branch that exists and writes nothing.
  std::string otra = comandos[1];
  Reemplaza(otra, "PGDATABASE=coop", "PGDATABASE=" + base_);
  Reemplaza(otra, "--clave-en var/clave-direccion", "--clave-en " + clave_ + ".otra");
  EXPECT_NE(std::system(("cd '" VESKO_SOURCE_DIR "' && " + otra + " 2>/dev/null").c_str()), 0);
  EXPECT_EQ(Valor("select count(*) from sucursal"), "1");
  EXPECT_EQ(access((clave_ + ".otra").c_str(), F_OK), -1);
}

}  // namespace
