// How a payment splits, worked by hand: one table that the server's split,
// the register and both payment windows must each give to the cent.
#pragma once

#include <string>
#include <vector>

// A loan with IVA at 16 % and no collection fee, delivered 15/12/2024, with
// two instalments: the first due 15/02/2025 and owing default interest
// already worked out, the second due 15/03/2025. Paid on 20/02/2025.
struct CasoReparto {
  const char* nombre;
  std::string capital1, interes1, moratorio1;  // the instalment due
  std::string capital2, interes2;              // the next one
  std::string pago;
  // What the payment covers: capital, normal interest, default interest,
  // collection expense, IVA and total (the split's columns).
  std::vector<std::string> reparto;
};

inline const std::vector<CasoReparto>& CasosReparto() {
  static const std::vector<CasoReparto> casos = {
      // Default interest 200.00, interest 50.00, balance 3,000.00; the
      // instalment owes 500 + 50 + 200 + IVA 16 % x 250 = 790.00. 100.00
      // pays default interest with its IVA included: 100 / 1.16 = 86.2069
      // -> 86.21, IVA 13.79; nothing of the interest's IVA.
      {"moratorio parcial", "500", "50", "200", "2500", "20", "100",
       {"0.00", "0.00", "86.21", "0.00", "13.79", "100.00"}},
      // No default interest, interest 100.00, balance 5,000.00; the
      // instalment owes 500 + 100 + 16 = 616.00. 1,000.00 pays the interest
      // and its IVA 16.00, the instalment's capital 500.00 and 384.00 of the
      // next instalment's capital, not its interest (not due): capital 884.00.
      {"interes y capital", "500", "100", "0", "4500", "90", "1000",
       {"884.00", "100.00", "0.00", "0.00", "16.00", "1000.00"}},
      // The whole instalment, 616.00: its own amounts.
      {"cuota completa", "500", "100", "0", "4500", "90", "616",
       {"500.00", "100.00", "0.00", "0.00", "16.00", "616.00"}},
  };
  return casos;
}
