#include "Timer.h"

#include <algorithm>

namespace {

// The system lets a wait run late by a thousandth of its length, five times that for a
// process of lower priority: a pause of 2 seconds would end 2 to 10 ms late. So a long
// wait wakes a hundredth of its length early and waits the rest, which is short enough
// to end within the millisecond.
constexpr qint64 kEarlyWakeDivisor = 100;
constexpr qint64 kShortestEarlyWakeMs = 20;

}  // namespace

Timer::Timer(QObject* parent, int interval) : QObject(parent), interval_(interval) {
  // Pauses in the story are timed to the millisecond; a coarse timer may fire 5% early.
  wake_.setTimerType(Qt::PreciseTimer);
  wake_.setSingleShot(true);
  connect(&wake_, &QTimer::timeout, this, &Timer::Wake);
}

void Timer::SetInterval(int milliseconds) {
  interval_ = milliseconds;
  if (enabled_) Start();
}

void Timer::SetEnabled(bool enabled) {
  if (enabled) {
    enabled_ = true;
    Start();
  } else {
    enabled_ = false;
    wake_.stop();
  }
}

void Timer::Start() {
  ++starts_;
  due_ = QDeadlineTimer(std::max(0, interval_), Qt::PreciseTimer);
  WaitUntilDue();
}

void Timer::WaitUntilDue() {
  constexpr qint64 kNanosecondsPerMillisecond = 1000000;
  const qint64 remaining =
      (due_.remainingTimeNSecs() + kNanosecondsPerMillisecond - 1) / kNanosecondsPerMillisecond;
  const qint64 early = remaining >= kShortestEarlyWakeMs ? remaining / kEarlyWakeDivisor : 0;
  wake_.start(static_cast<int>(remaining - early));
}

void Timer::Wake() {
  if (!enabled_) return;
  if (!due_.hasExpired()) return WaitUntilDue();
  const unsigned starts = starts_;
  emit Fired();
  // Enabled still and not started anew by the handler: the next interval follows on
  // from this one, as a running timer's do.
  if (!enabled_ || starts != starts_) return;
  const qint64 interval = std::max(0, interval_);
  QDeadlineTimer next = due_ + interval;
  if (next.hasExpired()) next = QDeadlineTimer(interval, Qt::PreciseTimer);
  due_ = next;
  WaitUntilDue();
}
