#pragma once

#include <QString>
#include <QStringList>
#include <deque>

// The messages of the chapter being played, oldest first, each as the player saw it:
// the speaker and the lines with the player's name already in place.
class MessageHistory {
 public:
  struct Entry {
    QString speaker;
    QStringList lines;
  };

  // Far more messages than a chapter of the story holds; a longer chapter keeps its
  // newest ones, so that memory stays bounded whatever a script does.
  static constexpr std::size_t kMostEntries = 2000;

  void Clear() { entries_.clear(); }
  void Record(const QString& speaker, const QStringList& lines);
  const std::deque<Entry>& Entries() const { return entries_; }

 private:
  std::deque<Entry> entries_;
};
