// A program that saves progress and settings over and over, for store_kill_test, which
// ends it by signals and kills at random instants; or saves once, as the next start of
// the game would; or, as one of two copies of the game running side by side, saves one
// value of its own round after round and checks before every round that the other copy's
// saves have kept its last one; or stores one name, as the name dialog's OK does.
//
// Usage: store_writer loop|once
//   prints "saved" once the first round of saves is done.
// Usage: store_writer progress|settings ROUNDS
//   progress stores Chapter_no 1..ROUNDS, settings Message_timer 1..ROUNDS (with the other
//   four settings); ends with status 3 and says so when a value it saved was lost.
// Usage: store_writer name NAME
#include <QFile>
#include <QRegularExpression>
#include <QSettings>
#include <cstdio>
#include <cstring>

#include "Application.h"
#include "GameState.h"
#include "ProgramInfo.h"
#include "RuntimeError.h"
#include "Settings.h"
#include "StoreWriterValues.h"

namespace {

constexpr int kLostExitStatus = 3;

int SaveRounds(bool loop) {
  for (size_t round = 0;; ++round) {
    const StoreWriterRound& values = kStoreWriterRounds[round % std::size(kStoreWriterRounds)];
    WriteProgress(values.progress);
    GameState& g = Game();
    g.CharaName = QString::fromUtf8(values.name);
    g.MsgSpeed = values.speed;
    g.MsgType = values.type;
    g.MsgTimer = values.timer;
    g.SoundUse = values.sound;
    SaveSettings();
    if (round == 0) {
      std::puts("saved");
      std::fflush(stdout);
    }
    if (!loop) return 0;
  }
}

// The value of key in the [setting] group as it is on disk now, read past every cache.
QString StoredNow(const QString& key) {
  QFile file(QSettings(QSettings::IniFormat, QSettings::UserScope, kProgramName).fileName());
  if (!file.open(QIODevice::ReadOnly)) return {};
  const QString text = QString::fromUtf8(file.readAll());
  const QRegularExpression line(QStringLiteral("^%1=(.*)$").arg(key),
                                QRegularExpression::MultilineOption);
  return line.match(text).captured(1);
}

int SaveOwnValue(bool progress, int rounds) {
  const QString key = progress ? QStringLiteral("Chapter_no") : QStringLiteral("Message_timer");
  for (int16_t round = 1; round <= rounds; ++round) {
    // What the store held before the first round is the other copy's business.
    const QString last = QString::number(round - 1);
    if (round > 1 && StoredNow(key) != last) {
      std::fprintf(stderr, "lost: %s holds \"%s\" after %s was saved\n", qPrintable(key),
                   qPrintable(StoredNow(key)), qPrintable(last));
      return kLostExitStatus;
    }
    if (progress) {
      WriteProgress(round);
    } else {
      Game().MsgTimer = round;
      SaveSettings();
    }
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  Application app(argc, argv);
  const char* mode = argc > 1 ? argv[1] : "once";
  try {
    if (argc > 2 && std::strcmp(mode, "name") == 0) {
      StoreCharaName(QString::fromUtf8(argv[2]));
      return 0;
    }
    if (argc > 2) return SaveOwnValue(std::strcmp(mode, "progress") == 0, std::atoi(argv[2]));
    return SaveRounds(std::strcmp(mode, "loop") == 0);
  } catch (const RuntimeError& error) {
    std::fprintf(stderr, "error %d: %s\n", error.number(), error.what());
    return 1;
  }
}
