// The game window's keys and wheel beyond those of the story: the message history and
// fullscreen.
#include <QKeyEvent>
#include <QWheelEvent>

#include "Form1.h"
#include "Form2.h"
#include "GameState.h"
#include "HistoryView.h"

bool Form1::CanOpenHistory() const {
  // Only while a message waits for the player: never while one is typed, during a pause,
  // a sound that is waited for or a chapter change, nor beneath a dialog.
  if (IsUnloaded() || historyView_->IsOpen()) return false;
  if (settingsDialog_ && !settingsDialog_->IsUnloaded()) return false;
  return KeyPreview() && !lbl_Next->isHidden();
}

void Form1::OpenHistory() {
  historyPausedAuto_ = tm_Auto->Enabled();
  tm_Auto->SetEnabled(false);
  historyView_->Open();
}

void Form1::CloseHistory() {
  historyView_->hide();
  // As after the settings dialog, the automatic advance counts a full interval again.
  if (historyPausedAuto_ && Game().MsgType == Advance::kAutomatic) tm_Auto->SetEnabled(true);
  historyPausedAuto_ = false;
}

void Form1::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F11 && !event->isAutoRepeat()) {
    ToggleFullScreen();
    event->accept();
    return;
  }
  if (historyView_->IsOpen()) {
    if (historyView_->TakeKey(event->key())) {
      if (!historyView_->IsOpen()) heldClosingKey_ = event->key();
      event->accept();
      return;
    }
  } else if (event->key() == heldClosingKey_ && event->isAutoRepeat()) {
    event->accept();
    return;
  } else if (event->key() == Qt::Key_PageUp && CanOpenHistory()) {
    OpenHistory();
    event->accept();
    return;
  }
  Form::keyPressEvent(event);
}

void Form1::keyReleaseEvent(QKeyEvent* event) {
  if (event->key() == heldClosingKey_ && !event->isAutoRepeat()) heldClosingKey_ = 0;
  Form::keyReleaseEvent(event);
}

void Form1::wheelEvent(QWheelEvent* event) {
  // The history takes its own wheel; here the wheel can only open it.
  if (event->angleDelta().y() > 0 && CanOpenHistory()) {
    OpenHistory();
    event->accept();
    return;
  }
  Form::wheelEvent(event);
}
