#pragma once

#include <QAbstractNativeEventFilter>

class QWidget;

// A window shown modally holds every other window of the program: they look alive but
// take no input. Some window managers let such a window be minimised although it asks
// for no minimise button; then nothing on the screen would answer the player. So while
// the modal window is minimised, a click on any window it holds, or one of those windows
// coming back from being minimised itself (from the task bar), brings it back.
class MinimisedModalReturn : public QAbstractNativeEventFilter {
 public:
  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

 private:
  // The modal window, when it is minimised.
  static QWidget* MinimisedModal();
  static void BringBackWhenMinimised();
};
