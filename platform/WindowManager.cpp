#include "WindowManager.h"

#include <cstdint>

#include "X11Connection.h"

namespace {

// A property of 32-bit values of a window; empty when it has none.
XcbReply<xcb_get_property_reply_t> Property(xcb_connection_t* connection, xcb_window_t window,
                                            const char* name, xcb_atom_t type) {
  const xcb_atom_t atom = X11Atom(connection, name);
  if (atom == XCB_ATOM_NONE) return nullptr;
  constexpr uint32_t kLongestList = 1024;
  const auto cookie = xcb_get_property(connection, 0, window, atom, type, 0, kLongestList);
  XcbReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(connection, cookie, nullptr));
  if (!reply || reply->format != 32) return nullptr;
  return reply;
}

xcb_window_t FirstWindow(const XcbReply<xcb_get_property_reply_t>& reply) {
  if (!reply || reply->value_len < 1) return XCB_WINDOW_NONE;
  return *static_cast<const xcb_window_t*>(xcb_get_property_value(reply.get()));
}

// The window a running window manager names on the root window and on itself; a name
// left on the root by one that has ended points to a window that is gone or says
// otherwise.
bool WindowManagerRuns(xcb_connection_t* connection, xcb_window_t root) {
  const char kCheck[] = "_NET_SUPPORTING_WM_CHECK";
  const xcb_window_t check = FirstWindow(Property(connection, root, kCheck, XCB_ATOM_WINDOW));
  if (check == XCB_WINDOW_NONE) return false;
  return FirstWindow(Property(connection, check, kCheck, XCB_ATOM_WINDOW)) == check;
}

bool Supports(xcb_connection_t* connection, xcb_window_t root, const char* name) {
  const xcb_atom_t wanted = X11Atom(connection, name);
  const auto supported = Property(connection, root, "_NET_SUPPORTED", XCB_ATOM_ATOM);
  if (!supported || wanted == XCB_ATOM_NONE) return false;
  const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(supported.get()));
  for (uint32_t index = 0; index < supported->value_len; ++index) {
    if (atoms[index] == wanted) return true;
  }
  return false;
}

}  // namespace

bool WindowManagerShowsFullScreen() {
  xcb_connection_t* connection = X11Connection();
  if (!connection) return true;
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
  if (!screen) return false;
  return WindowManagerRuns(connection, screen->root) &&
         Supports(connection, screen->root, "_NET_WM_STATE_FULLSCREEN");
}
