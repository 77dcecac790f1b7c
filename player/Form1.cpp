#include "Form1.h"
#include "ProgramInfo.h"

#include <QLabel>
#include <QPushButton>

#include "Accessibility.h"
#include "Application.h"
#include "Form1Layout.h"
#include "FrameLabel.h"
#include "HistoryView.h"
#include "KeptCaptionLabel.h"
#include "PlainLabel.h"
#include "StageGeometry.h"
#include "StoredPicture.h"
#include "SurfaceView.h"

using namespace form1;

namespace {

// What a screen reader calls the parts of the window that show no words of their own.
const QString kNextName = QStringLiteral("次へ");
const QString kStageName = QStringLiteral("舞台");
const QString kStageDescription = QStringLiteral("クリックすると表示設定を開きます");
const QString kBalloonName = QStringLiteral("吹き出し");
const QString kMessageName = QStringLiteral("メッセージ");

void SetColours(QWidget* widget, ColorRef text, ColorRef background, bool opaque) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::WindowText, QColor(ToQRgb(text)));
  palette.setColor(QPalette::Window, QColor(ToQRgb(background)));
  widget->setPalette(palette);
  widget->setAutoFillBackground(opaque);
}

QFont MessageTextFont() {
  return DesignFont(kGothicFont, kMessagePoints);
}

}  // namespace

Form1::Form1()
    : main(kMain.width - 2 * kMainBorder, kMain.height - 2 * kMainBorder, kBlack),
      msg1(kMsg1.width, kMsg1.height, kWhite),
      back(kStageWidth, kStageHeight, kBlack),
      work(kStageWidth, kStageHeight, kBlack),
      view(kStageWidth, kStageHeight, kWhite) {
  for (auto& surface : chara)
    surface = std::make_unique<Surface>(kSlotWidth, kSpriteHeight, kWhite);
  setWindowTitle(kProgramTitle);
  SetIcons(QStringLiteral(":/app16.bmp"), QStringLiteral(":/app32.bmp"));
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  SetClientSize(kClientWidth, kClientHeight);
  SetColours(this, kBlack, kWhite, true);
  BuildControls();
  ConnectHandlers();
}

Form1::~Form1() = default;

void Form1::BuildControls() {
  // Created from the bottom of the stacking order up: the labels of the message frame lie
  // beneath the picture boxes, and pic_end above msg1.
  // Repainted alone wherever the marker above it hides or shows, which is within its edge.
  Label2 = new FrameLabel(this);
  PlaceAt(Label2, kLabel2);
  Label2->setFrameStyle(QFrame::Box | QFrame::Plain);
  Label2->setLineWidth(1);
  SetColours(Label2, kBlack, kWhite, true);

  // The speaker's name is painted for every message: its label keeps the names laid out.
  msg0 = new KeptCaptionLabel(this);
  PlaceAt(msg0, kMsg0);
  // Of a fixed size, a new name asks nothing of the window's layout: a label that could
  // size itself to its caption has the window weigh its geometry anew at every name.
  msg0->setFixedSize(msg0->size());
  msg0->setFont(DesignFont(kPGothicFont, kSpeakerPoints, true));
  msg0->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  SetColours(msg0, kBlack, kWhite, true);

  lbl_Next = new ClickLabel(this);
  // Marked before anything else: Qt settles what a control is when it is first asked.
  MakeAccessibleButton(lbl_Next, kNextName);
  lbl_Next->setText(QStringLiteral("▼"));
  lbl_Next->setFont(DesignFont(kPGothicFont, kNextMarkPoints, true));
  // Over nothing but the white inside the message frame, the mark lays that white itself:
  // opaque, it is painted alone when it shows, not after the frame beneath it.
  SetColours(lbl_Next, kNextMarkColor, kWhite, true);
  lbl_Next->move(kLblNext.left, kLblNext.top);
  // Sized to its caption by PrepareFonts, before it is first shown.
  lbl_Next->hide();

  mainView = new SurfaceView(main, SurfaceView::Border::Sunken, this);
  mainView->move(kMain.left, kMain.top);
  mainView->setAccessibleName(kStageName);
  mainView->setAccessibleDescription(kStageDescription);

  lbl_Chapter = new ClickLabel(mainView);
  PlaceAt(lbl_Chapter, {kLblChapter.left + kMainBorder, kLblChapter.top + kMainBorder,
                        kLblChapter.width, kLblChapter.height});
  lbl_Chapter->setFont(DesignFont(kPGothicFont, kChapterTitlePoints, true));
  lbl_Chapter->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  SetColours(lbl_Chapter, kWhite, kBlack, false);
  lbl_Chapter->hide();

  huki = new ClickLabel(mainView);
  huki->setPixmap(QPixmap::fromImage(ReadStoredImage(QStringLiteral(":/huki.bmp"))));
  huki->setGeometry(kMainBorder, kHukiTop + kMainBorder, kHukiSize, kHukiSize);
  huki->hide();
  huki->setAccessibleName(kBalloonName);

  msg1.SetFont(MessageTextFont());
  msg1.SetForeColor(kMsgTextColor);
  msg1View = new SurfaceView(msg1, SurfaceView::Border::None, this);
  MakeAccessibleText(msg1View, kMessageName);
  msg1View->SetTextAtDisplayResolution();
  msg1View->move(kMsg1.left, kMsg1.top);

  pic_end = new QWidget(this);
  PlaceAt(pic_end, kPicEnd);
  SetColours(pic_end, kBlack, kWhite, true);
  Label3 = NewPlainLabel(QStringLiteral("Fin."), pic_end);
  PlaceAt(Label3, kLabel3);
  Label3->setFont(DesignFont(kPGothicFont, kFinPoints, true));
  Label1 = NewPlainLabel(QStringLiteral("Thank you for your playing."), pic_end);
  PlaceAt(Label1, kLabel1);
  Label1->setFont(DesignFont(kPGothicFont, kThanksPoints));
  pic_end->hide();

  historyView_ = new HistoryView(history_, this);
  historyView_->setGeometry(0, 0, kClientWidth, kClientHeight);

  Command1 = new QPushButton(QStringLiteral("Command1"), this);
  PlaceAt(Command1, kCommand1);
  Command1->hide();

  tm_Start = new Timer(this, kStartInterval);
  tm_Next = new Timer(this, kNextInterval);
  tm_Wait = new Timer(this, 0);
  tm_Auto = new Timer(this, 0);
}

void Form1::PrepareFonts() {
  if (fontsPrepared_) return;
  fontsPrepared_ = true;
  lbl_Next->adjustSize();
  for (const QFont& font : {msg0->font(), lbl_Chapter->font(), MessageTextFont()}) {
    QFontMetrics(font).height();
  }
}

void Form1::ConnectHandlers() {
  connect(tm_Start, &Timer::Fired, this, &Form1::tm_Start_Timer);
  connect(tm_Next, &Timer::Fired, this, &Form1::tm_Next_Timer);
  connect(tm_Wait, &Timer::Fired, this, &Form1::tm_Wait_Timer);
  connect(tm_Auto, &Timer::Fired, this, &Form1::tm_Auto_Timer);
  connect(lbl_Next, &ClickLabel::Clicked, this, &Form1::lbl_Next_Click);
  connect(mainView, &SurfaceView::Clicked, this, &Form1::main_Click);
  connect(Command1, &QPushButton::clicked, this, &Form1::Command1_Click);
  connect(historyView_, &HistoryView::CloseRequested, this, &Form1::CloseHistory);
}
