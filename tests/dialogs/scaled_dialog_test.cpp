// The settings dialog shown larger than its design, as it opens over a fullscreen game
// window: the option dots and the scroll bar's arrows grow with the rest of it and the
// arrows take their clicks where they are drawn; shown at a scale of 1 again, it looks as
// if it had never been scaled.
#include <gtest/gtest.h>

#include <QImage>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <functional>
#include <utility>
#include <vector>

#include "DialogTestSupport.h"
#include "Form2.h"
#include "GameState.h"
#include "Settings.h"
#include "TestSupport.h"
#include "WindowScale.h"

namespace {

// The option buttons' own background.
constexpr QRgb kOptionBack = qRgb(251, 248, 183);
// The scale of the dialog over a fullscreen game window on a 1024 x 768 screen, and on
// a desktop twice as fine.
constexpr qreal kFullScreenScale = 768.0 / 521.0;

struct Shown {
  QImage image;
  Form2* dialog;
};

class ScaledDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearSettingsStore();
    ResetSettings();
  }

  void TearDown() override {
    for (Form2* dialog : dialogs_) dialog->Unload();
    DeleteUnloadedWindows();
  }

  Form2* Open(qreal scale) {
    auto* dialog = new Form2;
    dialogs_.push_back(dialog);
    dialog->Load();
    if (scale != 1) ScaleWindow(dialog, scale, QPoint(), true);
    ShowOnScreen(dialog);
    return dialog;
  }

  static QImage Seen(QWidget* dialog) { return dialog->grab().toImage(); }

  std::vector<Form2*> dialogs_;
};

// The box of the pixels inside area that ink picks out.
QRect InkBox(const QImage& image, const QRect& area, const std::function<bool(QRgb)>& ink) {
  QRect box;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) {
      if (ink(image.pixel(x, y))) box |= QRect(x, y, 1, 1);
    }
  }
  return box;
}

bool Dark(QRgb pixel) {
  return qRed(pixel) + qGreen(pixel) + qBlue(pixel) < 3 * 120;
}

// An arrow is grey on the light grey of its button, where the scroll bar's edges take a
// tint of the yellow around them.
bool ArrowInk(QRgb pixel) {
  return qRed(pixel) == qGreen(pixel) && qGreen(pixel) == qBlue(pixel) && qRed(pixel) < 0xD0;
}

bool NotOptionBack(QRgb pixel) {
  return (pixel & 0xFFFFFF) != (kOptionBack & 0xFFFFFF);
}

// The round indicator at an option button's left: a square as high as the button.
QRect IndicatorArea(const QWidget* option) {
  const QPoint corner = option->mapTo(option->window(), QPoint());
  return QRect(corner, QSize(option->height(), option->height()));
}

QRect UpperArrowArea(const QScrollBar* bar) {
  const QPoint corner = bar->mapTo(bar->window(), QPoint());
  return QRect(corner, QSize(bar->width(), bar->height() / 2));
}

// What grows with the scale: the checked option's ring and dot, and the upper arrow.
struct Pieces {
  QRect ring;
  QRect dot;
  QRect arrow;
};

Pieces PiecesOf(Form2* dialog) {
  const QImage image = dialog->grab().toImage();
  QRadioButton* normal = dialog->Option1[1];
  return {InkBox(image, IndicatorArea(normal), NotOptionBack),
          InkBox(image, IndicatorArea(normal), Dark),
          InkBox(image, UpperArrowArea(dialog->VScroll1), ArrowInk)};
}

void ExpectGrown(const QRect& atOne, const QRect& scaled, qreal scale, const char* what) {
  SCOPED_TRACE(what);
  ASSERT_FALSE(atOne.isEmpty());
  // About the design's size times the scale: a piece that a style fits into a small
  // control at the design's size is not quite in proportion once it has room.
  for (const auto& [design, shown] :
       {std::pair{atOne.width(), scaled.width()}, std::pair{atOne.height(), scaled.height()}}) {
    EXPECT_GE(shown, 0.8 * scale * design);
    EXPECT_LE(shown, 2 * scale * design);
  }
}

}  // namespace

TEST_F(ScaledDialogTest, OptionDotsAndScrollArrowsGrowWithTheScale) {
  const Pieces atOne = PiecesOf(Open(1));
  for (const qreal scale : {kFullScreenScale, 2.0, 3.0}) {
    SCOPED_TRACE(scale);
    const Pieces scaled = PiecesOf(Open(scale));
    ExpectGrown(atOne.ring, scaled.ring, scale, "the option's ring");
    ExpectGrown(atOne.dot, scaled.dot, scale, "the option's dot");
    ExpectGrown(atOne.arrow, scaled.arrow, scale, "the scroll bar's upper arrow");
  }
}

TEST_F(ScaledDialogTest, TheArrowsTakeTheirClicksWhereTheyAreDrawn) {
  for (const qreal scale : {kFullScreenScale, 2.0}) {
    SCOPED_TRACE(scale);
    Form2* dialog = Open(scale);
    QScrollBar* bar = dialog->VScroll1;
    const QImage image = Seen(dialog);
    const QPoint corner = bar->mapTo(dialog, QPoint());
    const QRect upper = InkBox(image, UpperArrowArea(bar), ArrowInk).translated(-corner);
    const QRect lower =
        InkBox(image, UpperArrowArea(bar).translated(0, bar->height() - bar->height() / 2),
               ArrowInk)
            .translated(-corner);
    const int before = bar->value();
    QTest::mouseClick(bar, Qt::LeftButton, {}, lower.center());
    EXPECT_EQ(bar->value(), before + 1) << "the lower arrow";
    QTest::mouseClick(bar, Qt::LeftButton, {}, upper.center());
    QTest::mouseClick(bar, Qt::LeftButton, {}, upper.center());
    EXPECT_EQ(bar->value(), before - 1) << "the upper arrow";
  }
}

TEST_F(ScaledDialogTest, BackAtAScaleOfOneItLooksAsIfNeverScaled) {
  const QImage never = Seen(Open(1));
  Form2* dialog = Open(2);
  ScaleWindow(dialog, 1, QPoint(), true);
  QTest::qWait(0);
  const QImage again = Seen(dialog);
  ASSERT_EQ(again.size(), never.size());
  EXPECT_TRUE(again == never) << "the dialog at a scale of 1 differs from one never scaled";
}
