// The contracts list (rcontratos) and the groups list (rgrupos) against rows
// worked out by hand from a small fixture.
#include <gtest/gtest.h>

#include "../permiso_modulo.h"
#include "../savings_fixture.h"

namespace {

// Members EC000001 RUIZ, EC000002 SOTO, EC000003 LUNA and EC000004 MORA
// (names "PATERNO JUAN"); a second branch, 2 NORTE. Contracts, by number:
//   900001 EC000001 TAH savings     ADM branch 1 ACTIVO     0.00       2.125
//   900002 EC000001 TIN investment  ADM branch 1 VIGENTE    50000.00   8.512345
//   900003 EC000002 TAH savings     PRB branch 1 CANCELADO  0.00       2
//   900004 EC000002 TIN investment  PRB branch 1 VIGENTE    1500.50    7.25
//   900005 EC000003 TAH savings     ADM branch 2 ACTIVO     0.00       2
//   900006 EC000003 TSM share capital, never listed (neither savings nor
//          investment).
// Groups:
//   ABEJAS    branch 1, 09:30: EC000002 (number 1, active, "FRENTE AL
//             MERCADO"), EC000001 (number 2, active), EC000004 (number 3,
//             withdrawn): 2 active members, the reference of number 1;
//   ZORZALES  branch 1, 17:00: EC000003 (active, "JUNTO A LA IGLESIA"): 1;
//   COLIBRIES branch 2, 12:00: no members: 0 and no reference.
class ContratosGruposTest : public SavingsTest {
 protected:
  void SetUp() override {
    SavingsTest::SetUp();
    Exec("INSERT INTO sucursal SELECT (jsonb_populate_record(null::sucursal, to_jsonb(s) || "
         "'{\"sucursalid\": 2, \"nombre\": \"NORTE\", \"esquema\": \"norte\"}')).* "
         "FROM sucursal s WHERE sucursalid = 1");
    const int ruiz = NuevoCliente("RUIZ", "EC000001");
    const int soto = NuevoCliente("SOTO", "EC000002");
    const int luna = NuevoCliente("LUNA", "EC000003");
    const int mora = NuevoCliente("MORA", "EC000004");
    Exec("update cliente set estatusclienteid = 2 where clienteid in (" + std::to_string(ruiz) + ", " +
         std::to_string(soto) + ", " + std::to_string(luna) + ")");
    Exec("update cliente set estatusclienteid = 3 where clienteid = " + std::to_string(mora));
    Exec("update cliente set referenciadomicilio = 'FRENTE AL MERCADO' where clienteid = " + std::to_string(soto));
    Exec("update cliente set referenciadomicilio = 'JUNTO A LA IGLESIA' where clienteid = " + std::to_string(luna));
    Exec("update cliente set referenciadomicilio = 'CASA AZUL' where clienteid = " + std::to_string(ruiz));
    const struct {
      int numero, cliente, sucursal, estatus;
      const char *producto, *promotor, *monto, *tasa, *vence;
    } contratos[] = {{900001, ruiz, 1, 1, "TAH", "ADM", "0", "2.125", "2025-01-02"},
                     {900002, ruiz, 1, 4, "TIN", "ADM", "50000", "8.512345", "2025-04-03"},
                     {900003, soto, 1, 3, "TAH", "PRB", "0", "2", "2025-01-02"},
                     {900004, soto, 1, 4, "TIN", "PRB", "1500.50", "7.25", "2025-04-03"},
                     {900005, luna, 2, 1, "TAH", "ADM", "0", "2", "2025-01-02"},
                     {900006, luna, 1, 1, "TSM", "ADM", "0", "0", "2025-01-02"}};
    for (const auto& c : contratos)
      Exec("insert into contrato(sucursalid, promotor, producto, clienteid, nocontrato, fechacontrato, "
           "fechavencimiento, monto, tasa, fechaultimopago, estatuscontratoid) values (" +
           std::to_string(c.sucursal) + ", '" + c.promotor + "', '" + c.producto + "', " +
           std::to_string(c.cliente) + ", " + std::to_string(c.numero) + ", '2025-01-02', '" + c.vence + "', " +
           c.monto + ", " + c.tasa + ", '2025-01-02', " + std::to_string(c.estatus) + ")");
    abejas = Grupo(1, "ABEJAS", "09:30", {{soto, 1}, {ruiz, 2}, {mora, 3}});
    zorzales = Grupo(1, "ZORZALES", "17:00", {{luna, 1}});
    colibries = Grupo(2, "COLIBRIES", "12:00", {});
  }

  std::string Grupo(int sucursal, const std::string& nombre, const std::string& hora,
                    const std::vector<std::pair<int, int>>& miembros) {
    const std::string id = Scalar("insert into grupo(sucursalid, nombre, nointegrantes, horapago) values (" +
                                  std::to_string(sucursal) + ", '" + nombre + "', " +
                                  std::to_string(miembros.size()) + ", '" + hora + "') returning grupoid");
    for (const auto& [cliente, numero] : miembros)
      Exec("insert into integrante(clienteid, grupoid, numero) values (" + std::to_string(cliente) + ", " + id +
           ", " + std::to_string(numero) + ")");
    return id;
  }

  std::string abejas, zorzales, colibries;
};

TEST_F(ContratosGruposTest, ContractsCarryTheirTermsAsKept) {
  EXPECT_EQ(Rows("select * from rcontratos(0, 'EC000001', 'EC000001', '', -1)"),
            (Table{{"ADM", "EC000001", "RUIZ JUAN", "PEGJ800101AB1", "900001", "2025-01-02", "2025-01-02", "TAH",
                    "PRUEBA AHORRO", "0.00", "2.125000", "ACTIVO"},
                   {"ADM", "EC000001", "RUIZ JUAN", "PEGJ800101AB1", "900002", "2025-01-02", "2025-04-03", "TIN",
                    "PRUEBA INVERSION", "50000.00", "8.512345", "VIGENTE"}}));
}

// Each filter alone and together; the contract numbers listed, in key and
// number order.
TEST_F(ContratosGruposTest, ContractFilters) {
  const struct {
    const char* llamada;
    std::vector<std::string> numeros;
  } casos[] = {
      {"0, '', '', '', -1", {"900001", "900002", "900003", "900004", "900005"}},
      {"0, '', '', '<TODOS>', 0", {"900001", "900002", "900003", "900004", "900005"}},
      {"1, '', '', '', -1", {"900001", "900002", "900003", "900004"}},
      {"2, '', '', '', -1", {"900005"}},
      // a lower-case bound is the same key; an empty end is open
      {"0, 'ec000002', '', '', -1", {"900003", "900004", "900005"}},
      {"0, '', 'EC000001', '', -1", {"900001", "900002"}},
      {"0, 'EC000003', 'EC000001', '', -1", {}},  // reversed
      {"0, '', '', 'PRB', -1", {"900003", "900004"}},
      {"0, '', '', 'XYZ', -1", {}},
      // positions: 3rd status CANCELADO, 4th VIGENTE, beyond the catalogue nothing
      {"0, '', '', '', 3", {"900003"}},
      {"0, '', '', '', 4", {"900002", "900004"}},
      {"0, '', '', '', 6", {}},
      {"1, 'EC000001', 'EC000003', 'ADM', 1", {"900001"}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.llamada);
    std::vector<std::string> numeros;
    for (const auto& r : Rows(std::string("select nocontrato from rcontratos(") + c.llamada + ")"))
      numeros.push_back(r[0]);
    EXPECT_EQ(numeros, c.numeros);
  }
}

// Consolidated: each branch's groups by name, a SUB-TOTAL per branch (its
// groups, its active members 2 + 1 = 3 and 0, its name) and the TOTAL (3
// groups, 3 members). One branch: its groups and the TOTAL only.
TEST_F(ContratosGruposTest, GroupsCloseWithSubtotalsAndTotal) {
  EXPECT_EQ(Rows("select * from rgrupos(0)"),
            (Table{{abejas, "ABEJAS", "09:30", "2", "FRENTE AL MERCADO"},
                   {zorzales, "ZORZALES", "17:00", "1", "JUNTO A LA IGLESIA"},
                   {"2", "SUB-TOTAL", "", "3", "MATRIZ"},
                   {colibries, "COLIBRIES", "12:00", "0", ""},
                   {"1", "SUB-TOTAL", "", "0", "NORTE"},
                   {"3", "TOTAL", "", "3", ""}}));
  EXPECT_EQ(Rows("select * from rgrupos(1)"),
            (Table{{abejas, "ABEJAS", "09:30", "2", "FRENTE AL MERCADO"},
                   {zorzales, "ZORZALES", "17:00", "1", "JUNTO A LA IGLESIA"},
                   {"2", "TOTAL", "", "3", ""}}));
  EXPECT_EQ(Rows("select * from rgrupos(3)"), Table{});  // no groups: no total either
}

// Each list is its menu option's module: refused without it.
TEST_F(ContratosGruposTest, EachListNeedsItsModule) {
  PGconn* admin = Other();
  ComoAdmin(admin);
  const struct {
    int modulo;
    const char* llamada;
  } casos[] = {{207, "select * from rcontratos(0, '', '', '', -1)"}, {206, "select * from rgrupos(0)"}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.llamada);
    EXPECT_EQ(EstadoSql(admin, c.llamada), "");
    Exec("update permisomodulo set valor = 0 where serie = 'ADM' and moduloid = " + std::to_string(c.modulo));
    EXPECT_EQ(EstadoSql(admin, c.llamada), "42501");
  }
}

}  // namespace
