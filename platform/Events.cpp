/*
 * Delivers posted events first and then handles whatever else is pending, without waiting for
 * more.
 */
#include "Events.h"

#include <QCoreApplication>
#include <QThread>

void DoEvents() {
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void Sleep(int milliseconds) {
  // A negative count would turn into a huge unsigned wait.
  if (milliseconds > 0) QThread::msleep(static_cast<unsigned long>(milliseconds));
}
