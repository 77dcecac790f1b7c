#pragma once

#include <QMap>
#include <QString>
#include <QVariant>

// The per-user settings store: text values addressed by application, section and key.
// Application "mf_noctil" is the INI file $XDG_CONFIG_HOME/mf_noctil.ini; a section is
// an INI group.

// The stored text, or defaultValue when the key is absent.
QString GetSetting(const QString& application, const QString& section, const QString& key,
                   const QString& defaultValue);

// Creates or replaces the value and writes the file through at once; a file that
// cannot be written is an error (70), and the file keeps its previous contents.
void SaveSetting(const QString& application, const QString& section, const QString& key,
                 const QString& value);

// Every key of the settings file at path (group/key) with its value, as QSettings reads
// them; a file with lines QSettings cannot make sense of is read as far as it can be.
QMap<QString, QVariant> SettingsInFile(const QString& path);
