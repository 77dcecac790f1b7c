// A choice of the title holds its picture in its colour table and shows it as a label
// shows a picture. A program of its own: the smooth stretch runs on Qt's pool of threads,
// which the title's tests of ending the program at once would find still running.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPixmap>

#include "Form0.h"
#include "TitleTestSupport.h"

// Shown larger, a choice is stretched smoothly over its place as a label stretches its
// picture.
TEST(ChoicePicture, AStretchedChoiceLooksAsAStretchedLabel) {
  const QString path = QStringLiteral(":/load1.gif");
  ChoicePicture choice(path, nullptr);
  QLabel label;
  label.setPixmap(QPixmap(path));
  for (const QSize size : {QSize(94, 36), QSize(126, 48), QSize(63, 24)}) {
    for (QLabel* shown : {static_cast<QLabel*>(&choice), &label}) {
      shown->setScaledContents(true);
      shown->resize(size);
    }
    EXPECT_EQ(Grabbed(&choice), Grabbed(&label)) << size.width() << " x " << size.height();
  }
}
