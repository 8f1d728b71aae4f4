#include "Extensions/MetadataText.h"

#include <gtest/gtest.h>

#include <QTextCursor>
#include <QTextDocument>

TEST(MetadataSeparator, IsABulletBetweenEnSpacesInTheTertiaryLabelColour)
{
    const StyledText separator = metadataSeparator();
    ASSERT_EQ(separator.runs().size(), 1);
    EXPECT_EQ(separator.plainText(), QStringLiteral("\u2002\u2022\u2002"));
    EXPECT_EQ(separator.runs().front().color, NamedColor::TertiaryLabel);
    EXPECT_FALSE(separator.runs().front().weight);
    EXPECT_FALSE(separator.runs().front().pixelSize);
}

TEST(LineCount, CountsThePiecesBetweenLineBreaks)
{
    struct Case {
        QString text;
        qint64 lines;
    };
    const Case cases[] = {
        { QString(), 1 },
        { QStringLiteral("hello"), 1 },
        { QStringLiteral("a\nb"), 2 },
        { QStringLiteral("a\n"), 2 },
        { QStringLiteral("a\r\nb\r\n"), 3 }, // a CR LF is one break, as rows show it
        { QStringLiteral("a\rb\rc"), 3 },
        { QStringLiteral("a\r\r\nb"), 3 }, // a lone CR, then a CR LF
        { QStringLiteral("a\n\rb"), 3 }, // an LF, then a lone CR: no pair
        { QStringLiteral("a\u2028b\u2029c\u0085d\x0B"
                         "e\x0C"
                         "f"),
            6 },
        { QStringLiteral("\n\n"), 3 },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(lineCount(c.text), c.lines) << c.text.toStdString();
    }
}

TEST(CharacterCount, CountsWhatTheUserSeesAsOneCharacter)
{
    struct Case {
        QString text;
        qint64 characters;
    };
    const Case cases[] = {
        { QString(), 0 }, { QStringLiteral("hello"), 5 }, { QStringLiteral("e\u0301"), 1 }, // e + combining acute
        { QStringLiteral("\U0001F44D\U0001F3FD"), 1 }, // thumbs up with a skin tone: four UTF-16 units
        { QStringLiteral("\U0001F1E9\U0001F1EA!"), 2 }, // a flag, then "!"
        { QStringLiteral("a\r\nb"), 3 }, // CR LF is one grapheme
    };
    for (const Case& c : cases) {
        EXPECT_EQ(characterCount(c.text), c.characters) << c.text.toStdString();
    }
}

TEST(LineAndCharacterCountText, JoinsLinesAndCharactersWithTheSeparator)
{
    EXPECT_EQ(lineAndCharacterCountText(QStringLiteral("a")).plainText(),
        QStringLiteral("1 line\u2002\u2022\u20021 character"));
    const StyledText text = lineAndCharacterCountText(QStringLiteral("ab\ncd"));
    EXPECT_EQ(text.plainText(), QStringLiteral("2 lines\u2002\u2022\u20025 characters"));
    ASSERT_EQ(text.runs().size(), 3);
    EXPECT_EQ(text.runs().at(1), metadataSeparator().runs().front());
    EXPECT_FALSE(text.runs().at(0).color);
    EXPECT_FALSE(text.runs().at(2).color);
}

TEST(ByteCountText, FormatsSizesInPowersOfAThousand)
{
    struct Case {
        qint64 bytes;
        const char* text;
    };
    const Case cases[] = {
        { 0, "Zero KB" },
        { 1, "1 byte" },
        { 999, "999 bytes" },
        { 1000, "1 KB" },
        { 2048, "2 KB" },
        { 12'345, "12 KB" },
        { 999'400, "999 KB" },
        { 999'600, "1 MB" },
        { 1'500'000, "1.5 MB" },
        { 2'000'000, "2 MB" },
        { 2'345'678'901, "2.35 GB" },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(byteCountText(c.bytes), QString::fromUtf8(c.text)) << c.bytes;
    }
}

TEST(StyledText, DocumentsShowMarkupAsTextAndTakeColoursFromThePalette)
{
    QPalette light;
    light.setColor(QPalette::WindowText, Qt::black);
    light.setColor(QPalette::Window, Qt::white);
    QPalette dark;
    dark.setColor(QPalette::WindowText, Qt::white);
    dark.setColor(QPalette::Window, Qt::black);

    StyledText text(QStringLiteral("<b>not bold</b>"));
    text.append(StyledRun{ QStringLiteral(" link"), NamedColor::SecondaryLabel, QFont::Medium, 14,
        QUrl(QStringLiteral("https://example.com/")) });

    for (const QPalette& palette : { light, dark }) {
        const auto document = text.toDocument(QFont(), palette);
        EXPECT_EQ(document->toPlainText(), QStringLiteral("<b>not bold</b> link"));
        QTextCursor cursor(document.get());
        cursor.setPosition(1, QTextCursor::MoveAnchor);
        EXPECT_FALSE(cursor.charFormat().font().bold());
        cursor.setPosition(document->characterCount() - 1);
        const QTextCharFormat link = cursor.charFormat();
        EXPECT_TRUE(link.isAnchor());
        EXPECT_EQ(link.anchorHref(), QStringLiteral("https://example.com/"));
        EXPECT_EQ(link.font().pixelSize(), 14);
        EXPECT_EQ(link.font().weight(), QFont::Medium);
        EXPECT_EQ(link.foreground().color(), namedColor(NamedColor::SecondaryLabel, palette));
    }
}
