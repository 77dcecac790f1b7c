/*
 * Reaches the X server over Qt's connection and turns names into atoms there.
 */
#include "X11Connection.h"

#include <QGuiApplication>
#include <cstring>

xcb_connection_t* X11Connection() {
  if (!qGuiApp) return nullptr;
  const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 ? x11->connection() : nullptr;
}

xcb_atom_t X11Atom(xcb_connection_t* connection, const char* name) {
  // The 0 lets the server create an unknown name, so getting an atom does not show that anyone
  // uses it.
  const auto cookie =
      xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name);
  const XcbReply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(connection, cookie, nullptr));
  if (!reply) return XCB_ATOM_NONE;
  return reply->atom;
}
