#pragma once

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

// Qt's own connection to the X server, for what Qt does not say itself; null when the
// program does not run on X11 (the headless tests).
xcb_connection_t* X11Connection();

// A reply of the X server, freed with it.
struct FreeXcbReply {
  void operator()(void* reply) const { std::free(reply); }
};
template <typename Reply>
using XcbReply = std::unique_ptr<Reply, FreeXcbReply>;

// The atom of a name on the X server; XCB_ATOM_NONE when the server cannot tell.
xcb_atom_t X11Atom(xcb_connection_t* connection, const char* name);
