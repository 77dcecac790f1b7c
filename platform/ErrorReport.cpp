#include "ErrorReport.h"
#include "ProgramInfo.h"

#include <QApplication>
#include <QMessageBox>
#include <QTextStream>
#include <QWindow>
#include <cstdio>
#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__)
#define MF_LEAK_CHECKER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MF_LEAK_CHECKER 1
#endif
#endif
#ifdef MF_LEAK_CHECKER
#include <sanitizer/lsan_interface.h>
#endif

#include "ProgramInfo.h"
#include "RuntimeError.h"

namespace {

// Lets through only what the error box itself needs: events for the box and its
// children, and painting and window-system events for everyone, so that the windows
// behind it stay drawn.
class FreezeFilter : public QObject {
 public:
  explicit FreezeFilter(QWidget* box) : box_(box) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (BelongsToBox(watched)) return false;
    switch (event->type()) {
      case QEvent::Paint:
      case QEvent::UpdateRequest:
      case QEvent::Expose:
      case QEvent::Resize:
      case QEvent::Move:
      case QEvent::Show:
      case QEvent::Hide:
      case QEvent::WindowActivate:
      case QEvent::WindowDeactivate:
      case QEvent::ActivationChange:
      case QEvent::PlatformSurface:
      case QEvent::ScreenChangeInternal:
      case QEvent::StyleChange:
      case QEvent::PaletteChange:
      case QEvent::FontChange:
      case QEvent::PolishRequest:
      case QEvent::Polish:
        return false;
      default:
        return true;
    }
  }

 private:
  bool BelongsToBox(QObject* object) const {
    // The box's input and its close arrive at its top-level window first, which is no
    // child of the box; without it the player could never answer the box.
    if (object && object == box_->windowHandle()) return true;
    for (; object; object = object->parent()) {
      if (object == box_) return true;
    }
    return false;
  }

  QWidget* box_;
};

std::function<void(QMessageBox&)>& ErrorBoxHook() {
  static std::function<void(QMessageBox&)> hook;
  return hook;
}

}  // namespace

void SetErrorBoxHook(std::function<void(QMessageBox&)> hook) {
  ErrorBoxHook() = std::move(hook);
}

void ReportFatalError(const RuntimeError& error) {
  const QString text = error.message();
  QTextStream(stderr) << kProgramTitle << ": " << text << Qt::endl;

  auto* box = new QMessageBox(QMessageBox::Critical, kProgramTitle, text, QMessageBox::Ok);
  box->setObjectName(QStringLiteral("RuntimeErrorBox"));
  FreezeFilter freeze(box);
  qApp->installEventFilter(&freeze);
  if (ErrorBoxHook()) ErrorBoxHook()(*box);
  box->exec();
  EndProgram(kRuntimeErrorExitCode);
}

void EndProgram(int status) {
  std::fflush(nullptr);
#ifdef MF_LEAK_CHECKER
  // The sanitizer build's leak checker runs at exit, which _Exit skips: it looks here
  // instead, so that a run ended by End reports its leaks as any other run does.
  __lsan_do_leak_check();
#endif
  std::_Exit(status);
}
