// Finders of the loan catalogues: the cache entry of a key stored in a loan
// record (a product key, a status, purpose, payment-condition, funder,
// rate-stratum or guarantee-type id), or the cache's end when there is
// none. They never add an entry: callers compare with end() before reading.
//
// The guarantee grid of the loan windows is filled here as well, from the
// working list gGarantias of the loan being edited.
#pragma once

#include <map>
#include <string>

#include "data/catalogues.h"

class wxGrid;

// Product keys are compared byte by byte ("com" is not "COM").
std::map<std::string, Productoa>::const_iterator BuscaProductoa(const std::string& clave);
std::map<int, Item40>::const_iterator BuscaEstatusPrestamo(int id);
std::map<int, Item80>::const_iterator BuscaFinalidad(int id);
std::map<int, Item80>::const_iterator BuscaCondicionPago(int id);
std::map<int, Fondeo>::const_iterator BuscaFondeo(int id);
std::map<int, Tasa>::const_iterator BuscaTasa(int id);
std::map<int, Item50>::const_iterator BuscaTipoGarantia(int id);

// Refills a guarantee grid ("No.", "Tipo Garantia") from gGarantias: every
// entry not flagged deleted, in key order, numbered from 1, with its type's
// description (empty for a type not in the catalogue); the grid ends up
// read-only with exactly those rows. Writes "Total de Garantias <n>" with
// the number of entries of the list.
void LlenaGridGarantias(wxGrid* grid);
