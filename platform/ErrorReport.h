#pragma once

#include <functional>

class QMessageBox;
class RuntimeError;

// The exit status of a program ended by a run-time error.
constexpr int kRuntimeErrorExitCode = 1;

// Shows the error box for an error nothing handled and ends the program at once. While
// the box is up nothing else of the program runs: no timer fires and no other window
// takes input, so nothing can be written after the fault.
[[noreturn]] void ReportFatalError(const RuntimeError& error);

// A hook for tests and for a run with no one at the screen: called with the error box
// right before it is shown, so that the caller can read the box and close it (with a
// timer whose parent is the box, as only the box's own events get through). Pass an
// empty function to remove it.
void SetErrorBoxHook(std::function<void(QMessageBox&)> hook);

// Ends the program at once with status, running no window's Unload handler.
[[noreturn]] void EndProgram(int status = 0);
