// The group payment rules on member rows, against figures worked out by
// hand. How a member's payment splits is the server's: the group payment
// window's tests check it against what the register records.
#include <gtest/gtest.h>

#include "collection/pago_grupo.h"

namespace {

using colgrupo::kMov1;
using colgrupo::kMov2;
using colgrupo::kPago;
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

}  // namespace
