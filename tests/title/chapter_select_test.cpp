// The chapter select screen without the game window: which chapters the stored
// progress offers, the button faces, and BACK.
#include <gtest/gtest.h>

#include <QPointer>
#include <QTest>
#include <memory>

#include "Application.h"
#include "Form4.h"
#include "GameState.h"
#include "TestSupport.h"
#include "TitleTestSupport.h"

namespace {

class ChapterSelectTest : public ::testing::Test {
 protected:
  // Game() outlives each test, so a ReplayMode left by an earlier one would spoil the check after
  // BACK.
  void SetUp() override { Game() = GameState{}; }

  // Stores the progress before the form loads, so that loading sees it. Each call replaces form_,
  // so a reference from an earlier call dangles.
  Form4& Open(const QByteArray& chapterNo) {
    StoreProgress(chapterNo);
    form_ = std::make_unique<Form4>();
    form_->Load();
    form_->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
    return *form_;
  }

  // Counts the visible chapter buttons and checks that they have no gap: with only buttons 0 and 2
  // visible, i is 2 while shown is 1, and the check fails.
  static int ChaptersShown(Form4& form) {
    int shown = 0;
    for (int i = 0; i < Form4::kChapterButtons; ++i) {
      if (form.Command1[i]->isVisible()) {
        EXPECT_EQ(i, shown) << "the opened chapters come first, in order";
        ++shown;
      }
    }
    return shown;
  }

  std::unique_ptr<Form4> form_;
};

TEST_F(ChapterSelectTest, StoredProgressOpensItsChapters) {
  struct Case {
    QByteArray chapterNo;
    int chapters;
  };
  // Above the epilogue (only a hand-edited store) every chapter; below 0 none.
  const Case cases[] = {{"", 0}, {"0", 0}, {"1", 1}, {"3", 3}, {"5", 5}, {"7", 5}, {"-2", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE("Chapter_no=" + c.chapterNo.toStdString());
    Form4& form = Open(c.chapterNo);
    EXPECT_EQ(ChaptersShown(form), c.chapters);
    EXPECT_TRUE(form.Command1[5]->isVisible()) << "BACK";
  }
}

TEST_F(ChapterSelectTest, ButtonsLieWhereTheDesignPutsThem) {
  Form4& form = Open("5");
  EXPECT_EQ(form.size(), QSize(300, 300));
  EXPECT_TRUE(AsksForBorderWithoutTitle(form));
  const char* captions[] = {"Chapter 1", "Chapter 2", "Chapter 3", "Chapter 4", "Epilogue", "BACK"};
  const int tops[] = {88, 120, 152, 184, 216, 264};
  for (int i = 0; i < Form4::kButtonCount; ++i) {
    SCOPED_TRACE(i);
    QPushButton* button = form.Command1[i];
    EXPECT_EQ(button->text(), QString::fromLatin1(captions[i]));
    EXPECT_EQ(button->geometry(), QRect(8, tops[i], 285, 25));
    EXPECT_EQ(button->font(), DesignFont(QStringLiteral("ＭＳ Ｐゴシック"), 12, true));
    EXPECT_EQ(button->font().pixelSize(), 16);
  }
}

// The shown buttons only grow: progress falling from 3 to 1 leaves three, and rising to 4 adds the
// fourth.
TEST_F(ChapterSelectTest, ShowingTheUnlockedChaptersAgainNeverHidesOne) {
  Form4& form = Open("3");
  StoreProgress("1");
  form.ShowUnlockedChapters();
  EXPECT_EQ(ChaptersShown(form), 3);
  StoreProgress("4");
  form.ShowUnlockedChapters();
  EXPECT_EQ(ChaptersShown(form), 4);
}

TEST_F(ChapterSelectTest, ButtonFaceShowsItsPictureOverTheBackColour) {
  Form4& form = Open("1");
  const QImage face = Grabbed(form.Command1[5]);
  const QImage picture = ResourcePicture(":/button.gif");
  // A spot of the face clear of the caption and the bevel.
  const QPoint spot(20, 12);
  // Without the picture in the program's resources, the plain back colour is what the face must
  // show.
  if (picture.isNull()) {
    EXPECT_EQ(QColor(face.pixel(spot)), QColor(179, 139, 115));
    return;
  }
  // The 300 x 40 picture is centred on the 285 x 25 face.
  const QPoint inPicture = spot + QPoint((300 - 285) / 2, (40 - 25) / 2);
  // The offsets 15 / 2 round down to 7 both ways, so face pixel (20, 12) is picture pixel (27,
  // 19).
  EXPECT_EQ(QColor(face.pixel(spot)), QColor(picture.pixel(inPicture)));
  EXPECT_EQ(QColor(face.pixel(QPoint(250, 8))), QColor(picture.pixel(QPoint(257, 15))));
}

TEST_F(ChapterSelectTest, CaptionIsWrittenOnTheFace) {
  Form4& form = Open("1");
  const QImage face = Grabbed(form.Command1[0]);
  // The caption "Chapter 1" is centred: ink in the middle, none near the ends.
  auto darkIn = [&](int left, int right) {
    int dark = 0;
    for (int x = left; x < right; ++x)
      for (int y = 5; y < 20; ++y) dark += qGray(face.pixel(x, y)) < 60;
    return dark;
  };
  EXPECT_GT(darkIn(110, 175), 20);
  EXPECT_EQ(darkIn(5, 60), 0);
  EXPECT_EQ(darkIn(225, 280), 0);
}

TEST_F(ChapterSelectTest, BackUnloadsTheScreen) {
  StoreProgress("2");
  // On the heap and watched by a QPointer, because the unloaded screen deletes itself; the pointer
  // then turns null.
  QPointer<Form4> form = new Form4;
  bool wasUp = false;
  // Set up before ShowModal, which blocks until the screen is unloaded; the action runs from a
  // timer inside that modal loop.
  WhenModal<Form4>([&](Form4* select) {
    wasUp = select->isVisible() && select->Command1[1]->isVisible();
    QTest::mouseClick(select->Command1[5], Qt::LeftButton);
  });
  form->ShowModal();  // returns once BACK has unloaded it
  EXPECT_TRUE(wasUp);
  ASSERT_TRUE(form);
  EXPECT_TRUE(form->IsUnloaded());
  EXPECT_FALSE(form->isVisible());
  // A deferred deletion waits for an event loop that this test does not return to, so it is
  // carried out here by hand.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(form) << "an unloaded screen is discarded";
  EXPECT_EQ(Game().ReplayMode, 0) << "BACK starts no replay";
}

// close() sends the same close event as the window manager would; only BACK unloads the screen.
TEST_F(ChapterSelectTest, CloseRequestFromTheWindowManagerIsIgnored) {
  Form4& form = Open("2");
  form.close();
  EXPECT_FALSE(form.IsUnloaded());
  EXPECT_TRUE(form.isVisible());
}

}  // namespace
