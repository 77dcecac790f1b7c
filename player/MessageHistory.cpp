/*
 * Appends messages to a bounded queue.
 */
#include "MessageHistory.h"

void MessageHistory::Record(const QString& speaker, const QStringList& lines) {
  // With 2000 held, the oldest makes room.
  if (entries_.size() == kMostEntries) entries_.pop_front();
  entries_.push_back(Entry{speaker, lines});
}
