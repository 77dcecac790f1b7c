#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFont>
#include <QRegion>
#include <vector>

#include "Application.h"
#include "GameState.h"
#include "MessageRenderer.h"
#include "RuntimeError.h"
#include "Surface.h"

namespace {

constexpr QRgb kPaper = qRgb(255, 255, 255);

// A message area as the game window has it, with what TypeMessage did to the rest.
struct MessageArea {
  Surface text{569, 81, Rgb(255, 255, 255)};
  static constexpr int kMarkerNotMoved = 12345;
  static inline const QString kSpeakerNotSet = QStringLiteral("(unset)");
  QString speaker = kSpeakerNotSet;
  int markerLeft = kMarkerNotMoved;
  int eventPoints = 0;
  std::function<void()> onEvents;
  MessageWindow window{[this](int left) { markerLeft = left; },
                       [this](const QString& name) { speaker = name; }, text,
                       [this] {
                         ++eventPoints;
                         if (onEvents) onEvents();
                       }};

  MessageArea() {
    text.SetFont(DesignFont(QStringLiteral("ＭＳ ゴシック"), 12));
    text.SetForeColor(Rgb(64, 64, 64));
    text.Cls();
  }

  void Show(const QString& message) { TypeMessage(window, message); }

  bool InkIn(int left, int top, int right, int bottom) const {
    const QImage& image = text.Image();
    for (int y = std::max(0, top); y < std::min(bottom, image.height()); ++y) {
      for (int x = std::max(0, left); x < std::min(right, image.width()); ++x) {
        if ((image.pixel(x, y) & 0xFFFFFF) != (kPaper & 0xFFFFFF)) return true;
      }
    }
    return false;
  }
  // Ink in cell k (from 1) of line i (from 1), within the cell's row band.
  bool InkInCell(int i, int k) const {
    return InkIn(16 * (k - 1), 18 * (i - 1), 16 * k, 18 * (i - 1) + 18);
  }
};

class MessageRendererTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Game() = GameState{};
    Game().MsgSpeed = 3;
    Game().CharaName = QStringLiteral("エルネオ");
  }
};

TEST_F(MessageRendererTest, CharactersStandInTheirCellsAndLinesInTheirRows) {
  MessageArea area;
  area.Show(QStringLiteral("2,,ABCD,■■,■,■,■"));
  EXPECT_EQ(area.speaker, QString());
  EXPECT_EQ(area.markerLeft, 210);
  for (int k = 1; k <= 4; ++k) {
    EXPECT_TRUE(area.InkIn(16 * (k - 1), 0, 16 * (k - 1) + 8, 18)) << "letter " << k;
    // Half-width letters keep the 16-pixel pitch and stand apart.
    EXPECT_FALSE(area.InkIn(16 * (k - 1) + 10, 0, 16 * k, 18)) << "gap after letter " << k;
  }
  EXPECT_FALSE(area.InkIn(64, 0, 569, 18));
  for (int line = 2; line <= 5; ++line) {
    EXPECT_TRUE(area.InkInCell(line, 1)) << "line " << line;
  }
  EXPECT_TRUE(area.InkInCell(2, 2));
  EXPECT_FALSE(area.InkIn(32, 18, 569, 81));
  EXPECT_FALSE(area.InkIn(16, 36, 569, 81));
}

// Watches what the text area shows: every part repainted, and every pixel that changed
// since the last repaint and is not yet shown.
struct ShownParts {
  explicit ShownParts(MessageArea& area) : area_(area), shown_(area.text.Image().copy()) {
    area.text.SetAreaRepaint([this](const QRect& part) {
      repainted.push_back(part);
      if (!part.contains(Unshown())) outsideParts.push_back(Unshown());
      shown_ = area_.text.Image().copy();
    });
    area.text.SetRepaint([this] {
      repainted.push_back(area_.text.Image().rect());
      shown_ = area_.text.Image().copy();
    });
  }
  QRect Unshown() const {
    const QImage now = area_.text.Image();
    QRect changed;
    for (int y = 0; y < now.height(); ++y) {
      for (int x = 0; x < now.width(); ++x) {
        if (now.pixel(x, y) != shown_.pixel(x, y)) changed |= QRect(x, y, 1, 1);
      }
    }
    return changed;
  }

  std::vector<QRect> repainted;
  std::vector<QRect> outsideParts;  // changed pixels a repaint left out

 private:
  MessageArea& area_;
  QImage shown_;
};

// At the speeds that pause after each character, each typed character is shown by
// repainting its own cell, not the whole area, before the pause: every pixel that changed
// since the last repaint lies inside the part repainted, and that part is no wider than a
// cell and its ink's overhang.
TEST_F(MessageRendererTest, EachCharacterIsShownByRepaintingItsOwnCell) {
  Game().MsgSpeed = 0;
  MessageArea area;
  ShownParts shown(area);
  std::vector<QRect> unshownAtEvents;
  area.onEvents = [&] { unshownAtEvents.push_back(shown.Unshown()); };
  area.Show(QStringLiteral("1,,AB■,,g■"));
  ASSERT_EQ(shown.repainted.size(), 5u);
  EXPECT_TRUE(shown.outsideParts.empty()) << "changed pixels outside the repainted part";
  EXPECT_EQ(unshownAtEvents, std::vector<QRect>(1 + 5)) << "a character not yet shown";
  const int cellStarts[] = {0, 16, 32, 0, 16};
  for (size_t i = 0; i < shown.repainted.size(); ++i) {
    EXPECT_LE(shown.repainted[i].width(), 16 + 2 * 2) << "character " << i;
    EXPECT_GE(shown.repainted[i].left(), cellStarts[i] - 2) << "character " << i;
  }
}

// At the instant speed nothing runs between the characters of a line: each line is shown
// by one repaint of what it drew, before events run.
TEST_F(MessageRendererTest, AtTheInstantSpeedEachLineIsShownWholeBeforeEventsRun) {
  MessageArea area;
  ShownParts shown(area);
  std::vector<QRect> unshownAtEvents;
  area.onEvents = [&] { unshownAtEvents.push_back(shown.Unshown()); };
  area.Show(QStringLiteral("1,,AB■,,g■ ,   "));
  EXPECT_EQ(unshownAtEvents, std::vector<QRect>(1 + 4)) << "a line not yet shown";
  EXPECT_TRUE(shown.outsideParts.empty()) << "changed pixels outside the repainted part";
  ASSERT_EQ(shown.repainted.size(), 2u) << "one repaint for each line with ink";
  EXPECT_EQ(shown.repainted[0] & QRect(0, 0, 569, 18), QRect(0, 0, 3 * 16, 18));
  EXPECT_EQ(shown.repainted[1] & QRect(0, 36, 569, 18), QRect(0, 36, 2 * 16, 18));
}

// The parts repainted for the characters of a line do not overlap, not even where
// full-width glyphs fill their cells: the window system shows a part from memory it
// shares with the display, and painting over a part not yet shown would have to wait
// for the display to finish with it. Nor do they leave gaps: the parts it has sent and
// not yet seen shown are kept as one region, which stays one piece a line only when they
// meet edge to edge.
TEST_F(MessageRendererTest, CharactersOfALineAreRepaintedInPartsThatMeetEdgeToEdge) {
  Game().MsgSpeed = 0;
  MessageArea area;
  std::vector<QRect> repainted;
  area.text.SetAreaRepaint([&](const QRect& part) { repainted.push_back(part); });
  area.Show(QStringLiteral("1,,ＡＢ■■――──あ,iijl.,"));
  ASSERT_EQ(repainted.size(), 14u);
  QRegion lines[2];
  for (size_t i = 0; i < repainted.size(); ++i) {
    if (i > 0) {
      EXPECT_FALSE(repainted[i].intersects(repainted[i - 1]))
          << "characters " << i << ", " << i + 1;
    }
    lines[i < 9 ? 0 : 1] |= repainted[i];
  }
  EXPECT_EQ(lines[0], QRegion(0, 0, 9 * 16, 18));
  EXPECT_EQ(lines[1], QRegion(0, 18, 5 * 16, 18));
}

TEST_F(MessageRendererTest, DrawingIsClippedAtTheAreaEdges) {
  MessageArea area;
  // 40 box-drawing lines that run the full cell width: 35 whole, one pixel of the 36th.
  area.Show(QStringLiteral("1,,") + QString(40, QChar(0x2500)));
  EXPECT_TRUE(area.InkInCell(1, 35));
  EXPECT_TRUE(area.InkIn(560, 0, 561, 18));
  EXPECT_FALSE(area.InkIn(561, 0, 569, 81));

  MessageArea six;
  six.Show(QStringLiteral("1,,■,■,■,■,■,■"));
  for (int line = 1; line <= 4; ++line) EXPECT_TRUE(six.InkInCell(line, 1)) << line;
  EXPECT_TRUE(six.InkIn(0, 72, 16, 81));  // the top 9 rows of line 5
  // Instant speed lets events through once after the speaker and once after each line:
  // all six lines were typed.
  EXPECT_EQ(six.eventPoints, 1 + 6);
}

TEST_F(MessageRendererTest, MarkerFollowsTheBalloonPosition) {
  const std::pair<QString, int> cases[] = {
      {"1", 10}, {"2", 210}, {"3", 410}, {"0", -190}, {"4", 610}, {"9", 1610},
  };
  for (const auto& [position, left] : cases) {
    MessageArea area;
    area.Show(position + QStringLiteral(",話し手"));
    EXPECT_EQ(area.markerLeft, left) << position.toStdString();
    EXPECT_EQ(area.speaker, QStringLiteral("話し手"));
    EXPECT_FALSE(area.InkIn(0, 0, 569, 81)) << "a speaker alone types nothing";
  }
}

TEST_F(MessageRendererTest, TheChosenNameReplacesEveryMarkAfterTheSplit) {
  Game().CharaName = QStringLiteral("ロシュフ");
  MessageArea area;
  area.Show(QStringLiteral("1,＠,＠！"));
  EXPECT_EQ(area.speaker, QStringLiteral("ロシュフ"));
  for (int k = 1; k <= 5; ++k) EXPECT_TRUE(area.InkInCell(1, k)) << k;
  EXPECT_FALSE(area.InkIn(80, 0, 569, 81));

  Game().CharaName = QStringLiteral("A,B");
  EXPECT_EQ(MessageParts(QStringLiteral("＠は,＠＠"), Game().CharaName),
            QStringList({QStringLiteral("A,Bは"), QStringLiteral("A,BA,B")}));
  MessageArea comma;
  comma.Show(QStringLiteral("1,＠,＠"));
  EXPECT_EQ(comma.speaker, QStringLiteral("A,B"));
  EXPECT_TRUE(comma.InkInCell(1, 3));
  EXPECT_FALSE(comma.InkIn(0, 18, 569, 81)) << "a comma in the name starts no line";
}

TEST_F(MessageRendererTest, ACharacterOutsideTheCodePageIsDrawnAsAQuestionMark) {
  MessageArea foreign;
  foreign.Show(QStringLiteral("1,,한"));
  MessageArea question;
  question.Show(QStringLiteral("1,,?"));
  EXPECT_TRUE(foreign.InkInCell(1, 1));
  EXPECT_EQ(foreign.text.Image(), question.text.Image());
}

TEST_F(MessageRendererTest, TheAreaIsNeverCleared) {
  MessageArea area;
  area.Show(QStringLiteral("1,,■"));
  area.Show(QStringLiteral("1,,,■"));
  EXPECT_TRUE(area.InkInCell(1, 1));
  EXPECT_TRUE(area.InkInCell(2, 1));
}

TEST_F(MessageRendererTest, TypingSpeed) {
  MessageArea slow;
  Game().MsgSpeed = 2;
  QElapsedTimer timer;
  timer.start();
  slow.Show(QStringLiteral("1,,あいうえお"));
  EXPECT_GE(timer.elapsed(), 5 * 150);
  EXPECT_LT(timer.elapsed(), 5 * 150 + 2000);
  EXPECT_EQ(slow.eventPoints, 1 + 5);

  MessageArea instant;
  Game().MsgSpeed = 3;
  timer.restart();
  instant.Show(QStringLiteral("1,,あいうえお,かきくけこ"));
  EXPECT_LT(timer.elapsed(), 100);

  // The speed is read for every character: a change during typing applies at once.
  MessageArea changed;
  Game().MsgSpeed = 2;
  changed.onEvents = [&] {
    if (changed.eventPoints == 3) Game().MsgSpeed = 3;
  };
  timer.restart();
  changed.Show(QStringLiteral("1,,あいうえおかきくけこ"));
  EXPECT_GE(timer.elapsed(), 2 * 150);
  EXPECT_LT(timer.elapsed(), 6 * 150);
}

TEST_F(MessageRendererTest, MalformedMessagesRaiseTheirErrors) {
  // A message too short to hold a speaker fails only once the marker has been moved and
  // shown; one whose position is no number fails before anything is shown.
  constexpr int kMarkerNotMoved = MessageArea::kMarkerNotMoved;
  const struct {
    QString message;
    int number;
    int markerLeft;
  } cases[] = {
      {"", RuntimeError::kTypeMismatch, kMarkerNotMoved},
      {"x,名前,本文", RuntimeError::kTypeMismatch, kMarkerNotMoved},
      {"1", RuntimeError::kSubscript, 10},
      {"3,", RuntimeError::kSubscript, 410},
  };
  for (const auto& [message, number, markerLeft] : cases) {
    SCOPED_TRACE(message.toStdString());
    MessageArea area;
    try {
      area.Show(message);
      ADD_FAILURE() << "no error";
    } catch (const RuntimeError& error) {
      EXPECT_EQ(error.number(), number);
    }
    EXPECT_EQ(area.markerLeft, markerLeft);
    EXPECT_EQ(area.speaker, MessageArea::kSpeakerNotSet);
  }
  MessageArea longLine;
  try {
    longLine.Show(QStringLiteral("1,,") + QString(2048, u'a'));
    ADD_FAILURE() << "a line of 2048 characters overflows its x position";
  } catch (const RuntimeError& error) {
    EXPECT_EQ(error.number(), RuntimeError::kOverflow);
  }
}

}  // namespace
