// The display settings dialog, driven through its controls: what it shows on opening,
// the speed preview and its timing, the explanations, the seconds, and what OK stores.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <vector>

#include "DialogTestSupport.h"
#include "Form2.h"
#include "GameState.h"
#include "Settings.h"
#include "TestSupport.h"

namespace {

constexpr int kFast = 0;
constexpr int kNormal = 1;
constexpr int kSlow = 2;
constexpr int kInstant = 3;
constexpr int kSlowStepMs = 150;  // the pause after each character of the slow preview
constexpr int kManual = 0;
constexpr int kAuto = 1;
constexpr int kOn = 0;
constexpr int kOff = 1;

const QString kSample = QStringLiteral("メッセージはこのように表示されます");
const QString kInstantText = QStringLiteral("メッセージを一度に全部表示します");
const QString kManualFirst = QStringLiteral("エンターまたはスペースキーの押下");
const QString kManualSecond =
    QStringLiteral("もしくはメッセージ右下に表示される▼をクリックして次のメッセージを表示します");

class SettingsDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearSettingsStore();
    ResetSettings();
  }

  void TearDown() override {
    if (dialog_) dialog_->Unload();
    DeleteUnloadedWindows();
  }

  // A dialog loaded from the game state as it stands, on screen but not modal, so that
  // the test's own clicks reach it.
  Form2* Open() {
    dialog_ = new Form2;
    dialog_->Load();
    ShowOnScreen(dialog_);
    return dialog_;
  }

  void ClickArrow(bool upper, int times) {
    const QScrollBar* bar = dialog_->VScroll1;
    const QPoint arrow(bar->width() / 2, upper ? bar->height() / 4 : bar->height() * 3 / 4);
    for (int i = 0; i < times; ++i) QTest::mouseClick(dialog_->VScroll1, Qt::LeftButton, {}, arrow);
  }

  QPointer<Form2> dialog_;
};

// The option that is selected in each group, -1 when none is.
int Selected(const auto& options) {
  int selected = -1;
  for (int i = 0; i < static_cast<int>(options.size()); ++i) {
    if (!options[i]->isChecked()) continue;
    if (selected != -1) return -2;  // two at once: the group is broken
    selected = i;
  }
  return selected;
}

TEST_F(SettingsDialogTest, OpensWithTheNewGameValuesAndAnEmptyBox) {
  Form2* dialog = Open();
  EXPECT_EQ(Selected(dialog->Option1), kNormal);
  EXPECT_EQ(dialog->Option1[kNormal]->text(), QStringLiteral("普通"));
  EXPECT_EQ(Selected(dialog->Option2), kManual);
  EXPECT_EQ(dialog->Option2[kManual]->text(), QStringLiteral("マニュアル"));
  EXPECT_EQ(dialog->lbl_Interval->text(), QStringLiteral("3"));
  EXPECT_EQ(dialog->VScroll1->value(), 3);
  EXPECT_EQ(Selected(dialog->Option3), kOn);
  EXPECT_EQ(dialog->Option3[kOn]->text(), QStringLiteral("ON"));
  EXPECT_EQ(dialog->Label4->text(), QString());
  EXPECT_EQ(dialog->size(), QSize(300, 300));
  EXPECT_TRUE(AsksForBorderWithoutTitle(*dialog));
}

TEST_F(SettingsDialogTest, GroupsAreIndependentAndKeepOneSelection) {
  Form2* dialog = Open();
  QTest::mouseClick(dialog->Option2[kAuto], Qt::LeftButton);
  QTest::mouseClick(dialog->Option3[kOff], Qt::LeftButton);
  QTest::mouseClick(dialog->Option3[kOff], Qt::LeftButton);
  EXPECT_EQ(Selected(dialog->Option1), kNormal);
  EXPECT_EQ(Selected(dialog->Option2), kAuto);
  EXPECT_EQ(Selected(dialog->Option3), kOff);
}

TEST_F(SettingsDialogTest, SecondsStopAtOneAndAtTen) {
  Open();
  ClickArrow(true, 1);
  EXPECT_EQ(dialog_->lbl_Interval->text(), QStringLiteral("2"));
  ClickArrow(true, 5);
  EXPECT_EQ(dialog_->lbl_Interval->text(), QStringLiteral("1"));
  ClickArrow(false, 1);
  EXPECT_EQ(dialog_->lbl_Interval->text(), QStringLiteral("2"));
  ClickArrow(false, 12);
  EXPECT_EQ(dialog_->lbl_Interval->text(), QStringLiteral("10"));
  QTest::mouseClick(dialog_->Command1, Qt::LeftButton);
  EXPECT_EQ(StoredLine("Message_timer"), QByteArray("10"));
}

struct PreviewCase {
  int loadedSpeed;
  int clicked;
  int stepMs;
};

void PrintTo(const PreviewCase& row, std::ostream* out) {
  *out << "loaded " << row.loadedSpeed << ", clicked " << row.clicked;
}

class SpeedPreviewTest : public SettingsDialogTest,
                         public ::testing::WithParamInterface<PreviewCase> {};

// Every character is its own step, at the pace of the speed; the fast row clicks the
// speed already selected, which previews it again.
TEST_P(SpeedPreviewTest, TypesTheSampleOneCharacterAtATime) {
  const PreviewCase row = GetParam();
  Game().MsgSpeed = static_cast<int16_t>(row.loadedSpeed);
  Form2* dialog = Open();
  std::vector<QString> seen;
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    const QString text = dialog->Label4->text();
    if (seen.empty() || seen.back() != text) seen.push_back(text);
  });
  watch.start(1);
  QElapsedTimer clock;
  clock.start();
  QTest::mouseClick(dialog->Option1[row.clicked], Qt::LeftButton);
  const qint64 elapsed = clock.elapsed();
  watch.stop();

  ASSERT_EQ(seen.size(), static_cast<size_t>(kSample.size()));
  for (size_t k = 0; k < seen.size(); ++k) EXPECT_EQ(seen[k], kSample.left(k + 1));
  EXPECT_EQ(dialog->Label4->text(), kSample);
  const qint64 least = kSample.size() * row.stepMs;
  EXPECT_GE(elapsed, least);
  EXPECT_LT(elapsed, least + 2000);
}

INSTANTIATE_TEST_SUITE_P(Speeds, SpeedPreviewTest,
                         ::testing::Values(PreviewCase{kFast, kFast, 50},
                                           PreviewCase{kNormal, kNormal, 100},
                                           PreviewCase{kNormal, kSlow, kSlowStepMs}));

TEST_F(SettingsDialogTest, InstantDuringASlowPreviewOnlyMovesTheSelection) {
  Form2* dialog = Open();
  QString boxAfterInstant;
  int selectedAfterInstant = -1;
  QTimer::singleShot(300, dialog, [&] {
    QTest::mouseClick(dialog->Option1[kInstant], Qt::LeftButton);
    boxAfterInstant = dialog->Label4->text();
    selectedAfterInstant = Selected(dialog->Option1);
  });
  QTest::mouseClick(dialog->Option1[kSlow], Qt::LeftButton);

  EXPECT_EQ(selectedAfterInstant, kInstant);
  EXPECT_TRUE(kSample.startsWith(boxAfterInstant) && !boxAfterInstant.isEmpty())
      << boxAfterInstant.toStdString();
  EXPECT_EQ(dialog->Label4->text(), kSample);
  QTest::mouseClick(dialog->Command1, Qt::LeftButton);
  EXPECT_EQ(StoredLine("Message_speed"), QByteArray("3"));
}

TEST_F(SettingsDialogTest, InstantAloneReplacesTheBoxAtOnce) {
  Form2* dialog = Open();
  PointAt(dialog->Option3[kOff]);
  ASSERT_EQ(dialog->Label4->text(), QStringLiteral("効果音を再生しません"));
  QElapsedTimer clock;
  clock.start();
  QTest::mouseClick(dialog->Option1[kInstant], Qt::LeftButton);
  EXPECT_LT(clock.elapsed(), 200) << "no typing: a fast preview would take 850 ms";
  EXPECT_EQ(dialog->Label4->text(), kInstantText);
}

TEST_F(SettingsDialogTest, PointingAtAnOptionExplainsIt) {
  Form2* dialog = Open();
  const struct {
    QRadioButton* option;
    QString text;
  } rows[] = {
      {dialog->Option2[kManual], kManualFirst + QStringLiteral("\r\n") + kManualSecond},
      {dialog->Option2[kAuto], QStringLiteral("指定秒数が経過すると次のメッセージを表示します")},
      {dialog->Option3[kOn], QStringLiteral("効果音を再生します")},
      {dialog->Option3[kOff], QStringLiteral("効果音を再生しません")},
  };
  for (const auto& row : rows) {
    PointAt(row.option);
    EXPECT_EQ(dialog->Label4->text(), row.text) << row.option->text().toStdString();
  }
}

// Rows of the box that hold ink, grouped into bands of touching rows.
struct InkBand {
  int top;
  int bottom;
  int right;  // the rightmost inked column
};

std::vector<InkBand> InkBands(const QImage& picture, QRgb paper) {
  std::vector<InkBand> bands;
  // The border is one pixel; the text lies inside it.
  for (int y = 1; y < picture.height() - 1; ++y) {
    int right = -1;
    for (int x = 1; x < picture.width() - 1; ++x) {
      if (picture.pixel(x, y) != paper) right = x;
    }
    if (right < 0) continue;
    if (!bands.empty() && bands.back().bottom == y - 1) {
      bands.back().bottom = y;
      bands.back().right = std::max(bands.back().right, right);
    } else {
      bands.push_back({y, y, right});
    }
  }
  return bands;
}

// The carriage return and line feed are one line break: the first part fills the first
// line alone, the second part starts right on the next line and wraps within the box.
TEST_F(SettingsDialogTest, ManualExplanationBreaksOnceAfterItsFirstPart) {
  Form2* dialog = Open();
  PointAt(dialog->Option2[kManual]);
  const QImage box = dialog->Label4->grab().toImage().convertToFormat(QImage::Format_RGB32);
  EXPECT_EQ(box.pixel(0, 0), qRgb(0, 0, 0)) << "the box has a single black border";
  const std::vector<InkBand> lines = InkBands(box, qRgb(255, 255, 255));
  ASSERT_GE(lines.size(), 3u);
  const int lineHeight = dialog->Label4->fontMetrics().lineSpacing();
  EXPECT_LT(lines[1].top - lines[0].top, lineHeight * 3 / 2) << "no empty line between";
  const int firstPartWidth = dialog->Label4->fontMetrics().horizontalAdvance(kManualFirst);
  EXPECT_LE(lines[0].right, firstPartWidth + 2);
  EXPECT_GT(lines[1].right, box.width() - 3 * dialog->Label4->font().pixelSize());
}

struct StoreCase {
  int16_t loadedSpeed;
  int mode;
  int upperArrows;
  int lowerArrows;
  int sound;
  const char* speed;
  const char* type;
  const char* timer;
  const char* soundUse;
};

void PrintTo(const StoreCase& row, std::ostream* out) {
  *out << row.speed << row.type << row.timer << row.soundUse;
}

class OkStoreTest : public SettingsDialogTest, public ::testing::WithParamInterface<StoreCase> {};

TEST_P(OkStoreTest, StoresWhatTheDialogShowsAndTheNameInMemory) {
  const StoreCase row = GetParam();
  Game().MsgSpeed = row.loadedSpeed;
  Game().CharaName = QStringLiteral("ミナト");
  WriteSettingsFile("[setting]\nChara_nm=old\nChapter_no=2\n");
  Form2* dialog = Open();
  QTest::mouseClick(dialog->Option2[row.mode], Qt::LeftButton);
  QTest::mouseClick(dialog->Option3[row.sound], Qt::LeftButton);
  ClickArrow(true, row.upperArrows);
  ClickArrow(false, row.lowerArrows);
  const QString shownSeconds = dialog->lbl_Interval->text();
  QTest::mouseClick(dialog->Command1, Qt::LeftButton);

  EXPECT_EQ(StoredLine("Message_speed"), QByteArray(row.speed));
  EXPECT_EQ(StoredLine("Message_type"), QByteArray(row.type));
  EXPECT_EQ(StoredLine("Message_timer"), QByteArray(row.timer));
  EXPECT_EQ(QString::fromLatin1(row.timer), shownSeconds);
  EXPECT_EQ(StoredLine("Sound_use"), QByteArray(row.soundUse));
  EXPECT_EQ(StoredValue(QStringLiteral("Chara_nm")), QStringLiteral("ミナト"));
  EXPECT_EQ(StoredLine("Chapter_no"), QByteArray("2"));
  EXPECT_EQ(Game().MsgSpeed, row.loadedSpeed);
  EXPECT_EQ(Game().MsgType, row.mode == kManual ? 0 : 1);
  EXPECT_EQ(Game().SoundUse, row.sound == kOn ? 1 : 0);
  DeleteUnloadedWindows();
  EXPECT_TRUE(dialog_.isNull()) << "OK closes the dialog";
}

INSTANTIATE_TEST_SUITE_P(Choices, OkStoreTest,
                         ::testing::Values(StoreCase{2, kAuto, 0, 4, kOff, "2", "1", "7", "0"},
                                           StoreCase{0, kManual, 2, 0, kOn, "0", "0", "1", "1"},
                                           StoreCase{3, kAuto, 0, 0, kOn, "3", "1", "3", "1"}));

// OK between two characters stores what is shown, closes the dialog and ends the
// preview there: the modal show returns before the pauses of the characters still to
// come could have passed, which a preview that typed on would have to wait out.
// Run under AddressSanitizer, it also shows that nothing of the closed dialog is touched.
TEST_F(SettingsDialogTest, OkDuringAPreviewClosesStoresAndStopsTheTyping) {
  auto* dialog = new Form2;
  QPointer<Form2> alive(dialog);
  QTimer::singleShot(0, dialog, [&] { QTest::mouseClick(dialog->Option1[kSlow], Qt::LeftButton); });
  // The preview lets events run between two characters: OK comes in the pause after the
  // second, however late the machine lets it come. Should nothing be typed, OK comes once
  // a whole preview's time has passed, so that the test fails rather than waits for ever.
  constexpr qsizetype kTypedAtOk = 2;
  QString boxAtOk;
  QElapsedTimer sinceOpen;
  QElapsedTimer sinceOk;
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    if (!alive) return;
    const bool typed = alive->Label4->text().size() >= kTypedAtOk;
    if (!typed && sinceOpen.elapsed() < kSample.size() * kSlowStepMs) return;
    watch.stop();
    boxAtOk = alive->Label4->text();
    QTest::mouseClick(alive->Option3[kOff], Qt::LeftButton);
    sinceOk.start();
    QTest::mouseClick(alive->Command1, Qt::LeftButton);
  });
  sinceOpen.start();
  watch.start(1);
  dialog->ShowModal();
  ASSERT_TRUE(sinceOk.isValid()) << "OK was never pressed";
  const qint64 afterOk = sinceOk.elapsed();
  EXPECT_EQ(boxAtOk, kSample.left(kTypedAtOk));
  EXPECT_LT(afterOk, (kSample.size() - kTypedAtOk) * kSlowStepMs)
      << "the preview typed on after OK";
  EXPECT_EQ(StoredLine("Message_speed"), QByteArray("2"));
  EXPECT_EQ(StoredLine("Sound_use"), QByteArray("0"));
  EXPECT_EQ(Game().MsgSpeed, 2);
  // Not a character more after OK, for as long as the closed dialog still exists.
  if (alive) {
    EXPECT_EQ(alive->Label4->text(), boxAtOk);
  }
  DeleteUnloadedWindows();
  EXPECT_TRUE(alive.isNull());
}

struct ClampCase {
  const char* stored;
  int speed;
  int mode;
  const char* seconds;
  int sound;
};

void PrintTo(const ClampCase& row, std::ostream* out) {
  *out << row.stored;
}

class OutOfRangeTest : public SettingsDialogTest,
                       public ::testing::WithParamInterface<ClampCase> {};

// A hand-edited store: each value is shown as the nearest one the dialog has, and OK
// writes back what is shown.
TEST_P(OutOfRangeTest, ShowsTheNearestValues) {
  const ClampCase row = GetParam();
  WriteSettingsFile(QByteArray("[setting]\n") + row.stored);
  LoadSettings();
  Form2* dialog = Open();
  EXPECT_EQ(Selected(dialog->Option1), row.speed);
  EXPECT_EQ(Selected(dialog->Option2), row.mode);
  EXPECT_EQ(dialog->lbl_Interval->text(), QString::fromLatin1(row.seconds));
  EXPECT_EQ(QString::number(dialog->VScroll1->value()), QString::fromLatin1(row.seconds));
  EXPECT_EQ(Selected(dialog->Option3), row.sound);
  EXPECT_EQ(dialog->Label4->text(), QString());
  QTest::mouseClick(dialog->Command1, Qt::LeftButton);
  EXPECT_EQ(StoredLine("Message_speed"), QByteArray::number(row.speed));
  EXPECT_EQ(StoredLine("Message_type"), QByteArray::number(row.mode));
  EXPECT_EQ(StoredLine("Message_timer"), QByteArray(row.seconds));
  EXPECT_EQ(StoredLine("Sound_use"), QByteArray(row.sound == kOn ? "1" : "0"));
}

INSTANTIATE_TEST_SUITE_P(
    HandEdited, OutOfRangeTest,
    ::testing::Values(ClampCase{"Message_speed=7\nMessage_type=-1\nMessage_timer=25\nSound_use=5\n",
                                kInstant, kManual, "10", kOn},
                      ClampCase{"Message_speed=-2\nMessage_type=4\nMessage_timer=0\nSound_use=0\n",
                                kFast, kAuto, "1", kOff},
                      ClampCase{
                          "Message_speed=2\nMessage_type=1\nMessage_timer=-300\nSound_use=-1\n",
                          kSlow, kAuto, "1", kOn}));

}  // namespace
