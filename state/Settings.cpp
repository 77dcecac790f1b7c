#include "Settings.h"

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

int16_t ReadNumber(const QString& key, int16_t defaultValue) {
  return ToInt16(GetSetting(kAppName, kSection, key, QString::number(defaultValue)));
}

void WriteNumber(const QString& key, int16_t value) {
  SaveSetting(kAppName, kSection, key, QString::number(value));
}

}  // namespace

void ResetSettings() {
  GameState& g = Game();
  g.ReplayMode = 0;
  g.CurChapter = 0;
  g.CharaName = kDefaultCharaName;
  g.MsgType = 0;
  g.MsgSpeed = 1;
  g.MsgTimer = 3;
  g.SoundUse = 1;
}

void LoadSettings() {
  GameState& g = Game();
  g.CharaName = GetSetting(kAppName, kSection, kCharaNm, kDefaultCharaName);
  g.MsgSpeed = ReadNumber(kMessageSpeed, 1);
  g.MsgType = ReadNumber(kMessageType, 0);
  g.MsgTimer = ReadNumber(kMessageTimer, 3);
  g.SoundUse = ReadNumber(kSoundUse, 1);
}

void SaveSettings() {
  const GameState& g = Game();
  SaveSetting(kAppName, kSection, kCharaNm, g.CharaName);
  WriteNumber(kMessageSpeed, g.MsgSpeed);
  WriteNumber(kMessageType, g.MsgType);
  WriteNumber(kMessageTimer, g.MsgTimer);
  WriteNumber(kSoundUse, g.SoundUse);
}

int16_t ReadProgress() {
  return ReadNumber(kChapterNo, 0);
}

void WriteProgress(int16_t chapter) {
  WriteNumber(kChapterNo, chapter);
}

void StoreCharaName(const QString& name) {
  Game().CharaName = name;
  SaveSetting(kAppName, kSection, kCharaNm, name);
}
