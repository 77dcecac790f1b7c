// Where a program finds its story: beside itself in the build folder or a copy, in the
// shared data folder it was installed with otherwise.
#include <gtest/gtest.h>

#include <QDir>

#include "DataPaths.h"
#include "TestSupport.h"

namespace {

// Relative to the program's folder: from usr/lib/games/mf_noctil three steps up reach usr, giving
// usr/share/games/mf_noctil.
const QString kInstalled = QStringLiteral("../../../share/games/mf_noctil");

// One arrangement of folders and the story folder it should lead to; with no story in either
// place, the program's own folder is still the answer.
struct Layout {
  const char* name;
  bool storyBeside;
  bool storyInstalled;
  const char* expected;  // relative to the fixture's root
};

TEST(StoryFolder, BesideTheProgramFirstThenWhereItWasInstalled) {
  const Layout layouts[] = {
      {"build folder", true, false, "usr/lib/games/mf_noctil"},
      {"installed copy", false, true, "usr/share/games/mf_noctil"},
      {"a story beside wins", true, true, "usr/lib/games/mf_noctil"},
      {"no story at all", false, false, "usr/lib/games/mf_noctil"},
  };
  for (const Layout& layout : layouts) {
    SCOPED_TRACE(layout.name);
    // A new root for each row, so a story written for one layout cannot be found by the next.
    FixtureDir root;
    // Makes the program's folder exist even in rows that put no story there.
    root.Write(QStringLiteral("usr/lib/games/mf_noctil/mf_noctil"), "program");
    if (layout.storyBeside) root.Write(QStringLiteral("usr/lib/games/mf_noctil/dat/c00"), "");
    if (layout.storyInstalled) root.Write(QStringLiteral("usr/share/games/mf_noctil/dat/c00"), "");
    const QString program = root.Path(QStringLiteral("usr/lib/games/mf_noctil"));
    EXPECT_EQ(StoryFolderOf(program, kInstalled),
              QDir::cleanPath(root.Path(QString::fromLatin1(layout.expected))));
  }
}

TEST(StoryFolder, AFileNamedDatIsNoStory) {
  FixtureDir root;
  // Here dat exists beside the program but as a plain file, so the search has to go on to the
  // installed folder.
  root.Write(QStringLiteral("usr/lib/games/mf_noctil/dat"), "not a folder");
  root.Write(QStringLiteral("usr/share/games/mf_noctil/dat/c00"), "");
  EXPECT_EQ(StoryFolderOf(root.Path(QStringLiteral("usr/lib/games/mf_noctil")), kInstalled),
            QDir::cleanPath(root.Path(QStringLiteral("usr/share/games/mf_noctil"))));
}

TEST(StoryFolder, ChapterScriptsAreFoundInTheChosenFolder) {
  FixtureDir root;
  SetStoryFolder(root.Path());
  // The chapter number is padded to two digits: 3 becomes c03.
  EXPECT_EQ(ChapterScriptPath(3), root.Path() + QStringLiteral("/dat/c03"));
  // The story folder is shared state, so it is reset for later tests; a failed EXPECT does not
  // skip this line.
  SetStoryFolder(QString());
}

}  // namespace
