// A database test with loan products of each kind of payment table and
// helpers to make loans directly in the tables.
#pragma once

#include <string>
#include <vector>

#include "data/fecha.h"
#include "db_fixture.h"

class LoanTest : public DbTest {
 protected:
  void SetUp() override;

  struct LoanTerms {
    std::string producto = "TNIV";
    std::string monto = "10000";
    int noamortizaciones = 6;
    std::string tasanormal = "3";
    std::string tasamoratorio = "6";
    int periododias = 30;
    int quincenal = 0;
    std::string fechaentrega = "2025-01-15";
    std::string fechaprimerpago = "2025-02-15";
    int estatus = 2;
    int clienteid = 7;
    std::string noprestamo = "";
  };
  // A loan row made directly; returns its id.
  int NewLoan(const LoanTerms& terms);
  // NewLoan, then paid out at fechaentrega through fdispersaprestamo (no money moved: the
  // fixture only needs a loan in force).
  int DisbursedLoan(const LoanTerms& terms);
  // The instalments of a loan: numero, fecha, monto, interes, iva, total,
  // capitalpagado, interespagado, moratoriopagado, ivapagado,
  // gastocobranzapagado, estatus, moratoriobonificado.
  std::vector<std::vector<std::string>> Instalments(int prestamoid);
  // A payment applied as the cash desk's register applies it, inside its
  // transaction, for the loan's member; the payment's id.
  int Pay(int prestamoid, const Fecha& date, double total, double bonificacionmoratorio = 0,
          int autorizacionid = 0);
};
