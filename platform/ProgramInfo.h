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
