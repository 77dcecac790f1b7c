// A program that leaks on purpose inside a Qt timer handler and then ends normally, for
// leak_check_test: LeakSanitizer must report the leak at exit, although Qt's event loop is
// on the stack of the allocation.
#include <QTimer>
#include <cstdlib>
#include <cstring>

#include "Application.h"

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
  QTimer::singleShot(0, &app, [&app] {
    LeakInTimerHandler();
    app.quit();
  });
  return app.exec();
}
