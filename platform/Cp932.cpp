#include "Cp932.h"

#include <iconv.h>

#include <QHash>

#include <cerrno>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

// The other side of each conversion is the C library's own wide characters (WCHAR_T, one
// 32-bit unit a character): iconv converts between them and the code page in one step,
// without a second module loaded and a working buffer for the step in between.
constexpr const char* kWide = "WCHAR_T";
constexpr char32_t kReplacement = 0xFFFD;

// iconv descriptors are opened once per direction and kept for the whole run; the
// program converts text only on the user-interface thread.
iconv_t Converter(const char* to, const char* from) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    throw std::runtime_error(std::string("iconv cannot convert ") + from + " to " + to);
  }
  return cd;
}

iconv_t Decoder() {
  static iconv_t cd = Converter(kWide, "CP932");
  return cd;
}

iconv_t Encoder() {
  static iconv_t cd = Converter("CP932", kWide);
  return cd;
}

// Runs cd over input, calling onInvalid(skip) for an input sequence it cannot convert;
// onInvalid appends the replacement and answers how many input bytes to skip.
template <typename OnInvalid>
QByteArray Convert(iconv_t cd, const char* data, size_t size, size_t unit, OnInvalid onInvalid) {
  QByteArray out;
  // Room for the most that can come: four bytes a wide character, two a code page one.
  out.reserve(static_cast<qsizetype>(size * sizeof(char32_t) / unit + 8));
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  char buffer[4096];
  char* in = const_cast<char*>(data);
  size_t left = size;
  while (left > 0) {
    char* dst = buffer;
    size_t room = sizeof buffer;
    const size_t rc = iconv(cd, &in, &left, &dst, &room);
    out.append(buffer, static_cast<qsizetype>(dst - buffer));
    if (rc != static_cast<size_t>(-1)) break;
    if (errno == E2BIG) continue;
    // EILSEQ, or EINVAL for a sequence cut off at the end of the input.
    const size_t skip = std::min(left, onInvalid(out, unit));
    in += skip;
    left -= skip;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
  }
  return out;
}

QString Decode(QByteArrayView bytes) {
  const QByteArray wide =
      Convert(Decoder(), bytes.data(), static_cast<size_t>(bytes.size()), 1,
              [](QByteArray& out, size_t unit) {
                out.append(reinterpret_cast<const char*>(&kReplacement), sizeof kReplacement);
                return unit;
              });
  return QString::fromUcs4(reinterpret_cast<const char32_t*>(wide.constData()),
                           wide.size() / static_cast<qsizetype>(sizeof(char32_t)));
}

QByteArray Encode(const QString& text) {
  // A unit a QChar, a half of a surrogate pair too: each is a character that the code page
  // does not have.
  const std::vector<char32_t> wide(text.utf16(), text.utf16() + text.size());
  return Convert(Encoder(), reinterpret_cast<const char*>(wide.data()),
                 wide.size() * sizeof(char32_t), sizeof(char32_t),
                 [](QByteArray& out, size_t unit) {
                   out.append('?');
                   return unit;
                 });
}

// Typing converts every character of a message on its own, to the code page and back again
// (text output takes code page text): a character once converted is kept and looked up
// rather than passed through iconv again. More than the story has characters; past it the
// kept ones start afresh, so that memory stays bounded.
constexpr qsizetype kMostKept = 4096;

template <typename Key, typename Value, typename Conversion>
Value Kept(QHash<Key, Value>& kept, Key key, Conversion convert) {
  const auto found = kept.constFind(key);
  if (found != kept.constEnd()) return found.value();
  if (kept.size() >= kMostKept) kept.clear();
  return kept.insert(key, convert()).value();
}

// The most bytes a character takes in the code page.
constexpr qsizetype kMostBytesACharacter = 2;

// The bytes of at most one character as one number, their count in its top bits, so that
// "A" and a zero byte before "A" are told apart.
uint32_t PackedBytes(QByteArrayView bytes) {
  uint32_t packed = static_cast<uint32_t>(bytes.size()) << 16;
  for (qsizetype i = 0; i < bytes.size(); ++i) {
    packed |= static_cast<uint32_t>(static_cast<uchar>(bytes[i])) << (8 * i);
  }
  return packed;
}

}  // namespace

QString FromCp932(QByteArrayView bytes) {
  if (bytes.isEmpty() || bytes.size() > kMostBytesACharacter) return Decode(bytes);
  static QHash<uint32_t, QString> decoded;
  return Kept(decoded, PackedBytes(bytes), [bytes] { return Decode(bytes); });
}

QString FromCp932(const QByteArray& bytes) {
  return FromCp932(QByteArrayView(bytes));
}

QByteArray ToCp932(QChar c) {
  static QHash<char16_t, QByteArray> encoded;
  return Kept(encoded, c.unicode(), [c] { return Encode(QString(c)); });
}

QByteArray ToCp932(const QString& text) {
  if (text.size() == 1) return ToCp932(text.front());
  return Encode(text);
}
