// The name entry dialog, opened as the chapter script opens it and driven from the
// keyboard and the OK button: which name it takes, and that the store holds it at once.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "DialogTestSupport.h"
#include "Form3.h"
#include "GameState.h"
#include "Settings.h"
#include "TestSupport.h"

namespace {

const QString kDefaultName = QStringLiteral("エルネオ");

class NameDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearSettingsStore();
    ResetSettings();
    Game().CharaName = QStringLiteral("before");
  }

  void TearDown() override {
    if (dialog_) dialog_->Unload();
    DeleteUnloadedWindows();
  }

  // Filled in as the script's name command fills it in, and on screen.
  Form3* Open() {
    dialog_ = new Form3;
    dialog_->Label4->setText(QStringLiteral("彼の名前を入力してください"));
    dialog_->Text1->setText(kDefaultName);
    dialog_->Load();
    ShowOnScreen(dialog_);
    dialog_->activateWindow();
    return dialog_;
  }

  QPointer<Form3> dialog_;
};

struct EntryCase {
  const char* name;
  QString typed;  // typed over the selected default; null leaves the default as it is
  QString taken;
};

void PrintTo(const EntryCase& row, std::ostream* out) {
  *out << row.name;
}

class NameEntryTest : public NameDialogTest, public ::testing::WithParamInterface<EntryCase> {};

TEST_P(NameEntryTest, OkTakesTheEntryOrTheDefaultForABlankOne) {
  const EntryCase row = GetParam();
  Form3* dialog = Open();
  if (!row.typed.isNull()) {
    // Typing replaces the selected default name; an empty entry deletes it.
    if (row.typed.isEmpty()) QTest::keyClick(dialog->Text1, Qt::Key_Delete);
    TypeText(dialog->Text1, row.typed);
  }
  ASSERT_EQ(dialog->Text1->text(), row.typed.isNull() ? kDefaultName : row.typed);
  QTest::mouseClick(dialog->Command2, Qt::LeftButton);

  EXPECT_EQ(Game().CharaName, row.taken);
  EXPECT_EQ(StoredValue(QStringLiteral("Chara_nm")), row.taken);
  DeleteUnloadedWindows();
  EXPECT_TRUE(dialog_.isNull()) << "OK closes the dialog";
}

INSTANTIATE_TEST_SUITE_P(
    Entries, NameEntryTest,
    ::testing::Values(EntryCase{"Unchanged", QString(), kDefaultName},
                      EntryCase{"Empty", QStringLiteral(""), kDefaultName},
                      EntryCase{"Spaces", QStringLiteral("   "), kDefaultName},
                      EntryCase{"FullWidthSpaces", QStringLiteral("\u3000\u3000"), kDefaultName},
                      EntryCase{"MixedSpaces", QStringLiteral(" \u3000 "), kDefaultName},
                      EntryCase{"SpacesAround", QStringLiteral(" 名前 "), QStringLiteral(" 名前 ")},
                      EntryCase{"FullWidthSpaceAround", QStringLiteral("\u3000ミナト"),
                                QStringLiteral("\u3000ミナト")},
                      EntryCase{"Plain", QStringLiteral("ミナト"), QStringLiteral("ミナト")}),
    [](const auto& test) { return std::string(test.param.name); });

// The store is written at OK, before anything else runs, and only the name is.
TEST_F(NameDialogTest, TheSettingsFileHoldsTheNameRightAfterOk) {
  Form3* dialog = Open();
  TypeText(dialog->Text1, QStringLiteral(" 名前 "));
  QByteArray fileAtOk;
  QObject::connect(dialog, &Form::Unloaded, [&] { fileAtOk = SettingsFileContents(); });
  QTest::mouseClick(dialog->Command2, Qt::LeftButton);

  EXPECT_TRUE(fileAtOk.contains("[setting]")) << fileAtOk.toStdString();
  EXPECT_TRUE(fileAtOk.contains(QStringLiteral("Chara_nm=\" 名前 \"").toUtf8()))
      << fileAtOk.toStdString();
  for (const char* other : {"Message_speed", "Message_type", "Message_timer", "Sound_use"}) {
    EXPECT_FALSE(fileAtOk.contains(other)) << other;
  }
}

TEST_F(NameDialogTest, EnterInTheNameBoxPressesOk) {
  for (const auto& [key, modifiers] :
       {std::pair{Qt::Key_Return, Qt::NoModifier}, std::pair{Qt::Key_Enter, Qt::KeypadModifier}}) {
    ClearSettingsStore();
    Form3* dialog = Open();
    TypeText(dialog->Text1, QStringLiteral("ミナト"));
    QTest::keyClick(dialog->Text1, key, modifiers);
    EXPECT_EQ(StoredLine("Chara_nm"), QStringLiteral("ミナト").toUtf8()) << key;
    EXPECT_TRUE(dialog->IsUnloaded()) << key;
    DeleteUnloadedWindows();
    EXPECT_TRUE(dialog_.isNull()) << key;
  }
}

// Shown modally, as the script shows it: the name box has the keyboard, with the whole
// default name selected, so that typing replaces it.
TEST_F(NameDialogTest, OpensWithTheNameBoxFocusedAndItsTextSelected) {
  auto* dialog = new Form3;
  dialog_ = dialog;
  dialog->Text1->setText(kDefaultName);
  dialog->SetPlacedByCaller();
  dialog->SetLeftTwips(600);
  dialog->SetTopTwips(900);
  // Only compared, never used: the dialog is gone once the modal show returns.
  const QLineEdit* box = dialog->Text1;
  QWidget* focused = nullptr;
  QString selected;
  QTimer::singleShot(100, dialog, [&] {
    focused = QApplication::focusWidget();
    selected = dialog->Text1->selectedText();
    TypeText(dialog->Text1, QStringLiteral("ミナト"));
    QTest::keyClick(dialog->Text1, Qt::Key_Return);
  });
  QTimer::singleShot(3000, dialog, [dialog] { dialog->Unload(); });
  dialog->ShowModal();

  EXPECT_EQ(focused, box);
  EXPECT_EQ(selected, kDefaultName);
  EXPECT_EQ(Game().CharaName, QStringLiteral("ミナト"));
}

TEST_F(NameDialogTest, IsABorderlessWhiteStripWithTheWholeFixedNameShown) {
  Form3* dialog = Open();
  EXPECT_EQ(dialog->size(), QSize(419, 49));
  EXPECT_TRUE(dialog->windowFlags().testFlag(Qt::FramelessWindowHint));
  EXPECT_EQ(dialog->windowFlags() & Qt::WindowType_Mask, Qt::Tool) << "not in the task bar";
  EXPECT_EQ(dialog->Label1->text(), QStringLiteral("ロシュフェ・"));
  const int needed = dialog->Label1->fontMetrics().horizontalAdvance(dialog->Label1->text());
  EXPECT_GE(dialog->Label1->width(), needed);
  EXPECT_LE(dialog->Label1->geometry().right(), dialog->Text1->x());
  const QImage strip = dialog->grab().toImage();
  EXPECT_EQ(strip.pixel(dialog->width() - 2, dialog->height() - 2), qRgb(255, 255, 255));
}

}  // namespace
