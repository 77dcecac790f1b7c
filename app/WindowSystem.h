#pragma once

#include <QString>
#include <optional>

// Chooses the window system before the application object exists. With an X display
// (a plain X session, or XWayland inside a Wayland session) the game runs on X, where
// its windows are placed where it puts them; a platform the user names in QT_QPA_PLATFORM
// is taken as it is. Returns the one line to print when there is no display at all.
std::optional<QString> ChooseWindowSystem();

// While it lives, a window system that cannot be opened ends the program with one line
// that says what is missing and status 1, in place of the platform's abort. Messages the
// platform prints on the way are held back and let through once the display is open.
class WindowSystemGuard {
 public:
  WindowSystemGuard();
  ~WindowSystemGuard();
  WindowSystemGuard(const WindowSystemGuard&) = delete;
  WindowSystemGuard& operator=(const WindowSystemGuard&) = delete;
};

// The exit status of a run that found no display to show its windows on.
constexpr int kNoDisplayExitCode = 1;
