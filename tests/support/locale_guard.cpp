#include "locale_guard.h"

#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {
bool TrySet() {
  for (const char* name : {"es_ES.UTF-8", "es_ES.utf8", "de_DE.UTF-8"})
    if (std::setlocale(LC_ALL, name)) return true;
  return false;
}
}  // namespace

SpanishLocale::SpanishLocale() {
  const char* cur = std::setlocale(LC_ALL, nullptr);
  previous_ = cur ? cur : "C";
  active_ = TrySet();
  if (!active_) {
    // Not installed on this machine: build it in a folder of our own.
    std::string dir = "/tmp/vesko-locale-" + std::to_string(getuid());
    std::string cmd = "mkdir -p " + dir + " && { [ -d " + dir +
                      "/es_ES.UTF-8 ] || localedef -i es_ES -f UTF-8 " + dir +
                      "/es_ES.UTF-8 >/dev/null 2>&1; }";
    if (std::system(cmd.c_str()) == 0) {
      setenv("LOCPATH", dir.c_str(), 1);
      active_ = TrySet();
    }
  }
}

SpanishLocale::~SpanishLocale() {
  std::setlocale(LC_ALL, previous_.c_str());
  unsetenv("LOCPATH");
}
