#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>

#include "Cp932.h"
#include "DataPaths.h"
#include "Form1.h"
#include "Form3.h"
#include "RuntimeError.h"
#include "Settings.h"
#include "StageFixture.h"
#include "SurfaceView.h"
#include "TestSupport.h"
#include "WindowScale.h"

namespace {

// The game window with the parts that these tests read made visible to them.
// Counts the events of one type that reach the objects it filters.
struct EventsOfType : QObject {
  explicit EventsOfType(QEvent::Type counted) : type(counted) {}
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == type) ++count;
    return false;
  }
  const QEvent::Type type;
  int count = 0;
};

class ShownForm1 : public Form1 {
 public:
  using Form1::huki;
  using Form1::Label2;
  using Form1::lbl_Chapter;
  using Form1::lbl_Next;
  using Form1::main;
  using Form1::msg0;
  using Form1::msg1;
  using Form1::msg1View;
  using Form1::tm_Auto;
  using Form1::tm_Wait;
};

constexpr QRgb kBlue = qRgb(0, 0, 255);
constexpr QRgb kGreen = qRgb(0, 160, 0);

class ScriptCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Game() = GameState{};
    ResetSettings();
    Game().KeyColor = Rgb(255, 0, 128);
    Game().MsgSpeed = 3;
    Game().SoundUse = 0;
    story.Picture("back07", Solid(600, 400, kBlue));
    story.Picture("back08", Solid(600, 400, kGreen));
    window = new ShownForm1;
  }
  void TearDown() override { delete window; }

  QRgb Stage(int x, int y) const { return window->main.Image().pixel(x, y); }

  StoryFixture story;
  ShownForm1* window = nullptr;
};

TEST_F(ScriptCommandsTest, LinesThatAreNoCommandDoNothing) {
  for (const char* line : {"", "a,07", "b", " 3,07", "３,07", "F", "#comment", "z"}) {
    EXPECT_EQ(window->ExecScriptLine(QString::fromUtf8(line)), 0) << line;
  }
  EXPECT_EQ(Stage(10, 10), qRgb(0, 0, 0));
}

TEST_F(ScriptCommandsTest, TheSeparatorIsNeverLookedAt) {
  EXPECT_EQ(window->ExecScriptLine(QStringLiteral("3x07")), 0);
  EXPECT_EQ(Stage(10, 10), kBlue);
  EXPECT_EQ(window->ExecScriptLine(QStringLiteral("3あ08")), 0);
  EXPECT_EQ(Stage(10, 10), kGreen);
}

TEST_F(ScriptCommandsTest, TimedPause) {
  const std::pair<const char*, int> cases[] = {
      {"0,3", 3000}, {"0,32", 32000}, {"0,2.5", 2000}, {"0,-1", -1000}, {"0,0", 0}};
  for (const auto& [line, interval] : cases) {
    window->tm_Wait->SetEnabled(false);
    EXPECT_EQ(window->ExecScriptLine(QString::fromLatin1(line)), 1) << line;
    EXPECT_EQ(window->tm_Wait->Interval(), interval) << line;
    EXPECT_TRUE(window->tm_Wait->Enabled()) << line;
  }
  EXPECT_EQ(ErrorNumberOf([&] { window->ExecScriptLine(QStringLiteral("0,33")); }),
            RuntimeError::kOverflow);
  EXPECT_EQ(ErrorNumberOf([&] { window->ExecScriptLine(QStringLiteral("0,")); }),
            RuntimeError::kTypeMismatch);
  EXPECT_EQ(ErrorNumberOf([&] { window->ExecScriptLine(QStringLiteral("0")); }),
            RuntimeError::kInvalidCall);
}

TEST_F(ScriptCommandsTest, SoundLinesWhileSoundIsOffAreNotEvenRead) {
  Game().SoundUse = 0;
  for (const char* line : {"1", "2", "1,", "2,bell", "1,nosuchfile"}) {
    EXPECT_EQ(window->ExecScriptLine(QString::fromLatin1(line)), 0) << line;
  }
  Game().SoundUse = 1;
  EXPECT_EQ(ErrorNumberOf([&] { window->ExecScriptLine(QStringLiteral("1")); }),
            RuntimeError::kInvalidCall);
  // A missing file plays the default sound, and a waiting line holds while it plays.
  QElapsedTimer timer;
  timer.start();
  EXPECT_EQ(window->ExecScriptLine(QStringLiteral("1,nosuchfile")), 0);
  EXPECT_GE(timer.elapsed(), 200);
  timer.restart();
  EXPECT_EQ(window->ExecScriptLine(QStringLiteral("2,nosuchfile")), 0);
  EXPECT_LT(timer.elapsed(), 150);
}

TEST_F(ScriptCommandsTest, AStoryInAFolderWithCharactersOutsideCodePage932) {
  // The folder is the system's path, whatever it holds; only the script is code page 932.
  constexpr int kBellMs = 800;
  const QString folder = story.Path(QStringLiteral("Ærø müller ☃"));
  story.File(QStringLiteral("Ærø müller ☃/dat/c00"),
             ToCp932(QStringLiteral("3,07\r\n1,ベル\r\n8,1,,ね\r\n")));
  QFile blue(story.Path(QStringLiteral("img/back07")));
  ASSERT_TRUE(blue.open(QIODevice::ReadOnly));
  story.File(QStringLiteral("Ærø müller ☃/img/back07"), blue.readAll());
  story.File(QStringLiteral("Ærø müller ☃/snd/ベル"), SilentWav(kBellMs));
  SetStoryFolder(folder);
  Game().SoundUse = 1;
  QElapsedTimer timer;
  timer.start();
  window->OpenChapter(0);
  EXPECT_EQ(Stage(10, 10), kBlue);
  EXPECT_GE(timer.elapsed(), kBellMs) << "the default sound played instead of the file's";
  EXPECT_FALSE(window->lbl_Next->isHidden());
}

TEST_F(ScriptCommandsTest, ChapterTitle) {
  const std::pair<int16_t, const char*> cases[] = {
      {0, "Chapter 0"}, {3, "Chapter 3"}, {5, "Epilogue"}};
  for (const auto& [chapter, title] : cases) {
    Game().CurChapter = chapter;
    EXPECT_EQ(window->ExecScriptLine(QStringLiteral("D")), 0);
    EXPECT_EQ(window->lbl_Chapter->text(), QString::fromLatin1(title));
    EXPECT_FALSE(window->lbl_Chapter->isHidden());
    EXPECT_EQ(window->ExecScriptLine(QStringLiteral("E")), 0);
    EXPECT_TRUE(window->lbl_Chapter->isHidden());
    EXPECT_EQ(window->lbl_Chapter->text(), QString::fromLatin1(title)) << "the caption stays";
  }
}

TEST_F(ScriptCommandsTest, MessageThatWaitsAndMessageThatGoesOn) {
  Game().MsgType = 0;
  EXPECT_EQ(window->ExecScriptLine(QStringLiteral("9,1,ヴィクトル,やあ")), 0);
  EXPECT_EQ(window->msg0->text(), QStringLiteral("ヴィクトル"));
  EXPECT_TRUE(window->lbl_Next->isHidden());
  EXPECT_FALSE(window->KeyPreview());
  EXPECT_FALSE(window->huki->isHidden());

  EXPECT_EQ(window->ExecScriptLine(QStringLiteral("8,2,＠,はい")), 1);
  EXPECT_EQ(window->msg0->text(), QStringLiteral("エルネオ"));
  EXPECT_FALSE(window->lbl_Next->isHidden());
  // Sized to its caption when first shown, though the window never waited for its start
  // timer, in which it would have been sized anyway.
  EXPECT_EQ(window->lbl_Next->size(), window->lbl_Next->sizeHint());
  EXPECT_EQ(window->lbl_Next->pos(), QPoint(580, 500));
  EXPECT_TRUE(window->KeyPreview());
  EXPECT_FALSE(window->tm_Auto->Enabled());

  Game().MsgType = 1;
  EXPECT_EQ(window->ExecScriptLine(QStringLiteral("8,3,,ナレーション")), 1);
  EXPECT_TRUE(window->tm_Auto->Enabled());

  EXPECT_EQ(ErrorNumberOf([&] { window->ExecScriptLine(QStringLiteral("8")); }),
            RuntimeError::kInvalidCall);
  EXPECT_EQ(ErrorNumberOf([&] { window->ExecScriptLine(QStringLiteral("8,")); }),
            RuntimeError::kTypeMismatch);
}

// An advance clears the text area, the speaker, the "next" mark and the balloon marker, and
// shows it all when it lets events run, before it reads on: the text area is painted
// cleared once, and only once the rest is cleared too.
TEST_F(ScriptCommandsTest, AnAdvanceShowsAllItClearsInOneRepaint) {
  story.File(QStringLiteral("dat/c00"),
             ToCp932(QStringLiteral("8,1,名前,本文\r\n8,2,次,二つ目\r\n")));
  window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
  window->OpenChapter(0);
  QCoreApplication::processEvents();
  struct ClearedPaints : QObject {
    ShownForm1* window = nullptr;
    int blank = 0;
    int withTheRestShown = 0;
    bool eventFilter(QObject*, QEvent* event) override {
      if (event->type() != QEvent::Paint || !window->msg1.PlainColour()) return false;
      ++blank;
      if (!window->lbl_Next->isHidden() || !window->huki->isHidden() ||
          !window->msg0->text().isEmpty()) {
        ++withTheRestShown;
      }
      return false;
    }
  } paints;
  paints.window = window;
  window->msg1View->installEventFilter(&paints);
  window->AdvanceStory();
  window->msg1View->removeEventFilter(&paints);
  EXPECT_EQ(paints.blank, 1);
  EXPECT_EQ(paints.withTheRestShown, 0);
  EXPECT_EQ(window->msg0->text(), QStringLiteral("次"));
  EXPECT_FALSE(window->lbl_Next->isHidden());
  window->CloseChapter();
}

// A new speaker's name is painted into its label and asks nothing of the window around it:
// no layout request is posted to the window for it, at the design's size or scaled, where
// the label keeps the scaled size.
TEST_F(ScriptCommandsTest, ANewSpeakerAsksNothingOfTheWindowsLayout) {
  EventsOfType requests(QEvent::LayoutRequest);
  window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
  QCoreApplication::processEvents();
  const QSize design = window->msg0->size();
  for (const qreal scale : {1.0, 2.0}) {
    SCOPED_TRACE(scale);
    ScaleWindow(window, scale, QPoint(), true);
    EXPECT_EQ(window->msg0->size(), design * scale);
    QCoreApplication::processEvents();
    requests.count = 0;
    window->installEventFilter(&requests);
    window->ExecScriptLine(scale == 1 ? QStringLiteral("9,1,名前,本文")
                                      : QStringLiteral("9,2,次,本文"));
    QCoreApplication::sendPostedEvents();
    window->removeEventFilter(&requests);
    EXPECT_EQ(requests.count, 0);
  }
}

// The "next" mark lies over nothing but the white inside the message frame: shown, it is
// painted alone, the frame beneath it is not painted again, and it looks as the mark over the
// frame does.
TEST_F(ScriptCommandsTest, TheNextMarkShowsWithoutTheFrameBeneathRepainted) {
  EventsOfType framePaints(QEvent::Paint);
  window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
  window->ExecScriptLine(QStringLiteral("9,1,名前,本文"));
  QCoreApplication::processEvents();
  window->Label2->installEventFilter(&framePaints);
  window->lbl_Next->show();
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
  window->Label2->removeEventFilter(&framePaints);
  EXPECT_EQ(framePaints.count, 0);
  const QRect mark = window->lbl_Next->geometry();
  const QImage shown = window->grab(mark).toImage();
  window->lbl_Next->setAutoFillBackground(false);
  EXPECT_EQ(shown, window->grab(mark).toImage()) << "the mark over the frame, as it shows";
}

TEST_F(ScriptCommandsTest, ClearStageEmptiesStageAndMessages) {
  window->ExecScriptLine(QStringLiteral("3,07"));
  window->ExecScriptLine(QStringLiteral("9,1,名前,本文"));
  EXPECT_EQ(window->ExecScriptLine(QStringLiteral("A")), 0);
  EXPECT_EQ(Stage(300, 200), qRgb(0, 0, 0));
  EXPECT_EQ(window->msg0->text(), QString());
  const QImage& text = window->msg1.Image();
  EXPECT_EQ(text, [&] {
    QImage blank(text.size(), text.format());
    blank.fill(qRgb(255, 255, 255));
    return blank;
  }());
  // The balloon marker is left as it was.
  EXPECT_FALSE(window->huki->isHidden());
}

TEST_F(ScriptCommandsTest, EveryNameRequestOffersTheDefaultName) {
  window->move(100, 50);
  QStringList offered;
  QPoint placed;
  auto answer = [&](const QString& typed) {
    QTimer::singleShot(50, [&, typed] {
      for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<Form3*>(widget);
        if (!dialog || dialog->IsUnloaded()) continue;
        offered << dialog->Text1->text();
        placed = dialog->pos();
        EXPECT_EQ(dialog->Label4->text(), QStringLiteral("彼の名前を入力してください"));
        dialog->Text1->setText(typed);
        QTest::mouseClick(dialog->Command2, Qt::LeftButton);
      }
    });
  };
  answer(QStringLiteral("ジーク"));
  EXPECT_EQ(window->ExecScriptLine(QStringLiteral("C")), 0);
  EXPECT_EQ(Game().CharaName, QStringLiteral("ジーク"));
  answer(QStringLiteral("ノア"));
  EXPECT_EQ(window->ExecScriptLine(QStringLiteral("C")), 0);
  EXPECT_EQ(offered, QStringList({QStringLiteral("エルネオ"), QStringLiteral("エルネオ")}));
  EXPECT_EQ(Game().CharaName, QStringLiteral("ノア"));
  // 6500 and 1600 twips from the game window's top-left corner: 433.33 and 106.67
  // pixels, to the nearest pixel.
  EXPECT_EQ(placed, QPoint(100 + 107, 50 + 433));
}

// The width of the ink a label draws, in pixels: 0 when it draws nothing.
int InkWidth(QLabel* label) {
  const QImage image = label->grab().toImage();
  const QRgb paper = image.pixel(image.width() - 1, image.height() - 1);
  int left = image.width();
  int right = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (image.pixel(x, y) == paper) continue;
      left = std::min(left, x);
      right = std::max(right, x + 1);
    }
  }
  return std::max(0, right - left);
}

TEST_F(ScriptCommandsTest, TheSpeakerIsShownAsItStands) {
  // What looks like markup, written by the script or chosen as the name, is shown letter
  // for letter: wider than the letters it would leave visible as markup.
  const struct {
    const char* speaker;
    const char* name;
    const char* visibleAsMarkup;
  } cases[] = {
      {"<s>Zed</s>", "", "Zed"},
      {"Ren<br>Ko", "", "RenKo"},
      {"＠", "<b>Kai</b>", "Kai"},
      {"&lt;i&gt;", "", "<i>"},
  };
  for (const auto& [speaker, name, visibleAsMarkup] : cases) {
    SCOPED_TRACE(speaker);
    Game().CharaName = QString::fromUtf8(name);
    window->ExecScriptLine(QStringLiteral("9,1,") + QString::fromUtf8(speaker));
    const int shown = InkWidth(window->msg0);
    window->ExecScriptLine(QStringLiteral("9,1,") + QString::fromUtf8(visibleAsMarkup));
    EXPECT_GT(shown, InkWidth(window->msg0));
  }
}

TEST_F(ScriptCommandsTest, AnErrorNamesTheChapterFileAndLine) {
  story.File("dat/c00", ToCp932(QStringLiteral("3,07\r\nE\r\n3,nine\r\n3,08\r\n")));
  try {
    window->OpenChapter(0);
    FAIL() << "the third line is no number";
  } catch (const RuntimeError& error) {
    EXPECT_EQ(error.number(), RuntimeError::kTypeMismatch);
    EXPECT_EQ(error.scriptLine(), 3);
    EXPECT_EQ(error.scriptText(), QStringLiteral("3,nine"));
    EXPECT_TRUE(error.scriptFile().endsWith(QStringLiteral("dat/c00")));
    EXPECT_TRUE(error.message().contains(QStringLiteral("3,nine")));
  }
  EXPECT_EQ(Stage(10, 10), kBlue) << "what was drawn before the error stays";
}

}  // namespace
