#include "Assets.h"

#include <QtCore/qglobal.h>
#include <QResource>

// rcc's binary form of dialogs.qrc, written at build time (CMakeLists.txt).
extern const unsigned char kDialogsResource[];

static void InitAssetsResource() {
  Q_INIT_RESOURCE(assets);
}

void InitAssets() {
  InitAssetsResource();
}

void InitDialogAssets() {
  static const bool registered = QResource::registerResource(kDialogsResource);
  (void)registered;
}
