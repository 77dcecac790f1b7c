#include "WindowFrame.h"

#include <QWidget>
#include <cstdint>
#include <cstring>

#include "X11Connection.h"

namespace {

// The Motif window manager hints, as window managers read them from _MOTIF_WM_HINTS:
// five 32-bit fields.
struct MotifHints {
  uint32_t flags = 0;
  uint32_t functions = 0;
  uint32_t decorations = 0;
  int32_t inputMode = 0;
  uint32_t status = 0;
};
constexpr uint32_t kMotifHintsLength = sizeof(MotifHints) / sizeof(uint32_t);

constexpr uint32_t kHintFunctions = 1u << 0;
constexpr uint32_t kHintDecorations = 1u << 1;
constexpr uint32_t kFunctionMove = 1u << 2;
constexpr uint32_t kDecorationBorder = 1u << 1;

const char kMotifHintsAtom[] = "_MOTIF_WM_HINTS";

// What the window asks for now; the input mode that Qt gives a modal window is kept.
MotifHints CurrentHints(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t atom) {
  MotifHints hints;
  const auto cookie = xcb_get_property(connection, 0, window, atom, atom, 0, kMotifHintsLength);
  const XcbReply<xcb_get_property_reply_t> reply(
      xcb_get_property_reply(connection, cookie, nullptr));
  if (reply && reply->format == 32 && reply->value_len >= kMotifHintsLength) {
    std::memcpy(&hints, xcb_get_property_value(reply.get()), sizeof(hints));
  }
  return hints;
}

}  // namespace

void AskForBorderWithoutTitle(QWidget* window) {
  xcb_connection_t* connection = X11Connection();
  if (!connection) return;
  const auto native = static_cast<xcb_window_t>(window->winId());
  const xcb_atom_t atom = X11Atom(connection, kMotifHintsAtom);
  if (atom == XCB_ATOM_NONE) return;

  MotifHints hints = CurrentHints(connection, native, atom);
  hints.flags |= kHintFunctions | kHintDecorations;
  // It can be moved, nothing else: no close, minimise, maximise or resize.
  hints.functions = kFunctionMove;
  hints.decorations = kDecorationBorder;
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, native, atom, atom, 32, kMotifHintsLength,
                      &hints);
  xcb_flush(connection);
}
