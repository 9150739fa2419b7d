// Running an outside program (pdftk) and waiting for it, without a command
// interpreter: the arguments reach the program exactly as given, so file
// names with blanks, quotes or "*" are never reinterpreted.
#pragma once

#include <string>
#include <vector>

struct ProgramResult {
  bool started = false;  // false: the program could not be started (see `output`)
  int exitCode = -1;     // the exit status when it ended normally, else -1
  int signal = 0;        // the signal that ended it, 0 when none
  std::string output;    // what it wrote to standard output and error, as bytes

  bool Succeeded() const { return started && signal == 0 && exitCode == 0; }
};

// Runs argv[0] (found on PATH when it has no "/") with the arguments that
// follow, in the current folder, with nothing on its standard input, and
// waits until it ends. Its standard output and error are collected.
ProgramResult RunProgram(const std::vector<std::string>& argv);
