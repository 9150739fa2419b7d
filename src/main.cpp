#include "shell/idioma.h"
#include "shell/vesko.h"

wxIMPLEMENT_APP_NO_MAIN(Vesko);

int main(int argc, char** argv) {
  // The language is named before the toolkit starts, so that its own
  // widgets take it too.
  PreparaIdioma();
  return wxEntry(argc, argv);
}
