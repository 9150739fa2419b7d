// Runs a block under a Spanish locale whose decimal point is ",", to show
// that numbers sent to the server and shown to users do not depend on it.
#pragma once

#include <clocale>
#include <string>

class SpanishLocale {
 public:
  SpanishLocale();
  ~SpanishLocale();
  bool active() const { return active_; }

 private:
  std::string previous_;
  bool active_ = false;
};
