// Form1::ExecScriptLine: one line of a chapter script, chosen by its first character.
#include <QFile>
#include <QLabel>

#include "DataPaths.h"
#include "Form1.h"
#include "Form3.h"
#include "GameState.h"
#include "Numbers.h"
#include "RuntimeError.h"
#include "Settings.h"
#include "Sound.h"
#include "StageCompositor.h"

namespace {

constexpr int16_t kStop = 1;
constexpr int16_t kGoOn = 0;

// Where the name dialog stands, from the game window's outer top-left corner.
constexpr int kNameDialogTopOffsetTwips = 6500;
constexpr int kNameDialogLeftOffsetTwips = 1600;

const QString kNamePrompt = QStringLiteral("彼の名前を入力してください");

// The argument: the line from its third character on. The second character separates
// and is never looked at.
QString ArgumentOf(const QString& line) {
  if (line.size() < 2) {
    throw RuntimeError(RuntimeError::kInvalidCall, QStringLiteral("この命令には引数が必要です。"));
  }
  return line.mid(2);
}

int16_t NumberArgument(const QString& line) {
  return ToInt16(ArgumentOf(line));
}

QString ChapterTitle(int16_t chapter) {
  return chapter == kEpilogue ? QStringLiteral("Epilogue")
                              : QStringLiteral("Chapter ") + QString::number(chapter);
}

}  // namespace

int16_t Form1::ExecScriptLine(const QString& line) {
  Stage stage = StageSurfaces();
  const char16_t command = line.isEmpty() ? u'\0' : line[0].unicode();
  switch (command) {
    case u'0': {
      const int16_t milliseconds = Mul16(NumberArgument(line), kMillisecondsPerSecond);
      tm_Wait->SetInterval(milliseconds);
      tm_Wait->SetEnabled(true);
      return kStop;
    }
    case u'1':
    case u'2': {
      if (Game().SoundUse != SoundEffects::kOn) return kGoOn;
      // The argument is the script's code page 932 text, already read as characters; the
      // folder it is joined to is the system's path, whatever characters it holds.
      const QByteArray path = QFile::encodeName(SoundPath(ArgumentOf(line)));
      sndPlaySoundA(path.constData(), command == u'1' ? SND_SYNC : SND_ASYNC);
      return kGoOn;
    }
    case u'3':
      ShowBackground(stage, NumberArgument(line));
      return kGoOn;
    case u'4':
      ShowEventPicture(stage, NumberArgument(line));
      return kGoOn;
    case u'5':
    case u'6':
    case u'7':
      ShowSprite(stage, static_cast<int16_t>(command - u'4'), NumberArgument(line));
      LetEventsThrough();
      return kGoOn;
    case u'8':
      ShowMessage(ArgumentOf(line));
      PrepareFonts();
      lbl_Next->show();
      SetKeyPreview(true);
      if (Game().MsgType == Advance::kAutomatic) tm_Auto->SetEnabled(true);
      return kStop;
    case u'9':
      ShowMessage(ArgumentOf(line));
      return kGoOn;
    case u'A':
      ClearStage();
      LetEventsThrough();
      return kGoOn;
    case u'B':
      LoadSpriteRoster(stage, ArgumentOf(line));
      return kGoOn;
    case u'C':
      AskName();
      return kGoOn;
    case u'D':
      lbl_Chapter->setText(ChapterTitle(Game().CurChapter));
      lbl_Chapter->show();
      LetEventsThrough();
      return kGoOn;
    case u'E':
      lbl_Chapter->hide();
      return kGoOn;
    default:
      return kGoOn;
  }
}

void Form1::AskName() {
  auto* dialog = new Form3;
  dialog->Label4->setText(kNamePrompt);
  dialog->Text1->setText(kDefaultCharaName);
  dialog->SetPlacedByCaller();
  PrepareDialog(dialog);
  const QPoint place = DialogPlaceTwips(kNameDialogLeftOffsetTwips, kNameDialogTopOffsetTwips);
  dialog->SetTopTwips(place.y());
  dialog->SetLeftTwips(place.x());
  dialog->ShowModal();
  CheckStillOpen();
}

void Form1::ClearStage() {
  Stage stage = StageSurfaces();
  ClearStagePicture(stage);
  msg0->setText(QString());
  msg1.Cls();
}

Stage Form1::StageSurfaces() {
  return Stage{main, back, work, view, chara, CgTransparent};
}
