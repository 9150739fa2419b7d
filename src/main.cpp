#include "shell/vesko.h"

wxIMPLEMENT_APP(Vesko);
