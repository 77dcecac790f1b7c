#pragma once

#include <QByteArray>
#include <QString>

class QWidget;

// The raw text after "key=" in the settings file, as it stands there; empty when the
// key is not in the file.
QByteArray StoredLine(const QByteArray& key);

// The value of key in the settings file, read back through a fresh store.
QString StoredValue(const QString& key);

// Shows a window where the pointer can reach it and waits until it is on screen.
void ShowOnScreen(QWidget* window);

// Moves the pointer onto the middle of widget from outside it, so that the widget sees a
// move even when the pointer was left on that spot.
void PointAt(QWidget* widget);

// Types text into widget as a player would: plain characters as key presses, the others
// (Japanese, the full-width space) as the input method hands them over.
void TypeText(QWidget* widget, const QString& text);

// Deletes the windows unloaded meanwhile. A test clicks outside any event loop, where
// the deferred deletes of Unload wait for a loop that never comes; this is that loop.
void DeleteUnloadedWindows();
