#include "Form4.h"

#include <algorithm>

#include "Application.h"
#include "Form1.h"
#include "GameState.h"
#include "KeyboardMenu.h"
#include "Settings.h"
#include "StoredPicture.h"

// The chapter select screen's design, in pixels of its client area.
namespace form4 {

struct ButtonDesign {
  const char* caption;
  int top;
};

constexpr int kClientWidth = 300;
constexpr int kClientHeight = 300;

constexpr int kCommand1Left = 8;
constexpr int kCommand1Width = 285;
constexpr int kCommand1Height = 25;
constexpr std::array<ButtonDesign, Form4::kButtonCount> kCommand1{{
    {"Chapter 1", 88},
    {"Chapter 2", 120},
    {"Chapter 3", 152},
    {"Chapter 4", 184},
    {"Epilogue", 216},
    {"BACK", 264},
}};
constexpr ColorRef kCommand1BackColor = Rgb(179, 139, 115);
constexpr const char* kCommand1Face = ":/button.gif";
constexpr double kCommand1Points = 12;

constexpr const char* kBackground = ":/title.gif";
constexpr const char* kIcon16 = ":/book16.bmp";
constexpr const char* kIcon32 = ":/book32.bmp";

}  // namespace form4

using namespace form4;

Form4::Form4() {
  SetBorderWithoutTitle(Qt::Window);
  SetClientSize(kClientWidth, kClientHeight);
  SetIcons(QString::fromLatin1(kIcon16), QString::fromLatin1(kIcon32));
  SetPicture(QString::fromLatin1(kBackground));

  const QFont font = DesignFont(kPGothicFont, kCommand1Points, true);
  // One face for all six buttons.
  const QImage face = LoadStoredPicture(QString::fromLatin1(kCommand1Face));
  for (int index = 0; index < kButtonCount; ++index) {
    auto* button = new PictureButton(QString::fromLatin1(kCommand1[index].caption), face,
                                     kCommand1BackColor, this);
    button->setGeometry(kCommand1Left, kCommand1[index].top, kCommand1Width, kCommand1Height);
    button->setFont(font);
    // Only BACK is there from the start; Load shows the chapters the player has reached.
    button->setVisible(index >= kChapterButtons);
    connect(button, &QPushButton::clicked, this, [this, index] { Command1_Click(index); });
    Command1[index] = button;
  }
  std::vector<MenuChoice> choices;
  for (PictureButton* button : Command1) {
    choices.push_back(FocusChoice({button}));
  }
  auto* menu = new KeyboardMenu(this, std::move(choices));
  for (PictureButton* button : Command1) menu->Watch(button);
  menu->SetEscape([this] { Command1_Click(kButtonCount - 1); });
}

void Form4::OnLoad() {
  ShowUnlockedChapters();
}

void Form4::ShowUnlockedChapters() {
  // A progress above the epilogue is only reachable by editing the store by hand: it
  // opens every chapter. A negative one opens none.
  const int opened = std::clamp<int>(ReadProgress(), 0, kChapterButtons);
  for (int index = 0; index < opened; ++index) Command1[index]->show();
}

void Form4::Command1_Click(int index) {
  if (index >= kChapterButtons) {
    Unload();
    return;
  }
  // A replay always starts from the stored name and display settings, not from those a
  // game left in memory.
  LoadSettings();
  GameState& game = Game();
  game.ReplayMode = StartedFrom::kChapterSelect;
  game.CurChapter = static_cast<int16_t>(index + 1);
  ShowNewModal<Form1>();
  // The replay may have gone beyond the stored progress and opened more chapters.
  ShowUnlockedChapters();
}
