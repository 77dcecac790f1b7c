// The title screen: which choices the stored progress opens, the hover highlights, and
// the choices that open no game window.
#include <gtest/gtest.h>

#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "Form0.h"
#include "Form4.h"
#include "Form5.h"
#include "GameState.h"
#include "RuntimeError.h"
#include "TestSupport.h"
#include "TitleTestSupport.h"

namespace {

// One flag for each choice of the title. The initializers below are positional, so reordering the
// fields would silently change what they expect.
struct Choices {
  bool pic_new;
  bool pic_load;
  bool pic_end;
  bool pic_info;
  bool pic_aboutnn;
};

// Each test opens a title over a chosen store, moves or clicks the pointer, and compares the
// visible pictures with a Choices value. Game() is reset before each test because the form's Load
// fills that shared state.
class TitleScreenTest : public ::testing::Test {
 protected:
  void SetUp() override { Game() = GameState{}; }

  // Loads and shows a title screen over a store holding chapterNo.
  Form0& Open(const QByteArray& chapterNo) {
    // The store has to be in place first, since loading the form reads the progress. A second call
    // replaces form_ and leaves earlier references dangling.
    StoreProgress(chapterNo);
    form_ = std::make_unique<Form0>();
    form_->ShowStartup();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
    return *form_;
  }

  // The order matches the tables of places and pictures below, which are indexed alongside this
  // array.
  static std::array<Form0::ChoiceArray*, 5> Arrays(Form0& form) {
    return {&form.pic_new, &form.pic_load, &form.pic_end, &form.pic_info, &form.pic_aboutnn};
  }

  // Member 0 of each array is the normal picture and member 1 its highlight. isVisible also needs
  // the window itself to be shown, so this is meaningful only after Open.
  static Choices Shown(Form0& form, int member) {
    return {form.pic_new[member]->isVisible(), form.pic_load[member]->isVisible(),
            form.pic_end[member]->isVisible(), form.pic_info[member]->isVisible(),
            form.pic_aboutnn[member]->isVisible()};
  }

  // Compares field by field, so that a failure names the choice that differs.
  static void ExpectShown(const Choices& actual, const Choices& expected) {
    EXPECT_EQ(actual.pic_new, expected.pic_new) << "pic_new";
    EXPECT_EQ(actual.pic_load, expected.pic_load) << "pic_load";
    EXPECT_EQ(actual.pic_end, expected.pic_end) << "pic_end";
    EXPECT_EQ(actual.pic_info, expected.pic_info) << "pic_info";
    EXPECT_EQ(actual.pic_aboutnn, expected.pic_aboutnn) << "pic_aboutnn";
  }

  // The pointer onto the middle of a widget, as the player moves it there.
  static void MoveOnto(QWidget* widget, QPoint at = {}) {
    // QPoint(0, 0) counts as null, so the top left corner cannot be asked for; it gives the centre
    // instead.
    QTest::mouseMove(widget, at.isNull() ? widget->rect().center() : at);
  }

  std::unique_ptr<Form0> form_;
};

constexpr Choices kNone{false, false, false, false, false};
// What a store without progress offers: pic_load needs at least chapter 1, and pic_aboutnn needs
// 5.
constexpr Choices kAlways{true, false, true, true, false};

TEST_F(TitleScreenTest, StoredProgressOpensChoicesAtLoad) {
  struct Case {
    QByteArray chapterNo;
    Choices normal;
  };
  // The cases lie on both sides of each threshold: 0 and 1 for pic_load, 4 and 5 for pic_aboutnn.
  const Case cases[] = {
      {"", kAlways},
      {"0", kAlways},
      {"1", {true, true, true, true, false}},
      {"3", {true, true, true, true, false}},
      {"4", {true, true, true, true, false}},
      {"5", {true, true, true, true, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("Chapter_no=" + c.chapterNo.toStdString());
    Form0& form = Open(c.chapterNo);
    ExpectShown(Shown(form, 0), c.normal);
    ExpectShown(Shown(form, 1), kNone);
    // toInt() gives 0 for the empty text, which is also the chapter expected from an empty store.
    EXPECT_EQ(Game().CurChapter, c.chapterNo.toInt());
  }
}

TEST_F(TitleScreenTest, LoadSetsTheColourKeyAndBringsTheStoredSettings) {
  WriteStore(
      "[setting]\nChapter_no=2\nChara_nm=リゼ\nMessage_speed=2\nMessage_type=1\n"
      "Message_timer=7\nSound_use=0\n");
  // Kept to compare byte for byte after the load, so that even a rewrite with equal values in
  // another layout would show.
  const QByteArray before = SettingsFileContents();
  Form0 form;
  form.Load();
  const GameState& game = Game();
  EXPECT_EQ(game.KeyColor, 0x008000FFu);  // red 255, green 0, blue 128 as 0x00BBGGRR
  EXPECT_EQ(game.CurChapter, 2);
  EXPECT_EQ(game.CharaName, QStringLiteral("リゼ"));
  EXPECT_EQ(game.MsgSpeed, 2);
  EXPECT_EQ(game.MsgType, 1);
  EXPECT_EQ(game.MsgTimer, 7);
  EXPECT_EQ(game.SoundUse, 0);
  EXPECT_EQ(game.ReplayMode, 0);
  EXPECT_EQ(SettingsFileContents(), before) << "the title screen never writes the store";
}

// The defaults are only held in memory: the file removed here must still be absent or empty after
// the load.
TEST_F(TitleScreenTest, EmptyStoreLoadsTheNewGameDefaults) {
  ClearSettingsStore();
  Form0 form;
  form.Load();
  EXPECT_EQ(Game().CharaName, QStringLiteral("エルネオ"));
  EXPECT_EQ(Game().MsgSpeed, 1);
  EXPECT_EQ(Game().MsgType, 0);
  EXPECT_EQ(Game().MsgTimer, 3);
  EXPECT_EQ(Game().SoundUse, 1);
  EXPECT_EQ(SettingsFileContents(), QByteArray());
}

// The failed load is checked for its order through what it left in Game(): the colour key is
// already set, while the stored name has not arrived.
TEST_F(TitleScreenTest, ProgressThatIsNoNumberFailsTheLoadBeforeTheSettings) {
  WriteStore("[setting]\nChapter_no=abc\nChara_nm=リゼ\n");
  Form0 form;
  try {
    form.Load();
    FAIL() << "no error raised";
  } catch (const RuntimeError& error) {
    EXPECT_EQ(error.number(), RuntimeError::kTypeMismatch);
  }
  EXPECT_NE(Game().CharaName, QStringLiteral("リゼ")) << "the settings are read after the progress";
  EXPECT_EQ(Game().KeyColor, 0x008000FFu) << "the colour key comes first";
}

TEST_F(TitleScreenTest, PointerOverAChoiceHighlightsItUntilItReachesTheBackground) {
  Form0& form = Open("5");
  MoveOnto(form.pic_new[0]);
  ExpectShown(Shown(form, 1), {true, false, false, false, false});
  // The highlight now lies under the pointer; moving on it keeps it.
  MoveOnto(form.pic_new[1], {2, 2});
  ExpectShown(Shown(form, 1), {true, false, false, false, false});
  // Another choice lights up beside it; the first keeps its highlight.
  MoveOnto(form.pic_aboutnn[0]);
  ExpectShown(Shown(form, 1), {true, false, false, false, true});
  // A spot of the bare form, outside all the choices; reaching it clears both highlights at once.
  MoveOnto(&form, {150, 20});
  ExpectShown(Shown(form, 1), kNone);
  ExpectShown(Shown(form, 0), {true, true, true, true, true});
}

TEST_F(TitleScreenTest, EveryChoiceHighlightsFromItsOwnPlace) {
  Form0& form = Open("5");
  // Where each choice lies on the screen, so the pointer finds it by position.
  const QRect places[] = {{119, 114, 63, 22},
                          {119, 141, 63, 24},
                          {119, 177, 63, 24},
                          {228, 281, 67, 16},
                          {0, 280, 115, 16}};
  const auto arrays = Arrays(form);
  for (int choice = 0; choice < 5; ++choice) {
    SCOPED_TRACE(choice);
    Form0::ChoiceArray& array = *arrays[choice];
    for (int member = 0; member < 2; ++member) {
      // Both members share one rectangle, so a highlight covers its normal picture exactly.
      EXPECT_EQ(array[member]->geometry(), places[choice]);
    }
    MoveOnto(&form, places[choice].center());
    EXPECT_TRUE(array[1]->isVisible());
    // childAt answers the topmost visible child, so with two pictures in one place this proves the
    // stacking order.
    EXPECT_EQ(form.childAt(places[choice].center()), array[1]) << "the highlight lies in front";
    MoveOnto(&form, {5, 5});
    EXPECT_FALSE(array[1]->isVisible());
  }
}

TEST_F(TitleScreenTest, HideHighlightsNeverTouchesTheNormalPictures) {
  for (const char* chapterNo : {"", "5"}) {
    SCOPED_TRACE(chapterNo);
    Form0& form = Open(chapterNo);
    const Choices normal = Shown(form, 0);
    // Lights all five directly, including those an empty store does not offer, so that hiding is
    // tested beside hidden normal pictures too.
    for (Form0::ChoiceArray* array : Arrays(form)) (*array)[1]->show();
    form.HideHighlights();
    ExpectShown(Shown(form, 1), kNone);
    ExpectShown(Shown(form, 0), normal);
  }
}

TEST_F(TitleScreenTest, EachChoiceShowsItsPictureAndItsHighlightOverIt) {
  Form0& form = Open("5");
  const char* pictures[][2] = {{":/new0.gif", ":/new1.gif"},
                               {":/load0.gif", ":/load1.gif"},
                               {":/end0.gif", ":/end1.gif"},
                               {":/info0.gif", ":/info1.gif"},
                               {":/about0.gif", ":/about1.gif"}};
  const auto arrays = Arrays(form);
  for (int choice = 0; choice < 5; ++choice) {
    SCOPED_TRACE(pictures[choice][0]);
    const QImage normal = ResourcePicture(pictures[choice][0]);
    const QImage highlighted = ResourcePicture(pictures[choice][1]);
    ASSERT_FALSE(normal.isNull()) << "the choice picture is missing from the program";
    ASSERT_FALSE(highlighted.isNull()) << "the highlighted picture is missing from the program";
    QWidget* member0 = (*arrays[choice])[0];
    // Grabbed renders the window over the rectangle of member 0, so the same call picks up the
    // highlight once it lies in front.
    EXPECT_EQ(Grabbed(member0), normal);
    MoveOnto(member0);
    EXPECT_EQ(Grabbed(member0), highlighted);
    MoveOnto(&form, {5, 5});
    EXPECT_EQ(Grabbed(member0), normal);
  }
}

TEST_F(TitleScreenTest, VersionTextJoinsTheVersionRecord) {
  EXPECT_EQ(VersionText(), QStringLiteral("ミルフェ ノクティル Ver.1.10"));
}

TEST_F(TitleScreenTest, VersionInfoShowsItsBoxFromEitherPicture) {
  Form0& form = Open("");
  for (int member = 0; member < 2; ++member) {
    SCOPED_TRACE(member);
    // Lights the highlight first: it has to be visible for the click on member 1, and its
    // disappearance is checked while the box is up.
    MoveOnto(form.pic_info[0]);
    QString title, text;
    int buttons = 0;
    QMessageBox::Icon icon = QMessageBox::Critical;
    // Starts at the value the test rejects, as buttons and icon do, so the checks fail if the
    // action never runs.
    bool highlightWhileUp = true;
    // Arranged before the click, because the click does not return until the box is closed.
    WhenModal<QMessageBox>([&](QMessageBox* box) {
      title = box->windowTitle();
      text = box->text();
      buttons = static_cast<int>(box->buttons().size());
      icon = box->icon();
      highlightWhileUp = form.pic_info[1]->isVisible();
      box->button(QMessageBox::Ok)->click();
    });
    QTest::mouseClick(form.pic_info[member], Qt::LeftButton);
    EXPECT_EQ(title, QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報"));
    EXPECT_EQ(text, QStringLiteral("ミルフェ ノクティル Ver.1.10"));
    EXPECT_EQ(buttons, 1);
    EXPECT_EQ(icon, QMessageBox::NoIcon);
    EXPECT_FALSE(highlightWhileUp);
    ExpectShown(Shown(form, 1), kNone);
    ExpectShown(Shown(form, 0), kAlways);
  }
}

// The click on the highlight returns only after the profile's own button has closed it, so the
// checks after it see the title restored.
TEST_F(TitleScreenTest, AboutOpensTheProfileUntilItIsClosed) {
  Form0& form = Open("5");
  MoveOnto(form.pic_aboutnn[0]);
  bool profileUp = false;
  WhenModal<Form5>([&](Form5* profile) {
    profileUp = profile->isVisible();
    QTest::mouseClick(profile->Command1, Qt::LeftButton);
  });
  QTest::mouseClick(form.pic_aboutnn[1], Qt::LeftButton);
  EXPECT_TRUE(profileUp);
  ExpectShown(Shown(form, 1), kNone);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(TitleScreenTest, AfterChapterSelectTheProfileOpensOnceTheEpilogueIsReached) {
  Form0& form = Open("4");
  ASSERT_FALSE(form.pic_aboutnn[0]->isVisible());
  MoveOnto(form.pic_load[0]);
  int chaptersOffered = 0;
  // Counts the offered chapters while the screen is up, then raises the progress before BACK, so
  // the title finds the new value when it gets control back.
  WhenModal<Form4>([&](Form4* select) {
    for (int i = 0; i < Form4::kChapterButtons; ++i)
      chaptersOffered += select->Command1[i]->isVisible();
    // As a replay of chapter 4 that went on into the epilogue leaves the store.
    StoreProgress("5");
    QTest::mouseClick(select->Command1[5], Qt::LeftButton);
  });
  QTest::mouseClick(form.pic_load[1], Qt::LeftButton);
  EXPECT_EQ(chaptersOffered, 4);
  EXPECT_EQ(Game().CurChapter, 5);
  ExpectShown(Shown(form, 0), {true, true, true, true, true});
  ExpectShown(Shown(form, 1), kNone);
}

// The chapter number follows the store down from 5 to 0, but the choices already opened stay
// visible.
TEST_F(TitleScreenTest, ChoiceOnceShownStaysWhenTheProgressFalls) {
  Form0& form = Open("5");
  MoveOnto(form.pic_load[0]);
  WhenModal<Form4>([](Form4* select) {
    StoreProgress("");
    QTest::mouseClick(select->Command1[5], Qt::LeftButton);
  });
  QTest::mouseClick(form.pic_load[0], Qt::LeftButton);
  EXPECT_EQ(Game().CurChapter, 0);
  ExpectShown(Shown(form, 0), {true, true, true, true, true});
}

using TitleScreenDeathTest = TitleScreenTest;

// EXPECT_EXIT runs each click in a child process, so the form here survives the first exit and can
// be clicked again, with its highlight still lit.
TEST_F(TitleScreenDeathTest, EndLeavesAtOnceWritingNothing) {
  Form0& form = Open("3");
  const QByteArray before = SettingsFileContents();
  MoveOnto(form.pic_end[0]);
  ASSERT_TRUE(form.pic_end[1]->isVisible());
  EXPECT_EXIT(QTest::mouseClick(form.pic_end[1], Qt::LeftButton), ::testing::ExitedWithCode(0), "");
  EXPECT_EXIT(QTest::mouseClick(form.pic_end[0], Qt::LeftButton), ::testing::ExitedWithCode(0), "");
  // The file on disk is shared with the child processes, so anything they wrote while ending would
  // show here.
  EXPECT_EQ(SettingsFileContents(), before);
}

// Unlike the chapter select and profile screens, which ignore it, the title answers a close
// request by ending the program with code 0.
TEST_F(TitleScreenDeathTest, CloseRequestFromTheWindowManagerEndsTheProgram) {
  Form0& form = Open("");
  EXPECT_EXIT(form.close(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
