#pragma once

#include <QString>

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
