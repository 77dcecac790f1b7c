#include <gtest/gtest.h>

#include <QImage>

#include "Cp932.h"
#include "StoryChecker.h"
#include "TestSupport.h"

namespace {

void WritePicture(const FixtureDir& dir, const QString& name, int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(qRgb(10, 20, 30));
  dir.Write(QStringLiteral("img/") + name, {});
  ASSERT_TRUE(image.save(dir.Path(QStringLiteral("img/") + name), "BMP"));
}

// A story whose chapter 1 holds one fault of each kind, each on a line of its own.
class BrokenStory : public ::testing::Test {
 protected:
  void SetUp() override {
    WritePicture(dir, "back01", 600, 400);
    WritePicture(dir, "qa01", 200, 400);
    dir.Write("img/back02", "not a picture");
    dir.Write("snd/bell", "RIFF");
    const QString fine = QStringLiteral("D\r\n0,2\r\nE\r\n3,01\r\n8,1,＠,よし\r\n");
    for (const char* chapter : {"dat/c00", "dat/c02", "dat/c03", "dat/c04", "dat/c05"}) {
      dir.Write(chapter, ToCp932(QStringLiteral("C\r\n") + fine));
    }
    dir.Write("dat/c01",
              ToCp932(QStringLiteral("3,01\r\n"                     // 1 fine
                                     "8\r\n"                        // 2 too short
                                     "3,abc\r\n"                    // 3 no number
                                     "0,33\r\n"                     // 4 pause too long
                                     "3,07\r\n"                     // 5 missing picture
                                     "3,02\r\n"                     // 6 no picture
                                     "B,1,,2\r\n"                   // 7 empty roster item
                                     "1,nosuch\r\n"                 // 8 missing sound
                                     "2,bell\r\n"                   // 9 fine
                                     "B,1\r\n"                      // 10 fine
                                     "6,1\r\n"                      // 11 fine
                                     "7,5\r\n"                      // 12 not in the roster
                                     "8,1,名前,%1\r\n"              // 13 line too long
                                     "8,1,名前,一,二,三,四,五\r\n"  // 14 too many lines
                                     "B,%2\r\n"                     // 15 22 items
                                     )
                          .arg(QString(36, QChar(u'あ')),
                               QStringLiteral("1,").repeated(21) + QStringLiteral("1"))));
  }

  FixtureDir dir;
};

TEST_F(BrokenStory, EveryFaultIsReportedWithItsFileAndLine) {
  const QList<StoryFault> faults = CheckStory(dir.Path());
  QMap<int, QString> byLine;
  for (const StoryFault& fault : faults) {
    EXPECT_EQ(fault.file, QStringLiteral("dat/c01")) << fault.ToString().toStdString();
    byLine[fault.line] += fault.problem + u' ';
  }
  const std::pair<int, const char*> expected[] = {
      {2, "error 5"},        {3, "error 13"}, {4, "error 6"},       {5, "error 53"},
      {6, "error 481"},      {7, "error 13"}, {8, "missing sound"}, {12, "not in the roster"},
      {13, "36 characters"}, {14, "5 lines"}, {15, "error 9"},
  };
  for (const auto& [line, problem] : expected) {
    EXPECT_TRUE(byLine.value(line).contains(QString::fromLatin1(problem)))
        << "line " << line << ": " << byLine.value(line).toStdString();
  }
  for (int fine : {1, 9, 10, 11}) EXPECT_FALSE(byLine.contains(fine)) << "line " << fine;
  EXPECT_EQ(byLine.size(), static_cast<int>(std::size(expected)));
}

TEST_F(BrokenStory, AMissingChapterAndANameUsedTooEarly) {
  QFile::remove(dir.Path("dat/c05"));
  dir.Write("dat/c00", ToCp932(QStringLiteral("8,1,＠,早すぎる\r\nC\r\n8,1,＠,よし\r\n")));
  const QList<StoryFault> faults = CheckStory(dir.Path());
  QStringList shown;
  for (const StoryFault& fault : faults) shown << fault.ToString();
  const QString all = shown.join(u'\n');
  EXPECT_TRUE(all.contains(QStringLiteral("dat/c00:1: \"＠\" before the name")))
      << all.toStdString();
  EXPECT_TRUE(all.contains(QStringLiteral("dat/c05: "))) << all.toStdString();
  EXPECT_FALSE(all.contains(QStringLiteral("dat/c00:3"))) << all.toStdString();
}

}  // namespace
