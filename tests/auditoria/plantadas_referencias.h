// Rows that break the references' invariant.
#pragma once

#include "plantada.h"

inline const Plantada kPlantadasReferencias[] = {
    // The request's promoter renamed behind the loan's back to a series no
    // user holds, as uprestamo stored it before its promoter was checked.
    {"referencia_viva", "prestamo",
     "update prestamo set promotor = 'ZZZ' where prestamoid = (select min(prestamoid) from prestamo);"
     "select 'prestamoid=' || min(prestamoid) from prestamo"},
};
