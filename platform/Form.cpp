#include "Form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QShowEvent>
#include <QWindow>
#include <cmath>

#include "CoveredWindow.h"
#include "KeyCodes.h"
#include "ProgramInfo.h"
#include "StoredPicture.h"
#include "WindowFrame.h"
#include "WindowScale.h"

Form::Form(QWidget* parent) : QWidget(parent, Qt::Window) {
  setAttribute(Qt::WA_DeleteOnClose, false);
}

void Form::Load() {
  if (loaded_) return;
  loaded_ = true;
  OnLoad();
}

void Form::ShowModal() {
  Load();
  if (unloaded_) return;
  setWindowModality(Qt::ApplicationModal);
  if (!placedByCaller_) CentreOnScreen();
  const QPointer<QWidget> opener = opener_ ? opener_.data() : QApplication::activeWindow();
  // A dialog of its opener to the window manager, which then gives the opener the keyboard
  // back when it closes, rather than whichever window of the program had it last.
  if (opener_) {
    winId();
    if (windowHandle() && opener_->windowHandle()) {
      windowHandle()->setTransientParent(opener_->windowHandle());
    }
  }
  show();
  raise();
  activateWindow();
  // The window this one is opened from waits under it, often wholly hidden.
  LetGoOfPixelsUnder(this, opener);
  QEventLoop loop;
  loop_ = &loop;
  loop.exec();
  // The keyboard goes back to the window this one was opened from, as a window manager
  // would give it back; without one it would be left with no window at all.
  if (opener && opener->isVisible() && opener != this) opener->activateWindow();
  // Only now is none of the window's code left on the stack. Deleting it any earlier
  // could happen inside a DoEvents of its own handlers, since Qt runs a deferred delete
  // from a nested processEvents once the posting handler has returned.
  deleteLater();
}

void Form::Unload() {
  if (unloaded_) return;
  unloaded_ = true;
  OnUnload();
  hide();
  emit Unloaded();
  if (loop_) {
    loop_->quit();
    loop_ = nullptr;
  } else {
    deleteLater();
  }
}

namespace {

// Twips to the nearest pixel: 1600 twips are 106.67 pixels, so 107.
int PixelsOfTwips(int twips) {
  return static_cast<int>(std::lround(static_cast<double>(twips) / Form::kTwipsPerPixel));
}

}  // namespace

void Form::SetTopTwips(int twips) {
  move(x(), PixelsOfTwips(twips));
}

void Form::SetLeftTwips(int twips) {
  move(PixelsOfTwips(twips), y());
}

void Form::OnKeyDown(int&, Qt::KeyboardModifiers) {}

void Form::SetClientSize(int width, int height) {
  setFixedSize(width, height);
}

void Form::SetIcons(const QString& small16, const QString& large32) {
  QIcon icon;
  icon.addPixmap(QPixmap::fromImage(ReadStoredImage(small16)));
  icon.addPixmap(QPixmap::fromImage(ReadStoredImage(large32)));
  setWindowIcon(icon);
}

void Form::SetBorderWithoutTitle(Qt::WindowType type) {
  // Customised without a title hint: Qt asks for no decoration, and no minimise,
  // maximise or close button, which the frame then adds its border to.
  setWindowFlags(type | Qt::CustomizeWindowHint);
  borderWithoutTitle_ = true;
}

void Form::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (event->spontaneous()) return;
  // Both before Qt maps the native window, so that the window manager sees them from
  // the start.
  if (borderWithoutTitle_) AskForBorderWithoutTitle(this);
  // A window without a caption is known by the program's name in the window manager and
  // the task bar, not by the executable's; its caption stays empty. Qt's application
  // display name would do this too, but it also adds the name to every other caption.
  if (windowTitle().isEmpty() && windowHandle()) windowHandle()->setTitle(kProgramTitle);
}

void Form::SetPicture(const QString& path) {
  picture_ = LoadStoredPicture(path);
  update();
}

void Form::paintEvent(QPaintEvent* event) {
  if (picture_.isNull()) return;
  QPainter painter(this);
  const qreal scale = ScaleOf(this);
  if (scale != 1) painter.setRenderHint(QPainter::SmoothPixmapTransform);
  DrawStoredPicture(painter, picture_, scale, event->rect());
}

void Form::CentreOnScreen() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect area = screen->availableGeometry();
  move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
}

void Form::closeEvent(QCloseEvent* event) {
  // The window is never closed behind the program's back: it unloads, or stays.
  event->ignore();
  if (ClosesFromFrame()) Unload();
}

void Form::keyPressEvent(QKeyEvent* event) {
  if (!keyPreview_) {
    QWidget::keyPressEvent(event);
    return;
  }
  int code = KeyCodeOf(*event);
  OnKeyDown(code, event->modifiers());
  if (code == 0) event->accept();
}

void WaitUntilUnloaded(Form* form) {
  QPointer<Form> watched(form);
  if (!watched || watched->IsUnloaded()) return;
  QEventLoop loop;
  QObject::connect(watched, &Form::Unloaded, &loop, &QEventLoop::quit);
  QObject::connect(watched, &QObject::destroyed, &loop, &QEventLoop::quit);
  loop.exec();
}
