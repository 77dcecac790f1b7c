#pragma once

#include <QByteArray>
#include <QList>
#include <QSize>
#include <optional>

// The most images an icon file may list. Real icons list a handful of sizes and colour
// depths; a directory of thousands, each entry pointing at the same large image, is a
// trap that would decode gigabytes.
constexpr int kMostIconEntries = 64;

// The sizes an icon file's directory declares, one per entry in the file's order (a
// stored 0 meaning 256), or nothing when the directory is no icon's, lists more than
// kMostIconEntries images or does not fit in the file.
std::optional<QList<QSize>> IconDirectorySizes(const QByteArray& file);
