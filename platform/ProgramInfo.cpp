#include "ProgramInfo.h"

#include <QCoreApplication>

#include "Version.h"

QString AppPath() {
  QString path = QCoreApplication::applicationDirPath();
  while (path.size() > 1 && path.endsWith(u'/')) path.chop(1);
  return path;
}

VersionRecord AppVersion() {
  return {kVersionMajor, kVersionMinor, kVersionRevision};
}
