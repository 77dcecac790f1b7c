#include "Timer.h"

#include <algorithm>

Timer::Timer(QObject* parent, int interval) : QObject(parent), interval_(interval) {
  // Pauses in the story are timed to the millisecond; a coarse timer may fire 5% early.
  timer_.setTimerType(Qt::PreciseTimer);
  connect(&timer_, &QTimer::timeout, this, &Timer::Fired);
}

void Timer::SetInterval(int milliseconds) {
  interval_ = milliseconds;
  if (timer_.isActive()) timer_.start(std::max(0, interval_));
}

void Timer::SetEnabled(bool enabled) {
  if (enabled) {
    timer_.start(std::max(0, interval_));
  } else {
    timer_.stop();
  }
}
