#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QVariant>
#include <optional>

// Values and names in the INI dialect of QSettings, written as QSettings writes them.

// A text value as it stands after '=': quoted, escaped, UTF-8.
QByteArray IniEncodedText(const QString& value);

// A whole settings file for settings as QSettings reads them (group/key to value), in
// the form QSettings would write it; nothing when a value is of a kind this writer does
// not know (pictures, dates, rectangles, ...).
std::optional<QByteArray> IniTextOfSettings(const QMap<QString, QVariant>& settings);
