#include "Extensions/AppVersion.h"
#include "Extensions/DataHashing.h"
#include "Extensions/FourCharCode.h"
#include "Extensions/SearchTokens.h"

#include "QtPrinters.h"
#include <gmock/gmock.h>

#include <gtest/gtest.h>

using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

TEST(Sha256HexString, GivesLowerCaseDigestsOfTheWholeBuffer)
{
    struct Case {
        QByteArray input;
        const char* digest;
    };
    const Case cases[] = {
        { QByteArray(), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855" },
        { QByteArray("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad" },
        // An embedded NUL must not end the input.
        { QByteArray("a\0b", 3), "59b271ae1bbcb1d31d41929817f4b16fb439eb4f31520b5ad1d5ce98920a7138" },
        { QByteArray(100001, 'x'), "5108afd0c5e3aa707e391d4fa1e30f110c985660740494df85552d3823be63b5" },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sha256HexString(c.input), QString::fromLatin1(c.digest)) << c.input.size() << " bytes";
        // Fed in uneven pieces, the incremental hasher gives the same digest.
        Sha256Hasher hasher;
        for (qsizetype at = 0, piece = 1; at < c.input.size(); at += piece, piece = piece * 3 + 1) {
            hasher.addData(QByteArrayView(c.input).sliced(at, std::min(piece, c.input.size() - at)));
        }
        EXPECT_EQ(hasher.hexResult(), QString::fromLatin1(c.digest)) << c.input.size() << " bytes in pieces";
    }
}

TEST(SearchTokens, SplitsAtPlainSpacesOnlyAndDropsEmptyAndRepeatedTerms)
{
    EXPECT_THAT(searchTokens(QStringLiteral("foo  bar  foo")), UnorderedElementsAre(u"foo", u"bar"));
    EXPECT_THAT(searchTokens(QStringLiteral(" Foo foo ")), UnorderedElementsAre(u"Foo", u"foo"));
    EXPECT_THAT(searchTokens(QStringLiteral("a\tb c\nd")), UnorderedElementsAre(u"a\tb", u"c\nd"));
    EXPECT_THAT(searchTokens(QStringLiteral("a\u00A0b")), UnorderedElementsAre(u"a\u00A0b"));
    EXPECT_THAT(searchTokens(QString()), IsEmpty());
    EXPECT_THAT(searchTokens(QStringLiteral("   ")), IsEmpty());
}

TEST(FourCharCode, FoldsFourCharactersAndRejectsOtherLengths)
{
    struct Case {
        QString text;
        quint32 code;
    };
    const Case cases[] = {
        { QStringLiteral("Qrvn"), 0x5172766EU },
        { QStringLiteral("abc"), 0 },
        { QStringLiteral("abcde"), 0 },
        { QString(), 0 },
        // Four user-perceived characters in six UTF-8 bytes: the bytes fold and only the low 32 bits stay.
        { QStringLiteral("e\u0301abc"), 0x81616263U },
        // Four code units but three characters.
        { QStringLiteral("e\u0301ab"), 0 },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fourCharCode(c.text), c.code) << c.text.toStdString();
    }
}

TEST(AppVersion, ReportsTheProjectVersion)
{
    EXPECT_EQ(appVersion(), QStringLiteral(EXPECTED_APP_VERSION));
    EXPECT_FALSE(appBuild().isEmpty());
}
