#include "Extensions/DynamicTypeIdentifier.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The inverse of the decoder: 5 bits per character, most significant first, the last character
// padded with zero bits.
QString encodeBase32(const QByteArray& bytes)
{
    QString text;
    quint32 accumulator = 0;
    int bitCount = 0;
    for (const char byte : bytes) {
        accumulator = (accumulator << 8) | static_cast<unsigned char>(byte);
        bitCount += 8;
        while (bitCount >= 5) {
            bitCount -= 5;
            text += dynamicTypeBase32Alphabet[(accumulator >> bitCount) & 31];
        }
        accumulator &= (1U << bitCount) - 1;
    }
    if (bitCount > 0) {
        text += dynamicTypeBase32Alphabet[(accumulator << (5 - bitCount)) & 31];
    }
    return text;
}

QString dynamicIdentifier(const QByteArray& payload)
{
    return QStringLiteral("dyn.a") + encodeBase32(payload);
}

using Map = QMap<QString, QString>;

} // namespace

TEST(DecodeDynamicTypeIdentifier, ExpandsTheAbbreviatedPairs)
{
    struct Case {
        QByteArray payload;
        Map expected;
    };
    const Case cases[] = {
        { "?0=6:4=com.example.my-type",
            { { "UTTypeConformsTo", "public.data" }, { "com.apple.nspboard-type", "com.example.my-type" } } },
        { "0=8:1=txt", { { "UTTypeConformsTo", "public.plain-text" }, { "public.filename-extension", "txt" } } },
        // A later key wins, pieces without "=" are skipped, parts after a second "=" are ignored.
        { "4=first:junk:4=second=extra:8", { { "com.apple.nspboard-type", "second" } } },
        { "?x=F:A=E", { { "x", "public.folder" }, { "com.apple.traditional-mac-plain-text", "public.directory" } } },
        { "?4=caf\xc3\xa9", { { "com.apple.nspboard-type", QString::fromUtf8("caf\xc3\xa9") } } },
        { "", {} },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(decodeDynamicTypeIdentifier(dynamicIdentifier(c.payload)), c.expected) << c.payload.constData();
    }
}

TEST(DecodeDynamicTypeIdentifier, IgnoresOtherIdentifiers)
{
    const QString identifier = encodeBase32("?4=com.example.my-type");
    for (const QString& text : { QString(), QStringLiteral("dyn."), QStringLiteral("dyn.b") + identifier,
             QStringLiteral("DYN.a") + identifier, QStringLiteral("public.png") }) {
        EXPECT_TRUE(decodeDynamicTypeIdentifier(text).isEmpty()) << text.toStdString();
    }
}

TEST(DecodeDynamicTypeIdentifier, GivesNothingForUndecodableText)
{
    struct Case {
        QString identifier;
        std::string printed;
    };
    const Case cases[] = {
        // 'i' is left out of the alphabet.
        { QStringLiteral("dyn.aio"), "Found character not in alphabet: i\n" },
        { QStringLiteral("dyn.a\u00e9"), "Found character not in alphabet: \xc3\xa9\n" },
        // 40 bits make five whole bytes; one more character leaves 5 bits holding 1.
        { dynamicIdentifier("?4=ab") + u'b', "5 leftover bits: 1\n" },
        // Decodes to bytes that are not UTF-8.
        { dynamicIdentifier("?4=\xff\xfe"), "" },
    };
    for (const auto& c : cases) {
        testing::internal::CaptureStdout();
        const Map decoded = decodeDynamicTypeIdentifier(c.identifier);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.printed) << c.identifier.toStdString();
        EXPECT_TRUE(decoded.isEmpty()) << c.identifier.toStdString();
    }
}

TEST(DecodeBase32, KeepsOnlyWholeBytesAndRequiresZeroPadding)
{
    struct Case {
        const char16_t* text;
        std::optional<QByteArray> bytes;
    };
    const Case cases[] = {
        { u"", QByteArray() },
        { u"a", QByteArray() }, // five zero bits: no byte, nothing left over
        { u"aa", QByteArray(1, '\0') },
        { u"96", QByteArray(1, '\xff') },
        { u"99", std::nullopt }, // ten bits of ones: the two left over are not zero
        { u"ab", std::nullopt },
    };
    for (const auto& c : cases) {
        testing::internal::CaptureStdout();
        EXPECT_EQ(decodeBase32(c.text, dynamicTypeBase32Alphabet), c.bytes)
            << QStringView(c.text).toString().toStdString();
        testing::internal::GetCapturedStdout();
    }
}
