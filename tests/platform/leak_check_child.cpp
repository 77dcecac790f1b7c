// A program that leaks on purpose inside a Qt timer handler and then ends normally, or at
// once as End does (with the argument "end"), for leak_check_test: LeakSanitizer must
// report the leak as the program ends, although Qt's event loop is on the stack of the
// allocation.
#include <QTimer>
#include <cstdlib>
#include <cstring>

#include "Application.h"
#include "ErrorReport.h"

namespace {

// Overwritten at once, so that nothing points at the block any more.
void* volatile lastBlock = nullptr;

void LeakInTimerHandler() {
  constexpr size_t kLeakedBytes = 4096;
  lastBlock = std::malloc(kLeakedBytes);
  std::memset(lastBlock, 1, kLeakedBytes);
  lastBlock = nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  Application app(argc, argv);
  const bool endAtOnce = argc > 1 && std::strcmp(argv[1], "end") == 0;
  QTimer::singleShot(0, &app, [&app, endAtOnce] {
    LeakInTimerHandler();
    if (endAtOnce) EndProgram(0);
    app.quit();
  });
  return app.exec();
}
