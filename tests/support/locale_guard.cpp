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
    // Not installed on this machine (scripts/test generates it before any
    // test runs): build it in a folder of our own. Test programs run side by
    // side, so each builds in a private folder and renames the finished
    // locale into place; a program never sees a half-built one.
    std::string dir = "/tmp/vesko-locale-" + std::to_string(getuid());
    std::string cmd = "mkdir -p " + dir + " && { [ -d " + dir + "/es_ES.UTF-8 ] || { t=$(mktemp -d " + dir +
                      "/.nuevo.XXXXXX) && { localedef -i es_ES -f UTF-8 \"$t/es_ES.UTF-8\" >/dev/null 2>&1; "
                      "mv -T \"$t/es_ES.UTF-8\" " + dir + "/es_ES.UTF-8 2>/dev/null; rm -rf \"$t\"; }; }; [ -d " +
                      dir + "/es_ES.UTF-8 ]; }";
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
