#pragma once

#include <QWidget>

#include "MessageHistory.h"

// The message history drawn over the whole game window: the chapter's messages so far in
// the message window's fonts and colours, the newest at the bottom. It is drawn in the
// window's design pixels, times the scale it is shown at.
class HistoryView : public QWidget {
  Q_OBJECT
 public:
  HistoryView(const MessageHistory& history, QWidget* parent);

  // Shows the history with its newest message at the bottom.
  void Open();
  bool IsOpen() const { return isVisible(); }
  // The keys that scroll (Up, Down, Page Up, Page Down) and those that close (Escape,
  // Enter, Space); false for any other key, which the history leaves alone.
  bool TakeKey(int key);

 signals:
  void CloseRequested();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  // Moves the view by pixels towards older (positive) or newer messages, within the
  // history.
  void ScrollBy(int pixels);
  int ContentHeight() const;
  int FurthestScroll() const;
  void PaintEntry(QPainter& painter, const MessageHistory::Entry& entry, int top) const;

  const MessageHistory& history_;
  // How far the view stands above the newest message, in design pixels.
  int scrolled_ = 0;
  int wheelRest_ = 0;
};
