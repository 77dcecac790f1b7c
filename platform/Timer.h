#pragma once

#include <QDeadlineTimer>
#include <QObject>
#include <QTimer>
#include <cstdint>

constexpr int16_t kMillisecondsPerSecond = 1000;

// A timer control: while enabled it fires every interval. Enabling it, or changing the
// interval while it is enabled, starts a full interval. An interval of 0 or less fires
// at the next turn of the event loop.
class Timer : public QObject {
  Q_OBJECT
 public:
  explicit Timer(QObject* parent, int interval = 0);

  int Interval() const { return interval_; }
  void SetInterval(int milliseconds);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);

 signals:
  void Fired();

 private:
  void Start();
  void WaitUntilDue();
  void Wake();

  int interval_;
  bool enabled_ = false;
  // Counts the starts, so that a firing knows whether its handler started the timer anew.
  unsigned starts_ = 0;
  QDeadlineTimer due_;
  QTimer wake_;
};
