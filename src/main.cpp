#include <sys/stat.h>

#include "shell/idioma.h"
#include "shell/vesko.h"

wxIMPLEMENT_APP_NO_MAIN(Vesko);

int main(int argc, char** argv) {
  // Receipts, statements and exports hold members' data: whatever started
  // the program, the files it writes are its user's alone.
  umask(S_IRWXG | S_IRWXO);
  // What the desktop's widgets read from the environment (the language,
  // scroll bars) is set before the toolkit starts.
  PreparaEntorno();
  return wxEntry(argc, argv);
}
