// The sequential text file that chapter scripts are read through: lines of code page 932
// ended by CR LF, LF or CR, the end-of-file test before every read, and the errors of a
// missing file and of reading past the end.
#include <gtest/gtest.h>

#include <QFile>
#include <QStringList>
#include <functional>

#include "DataFile.h"
#include "RuntimeError.h"
#include "TestSupport.h"
#include "TextFile.h"

namespace {

// Reads file to its end as a script reader does, testing AtEnd before every read and
// checking the line numbers on the way.
QStringList ReadAll(TextFile& file) {
  QStringList lines;
  while (!file.AtEnd()) {
    lines << file.ReadLine();
    EXPECT_EQ(file.LineNumber(), lines.size());
  }
  return lines;
}

struct LineCase {
  const char* name;
  QByteArray bytes;
  QStringList lines;
};

const QString kSophia = QStringLiteral("ソフィア");
// "ソフィア" in code page 932; its first byte pair ends in 0x5C.
const QByteArray kSophiaCp932("\x83\x5C\x83\x74\x83\x42\x83\x41");
const QString kTable = QStringLiteral("表");
const QByteArray kTableCp932("\x95\x5C");

const LineCase kLineCases[] = {
    {"CR LF", "a\r\nb\r\n", {"a", "b"}},
    {"LF", "a\nb\n", {"a", "b"}},
    {"CR", "a\rb\r", {"a", "b"}},
    {"no line end at the end", "a\r\nb", {"a", "b"}},
    {"mixed", "a\r\nb\nc\rd", {"a", "b", "c", "d"}},
    {"LF then CR is two line ends", "a\n\rb", {"a", "", "b"}},
    {"empty lines CR LF", "a\r\n\r\nb\r\n", {"a", "", "b"}},
    {"empty lines LF", "a\n\nb", {"a", "", "b"}},
    {"empty lines CR", "a\r\rb", {"a", "", "b"}},
    {"empty file", "", {}},
    {"one line end", "\r\n", {""}},
    {"two LF", "\n\n", {"", ""}},
    {"blanks are kept", " x \t\r\n", {" x \t"}},
    {"code page 932",
     kSophiaCp932 + "," + kTableCp932 + "\r\n" + kTableCp932 + "\\\n",
     {kSophia + "," + kTable, kTable + "\\"}},
    {"0x5C before a line end", kTableCp932 + "\r" + kSophiaCp932, {kTable, kSophia}},
};

TEST(TextFile, SplitsLinesAtEveryKindOfLineEnd) {
  FixtureDir dir;
  for (const LineCase& c : kLineCases) {
    SCOPED_TRACE(c.name);
    dir.Write("script", c.bytes);
    TextFile file;
    file.Open(dir.Path("script"));
    EXPECT_TRUE(file.IsOpen());
    EXPECT_EQ(file.LineNumber(), 0);
    EXPECT_EQ(ReadAll(file), c.lines);
    EXPECT_TRUE(file.AtEnd());
    file.Close();
  }
}

TEST(TextFile, ReadingPastTheEndIsError62) {
  FixtureDir dir;
  dir.Write("script", "only\r\n");
  TextFile file;
  file.Open(dir.Path("script"));
  EXPECT_EQ(file.ReadLine(), "only");
  EXPECT_TRUE(file.AtEnd());
  EXPECT_EQ(ErrorNumberOf([&] { file.ReadLine(); }), RuntimeError::kPastEnd);
}

TEST(TextFile, MissingFileOrFolderIsError53) {
  FixtureDir dir;
  dir.Write("folder/inside", "x");
  for (const QString& path : {dir.Path("missing"), dir.Path("folder"), QString()}) {
    SCOPED_TRACE(path.toStdString());
    TextFile file;
    EXPECT_EQ(ErrorNumberOf([&] { file.Open(path); }), RuntimeError::kFileNotFound);
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(ErrorNumberOf([&] { file.AtEnd(); }), RuntimeError::kBadFileNumber);
  }
}

// Special files are never read: a FIFO would hold the window for good, /dev/zero would
// read until memory runs out.
TEST(TextFile, AnythingButARegularFileOfAScriptsSizeIsError53) {
  FixtureDir dir;
  for (const SpecialFile& special : MakeSpecialFiles(dir, kMostScriptBytes + 1)) {
    SCOPED_TRACE(special.what);
    TextFile file;
    EXPECT_EQ(ErrorNumberOf([&] { file.Open(special.path); }), RuntimeError::kFileNotFound);
    EXPECT_FALSE(file.IsOpen());
  }
  // A link to a regular file is read as the file.
  dir.Write("real", "line\n");
  ASSERT_TRUE(QFile::link(dir.Path("real"), dir.Path("link")));
  TextFile file;
  file.Open(dir.Path("link"));
  EXPECT_EQ(file.ReadLine(), "line");
}

TEST(TextFile, CloseIsHarmlessWhenNotOpen) {
  TextFile file;
  EXPECT_NO_THROW(file.Close());
  EXPECT_NO_THROW(file.Close());
  EXPECT_FALSE(file.IsOpen());

  FixtureDir dir;
  dir.Write("script", "a\r\n");
  file.Open(dir.Path("script"));
  file.Close();
  EXPECT_NO_THROW(file.Close());
  EXPECT_FALSE(file.IsOpen());
}

// A closed file is no file at its end: taking it for one would end a chapter and store
// progress. Neither asking for the end nor reading it answers anything.
TEST(TextFile, AskingOrReadingAClosedFileIsError52) {
  FixtureDir dir;
  dir.Write("script", "a\r\nb\r\n");
  TextFile never;
  TextFile closed;
  closed.Open(dir.Path("script"));
  EXPECT_EQ(closed.ReadLine(), "a");
  closed.Close();
  for (TextFile* file : {&never, &closed}) {
    EXPECT_EQ(ErrorNumberOf([&] { file->AtEnd(); }), RuntimeError::kBadFileNumber);
    EXPECT_EQ(ErrorNumberOf([&] { file->ReadLine(); }), RuntimeError::kBadFileNumber);
  }
}

TEST(TextFile, ReopeningStartsAgainFromTheFirstLine) {
  FixtureDir dir;
  dir.Write("c00", "one\r\ntwo\r\nthree\r\n");
  dir.Write("c01", "uno\ndos\n");
  TextFile file;
  file.Open(dir.Path("c00"));
  EXPECT_EQ(file.ReadLine(), "one");
  EXPECT_EQ(file.ReadLine(), "two");
  EXPECT_EQ(file.LineNumber(), 2);

  // Opening another file while one is open replaces it.
  file.Open(dir.Path("c01"));
  EXPECT_EQ(file.Path(), dir.Path("c01"));
  EXPECT_EQ(file.LineNumber(), 0);
  EXPECT_EQ(ReadAll(file), QStringList({"uno", "dos"}));

  file.Close();
  file.Open(dir.Path("c00"));
  EXPECT_EQ(ReadAll(file), QStringList({"one", "two", "three"}));

  // A failed open leaves no file open, not the previous one.
  file.Open(dir.Path("c01"));
  EXPECT_EQ(ErrorNumberOf([&] { file.Open(dir.Path("missing")); }), RuntimeError::kFileNotFound);
  EXPECT_FALSE(file.IsOpen());
}

// The whole file is read at open: changing it on disk while it is read tears no line.
TEST(TextFile, FileChangedWhileOpenReadsAsItWasAtOpen) {
  FixtureDir dir;
  dir.Write("script", "first\r\nsecond\r\n");
  TextFile file;
  file.Open(dir.Path("script"));
  EXPECT_EQ(file.ReadLine(), "first");
  dir.Write("script", "X");
  EXPECT_EQ(file.ReadLine(), "second");
  EXPECT_TRUE(file.AtEnd());
}

}  // namespace
