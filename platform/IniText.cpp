#include "IniText.h"

#include <QByteArrayView>
#include <QStringView>
#include <optional>
#include <vector>

namespace {

const QByteArray kUtf8Bom = "\xef\xbb\xbf";

bool IsIniSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// One logical line: a group header, an entry or a stray line. It may span several lines
// of the file (a quoted value, a backslash before the line end) and ends before a ';'
// that starts a comment outside quotes.
struct IniLine {
  qsizetype start = 0;
  qsizetype length = 0;
  qsizetype equals = -1;  // the first '=' outside quotes, or -1
};

// The next logical line from pos, split exactly where QSettings splits it, so that an
// entry edited here is the entry QSettings reads. Comment lines are passed over.
std::optional<IniLine> NextLine(const QByteArray& data, qsizetype& pos) {
  const qsizetype size = data.size();
  IniLine line;
  qsizetype start = pos;
  while (start < size && IsIniSpace(data[start])) ++start;
  bool inQuotes = false;
  qsizetype i = start;
  while (i < size) {
    const char c = data[i++];
    if (c == '=') {
      if (!inQuotes && line.equals < 0) line.equals = i - 1;
    } else if (c == '\n' || c == '\r') {
      if (i == start + 1) {
        ++start;
      } else if (!inQuotes) {
        --i;
        break;
      }
    } else if (c == '\\') {
      if (i < size) {
        const char escaped = data[i++];
        // A backslash before CR LF or LF CR joins the next line to this one.
        if (i < size &&
            ((escaped == '\n' && data[i] == '\r') || (escaped == '\r' && data[i] == '\n'))) {
          ++i;
        }
      }
    } else if (c == '"') {
      inQuotes = !inQuotes;
    } else if (c == ';') {
      if (i == start + 1) {
        while (i < size && data[i] != '\n' && data[i] != '\r') ++i;
        while (i < size && IsIniSpace(data[i])) ++i;
        start = i;
      } else if (!inQuotes) {
        --i;
        break;
      }
    }
  }
  pos = i;
  line.start = start;
  line.length = i - start;
  if (line.length <= 0) return std::nullopt;
  return line;
}

// A group or key name as QSettings decodes it: UTF-8, '\' for '/', %XX and %UXXXX.
QString UnescapedName(const QByteArray& bytes) {
  const QString text = QString::fromUtf8(bytes);
  QString name;
  qsizetype i = 0;
  while (i < text.size()) {
    const QChar c = text[i];
    if (c == u'\\') {
      name += u'/';
      ++i;
      continue;
    }
    if (c != u'%' || i == text.size() - 1) {
      name += c;
      ++i;
      continue;
    }
    const bool wide = text[i + 1] == u'U';
    const qsizetype first = i + (wide ? 2 : 1);
    const qsizetype digits = wide ? 4 : 2;
    bool ok = false;
    const ushort code = first + digits <= text.size()
                            ? QStringView(text).sliced(first, digits).toUShort(&ok, 16)
                            : 0;
    if (!ok) {
      name += u'%';
      ++i;
      continue;
    }
    name += QChar(code);
    i = first + digits;
  }
  return name;
}

// The prefix that a group header gives the keys below it: "" for [General].
QString GroupPrefix(const QByteArray& header) {
  qsizetype close = header.indexOf(']');
  if (close < 0) close = header.size();
  const QByteArray name = header.mid(1, close - 1).trimmed();
  if (name.compare("general", Qt::CaseInsensitive) == 0) return {};
  if (name.compare("%general", Qt::CaseInsensitive) == 0) {
    return QString::fromLatin1(name.mid(1)) + u'/';
  }
  return UnescapedName(name) + u'/';
}

// Where the line after this logical line starts, past a trailing comment and the line
// end; terminated tells whether there was a line end.
qsizetype NextLineStart(const QByteArray& data, const IniLine& line, bool& terminated) {
  qsizetype i = line.start + line.length;
  while (i < data.size() && data[i] != '\n' && data[i] != '\r') ++i;
  terminated = i < data.size();
  if (!terminated) return i;
  const char first = data[i++];
  if (i < data.size() && (data[i] == '\n' || data[i] == '\r') && data[i] != first) ++i;
  return i;
}

bool IsHexDigit(char16_t c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// The escape of a control character, or nullptr when it has none of its own.
const char* NamedEscape(char16_t c) {
  switch (c) {
    case '\a':
      return "\\a";
    case '\b':
      return "\\b";
    case '\f':
      return "\\f";
    case '\n':
      return "\\n";
    case '\r':
      return "\\r";
    case '\t':
      return "\\t";
    case '\v':
      return "\\v";
    case '"':
      return "\\\"";
    case '\\':
      return "\\\\";
    default:
      return nullptr;
  }
}

// Where a new entry of the group goes, and the entries that already hold the key.
struct EditPlan {
  std::vector<std::pair<qsizetype, qsizetype>> values;  // value bytes of each entry
  qsizetype insertAt = -1;                              // -1: the group is missing
  bool insertNeedsLineEnd = false;
};

void PlaceAfter(const QByteArray& text, const IniLine& line, EditPlan& plan) {
  bool terminated = false;
  plan.insertAt = NextLineStart(text, line, terminated);
  plan.insertNeedsLineEnd = !terminated;
}

EditPlan PlanEdit(const QByteArray& text, const QString& group, const QString& wanted) {
  EditPlan plan;
  const QString groupPrefix = group + u'/';
  QString prefix;
  bool inGroup = false;
  bool placed = false;  // a later key of the group marks the place for the new one
  qsizetype pos = text.startsWith(kUtf8Bom) ? kUtf8Bom.size() : 0;
  while (const std::optional<IniLine> line = NextLine(text, pos)) {
    if (text[line->start] == '[') {
      prefix = GroupPrefix(text.mid(line->start, line->length));
      inGroup = prefix == groupPrefix;
      if (inGroup) {
        PlaceAfter(text, *line, plan);
        placed = false;
      }
      continue;
    }
    if (line->equals < 0) continue;
    const QString path =
        prefix + UnescapedName(text.mid(line->start, line->equals - line->start).trimmed());
    if (path == wanted) plan.values.emplace_back(line->equals + 1, line->start + line->length);
    if (!inGroup || placed) continue;
    if (path > wanted) {
      plan.insertAt = line->start;
      plan.insertNeedsLineEnd = false;
      placed = true;
    } else {
      PlaceAfter(text, *line, plan);
    }
  }
  return plan;
}

}  // namespace

QByteArray IniEncodedText(const QString& value) {
  // A leading '@' would announce a typed value; QSettings doubles it for plain text.
  const QString text = value.startsWith(u'@') ? u'@' + value : value;
  QByteArray out;
  bool needsQuotes = false;
  bool escapeHexDigit = false;  // a hex digit right after \x.. or \0 would join it
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t c = text[i].unicode();
    if (c == ';' || c == ',' || c == '=') needsQuotes = true;
    if (escapeHexDigit && IsHexDigit(c)) {
      out += "\\x" + QByteArray::number(c, 16);
      continue;
    }
    escapeHexDigit = false;
    if (c == 0) {
      out += "\\0";
      escapeHexDigit = true;
    } else if (const char* escape = NamedEscape(c)) {
      out += escape;
    } else if (c <= 0x1F) {
      out += "\\x" + QByteArray::number(c, 16);
      escapeHexDigit = true;
    } else if (c < 0x80) {
      out += static_cast<char>(c);
    } else {
      // A run of other characters at once, so that a surrogate pair is one character.
      qsizetype end = i;
      while (end < text.size() && text[end].unicode() >= 0x80) ++end;
      out += text.mid(i, end - i).toUtf8();
      i = end - 1;
    }
  }
  if (needsQuotes || (!out.isEmpty() && (out.front() == ' ' || out.back() == ' '))) {
    out = '"' + out + '"';
  }
  return out;
}

QByteArray IniTextWithValue(const QByteArray& text, const QString& group, const QString& key,
                            const QString& value) {
  const QByteArray encoded = IniEncodedText(value);
  const EditPlan plan = PlanEdit(text, group, group + u'/' + key);
  QByteArray result = text;
  if (!plan.values.empty()) {
    for (auto it = plan.values.rbegin(); it != plan.values.rend(); ++it) {
      result.replace(it->first, it->second - it->first, encoded);
    }
    return result;
  }
  const QByteArray entry = key.toUtf8() + '=' + encoded + '\n';
  if (plan.insertAt >= 0) {
    return result.insert(plan.insertAt, (plan.insertNeedsLineEnd ? "\n" : "") + entry);
  }
  const qsizetype body = text.startsWith(kUtf8Bom) ? kUtf8Bom.size() : 0;
  if (result.size() > body) {
    if (!result.endsWith('\n') && !result.endsWith('\r')) result += '\n';
    result += '\n';
  }
  return result + '[' + group.toUtf8() + "]\n" + entry;
}
