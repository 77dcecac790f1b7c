/*
 * Parses, calculates and formats small integers. Parsing and arithmetic work in 64 bits and hand
 * the result to Narrow16, which throws on overflow instead of wrapping.
 */
#include "Numbers.h"

#include "RuntimeError.h"

namespace {

bool IsBlank(QChar c) {
  return c == u' ' || c == u'\t';
}
bool IsDigit(QChar c) {
  return c >= u'0' && c <= u'9';
}

[[noreturn]] void TypeMismatch(const QString& text) {
  throw RuntimeError(RuntimeError::kTypeMismatch,
                     QStringLiteral("\"%1\" は数値ではありません。").arg(text));
}

}  // namespace

int16_t Narrow16(int64_t value) {
  if (value < INT16_MIN || value > INT16_MAX) {
    throw RuntimeError(RuntimeError::kOverflow,
                       QStringLiteral("%1 は -32768 から 32767 の範囲を超えています。").arg(value));
  }
  return static_cast<int16_t>(value);
}

int16_t ToInt16(const QString& text) {
  qsizetype begin = 0;
  qsizetype end = text.size();
  while (begin < end && IsBlank(text[begin])) ++begin;
  while (end > begin && IsBlank(text[end - 1])) --end;

  bool negative = false;
  if (begin < end && (text[begin] == u'+' || text[begin] == u'-')) {
    negative = text[begin] == u'-';
    ++begin;
  }

  // The whole part is accumulated with a ceiling, so that a long run of digits overflows
  // instead of wrapping around.
  constexpr int64_t kCeiling = 1'000'000;
  int64_t whole = 0;
  int digits = 0;
  qsizetype i = begin;
  for (; i < end && IsDigit(text[i]); ++i, ++digits) {
    whole = std::min(kCeiling, whole * 10 + (text[i].unicode() - u'0'));
  }

  // The fraction only decides the rounding: below, exactly at or above one half.
  int fractionVersusHalf = -1;
  if (i < end && text[i] == u'.') {
    ++i;
    qsizetype first = i;
    for (; i < end && IsDigit(text[i]); ++i, ++digits) {
    }
    if (first < i) {
      const int lead = text[first].unicode() - u'0';
      bool restNonZero = false;
      for (qsizetype k = first + 1; k < i; ++k) restNonZero |= text[k] != u'0';
      // Judged on the digits themselves, so nothing is lost to binary fractions: "2.50" is exactly
      // half, "2.501" is above.
      fractionVersusHalf = lead < 5 ? -1 : (lead > 5 || restNonZero) ? 1 : 0;
    }
  }
  // Blank text or a lone sign has no digits, and "1e3" stops the scan early; "5." and ".5" pass.
  if (digits == 0 || i != end) TypeMismatch(text);

  // Halves go to the even neighbour: "2.5" gives 2, "3.5" gives 4. The sign is applied afterwards,
  // so "-32768.5" still fits as -32768, while "32767.5" becomes 32768 and overflows.
  if (fractionVersusHalf > 0 || (fractionVersusHalf == 0 && whole % 2 == 1)) ++whole;
  return Narrow16(negative ? -whole : whole);
}

int16_t Add16(int16_t a, int16_t b) {
  return Narrow16(int64_t{a} + b);
}
int16_t Sub16(int16_t a, int16_t b) {
  return Narrow16(int64_t{a} - b);
}
int16_t Mul16(int16_t a, int16_t b) {
  return Narrow16(int64_t{a} * b);
}
int16_t Neg16(int16_t a) {
  // -32768 has no positive counterpart in 16 bits, so negating it throws; Abs16 inherits this.
  return Narrow16(-int64_t{a});
}
int16_t Abs16(int16_t a) {
  return a < 0 ? Neg16(a) : a;
}

QString AtLeastTwoDigits(int value) {
  // Widened before negating, as the lowest int has no positive int. The sign stays out of the
  // padding: -5 gives "-05".
  const QString digits =
      QString::number(value < 0 ? -int64_t{value} : int64_t{value}).rightJustified(2, u'0');
  return value < 0 ? QStringLiteral("-") + digits : digits;
}
