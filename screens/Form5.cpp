#include "Form5.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>

#include "Application.h"
#include "Assets.h"
#include "ControlPlace.h"
#include "Gdi.h"
#include "KeyboardMenu.h"
#include "PlainLabel.h"

// The profile screen's design, in pixels of its client area.
namespace form5 {

using Place = ControlPlace;

// One line of the page, written on a rule of the picture.
struct LineDesign {
  int left;
  int top;
  int width;
  const char* text;
};

constexpr int kClientWidth = 400;
constexpr int kClientHeight = 500;

// The rules of the page lie 16 pixels apart; a line fills the height of one.
constexpr int kLineHeight = 16;
constexpr int kLinePixelSize = 12;
constexpr ColorRef kLineColor = Rgb(64, 64, 64);
// The page as the story writes it in tools/story/profile.txt, where its lines are checked
// against these widths; the two are kept word for word the same.
constexpr std::array<LineDesign, Form5::kLineCount> kLines{{
    {24, 48, 368, "二十四歳、大尉。ノクティル守備隊きっての精鋭で、人は彼を"},
    {24, 64, 368, "「灯の街の銀狼」と呼び、敬いつつも少しだけ恐れている。"},
    {24, 96, 368, "士官学校を首席で卒業後、港湾警備隊で三年間を過ごした。"},
    {24, 112, 368, "現在は特別警護隊を率い、銀星勲章を二度授けられている。"},
    {176, 144, 208, "射撃の腕は帝国でも指折り。"},
    {176, 160, 208, "見目麗しく、街の娘の噂の的。"},
    {176, 176, 208, "生真面目で規律に厳しく、笑わない。"},
    {200, 208, 192, "港湾警備隊のヴィクトル中尉とは"},
    {200, 224, 192, "士官学校以来の親友で、彼の前で"},
    {200, 240, 192, "だけは、わずかに表情がゆるむ。"},
    {200, 256, 200, "兵舎では「あの二人のあいだには"},
    {200, 272, 200, "誰も割って入れない」と噂され、"},
    {200, 288, 200, "本人は苦い顔で聞き流している。"},
    {208, 320, 199, "冷ややかな顔の奥に隠すのは、"},
    {208, 336, 200, "十五年前の火事で失った父の記憶。"},
    {216, 368, 168, "薄青の瞳と、銀灰色の髪。"},
}};

constexpr Place kCommand1{264, 464, 129, 25};
constexpr const char* kCommand1Caption = "CLOSE";
constexpr double kCommand1Points = 12;

constexpr const char* kBackground = ":/profile.gif";
constexpr const char* kIcon16 = ":/book16.bmp";
constexpr const char* kIcon32 = ":/book32.bmp";

}  // namespace form5

using namespace form5;

Form5::Form5() {
  InitDialogAssets();  // before its pictures are read
  // A tool window is left out of the task bar.
  SetBorderWithoutTitle(Qt::Tool);
  SetClientSize(kClientWidth, kClientHeight);
  SetIcons(QString::fromLatin1(kIcon16), QString::fromLatin1(kIcon32));
  SetPicture(QString::fromLatin1(kBackground));

  BuildLines();

  Command1 = new QPushButton(QString::fromLatin1(kCommand1Caption), this);
  Command1->setGeometry(kCommand1.left, kCommand1.top, kCommand1.width, kCommand1.height);
  Command1->setFont(DesignFont(kPGothicFont, kCommand1Points, true));
  connect(Command1, &QPushButton::clicked, this, &Form5::Command1_Click);
  auto* menu = new KeyboardMenu(this, {FocusChoice({Command1})});
  menu->Watch(Command1);
  menu->SetEscape([this] { Command1_Click(); });
}

void Form5::BuildLines() {
  QFont font = QApplication::font();
  font.setPixelSize(kLinePixelSize);
  QPalette palette;
  palette.setColor(QPalette::WindowText,
                   QColor(RedOf(kLineColor), GreenOf(kLineColor), BlueOf(kLineColor)));
  for (int line = 0; line < kLineCount; ++line) {
    const LineDesign& design = kLines[line];
    auto* label = NewPlainLabel(QString::fromUtf8(design.text), this);
    label->setGeometry(design.left, design.top, design.width, kLineHeight);
    // Transparent: the rules of the page show through around the letters.
    label->setAutoFillBackground(false);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->setFont(font);
    label->setPalette(palette);
    Label[line] = label;
  }
}

void Form5::Command1_Click() {
  Unload();
}
