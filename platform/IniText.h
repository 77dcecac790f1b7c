#pragma once

#include <QByteArray>
#include <QString>

// The text of a settings file in the INI dialect that QSettings reads and writes, edited
// in place: one value is set and every other byte of the file stays as it was, so that
// groups, keys, comments and lines the program does not know survive a save.

// The text with the value of key in group set. Every entry that QSettings would read as
// group/key gets the new value; without one, a line is added to the group (in key order
// where the group is sorted, as QSettings would write it), or the group to the end.
// group and key are plain names: letters, digits, '_', '-' and '.'.
QByteArray IniTextWithValue(const QByteArray& text, const QString& group, const QString& key,
                            const QString& value);

// The text with group/key set in a group of its own before everything else: for a file
// whose end is open (a quote or an escape left open swallows what is added after it).
// Meant for a key the file does not hold yet.
QByteArray IniTextWithGroupFirst(const QByteArray& text, const QString& group, const QString& key,
                                 const QString& value);
