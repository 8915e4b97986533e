// SPDX-License-Identifier: MIT
#pragma once

#include <csignal>
#include <string>

// A signal's short name for a test's name ("TERM" for SIGTERM), for the
// signals the tests send: sigabbrev_np is too new for some C libraries.
inline std::string SignalName(int signal) {
  switch (signal) {
    case SIGTERM:
      return "TERM";
    case SIGHUP:
      return "HUP";
    case SIGQUIT:
      return "QUIT";
    case SIGSEGV:
      return "SEGV";
    case SIGINT:
      return "INT";
    default:
      return "SIG" + std::to_string(signal);
  }
}
