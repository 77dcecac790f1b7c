#include "Cp932.h"

#include <iconv.h>

#include <cerrno>
#include <memory>
#include <stdexcept>

namespace {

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
  static iconv_t cd = Converter("UTF-16LE", "CP932");
  return cd;
}

iconv_t Encoder() {
  static iconv_t cd = Converter("CP932", "UTF-16LE");
  return cd;
}

// Runs cd over input, calling onInvalid(skip) for an input sequence it cannot convert;
// onInvalid appends the replacement and answers how many input bytes to skip.
template <typename OnInvalid>
QByteArray Convert(iconv_t cd, const char* data, size_t size, size_t unit, OnInvalid onInvalid) {
  QByteArray out;
  out.reserve(static_cast<qsizetype>(size * 2 + 8));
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

}  // namespace

QString FromCp932(const QByteArray& bytes) {
  const QByteArray utf16 = Convert(Decoder(), bytes.constData(), static_cast<size_t>(bytes.size()),
                                   1, [](QByteArray& out, size_t unit) {
                                     out.append("\xFD\xFF", 2);  // U+FFFD, little-endian
                                     return unit;
                                   });
  return QString(reinterpret_cast<const QChar*>(utf16.constData()), utf16.size() / 2);
}

QByteArray ToCp932(const QString& text) {
  return Convert(Encoder(), reinterpret_cast<const char*>(text.utf16()),
                 static_cast<size_t>(text.size()) * 2, 2, [](QByteArray& out, size_t unit) {
                   out.append('?');
                   return unit;
                 });
}
