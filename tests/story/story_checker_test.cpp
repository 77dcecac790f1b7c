/*
 * Runs CheckStory on small stories written into a temporary folder, and MessageLayoutProblems on
 * single messages. The fixture writes the prologue c00 and five chapters, of which c01 carries the
 * faults; a test may overwrite or delete files before it calls CheckStory. Faults are gathered by
 * line number or as text and searched for a telling part of each problem. Where the lines with
 * faults are also counted, a fault reported on a line not foreseen fails the test too.
 */
#include <gtest/gtest.h>

#include <QImage>

#include "Cp932.h"
#include "MessageRules.h"
#include "StoryChecker.h"
#include "TestSupport.h"
#include "WavFile.h"

namespace {

void WritePicture(const FixtureDir& dir, const QString& name, int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(qRgb(10, 20, 30));
  // Writing an empty file first creates the img folder, which QImage::save would not do. The
  // format is named in the call below because the file names have no extension.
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
    // The prologue takes these lines after a C line, chapters c02 to c05 take them as they stand.
    // A fault reported in one of these files fails the first test.
    const QString fine = QStringLiteral("D\r\n0,2\r\nE\r\n3,01\r\n8,0,,よし\r\n");
    dir.Write("dat/c00", ToCp932(QStringLiteral("C\r\n") + fine));
    for (const char* chapter : {"dat/c02", "dat/c03", "dat/c04", "dat/c05"}) {
      dir.Write(chapter, ToCp932(fine));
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
    if (fault.file == QStringLiteral("story")) continue;  // what the story never uses
    EXPECT_EQ(fault.file, QStringLiteral("dat/c01")) << fault.ToString().toStdString();
    byLine[fault.line] += fault.problem + u' ';
  }
  const std::pair<int, const char*> expected[] = {
      {0, "chapter title"},      {2, "error 5"},        {3, "error 13"}, {4, "error 6"},
      {5, "error 53"},           {6, "error 481"},      {7, "error 13"}, {8, "missing sound"},
      {12, "not in the roster"}, {13, "36 characters"}, {14, "5 lines"}, {15, "error 9"},
  };
  for (const auto& [line, problem] : expected) {
    // value() gives an empty string for a line without faults and, unlike operator[], adds no
    // entry, so the size compared below stays that of the lines really reported.
    EXPECT_TRUE(byLine.value(line).contains(QString::fromLatin1(problem)))
        << "line " << line << ": " << byLine.value(line).toStdString();
  }
  for (int fine : {1, 9, 10, 11}) EXPECT_FALSE(byLine.contains(fine)) << "line " << fine;
  EXPECT_EQ(byLine.size(), static_cast<int>(std::size(expected)));
}

TEST_F(BrokenStory, AMissingChapterAndANameUsedTooEarly) {
  QFile::remove(dir.Path("dat/c05"));
  dir.Write("dat/c00", ToCp932(QStringLiteral("8,0,＠,早すぎる\r\nC\r\n8,0,＠,よし\r\n")));
  const QList<StoryFault> faults = CheckStory(dir.Path());
  QStringList shown;
  for (const StoryFault& fault : faults) shown << fault.ToString();
  const QString all = shown.join(u'\n');
  EXPECT_TRUE(all.contains(QStringLiteral("dat/c00:1: \"＠\" before the name")))
      << all.toStdString();
  EXPECT_TRUE(all.contains(QStringLiteral("dat/c05: "))) << all.toStdString();
  EXPECT_FALSE(all.contains(QStringLiteral("dat/c00:3"))) << all.toStdString();
}

// Lines that play without an error but would look or sound wrong, each checked against
// what stands on the stage and what came before it in the chapter.
TEST_F(BrokenStory, WhatTheStageAndTheMessagesBeforeMakeWrong) {
  WritePicture(dir, "cibent01", 600, 400);
  WritePicture(dir, "cibent02", 520, 340);
  WritePicture(dir, "back03", 600, 300);
  dir.Write("snd/steps", Wav({22050, 1, 16}, 900));
  dir.Write("dat/c01", ToCp932(QStringLiteral("D\r\nE\r\n3,01\r\nB,1\r\n"  // 1-4 fine
                                              "5,1\r\n"                    // 5 fine
                                              "8,2,＠,あ\r\n"              // 6 nobody there
                                              "8,0,＠,あ\r\n"              // 7 he stands there
                                              "9,1,＠,あ\r\n"              // 8 fine
                                              "8,1,＠,い\r\n"              // 9 over line 8
                                              "3,-1\r\n"                   // 10 fine
                                              "5,1\r\n"                    // 11 on black
                                              "4,-1\r\n"                   // 12 keyed on black
                                              "3,0\r\n4,00\r\n"            // 13-14 on white
                                              "0,0\r\n"                    // 15 no wait
                                              "1,\r\n"                     // 16 no name
                                              "C\r\n"                      // 17 not prologue
                                              "8,5,名前,あ\r\n"            // 18 no slot 5
                                              "x,1\r\n"                    // 19 not a command
                                              "3;01\r\n"                   // 20 separator
                                              "8,1,,あ\r\n"                // 21 narration
                                              "4,02\r\n"                   // 22 too small
                                              "3,03\r\n"                   // 23 too low
                                              "2,steps\r\n"                // 24 fine
                                              "1,steps\r\n"                // 25 cuts 24 off
                                              "2,steps\r\n0,1\r\n"         // 26-27 fine
                                              "1,steps\r\n"                // 28 after it
                                              "2,steps\r\n8,0,,あ\r\n"     // 29-30 fine
                                              "2,steps\r\n")));            // 31 after it
  QMap<int, QString> byLine;
  for (const StoryFault& fault : CheckStory(dir.Path())) {
    if (fault.file == QStringLiteral("dat/c01")) byLine[fault.line] += fault.problem + u' ';
  }
  const std::pair<int, const char*> expected[] = {
      {6, "slot 2, where nobody stands"},
      {7, "stands on the stage"},
      {9, "drawn over the \"9\" message of line 8"},
      {11, "without its background"},
      {12, "colour-keyed event picture on a plain stage"},
      {14, "4,00 on a plain stage"},
      {15, "does not wait"},
      {16, "sound name"},
      {17, "once, in the prologue"},
      {18, "balloon slot 5"},
      {19, "ignores this line"},
      {20, "separator is \";\""},
      {21, "narration with its balloon at slot 1"},
      {22, "img/cibent02 is 520 x 340"},
      {23, "img/back03 is 600 x 300"},
      {25, "cuts off snd/steps of line 24 after 0 of its 900 ms"},
  };
  for (const auto& [line, problem] : expected) {
    EXPECT_TRUE(byLine.value(line).contains(QString::fromUtf8(problem)))
        << "line " << line << ": " << byLine.value(line).toStdString();
  }
  // On a wrong count this shows all the problems found, since the loop above looks only at the
  // expected lines.
  EXPECT_EQ(byLine.size(), static_cast<int>(std::size(expected)))
      << QStringList(byLine.values()).join(u'|').toStdString();
}

TEST_F(BrokenStory, WhatTheStoryNeverUsesIsNamed) {
  // No script from SetUp has a line with command 4 or 5, so command 5 and the colour-keyed event
  // picture count as unused. Command 3 and a message with an empty name, which is narration, stand
  // in the prologue and must not be named.
  QStringList unused;
  for (const StoryFault& fault : CheckStory(dir.Path())) {
    if (fault.file == QStringLiteral("story")) unused << fault.problem;
  }
  EXPECT_TRUE(unused.contains(QStringLiteral("never used: command 5")))
      << unused.join(u'|').toStdString();
  EXPECT_TRUE(unused.contains(QStringLiteral("never used: event colour-keyed")));
  EXPECT_FALSE(unused.contains(QStringLiteral("never used: command 3")));
  EXPECT_FALSE(unused.contains(QStringLiteral("never used: narration")));
}

// A message's text against the message window, "＠" measured as the default name.
TEST(MessageLayout, EachFaultOfAMessageIsNamed) {
  // The messages start at the balloon digit, without the 8 or 9 before it. The two "＠" cases mark
  // the limit: "＠" counts as 4 characters, so 32 more make 36 and are reported, while 31 more make
  // 35 and pass. Likewise four lines pass and five do not.
  const std::pair<QString, const char*> cases[] = {
      {QStringLiteral("1,名前,あ,い,う,え"), ""},
      {QStringLiteral("1;名前,あ"), "separator after the balloon digit"},
      {QStringLiteral("1,「こんにちは」と言った,あ"), "looks like text"},
      {QStringLiteral("1,名前"), "message without text"},
      {QStringLiteral("1,名前,あ,,い"), "line 2 is empty"},
      {QStringLiteral("1,名前,あ,」い"), "line 2 starts with"},
      {QStringLiteral("1,名前,＠") + QString(32, QChar(u'あ')), "line 1 has 36 characters"},
      {QStringLiteral("1,名前,＠") + QString(31, QChar(u'あ')), ""},
      {QStringLiteral("1,名前,「あ"), "do not pair up"},
      {QStringLiteral("1,名前,一,二,三,四,五"), "5 lines"},
      {QStringLiteral("1,名前,蓋の裏にL・R"), "line 1 has half-width \"LR\""},
      {QStringLiteral("1,名前,あ,ｶﾅ 12"), "line 2 has half-width \"ｶﾅ 12\""},
      {QStringLiteral("1,名前,蓋の裏にＬ・Ｒ、１２"), ""},
  };
  for (const auto& [message, problem] : cases) {
    const QString found = MessageLayoutProblems(message).join(u'|');
    // An empty expectation needs its own branch: every string contains the empty one, so the check
    // below would pass whatever was found.
    if (*problem == '\0') {
      EXPECT_TRUE(found.isEmpty()) << message.toStdString() << ": " << found.toStdString();
    } else {
      EXPECT_TRUE(found.contains(QString::fromUtf8(problem)))
          << message.toStdString() << ": " << found.toStdString();
    }
  }
}

}  // namespace
