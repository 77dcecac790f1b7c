#include "X11Connection.h"

#include <QGuiApplication>

xcb_connection_t* X11Connection() {
  if (!qGuiApp) return nullptr;
  const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 ? x11->connection() : nullptr;
}
