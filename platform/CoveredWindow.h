#pragma once

class QWidget;

// A window that another window of the program lies wholly over needs no pixels of its own:
// once cover is on the screen, window gives up its backing store (its copy of what it
// shows, which the window system keeps in shared memory too). The next time any part of it
// is shown again, or anything in it changes, it paints itself whole into a new one, so
// that it looks exactly as before.
void LetGoOfPixelsUnder(QWidget* cover, QWidget* window);
