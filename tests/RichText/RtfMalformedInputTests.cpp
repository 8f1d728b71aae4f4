#include "RichText/RtfReader.h"

#include <QRandomGenerator>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

QByteArray repeated(const QByteArray& piece, qsizetype times)
{
    return piece.repeated(times);
}

// Bytes of every value, with the characters RTF gives meaning to much more often than chance would.
QByteArray noise(qsizetype size)
{
    QRandomGenerator random(20240601);
    static const char special[] = "{}\\'*uc0123456789bin -?;";
    QByteArray bytes = "{\\rtf1";
    while (bytes.size() < size) {
        const quint32 value = random.generate();
        bytes += (value & 1) ? special[(value >> 1) % (sizeof(special) - 1)] : char(value >> 8);
    }
    return bytes;
}

struct Case {
    const char* name;
    std::function<QByteArray()> bytes;
    std::optional<QString> text; // none: only that reading finishes
};

} // namespace

TEST(RtfMalformedInput, EveryCaseIsReadWithoutHarm)
{
    const Case cases[] = {
        { "opening only", [] { return QByteArray("{\\rtf"); }, "" },
        { "truncated group", [] { return QByteArray("{\\rtf1 {\\b abc"); }, "abc" },
        { "truncated font table", [] { return QByteArray("{\\rtf1 {\\fonttbl{\\f0 Ari"); }, "" },
        { "truncated field", [] { return QByteArray("{\\rtf1 x{\\field{\\*\\fldinst HYPERLINK \"http"); }, "x" },
        { "truncated star", [] { return QByteArray("{\\rtf1 x{\\*"); }, "x" },
        { "truncated unicode", [] { return QByteArray("{\\rtf1 x\\u233"); }, u"xé"_qs },
        { "truncated hex", [] { return QByteArray("{\\rtf1 x\\'e"); }, "xe" },
        { "lone backslash at the end", [] { return QByteArray("{\\rtf1 x\\"); }, "x" },
        { "100,000 nested groups", [] { return "{\\rtf1 x" + repeated("{", 100'000); }, "x" },
        { "10 MB of bold groups", [] { return "{\\rtf1 x" + repeated("{\\b", 3'500'000); }, "x" },
        { "nested groups closed again",
            [] { return "{\\rtf1 " + repeated("{", 100'000) + "deep" + repeated("}", 100'000) + "x}"; }, "x" },
        { "huge size", [] { return QByteArray("{\\rtf1 \\fs99999999999999999999 x}"); }, "x" },
        { "huge negative unicode", [] { return QByteArray("{\\rtf1 \\u-99999999999?x}"); }, u"\uFFFDx"_qs },
        { "huge fallback count", [] { return QByteArray("{\\rtf1 \\uc999999999\\u233 abc{}def}"); }, u"édef"_qs },
        { "huge binary count", [] { return QByteArray("{\\rtf1 a\\bin99999999999 xyz}"); }, "a" },
        { "negative binary count", [] { return QByteArray("{\\rtf1 a\\bin-5 xyz}"); }, "axyz" },
        { "bad hex escapes", [] { return QByteArray("{\\rtf1 \\'zz\\'4\\'}"); }, "zz4" },
        { "a million bad hex escapes", [] { return "{\\rtf1 " + repeated("\\'", 1'000'000) + "x}"; }, "x" },
        { "unbalanced closing braces", [] { return QByteArray("{\\rtf1 a}}}}b}"); }, "a" },
        { "endless control word", [] { return "{\\rtf1 \\" + repeated("a", 1'000'000) + " x}"; }, "x" },
        { "endless parameter", [] { return "{\\rtf1 \\fs" + repeated("9", 1'000'000) + " x}"; }, "x" },
        { "a million colour table entries",
            [] { return "{\\rtf1{\\colortbl" + repeated("\\red1;", 1'000'000) + "}\\cf999999 x}"; }, "x" },
        { "a million fonts", [] { return "{\\rtf1{\\fonttbl" + repeated("\\f12345678 F;\\f9;", 500'000) + "}\\f9 x}"; },
            "x" },
        { "thousands of code pages",
            [] {
                QByteArray rtf = "{\\rtf1";
                for (int page = 1; page < 20'000; ++page) {
                    rtf += "\\ansicpg" + QByteArray::number(page) + " \\'e9";
                }
                return rtf + '}';
            },
            std::nullopt },
        { "a hundred thousand fields in one group",
            [] { return "{\\rtf1{" + repeated("\\field", 100'000) + "{\\fldrslt x}}}"; }, "x" },
        { "a hundred thousand hyperlinks",
            [] { return "{\\rtf1 " + repeated("{\\field{\\*\\fldinst HYPERLINK x}{\\fldrslt y}}", 100'000) + "}"; },
            QString(100'000, u'y') },
        { "a hundred thousand paragraphs", [] { return "{\\rtf1 " + repeated("p\\par ", 100'000) + "}"; },
            repeated("p\n", 100'000).chopped(1) },
        { "alternating formats", [] { return "{\\rtf1 " + repeated("{\\b a}{\\i b}", 200'000) + "}"; },
            repeated("ab", 200'000) },
        { "a long field instruction with a million results",
            [] {
                return "{\\rtf1{\\field{\\*\\fldinst HYPERLINK " + repeated("u", 8000) + "}"
                    + repeated("{\\fldrslt y}", 1'000'000) + "}}";
            },
            QString(1'000'000, u'y') },
        { "a field instruction grown a million times",
            [] {
                return "{\\rtf1{\\field{\\*\\fldinst HYPERLINK }" + repeated("{\\fldinst u}{\\fldrslt y}", 1'000'000)
                    + "}}";
            },
            QString(1'000'000, u'y') },
        { "frame markers as text", [] { return QByteArray("{\\rtf1 a\\u64976?\\u64977?b}"); }, u"a\uFFFD\uFFFDb"_qs },
        { "a megabyte of noise", [] { return noise(1'000'000); }, std::nullopt },
    };
    for (const Case& c : cases) {
        const QByteArray bytes = c.bytes();
        const auto document = RtfReader::read(bytes);
        ASSERT_NE(document, nullptr) << c.name;
        const auto text = RtfReader::plainText(bytes);
        ASSERT_TRUE(text.has_value()) << c.name;
        if (c.text) {
            EXPECT_EQ(*text, *c.text) << c.name;
            EXPECT_EQ(document->toPlainText(), *c.text) << c.name;
        }
    }
}

TEST(RtfMalformedInput, RefusesInputLargerThanTheCap)
{
    QByteArray bytes = "{\\rtf1 ";
    bytes.resize(RtfReader::maxInputBytes + 1, 'a');
    EXPECT_FALSE(RtfReader::isRtf(bytes));
    EXPECT_EQ(RtfReader::read(bytes), nullptr);
    EXPECT_FALSE(RtfReader::plainText(bytes).has_value());
}
