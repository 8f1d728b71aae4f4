#include "ColorCode/KeywordColor.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QString>

using ColorCode::KeywordColor;
using Version = KeywordColor::Version;

TEST(KeywordColor, TableIsGroupedByVersionWithCss3InAscendingValue)
{
    const auto table = KeywordColor::table();
    ASSERT_EQ(table.size(), 141u);
    for (size_t i = 0; i < table.size(); ++i) {
        const Version expected = i < 16 ? Version::css1
            : i == 16                   ? Version::css2
            : i < 140                   ? Version::css3
                                        : Version::css4;
        EXPECT_EQ(table[i].version, expected) << qPrintable(QString(table[i].keyword));
    }
    for (size_t i = 18; i < 140; ++i) {
        EXPECT_LT(table[i - 1].value, table[i].value) << qPrintable(QString(table[i].keyword));
    }
    EXPECT_EQ(table.front().keyword, QLatin1StringView("black"));
    EXPECT_EQ(table[15].keyword, QLatin1StringView("white"));
    EXPECT_EQ(table[16].keyword, QLatin1StringView("orange"));
    EXPECT_EQ(table.back().keyword, QLatin1StringView("rebeccapurple"));
}

TEST(KeywordColor, ValuesAreTheCssNamedColours)
{
    // Qt's SVG colour names are the same CSS list; Qt 6.4 lacks only the CSS4 keyword.
    for (const KeywordColor& row : KeywordColor::table()) {
        const QString keyword(row.keyword);
        EXPECT_EQ(keyword, keyword.toLower());
        EXPECT_FALSE(keyword.contains(QStringLiteral("grey"))) << qPrintable(keyword);
        if (row.version == Version::css4) {
            EXPECT_EQ(row.value, 0x663399);
            continue;
        }
        ASSERT_TRUE(QColor::isValidColorName(keyword)) << qPrintable(keyword);
        EXPECT_EQ(static_cast<QRgb>(row.value), QColor::fromString(keyword).rgb() & 0xFFFFFFu) << qPrintable(keyword);
    }
}

TEST(KeywordColor, LooksUpByKeywordInAnyCaseAndByValue)
{
    EXPECT_EQ(KeywordColor::named(u"MediumSeaGreen")->value, 0x3CB371);
    EXPECT_EQ(KeywordColor::named(u"orange")->version, Version::css2);
    EXPECT_FALSE(KeywordColor::named(u"grey"));
    EXPECT_FALSE(KeywordColor::named(u""));

    EXPECT_EQ(KeywordColor::withValue(0x00FFFF)->keyword, QLatin1StringView("aqua"));
    EXPECT_EQ(KeywordColor::withValue(0xFF00FF)->keyword, QLatin1StringView("fuchsia"));
    EXPECT_EQ(KeywordColor::withValue(0xFFFFFF)->version, Version::css1);
    EXPECT_FALSE(KeywordColor::withValue(0x123456));
}
