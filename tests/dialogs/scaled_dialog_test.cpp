// The settings dialog shown larger than its design, as it opens over a
// fullscreen game window: the option dots and the scroll bar's arrows grow with
// the rest of it and the arrows take their clicks where they are drawn; shown
// at a scale of 1 again, it looks as if it had never been scaled.
#include <gtest/gtest.h>

#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <functional>
#include <utility>
#include <vector>

#include "DialogTestSupport.h"
#include "Form2.h"
#include "Form3.h"
#include "GameState.h"
#include "Settings.h"
#include "TestSupport.h"
#include "WindowScale.h"

namespace {

// The option buttons' own background.
constexpr QRgb kOptionBack = qRgb(251, 248, 183);
// The scale of the dialog over a fullscreen game window on a 1024 x 768 screen,
// and on a desktop twice as fine.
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
    for (Form* dialog : dialogs_) dialog->Unload();
    DeleteUnloadedWindows();
  }

  Form2* Open(qreal scale) { return Opened(new Form2, scale); }

  template <typename Dialog>
  Dialog* Opened(Dialog* dialog, qreal scale) {
    dialogs_.push_back(dialog);
    dialog->Load();
    if (scale != 1) ScaleWindow(dialog, scale, QPoint(), true);
    ShowOnScreen(dialog);
    return dialog;
  }

  static QImage Seen(QWidget* dialog) { return dialog->grab().toImage(); }

  std::vector<Form*> dialogs_;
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

// An arrow is grey on the light grey of its button, where the scroll bar's
// edges take a tint of the yellow around them.
bool ArrowInk(QRgb pixel) {
  return qRed(pixel) == qGreen(pixel) && qGreen(pixel) == qBlue(pixel) && qRed(pixel) < 0xD0;
}

bool NotOptionBack(QRgb pixel) {
  return (pixel & 0xFFFFFF) != (kOptionBack & 0xFFFFFF);
}

// The round indicator at an option button's left: a square as high as the
// button.
QRect IndicatorArea(const QWidget* option) {
  const QPoint corner = option->mapTo(option->window(), QPoint());
  return QRect(corner, QSize(option->height(), option->height()));
}

QRect UpperArrowArea(const QScrollBar* bar) {
  const QPoint corner = bar->mapTo(bar->window(), QPoint());
  return QRect(corner, QSize(bar->width(), bar->height() / 2));
}

// What grows with the scale: the checked option's ring and dot, and the upper
// arrow.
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

// The widths of the first runs of one colour along row y of image from x on, towards
// the right (step 1) or the left (step -1).
std::vector<int> RunsAlong(const QImage& image, int x, int y, int width, int step) {
  constexpr size_t kRuns = 2;
  std::vector<int> runs;
  for (int i = 0; i < width && runs.size() <= kRuns; ++i) {
    if (i > 0 && image.pixel(x + i * step, y) == image.pixel(x + (i - 1) * step, y)) {
      ++runs.back();
    } else {
      runs.push_back(1);
    }
  }
  runs.resize(kRuns);
  return runs;
}

// The first runs from control's left edge (or its right one, where a focused box shows
// its cursor at the left) along the row through the middle of its design, in an image
// that shows control's window imageScale times finer than it is shown, the window being
// shown at windowScale.
enum class From { kLeft, kRight };
std::vector<int> MiddleRuns(const QImage& image, const QWidget* control, int imageScale,
                            int windowScale, From from = From::kLeft) {
  const int scale = imageScale * windowScale;
  const QPoint corner = control->mapTo(control->window(), QPoint()) * imageScale;
  const int width = control->width() * imageScale;
  const int designMiddle = control->height() / windowScale / 2;
  const int y = corner.y() + designMiddle * scale + scale / 2;
  return from == From::kLeft ? RunsAlong(image, corner.x(), y, width, 1)
                             : RunsAlong(image, corner.x() + width - 1, y, width, -1);
}

std::vector<int> Times(std::vector<int> widths, int scale) {
  for (int& width : widths) width *= scale;
  return widths;
}

// The window as Qt draws it on a display scale times finer.
QImage DrawnFiner(QWidget* window, int scale) {
  QImage finer(window->size() * scale, QImage::Format_RGB32);
  finer.setDevicePixelRatio(scale);
  window->render(&finer);
  return finer;
}

void ExpectGrown(const QRect& atOne, const QRect& scaled, qreal scale, const char* what) {
  SCOPED_TRACE(what);
  ASSERT_FALSE(atOne.isEmpty());
  // About the design's size times the scale: a piece that a style fits into a
  // small control at the design's size is not quite in proportion once it has
  // room.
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

// At a whole scale the controls are drawn as Qt draws them on a display that
// many times finer: their lines are as wide as there, not one pixel as the
// style draws them at the scaled size; the OK button's bevel, drawn by the
// dialog itself, has lines as wide as the scale; the scroll bar's arrows are
// the design's times the scale, not as large as their buttons allow.
TEST_F(ScaledDialogTest, AtAWholeScaleTheControlsLinesGrowWithTheScale) {
  for (const int scale : {2, 3, 4}) {
    SCOPED_TRACE(scale);
    // Each dialog is read as it opens, when it is the active window.
    Form2* design = Open(1);
    const QImage designFiner = DrawnFiner(design, scale);
    const QImage designSeen = Seen(design);
    const QRect designArrow = PiecesOf(design).arrow;
    Form2* scaled = Open(scale);
    const QImage seen = Seen(scaled);
    EXPECT_EQ(MiddleRuns(seen, scaled->VScroll1, 1, scale),
              MiddleRuns(designFiner, design->VScroll1, scale, 1))
        << "the scroll bar";
    EXPECT_EQ(MiddleRuns(seen, scaled->Command1, 1, scale),
              Times(MiddleRuns(designSeen, design->Command1, 1, 1), scale))
        << "the OK button's bevel";
    const QRect arrow = PiecesOf(scaled).arrow;
    EXPECT_NEAR(arrow.width(), designArrow.width() * scale, scale) << "the arrow's width";
    EXPECT_NEAR(arrow.height(), designArrow.height() * scale, scale) << "the arrow's height";

    Form3* designName = Opened(new Form3, 1);
    const QImage nameFiner = DrawnFiner(designName, scale);
    const QImage nameDesignSeen = Seen(designName);
    Form3* scaledName = Opened(new Form3, scale);
    const QImage nameSeen = Seen(scaledName);
    EXPECT_EQ(MiddleRuns(nameSeen, scaledName->Text1, 1, scale, From::kRight),
              MiddleRuns(nameFiner, designName->Text1, scale, 1, From::kRight))
        << "the name box";
    // The style keeps a button's face as a picture, enlarged pixel for pixel.
    EXPECT_EQ(MiddleRuns(nameSeen, scaledName->Command2, 1, scale),
              Times(MiddleRuns(nameDesignSeen, designName->Command2, 1, 1), scale))
        << "the name's OK button";
  }
}
