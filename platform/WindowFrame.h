#pragma once

class QWidget;

// Asks the window manager for a fixed border with no title bar, system menu, minimise
// or maximise button: the frame of a dialog without a caption. Qt's window flags cannot
// ask for this on X11, where a customised frame without a title hint asks for no
// decoration at all; so the window's _MOTIF_WM_HINTS are written here, through Qt's own
// X connection. Call it when the window is about to be shown: Qt writes the hints when it
// makes the native window and, when it maps it, adjusts what it finds there (the input
// mode of a modal window, no resizing), so what is written here is what the window asks.
// Does nothing on a platform other than X11.
void AskForBorderWithoutTitle(QWidget* window);
