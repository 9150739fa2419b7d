// Four consumer loans of member SJ000777 ("LOPEZ SOTO ANA"), each of
// 10,000.00 at 3 % a month (default 6 %: 0.2 % a day) in one instalment of
// 30 days: capital 10,000.00 and interest 300.00. At 31/03/2025:
//   C-1  delivered 01/03/2025, due 31/03/2025: due that day, not late;
//        interest to the day 300.00 * 30 / 30 = 300.00
//   C-2  delivered 24/02/2025, due 26/03/2025:   5 days late
//   C-3  delivered 15/01/2025, due 14/02/2025:  45 days late
//   C-4  delivered 01/11/2024, due 01/12/2024: 120 days late (VENCIDO)
// and C-PAGADO, delivered 15/12/2024, paid off on its due date 14/01/2025.
// Each owes 10,300.00 of capital and interest (interest owed: 300.00 of
// the late instalment, or to the day for C-1). The portfolio reports and
// the regulatory series that group them share it; each test loads the
// reserve bands its figures need.
#pragma once

#include <string>
#include <vector>

#include "../loan_fixture.h"

class CuatroPrestamosTest : public LoanTest {
 protected:
  using Row = std::vector<std::string>;
  using Table = std::vector<Row>;

  // `nombre` the member's given name; `bandas` the consumer loans' reserve
  // rows (tipo 2), "(diasdesde, diashasta, pctcubierto, pctdescubierto), ...".
  void Prepara(const std::string& nombre, const std::string& bandas) {
    Exec("update cliente set clave = 'SJ000777', paterno = 'LOPEZ', materno = 'SOTO', nombre = '" + nombre +
         "', curp = 'LOSA800101MDFPTN09', personaid = 1 where clienteid = 1");
    Exec("update productoa set clasificacion = 2 where clave = 'TNIV'");
    Exec("delete from eprcporcentaje");
    std::string filas;
    for (const char c : bandas) filas += c == '(' ? std::string("(2, ") : std::string(1, c);
    Exec("insert into eprcporcentaje(tipo, diasdesde, diashasta, pctcubierto, pctdescubierto) values " + filas);
    c1 = UnaCuota("C-1", "2025-03-01", "2025-03-31");
    c2 = UnaCuota("C-2", "2025-02-24", "2025-03-26");
    c3 = UnaCuota("C-3", "2025-01-15", "2025-02-14");
    c4 = UnaCuota("C-4", "2024-11-01", "2024-12-01");
    pagado = UnaCuota("C-PAGADO", "2024-12-15", "2025-01-14");
    Pay(pagado, Fecha(2025, 1, 14), 10300.00);
  }

  int UnaCuota(const std::string& numero, const std::string& entrega, const std::string& vence) {
    LoanTerms t;
    t.clienteid = 1;
    t.noprestamo = numero;
    t.noamortizaciones = 1;
    t.fechaentrega = entrega;
    t.fechaprimerpago = vence;
    return DisbursedLoan(t);
  }

  // Some columns of every row.
  static Table Columns(const Table& t, const std::vector<int>& cols) {
    Table out;
    for (const Row& r : t) {
      Row o;
      for (int c : cols) o.push_back(r.at(c));
      out.push_back(o);
    }
    return out;
  }

  int c1 = 0, c2 = 0, c3 = 0, c4 = 0, pagado = 0;
};
