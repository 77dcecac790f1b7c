#include "EndSignals.h"

#include <atomic>
#include <csignal>

namespace {

constexpr int kEndSignals[] = {SIGHUP, SIGINT, SIGTERM};

// A signal may arrive on any thread (the sound device has threads of its own), so the
// handler and the writer meet through lock-free atomics only: each stores its own flag
// before it reads the other's, so at least one of them sees both and ends the program.
std::atomic<int> writesUnderway{0};
std::atomic<int> pendingSignal{0};
static_assert(std::atomic<int>::is_always_lock_free);

// Dies of the signal itself, so that whoever started the program sees why it ended.
void EndBy(int signal) {
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

void OnEndSignal(int signal) {
  pendingSignal.store(signal);
  if (writesUnderway.load() == 0) EndBy(signal);
}

}  // namespace

void InstallEndSignals() {
  std::signal(SIGXFSZ, SIG_IGN);
  for (int signal : kEndSignals) {
    struct sigaction previous {};
    if (sigaction(signal, nullptr, &previous) != 0 || previous.sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_handler = OnEndSignal;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
  }
}

EndSignalsHeld::EndSignalsHeld() {
  writesUnderway.fetch_add(1);
}

EndSignalsHeld::~EndSignalsHeld() {
  if (writesUnderway.fetch_sub(1) == 1) {
    if (const int signal = pendingSignal.load()) EndBy(signal);
  }
}
