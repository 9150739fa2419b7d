// The menu's gate, for windows that ask for a module of their own.
#pragma once

class wxWindow;

// True when the logged-in user holds the module. A "no" shows "No tiene
// acceso a la opción !!!"; a question the server could not answer (a lost
// connection) shows its own text: both in an "Error" box over `padre`, and
// both answer false.
bool PermisoConcedido(int modulo, wxWindow* padre = nullptr);
