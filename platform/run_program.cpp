/*
 * Spawns a child with its input empty and both outputs on one pipe, drains that pipe to its end,
 * then reaps the child. The order matters: waiting first could hang, since a child that fills the
 * pipe blocks until someone reads.
 */
#include "run_program.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

extern char** environ;

ProgramResult RunProgram(const std::vector<std::string>& argv) {
  ProgramResult result;
  if (argv.empty()) {
    result.output = "sin programa";
    return result;
  }
  int pipeFds[2];
  // O_CLOEXEC keeps the pipe's own descriptors out of the child; the copies made on 1 and 2 lack
  // the flag and survive.
  if (pipe2(pipeFds, O_CLOEXEC) != 0) {
    result.output = std::strerror(errno);
    return result;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 2);

  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);

  pid_t pid = 0;
  int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // While the parent held this write end, the read loop would never see end of file.
  close(pipeFds[1]);
  if (rc != 0) {
    close(pipeFds[0]);
    result.output = std::strerror(rc);
    return result;
  }
  result.started = true;

  char buffer[4096];
  for (;;) {
    ssize_t n = read(pipeFds[0], buffer, sizeof buffer);
    if (n > 0) {
      result.output.append(buffer, static_cast<size_t>(n));
    } else if (n == 0 || errno != EINTR) {
      break;
    }
  }
  close(pipeFds[0]);

  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) {
      // exitCode stays -1 here, so Succeeded() is false although started is true.
      result.output += std::strerror(errno);
      return result;
    }
  }
  if (WIFEXITED(status)) {
    result.exitCode = WEXITSTATUS(status);
    // posix_spawnp reports a program it could not execute this way.
    if (result.exitCode == 127 && result.output.empty()) {
      result.started = false;
      result.output = "no se encontró el programa";
    }
  } else if (WIFSIGNALED(status)) {
    result.signal = WTERMSIG(status);
  }
  return result;
}
