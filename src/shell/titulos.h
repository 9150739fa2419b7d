// Dialogs as wide as their titles: a plain window manager cuts a title its
// window is narrower than ("Infor...ción", "Impresi... de folio"), so every
// dialog the desktop shows is made at least as wide as its title, the
// window's icon and its three buttons.
#pragma once

#include <wx/string.h>

// The least width, in pixels, that shows `titulo` whole on a title bar.
int AnchoParaTitulo(const wxString& titulo);

// From now on every dialog (message boxes included) is widened, when it is
// shown, to the width its title needs. Once per process; later calls do
// nothing.
void InstalaAnchoDeTitulos();
