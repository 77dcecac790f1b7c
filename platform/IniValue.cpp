#include "IniValue.h"

#include <QStringList>
#include <map>

namespace {

constexpr char16_t kByteOrderMark = 0xFEFF;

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

// Text after '=' in one of two forms: characters beyond ASCII in UTF-8 (text), or, as
// QSettings writes a byte array, every byte above 0x7E as an escape.
QByteArray EscapedText(const QString& text, bool utf8) {
  QByteArray out;
  bool needsQuotes = false;
  bool escapeHexDigit = false;  // a hex digit right after \x.. or \0 would join it
  bool plainWritten = false;    // whether the reader's UTF-8 decoder has seen any text yet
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
    } else if (c <= 0x1F || (!utf8 && c >= 0x7F)) {
      out += "\\x" + QByteArray::number(c, 16);
      escapeHexDigit = true;
    } else if (c == kByteOrderMark && !plainWritten) {
      // The reader's decoder drops a byte-order mark at the start of what it decodes.
      out += "\\xfeff";
      escapeHexDigit = true;
    } else if (c < 0x80) {
      out += static_cast<char>(c);
      plainWritten = true;
    } else {
      // A run of other characters at once, so that a surrogate pair is one character.
      qsizetype end = i;
      while (end < text.size() && text[end].unicode() >= 0x80) ++end;
      out += text.mid(i, end - i).toUtf8();
      i = end - 1;
      plainWritten = true;
    }
  }
  if (needsQuotes || (!out.isEmpty() && (out.front() == ' ' || out.back() == ' '))) {
    out = '"' + out + '"';
  }
  return out;
}

// A group or key name: letters, digits, '_', '-' and '.' as they are, '/' as '\', other
// characters as %XX or %UXXXX.
QByteArray EscapedName(const QString& name) {
  QByteArray out;
  for (const QChar c : name) {
    const char16_t u = c.unicode();
    if (u == '/') {
      out += '\\';
    } else if ((u < 0x80 && QChar::isLetterOrNumber(u)) || u == '_' || u == '-' || u == '.') {
      out += static_cast<char>(u);
    } else if (u <= 0xFF) {
      out += '%' + QByteArray::number(u, 16).toUpper().rightJustified(2, '0');
    } else {
      out += "%U" + QByteArray::number(u, 16).toUpper().rightJustified(4, '0');
    }
  }
  return out;
}

// A key without '/' belongs to [General]; one with a '/' to the group before it, which
// may be empty ("[]").
QByteArray GroupHeader(const std::optional<QString>& group) {
  if (!group) return "[General]";
  const QByteArray name = EscapedName(*group);
  if (name.compare("general", Qt::CaseInsensitive) == 0) return "[%General]";
  return '[' + name + ']';
}

std::optional<QByteArray> EncodedValue(const QVariant& value) {
  switch (value.typeId()) {
    case QMetaType::QString:
      return IniEncodedText(value.toString());
    case QMetaType::QStringList: {
      const QStringList items = value.toStringList();
      if (items.isEmpty()) return QByteArray("@Invalid()");
      QByteArray out;
      for (const QString& item : items) {
        if (!out.isEmpty()) out += ", ";
        out += IniEncodedText(item);
      }
      return out;
    }
    case QMetaType::QByteArray: {
      const QByteArray bytes = value.toByteArray();
      return EscapedText(QStringLiteral("@ByteArray(") + QString::fromLatin1(bytes) + u')', false);
    }
    case QMetaType::UnknownType:
      return QByteArray("@Invalid()");
    default:
      return std::nullopt;
  }
}

}  // namespace

QByteArray IniEncodedText(const QString& value) {
  // A leading '@' would announce a typed value; QSettings doubles it for plain text.
  return EscapedText(value.startsWith(u'@') ? u'@' + value : value, true);
}

std::optional<QByteArray> IniTextOfSettings(const QMap<QString, QVariant>& settings) {
  std::map<std::optional<QString>, QByteArray> groups;  // [General] first
  for (auto it = settings.begin(); it != settings.end(); ++it) {
    const qsizetype slash = it.key().indexOf(u'/');
    const std::optional<QString> group =
        slash < 0 ? std::nullopt : std::optional<QString>(it.key().left(slash));
    const std::optional<QByteArray> value = EncodedValue(it.value());
    if (!value) return std::nullopt;
    groups[group] += EscapedName(it.key().mid(slash + 1)) + '=' + *value + '\n';
  }
  QByteArray text;
  for (const auto& [group, entries] : groups) {
    if (!text.isEmpty()) text += '\n';
    text += GroupHeader(group) + '\n' + entries;
  }
  return text;
}
