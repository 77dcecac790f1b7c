// The profile screen: its sixteen lines on the rules of the page, and CLOSE.
#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <algorithm>

#include "Application.h"
#include "Form5.h"
#include "TestSupport.h"
#include "TitleTestSupport.h"

namespace {

struct LinePlace {
  int left;
  int top;
  int width;
};

constexpr LinePlace kLinePlaces[Form5::kLineCount] = {
    {24, 48, 368},   {24, 64, 368},   {24, 96, 368},   {24, 112, 368},
    {176, 144, 208}, {176, 160, 208}, {176, 176, 208}, {200, 208, 192},
    {200, 224, 192}, {200, 240, 192}, {200, 256, 200}, {200, 272, 200},
    {200, 288, 200}, {208, 320, 199}, {208, 336, 200}, {216, 368, 168},
};

const QColor kInk(64, 64, 64);
// Pixels of the page at least this light are its paper and rules.
constexpr int kPaperGray = 160;

class ProfileScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    form_ = new Form5;
    form_->Load();
    form_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form_));
  }
  void TearDown() override { delete form_; }

  QPointer<Form5> form_;
};

TEST_F(ProfileScreenTest, WindowIsAPageWithABorderOutOfTheTaskBar) {
  EXPECT_EQ(form_->size(), QSize(400, 500));
  EXPECT_TRUE(AsksForBorderWithoutTitle(*form_));
  EXPECT_EQ(form_->windowFlags() & Qt::WindowType_Mask, Qt::Tool);
}

TEST_F(ProfileScreenTest, SixteenLinesSitOnTheirRulesAndFitThem) {
  for (int line = 0; line < Form5::kLineCount; ++line) {
    SCOPED_TRACE(line + 1);
    QLabel* label = form_->Label[line];
    const LinePlace& place = kLinePlaces[line];
    EXPECT_EQ(label->x(), place.left);
    EXPECT_EQ(label->y(), place.top);
    EXPECT_EQ(label->width(), place.width);
    EXPECT_LE(label->height(), 16) << "no line reaches the next rule";
    EXPECT_TRUE(label->isVisible());
    EXPECT_FALSE(label->text().trimmed().isEmpty());
    EXPECT_FALSE(label->text().contains(u'＠')) << "the page does not put the name in";
    EXPECT_FALSE(label->wordWrap());
    EXPECT_EQ(label->font().pixelSize(), 12);
    EXPECT_EQ(label->palette().color(QPalette::WindowText), kInk);
    EXPECT_LE(QFontMetrics(label->font()).horizontalAdvance(label->text()), place.width)
        << label->text().toStdString();
  }
}

TEST_F(ProfileScreenTest, LinesAreTheStorysOwn) {
  QFile file(QStringLiteral(MF_PROFILE_LINES));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
  QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  ASSERT_EQ(lines.size(), Form5::kLineCount);
  for (int line = 0; line < Form5::kLineCount; ++line) {
    EXPECT_EQ(form_->Label[line]->text(), lines[line]) << "line " << line + 1;
  }
}

TEST_F(ProfileScreenTest, LinesAreWrittenInTheirGreyOnThePage) {
  const QImage page = ResourcePicture(":/profile.gif");
  for (int line = 0; line < Form5::kLineCount; ++line) {
    SCOPED_TRACE(line + 1);
    QLabel* label = form_->Label[line];
    const QImage shown = Grabbed(label);
    // The ink: on the paper the darkest pixel of the line is the text colour, or all but
    // (a glyph's edges are blended with the page), and nothing is darker. The picture's
    // own dark strokes (the heading, the portrait) are left out.
    QColor darkest = Qt::white;
    int darker = 0;
    int pageChanged = 0;
    const int inkWidth = QFontMetrics(label->font()).horizontalAdvance(label->text());
    // The last lines run past the page's right edge, as designed; the window clips them.
    const int onPage = std::min(shown.width(), form_->width() - label->x());
    for (int y = 0; y < shown.height(); ++y) {
      for (int x = 0; x < onPage; ++x) {
        const QColor c(shown.pixel(x, y));
        const QRgb under =
            page.isNull() ? qRgb(255, 255, 255) : page.pixel(label->pos() + QPoint(x, y));
        if (qGray(under) < kPaperGray) continue;
        if (qGray(c.rgb()) < qGray(darkest.rgb())) darkest = c;
        darker += qGray(c.rgb()) < qGray(kInk.rgb()) - 8;
        // Beyond the end of the text the page shows through unchanged.
        if (!page.isNull() && x > inkWidth + 2) pageChanged += c.rgb() != under;
      }
    }
    EXPECT_NEAR(darkest.red(), kInk.red(), 16);
    EXPECT_NEAR(darkest.green(), kInk.green(), 16);
    EXPECT_NEAR(darkest.blue(), kInk.blue(), 16);
    EXPECT_EQ(darker, 0);
    EXPECT_EQ(pageChanged, 0);
  }
}

TEST_F(ProfileScreenTest, CloseButtonUnloadsTheScreen) {
  QPushButton* close = form_->Command1;
  EXPECT_EQ(close->text(), QStringLiteral("CLOSE"));
  EXPECT_EQ(close->geometry(), QRect(264, 464, 129, 25));
  EXPECT_EQ(close->font(), DesignFont(QStringLiteral("ＭＳ Ｐゴシック"), 12, true));
  delete form_;

  QPointer<Form5> profile = new Form5;
  bool wasUp = false;
  WhenModal<Form5>([&](Form5* shown) {
    wasUp = shown->isVisible();
    QTest::mouseClick(shown->Command1, Qt::LeftButton);
  });
  profile->ShowModal();  // returns once CLOSE has unloaded it
  EXPECT_TRUE(wasUp);
  ASSERT_TRUE(profile);
  EXPECT_TRUE(profile->IsUnloaded());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(profile) << "an unloaded screen is discarded";
}

TEST_F(ProfileScreenTest, CloseRequestFromTheWindowManagerIsIgnored) {
  form_->close();
  EXPECT_FALSE(form_->IsUnloaded());
  EXPECT_TRUE(form_->isVisible());
}

}  // namespace
