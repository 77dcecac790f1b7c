#pragma once

#include <QPointer>
#include <array>
#include <memory>
#include <optional>

#include "ClickLabel.h"
#include "Form.h"
#include "MessageHistory.h"
#include "StageCompositor.h"
#include "Surface.h"
#include "TextFile.h"
#include "Timer.h"

class QLabel;
class QPushButton;
class SurfaceView;
class Form2;
class HistoryView;

// The game window: the stage, the message frame, the hidden surfaces the stage is
// composed from, and the four timers of the playback.
class Form1 : public Form {
  Q_OBJECT
 public:
  Form1();
  ~Form1() override;

  // Carries out one chapter-script line; 1 asks the reading to stop, 0 to go on.
  int16_t ExecScriptLine(const QString& line);
  // Opens the chapter script of chapter n as file 1 and reads it.
  void OpenChapter(int16_t n);
  // Clears the message window and reads lines until one asks to stop or the file ends.
  void AdvanceStory();

  // For a reader that goes through the lines itself (the story checker, the fuzzer):
  // switches off the four timers that would read on by themselves; a later line that
  // arms one arms it again.
  void StopPlaybackTimers();
  // Whether file 1 is open, and closing it.
  bool IsReadingChapter() const { return file1.IsOpen(); }
  void CloseChapter() { file1.Close(); }

 protected:
  // The window's parts: its own code and the playback's use them; a test reads what the
  // window shows through a subclass of its own. The visible surfaces are shown by their
  // views.
  Surface main;
  Surface msg1;
  Surface back;
  Surface work;
  Surface view;
  CharaSurfaces chara;
  SurfaceView* mainView = nullptr;
  SurfaceView* msg1View = nullptr;
  QLabel* msg0 = nullptr;
  ClickLabel* lbl_Next = nullptr;
  ClickLabel* lbl_Chapter = nullptr;
  ClickLabel* huki = nullptr;
  QLabel* Label2 = nullptr;
  QWidget* pic_end = nullptr;
  QLabel* Label1 = nullptr;
  QLabel* Label3 = nullptr;
  QPushButton* Command1 = nullptr;
  Timer* tm_Start = nullptr;
  Timer* tm_Next = nullptr;
  Timer* tm_Wait = nullptr;
  Timer* tm_Auto = nullptr;

  // 1 when the last event picture was asked for with a negative number.
  int16_t CgTransparent = 0;
  // File number 1: the chapter script being played.
  TextFile file1;

 protected:
  void OnLoad() override;
  void OnUnload() override;
  void OnKeyDown(int& keyCode, Qt::KeyboardModifiers shift) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  // Puts one message on screen: balloon marker, speaker and the typed lines.
  void ShowMessage(const QString& text);

  void BuildControls();
  void ConnectHandlers();
  // Loads the fonts of the parts shown first and sizes the advance marker to its caption.
  // The first font the window reads takes the font system several milliseconds, so this
  // is done while the start timer waits rather than before the window loads; it is done
  // at the latest when the marker is first shown.
  void PrepareFonts();

  void tm_Start_Timer();
  void tm_Next_Timer();
  void tm_Wait_Timer();
  void tm_Auto_Timer();
  void lbl_Next_Click();
  void Command1_Click();
  void main_Click();

  void ChapterEnd();
  void ShowSettingsAfterPrologue();
  void SetAutoInterval();

  // Lets queued events run; when the window was closed meanwhile, the interrupted
  // reading is abandoned from here.
  void LetEventsThrough();
  void CheckStillOpen() const;
  // Runs one entry into the story (a timer, a key, a click), ending quietly a reading
  // that the player interrupted by closing the window.
  template <typename Handler>
  void RunStory(Handler handler);

  Stage StageSurfaces();
  void ClearStage();
  void AskName();

  // The message history: it opens only while a message waits for the player, and holds
  // the story while it is open.
  bool CanOpenHistory() const;
  void OpenHistory();
  void CloseHistory();

  // Fullscreen: the whole client scaled by the largest factor that fits, black around it.
  // The choice lasts for the run; the dialogs opened meanwhile show at the same scale.
  void ToggleFullScreen();
  void ShowChosenScreen();
  void EnterFullScreen();
  void LeaveFullScreen();
  void FitClientToWindow();
  // A dialog opened from the game window: shown above it, at its scale when fullscreen.
  void PrepareDialog(Form* dialog);
  // Where a dialog placed by the game window stands, in twips, from the given offsets
  // from the window's corner.
  QPoint DialogPlaceTwips(int leftOffsetTwips, int topOffsetTwips) const;

  QPointer<Form2> settingsDialog_;
  bool shownFullScreen_ = false;
  // Left fullscreen under a window manager: the fixed size comes back with the window.
  bool fixSizeWhenBack_ = false;
  // Where the window stood before it went fullscreen; none when it started fullscreen.
  std::optional<QPoint> windowedPlace_;
  qreal clientScale_ = 1;
  QPoint clientOrigin_;
  MessageHistory history_;
  HistoryView* historyView_ = nullptr;
  bool historyPausedAuto_ = false;
  bool fontsPrepared_ = false;
  // The key that closed the history: its repeats, while it is held, do not advance.
  int heldClosingKey_ = 0;
};
