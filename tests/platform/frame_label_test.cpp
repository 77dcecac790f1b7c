// A label that is only a frame: any part of it painted, at the window's scales, shows every
// pixel a QLabel set up the same way shows there.
#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QWidget>

#include "FrameLabel.h"
#include "WindowScale.h"

namespace {

// Set up as the game window's message frame: a plain one-pixel box, black on white.
void SetUpAsTheMessageFrame(QLabel& label) {
  label.setGeometry(0, 0, 604, 121);
  label.setFrameStyle(QFrame::Box | QFrame::Plain);
  label.setLineWidth(1);
  QPalette palette = label.palette();
  palette.setColor(QPalette::WindowText, Qt::black);
  palette.setColor(QPalette::Window, Qt::white);
  label.setPalette(palette);
  label.setAutoFillBackground(true);
}

// What painting only part of the label gives, over red where nothing is painted.
QImage Painted(QWidget& label, const QRect& part) {
  QImage image(label.size(), QImage::Format_RGB32);
  image.fill(Qt::red);
  label.render(&image, QPoint(), QRegion(part));
  return image;
}

TEST(FrameLabel, PaintsEveryPartAsALabelPaintsIt) {
  for (const qreal scale : {1.0, 2.0}) {
    QWidget plainWindow, frameWindow;
    auto* plain = new QLabel(&plainWindow);
    auto* frame = new FrameLabel(&frameWindow);
    SetUpAsTheMessageFrame(*plain);
    SetUpAsTheMessageFrame(*frame);
    ScaleWindow(&plainWindow, scale, QPoint(), true);
    ScaleWindow(&frameWindow, scale, QPoint(), true);
    ASSERT_EQ(frame->size(), plain->size());
    const QSize size = plain->size();
    // Within the edge (the advance marker's place), on each edge and its corner, across
    // one, and the whole.
    const QRect parts[] = {
        QRect(QPointF(580 * scale, 100 * scale).toPoint(), QSize(17, 16) * scale),
        QRect(1, 1, 30, 20),
        QRect(0, 40, 20, 20),
        QRect(size.width() - 20, 40, 20, 20),
        QRect(200, size.height() - 10, 20, 10),
        QRect(size.width() - 5, size.height() - 5, 5, 5),
        QRect(300, -5, 40, 10),
        QRect(QPoint(0, 0), size),
    };
    for (const QRect& part : parts) {
      EXPECT_EQ(Painted(*frame, part), Painted(*plain, part))
          << "at scale " << scale << ", the part " << part.x() << "," << part.y() << " "
          << part.width() << "x" << part.height();
    }
  }
}

TEST(FrameLabel, ACaptionIsPaintedAsALabelPaintsIt) {
  QLabel plain;
  FrameLabel frame, empty;
  for (QLabel* label : {&plain, static_cast<QLabel*>(&frame), static_cast<QLabel*>(&empty)}) {
    SetUpAsTheMessageFrame(*label);
  }
  plain.setText(QStringLiteral("枠"));
  frame.setText(QStringLiteral("枠"));
  const QRect inside(1, 1, 100, 100);
  EXPECT_EQ(Painted(frame, inside), Painted(plain, inside));
  EXPECT_NE(Painted(frame, inside), Painted(empty, inside)) << "the caption is drawn";
}

}  // namespace
