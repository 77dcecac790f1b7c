// The program starts at the title screen, which stays open for the whole run.
#include <malloc.h>

#include <cstdio>
#include <optional>

#include "Application.h"
#include "Assets.h"
#include "CommandLine.h"
#include "Form0.h"
#include "GameState.h"
#include "WindowSystem.h"

namespace {

// Pictures and surfaces are blocks of hundreds of kilobytes. glibc raises its threshold
// for mapping such blocks each time one is freed, after which they come from the heap and
// stay resident once freed; a fixed threshold keeps every large block mapped of its own,
// handed back to the system when it is freed.
constexpr int kMappedBlockBytes = 128 * 1024;

void KeepLargeBlocksMapped() {
  mallopt(M_MMAP_THRESHOLD, kMappedBlockBytes);
}

// The application object is made only once a display is known to be there, since Qt
// aborts when it finds none.
std::optional<int> EndsBeforeTheWindows(const CommandLine& command) {
  if (command.exitStatus) return command.exitStatus;
  if (const auto missing = ChooseWindowSystem()) {
    std::fprintf(stderr, "%s\n", missing->toLocal8Bit().constData());
    return kNoDisplayExitCode;
  }
  return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
  KeepLargeBlocksMapped();
  const CommandLine command = ReadCommandLine(argc, argv);
  if (const auto status = EndsBeforeTheWindows(command)) return *status;
  std::optional<Application> app;
  {
    WindowSystemGuard guard;
    app.emplace(argc, argv);
  }
  InitAssets();
  Game().FullScreen = command.options.fullScreen;
  return app->Run([] { (new Form0)->ShowStartup(); });
}
