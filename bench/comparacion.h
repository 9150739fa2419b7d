// The report benchmarks' common run: each operation's calls beside its
// plain set-based select, timed in random order; the medians and their
// ratio printed against a limit, then the plan of every call checked on
// the large data for sequential scans of the large tables.
#pragma once

#include <libpq-fe.h>

#include <string>
#include <vector>

#include "llamadas.h"

// Registers a "Llamada/<nombre>" and a "Plano/<nombre>" benchmark for each
// pair, runs them (the program's flags go to Google Benchmark), prints
// "<nombre> mediana: llamada … select plano … razon … (meta <= limite:
// cumple)" and the plans of the calls on standard error. Returns 0 when
// every ratio is within `limite` and no plan reads a large table whole
// (but those of a pair marked `completo`, which are printed); 2 otherwise.
// A filter that names none of the pairs prints nothing more.
int ComparaPares(PGconn* c, const std::vector<Par>& pares, double limite, int argc, char** argv);

// The connection of a report benchmark to the database VESKO_BENCH_DB names
// ("vesko_bench" by default), with the session settings the program's own
// connection has (ISO-8859-1, DateStyle "ISO, DMY"); nullptr, having said
// why, when it cannot connect. `base` gets the database's name.
PGconn* ConectaBench(std::string& base);

// The rows of a text, for the header lines ("-1" on error).
int FilasDe(PGconn* c, const std::string& sql);
