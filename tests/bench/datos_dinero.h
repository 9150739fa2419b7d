// Loads bench/datos_dinero.sql (the large demo data of the money path) into
// a database at a given size, for the tests that need thousands of members,
// contracts, loans and cash movements.
#pragma once

#include <string>

// Runs psql on `dbname` (the libpq variables of the test cluster name the
// server) with `socios` members. Returns the empty string when the load
// committed, otherwise psql's messages.
std::string CargaDatosDinero(const std::string& dbname, int socios);
// The same for another file of bench/ ("datos_libros.sql"), loaded after
// the money path's, with the same `socios` variable.
std::string CargaDatosBench(const std::string& dbname, const std::string& archivo, int socios);
