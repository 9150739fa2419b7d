#include "shell/idioma.h"
#include "shell/vesko.h"

wxIMPLEMENT_APP_NO_MAIN(Vesko);

int main(int argc, char** argv) {
  // What the desktop's widgets read from the environment (the language,
  // scroll bars) is set before the toolkit starts.
  PreparaEntorno();
  return wxEntry(argc, argv);
}
