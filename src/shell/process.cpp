/*
 * Does the needed cleanup by hand, since _Exit runs no destructors or atexit handlers.
 */
#include "process.h"

#include <cstdio>
#include <cstdlib>

#include "config.h"
#include "data/db.h"

void EndProcess(int code) {
  std::fflush(stdout);
  std::fflush(stderr);
  FlushConfig();
  CloseConnection();
  std::_Exit(code);
}
