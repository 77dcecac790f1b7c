// A program that fails, for error_box_test: it writes a setting, arms a timer, raises a
// run-time error from an event and would write more settings after it if it went on. The
// error box hook prints the box's title and text and answers the box a moment later as a
// player would, through the window system, so that the box is up long enough for the
// timer to have fired many times.
//
// Usage: error_box_child click|enter [script|bad_alloc|exception|other]
//   click: a mouse click on OK; enter: the Enter key; script: the error has a script place;
//   bad_alloc, exception, other: what is thrown is no RuntimeError but memory running out,
//   a standard library exception or something else altogether.
#include <QAbstractButton>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <new>
#include <stdexcept>

#include "Application.h"
#include "ErrorReport.h"
#include "RuntimeError.h"
#include "SettingsStore.h"
#include "Timer.h"

namespace {

constexpr int kBoxUpMs = 500;
constexpr int kTickerMs = 40;

const QString kApp = QStringLiteral("mf_noctil");
const QString kSection = QStringLiteral("setting");

// One line per record; the box's texts hold line breaks, so they are printed as base64.
void Print(const char* tag, const QString& text = {}) {
  std::printf("%s %s\n", tag, text.toUtf8().toBase64().constData());
  std::fflush(stdout);
}

// Runs f after ms on a timer of the box's own: only the box's events get through while
// it is up.
template <typename F>
void OnBoxAfter(QMessageBox& box, int ms, F f) {
  auto* timer = new QTimer(&box);
  timer->setSingleShot(true);
  QObject::connect(timer, &QTimer::timeout, &box, f);
  timer->start(ms);
}

void AnswerBoxSoon(QMessageBox& box, bool byKey) {
  Print("BOX_TITLE", box.windowTitle());
  Print("BOX_TEXT", box.text());
  OnBoxAfter(box, kBoxUpMs, [&box, byKey] {
    Print("BOX_ANSWERED");
    if (byKey) {
      QTest::keyClick(box.windowHandle(), Qt::Key_Return);
    } else {
      QAbstractButton* ok = box.button(QMessageBox::Ok);
      QTest::mouseClick(box.windowHandle(), Qt::LeftButton, {},
                        ok->mapTo(&box, ok->rect().center()));
    }
    OnBoxAfter(box, kBoxUpMs, [] { Print("BOX_STILL_UP"); });
  });
}

[[noreturn]] void Fail(const QStringList& arguments) {
  if (arguments.contains(QStringLiteral("bad_alloc"))) throw std::bad_alloc();
  if (arguments.contains(QStringLiteral("exception"))) throw std::out_of_range("vector index 40");
  if (arguments.contains(QStringLiteral("other"))) throw 42;
  const bool withScriptPlace = arguments.contains(QStringLiteral("script"));
  RuntimeError error(RuntimeError::kTypeMismatch, QStringLiteral("\"abc\" は数値ではありません。"));
  if (withScriptPlace) {
    error.setScriptPlace(QStringLiteral("dat/c01"), 12, QStringLiteral("5,abc"));
  }
  throw error;
}

}  // namespace

int main(int argc, char** argv) {
  Application app(argc, argv);
  const QStringList arguments = app.arguments();
  const bool byKey = arguments.contains(QStringLiteral("enter"));
  SetErrorBoxHook([byKey](QMessageBox& box) { AnswerBoxSoon(box, byKey); });

  Timer ticker(nullptr, kTickerMs);
  QObject::connect(&ticker, &Timer::Fired, [] {
    Print("TIMER_FIRED");
    SaveSetting(kApp, kSection, QStringLiteral("Timer_fired"), QStringLiteral("1"));
  });

  return app.Run([&] {
    SaveSetting(kApp, kSection, QStringLiteral("Before_error"), QStringLiteral("1"));
    ticker.SetEnabled(true);
    QTimer::singleShot(0, [arguments] { Fail(arguments); });
    QTimer::singleShot(0, [] {
      Print("AFTER_ERROR");
      SaveSetting(kApp, kSection, QStringLiteral("After_error"), QStringLiteral("1"));
    });
  });
}
