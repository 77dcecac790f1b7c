#include "MinimisedModal.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <cstring>

#include "X11Connection.h"

namespace {

constexpr uint8_t kSentEventBit = 0x80;
// A button press of the X input extension, which Qt takes its pointer events from
// where the server has it, in place of the core protocol's.
constexpr uint16_t kXInputButtonPress = 4;
const char kXInputExtension[] = "XInputExtension";

uint8_t XInputOpcode(xcb_connection_t* connection) {
  static const uint8_t opcode = [connection]() -> uint8_t {
    const auto cookie = xcb_query_extension(
        connection, static_cast<uint16_t>(std::strlen(kXInputExtension)), kXInputExtension);
    const XcbReply<xcb_query_extension_reply_t> reply(
        xcb_query_extension_reply(connection, cookie, nullptr));
    if (!reply || !reply->present) return 0;
    return reply->major_opcode;
  }();
  return opcode;
}

uint8_t TypeOf(const void* message) {
  return static_cast<const xcb_generic_event_t*>(message)->response_type & ~kSentEventBit;
}

// Of a kind that a click or a window coming back onto the screen can be: every event of
// the X server passes the filter, and most are let by on this alone.
bool OfAKindToLookAt(const QByteArray& eventType, const void* message) {
  if (eventType != "xcb_generic_event_t") return false;
  const uint8_t type = TypeOf(message);
  return type == XCB_BUTTON_PRESS || type == XCB_MAP_NOTIFY || type == XCB_GE_GENERIC;
}

// Of those, a click, or a window coming back onto the screen (a window held by the modal
// one, restored from the task bar); a generic event is a click of the input extension.
bool MayAskForTheModalWindow(void* message) {
  if (TypeOf(message) != XCB_GE_GENERIC) return true;
  const auto* generic = static_cast<const xcb_ge_generic_event_t*>(message);
  xcb_connection_t* connection = X11Connection();
  return connection && generic->extension == XInputOpcode(connection) &&
         generic->event_type == kXInputButtonPress;
}

}  // namespace

QWidget* MinimisedModalReturn::MinimisedModal() {
  QWidget* modal = QApplication::activeModalWidget();
  return modal && modal->isMinimized() ? modal : nullptr;
}

void MinimisedModalReturn::BringBackWhenMinimised() {
  // Once the events at hand have been dealt with: a click itself is dropped, as its
  // window takes no input, and the window manager's word that the modal window is
  // minimised may come in the same batch of events.
  QTimer::singleShot(0, qApp, [] {
    QWidget* modal = MinimisedModal();
    if (!modal) return;
    modal->showNormal();
    modal->raise();
    modal->activateWindow();
  });
}

bool MinimisedModalReturn::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
  if (!OfAKindToLookAt(eventType, message)) return false;
  if (QApplication::activeModalWidget() && MayAskForTheModalWindow(message)) {
    BringBackWhenMinimised();
  }
  return false;
}
