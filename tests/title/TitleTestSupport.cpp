#include "TitleTestSupport.h"

#include <gtest/gtest.h>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QFile>
#include <QPixmap>

#include "TestSupport.h"

namespace {
constexpr int kPollMs = 10;
constexpr int kGiveUpMs = 5000;
}  // namespace

void WriteStore(const QByteArray& text) {
  WriteSettingsFile(text);
  // The settings layer keeps the file's contents while its size and time stay the same,
  // and two stores of one size are written within a millisecond here: each gets a time
  // of its own, as files written by the player some time apart would.
  static int written = 0;
  QFile file(SettingsFilePath());
  if (file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly)) {
    file.setFileTime(QDateTime::currentDateTime().addSecs(++written),
                     QFileDevice::FileModificationTime);
  }
}

void StoreProgress(const QByteArray& chapterNo) {
  WriteStore(chapterNo.isEmpty() ? QByteArray() : "[setting]\nChapter_no=" + chapterNo + "\n");
}

void WhenModalIsUp(std::function<bool(QWidget*)> isWanted, std::function<void(QWidget*)> action) {
  auto* poll = new QTimer(qApp);
  const QDeadlineTimer deadline(kGiveUpMs);
  QObject::connect(poll, &QTimer::timeout, poll, [=] {
    QWidget* modal = QApplication::activeModalWidget();
    const bool found = modal && isWanted(modal);
    if (!found && !deadline.hasExpired()) return;
    poll->stop();
    poll->deleteLater();
    if (found) {
      action(modal);
    } else {
      ADD_FAILURE() << "the expected modal window did not open";
      if (modal) modal->hide();
    }
  });
  poll->start(kPollMs);
}

QImage Grabbed(QWidget* widget) {
  return widget->window()
      ->grab(QRect(widget->mapTo(widget->window(), QPoint(0, 0)), widget->size()))
      .toImage()
      .convertToFormat(QImage::Format_RGB32);
}

QImage ResourcePicture(const char* name) {
  return QImage(QString::fromLatin1(name)).convertToFormat(QImage::Format_RGB32);
}
