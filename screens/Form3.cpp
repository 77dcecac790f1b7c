#include "Form3.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <algorithm>

#include "Application.h"
#include "ControlPlace.h"
#include "Gdi.h"
#include "PlainLabel.h"
#include "Settings.h"

// The name entry dialog's design, in pixels of its client area.
namespace form3 {

using Place = ControlPlace;

constexpr int kClientWidth = 419;
constexpr int kClientHeight = 49;

constexpr Place kLabel4{0, 0, 217, 17};
constexpr Place kLabel1{160, 23, 45, 16};
constexpr Place kText1{208, 16, 145, 25};
constexpr Place kCommand2{368, 16, 41, 25};

const QString kPrompt = QStringLiteral("彼の名前を入力してください");
const QString kFixedNamePart = QStringLiteral("ロシュフェ・");
const QString kCommand2Caption = QStringLiteral("OK");

constexpr double kFontPoints = 12;

// The space a Japanese input method types, which a player takes for a plain one.
constexpr char16_t kIdeographicSpace = u'\u3000';

void PaintBlackOnWhite(QWidget* control) {
  QPalette palette = control->palette();
  for (QPalette::ColorRole role : {QPalette::Window, QPalette::Base}) {
    palette.setColor(role, QColor::fromRgb(ToQRgb(kWhite)));
  }
  for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text}) {
    palette.setColor(role, QColor::fromRgb(ToQRgb(kBlack)));
  }
  control->setPalette(palette);
}

QLabel* MakeLabel(const QString& caption, QWidget* parent) {
  auto* label = NewPlainLabel(caption, parent);
  label->setFont(DesignFont(kPGothicFont, kFontPoints));
  PaintBlackOnWhite(label);
  return label;
}

// The fixed part is wider in our font than its designed box; the label keeps its right
// edge, against the name box, and grows to the left so that none of it is cut off.
void PlaceFixedNamePart(QLabel* label) {
  const int textWidth = label->fontMetrics().horizontalAdvance(label->text());
  const int width = std::max(kLabel1.width, textWidth);
  const int right = kLabel1.left + kLabel1.width;
  label->setGeometry(right - width, kLabel1.top, width, kLabel1.height);
  label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

}  // namespace form3

using namespace form3;

QString ChosenCharaName(const QString& entry) {
  const bool blank = std::all_of(entry.cbegin(), entry.cend(),
                                 [](QChar c) { return c == u' ' || c == kIdeographicSpace; });
  return blank ? kDefaultCharaName : entry;
}

Form3::Form3() {
  // No border or title bar, and no button in the task bar.
  setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
  SetClientSize(kClientWidth, kClientHeight);
  PaintBlackOnWhite(this);
  setAutoFillBackground(true);

  Label4 = MakeLabel(kPrompt, this);
  PlaceAt(Label4, kLabel4);
  Label1 = MakeLabel(kFixedNamePart, this);
  PlaceFixedNamePart(Label1);

  Text1 = new QLineEdit(this);
  Text1->setFont(DesignFont(kPGothicFont, kFontPoints));
  PaintBlackOnWhite(Text1);
  PlaceAt(Text1, kText1);
  Text1->setAccessibleName(kPrompt);

  Command2 = new QPushButton(kCommand2Caption, this);
  PlaceAt(Command2, kCommand2);

  connect(Command2, &QPushButton::clicked, this, &Form3::Command2_Click);
  // Enter, on the main keyboard or the keypad, in the name box presses OK.
  connect(Text1, &QLineEdit::returnPressed, Command2, &QPushButton::click);
}

// The caller fills in the default name after the dialog is made, so the name box is
// readied when the dialog comes up: focused, its whole text selected to type over.
void Form3::showEvent(QShowEvent* event) {
  Form::showEvent(event);
  if (event->spontaneous()) return;
  Text1->setFocus(Qt::ActiveWindowFocusReason);
  Text1->selectAll();
}

void Form3::Command2_Click() {
  StoreCharaName(ChosenCharaName(Text1->text()));
  Unload();
}
