// Pictures of the cash desk's tools (27 x 27), drawn by the program.
#pragma once

#include <wx/bitmap.h>

wxBitmap IconoDeposito();    // a green arrow down into a tray
wxBitmap IconoRetiro();      // a red arrow up out of a tray
wxBitmap IconoCancelarFolio();  // a receipt crossed out
wxBitmap IconoPrestamos();   // a banknote
wxBitmap IconoHaberes();     // a stack of coins
wxBitmap IconoHistorial();   // a list with lines
wxBitmap IconoImprimir();    // a printer
wxBitmap IconoRegistrar();   // a check mark
