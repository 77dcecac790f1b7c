// The playback of Form1: reading a chapter script, waiting for the player and the
// timers, and moving from chapter to chapter.
#include <QLabel>

#include "Accessibility.h"
#include "DataPaths.h"
#include "Events.h"
#include "Form1.h"
#include "Form1Layout.h"
#include "Form2.h"
#include "GameState.h"
#include "KeyCodes.h"
#include "MessageRenderer.h"
#include "Numbers.h"
#include "RuntimeError.h"
#include "Settings.h"
#include "StageGeometry.h"
#include "WindowScale.h"

namespace {

// A stored advance time of 0 or less (only a hand-edited store has one) waits this long,
// the shortest the settings dialog offers, rather than racing through the messages.
constexpr int kShortestAutoAdvanceMs = 1000;

// Thrown where the reading lets events through and finds that the player closed the
// window meanwhile; caught where the reading was entered.
struct StoryInterrupted {};

}  // namespace

template <typename Handler>
void Form1::RunStory(Handler handler) {
  try {
    handler();
  } catch (const StoryInterrupted&) {
    // The window is gone: the reading ends here, without touching file 1 or the window.
  }
}

void Form1::CheckStillOpen() const {
  if (IsUnloaded()) throw StoryInterrupted{};
}

void Form1::LetEventsThrough() {
  DoEvents();
  CheckStillOpen();
}

void Form1::OnLoad() {
  tm_Start->SetEnabled(true);
  SetAutoInterval();
  ShowChosenScreen();
  QMetaObject::invokeMethod(this, &Form1::PrepareFonts, Qt::QueuedConnection);
}

void Form1::OnUnload() {
  file1.Close();
  for (Timer* timer : {tm_Start, tm_Next, tm_Wait, tm_Auto}) timer->SetEnabled(false);
}

void Form1::SetAutoInterval() {
  const int16_t interval = Mul16(Game().MsgTimer, kMillisecondsPerSecond);
  tm_Auto->SetInterval(interval > 0 ? interval : kShortestAutoAdvanceMs);
}

void Form1::OpenChapter(int16_t n) {
  file1.Open(ChapterScriptPath(n));
  history_.Clear();
  AdvanceStory();
}

void Form1::StopPlaybackTimers() {
  for (Timer* timer : {tm_Start, tm_Next, tm_Wait, tm_Auto}) timer->SetEnabled(false);
}

void Form1::AdvanceStory() {
  tm_Auto->SetEnabled(false);
  msg0->setText(QString());
  // Nothing can be seen before events run below, when the cleared area is shown together
  // with the label, the marks and the balloon cleared with it.
  msg1.ClsShownWithEvents();
  SetAccessibleText(msg1View, QString());
  lbl_Next->hide();
  SetKeyPreview(false);
  huki->hide();
  LetEventsThrough();
  for (;;) {
    if (file1.AtEnd()) {
      file1.Close();
      ChapterEnd();
      return;
    }
    const QString line = file1.ReadLine();
    int16_t result = 0;
    try {
      result = ExecScriptLine(line);
    } catch (RuntimeError& error) {
      // Not handled here: the error goes on to the error box, which names the line.
      if (!error.hasScriptPlace()) error.setScriptPlace(file1.Path(), file1.LineNumber(), line);
      throw;
    }
    if (result != 0) return;
  }
}

void Form1::ShowMessage(const QString& text) {
  const Message message = ReadMessage(text, Game().CharaName);
  history_.Record(message.speaker, message.lines);
  MessageWindow window{
      [this](int left) {
        MoveInDesign(huki, {left + form1::kMainBorder, form1::kHukiTop + form1::kMainBorder});
        huki->show();
      },
      [this](const QString& name) { msg0->setText(name); },
      msg1,
      [this] { LetEventsThrough(); },
  };
  TypeMessage(window, message);
  // Told to a screen reader once it is all on screen, as the player reads it.
  SetAccessibleText(msg1View, SpokenText(message));
}

void Form1::ChapterEnd() {
  GameState& g = Game();
  if (g.CurChapter == kEpilogue) {
    WriteProgress(kEpilogue);
    pic_end->show();
    return;
  }
  const int16_t progress = ReadProgress();
  if (g.ReplayMode == StartedFrom::kChapterSelect && g.CurChapter < progress) {
    Unload();
    return;
  }
  if (g.CurChapter == kPrologue) ShowSettingsAfterPrologue();
  g.CurChapter = Add16(g.CurChapter, 1);
  WriteProgress(g.CurChapter);
  SaveSettings();
  tm_Next->SetEnabled(true);
}

void Form1::ShowSettingsAfterPrologue() {
  // A pause or the chapter timer can read on beneath a dialog the player opened from the
  // stage; that dialog then serves, and the chapter end goes on once it has closed.
  if (settingsDialog_ && !settingsDialog_->IsUnloaded()) {
    WaitUntilUnloaded(settingsDialog_);
  } else {
    auto* dialog = new Form2;
    settingsDialog_ = dialog;
    PrepareDialog(dialog);
    dialog->ShowModal();
  }
  CheckStillOpen();
}

void Form1::tm_Start_Timer() {
  RunStory([this] {
    tm_Start->SetEnabled(false);
    OpenChapter(Game().CurChapter);
  });
}

void Form1::tm_Next_Timer() {
  RunStory([this] {
    tm_Next->SetEnabled(false);
    OpenChapter(Game().CurChapter);
  });
}

void Form1::tm_Wait_Timer() {
  RunStory([this] {
    tm_Wait->SetEnabled(false);
    AdvanceStory();
  });
}

void Form1::tm_Auto_Timer() {
  RunStory([this] {
    tm_Auto->SetEnabled(false);
    AdvanceStory();
  });
}

void Form1::lbl_Next_Click() {
  RunStory([this] { AdvanceStory(); });
}

void Form1::Command1_Click() {
  RunStory([this] { AdvanceStory(); });
}

void Form1::OnKeyDown(int& keyCode, Qt::KeyboardModifiers) {
  if (lbl_Next->isHidden()) {
    keyCode = 0;
    return;
  }
  if (keyCode == kKeySpace || keyCode == kKeyEnter) RunStory([this] { AdvanceStory(); });
}

void Form1::main_Click() {
  RunStory([this] {
    if (settingsDialog_ && !settingsDialog_->IsUnloaded()) return;
    const bool paused = tm_Auto->Enabled();
    if (paused) tm_Auto->SetEnabled(false);
    auto* dialog = new Form2;
    settingsDialog_ = dialog;
    PrepareDialog(dialog);
    dialog->ShowModal();
    CheckStillOpen();
    SetAutoInterval();
    if (Game().MsgType == Advance::kAutomatic && (!lbl_Next->isHidden() || paused))
      tm_Auto->SetEnabled(true);
  });
}
