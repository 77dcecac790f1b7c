// Form1 in fullscreen: F11 or the command line's choice; the client area scaled whole.
#include <QPainter>
#include <QResizeEvent>
#include <QWindow>
#include <algorithm>

#include "Form1.h"
#include "Form1Layout.h"
#include "GameState.h"
#include "WindowScale.h"

using namespace form1;

void Form1::ToggleFullScreen() {
  Game().FullScreen = !Game().FullScreen;
  ShowChosenScreen();
}

void Form1::ShowChosenScreen() {
  if (Game().FullScreen && !isFullScreen()) {
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    setWindowState(windowState() | Qt::WindowFullScreen);
  } else if (!Game().FullScreen && isFullScreen()) {
    setWindowState(windowState() & ~Qt::WindowFullScreen);
    SetClientSize(kClientWidth, kClientHeight);
  }
}

void Form1::resizeEvent(QResizeEvent* event) {
  Form::resizeEvent(event);
  FitClientToWindow();
}

void Form1::FitClientToWindow() {
  qreal scale = 1;
  QPoint origin;
  if (size() != QSize(kClientWidth, kClientHeight)) {
    scale = std::min(static_cast<qreal>(width()) / kClientWidth,
                     static_cast<qreal>(height()) / kClientHeight);
    origin = QPoint((width() - qRound(kClientWidth * scale)) / 2,
                    (height() - qRound(kClientHeight * scale)) / 2);
  }
  if (scale == clientScale_ && origin == clientOrigin_) return;
  clientScale_ = scale;
  clientOrigin_ = origin;
  ScaleWindow(this, scale, origin, false);
  // Black around the client; the client keeps the white of the window's design.
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, QColor::fromRgb(ToQRgb(scale == 1 ? kWhite : kBlack)));
  setPalette(palette);
}

void Form1::paintEvent(QPaintEvent* event) {
  Form::paintEvent(event);
  if (clientScale_ == 1 && clientOrigin_.isNull()) return;
  QPainter painter(this);
  painter.fillRect(QRect(clientOrigin_, QSize(qRound(kClientWidth * clientScale_),
                                              qRound(kClientHeight * clientScale_))),
                   QColor::fromRgb(ToQRgb(kWhite)));
}

void Form1::PrepareDialog(Form* dialog) {
  if (!isFullScreen()) return;
  ScaleWindow(dialog, clientScale_, QPoint(), true);
  // Kept above the fullscreen window by the window manager, as a dialog of it.
  dialog->winId();
  if (dialog->windowHandle() && windowHandle()) {
    dialog->windowHandle()->setTransientParent(windowHandle());
  }
}

QPoint Form1::DialogPlaceTwips(int leftOffsetTwips, int topOffsetTwips) const {
  if (clientScale_ == 1 && clientOrigin_.isNull()) {
    return QPoint(LeftTwips() + leftOffsetTwips, TopTwips() + topOffsetTwips);
  }
  // Fullscreen has no frame: the offsets count from the scaled client's corner. Its place
  // on the screen is asked of the window system, as the frame the window had before may
  // still be counted in pos().
  const QPoint corner = mapToGlobal(clientOrigin_);
  return QPoint(corner.x() * kTwipsPerPixel + qRound(leftOffsetTwips * clientScale_),
                corner.y() * kTwipsPerPixel + qRound(topOffsetTwips * clientScale_));
}
