#include "HistoryView.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>

#include "Application.h"
#include "Form1Layout.h"
#include "MessageRenderer.h"

namespace {

using namespace form1;

// The history fills the client area; its messages stand between these edges.
constexpr int kMargin = 8;
constexpr int kContentTop = kMargin;
constexpr int kContentBottom = kClientHeight - kMargin;
constexpr int kContentHeight = kContentBottom - kContentTop;
// A message: its speaker in a row as high as the speaker label, its lines on the message
// window's grid, then a gap before the next one.
constexpr int kSpeakerRow = kMsg0.height;
constexpr int kEntryGap = 8;
constexpr int kTextRight = kMargin + kTextClipRight;
// What one step of each kind scrolls: a line, three lines a wheel notch, a page less a
// line, so that the line at the edge stays in sight.
constexpr int kLineStep = kLineHeight;
constexpr int kWheelNotch = 120;  // angle delta of one notch, in eighths of a degree
constexpr int kWheelStep = 3 * kLineHeight;
constexpr int kPageStep = kContentHeight - kLineHeight;
// The marks that tell there is more above or below, where the advance marker stands.
constexpr int kMoreMarkLeft = kLblNext.left;
constexpr int kMoreAboveTop = kMargin - 4;
constexpr int kMoreBelowTop = kLblNext.top;

int EntryHeight(const MessageHistory::Entry& entry) {
  const int speaker = entry.speaker.isEmpty() ? 0 : kSpeakerRow;
  return speaker + kLineHeight * static_cast<int>(entry.lines.size()) + kEntryGap;
}

QColor ColourOf(ColorRef colour) {
  return QColor::fromRgb(ToQRgb(colour));
}

}  // namespace

HistoryView::HistoryView(const MessageHistory& history, QWidget* parent)
    : QWidget(parent), history_(history) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  hide();
}

void HistoryView::Open() {
  scrolled_ = 0;
  wheelRest_ = 0;
  raise();
  show();
}

bool HistoryView::TakeKey(int key) {
  switch (key) {
    case Qt::Key_Up:
      ScrollBy(kLineStep);
      return true;
    case Qt::Key_Down:
      ScrollBy(-kLineStep);
      return true;
    case Qt::Key_PageUp:
      ScrollBy(kPageStep);
      return true;
    case Qt::Key_PageDown:
      ScrollBy(-kPageStep);
      return true;
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
      emit CloseRequested();
      return true;
    default:
      return false;
  }
}

void HistoryView::ScrollBy(int pixels) {
  const int scrolled = std::clamp(scrolled_ + pixels, 0, FurthestScroll());
  if (scrolled == scrolled_) return;
  scrolled_ = scrolled;
  update();
}

int HistoryView::ContentHeight() const {
  int height = 0;
  for (const auto& entry : history_.Entries()) height += EntryHeight(entry);
  return height;
}

int HistoryView::FurthestScroll() const {
  return std::max(0, ContentHeight() - kContentHeight);
}

void HistoryView::wheelEvent(QWheelEvent* event) {
  event->accept();
  // A touchpad sends small steps; they add up to whole notches.
  wheelRest_ += event->angleDelta().y();
  const int notches = wheelRest_ / kWheelNotch;
  wheelRest_ %= kWheelNotch;
  if (notches < 0 && scrolled_ == 0) {
    emit CloseRequested();
    return;
  }
  ScrollBy(notches * kWheelStep);
}

void HistoryView::mousePressEvent(QMouseEvent* event) {
  event->accept();
}

void HistoryView::mouseReleaseEvent(QMouseEvent* event) {
  event->accept();
  if (event->button() == Qt::RightButton) emit CloseRequested();
}

void HistoryView::mouseDoubleClickEvent(QMouseEvent* event) {
  event->accept();
}

void HistoryView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing, false);
  const qreal scale = static_cast<qreal>(width()) / kClientWidth;
  painter.scale(scale, scale);
  // The message frame's look: white with a one-pixel black edge.
  painter.fillRect(QRect(0, 0, kClientWidth, kClientHeight), ColourOf(kWhite));
  painter.setPen(ColourOf(kBlack));
  painter.drawRect(QRect(0, 0, kClientWidth - 1, kClientHeight - 1));

  painter.save();
  painter.setClipRect(QRect(0, kContentTop, kClientWidth, kContentHeight));
  int top = kContentBottom + scrolled_ - ContentHeight();
  for (const auto& entry : history_.Entries()) {
    const int height = EntryHeight(entry);
    if (top + height > kContentTop && top < kContentBottom) PaintEntry(painter, entry, top);
    top += height;
  }
  painter.restore();

  painter.setFont(DesignFont(kPGothicFont, kNextMarkPoints, true));
  painter.setPen(ColourOf(kNextMarkColor));
  const QRect mark(kMoreMarkLeft, 0, kLblNext.width, kLblNext.height);
  if (scrolled_ < FurthestScroll()) {
    painter.drawText(mark.translated(0, kMoreAboveTop), Qt::AlignLeft | Qt::AlignTop,
                     QStringLiteral("▲"));
  }
  if (scrolled_ > 0) {
    painter.drawText(mark.translated(0, kMoreBelowTop), Qt::AlignLeft | Qt::AlignTop,
                     QStringLiteral("▼"));
  }
}

void HistoryView::PaintEntry(QPainter& painter, const MessageHistory::Entry& entry, int top) const {
  if (!entry.speaker.isEmpty()) {
    painter.setFont(DesignFont(kPGothicFont, kSpeakerPoints, true));
    painter.setPen(ColourOf(kBlack));
    painter.drawText(QRect(kMargin, top, kMsg0.width, kSpeakerRow), Qt::AlignLeft | Qt::AlignTop,
                     entry.speaker);
    top += kSpeakerRow;
  }
  painter.setFont(DesignFont(kGothicFont, kMessagePoints));
  painter.setPen(ColourOf(kMsgTextColor));
  for (const QString& line : entry.lines) {
    // Every character in its own cell, as the message window types it.
    int left = kMargin;
    for (const QChar c : line) {
      if (left >= kTextRight) break;
      painter.drawText(QRect(left, top, kTextRight - left, kLineHeight),
                       Qt::AlignLeft | Qt::AlignTop, QString(c));
      left += kCellWidth;
    }
    top += kLineHeight;
  }
}
