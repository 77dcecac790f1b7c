/*
 * Tells the executable's folder and the version, whose text is built from the same record.
 */
#include "ProgramInfo.h"

#include <QCoreApplication>

#include "Version.h"

QString AppPath() {
  // Needs a QCoreApplication to exist already; the size check below keeps a root folder's lone
  // "/".
  QString path = QCoreApplication::applicationDirPath();
  while (path.size() > 1 && path.endsWith(u'/')) path.chop(1);
  return path;
}

VersionRecord AppVersion() {
  return {kVersionMajor, kVersionMinor, kVersionRevision};
}

QString AppVersionText() {
  const VersionRecord version = AppVersion();
  return QStringLiteral("%1.%2.%3").arg(version.major).arg(version.minor).arg(version.revision);
}
