#include "Assets.h"

#include <QtCore/qglobal.h>

static void InitAssetsResource() {
  Q_INIT_RESOURCE(assets);
  Q_INIT_RESOURCE(dialogs);
}

void InitAssets() {
  InitAssetsResource();
}
