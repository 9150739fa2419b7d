// A row planted against one invariant: what the superuser writes behind
// every function's back (triggers and references off) so that the
// invariant must name it.
#pragma once

#include <ostream>

struct Plantada {
  // The invariant (auditoria.inv_<invariante>).
  const char* invariante;
  // The table and key scripts/audita must name.
  const char* tabla;
  // Statements run as the superuser on a fresh copy of the demo; the value
  // of the last one's single row is the key ("prestamoid=4").
  const char* sql;
};

// A case's name in the tests' output.
inline void PrintTo(const Plantada& p, std::ostream* os) { *os << p.invariante; }
