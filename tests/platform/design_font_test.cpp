// The windows' design fonts: a design name no installed font has is named by the face it is
// mapped to, and every character, of any script, is drawn in it exactly as a font asked for
// by the design's name draws it.
#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QImage>
#include <QLoggingCategory>
#include <QPainter>

#include "Application.h"
#include "Cp932.h"

namespace {

// Every character code page 932 holds, and characters of scripts the mapped faces do not
// hold, which other fonts draw.
QStringList LinesOfEveryScript() {
  QString all;
  const auto add = [&all](QByteArray bytes) {
    const QString text = FromCp932(bytes);
    if (text.size() == 1 && text != QStringLiteral("\uFFFD")) all += text;
  };
  for (int single = 0x21; single <= 0xDF; ++single) add(QByteArray(1, static_cast<char>(single)));
  for (int lead = 0x81; lead <= 0xFC; ++lead) {
    if (lead >= 0xA0 && lead < 0xE0) continue;
    for (int trail = 0x40; trail <= 0xFC; ++trail) {
      if (trail != 0x7F) add(QByteArray(1, static_cast<char>(lead)) + static_cast<char>(trail));
    }
  }
  QStringList lines;
  constexpr int kPerLine = 64;
  for (qsizetype at = 0; at < all.size(); at += kPerLine) lines << all.mid(at, kPerLine);
  lines << QStringLiteral("éÅßøŁ ЖжЯ Ωωλ עברית العربية हिन्दी ภาษาไทย 한국어 ㄅㄆ 𠀋𡈽 😀 ①Ⅻ㈱")
        << QStringLiteral("ゼル手紙、あの日。Kai ロシュフ・gj 間 ＠！");
  return lines;
}

QImage Drawn(const QFont& font, const QStringList& lines) {
  const int lineHeight = QFontMetrics(font).height();
  QImage image(1600, lineHeight * static_cast<int>(lines.size()), QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setFont(font);
  painter.setPen(QColor(64, 64, 64));
  for (qsizetype i = 0; i < lines.size(); ++i) {
    painter.drawText(QRect(0, lineHeight * static_cast<int>(i), image.width(), lineHeight),
                     Qt::AlignLeft | Qt::AlignTop, lines[i]);
  }
  return image;
}

TEST(DesignFont, IsNamedByTheFaceItIsMappedToWhenNoFontHasItsName) {
  if (QFontDatabase::hasFamily(kPGothicFont) || QFontDatabase::hasFamily(kGothicFont)) {
    GTEST_SKIP() << "a font of the design's own name is installed";
  }
  const auto named = [](const QFont& font, const QString& family) {
    return font.family().compare(family, Qt::CaseInsensitive) == 0;
  };
  EXPECT_TRUE(named(DesignFont(kGothicFont, 12), QStringLiteral("IPAGothic")));
  EXPECT_TRUE(named(DesignFont(kPGothicFont, 14.25, true), QStringLiteral("IPAPGothic")));
  // A design name that a font has keeps it, mapped or not.
  const QString installed = QStringLiteral("IPAPGothic");
  QFont::insertSubstitution(installed, QStringLiteral("IPAGothic"));
  const QFont kept = DesignFont(installed, 12);
  QFont::removeSubstitutions(installed);
  EXPECT_EQ(kept.family(), installed);
  EXPECT_EQ(DesignFont(QStringLiteral("No Such Design Font"), 12).family(),
            QStringLiteral("No Such Design Font"));
}

TEST(DesignFont, DrawsEveryCharacterAsTheDesignsNameDrawsIt) {
  // Fonts that lack a script's shaping tables are passed over, each with a note.
  QLoggingCategory::setFilterRules(QStringLiteral("qt.text.font.db.info=false"));
  const QStringList lines = LinesOfEveryScript();
  ASSERT_GT(lines.size(), 100);
  // Every character in the message text's and the speaker's fonts; in the others, the
  // characters of other scripts and the first lines of the code page.
  const QStringList someLines = lines.mid(0, 4) + lines.mid(lines.size() - 2);
  const struct {
    QString family;
    double points;
    bool bold;
    bool everyCharacter;
  } fonts[] = {{kGothicFont, 12, false, true},     {kPGothicFont, 14.25, true, true},
               {kPGothicFont, 12, true, false},    {kPGothicFont, 18, true, false},
               {kPGothicFont, 15.75, true, false}, {kPGothicFont, 12, false, false}};
  for (const auto& design : fonts) {
    QFont byName(design.family);
    const QFont font = DesignFont(design.family, design.points, design.bold);
    byName.setPixelSize(font.pixelSize());
    byName.setBold(design.bold);
    const QStringList& drawn = design.everyCharacter ? lines : someLines;
    EXPECT_EQ(Drawn(font, drawn), Drawn(byName, drawn))
        << design.family.toStdString() << " " << design.points << (design.bold ? " bold" : "");
  }
}

}  // namespace
