// The pictures only the settings dialog and the profile show lie in a segment of the
// program of their own: the system maps a program's file in large pieces, as much as lies
// in one segment, so among the title's pictures they would be mapped, and counted, from the
// title's first look at its own. A program of its own, so that no other test has read them.
#include <gtest/gtest.h>

#include <unistd.h>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <cstdint>

#include "Assets.h"
#include "StoredPicture.h"

// rcc's binary form of the dialogs' pictures, compiled into the program.
extern const unsigned char kDialogsResource[];

namespace {

constexpr const char* kTitlePictures[] = {
    ":/title.gif",  ":/new0.gif",  ":/new1.gif",  ":/load0.gif", ":/load1.gif",
    ":/end0.gif",   ":/end1.gif",  ":/info0.gif", ":/info1.gif", ":/about0.gif",
    ":/about1.gif", ":/app16.bmp", ":/app32.bmp", ":/huki.bmp",  ":/button.gif"};

// The whole pages the dialogs' bytes fill: the first and the last may hold other data.
std::pair<uintptr_t, uintptr_t> DialogsPages() {
  const auto page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
  const auto from = reinterpret_cast<uintptr_t>(kDialogsResource);
  const auto to = from + uintptr_t(QFileInfo(QStringLiteral(MF_DIALOGS_RCC)).size());
  return {(from + page - 1) / page * page, to / page * page};
}

// How many of these pages are mapped into this process now.
int PagesMapped(std::pair<uintptr_t, uintptr_t> pages) {
  const auto page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
  QFile pagemap(QStringLiteral("/proc/self/pagemap"));
  EXPECT_TRUE(pagemap.open(QIODevice::ReadOnly));
  pagemap.seek(qint64(pages.first / page * sizeof(uint64_t)));
  const QByteArray entries =
      pagemap.read(qint64((pages.second - pages.first) / page * sizeof(uint64_t)));
  int mapped = 0;
  for (qsizetype i = 0; i + 8 <= entries.size(); i += 8) {
    uint64_t entry = 0;
    memcpy(&entry, entries.constData() + i, sizeof entry);
    if (entry >> 63) ++mapped;
  }
  return mapped;
}

}  // namespace

TEST(DialogAssetsPages, AreNotMappedUntilADialogReadsThem) {
  const auto dialogs = DialogsPages();
  ASSERT_GT(dialogs.second, dialogs.first + 16 * 4096) << "the dialogs' pictures, whole";
  for (const char* title : kTitlePictures) {
    EXPECT_FALSE(ReadStoredImage(QString::fromLatin1(title)).isNull()) << title;
  }
  EXPECT_EQ(PagesMapped(dialogs), 0) << "after reading every picture the title shows";

  InitDialogAssets();
  EXPECT_FALSE(ReadStoredImage(QStringLiteral(":/settings.gif")).isNull());
  EXPECT_GT(PagesMapped(dialogs), 0) << "the settings dialog's picture read";
}
