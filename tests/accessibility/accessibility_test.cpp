// What a screen reader finds in the windows, read through Qt's accessibility interfaces:
// every control named and given a role, the picture buttons pressable, and the message
// area reading out the message once it is typed.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QSignalSpy>
#include <QtTest>
#include <memory>
#include <vector>

#include "Accessibility.h"
#include "ClickLabel.h"
#include "Cp932.h"
#include "Form0.h"
#include "Form1.h"
#include "Form2.h"
#include "Form3.h"
#include "Form4.h"
#include "Form5.h"
#include "GameState.h"
#include "Settings.h"
#include "StageFixture.h"
#include "SurfaceView.h"

namespace {

// The game window with its message area made visible to the tests.
class ShownForm1 : public Form1 {
 public:
  using Form1::msg1View;
};

struct Node {
  QAccessible::Role role;
  QString name;
  bool invisible;
};

void Collect(QAccessibleInterface* node, std::vector<Node>& into) {
  for (int index = 0; index < node->childCount(); ++index) {
    QAccessibleInterface* child = node->child(index);
    into.push_back({child->role(), child->text(QAccessible::Name),
                    static_cast<bool>(child->state().invisible)});
    Collect(child, into);
  }
}

std::vector<Node> TreeOf(QWidget* window) {
  std::vector<Node> nodes;
  Collect(QAccessible::queryAccessibleInterface(window), nodes);
  return nodes;
}

// Names as UTF-8, so that a failure shows them as words.
using Names = std::vector<std::string>;

Names NamesOf(const std::vector<Node>& nodes, QAccessible::Role role, bool visibleOnly = false) {
  Names names;
  for (const Node& node : nodes) {
    if (node.role == role && !(visibleOnly && node.invisible))
      names.push_back(node.name.toStdString());
  }
  return names;
}

TEST(Accessibility, TheTitleChoicesAreButtonsNamedByTheirWords) {
  Game() = GameState{};
  Form0 title;
  title.ShowStartup();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&title));
  const std::vector<Node> tree = TreeOf(&title);
  // Each choice has two pictures, its plain and its highlighted look; only the plain ones
  // of the choices a new player has are on screen.
  EXPECT_EQ(NamesOf(tree, QAccessible::Button),
            (Names{"New", "New", "Load", "Load", "End", "End", "Version info", "Version info",
                   "About Erneo", "About Erneo"}));
  EXPECT_EQ(NamesOf(tree, QAccessible::Button, true), (Names{"New", "End", "Version info"}));
}

// The controls a player acts on, in every window: all named, by the words they show.
TEST(Accessibility, EveryControlOfEveryWindowHasAName) {
  Game() = GameState{};
  struct Case {
    const char* window;
    std::function<std::unique_ptr<QWidget>()> make;
    Names buttons;
    Names options;
    Names others;  // text boxes, scroll bars and static text areas
  };
  const Case cases[] = {
      {"settings",
       [] { return std::make_unique<Form2>(); },
       {"OK"},
       {"速い", "普通", "遅い", "最速", "マニュアル", "オート", "ON", "OFF"},
       {"自動送りの秒数"}},
      {"name",
       [] { return std::make_unique<Form3>(); },
       {"OK"},
       {},
       {"彼の名前を入力してください"}},
      {"chapter select",
       [] { return std::make_unique<Form4>(); },
       {"Chapter 1", "Chapter 2", "Chapter 3", "Chapter 4", "Epilogue", "BACK"},
       {},
       {}},
      {"profile", [] { return std::make_unique<Form5>(); }, {"CLOSE"}, {}, {}},
      {"game", [] { return std::make_unique<Form1>(); }, {"次へ", "Command1"}, {}, {"メッセージ"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.window);
    const std::unique_ptr<QWidget> window = c.make();
    const std::vector<Node> tree = TreeOf(window.get());
    EXPECT_EQ(NamesOf(tree, QAccessible::Button), c.buttons);
    EXPECT_EQ(NamesOf(tree, QAccessible::RadioButton), c.options);
    Names others = NamesOf(tree, QAccessible::EditableText);
    for (QAccessible::Role role : {QAccessible::ScrollBar}) {
      const Names more = NamesOf(tree, role);
      others.insert(others.end(), more.begin(), more.end());
    }
    for (const Node& node : tree) {
      if (node.role == QAccessible::StaticText && node.name == QStringLiteral("メッセージ"))
        others.push_back(node.name.toStdString());
    }
    EXPECT_EQ(others, c.others);
  }
}

TEST(Accessibility, APictureButtonIsPressedAsItIsClicked) {
  ClickLabel label;
  MakeAccessibleButton(&label, QStringLiteral("New"));
  QSignalSpy clicked(&label, &ClickLabel::Clicked);
  QAccessibleInterface* button = QAccessible::queryAccessibleInterface(&label);
  ASSERT_NE(button->actionInterface(), nullptr);
  EXPECT_EQ(button->role(), QAccessible::Button);
  EXPECT_EQ(button->text(QAccessible::Name), QStringLiteral("New"));
  EXPECT_EQ(button->actionInterface()->actionNames(),
            QStringList{QAccessibleActionInterface::pressAction()});
  button->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  EXPECT_EQ(clicked.count(), 1);
}

// What the screen reader is told, as it is told: text removed and inserted.
struct Told {
  QAccessible::Event type;
  QString text;
};

std::vector<Told>& Heard() {
  static std::vector<Told> heard;
  return heard;
}

void Listen(QAccessibleEvent& event) {
  if (event.type() == QAccessible::TextInserted) {
    Heard().push_back(
        {event.type(), static_cast<QAccessibleTextInsertEvent&>(event).textInserted()});
  } else if (event.type() == QAccessible::TextRemoved) {
    Heard().push_back(
        {event.type(), static_cast<QAccessibleTextRemoveEvent&>(event).textRemoved()});
  }
}

TEST(Accessibility, TheMessageAreaReadsOutEachMessageOnceItIsTyped) {
  Game() = GameState{};
  ResetSettings();
  Game().MsgSpeed = 3;
  Game().SoundUse = 0;
  StoryFixture story;
  story.File(
      QStringLiteral("dat/c01"),
      ToCp932(QStringLiteral("8,1,ヴィクトル,灯がきれいだ,行こう\r\n8,0,,風が鳴った。\r\n")));
  SetAnnouncementHook(Listen);
  Heard().clear();
  ShownForm1 game;
  QAccessibleInterface* area = QAccessible::queryAccessibleInterface(game.msg1View);
  ASSERT_NE(area->textInterface(), nullptr);
  EXPECT_EQ(area->role(), QAccessible::StaticText);
  EXPECT_EQ(area->textInterface()->characterCount(), 0);

  game.OpenChapter(1);
  const QString first = QStringLiteral("ヴィクトル「灯がきれいだ\n行こう」");
  EXPECT_EQ(area->text(QAccessible::Value), first);
  EXPECT_EQ(area->textInterface()->text(0, area->textInterface()->characterCount()), first);
  game.AdvanceStory();
  const QString second = QStringLiteral("風が鳴った。");
  EXPECT_EQ(area->text(QAccessible::Value), second);
  game.CloseChapter();

  SetAnnouncementHook({});
  ASSERT_EQ(Heard().size(), 3u);
  EXPECT_EQ(Heard()[0].type, QAccessible::TextInserted);
  EXPECT_EQ(Heard()[0].text, first);
  EXPECT_EQ(Heard()[1].type, QAccessible::TextRemoved);
  EXPECT_EQ(Heard()[1].text, first);
  EXPECT_EQ(Heard()[2].type, QAccessible::TextInserted);
  EXPECT_EQ(Heard()[2].text, second);
}

}  // namespace
