// Form1 in fullscreen: F11 or the command line's choice; the client area scaled whole.
#include <QPainter>
#include <QResizeEvent>
#include <QScreen>
#include <algorithm>

#include "Form1.h"
#include "Form1Layout.h"
#include "GameState.h"
#include "WindowManager.h"
#include "WindowScale.h"

using namespace form1;

void Form1::ToggleFullScreen() {
  Game().FullScreen = !Game().FullScreen;
  ShowChosenScreen();
}

void Form1::ShowChosenScreen() {
  // Decided by what the window was last made, not by its state as Qt has it: with no
  // window manager Qt soon reads the state back as normal, and with one the state follows
  // what the window manager has done so far, which may lag behind a quick F11 or two.
  if (Game().FullScreen == shownFullScreen_) return;
  shownFullScreen_ = Game().FullScreen;
  if (shownFullScreen_) {
    EnterFullScreen();
  } else {
    LeaveFullScreen();
  }
}

void Form1::EnterFullScreen() {
  fixSizeWhenBack_ = false;
  setMinimumSize(0, 0);
  setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  windowedPlace_ = isVisible() ? std::optional<QPoint>(pos()) : std::nullopt;
  setWindowState(windowState() | Qt::WindowFullScreen);
  // With no window manager to do it, the window covers its screen itself, above the
  // program's other windows.
  if (!WindowManagerShowsFullScreen()) {
    setGeometry(screen()->geometry());
    raise();
  }
}

void Form1::LeaveFullScreen() {
  setWindowState(windowState() & ~Qt::WindowFullScreen);
  if (WindowManagerShowsFullScreen()) {
    // The window manager gives the window back its place and size. Resizing it here
    // would send along the place Qt has of the fullscreen window, the screen's corner,
    // and the window would come back there with its title bar above the screen; its
    // size is fixed again once it is back (resizeEvent).
    fixSizeWhenBack_ = true;
    return;
  }
  SetClientSize(kClientWidth, kClientHeight);
  // Back where it stood before, or, started fullscreen, where a window is first shown.
  if (windowedPlace_) {
    move(*windowedPlace_);
  } else {
    CentreOnScreen();
  }
}

void Form1::resizeEvent(QResizeEvent* event) {
  Form::resizeEvent(event);
  if (fixSizeWhenBack_) {
    fixSizeWhenBack_ = false;
    SetClientSize(kClientWidth, kClientHeight);
  }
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
  // Kept above the game window, fullscreen too, and the keyboard comes back to it.
  dialog->SetOpener(this);
  if (shownFullScreen_) ScaleWindow(dialog, clientScale_, QPoint(), true);
}

QPoint Form1::DialogPlaceTwips(int leftOffsetTwips, int topOffsetTwips) const {
  if (clientScale_ == 1 && clientOrigin_.isNull()) {
    return QPoint(LeftTwips() + leftOffsetTwips, TopTwips() + topOffsetTwips);
  }
  // Fullscreen has no frame: the offsets count from the scaled client's corner, and the
  // window covers its screen. The screen's corner is taken, not the window's place as Qt
  // last heard it: a window manager moves a window going fullscreen through places of its
  // own (openbox: just above the screen, by its title bar), and Qt's record of where the
  // window stands can be left at one of them.
  const QPoint corner = screen()->geometry().topLeft() + clientOrigin_;
  return QPoint(corner.x() * kTwipsPerPixel + qRound(leftOffsetTwips * clientScale_),
                corner.y() * kTwipsPerPixel + qRound(topOffsetTwips * clientScale_));
}
