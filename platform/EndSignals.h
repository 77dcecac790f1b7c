#pragma once

// A logout (SIGHUP, SIGTERM) or Ctrl+C (SIGINT) ends the program at once, as End does,
// but never in the middle of a settings write: a signal that comes during one ends the
// program as soon as the write is done. A signal the program was started with ignored
// (nohup) stays ignored.
//
// A write beyond the file size limit fails with EFBIG and is reported like any failed
// write, rather than killing the program by SIGXFSZ.
void InstallEndSignals();

// While one lives, the end signals wait.
class EndSignalsHeld {
 public:
  EndSignalsHeld();
  ~EndSignalsHeld();
  EndSignalsHeld(const EndSignalsHeld&) = delete;
  EndSignalsHeld& operator=(const EndSignalsHeld&) = delete;
};
