#include "Form2.h"

#include <QButtonGroup>
#include <QEvent>
#include <QLabel>
#include <QPointer>
#include <QRadioButton>
#include <QScrollBar>
#include <algorithm>

#include "Application.h"
#include "Assets.h"
#include "ControlPlace.h"
#include "Events.h"
#include "GameState.h"
#include "Gdi.h"
#include "KeyboardMenu.h"
#include "Numbers.h"
#include "PictureButton.h"
#include "PlainLabel.h"
#include "Settings.h"
#include "StoredPicture.h"

// The display settings dialog's design, in pixels of its client area; controls inside a
// frame are placed from the frame's corner.
namespace form2 {

using Place = ControlPlace;

struct OptionDesign {
  Place place;
  const char* caption;
};

// A heading takes the size of its text, so only its corner is designed.
struct HeadingDesign {
  int left;
  int top;
  const char* caption;
};

constexpr int kClientWidth = 300;
constexpr int kClientHeight = 300;

constexpr HeadingDesign kLabel1{8, 8, "表示スピード"};
constexpr HeadingDesign kLabel2{8, 56, "表示モード"};
constexpr HeadingDesign kLabel3{8, 104, "サウンド"};

// In member order, which is the order of the speeds, not the order on screen.
constexpr std::array<OptionDesign, Form2::kSpeedCount> kOption1{{
    {{88, 32, 57, 17}, "速い"},
    {{152, 32, 57, 17}, "普通"},
    {{216, 32, 57, 17}, "遅い"},
    {{24, 32, 57, 17}, "最速"},
}};
constexpr Place kFrame2{24, 80, 257, 17};
constexpr std::array<OptionDesign, Form2::kModeCount> kOption2{{
    {{0, 0, 105, 17}, "マニュアル"},
    {{128, 0, 65, 17}, "オート"},
}};
constexpr Place kLblInterval{200, 0, 33, 17};
constexpr Place kVScroll1{232, 0, 17, 17};
constexpr Place kFrame1{32, 128, 241, 17};
constexpr std::array<OptionDesign, Form2::kSoundCount> kOption3{{
    {{0, 0, 57, 17}, "ON"},
    {{128, 0, 57, 17}, "OFF"},
}};
constexpr Place kLabel4{8, 152, 281, 105};
constexpr Place kCommand1{8, 264, 281, 25};
constexpr const char* kCommand1Caption = "OK";
// The seconds before the next message, as a screen reader names the scroll bar.
const QString kVScroll1Name = QStringLiteral("自動送りの秒数");

// What the controls hold before Load sets them from the game state.
constexpr int kLayoutSpeed = 1;
constexpr int kLayoutMode = 0;
constexpr int kLayoutSound = 0;
constexpr int kLayoutSeconds = 3;

constexpr int kManualMode = 0;
constexpr int kSoundOn = 0;
constexpr int kSoundOff = 1;
constexpr int kMinSeconds = 1;
constexpr int kMaxSeconds = 10;
constexpr int kSecondsStep = 1;

// A preview types one character every (speed + 1) steps of this many milliseconds.
constexpr int kPreviewStepMs = 50;

constexpr double kCaptionPoints = 12;
constexpr double kExplanationPoints = 9.75;
constexpr ColorRef kCaptionColor = Rgb(128, 128, 128);
constexpr ColorRef kOptionBackColor = Rgb(251, 248, 183);

constexpr const char* kBackground = ":/settings.gif";
constexpr const char* kButtonFace = ":/button.gif";
constexpr const char* kIcon16 = ":/settings16.bmp";
constexpr const char* kIcon32 = ":/settings32.bmp";

const QString kPreviewSample = QStringLiteral("メッセージはこのように表示されます");
const QString kInstantText = QStringLiteral("メッセージを一度に全部表示します");
const QString kManualText = QStringLiteral(
    "エンターまたはスペースキーの押下\r\n"
    "もしくはメッセージ右下に表示される▼をクリックして次のメッセージを表示します");
const QString kAutoText = QStringLiteral("指定秒数が経過すると次のメッセージを表示します");
const QString kSoundOnText = QStringLiteral("効果音を再生します");
const QString kSoundOffText = QStringLiteral("効果音を再生しません");

QColor ColorOf(ColorRef color) {
  return QColor::fromRgb(ToQRgb(color));
}

// The look every option button and heading shares: bold grey captions.
void PaintCaption(QWidget* control) {
  control->setFont(DesignFont(kPGothicFont, kCaptionPoints, true));
  QPalette palette = control->palette();
  palette.setColor(QPalette::WindowText, ColorOf(kCaptionColor));
  palette.setColor(QPalette::ButtonText, ColorOf(kCaptionColor));
  control->setPalette(palette);
}

// An option button fills its background from the button role, a frame from the window
// role; a frame leaves the button role alone, so the scroll bar on it keeps its own look.
void FillWith(QWidget* control, ColorRef color, QPalette::ColorRole role) {
  QPalette palette = control->palette();
  palette.setColor(role, ColorOf(color));
  control->setPalette(palette);
  control->setAutoFillBackground(true);
}

QLabel* MakeHeading(const HeadingDesign& design, QWidget* parent) {
  auto* heading = NewPlainLabel(QString::fromUtf8(design.caption), parent);
  PaintCaption(heading);
  heading->move(design.left, design.top);
  heading->adjustSize();
  return heading;
}

// One option array: its members on parent, made exclusive by a group that reports the
// member index.
template <size_t N>
QButtonGroup* MakeOptions(std::array<QRadioButton*, N>& members,
                          const std::array<OptionDesign, N>& design, QWidget* parent) {
  auto* group = new QButtonGroup(parent);
  for (size_t index = 0; index < N; ++index) {
    auto* member = new QRadioButton(QString::fromUtf8(design[index].caption), parent);
    PaintCaption(member);
    FillWith(member, kOptionBackColor, QPalette::Button);
    PlaceAt(member, design[index].place);
    group->addButton(member, static_cast<int>(index));
    members[index] = member;
  }
  return group;
}

// Every move of the pointer over a member, pressed or not, reaches the filter.
template <size_t N>
void ReportPointerMoves(const std::array<QRadioButton*, N>& members, QObject* filter) {
  for (QRadioButton* member : members) {
    member->setMouseTracking(true);
    member->installEventFilter(filter);
  }
}

QWidget* MakeFrame(const Place& place, QWidget* parent) {
  auto* frame = new QWidget(parent);
  FillWith(frame, kOptionBackColor, QPalette::Window);
  PlaceAt(frame, place);
  return frame;
}

}  // namespace form2

using namespace form2;

Form2::Form2() {
  InitDialogAssets();  // before its pictures are read
  SetBorderWithoutTitle(Qt::Dialog);
  SetClientSize(kClientWidth, kClientHeight);
  SetIcons(QString::fromLatin1(kIcon16), QString::fromLatin1(kIcon32));
  SetPicture(QString::fromLatin1(kBackground));

  BuildHeadings();
  BuildSpeedOptions();
  BuildModeOptions();
  BuildSoundOptions();
  BuildExplanationBox();
  BuildOkButton();
  BuildKeyboardMenu();
}

void Form2::BuildHeadings() {
  Label1 = MakeHeading(kLabel1, this);
  Label2 = MakeHeading(kLabel2, this);
  Label3 = MakeHeading(kLabel3, this);
}

void Form2::BuildSpeedOptions() {
  QButtonGroup* group = MakeOptions(Option1, kOption1, this);
  Option1[kLayoutSpeed]->setChecked(true);
  // Every click runs the preview, also one on the speed already chosen.
  connect(group, &QButtonGroup::idClicked, this, &Form2::Option1_Click);
}

void Form2::BuildModeOptions() {
  Frame2 = MakeFrame(kFrame2, this);
  MakeOptions(Option2, kOption2, Frame2);
  Option2[kLayoutMode]->setChecked(true);
  ReportPointerMoves(Option2, this);

  lbl_Interval = NewPlainLabel(QString::number(kLayoutSeconds), Frame2);
  PlaceAt(lbl_Interval, kLblInterval);
  lbl_Interval->setFrameStyle(QFrame::Box | QFrame::Plain);
  lbl_Interval->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  lbl_Interval->setBackgroundRole(QPalette::Base);
  lbl_Interval->setAutoFillBackground(true);

  // Only the two arrows show; the value grows downwards, so the upper arrow lowers it.
  VScroll1 = new QScrollBar(Qt::Vertical, Frame2);
  PlaceAt(VScroll1, kVScroll1);
  VScroll1->setRange(kMinSeconds, kMaxSeconds);
  VScroll1->setSingleStep(kSecondsStep);
  VScroll1->setPageStep(kSecondsStep);
  VScroll1->setValue(kLayoutSeconds);
  VScroll1->setAccessibleName(kVScroll1Name);
  connect(VScroll1, &QScrollBar::valueChanged, this, &Form2::VScroll1_Change);
}

void Form2::BuildSoundOptions() {
  Frame1 = MakeFrame(kFrame1, this);
  MakeOptions(Option3, kOption3, Frame1);
  Option3[kLayoutSound]->setChecked(true);
  ReportPointerMoves(Option3, this);
}

void Form2::BuildExplanationBox() {
  Label4 = NewPlainLabel(QString(), this);
  PlaceAt(Label4, kLabel4);
  Label4->setFont(DesignFont(kPGothicFont, kExplanationPoints));
  Label4->setTextFormat(Qt::PlainText);
  Label4->setWordWrap(true);
  Label4->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  Label4->setFrameStyle(QFrame::Box | QFrame::Plain);
  QPalette palette = Label4->palette();
  palette.setColor(QPalette::Window, ColorOf(kWhite));
  palette.setColor(QPalette::WindowText, ColorOf(kBlack));
  Label4->setPalette(palette);
  Label4->setAutoFillBackground(true);
}

void Form2::BuildOkButton() {
  Command1 = new PictureButton(QString::fromLatin1(kCommand1Caption),
                               LoadStoredPicture(QString::fromLatin1(kButtonFace)),
                               kOptionBackColor, this);
  PlaceAt(Command1, kCommand1);
  Command1->setFont(DesignFont(kPGothicFont, kCaptionPoints, true));
  connect(Command1, &QPushButton::clicked, this, &Form2::Command1_Click);
}

void Form2::BuildKeyboardMenu() {
  const auto members = [](const auto& options) {
    return std::vector<QWidget*>(options.begin(), options.end());
  };
  // Tab and Up/Down go from row to row, the arrows along a row move among its options as
  // clicks do; on the seconds Up and Down turn the number as the scroll bar's arrows do.
  auto* menu = new KeyboardMenu(
      this, {FocusChoice(members(Option1)), FocusChoice(members(Option2)), FocusChoice({VScroll1}),
             FocusChoice(members(Option3)), FocusChoice({Command1})});
  for (QWidget* control : members(Option1)) menu->Watch(control);
  for (QWidget* control : members(Option2)) menu->Watch(control);
  for (QWidget* control : members(Option3)) menu->Watch(control);
  menu->Watch(VScroll1);
  menu->Watch(Command1);
  menu->KeepArrowsFor(VScroll1);
  menu->SetEnter([this] { Command1->click(); });
  VScroll1->installEventFilter(this);
}

void Form2::ShowSecondsFocus(bool focused) {
  lbl_Interval->setBackgroundRole(focused ? QPalette::Highlight : QPalette::Base);
  lbl_Interval->setForegroundRole(focused ? QPalette::HighlightedText : QPalette::WindowText);
}

// Selecting by value runs no preview, so the box opens empty. A hand-edited store can
// hold values no control can show; the nearest one is shown instead, and OK stores it.
void Form2::OnLoad() {
  const GameState& game = Game();
  Option1[std::clamp<int>(game.MsgSpeed, 0, kSpeedCount - 1)]->setChecked(true);
  Option2[std::clamp<int>(game.MsgType, 0, kModeCount - 1)]->setChecked(true);
  const int seconds = std::clamp<int>(game.MsgTimer, kMinSeconds, kMaxSeconds);
  lbl_Interval->setText(QString::number(seconds));
  VScroll1->setValue(seconds);
  Option3[game.SoundUse == SoundEffects::kOff ? kSoundOff : kSoundOn]->setChecked(true);
}

bool Form2::eventFilter(QObject* watched, QEvent* event) {
  if (watched == VScroll1 &&
      (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
    ShowSecondsFocus(event->type() == QEvent::FocusIn);
  }
  if (event->type() == QEvent::MouseMove) {
    for (int index = 0; index < kModeCount; ++index) {
      if (watched == Option2[index]) Option2_MouseMove(index);
    }
    for (int index = 0; index < kSoundCount; ++index) {
      if (watched == Option3[index]) Option3_MouseMove(index);
    }
  }
  return Form::eventFilter(watched, event);
}

void Form2::Option1_Click(int index) {
  // A running preview goes on unchanged; the click has only moved the selection.
  if (PreviewBusy == 1) return;
  if (index == TypingSpeed::kInstant) {
    Label4->setText(kInstantText);
    return;
  }
  Label4->setText(QString());
  PreviewBusy = 1;
  if (!TypeSample(index)) return;
  PreviewBusy = 0;
}

bool Form2::TypeSample(int index) {
  // OK may be pressed between two characters. It unloads the dialog, and from then on
  // nothing of it may be touched: the guard also holds should the dialog be gone by the
  // time the pending events return here.
  const QPointer<Form2> alive(this);
  for (qsizetype typed = 1; typed <= kPreviewSample.size(); ++typed) {
    Label4->setText(kPreviewSample.left(typed));
    // On screen now, so that the character shows during the pause after it.
    Label4->repaint();
    Sleep((index + 1) * kPreviewStepMs);
    DoEvents();
    if (!alive || alive->IsUnloaded()) return false;
  }
  return true;
}

void Form2::Option2_MouseMove(int index) {
  Label4->setText(index == kManualMode ? kManualText : kAutoText);
}

void Form2::Option3_MouseMove(int index) {
  Label4->setText(index == kSoundOn ? kSoundOnText : kSoundOffText);
}

void Form2::VScroll1_Change() {
  lbl_Interval->setText(QString::number(VScroll1->value()));
}

void Form2::Command1_Click() {
  GameState& game = Game();
  game.MsgSpeed = SelectedSpeed();
  game.MsgType = Option2[kManualMode]->isChecked() ? Advance::kManual : Advance::kAutomatic;
  game.MsgTimer = ToInt16(lbl_Interval->text());
  game.SoundUse = Option3[kSoundOn]->isChecked() ? SoundEffects::kOn : SoundEffects::kOff;
  SaveSettings();
  Unload();
}

// The first selected member from fast to slow; none of them means instant.
int16_t Form2::SelectedSpeed() const {
  for (int16_t speed = 0; speed < TypingSpeed::kInstant; ++speed) {
    if (Option1[speed]->isChecked()) return speed;
  }
  return TypingSpeed::kInstant;
}
