/*
 * Moves the name, the display settings and the progress between the shared game state and the
 * settings store. Numbers are stored as decimal text, and each read passes the new-game value as
 * its default. Progress bypasses the game state: ReadProgress returns it and WriteProgress takes
 * it, so neither changes CurChapter.
 */
#include "Settings.h"
#include "ProgramInfo.h"

#include "GameState.h"
#include "Numbers.h"
#include "SettingsStore.h"

namespace {

const QString kChapterNo = QStringLiteral("Chapter_no");
const QString kCharaNm = QStringLiteral("Chara_nm");
const QString kMessageSpeed = QStringLiteral("Message_speed");
const QString kMessageType = QStringLiteral("Message_type");
const QString kMessageTimer = QStringLiteral("Message_timer");
const QString kSoundUse = QStringLiteral("Sound_use");

// The default goes in as text, so a missing timer comes back as "3" and is converted just as a
// stored one is.
int16_t ReadNumber(const QString& key, int16_t defaultValue) {
  return ToInt16(GetSetting(kProgramName, kSection, key, QString::number(defaultValue)));
}

void WriteNumber(const QString& key, int16_t value) {
  SaveSetting(kProgramName, kSection, key, QString::number(value));
}

// The display settings of a new game, which are also what a store without them reads.
constexpr int16_t kNewGameSpeed = TypingSpeed::kNormal;
constexpr int16_t kNewGameAdvance = Advance::kManual;
constexpr int16_t kNewGameSeconds = 3;
constexpr int16_t kNewGameSound = SoundEffects::kOn;

}  // namespace

// The sprite roster, the key colour and FullScreen keep their values.
void ResetSettings() {
  GameState& g = Game();
  g.ReplayMode = StartedFrom::kTitle;
  g.CurChapter = kPrologue;
  g.CharaName = kDefaultCharaName;
  g.MsgType = kNewGameAdvance;
  g.MsgSpeed = kNewGameSpeed;
  g.MsgTimer = kNewGameSeconds;
  g.SoundUse = kNewGameSound;
}

void LoadSettings() {
  GameState& g = Game();
  g.CharaName = GetSetting(kProgramName, kSection, kCharaNm, kDefaultCharaName);
  g.MsgSpeed = ReadNumber(kMessageSpeed, kNewGameSpeed);
  g.MsgType = ReadNumber(kMessageType, kNewGameAdvance);
  g.MsgTimer = ReadNumber(kMessageTimer, kNewGameSeconds);
  g.SoundUse = ReadNumber(kSoundUse, kNewGameSound);
}

// The chapter is left out, so saving the settings cannot overwrite the stored progress.
void SaveSettings() {
  const GameState& g = Game();
  SaveSetting(kProgramName, kSection, kCharaNm, g.CharaName);
  WriteNumber(kMessageSpeed, g.MsgSpeed);
  WriteNumber(kMessageType, g.MsgType);
  WriteNumber(kMessageTimer, g.MsgTimer);
  WriteNumber(kSoundUse, g.SoundUse);
}

int16_t ReadProgress() {
  return ReadNumber(kChapterNo, kPrologue);
}

void WriteProgress(int16_t chapter) {
  WriteNumber(kChapterNo, chapter);
}

// Display settings changed in memory but not yet saved stay out of the store.
void StoreCharaName(const QString& name) {
  Game().CharaName = name;
  SaveSetting(kProgramName, kSection, kCharaNm, name);
}
