#include "Form0.h"

#include <QMouseEvent>
#include <QPainter>

#include "Accessibility.h"
#include "ControlPlace.h"
#include "ErrorReport.h"
#include "Form1.h"
#include "Form4.h"
#include "Form5.h"
#include "GameState.h"
#include "KeyboardMenu.h"
#include "MessageBox.h"
#include "ProgramInfo.h"
#include "Settings.h"
#include "StoredPicture.h"

// The title screen's design, in pixels of its client area.
namespace form0 {

using Place = ControlPlace;

// A choice: both members at one place, exactly the size of their pictures.
struct ChoiceDesign {
  Place place;
  const char* normal;
  const char* highlighted;
  bool normalShownAtStart;
  const char* words;  // lettered on its pictures, and its name for a screen reader
};

constexpr int kClientWidth = 300;
constexpr int kClientHeight = 300;

constexpr ChoiceDesign kPicNew{{119, 114, 63, 22}, ":/new0.gif", ":/new1.gif", true, "New"};
constexpr ChoiceDesign kPicLoad{{119, 141, 63, 24}, ":/load0.gif", ":/load1.gif", false, "Load"};
constexpr ChoiceDesign kPicEnd{{119, 177, 63, 24}, ":/end0.gif", ":/end1.gif", true, "End"};
constexpr ChoiceDesign kPicInfo{
    {228, 281, 67, 16}, ":/info0.gif", ":/info1.gif", true, "Version info"};
constexpr ChoiceDesign kPicAboutnn{
    {0, 280, 115, 16}, ":/about0.gif", ":/about1.gif", false, "About Erneo"};

constexpr const char* kBackground = ":/title.gif";
constexpr const char* kIcon16 = ":/app16.bmp";
constexpr const char* kIcon32 = ":/app32.bmp";

// The colour the blitter leaves transparent; every picture with a key is drawn on it.
// The stored progress of a player who has reached the epilogue.

const QString kVersionTitle = QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報");
const QString kVersionPrefix = kProgramTitle + QStringLiteral(" Ver.");

}  // namespace form0

using namespace form0;

ChoicePicture::ChoicePicture(const QString& picture, QWidget* parent)
    : ClickLabel(parent), picture_(LoadStoredPicture(picture)) {
  setMouseTracking(true);
}

// As a label shows a picture: at its top left, or stretched over it, smoothly, when the
// window is shown larger.
void ChoicePicture::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QRect area = contentsRect();
  if (!hasScaledContents()) {
    painter.drawImage(area.topLeft(), picture_);
    return;
  }
  if (stretched_.size() != area.size()) {
    // Stretched from the pixels a label would hold, which a colour table stretches
    // differently.
    stretched_ = QPixmap::fromImage(picture_).toImage().scaled(area.size(), Qt::IgnoreAspectRatio,
                                                               Qt::SmoothTransformation);
  }
  painter.drawImage(area.topLeft(), stretched_);
}

void ChoicePicture::mouseMoveEvent(QMouseEvent* event) {
  event->accept();
  emit MouseMoved();
}

Form0::Form0() {
  SetBorderWithoutTitle(Qt::Window);
  SetClientSize(kClientWidth, kClientHeight);
  SetIcons(QString::fromLatin1(kIcon16), QString::fromLatin1(kIcon32));
  SetPicture(QString::fromLatin1(kBackground));
  setMouseTracking(true);

  BuildChoice(pic_new, kPicNew, &Form0::pic_new_Click);
  BuildChoice(pic_load, kPicLoad, &Form0::pic_load_Click);
  BuildChoice(pic_end, kPicEnd, &Form0::pic_end_Click);
  BuildChoice(pic_info, kPicInfo, &Form0::pic_info_Click);
  BuildChoice(pic_aboutnn, kPicAboutnn, &Form0::pic_aboutnn_Click);
  BuildKeyboardMenu();
}

void Form0::BuildKeyboardMenu() {
  struct Entry {
    ChoiceArray* choice;
    void (Form0::*click)(int);
  };
  // In reading order: the three words down the middle, then the bottom row left to right.
  const std::array<Entry, 5> order{{
      {&pic_new, &Form0::pic_new_Click},
      {&pic_load, &Form0::pic_load_Click},
      {&pic_end, &Form0::pic_end_Click},
      {&pic_aboutnn, &Form0::pic_aboutnn_Click},
      {&pic_info, &Form0::pic_info_Click},
  }};
  std::vector<MenuChoice> choices;
  for (const Entry& entry : order) {
    ChoiceArray& choice = *entry.choice;
    // The keys show the same highlight as the pointer, and choose as a click does.
    choices.push_back(MenuChoice{
        [&choice] { return choice[0]->isVisible(); },
        [&choice] { return choice[1]->isVisible(); },
        [this, &choice] {
          HideHighlights();
          choice[1]->show();
        },
        [this, click = entry.click] { (this->*click)(0); },
        {},
    });
  }
  menu_ = new KeyboardMenu(this, std::move(choices));
  for (int index = 0; index < static_cast<int>(order.size()); ++index) {
    for (ChoicePicture* member : *order[index].choice) {
      connect(member, &ChoicePicture::MouseMoved, menu_,
              [this, index] { menu_->SetCurrent(index); });
    }
  }
}

void Form0::BuildChoice(ChoiceArray& choice, const ChoiceDesign& design,
                        void (Form0::*click)(int)) {
  const char* pictures[] = {design.normal, design.highlighted};
  for (int index = 0; index < 2; ++index) {
    // Made in member order, so member 1 lies in front of member 0.
    auto* member = new ChoicePicture(QString::fromLatin1(pictures[index]), this);
    member->setGeometry(design.place.left, design.place.top, design.place.width,
                        design.place.height);
    MakeAccessibleButton(member, QString::fromLatin1(design.words));
    connect(member, &ChoicePicture::Clicked, this, [this, click, index] { (this->*click)(index); });
    // Either member raises the choice's MouseMove: its highlight comes up.
    connect(member, &ChoicePicture::MouseMoved, this, [&choice] { choice[1]->show(); });
    choice[index] = member;
  }
  choice[0]->setVisible(design.normalShownAtStart);
  choice[1]->hide();
}

void Form0::ShowStartup() {
  Load();
  CentreOnScreen();
  show();
  raise();
  activateWindow();
}

void Form0::OnLoad() {
  Game().KeyColor = kKeyColor;
  ReadProgressIntoCurChapter();
  LoadSettings();
  ShowLoadWhenOpened();
  ShowAboutWhenOpened();
}

bool Form0::ClosesFromFrame() const {
  EndProgram(0);
}

void Form0::HideHighlights() {
  pic_new[1]->hide();
  pic_load[1]->hide();
  pic_end[1]->hide();
  pic_info[1]->hide();
  pic_aboutnn[1]->hide();
}

void Form0::mouseMoveEvent(QMouseEvent* event) {
  event->accept();
  HideHighlights();
}

void Form0::pic_new_Click(int) {
  HideHighlights();
  ResetSettings();
  ShowNewModal<Form1>();
  ReadProgressIntoCurChapter();
  ShowLoadWhenOpened();
  ShowAboutWhenOpened();
}

void Form0::pic_load_Click(int) {
  HideHighlights();
  ShowNewModal<Form4>();
  // The Load choice is already shown: only the profile can have opened meanwhile.
  ReadProgressIntoCurChapter();
  ShowAboutWhenOpened();
}

void Form0::pic_end_Click(int) {
  EndProgram(0);
}

void Form0::pic_info_Click(int) {
  HideHighlights();
  MsgBox(VersionText(), kVersionTitle);
}

void Form0::pic_aboutnn_Click(int) {
  HideHighlights();
  ShowNewModal<Form5>();
}

void Form0::ReadProgressIntoCurChapter() {
  Game().CurChapter = ReadProgress();
}

// A choice once shown stays shown: a new game that falls back to the first chapter does
// not take it away again.
void Form0::ShowLoadWhenOpened() {
  if (Game().CurChapter > kPrologue) pic_load[0]->show();
}

void Form0::ShowAboutWhenOpened() {
  if (Game().CurChapter == kEpilogue) pic_aboutnn[0]->show();
}

QString VersionText() {
  const VersionRecord version = AppVersion();
  return kVersionPrefix + QString::number(version.major) + u'.' + QString::number(version.minor) +
         QString::number(version.revision);
}
