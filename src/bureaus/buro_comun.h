// What the credit-bureau windows share: the fields of a layout's header
// line as the windows pick them (a shorter layout is a longer one with some
// fields left out, and its header is the longer one's fields at the places
// it keeps), and their calls over the branch and the date(s).
#pragma once

#include <cstddef>
#include <functional>
#include <vector>
#include <wx/string.h>

#include "shell/reporte_frame.h"

// The fields of a "|"-separated header written in UTF-8, in order.
std::vector<wxString> CamposDelEncabezado(const char* encabezado);
// The fields at `lugares` (0-based), in that order, joined by "|".
wxString EncabezadoDe(const std::vector<wxString>& campos, const std::vector<size_t>& lugares);

// A call of `formato` over the branch box's branch and the first date (and
// the second, with `dosFechas`), as the filters stand when it runs.
std::function<SqlCall(ReportFrame&)> LlamadaBuro(const char* formato, bool dosFechas = false);
