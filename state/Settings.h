#pragma once

#include <QString>
#include <cstdint>

// Where the name, the display settings and the progress persist.
inline const QString kSection = QStringLiteral("setting");
inline const QString kDefaultCharaName = QStringLiteral("エルネオ");

// The new-game values, in memory only.
void ResetSettings();
// The stored name and display settings into memory, each with its default.
void LoadSettings();
// The name and display settings from memory into the store, all five every time.
void SaveSettings();

// The stored progress ("Chapter_no", default 0): the chapter the player has reached.
int16_t ReadProgress();
void WriteProgress(int16_t chapter);

// The name into memory and straight into the store, as the name dialog's OK does.
void StoreCharaName(const QString& name);
