// The group payment rules on member rows, against figures worked out by hand.
#include <gtest/gtest.h>

#include "cobro_fixture.h"
#include "collection/pago_grupo.h"

namespace {

using colgrupo::kInteres;
using colgrupo::kIva;
using colgrupo::kMoratorio;
using colgrupo::kMov1;
using colgrupo::kMov2;
using colgrupo::kPago;
using colgrupo::kSaldo;
using colgrupo::kSubTotal;
using colgrupo::kTotal;

FilaGrupo Fila(const char* subtotal, const char* pago = "", const char* mov1 = "", const char* mov2 = "") {
  FilaGrupo f(colgrupo::kColumnas);
  f[kSubTotal] = subtotal;
  f[kPago] = pago;
  f[kMov1] = mov1;
  f[kMov2] = mov2;
  return f;
}

std::vector<wxString> Columna(const std::vector<FilaGrupo>& filas, int col) {
  std::vector<wxString> out;
  for (const FilaGrupo& f : filas) out.push_back(f[col]);
  return out;
}

TEST(PagoGrupo, DistributionPaysWholeInstalmentsInRowOrder) {
  struct Case {
    const char* name;
    std::vector<const char*> subtotales;
    double monto;
    std::vector<wxString> pagos;
    double total;
  } cases[] = {
      {"se agota en el segundo", {"500.00", "300.00", "200.00"}, 650, {"500.00", "150.00", ""}, 650},
      {"subtotal cero se salta", {"500.00", "0.00", "200.00"}, 600, {"500.00", "", "100.00"}, 600},
      {"sobra", {"500.00", "300.00"}, 1000, {"500.00", "300.00"}, 800},
      {"cero", {"500.00", "300.00"}, 0, {"", ""}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<FilaGrupo> filas;
    for (const char* s : c.subtotales) filas.push_back(Fila(s, "9.99"));
    TotalesGrupo t = DistributeGroupAmount(filas, c.monto);
    EXPECT_EQ(Columna(filas, kPago), c.pagos);
    EXPECT_DOUBLE_EQ(t.pago, c.total);
  }
}

TEST(PagoGrupo, RecalculationWritesRowTotalsOnlyWhenPositive) {
  std::vector<FilaGrupo> filas = {Fila("0", "1500", "250", ""), Fila("0", "100", "-200", "x")};
  filas[1][kTotal] = "99.00";
  TotalesGrupo t = RecalculateGroupTotals(filas);
  EXPECT_EQ(filas[0][kPago], "1,500.00");
  EXPECT_EQ(filas[0][kMov1], "250.00");
  EXPECT_EQ(filas[0][kMov2], "0.00");
  EXPECT_EQ(filas[0][kTotal], "1,750.00");
  EXPECT_EQ(filas[1][kPago], "100");  // kept as typed
  EXPECT_EQ(filas[1][kTotal], "");
  EXPECT_DOUBLE_EQ(t.pago, 1600);
  EXPECT_DOUBLE_EQ(t.mov1, 50);
  EXPECT_DOUBLE_EQ(t.total, 1650);  // the negative row total counts
}

TEST(PagoGrupo, SplitOfAMembersPayment) {
  struct Case {
    const char* name;
    // Capital, Interes, Moratorio, IVA, SubTotal, Pago, Saldo
    std::vector<const char*> fila;
    double tasa;
    bool hay;
    PagoGrupo esperado;  // capital, normal, default, IVA, total, left over
  } cases[] = {
      {"completo", {"400.00", "50.00", "10.00", "9.60", "469.60", "469.60", "3,000.00"}, 0.16, true,
       {400, 50, 10, 9.60, 469.60, 0}},
      // 100 / 1.16 = 86.2069 -> 86.21, IVA 13.79.
      {"moratorio primero", {"400.00", "50.00", "200.00", "40.00", "690.00", "100.00", "3,000.00"}, 0.16,
       true, {0, 0, 86.21, 13.79, 100, 0}},
      {"interes y capital", {"400.00", "100.00", "0.00", "16.00", "516.00", "1,000.00", "5,000.00"}, 0.16,
       true, {884, 100, 0, 16, 1000, 0}},
      {"sin iva en la fila", {"400.00", "100.00", "0.00", "0.00", "500.00", "300.00", "5,000.00"}, 0.16,
       true, {200, 100, 0, 0, 300, 0}},
      // 16.5 % keeps its precision: 50 * 0.165 = 8.25.
      {"tasa con decimales", {"400.00", "50.00", "0.00", "8.25", "458.25", "100.00", "5,000.00"}, 0.165,
       true, {41.75, 50, 0, 8.25, 100, 0}},
      {"excede el saldo", {"400.00", "100.00", "0.00", "16.00", "516.00", "700.00", "500.00"}, 0.16,
       true, {500, 100, 0, 16, 616, 84}},
      {"sin pago", {"400.00", "100.00", "0.00", "16.00", "516.00", "", "500.00"}, 0.16, false, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FilaGrupo f(colgrupo::kColumnas);
    int cols[] = {colgrupo::kCapital, kInteres, kMoratorio, kIva, kSubTotal, kPago, kSaldo};
    for (int k = 0; k < 7; ++k) f[cols[k]] = c.fila[k];
    std::optional<PagoGrupo> p = SplitGroupPayment(f, c.tasa);
    ASSERT_EQ(p.has_value(), c.hay);
    if (!p) continue;
    EXPECT_DOUBLE_EQ(p->capital, c.esperado.capital);
    EXPECT_DOUBLE_EQ(p->interesnormal, c.esperado.interesnormal);
    EXPECT_DOUBLE_EQ(p->interesmoratorio, c.esperado.interesmoratorio);
    EXPECT_DOUBLE_EQ(p->iva, c.esperado.iva);
    EXPECT_DOUBLE_EQ(p->total, c.esperado.total);
    EXPECT_DOUBLE_EQ(p->sobrante, c.esperado.sobrante);
  }
}

// The branch's rate with its precision; a branch that cannot be read is an
// error, not a rate of 0.
TEST_F(CobroTest, IvaRateOfTheLoginBranch) {
  Exec("update sucursal set tasaiva = 16.5 where sucursalid = 1");
  EXPECT_DOUBLE_EQ(LoadGroupIvaRate(), 0.165);
  gSucursalId = 999;
  EXPECT_THROW(LoadGroupIvaRate(), AppError);
  gSucursalId = 0;
  EXPECT_THROW(LoadGroupIvaRate(), AppError);
  gSucursalId = 1;
}

}  // namespace
