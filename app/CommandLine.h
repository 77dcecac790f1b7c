#pragma once

#include <optional>

// What the command line asks of this run. The game itself has no settings on the command
// line; the options only choose how its windows are shown.
struct StartOptions {
  bool fullScreen = false;  // the game window starts fullscreen
};

// The outcome of reading the command line before any window exists. --help and --version
// are answered here and end the program with status 0; an unknown option or an argument
// ends it with the usage on standard error and status 2. Nothing here needs a display.
struct CommandLine {
  std::optional<int> exitStatus;
  StartOptions options;
};

CommandLine ReadCommandLine(int argc, char** argv);

// The exit status of a command line the program does not understand.
constexpr int kUsageExitCode = 2;
