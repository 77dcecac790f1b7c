#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// Code page 932 (Shift_JIS with the Windows extensions), through glibc's iconv.
// Decoding turns every byte sequence that is not code page 932 into U+FFFD; encoding
// turns every character that code page 932 lacks into "?".
QString FromCp932(const QByteArray& bytes);
QByteArray ToCp932(const QString& text);
// The same for the bytes of a text passed as they lie, and for one character: typing converts
// every character on its own, each looked up among those converted before.
QString FromCp932(QByteArrayView bytes);
QByteArray ToCp932(QChar c);
