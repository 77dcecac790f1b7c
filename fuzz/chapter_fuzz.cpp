// A chapter file through the chapter reader and the real dispatcher of a headless game
// window, read to its end as the player would read it: every message answered at once,
// the name dialog answered as it appears. An input may raise any run-time error; it may
// not crash, hang or throw anything else.
#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <cstdint>

#include "Form1.h"
#include "Form3.h"
#include "FuzzStage.h"
#include "FuzzSupport.h"
#include "GameState.h"

namespace {

constexpr int16_t kFuzzedChapter = 1;

Form1* window = nullptr;

// The name dialog is modal; it is answered from inside its own event loop.
void AnswerNameDialogs() {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    auto* dialog = qobject_cast<Form3*>(widget);
    if (dialog && dialog->IsShownModally() && !dialog->IsUnloaded()) dialog->Unload();
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  StartHeadlessProgram();
  MakeFuzzStoryFolder();
  ResetGameForFuzzing();
  window = new Form1;
  auto* answerer = new QTimer;
  QObject::connect(answerer, &QTimer::timeout, AnswerNameDialogs);
  answerer->start(0);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ResetGameForFuzzing();
  Game().CurChapter = kFuzzedChapter;
  WriteScratchFile(QStringLiteral("story/dat/c01"), InputBytes(data, size));
  TryStep([] {
    window->OpenChapter(kFuzzedChapter);
    // Where the reading stops, the player or a timer goes on at once: the timer is
    // stopped as its own handler stops it, so that it cannot also fire later.
    while (window->IsReadingChapter()) {
      window->StopPlaybackTimers();
      window->AdvanceStory();
    }
  });
  window->CloseChapter();
  window->StopPlaybackTimers();
  // The dialogs that were answered are deleted as the event loop would delete them.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  return 0;
}
