#include "IniText.h"

#include "IniValue.h"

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

// Where a new entry of the group goes, and the entries that already hold the key.
struct EditPlan {
  std::vector<std::pair<qsizetype, qsizetype>> values;  // value bytes of each entry
  qsizetype insertAt = -1;                              // -1: the group is missing
  bool insertNeedsLineEnd = false;
  qsizetype firstHeader = -1;  // where the first group header starts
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
      if (plan.firstHeader < 0) plan.firstHeader = line->start;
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

QByteArray IniTextWithGroupFirst(const QByteArray& text, const QString& group, const QString& key,
                                 const QString& value) {
  const EditPlan plan = PlanEdit(text, group, group + u'/' + key);
  const QByteArray block =
      '[' + group.toUtf8() + "]\n" + key.toUtf8() + '=' + IniEncodedText(value) + '\n';
  QByteArray result = text;
  if (plan.firstHeader >= 0) return result.insert(plan.firstHeader, block + '\n');
  // Lines before any header belong to [General], and stay there.
  const qsizetype body = text.startsWith(kUtf8Bom) ? kUtf8Bom.size() : 0;
  return result.insert(body, block + "[General]\n");
}
