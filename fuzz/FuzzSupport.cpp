/*
 * Starts the program without a display and keeps its files, settings included, in one temporary
 * folder that is removed at normal exit.
 */
#include "FuzzSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdlib>

#include "Application.h"
#include "Assets.h"

namespace {

QTemporaryDir& Scratch() {
  static QTemporaryDir dir;
  return dir;
}

}  // namespace

void StartHeadlessProgram() {
  // Qt keeps referring to argc and argv, so they must outlive this call.
  static int argc = 1;
  static char name[] = "mf_noctil_fuzz";
  static char* argv[] = {name, nullptr};
  // Set before Application is made, since Qt picks its platform then; a value already present
  // wins.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  if (qEnvironmentVariableIsEmpty("SDL_AUDIODRIVER")) qputenv("SDL_AUDIODRIVER", "dummy");
  // The store is the program's own, in a folder of the scratch folder: an input never
  // touches the user's settings.
  qputenv("XDG_CONFIG_HOME", QFile::encodeName(Scratch().filePath(QStringLiteral("config"))));
  static Application* app = new Application(argc, argv);
  (void)app;
  InitAssets();
}

QString ScratchFolder() {
  return Scratch().path();
}

QString WriteScratchFile(const QString& relative, const QByteArray& bytes) {
  const QString path = Scratch().filePath(relative);
  QDir().mkpath(QFileInfo(path).path());
  QFile file(path);
  // Truncating drops the tail of a longer earlier input; a short write ends the run too.
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()) {
    qFatal("cannot write %s", qPrintable(path));
  }
  return path;
}
