// The number conversion and the 16-bit arithmetic against a reference written from the
// rules alone: blanks (space, tab) around, a sign directly before the digits, decimal
// digits with an optional fraction, rounding to nearest with halves to even, and the
// range -32768..32767. Any disagreement, or any error other than 6 and 13, stops the run.
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "FuzzSupport.h"
#include "Numbers.h"
#include "RuntimeError.h"

namespace {

constexpr int kMismatch = 13;
constexpr int kOverflow = 6;

// A value, or the number of the error the text must raise.
struct Expected {
  int value = 0;
  int error = 0;
};

bool Blank(char16_t c) {
  return c == u' ' || c == u'\t';
}
bool Digit(char16_t c) {
  return c >= u'0' && c <= u'9';
}

Expected Reference(const std::u16string& text) {
  size_t begin = text.find_first_not_of(u" \t");
  if (begin == std::u16string::npos) return {0, kMismatch};
  size_t end = text.size();
  while (Blank(text[end - 1])) --end;
  const std::u16string body = text.substr(begin, end - begin);

  size_t at = 0;
  const bool negative = body[at] == u'-';
  if (body[at] == u'-' || body[at] == u'+') ++at;
  std::string whole;
  while (at < body.size() && Digit(body[at])) whole += static_cast<char>(body[at++]);
  std::string fraction;
  if (at < body.size() && body[at] == u'.') {
    ++at;
    while (at < body.size() && Digit(body[at])) fraction += static_cast<char>(body[at++]);
  }
  if (at != body.size() || (whole.empty() && fraction.empty())) return {0, kMismatch};

  whole.erase(0, whole.find_first_not_of('0'));
  // Six digits are already beyond the range, whatever the rounding.
  if (whole.size() > 5) return {0, kOverflow};
  long magnitude = whole.empty() ? 0 : std::stol(whole);
  fraction.erase(fraction.find_last_not_of('0') + 1);
  const bool half = fraction == "5";
  const bool aboveHalf = !fraction.empty() && !half && fraction[0] >= '5';
  if (aboveHalf || (half && magnitude % 2 == 1)) ++magnitude;
  const long value = negative ? -magnitude : magnitude;
  if (value < INT16_MIN || value > INT16_MAX) return {0, kOverflow};
  return {static_cast<int>(value), 0};
}

Expected Converted(const QString& text) {
  try {
    return {ToInt16(text), 0};
  } catch (const RuntimeError& error) {
    return {0, error.number()};
  }
}

template <typename Operation>
Expected Arithmetic(Operation operation, int16_t a, int16_t b) {
  try {
    return {operation(a, b), 0};
  } catch (const RuntimeError& error) {
    return {0, error.number()};
  }
}

Expected InRange(long value) {
  if (value < INT16_MIN || value > INT16_MAX) return {0, kOverflow};
  return {static_cast<int>(value), 0};
}

void Check(const Expected& got, const Expected& want, const char* what) {
  if (got.value != want.value || got.error != want.error) {
    fprintf(stderr, "%s: got %d (error %d), the rules give %d (error %d)\n", what, got.value,
            got.error, want.value, want.error);
    std::abort();
  }
}

void CheckArithmetic(int16_t a, int16_t b) {
  Check(Arithmetic(Add16, a, b), InRange(long{a} + b), "Add16");
  Check(Arithmetic(Sub16, a, b), InRange(long{a} - b), "Sub16");
  Check(Arithmetic(Mul16, a, b), InRange(long{a} * b), "Mul16");
  Check(Arithmetic([](int16_t x, int16_t) { return Neg16(x); }, a, b), InRange(-long{a}), "Neg16");
  Check(Arithmetic([](int16_t x, int16_t) { return Abs16(x); }, a, b), InRange(std::labs(a)),
        "Abs16");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The bytes are read as UTF-8, as text of a chapter script arrives after decoding.
  const QString text = QString::fromUtf8(InputBytes(data, size));
  const Expected want = Reference(text.toStdU16String());
  const Expected got = Converted(text);
  if (got.value != want.value || got.error != want.error) {
    fprintf(stderr, "\"%s\": ", text.toUtf8().constData());
    Check(got, want, "ToInt16");
  }
  if (size >= 4) {
    CheckArithmetic(static_cast<int16_t>(data[0] | data[1] << 8),
                    static_cast<int16_t>(data[2] | data[3] << 8));
  }
  return 0;
}
