// The loans granted in a period (rprestamos): which loans a filter keeps
// and what each row says of them.
#include <gtest/gtest.h>

#include "../permiso_modulo.h"
#include "../loan_fixture.h"
#include "data/text.h"

namespace {

using Table = std::vector<std::vector<std::string>>;
using Numeros = std::vector<std::string>;

std::string L(const char* utf8) { return ToLatin1(wxString::FromUTF8(utf8)); }

// Members PX000001 (client 1, "PÉREZ LÓPEZ MARÍA GUADALUPE"), PX000002
// (client 2) and PX000003 (client 3). The loans, by number:
//   P-A  PX000001 TNIV branch 1 delivered 05/03/2025 VIGENTE      promoter ADM
//        10,000.00, due 05/09/2025, guarantees PRENDARIA then HIPOTECARIA
//   P-B  PX000002 TIVA branch 1 delivered 20/03/2025 LIQUIDADO    promoter AB1
//   P-C  PX000003 TNIV branch 1 delivered 31/03/2025 CASTIGADO    promoter ADM
//   P-F  PX000003 TGLO branch 2 delivered 10/03/2025 SOLICITUD    promoter AB1
//   P-D  PX000001 TNIV branch 1 delivered 01/04/2025 VIGENTE      (after March)
//   P-E  PX000002 TNIV branch 1 delivered 28/02/2025 VIGENTE      (before March)
// March 2025 of every branch, by promoter, delivery date, key: P-F, P-B, P-A, P-C.
class PrestamosOtorgadosTest : public LoanTest {
 protected:
  void SetUp() override {
    LoanTest::SetUp();
    Exec("update cliente set clave = 'PX000001' where clienteid = 1");
    Exec("update cliente set clave = 'PX000002' where clienteid = 2");
    Exec("update cliente set clave = 'PX000003' where clienteid = 3");
    const int a = Loan("P-A", "TNIV", 1, "2025-03-05", 3, "ADM");
    Exec("update prestamo set fechavencimiento = '2025-09-05', destino = 'COMPRA DE GANADO' where prestamoid = " +
         std::to_string(a));
    Exec("insert into garantia(prestamoid, tipogarantiaid) values (" + std::to_string(a) + ", 2), (" +
         std::to_string(a) + ", 1)");
    Loan("P-B", "TIVA", 2, "2025-03-20", 4, "AB1", "5000");
    Loan("P-C", "TNIV", 3, "2025-03-31", 6, "ADM");
    Exec("create temp table otra as select * from sucursal where sucursalid = 1;"
         "update otra set sucursalid = 2, nombre = 'NORTE', esquema = 'norte';"
         "insert into sucursal select * from otra; drop table otra");
    const int f = Loan("P-F", "TGLO", 3, "2025-03-10", 1, "AB1");
    Exec("update prestamo set sucursalid = 2 where prestamoid = " + std::to_string(f));
    Loan("P-D", "TNIV", 1, "2025-04-01", 3, "ADM");
    Loan("P-E", "TNIV", 2, "2025-02-28", 3, "ADM");
  }

  int Loan(const std::string& numero, const std::string& producto, int clienteid, const std::string& entrega,
           int estatus, const std::string& promotor, const std::string& monto = "10000") {
    LoanTerms t;
    t.noprestamo = numero;
    t.producto = producto;
    t.clienteid = clienteid;
    t.fechaentrega = entrega;
    t.estatus = estatus;
    t.monto = monto;
    const int id = NewLoan(t);
    Exec("update prestamo set promotor = '" + promotor + "' where prestamoid = " + std::to_string(id));
    return id;
  }

  // The loan numbers of a call's rows, in their order.
  Numeros Prestamos(const std::string& argumentos) {
    Numeros out;
    for (const auto& r : Rows("select noprestamo from rprestamos(" + argumentos + ")")) out.push_back(r[0]);
    return out;
  }
};

// The status comes as the position of the window's list: "<TODOS>" (0) and
// nothing chosen (-1) are any; 1 to 9 the statuses by id; 10, just after the
// last, "<VIGENTES Y PAGADOS>" (current or paid off); beyond it nothing.
TEST_F(PrestamosOtorgadosTest, TheStatusPositionPicksTheLoans) {
  const struct {
    int posicion;
    Numeros esperados;
  } casos[] = {
      {0, {"P-F", "P-B", "P-A", "P-C"}},
      {-1, {"P-F", "P-B", "P-A", "P-C"}},
      {1, {"P-F"}},                // SOLICITUD
      {3, {"P-A"}},                // VIGENTE
      {4, {"P-B"}},                // LIQUIDADO
      {6, {"P-C"}},                // CASTIGADO
      {9, {}},                     // REESTRUCTURADO: none
      {10, {"P-B", "P-A"}},        // <VIGENTES Y PAGADOS>
      {11, {}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.posicion);
    EXPECT_EQ(Prestamos("0, '2025-03-01', '2025-03-31', '', '', '', " + std::to_string(c.posicion) + ", ''"),
              c.esperados);
  }
}

// The period by delivery date, both days included; the branch, the key
// range as typed (an empty bound leaves its side open), the product and the
// promoter ('<TODOS>' and '' are any).
TEST_F(PrestamosOtorgadosTest, TheFiltersNarrowThePeriodsLoans) {
  const struct {
    const char* argumentos;
    Numeros esperados;
  } casos[] = {
      {"1, '2025-03-01', '2025-03-31', '', '', '<TODOS>', 0, '<TODOS>'", {"P-B", "P-A", "P-C"}},
      {"2, '2025-03-01', '2025-03-31', '', '', '', 0, ''", {"P-F"}},
      {"0, '2025-03-05', '2025-03-20', '', '', '', 0, ''", {"P-F", "P-B", "P-A"}},
      {"0, '2025-03-31', '2025-03-01', '', '', '', 0, ''", {}},
      {"0, '2025-02-01', '2025-04-30', '', '', '', 10, ''", {"P-B", "P-E", "P-A", "P-D"}},
      {"0, '2025-03-01', '2025-03-31', ' px000002 ', '', '', 0, ''", {"P-F", "P-B", "P-C"}},
      {"0, '2025-03-01', '2025-03-31', '', 'PX000001', '', 0, ''", {"P-A"}},
      {"0, '2025-03-01', '2025-03-31', 'PX000002', 'PX000002', '', 0, ''", {"P-B"}},
      {"0, '2025-03-01', '2025-03-31', 'PX000003', 'PX000001', '', 0, ''", {}},
      {"0, '2025-03-01', '2025-03-31', '', '', 'TIVA', 0, ''", {"P-B"}},
      {"0, '2025-03-01', '2025-03-31', '', '', 'TNIV', 0, 'ADM'", {"P-A", "P-C"}},
      {"0, '2025-03-01', '2025-03-31', '', '', '', 0, 'AB1'", {"P-F", "P-B"}},
      {"0, '2025-03-01', '2025-03-31', '', '', 'TIVA', 0, 'ADM'", {}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.argumentos);
    EXPECT_EQ(Prestamos(c.argumentos), c.esperados);
  }
}

// Each row: key, name, number, delivery and maturity dates (none: NULL),
// the amount granted, promoter, status, product, the type of the first
// guarantee by id (none: empty) and the purpose.
TEST_F(PrestamosOtorgadosTest, ARowNamesTheLoanAndItsFirstGuarantee) {
  const Table filas = Rows("select * from rprestamos(0, '2025-03-01', '2025-03-31', '', 'PX000001', '', 0, '')");
  EXPECT_EQ(filas, (Table{{"PX000001", L("PÉREZ LÓPEZ MARÍA GUADALUPE"), "P-A", "2025-03-05", "2025-09-05",
                           "10000.00", "ADM", "VIGENTE", "PRUEBA NIVELADO", "PRENDARIA", "COMPRA DE GANADO"}}));
  const Table otra = Rows("select garantia, fechavencimiento, monto, estatus, producto from "
                          "rprestamos(0, '2025-03-01', '2025-03-31', 'PX000002', 'PX000002', '', 0, '')");
  EXPECT_EQ(otra, (Table{{"", "", "5000.00", "LIQUIDADO", "PRUEBA NIVELADO CON IVA"}}));
}

// The report is the loans menu's module 503: refused without it
// (insufficient_privilege).
TEST_F(PrestamosOtorgadosTest, TheReportNeedsModule503) {
  PGconn* admin = Other();
  ComoAdmin(admin);
  // The SQLSTATE of a call: "" when it ran.
  auto Estado = [&](const std::string& sql) { return EstadoSql(admin, sql); };
  const std::string llamada = "select * from rprestamos(0, '2025-03-01', '2025-03-31', '', '', '', 0, '')";
  EXPECT_EQ(Estado(llamada), "");
  Exec("update permisomodulo set valor = 0 where serie = 'ADM' and moduloid = 503");
  EXPECT_EQ(Estado(llamada), "42501");
}

}  // namespace
