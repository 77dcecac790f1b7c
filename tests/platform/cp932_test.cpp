// Code page 932 both ways from byte tables: the same text as cp932 bytes and as UTF-16,
// including double-byte characters whose second byte is 0x5C, the "\" that naive code
// splits on, and what becomes of bytes and characters the other side lacks.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>

#include "Cp932.h"

namespace {

QByteArray Bytes(std::initializer_list<unsigned char> bytes) {
  QByteArray out;
  for (unsigned char b : bytes) out.append(static_cast<char>(b));
  return out;
}

std::string Hex(const QByteArray& bytes) {
  return bytes.toHex(' ').toStdString();
}

struct Pair {
  const char16_t* text;
  QByteArray cp932;
};

// Text that code page 932 holds: decoding the bytes gives the text, encoding the text
// gives the bytes.
const Pair kPairs[] = {
    {u"ひらがな", Bytes({0x82, 0xD0, 0x82, 0xE7, 0x82, 0xAA, 0x82, 0xC8})},
    {u"カタカナ", Bytes({0x83, 0x4A, 0x83, 0x5E, 0x83, 0x4A, 0x83, 0x69})},
    {u"漢字", Bytes({0x8A, 0xBF, 0x8E, 0x9A})},
    {u"ｶﾀｶﾅ", Bytes({0xB6, 0xC0, 0xB6, 0xC5})},
    {u"＠▼～", Bytes({0x81, 0x97, 0x81, 0xA5, 0x81, 0x60})},
    {u"ソ表", Bytes({0x83, 0x5C, 0x95, 0x5C})},
    {u"\\~A", Bytes({0x5C, 0x7E, 0x41})},
    // One sentence of everything together, as a chapter script line would mix it.
    {u"8,ソフィア,表の＠様～ｶﾀｶﾅ▼\\",
     Bytes({0x38, 0x2C, 0x83, 0x5C, 0x83, 0x74, 0x83, 0x42, 0x83, 0x41, 0x2C, 0x95, 0x5C, 0x82,
            0xCC, 0x81, 0x97, 0x97, 0x6C, 0x81, 0x60, 0xB6, 0xC0, 0xB6, 0xC5, 0x81, 0xA5, 0x5C})},
    {u"", QByteArray()},
};

TEST(Cp932, DecodesTheByteTable) {
  for (const Pair& p : kPairs) {
    const QString expected = QStringView(p.text).toString();
    SCOPED_TRACE(expected.toStdString());
    EXPECT_EQ(FromCp932(p.cp932), expected);
  }
}

TEST(Cp932, EncodesTheByteTable) {
  for (const Pair& p : kPairs) {
    SCOPED_TRACE(QStringView(p.text).toString().toStdString());
    EXPECT_EQ(Hex(ToCp932(QStringView(p.text).toString())), Hex(p.cp932));
  }
}

TEST(Cp932, ByteThatDoesNotDecodeBecomesReplacementCharacter) {
  const struct {
    QByteArray bytes;
    const char16_t* text;
  } cases[] = {
      {Bytes({0x41, 0x81}), u"A\uFFFD"},  // a lead byte cut off at the end
      {Bytes({0x81}), u"\uFFFD"},
      {Bytes({0xA0, 0x41}), u"\uFFFDA"},
      {Bytes({0xFD, 0xFE, 0xFF}), u"\uFFFD\uFFFD\uFFFD"},
      {Bytes({0x80}), u"\uFFFD"},
      {Bytes({0x81, 0x20, 0x41}), u"\uFFFD A"},         // a lead byte before a blank
      {Bytes({0x85, 0x40, 0x95, 0x5C}), u"\uFFFD@表"},  // an unassigned pair
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Hex(c.bytes));
    EXPECT_EQ(FromCp932(c.bytes), QStringView(c.text).toString());
  }
}

TEST(Cp932, CharacterNotInTheCodePageEncodesAsQuestionMarkPerUnit) {
  const struct {
    const char16_t* text;
    const char* cp932;
  } cases[] = {
      {u"😀", "??"},  // two UTF-16 units
      {u"한", "?"},
      {u"a한b", "a?b"},
      {u"\xD83D", "?"},  // a lone surrogate
  };
  for (const auto& c : cases) {
    const QString text = QStringView(c.text).toString();
    SCOPED_TRACE(text.toStdString());
    EXPECT_EQ(ToCp932(text), QByteArray(c.cp932));
  }
  EXPECT_EQ(Hex(ToCp932(QStringLiteral("表😀ソ"))),
            Hex(Bytes({0x95, 0x5C, 0x3F, 0x3F, 0x83, 0x5C})));
}

// A character, or the bytes of at most one, is kept once converted: whatever it is, it
// converts as it does within a longer text, the first time and the next. Two blanks before
// it convert on their own and leave the converter as they found it.
TEST(Cp932, EverySingleCharacterAndPairOfBytesConvertsAsInAText) {
  const QByteArray blanks("  ");
  const auto expectDecoded = [&blanks](const QByteArray& bytes) {
    const QString inText = FromCp932(blanks + bytes).mid(blanks.size());
    for (int time = 0; time < 2; ++time) {
      ASSERT_EQ(FromCp932(QByteArrayView(bytes)), inText) << Hex(bytes) << ", time " << time;
      ASSERT_EQ(FromCp932(bytes), inText) << Hex(bytes) << ", time " << time;
    }
  };
  // A byte, then the same byte with a zero byte after it or before it: other texts each.
  for (const QByteArray& bytes : {Bytes({0x41}), Bytes({0x41, 0x00}), Bytes({0x00, 0x41}),
                                  Bytes({0x81}), Bytes({0x81, 0x00})}) {
    expectDecoded(bytes);
  }
  for (int single = 0; single <= 0xFF; ++single)
    expectDecoded(QByteArray(1, static_cast<char>(single)));
  for (int lead = 0; lead <= 0xFF; ++lead) {
    for (int trail = 0; trail <= 0xFF; ++trail) {
      expectDecoded(QByteArray(1, static_cast<char>(lead)) + static_cast<char>(trail));
    }
  }
  const QString spaces = QString::fromLatin1(blanks);
  for (int unit = 0; unit <= 0xFFFF; ++unit) {
    const QChar c(static_cast<char16_t>(unit));
    const QByteArray inText = ToCp932(spaces + c).mid(blanks.size());
    for (int time = 0; time < 2; ++time) {
      ASSERT_EQ(Hex(ToCp932(c)), Hex(inText)) << "U+" << std::hex << unit << ", time " << time;
      ASSERT_EQ(Hex(ToCp932(QString(c))), Hex(inText)) << "U+" << std::hex << unit;
    }
  }
}

// Longer than the converter's working buffer, with faults on both sides of its edges.
TEST(Cp932, LongTextConvertsWholeBothWays) {
  QByteArray bytes;
  QString text;
  for (int i = 0; i < 3000; ++i) {
    bytes += Bytes({0x95, 0x5C, 0x41});
    text += QStringLiteral("表A");
    if (i % 700 == 0) {
      bytes += Bytes({0xA0});
      text += QChar(0xFFFD);
    }
  }
  const QString decoded = FromCp932(bytes);
  EXPECT_EQ(decoded.size(), text.size());
  EXPECT_EQ(decoded, text);

  QString withForeign = text;
  withForeign.replace(QChar(0xFFFD), QStringLiteral("한"));
  QByteArray expected = bytes;
  expected.replace('\xA0', '?');
  EXPECT_EQ(ToCp932(withForeign), expected);
}

}  // namespace
