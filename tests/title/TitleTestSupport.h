#pragma once

#include <QApplication>
#include <QByteArray>
#include <QImage>
#include <QTimer>
#include <QWidget>
#include <functional>

// Replaces the settings file with text (an empty text removes it), so that the next read
// sees it whatever was read before.
void WriteStore(const QByteArray& text);
// A settings store that holds only the given progress ("Chapter_no"); an empty text
// leaves the store empty.
void StoreProgress(const QByteArray& chapterNo);

// Whether the modal window that opens next is of type W: action runs on it from inside
// its modal loop, once it is up. A window that never comes fails the test.
void WhenModalIsUp(std::function<bool(QWidget*)> isWanted, std::function<void(QWidget*)> action);

template <typename W>
void WhenModal(std::function<void(W*)> action) {
  WhenModalIsUp([](QWidget* w) { return qobject_cast<W*>(w) != nullptr; },
                [action](QWidget* w) { action(qobject_cast<W*>(w)); });
}

// The widget as it is on screen, over its window's background.
QImage Grabbed(QWidget* widget);

// The picture of a resource, or a null image when it is not there.
QImage ResourcePicture(const char* name);
