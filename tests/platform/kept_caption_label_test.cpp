// The speaker label keeps its captions laid out: painted, it shows every pixel a QLabel set
// up the same way shows, at the display's every resolution.
#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <set>

#include "Application.h"
#include "KeptCaptionLabel.h"
#include "TestSupport.h"

namespace {

// The speakers of the shipped story, and names a player or an edited script may bring.
std::set<QString> Speakers() {
  std::set<QString> speakers = {QStringLiteral("エルネオ"),
                                QStringLiteral("A,B"),
                                QStringLiteral("Kai"),
                                QStringLiteral("ロシュフ・gj"),
                                QStringLiteral("あいうえおかきくけこさしすせそたちつ"),
                                QStringLiteral("  間 "),
                                QStringLiteral("a\tb")};
  for (const QStringList& parts : StoryMessages(QStringLiteral(MF_STORY_DIR))) {
    if (parts.size() > 2) speakers.insert(parts[2]);
  }
  return speakers;
}

// A label as the game window sets up its speaker label.
template <typename Label>
void SetUpAsTheSpeaker(Label& label) {
  label.setGeometry(0, 0, 169, 25);
  label.setFont(DesignFont(QStringLiteral("ＭＳ Ｐゴシック"), 14.25, true));
  label.setAlignment(Qt::AlignLeft | Qt::AlignTop);
  QPalette palette = label.palette();
  palette.setColor(QPalette::WindowText, Qt::black);
  palette.setColor(QPalette::Window, Qt::white);
  label.setPalette(palette);
  label.setAutoFillBackground(true);
}

QImage Painted(QWidget& label, qreal ratio) {
  QImage image((QSizeF(label.size()) * ratio).toSize(), QImage::Format_RGB32);
  image.setDevicePixelRatio(ratio);
  image.fill(Qt::red);
  label.render(&image);
  return image;
}

TEST(KeptCaptionLabel, ShowsEveryCaptionAsALabelShowsIt) {
  QLabel plain;
  plain.setTextFormat(Qt::PlainText);
  KeptCaptionLabel kept;
  SetUpAsTheSpeaker(plain);
  SetUpAsTheSpeaker(kept);
  const std::set<QString> speakers = Speakers();
  ASSERT_GT(speakers.size(), 8u);
  // Twice over, so that captions laid out before are painted too.
  for (int round = 0; round < 2; ++round) {
    for (const qreal ratio : {1.0, 1.5, 2.0}) {
      for (const QString& speaker : speakers) {
        plain.setText(speaker);
        kept.setText(speaker);
        ASSERT_EQ(Painted(kept, ratio), Painted(plain, ratio))
            << speaker.toStdString() << " at " << ratio;
      }
    }
  }
}

// The "next" mark as the game window sets it up: centred between top and bottom (a label's
// own alignment), in a box fitted to it or taller by an odd or even number of pixels, drawn
// over whatever lies beneath; and the speakers so too.
TEST(KeptCaptionLabel, ShowsACaptionCentredBetweenTopAndBottomAsALabelShowsIt) {
  QLabel plain;
  plain.setTextFormat(Qt::PlainText);
  KeptCaptionLabel kept;
  std::set<QString> captions = Speakers();
  captions.insert(QStringLiteral("▼"));
  for (const QString& caption : captions) {
    for (QLabel* label : {&plain, static_cast<QLabel*>(&kept)}) {
      label->setFont(DesignFont(QStringLiteral("ＭＳ Ｐゴシック"), 12, true));
      QPalette palette = label->palette();
      palette.setColor(QPalette::WindowText, QColor(33, 94, 218));
      label->setPalette(palette);
      label->setText(caption);
      label->adjustSize();
    }
    ASSERT_EQ(kept.alignment(), Qt::AlignLeft | Qt::AlignVCenter);
    const QSize fitted = plain.size();
    for (const int taller : {0, 1, 2, 9}) {
      plain.resize(fitted + QSize(0, taller));
      kept.resize(fitted + QSize(0, taller));
      for (const qreal ratio : {1.0, 1.5, 2.0}) {
        ASSERT_EQ(Painted(kept, ratio), Painted(plain, ratio))
            << caption.toStdString() << " " << taller << " pixels taller at " << ratio;
      }
    }
  }
}

// With no caption it shows what a label shows: nothing over its ground, or none, or its
// picture, or its frame.
TEST(KeptCaptionLabel, WithNoCaptionShowsWhatALabelShows) {
  QPixmap balloon(24, 20);
  balloon.fill(Qt::blue);
  const struct {
    const char* setUp;
    bool ground;
    bool picture;
    QFrame::Shape frame;
    Qt::TextInteractionFlags interaction;
  } cases[] = {{"its ground", true, false, QFrame::NoFrame, Qt::NoTextInteraction},
               {"no ground", false, false, QFrame::NoFrame, Qt::NoTextInteraction},
               {"a picture", false, true, QFrame::NoFrame, Qt::NoTextInteraction},
               {"a picture on its ground", true, true, QFrame::NoFrame, Qt::NoTextInteraction},
               {"a frame", true, false, QFrame::Box, Qt::NoTextInteraction},
               {"a selectable caption", true, false, QFrame::NoFrame, Qt::TextSelectableByMouse}};
  for (const auto& c : cases) {
    QLabel plain;
    KeptCaptionLabel kept;
    for (QLabel* label : {&plain, static_cast<QLabel*>(&kept)}) {
      SetUpAsTheSpeaker(*label);
      label->setAutoFillBackground(c.ground);
      label->setFrameShape(c.frame);
      label->setTextInteractionFlags(c.interaction);
      label->setText(QStringLiteral("エルネオ"));
      if (c.picture) {
        label->setPixmap(balloon);
      } else {
        label->setText(QString());
      }
    }
    for (const qreal ratio : {1.0, 2.0}) {
      EXPECT_EQ(Painted(kept, ratio), Painted(plain, ratio)) << c.setUp << " at " << ratio;
    }
  }
}

// Set up otherwise than at its top left with no frame, it is a label like any other.
TEST(KeptCaptionLabel, SetUpOtherwiseIsPaintedAsALabel) {
  QLabel plain;
  plain.setTextFormat(Qt::PlainText);
  KeptCaptionLabel kept;
  for (QLabel* label : {&plain, static_cast<QLabel*>(&kept)}) {
    SetUpAsTheSpeaker(*label);
    label->setAlignment(Qt::AlignCenter);
    label->setFrameStyle(QFrame::Box | QFrame::Plain);
    label->setText(QStringLiteral("ロシュフ"));
  }
  EXPECT_EQ(Painted(kept, 1), Painted(plain, 1));
}

}  // namespace
