// check-story [story folder]: reports, with file and line, every line of the chapter
// scripts that would fail when played. Exits 1 when there is any.
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTextStream>

#include "Application.h"
#include "StoryChecker.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Playing the lines must never reach the player's own settings.
  QTemporaryDir settings;
  qputenv("XDG_CONFIG_HOME", settings.path().toUtf8());
  Application app(argc, argv);
  const QStringList arguments = app.arguments();
  const QString folder = arguments.size() > 1 ? arguments[1] : QStringLiteral(".");
  const QList<StoryFault> faults = CheckStory(folder);
  QTextStream out(stdout);
  for (const StoryFault& fault : faults) out << fault.ToString() << Qt::endl;
  out << (faults.isEmpty()
              ? QStringLiteral("story in %1: no faults").arg(folder)
              : QStringLiteral("story in %1: %2 faults").arg(folder).arg(faults.size()))
      << Qt::endl;
  return faults.isEmpty() ? 0 : 1;
}
