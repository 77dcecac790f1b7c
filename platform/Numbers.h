#pragma once

#include <QString>
#include <cstdint>

// Conversion of text to a 16-bit signed number, the only one in the program.
//
// Accepted: blanks (space or tab) around, an optional "+" or "-" directly before the
// number, decimal digits with an optional fraction after a ".": "7", " -12 ", "2.5", ".5",
// "3.". A fraction rounds to the nearest whole number, an exact half to the even one.
// Nothing else is a number: no exponent ("1e2"), no hexadecimal or octal prefix ("&H10"),
// no thousands separator, no full-width digits. Such text, and empty or blank text, is a
// type mismatch (13); a value outside -32768..32767 after rounding is an overflow (6).
int16_t ToInt16(const QString& text);

// 16-bit signed arithmetic that raises an overflow (6) when the result leaves the range.
int16_t Add16(int16_t a, int16_t b);
int16_t Sub16(int16_t a, int16_t b);
int16_t Mul16(int16_t a, int16_t b);
int16_t Neg16(int16_t a);
int16_t Abs16(int16_t a);

// A 32-bit value narrowed to 16 bits, raising an overflow when it does not fit.
int16_t Narrow16(int64_t value);

// Decimal text with at least two digits, a minus sign before them when negative:
// 7 gives "07", 123 gives "123", -5 gives "-05".
QString AtLeastTwoDigits(int value);
