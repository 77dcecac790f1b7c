// The one text-to-number conversion and the 16-bit arithmetic: what converts, how a
// fraction rounds, and which error number each malformed or oversized text raises.
#include <gtest/gtest.h>

#include <QString>
#include <functional>

#include "Numbers.h"
#include "RuntimeError.h"

namespace {

// Each conversion or calculation runs inside ErrorOf, which turns a thrown RuntimeError into its
// number, so rows that succeed and rows that fail share one table and one loop. The result comes
// back separately, through a variable the lambda captures by reference, and is compared only where
// the row expects no error. Zero can stand for "no error" only as long as no RuntimeError under
// test carries that number.
constexpr int kNoError = 0;

// The error number f raises, or kNoError.
int ErrorOf(const std::function<void()>& f) {
  // Only RuntimeError is turned into a number; an exception of another type passes through and
  // fails the test in GoogleTest.
  try {
    f();
  } catch (const RuntimeError& error) {
    return error.number();
  }
  return kNoError;
}

struct Conversion {
  // UTF-16, so that a row can also hold full-width digits, which must be refused.
  const char16_t* text;
  int expected;  // the value when error is kNoError
  int error;
};

// Rounding comes before the range check: 32766.5 lies between 32766 and 32767 and goes to the even
// 32766, which fits, while 32767.5 goes to 32768 and overflows. Below zero, -32768.5 goes to the
// even -32768 and still fits, but -32768.51 goes to -32769. Rows that raise carry 0 as a filler
// for the value.
constexpr Conversion kConversions[] = {
    // A half rounds to the even neighbour, anything above it up.
    {u"2.5", 2, kNoError},
    {u"3.5", 4, kNoError},
    {u"-2.5", -2, kNoError},
    {u"-3.5", -4, kNoError},
    {u"0.5", 0, kNoError},
    {u"1.5", 2, kNoError},
    {u"2.51", 3, kNoError},
    {u"2.50000001", 3, kNoError},
    {u"2.49999", 2, kNoError},
    {u"-0.5", 0, kNoError},
    {u".5", 0, kNoError},
    {u"3.", 3, kNoError},
    {u"007", 7, kNoError},
    // The borders of 16 bits, also when rounding carries over them.
    {u"32767", 32767, kNoError},
    {u"32768", 0, RuntimeError::kOverflow},
    {u"-32768", -32768, kNoError},
    {u"-32769", 0, RuntimeError::kOverflow},
    {u"32767.5", 0, RuntimeError::kOverflow},
    {u"32766.5", 32766, kNoError},
    {u"-32768.5", -32768, kNoError},
    {u"-32768.51", 0, RuntimeError::kOverflow},
    {u"99999999999999999999", 0, RuntimeError::kOverflow},
    {u"-99999999999999999999", 0, RuntimeError::kOverflow},
    // Blanks around and a sign directly before the digits.
    {u" 7 ", 7, kNoError},
    {u"\t-3\t", -3, kNoError},
    {u"+5", 5, kNoError},
    {u"-0", 0, kNoError},
    // No number at all.
    {u"", 0, RuntimeError::kTypeMismatch},
    {u"   ", 0, RuntimeError::kTypeMismatch},
    {u"abc", 0, RuntimeError::kTypeMismatch},
    {u"12abc", 0, RuntimeError::kTypeMismatch},
    {u"1e2", 0, RuntimeError::kTypeMismatch},
    {u"&H10", 0, RuntimeError::kTypeMismatch},
    {u"0x10", 0, RuntimeError::kTypeMismatch},
    {u"1,000", 0, RuntimeError::kTypeMismatch},
    {u"１２", 0, RuntimeError::kTypeMismatch},
    {u"- 5", 0, RuntimeError::kTypeMismatch},
    {u"+-5", 0, RuntimeError::kTypeMismatch},
    {u"1 2", 0, RuntimeError::kTypeMismatch},
    {u"1.2.3", 0, RuntimeError::kTypeMismatch},
    {u".", 0, RuntimeError::kTypeMismatch},
    {u"-", 0, RuntimeError::kTypeMismatch},
    {u"5-", 0, RuntimeError::kTypeMismatch},
};

TEST(ToInt16, ConvertsOrRaisesAsTheTableSays) {
  for (const Conversion& c : kConversions) {
    const QString text = QStringView(c.text).toString();
    // The quotes make empty and blank texts visible in a failure message.
    SCOPED_TRACE(("\"" + text + "\"").toStdString());
    int16_t value = 0;
    const int error = ErrorOf([&] { value = ToInt16(text); });
    EXPECT_EQ(error, c.error);
    if (c.error == kNoError) {
      EXPECT_EQ(value, c.expected);
    }
  }
}

// The number is written out as 13 here, so a changed constant cannot slip through, as it could in
// the table, which compares against the constant itself.
TEST(ToInt16, ErrorDescriptionNamesTheText) {
  try {
    ToInt16(QStringLiteral("abc"));
    // Reached only if the conversion returns instead of throwing.
    FAIL() << "no error";
  } catch (const RuntimeError& error) {
    EXPECT_EQ(error.number(), 13);
    EXPECT_TRUE(error.description().contains(QStringLiteral("abc"))) << error.what();
  }
}

struct Arithmetic {
  const char* name;
  // Held as a callable so that the calculation runs inside ErrorOf and not while the table is
  // built.
  std::function<int16_t()> run;
  int expected;
  int error;
};

// The range is lopsided: -32768 has no positive counterpart in 16 bits, so negating it, taking its
// absolute value, multiplying it by -1 or subtracting it from 0 all overflow. Among the products,
// 32 * 1000 = 32000 fits and 33 * 1000 = 33000 exceeds 32767.
TEST(Arithmetic16, HoldsTheBordersAndRaisesOverflowPastThem) {
  const Arithmetic cases[] = {
      {"Mul16(32, 1000)", [] { return Mul16(32, 1000); }, 32000, kNoError},
      {"Mul16(33, 1000)", [] { return Mul16(33, 1000); }, 0, RuntimeError::kOverflow},
      {"Mul16(-1, -32768)", [] { return Mul16(-1, -32768); }, 0, RuntimeError::kOverflow},
      {"Mul16(-1, 32767)", [] { return Mul16(-1, 32767); }, -32767, kNoError},
      {"Neg16(-32768)", [] { return Neg16(-32768); }, 0, RuntimeError::kOverflow},
      {"Neg16(32767)", [] { return Neg16(32767); }, -32767, kNoError},
      {"Abs16(-32768)", [] { return Abs16(-32768); }, 0, RuntimeError::kOverflow},
      {"Abs16(-5)", [] { return Abs16(-5); }, 5, kNoError},
      {"Add16(32766, 1)", [] { return Add16(32766, 1); }, 32767, kNoError},
      {"Add16(32767, 1)", [] { return Add16(32767, 1); }, 0, RuntimeError::kOverflow},
      {"Add16(-32768, -1)", [] { return Add16(-32768, -1); }, 0, RuntimeError::kOverflow},
      {"Add16(-32768, 32767)", [] { return Add16(-32768, 32767); }, -1, kNoError},
      {"Sub16(-32767, 1)", [] { return Sub16(-32767, 1); }, -32768, kNoError},
      {"Sub16(-32768, 1)", [] { return Sub16(-32768, 1); }, 0, RuntimeError::kOverflow},
      {"Sub16(0, -32768)", [] { return Sub16(0, -32768); }, 0, RuntimeError::kOverflow},
      {"Narrow16(40000)", [] { return Narrow16(40000); }, 0, RuntimeError::kOverflow},
      {"Narrow16(-32768)", [] { return Narrow16(-32768); }, -32768, kNoError},
  };
  for (const Arithmetic& c : cases) {
    SCOPED_TRACE(c.name);
    int16_t value = 0;
    const int error = ErrorOf([&] { value = c.run(); });
    EXPECT_EQ(error, c.error);
    if (c.error == kNoError) {
      EXPECT_EQ(value, c.expected);
    }
  }
}

// The sign does not count towards the two digits: -5 becomes "-05", while -10 has two already and
// stays as it is.
TEST(AtLeastTwoDigits, PadsToTwoDigitsAfterTheSign) {
  const struct {
    int value;
    const char* text;
  } cases[] = {{0, "00"},      {7, "07"},    {12, "12"},       {123, "123"},      {-5, "-05"},
               {-123, "-123"}, {-10, "-10"}, {32767, "32767"}, {-32768, "-32768"}};
  for (const auto& c : cases) {
    EXPECT_EQ(AtLeastTwoDigits(c.value), QString::fromLatin1(c.text)) << c.value;
  }
}

}  // namespace
