#include "MessageRules.h"

#include <algorithm>

#include "MessageRenderer.h"
#include "Settings.h"

namespace {

// A speaker field longer than this, or holding sentence marks, is most likely text
// that lost its speaker: the speaker label holds eight of its letters.
constexpr qsizetype kLongestSpeaker = 8;
const QString kSentenceMarks = QStringLiteral("「」。、…！？");
// A line that begins like this was most likely cut off by an ASCII comma.
const QString kNoLineStart = QStringLiteral("」』）)、。！？");
constexpr char16_t kFirstHalfWidthKana = 0xFF61;  // "｡"
constexpr char16_t kLastHalfWidthKana = 0xFF9F;   // "ﾟ"

QStringList SpeakerProblems(const QString& speaker) {
  const bool marked = std::any_of(kSentenceMarks.begin(), kSentenceMarks.end(),
                                  [&](QChar mark) { return speaker.contains(mark); });
  if (speaker.size() <= kLongestSpeaker && !marked) return {};
  return {QStringLiteral("speaker \"%1\" looks like text: a missing speaker field?").arg(speaker)};
}

// Every character of a message line takes a 16-pixel cell, so a half-width letter, digit,
// sign or kana stands apart from its neighbours with a gap beside it.
bool IsHalfWidth(QChar c) {
  const char16_t u = c.unicode();
  return (u >= u' ' && u <= u'~') || (u >= kFirstHalfWidthKana && u <= kLastHalfWidthKana);
}

QString FullWidthOf(QChar c) {
  if (c == u' ') return QStringLiteral("\u3000");
  if (c.unicode() <= u'~') return QChar(c.unicode() - u'!' + u'！');
  return QString(c).normalized(QString::NormalizationForm_KC);
}

QStringList HalfWidthProblems(qsizetype number, const QString& line) {
  QString halfWidth;
  QString fullWidth;
  for (const QChar c : line) {
    if (!IsHalfWidth(c) || halfWidth.contains(c)) continue;
    halfWidth += c;
    fullWidth += FullWidthOf(c);
  }
  if (halfWidth.isEmpty()) return {};
  return {QStringLiteral("line %1 has half-width \"%2\", which stands apart in the message "
                         "window: write \"%3\"")
              .arg(number)
              .arg(halfWidth, fullWidth)};
}

QStringList LineProblems(qsizetype number, const QString& line) {
  QStringList problems = HalfWidthProblems(number, line);
  if (line.isEmpty()) {
    problems << QStringLiteral("line %1 is empty: a stray ASCII comma?").arg(number);
  } else if (kNoLineStart.contains(line[0])) {
    problems << QStringLiteral("line %1 starts with \"%2\": an ASCII comma inside a sentence?")
                    .arg(number)
                    .arg(line[0]);
  }
  if (line.size() > kWholeCellsPerLine) {
    problems << QStringLiteral("line %1 has %2 characters; the message window shows %3")
                    .arg(number)
                    .arg(line.size())
                    .arg(kWholeCellsPerLine);
  }
  return problems;
}

}  // namespace

QStringList MessageLayoutProblems(const QString& message) {
  if (message.size() < 3) return {};  // playing it reports this
  QStringList problems;
  if (message[1] != u',') {
    problems << QStringLiteral("separator after the balloon digit is \"%1\"").arg(message[1]);
  }
  const QStringList parts = MessageParts(message.mid(2), kDefaultCharaName);
  problems << SpeakerProblems(parts[0]);
  const qsizetype lines = parts.size() - 1;
  if (lines == 0) problems << QStringLiteral("message without text");
  if (lines > kWholeLines) {
    problems << QStringLiteral("%1 lines; the message window shows %2").arg(lines).arg(kWholeLines);
  }
  for (qsizetype i = 1; i < parts.size(); ++i) problems << LineProblems(i, parts[i]);
  const QString text = parts.mid(1).join(QString());
  if (text.count(u'「') != text.count(u'」')) {
    problems << QStringLiteral("「 and 」 do not pair up");
  }
  return problems;
}
