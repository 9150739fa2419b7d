// The operations a teller or an officer does all day, as the calls the
// program sends for them, each beside a plain indexed select of the same
// rows, on a sample picked from the data: the money-path benchmark times
// them and the plans' test checks that none reads a large table whole.
#pragma once

#include <libpq-fe.h>

#include <functional>
#include <string>
#include <vector>

// One operation: the calls the program sends, and the plain indexed
// selects of the same rows.
struct Par {
  std::string nombre;
  std::vector<std::string> llamadas;
  std::vector<std::string> plano;
  std::function<void()> propia = nullptr;  // when the program's own code runs the operation
  // A report over a whole branch's portfolio or the whole book: the planner
  // may rightly read a large table whole for it (its plan is printed, not
  // held against it; the tests still check that an index can serve it).
  bool completo = false;
};

// The sample the operations work on, picked from the data: the branch with
// the most recent cash movements, the month before the current one, that
// branch's busiest day of the last 30, a member of it with a loan in force
// and a savings contract, and the first five letters of a given name that
// about one member in a hundred has.
struct Muestra {
  std::string sucursal, anio, mes, dia, clienteid, clave, fragmento, prestamoid, contratoid, producto;
};

// First cell of a query ("" when no row or on error, which goes to stderr).
std::string Valor(PGconn* c, const std::string& sql);

Muestra EligeMuestra(PGconn* c);
std::vector<Par> Operaciones(PGconn* c, const Muestra& m);
// What the cash desk's register sends for a deposit and a payment of the
// sample's member (as one text each, to run in one transaction).
std::vector<std::string> LlamadasRegistro(const Muestra& m);
