#pragma once

#include <QString>

// The program as the system knows it: the executable, the window class and the settings
// file's name.
inline const QString kProgramName = QStringLiteral("mf_noctil");
// The program as players read it: the game window's caption, the error box's title,
// and the name under which the window manager and task bars know every window of the
// program that has no caption of its own.
inline const QString kProgramTitle = QStringLiteral("ミルフェ ノクティル");

// The folder of the executable, without a trailing separator. Data files are found from
// here, never from the working directory.
QString AppPath();

struct VersionRecord {
  int major;
  int minor;
  int revision;
};
VersionRecord AppVersion();

// The version record as people read it: "1.1.0".
QString AppVersionText();
