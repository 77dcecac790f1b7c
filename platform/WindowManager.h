#pragma once

// Whether a window manager runs that shows a window fullscreen when asked. On X11 a
// window's fullscreen state is only a request to the window manager; with none running
// (a bare X server, a kiosk session) the window must cover the screen itself. True on
// platforms other than X11, whose window system does it.
bool WindowManagerShowsFullScreen();
