#include "RichText/RtfReader.h"
#include "RichText/RtfWriter.h"

#include "RichTextRuns.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

void insert(QTextCursor& cursor, const QString& text, const RtfCharStyle& style)
{
    cursor.insertText(text, style.toFormat());
}

// Everything the writer knows about, built the way an editor builds it.
std::unique_ptr<QTextDocument> richDocument()
{
    auto document = std::make_unique<QTextDocument>();
    QTextCursor cursor(document.get());
    insert(cursor, "Plain, ", {});
    insert(cursor, "serif bold", { .fontFamily = "DejaVu Serif", .pointSize = 18, .bold = true });
    insert(cursor, " mono italic", { .fontFamily = "Liberation Mono", .pointSize = 9.5, .italic = true });
    insert(cursor, " under", { .underline = true, .foreground = QColor(10, 20, 30) });
    insert(cursor, " struck", { .strike = true, .background = QColor(250, 240, 0) });
    insert(cursor, " link", { .foreground = Qt::blue, .linkHref = "https://example.com/p?q=1&r=2" });
    insert(cursor, " bold link", { .bold = true, .linkHref = "https://example.com/p?q=1&r=2" });
    insert(cursor, QString(QChar::LineSeparator) + u"Ünïcödé café 漢字 😀 {\\}\ttab"_qs, {});

    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    cursor.insertBlock(centred);
    insert(cursor, "Second ", { .foreground = QColor(10, 20, 30), .background = QColor(10, 20, 30) });
    insert(cursor, "paragraph", { .fontFamily = "DejaVu Serif", .pointSize = 7 });
    return document;
}

bool isAscii(const QByteArray& bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

std::unique_ptr<QTextDocument> roundTrip(const QTextDocument& document)
{
    return RtfReader::read(RtfWriter::write(document));
}

} // namespace

TEST(RtfWriter, RoundTripKeepsTextFormatsLinksAndParagraphs)
{
    const auto original = richDocument();
    const QByteArray rtf = RtfWriter::write(*original);
    EXPECT_TRUE(rtf.startsWith("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl"));
    EXPECT_TRUE(isAscii(rtf));

    const auto copy = RtfReader::read(rtf);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->toRawText(), original->toRawText());
    EXPECT_EQ(runsOf(*copy), runsOf(*original));
    EXPECT_EQ(alignmentsOf(*copy), alignmentsOf(*original));
    EXPECT_EQ(copy->defaultFont().family(), original->defaultFont().family());
}

TEST(RtfWriter, WritesEachLinkAsOneFieldAndEachColourOnce)
{
    const QByteArray rtf = RtfWriter::write(*richDocument());
    EXPECT_EQ(rtf.count("HYPERLINK"), 1);
    EXPECT_TRUE(rtf.contains(R"(HYPERLINK "https://example.com/p?q=1&r=2")"));
    EXPECT_EQ(rtf.count("\\red10\\green20\\blue30;"), 1);
    EXPECT_EQ(rtf.count("DejaVu Serif;"), 1);
}

TEST(RtfWriter, EscapesCharactersThatAreNotPlainAscii)
{
    struct Case {
        QString text;
        QByteArray written;
        QString readBack;
    };
    const Case cases[] = {
        { R"(a{b}c\d)", R"(a\{b\}c\\d)", R"(a{b}c\d)" },
        { "a\tb", R"(a\tab b)", "a\tb" },
        { u"a\u2028b"_qs, R"(a\line b)", u"a\u2028b"_qs },
        { u"a\u00A0b\u00ADc\u2011d"_qs, R"(a\~b\-c\_d)", u"a\u00A0b\u00ADc\u2011d"_qs },
        { u"é€"_qs, R"(\u233?\u8364?)", u"é€"_qs },
        { u"\uF8FF"_qs, R"(\u-1793?)", u"\uF8FF"_qs },
        { u"😀"_qs, R"(\u-10179?\u-8704?)", u"😀"_qs },
        { u"a\u0001\u007F\u0085b"_qs, "ab", "ab" },
    };
    for (const Case& c : cases) {
        QTextDocument document;
        QTextCursor(&document).insertText(c.text);
        const QByteArray rtf = RtfWriter::write(document);
        EXPECT_TRUE(rtf.contains("\\pard " + c.written + "}")) << rtf.constData();
        EXPECT_TRUE(isAscii(rtf));
        const auto copy = RtfReader::read(rtf);
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->toRawText(), c.readBack) << rtf.constData();
    }
}

TEST(RtfWriter, EmptyDocumentReadsBackEmpty)
{
    const QTextDocument empty;
    const auto copy = roundTrip(empty);
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->isEmpty());
    EXPECT_EQ(copy->blockCount(), 1);
}

// A reader takes a mark that ends the document for the end of the paragraph before it: the paragraphs a document
// ends with, empty ones too, read back as they were, each with its alignment.
TEST(RtfWriter, ParagraphsReadBackWhateverTheDocumentEndsWith)
{
    for (const QString& text : { QStringLiteral("a"), QStringLiteral("a\n"), QStringLiteral("a\n\n"),
             QStringLiteral("\n"), QStringLiteral("\na"), QStringLiteral("a\nb") }) {
        QTextDocument original;
        original.setPlainText(text);
        QTextBlockFormat right;
        right.setAlignment(Qt::AlignRight);
        QTextCursor(original.lastBlock()).setBlockFormat(right);
        const auto copy = roundTrip(original);
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->toPlainText(), text) << RtfWriter::write(original).constData();
        EXPECT_EQ(alignmentsOf(*copy), alignmentsOf(original)) << text.toStdString();
    }
}

TEST(RtfWriter, TextInTheDefaultFontNamesNoFont)
{
    QTextDocument document;
    document.setDefaultFont(QFont(QStringLiteral("Some Family")));
    QTextCursor cursor(&document);
    insert(cursor, "default ", { .fontFamily = "Some Family" });
    insert(cursor, "other", { .fontFamily = "Other; Family" });
    const QByteArray rtf = RtfWriter::write(document);
    EXPECT_TRUE(rtf.contains("{\\fonttbl{\\f0\\fnil Some Family;}{\\f1\\fnil Other Family;}}")) << rtf.constData();

    const auto copy = RtfReader::read(rtf);
    ASSERT_NE(copy, nullptr);
    const std::vector<RichTextRun> expected = { { "default ", {} }, { "other", { .fontFamily = "Other Family" } } };
    EXPECT_EQ(runsOf(*copy), expected);
    EXPECT_EQ(copy->defaultFont().family(), "Some Family");
}

TEST(RtfWriter, ReadsPixelSizesAndHeavyWeightsAsPointsAndBold)
{
    QTextDocument document;
    QTextCharFormat format;
    format.setProperty(QTextFormat::FontPixelSize, 16);
    format.setFontWeight(QFont::Black);
    QTextCursor(&document).insertText("x", format);
    const auto copy = roundTrip(document);
    ASSERT_NE(copy, nullptr);
    const std::vector<RichTextRun> expected = { { "x", { .pointSize = 12, .bold = true } } };
    EXPECT_EQ(runsOf(*copy), expected);
}

TEST(RtfWriter, QuoteInALinkAddressIsPercentEncoded)
{
    QTextDocument document;
    QTextCursor cursor(&document);
    insert(cursor, "go", { .linkHref = R"(https://example.com/?q="a b"\c)" });
    const auto copy = roundTrip(document);
    ASSERT_NE(copy, nullptr);
    const std::vector<RichTextRun> expected = { { "go", { .linkHref = R"(https://example.com/?q=%22a b%22\c)" } } };
    EXPECT_EQ(runsOf(*copy), expected);
}

// What the reader makes of a document is written so that reading it again gives the same document: the
// font names and link addresses included, whatever characters they hold.
TEST(RtfWriter, WhatTheReaderReadsReadsBackTheSame)
{
    struct Case {
        const char* name;
        QByteArray rtf;
    };
    const Case cases[] = {
        { "rtf-font-name-control-char", R"({\rtf1{\fonttbl{\f0 A\'01B;}}x})" },
        { "rtf-font-name-fffc", R"({\rtf1{\fonttbl{\f0 A;}{\f1 B\u-4?C;}}x{\f1 y}})" },
        { "rtf-link-control-char", R"({\rtf1{\field{\*\fldinst HYPERLINK "http://a/\'01b"}{\fldrslt x}}})" },
        { "rtf-unc-link-lost", R"({\rtf1{\field{\*\fldinst HYPERLINK "\\\\srv\\share"}{\fldrslt unc}}})" },
        { "link with a quote and a bookmark",
            R"({\rtf1{\field{\*\fldinst HYPERLINK a"b \\l "c\u8232?d"}{\fldrslt x}}})" },
        { "font names with line ends, braces and backslashes",
            R"({\rtf1{\fonttbl{\f0 \u8232?\{A\};}{\f1 B\\\line C;}}x{\f1 y}})" },
        { "a font named like the default", R"({\rtf1{\fonttbl{\f0 A;}{\f1 A;}{\f2 B;}}x{\f1 y}{\f2 z}})" },
        { "a font whose name is only white space", R"({\rtf1{\fonttbl{\f0 A;}{\f1 \tab ;}}x{\f1 y}})" },
    };
    for (const Case& c : cases) {
        const auto original = RtfReader::read(c.rtf);
        ASSERT_NE(original, nullptr) << c.name;
        const QByteArray written = RtfWriter::write(*original);
        EXPECT_TRUE(isAscii(written)) << c.name;
        const auto copy = RtfReader::read(written);
        ASSERT_NE(copy, nullptr) << c.name;
        EXPECT_EQ(runsOf(*copy), runsOf(*original)) << c.name << "\n" << written.constData();
        EXPECT_EQ(copy->defaultFont().family(), original->defaultFont().family()) << c.name;
    }
}
