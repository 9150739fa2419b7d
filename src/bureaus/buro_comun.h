// What the credit-bureau windows share: the fields of a layout's header
// line as the windows pick them (a shorter layout is a longer one with some
// fields left out, and its header is the longer one's fields at the places
// it keeps).
#pragma once

#include <cstddef>
#include <vector>
#include <wx/string.h>

// The fields of a "|"-separated header written in UTF-8, in order.
std::vector<wxString> CamposDelEncabezado(const char* encabezado);
// The fields at `lugares` (0-based), in that order, joined by "|".
wxString EncabezadoDe(const std::vector<wxString>& campos, const std::vector<size_t>& lugares);
