#include <gtest/gtest.h>

#include <QFile>
#include <QRegion>
#include <cstdlib>
#include <functional>
#include <utility>

#include "DrawEffect.h"
#include "RuntimeError.h"
#include "SpriteRoster.h"
#include "StageFixture.h"

namespace {

constexpr QRgb kBlue = qRgb(0, 0, 255);
constexpr QRgb kGreen = qRgb(0, 160, 0);
constexpr QRgb kRed = qRgb(200, 0, 0);
constexpr QRgb kYellow = qRgb(240, 220, 0);
constexpr QRgb kCyan = qRgb(0, 200, 200);
constexpr QRgb kBlackPixel = qRgb(0, 0, 0);
constexpr QRgb kWhitePixel = qRgb(255, 255, 255);

// x of a point inside the left half of slot 1, 2, 3 and inside its right half.
constexpr int LeftHalf(int slot) {
  return (slot - 1) * 200 + 50;
}
constexpr int RightHalf(int slot) {
  return (slot - 1) * 200 + 150;
}

class StageCompositorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    story.Picture("back01", Solid(600, 400, kBlue));
    story.Picture("back05", Solid(600, 400, kGreen));
    story.Picture("back-05", Solid(600, 400, kCyan), "JPEG");
    // Opaque and unscaled: a small event picture shows at its own size on view's white.
    story.Picture("cibent02", Solid(300, 200, kRed));
    // Keyed: the right half is the key colour and lets the background through.
    story.Picture("cibent03", Split(300, 200, kRed, kKey, 150));
    // Sprites: the left half drawn, the right half key.
    story.Picture("qa03", Split(200, 400, kYellow, kKey, 100));
    story.Picture("qa05", Split(200, 400, kRed, kKey, 100));
    story.Picture("qc20", Split(200, 400, kCyan, kKey, 100));
    story.Picture("qa07", Split(200, 400, kGreen, kKey, 100));
    story.Picture("qa01", Solid(200, 400, kYellow));
    story.Picture("qa02", Solid(200, 400, kRed));
  }

  StoryFixture story;
  StageSurfaces s;
};

TEST_F(StageCompositorTest, BlackAndWhiteStagesLeaveTheBackgroundForTheSlots) {
  ShowBackground(s.stage, 1);
  EXPECT_EQ(s.At(300, 200), kBlue);

  ShowBackground(s.stage, -1);
  EXPECT_EQ(s.At(300, 200), kBlackPixel);
  EXPECT_EQ(s.back.Image().pixel(300, 200), kBlue);

  // A slot command erases its slot to the old background; the rest stays black.
  ShowSprite(s.stage, 1, 0);
  EXPECT_EQ(s.At(LeftHalf(1), 100), kBlue);
  EXPECT_EQ(s.At(LeftHalf(2), 100), kBlackPixel);

  ShowBackground(s.stage, 0);
  EXPECT_EQ(s.At(300, 200), kWhitePixel);
  EXPECT_EQ(s.back.Image().pixel(300, 200), kBlue);
}

// A black or white stage and a cleared one hold no pixels of the stage, nor of work's
// last composition, which the next one draws over before it reads it.
TEST_F(StageCompositorTest, APlainStageLeavesNoPixelsOnMainOrWork) {
  LoadSpriteRoster(s.stage, "3");
  const std::function<void()> plainStages[] = {[this] { ShowBackground(s.stage, -1); },
                                               [this] { ShowBackground(s.stage, 0); },
                                               [this] { ClearStagePicture(s.stage); }};
  for (const auto& plainStage : plainStages) {
    ShowBackground(s.stage, 1);
    ShowSprite(s.stage, 1, 3);
    ASSERT_FALSE(s.main.PlainColour().has_value());
    plainStage();
    EXPECT_TRUE(s.main.PlainColour().has_value());
    EXPECT_EQ(s.work.PlainColour(), std::optional<QRgb>(kBlackPixel));
  }
  // The next composition draws as ever.
  ShowSprite(s.stage, 2, 3);
  EXPECT_EQ(s.At(LeftHalf(2), 100), kYellow);
  EXPECT_EQ(s.At(RightHalf(2), 100), kBlue);
}

// Only a composition reads what it drew on work, so work keeps no stage between them, nor
// after a keyed event picture.
TEST_F(StageCompositorTest, WorkHoldsNoStageBetweenCompositions) {
  LoadSpriteRoster(s.stage, "3");
  ShowBackground(s.stage, 1);
  for (const int16_t code : {int16_t{3}, int16_t{-3}, int16_t{0}}) {
    ShowSprite(s.stage, 2, code);
    EXPECT_EQ(s.work.PixelsHeld(), QRect()) << code;
  }
  ShowEventPicture(s.stage, -3);
  EXPECT_EQ(s.work.PixelsHeld(), QRect());
  ShowSprite(s.stage, 3, 3);
  EXPECT_EQ(s.At(LeftHalf(3), 100), kYellow);
  EXPECT_EQ(s.At(RightHalf(3), 100), kBlue);
  EXPECT_EQ(s.At(LeftHalf(2), 100), kRed);  // the event picture stays outside the slot
}

// How far the process's resident peak rises above where it stood while work runs, in kB.
qint64 ResidentPeakRise(const std::function<void()>& work) {
  const auto field = [](const char* name) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return qint64{-1};
    for (const QByteArray& line : status.readAll().split('\n')) {
      if (line.startsWith(name))
        return line.mid(qstrlen(name)).trimmed().split(' ')[0].toLongLong();
    }
    return qint64{-1};
  };
  QFile clear(QStringLiteral("/proc/self/clear_refs"));
  if (!clear.open(QIODevice::WriteOnly) || clear.write("5") != 1) return -1;
  clear.close();  // the peak starts again from the resident set now
  const qint64 before = field("VmRSS:");
  work();
  return field("VmHWM:") - before;
}

// A whole copy onto a stage that holds no pixels covers every pixel of it: main shares the
// background's rather than filling 600 x 400 of its own first.
TEST_F(StageCompositorTest, ABackgroundOnAPlainStageIsNotFilledInFirst) {
  ShowBackground(s.stage, 1);
  ShowBackground(s.stage, -1);
  ASSERT_TRUE(s.main.PlainColour().has_value());
  const qint64 rise = ResidentPeakRise([this] { ShowEventPicture(s.stage, 0); });
  ASSERT_GE(rise, 0) << "no resident peak to read";
  EXPECT_LT(rise, 300) << "kB: main filled pixels of its own before the copy";
  EXPECT_EQ(s.main.Image().constBits(), s.back.Image().constBits());
  EXPECT_EQ(s.At(300, 200), kBlue);
}

TEST_F(StageCompositorTest, BackgroundNumbersNameTheirFiles) {
  ShowBackground(s.stage, 5);
  EXPECT_EQ(s.At(10, 10), kGreen);
  ShowBackground(s.stage, -5);
  // A JPEG: compare loosely.
  const QColor c(s.At(10, 10));
  EXPECT_LT(std::abs(c.red() - 0) + std::abs(c.green() - 200) + std::abs(c.blue() - 200), 30);
}

TEST_F(StageCompositorTest, OpaqueEventPictureIsNotScaled) {
  ShowBackground(s.stage, 1);
  ShowEventPicture(s.stage, 2);
  EXPECT_EQ(s.cgTransparent, 0);
  EXPECT_EQ(s.At(10, 10), kRed);
  EXPECT_EQ(s.At(299, 199), kRed);
  EXPECT_EQ(s.At(300, 100), kWhitePixel);
  EXPECT_EQ(s.At(100, 200), kWhitePixel);
}

TEST_F(StageCompositorTest, KeyedEventPictureIsStretchedOverTheBareBackground) {
  s.stage.cgTransparent = 0;
  ShowBackground(s.stage, 1);
  LoadSpriteRoster(s.stage, "1");
  ShowSprite(s.stage, 1, 1);
  ASSERT_EQ(s.At(LeftHalf(1), 100), kYellow);

  ShowEventPicture(s.stage, -3);
  EXPECT_EQ(s.cgTransparent, 1);
  // Stretched to 600 x 400: red up to x 299, then the background, not the sprite.
  EXPECT_EQ(s.At(10, 10), kRed);
  EXPECT_EQ(s.At(299, 395), kRed);
  EXPECT_EQ(s.At(300, 10), kBlue);
  EXPECT_EQ(s.At(599, 395), kBlue);
}

TEST_F(StageCompositorTest, EventPictureZeroDropsTheSprites) {
  ShowBackground(s.stage, 1);
  LoadSpriteRoster(s.stage, "1");
  ShowSprite(s.stage, 2, 1);
  ASSERT_EQ(s.At(LeftHalf(2), 100), kYellow);
  ShowEventPicture(s.stage, 0);
  EXPECT_EQ(s.At(LeftHalf(2), 100), kBlue);
}

TEST_F(StageCompositorTest, SlotCommandsComposeFromTheStage) {
  ShowBackground(s.stage, 1);
  LoadSpriteRoster(s.stage, "1,2");
  ShowSprite(s.stage, 1, 1);
  ShowSprite(s.stage, 2, 2);
  ShowSprite(s.stage, 3, 1);
  EXPECT_EQ(s.At(LeftHalf(1), 100), kYellow);
  EXPECT_EQ(s.At(LeftHalf(2), 100), kRed);
  EXPECT_EQ(s.At(LeftHalf(3), 100), kYellow);

  // Code 0 erases its slot only.
  ShowSprite(s.stage, 1, 0);
  EXPECT_EQ(s.At(LeftHalf(1), 100), kBlue);
  EXPECT_EQ(s.At(LeftHalf(2), 100), kRed);
  EXPECT_EQ(s.At(LeftHalf(3), 100), kYellow);
}

TEST_F(StageCompositorTest, MirroredSpriteInTheMiddleSlot) {
  ShowBackground(s.stage, 1);
  LoadSpriteRoster(s.stage, "3");
  ShowSprite(s.stage, 2, 3);
  EXPECT_EQ(s.At(200, 100), kYellow);
  EXPECT_EQ(s.At(299, 100), kYellow);
  EXPECT_EQ(s.At(300, 100), kBlue);

  ShowSprite(s.stage, 2, -3);
  // The exact mirror: columns 200..299 show the background, 300..399 the sprite.
  EXPECT_EQ(s.At(299, 100), kBlue);
  EXPECT_EQ(s.At(300, 100), kYellow);
  EXPECT_EQ(s.At(399, 100), kYellow);
  EXPECT_EQ(s.At(400, 100), kBlue);
  EXPECT_EQ(s.At(199, 100), kBlue);
}

TEST_F(StageCompositorTest, SlotCommandOverAnEventPicture) {
  ShowBackground(s.stage, 1);
  ShowEventPicture(s.stage, 2);
  LoadSpriteRoster(s.stage, "3");
  ShowSprite(s.stage, 1, 3);
  EXPECT_EQ(s.At(LeftHalf(1), 100), kYellow);
  EXPECT_EQ(s.At(RightHalf(1), 100), kBlue);  // the slot shows the background
  EXPECT_EQ(s.At(250, 100), kRed);            // the event picture outside the slot
  EXPECT_EQ(s.At(450, 100), kWhitePixel);
}

// A slot command shows anew only what it can have changed: every pixel that did change
// lies in the part of the stage it refreshes, a mirrored sprite wider than its slot too.
TEST_F(StageCompositorTest, ASlotCommandRefreshesEveryPixelItChanged) {
  story.Picture("qa09", Split(260, 400, kGreen, kKey, 230));
  ShowBackground(s.stage, 1);
  ShowEventPicture(s.stage, 2);
  LoadSpriteRoster(s.stage, "3,9");
  QRegion refreshed;
  s.main.SetRepaint([&refreshed] { refreshed = QRect(0, 0, 600, 396); });
  s.main.SetAreaRepaint([&refreshed](const QRect& area) { refreshed |= area; });
  const std::pair<int16_t, int16_t> commands[] = {{1, 3},  {2, -3}, {1, -9}, {3, 9},
                                                  {3, -9}, {2, 0},  {1, 0}};
  for (const auto& [slot, code] : commands) {
    SCOPED_TRACE(testing::Message() << "slot " << slot << ", sprite " << code);
    const QImage before = s.main.Image().copy();
    refreshed = QRegion();
    ShowSprite(s.stage, slot, code);
    int changed = 0;
    for (int y = 0; y < before.height(); ++y) {
      for (int x = 0; x < before.width(); ++x) {
        if (before.pixel(x, y) == s.At(x, y)) continue;
        ++changed;
        ASSERT_TRUE(refreshed.contains(QPoint(x, y))) << x << "," << y << " changed unseen";
      }
    }
    EXPECT_GT(changed, 0);
  }
}

// The stage a slot command leaves, made by its steps as they read: the whole stage copied
// from main to work, the slot's column from back, the sprite drawn, the whole copied back.
QImage StageByWholeCopies(StageSurfaces& s, int16_t slot, int16_t code) {
  Surface work(600, 400, Rgb(0, 0, 0));
  Surface main(600, 396, Rgb(0, 0, 0));
  const int x = (slot - 1) * 200;
  BitBlt(main.hDC(), 0, 0, 600, 396, s.main.hDC(), 0, 0, SRCCOPY);
  BitBlt(work.hDC(), 0, 0, 600, 400, main.hDC(), 0, 0, SRCCOPY);
  BitBlt(work.hDC(), x, 0, 200, 400, s.back.hDC(), x, 0, SRCCOPY);
  if (code != 0) {
    const Picture& sprite =
        s.chara[static_cast<size_t>(SpriteSlotOf(std::abs(code)))]->GetPicture();
    DrawTransparent(work.hDC(), x, 0, code < 0 ? -200 : 200, 400, sprite);
  }
  BitBlt(main.hDC(), 0, 0, 600, 400, work.hDC(), 0, 0, SRCCOPY);
  return main.Image().copy();
}

// Whatever stood on the stage before, from earlier slot commands or others, a slot command
// leaves main as those whole copies would: also where a mirrored sprite wider than its
// slot lets the stage through its key colour.
TEST_F(StageCompositorTest, ASlotCommandLeavesTheStageAsItsWholeCopiesWould) {
  story.Picture("qa09", Split(260, 400, kKey, kGreen, 50));
  story.Picture("qa08", Split(320, 300, kCyan, kKey, 200));
  LoadSpriteRoster(s.stage, "3,9,8,5");
  const auto slotCommand = [this](int16_t slot, int16_t code) {
    return [this, slot, code] {
      const QImage expected = StageByWholeCopies(s, slot, code);
      ShowSprite(s.stage, slot, code);
      EXPECT_EQ(s.main.Image(), expected) << "slot " << slot << ", sprite " << code;
    };
  };
  const std::function<void()> commands[] = {
      [this] { ShowBackground(s.stage, 1); },
      slotCommand(1, 3),
      slotCommand(1, -9),
      [this] { ShowBackground(s.stage, -1); },
      slotCommand(2, -9),
      slotCommand(1, -8),
      slotCommand(3, -8),
      [this] { ShowEventPicture(s.stage, 2); },
      slotCommand(2, -9),
      slotCommand(2, 5),
      [this] { ShowEventPicture(s.stage, -3); },
      slotCommand(1, -9),
      slotCommand(3, 0),
      [this] { ClearStagePicture(s.stage); },
      slotCommand(1, -8),
      slotCommand(2, 8),
  };
  for (const auto& command : commands) command();
}

TEST_F(StageCompositorTest, RosterStoresCodesWithoutSignsAndMirrorsBySlotCommandOnly) {
  ShowBackground(s.stage, 1);
  LoadSpriteRoster(s.stage, "3,-5,120");
  EXPECT_EQ(Game().SpriteMax, 2);
  EXPECT_EQ(Game().SpriteIds[0], 3);
  EXPECT_EQ(Game().SpriteIds[1], 5);
  EXPECT_EQ(Game().SpriteIds[2], 120);
  EXPECT_EQ(s.chara[2]->Image().pixel(10, 10), kCyan);  // qc20

  ShowSprite(s.stage, 1, -5);
  EXPECT_EQ(s.At(LeftHalf(1), 100), kBlue);
  EXPECT_EQ(s.At(RightHalf(1), 100), kRed);  // chara(1), mirrored
}

TEST_F(StageCompositorTest, RosterLookUp) {
  ShowBackground(s.stage, 1);
  LoadSpriteRoster(s.stage, "1,2,3");  // leaves qa03 in chara(2)

  LoadSpriteRoster(s.stage, "7,7");
  EXPECT_EQ(SpriteSlotOf(7), 0);
  ShowSprite(s.stage, 1, 7);
  EXPECT_EQ(s.At(LeftHalf(1), 100), kGreen);

  // A code not in the roster draws the entry after its last: what an older, longer
  // roster left there.
  story.Picture("qa04", Solid(200, 400, kCyan));
  LoadSpriteRoster(s.stage, "3,4");
  EXPECT_EQ(SpriteSlotOf(9), 2);
  ShowSprite(s.stage, 3, 9);
  EXPECT_EQ(s.At(LeftHalf(3), 100), kYellow);  // chara(2) still holds qa03 of "1,2,3"

  LoadSpriteRoster(s.stage, "");
  EXPECT_EQ(Game().SpriteMax, -1);
  EXPECT_EQ(SpriteSlotOf(42), 0);
}

TEST_F(StageCompositorTest, FreshStageBeforeAnyRoster) {
  // Before the first roster of a run every code but 0 answers 1.
  EXPECT_EQ(SpriteSlotOf(5), 1);
  EXPECT_EQ(SpriteSlotOf(0), 0);
  // A new window's chara surfaces hold no picture: the slot shows only the background.
  ShowBackground(s.stage, 1);
  ShowSprite(s.stage, 1, 5);
  EXPECT_EQ(s.At(LeftHalf(1), 100), kBlue);
}

TEST_F(StageCompositorTest, RosterFaults) {
  for (int i = 0; i <= 21; ++i) {
    story.Picture(QStringLiteral("qa%1").arg(i, 2, 10, QChar(u'0')), Solid(200, 400, kRed));
  }
  story.Picture("qa01", Solid(200, 400, kYellow));
  QStringList twentyTwo;
  for (int i = 0; i <= 21; ++i) twentyTwo << QString::number(i);
  EXPECT_EQ(ErrorNumberOf([&] { LoadSpriteRoster(s.stage, twentyTwo.join(u',')); }),
            RuntimeError::kSubscript);
  EXPECT_EQ(Game().SpriteMax, 21);
  EXPECT_EQ(Game().SpriteIds[20], 20);  // the first 21 were loaded

  s.chara[0]->SetPicture(Picture());
  EXPECT_EQ(ErrorNumberOf([&] { LoadSpriteRoster(s.stage, "1,,2"); }), RuntimeError::kTypeMismatch);
  EXPECT_EQ(s.chara[0]->Image().pixel(10, 10), kYellow);  // the first item loaded
  EXPECT_EQ(ErrorNumberOf([&] { LoadSpriteRoster(s.stage, "1,"); }), RuntimeError::kTypeMismatch);
  EXPECT_EQ(ErrorNumberOf([&] { LoadSpriteRoster(s.stage, "-32768"); }), RuntimeError::kOverflow);
  EXPECT_EQ(ErrorNumberOf([&] { LoadSpriteRoster(s.stage, "50"); }), RuntimeError::kFileNotFound);
}

// The roster checks every file at its line, but a sprite's pixels are decoded only when it
// is first shown, so that sprites not yet on stage cost no memory: a file rewritten in
// between shows as it is then.
TEST_F(StageCompositorTest, ARosterChecksItsFilesAtOnceAndDecodesASpriteWhenFirstShown) {
  story.File("img/qa09", "not a picture at all");
  EXPECT_EQ(ErrorNumberOf([&] { LoadSpriteRoster(s.stage, "1,9"); }),
            RuntimeError::kInvalidPicture);

  ShowBackground(s.stage, 1);
  LoadSpriteRoster(s.stage, "1,2");
  story.Picture("qa01", Solid(200, 400, kGreen));
  ShowSprite(s.stage, 1, 1);
  EXPECT_EQ(s.At(LeftHalf(1), 100), kGreen);
  story.Picture("qa01", Solid(200, 400, kCyan));
  ShowSprite(s.stage, 2, 1);
  EXPECT_EQ(s.At(LeftHalf(2), 100), kGreen) << "decoded once, at the first show";
}

// A sprite's pixels go once it is drawn and come back for its next show: the stage shows
// the same pixels each time, for a sprite of few colours and for one of many, mirrored too.
TEST_F(StageCompositorTest, ASpriteShownAgainGivesTheSameStage) {
  const auto shaded = [](int colours) {
    QImage sprite = Split(200, 400, kKey, kKey, 0);
    for (int y = 0; y < 400; ++y) {
      for (int x = 0; x < 150; ++x) sprite.setPixel(x, y, qRgb(x * colours / 150, y % 200, 90));
    }
    return sprite;
  };
  story.Picture("qa04", shaded(200));
  story.Picture("qa06", shaded(150 * 256));
  ShowBackground(s.stage, 1);
  LoadSpriteRoster(s.stage, "4,6");
  ShowSprite(s.stage, 1, 4);
  ShowSprite(s.stage, 2, -6);
  ShowSprite(s.stage, 3, 6);
  const QImage first = s.main.Image().copy();
  for (int16_t slot = 1; slot <= 3; ++slot) ShowSprite(s.stage, slot, 0);
  ASSERT_NE(s.main.Image(), first);
  ShowSprite(s.stage, 1, 4);
  ShowSprite(s.stage, 2, -6);
  ShowSprite(s.stage, 3, 6);
  EXPECT_EQ(s.main.Image(), first);
}

TEST_F(StageCompositorTest, PictureFaultsLeaveTheStageAlone) {
  story.File("img/back09", "not a picture at all");
  ShowBackground(s.stage, 1);
  EXPECT_EQ(ErrorNumberOf([&] { ShowBackground(s.stage, 8); }), RuntimeError::kFileNotFound);
  EXPECT_EQ(ErrorNumberOf([&] { ShowBackground(s.stage, 9); }), RuntimeError::kInvalidPicture);
  EXPECT_EQ(ErrorNumberOf([&] { ShowEventPicture(s.stage, 44); }), RuntimeError::kFileNotFound);
  EXPECT_EQ(ErrorNumberOf([&] { ShowEventPicture(s.stage, -32768); }), RuntimeError::kOverflow);
  EXPECT_EQ(ErrorNumberOf([&] { ShowSprite(s.stage, 1, -32768); }), RuntimeError::kOverflow);
  EXPECT_EQ(s.At(300, 200), kBlue);
}

TEST(SpriteFileNameTest, RangeBorders) {
  const std::pair<int16_t, const char*> cases[] = {
      {0, "qa00"},   {7, "qa07"},   {39, "qa39"},   {40, "qb00"},    {99, "qb59"},
      {100, "qc00"}, {123, "qc23"}, {199, "qc99"},  {200, "qd00"},   {299, "qd99"},
      {300, "qe00"}, {312, "qe12"}, {420, "qe120"}, {1234, "qe934"}, {-5, "qa-05"},
  };
  for (const auto& [code, name] : cases) {
    EXPECT_EQ(SpriteFileName(code), QString::fromLatin1(name)) << code;
  }
}

}  // namespace
