#include "Database/Database.h"
#include "Store/RecordQueries.h"
#include "Store/Snippet/AbbreviationFormatter.h"
#include "Store/Snippet/Snippet.h"
#include "Store/StoreTestSupport.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>

TEST(AbbreviationFormatter, AcceptsPrintableAsciiUpToTwelveCharactersInCapitals)
{
    struct Case {
        const char* text;
        const char* formatted; // nullptr: refused
    };
    const Case cases[] = {
        { "", "" },
        { "qsig", "QSIG" },
        { "Sig!#;~09", "SIG!#;~09" },
        { "abcdefghijkl", "ABCDEFGHIJKL" },
        { "abcdefghijklm", nullptr },
        { "q sig", nullptr },
        { "q\tsig", nullptr },
        { "sig\n", nullptr },
        { "caf\xc3\xa9", nullptr }, // é
        { "sig\xc2\xa0", nullptr }, // no-break space
        { "\xf0\x9f\x99\x82", nullptr }, // an emoji
        { "del\x7f", nullptr },
    };
    for (const Case& c : cases) {
        const auto formatted = AbbreviationFormatter::formatted(QString::fromUtf8(c.text));
        if (c.formatted) {
            EXPECT_EQ(formatted, QString::fromUtf8(c.formatted)) << c.text;
        } else {
            EXPECT_FALSE(formatted) << c.text;
        }
    }
}

TEST(AbbreviationFormatter, AFieldShowsCapitalsAndKeepsItsTextWhenAnEditIsRefused)
{
    QLineEdit field;
    AbbreviationFormatter formatter;
    field.setValidator(&formatter);

    QTest::keyClicks(&field, QStringLiteral("sig"));
    EXPECT_EQ(field.text(), "SIG");
    QTest::keyClick(&field, Qt::Key_Space);
    EXPECT_EQ(field.text(), "SIG");
    field.insert(QStringLiteral("na ture"));
    EXPECT_EQ(field.text(), "SIG") << "a paste with a space is refused whole";
    QTest::keyClicks(&field, QStringLiteral("nature12!"));
    EXPECT_EQ(field.text(), "SIGNATURE12!");
    QTest::keyClicks(&field, QStringLiteral("x"));
    EXPECT_EQ(field.text(), "SIGNATURE12!") << "a thirteenth character is refused";
    QTest::keyClick(&field, Qt::Key_Backspace);
    field.insert(QStringLiteral("\u00e9"));
    EXPECT_EQ(field.text(), "SIGNATURE12") << "a letter outside ASCII is refused";
}

TEST(AbbreviationFormatter, EveryStoredAbbreviationFollowsTheRule)
{
    const auto db = makeTestDatabase();
    Snippet::Draft draft;
    draft.id = QUuid::createUuid();
    draft.title = QStringLiteral("Signature");
    draft.abbreviation = QStringLiteral("qsig");
    db->write([&](Database& d) { insertDrafts(d, QList<Snippet::Draft>{ draft }); });

    Snippet::Draft refused = draft;
    refused.id = QUuid::createUuid();
    refused.abbreviation = QStringLiteral("q sig");
    EXPECT_THROW(db->write([&](Database& d) { insertDrafts(d, QList<Snippet::Draft>{ refused }); }), AbbreviationError);

    const auto stored = db->read([](Database& d) { return fetchAll<Snippet>(d, Request(Snippet::table())); });
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored.first().abbreviation, "QSIG");
}
