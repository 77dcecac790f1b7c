/*
 * Blocks the caller in a nested event loop, where timers still fire.
 */
#include "MessageBox.h"

#include <QMessageBox>

void MsgBox(const QString& text, const QString& title) {
  QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Ok);
  box.exec();
}
