#include "Database/Database.h"
#include "Store/App/App.h"
#include "Store/Folder/Folder.h"
#include "Store/RecordQueries.h"
#include "Store/RowDecodingError.h"
#include "Store/Snippet/Snippet.h"
#include "Store/UUIDText.h"
#include "StoreTestSupport.h"

#include <gtest/gtest.h>

namespace {

Snippet makeSnippet(const QString& title, const QString& content, const QString& abbreviation = {})
{
    Snippet s;
    s.id = QUuid::createUuid();
    s.title = title;
    s.content = content;
    s.abbreviation = abbreviation;
    return s;
}

void insertSnippets(DatabaseWriter& db, const QList<Snippet>& snippets)
{
    QList<Snippet::Draft> drafts;
    for (const Snippet& s : snippets) {
        drafts.append(Snippet::Draft::from(s));
    }
    db.write([&](Database& d) { insertDrafts(d, drafts); });
}

QStringList titlesMatching(DatabaseWriter& db, const QStringList& terms)
{
    return db.read([&](Database& d) {
        QStringList titles;
        const auto request = Request(Snippet::table())
                                 .filter(snippetSearchFilter(terms))
                                 .order({ Snippet::TableColumns::title.asc() });
        for (const Snippet& s : fetchAll<Snippet>(d, request)) {
            titles.append(s.title);
        }
        return titles;
    });
}

} // namespace

TEST(Snippet, RoundTripAndRowRules)
{
    auto db = makeTestDatabase();
    Snippet s = makeSnippet(QStringLiteral("Greeting"), QStringLiteral("Hello"), QStringLiteral("HI"));
    s.contentType = SnippetContentType::RichText;
    s.rtfData = QByteArray("{\\rtf1 Hello}");
    s.usage = 4;
    insertSnippets(*db, { s });
    const auto read = db->read([](Database& d) { return fetchAll<Snippet>(d, Request(Snippet::table())); });
    ASSERT_EQ(read.size(), 1);
    EXPECT_EQ(read.first().rtfData, s.rtfData);
    EXPECT_EQ(read.first().contentType, SnippetContentType::RichText);
    EXPECT_EQ(read.first().usage, 4);
    EXPECT_EQ(read.first().abbreviation, QStringLiteral("HI"));

    db->write([](Database& d) {
        d.execute(QStringLiteral("INSERT INTO snippets (id, title, contentType) VALUES (NULL, 'bad', 2)"));
    });
    EXPECT_THROW(
        db->read([](Database& d) { return fetchAll<Snippet>(d, Request(Snippet::table())); }), RowDecodingError);
}

TEST(Snippet, EqualityByIdAndDeepLinkInUpperCase)
{
    Snippet a = makeSnippet(QStringLiteral("a"), QStringLiteral("x"));
    Snippet b = a;
    b.title = QStringLiteral("b");
    EXPECT_EQ(a, b);
    EXPECT_EQ(qHash(a), qHash(b));
    const QUrl link = a.deepLink();
    EXPECT_EQ(link.scheme(), QStringLiteral("quorvane"));
    EXPECT_EQ(link.host(), QStringLiteral("snippet"));
    EXPECT_EQ(link.path(), QLatin1Char('/') + UUIDText::uppercase(a.id));
}

TEST(Snippet, SearchFilterNeedsEveryTermInSomeColumn)
{
    auto db = makeTestDatabase();
    insertSnippets(*db,
        { makeSnippet(QStringLiteral("Red Apple"), QStringLiteral("fruit")),
            makeSnippet(QStringLiteral("Green"), QStringLiteral("apple pie"), QStringLiteral("RED")),
            makeSnippet(QStringLiteral("Only red"), QStringLiteral("nothing else")),
            makeSnippet(QStringLiteral("Price"), QStringLiteral("costs 500 coins")),
            makeSnippet(QStringLiteral("Quote"), QStringLiteral("it's O'Brien; DROP TABLE snippets")),
            makeSnippet(QStringLiteral("Accent"), QStringLiteral("Été")) });
    struct Case {
        QStringList terms;
        QStringList titles;
    };
    const Case cases[] = {
        { {}, { "Accent", "Green", "Only red", "Price", "Quote", "Red Apple" } },
        { { "red", "APPLE" }, { "Green", "Red Apple" } },
        { { "50%" }, { "Price" } },
        { { "c_sts" }, { "Price" } },
        { { "O'Brien;" }, { "Quote" } },
        { { "été" }, {} }, // only ASCII letters compare without case
        { { "Été" }, { "Accent" } },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(titlesMatching(*db, c.terms), c.titles) << c.terms.join(u' ').toStdString();
    }
    EXPECT_EQ(db->read([](Database& d) { return fetchCount(d, Request(Snippet::table())); }), 6);
}

TEST(Snippet, AbbreviationLookupIgnoresCaseAndTheSnippetItself)
{
    auto db = makeTestDatabase();
    const Snippet mine = makeSnippet(QStringLiteral("mine"), QStringLiteral("x"), QStringLiteral("SIG"));
    const Snippet other = makeSnippet(QStringLiteral("other"), QStringLiteral("y"), QStringLiteral("sig"));
    insertSnippets(*db, { mine });
    db->read([&](Database& d) {
        const auto found = fetchSnippetWithAbbreviation(d, mine.id, QStringLiteral("SIG"));
        EXPECT_FALSE(found.failed);
        EXPECT_FALSE(found.snippet);
    });
    insertSnippets(*db, { other });
    db->read([&](Database& d) {
        const auto found = fetchSnippetWithAbbreviation(d, mine.id, QStringLiteral("SIG"));
        ASSERT_TRUE(found.snippet);
        EXPECT_EQ(found.snippet->id, other.id);
    });
}

TEST(Snippet, FolderPredicates)
{
    auto db = makeTestDatabase();
    const QUuid folderID = QUuid::createUuid();
    db->write([&](Database& d) {
        Folder::Draft folder;
        folder.id = folderID;
        folder.title = QStringLiteral("Work");
        insertDrafts(d, QList<Folder::Draft>{ folder });
    });
    Snippet inFolder = makeSnippet(QStringLiteral("in"), QStringLiteral("x"));
    inFolder.folderID = folderID;
    insertSnippets(*db, { inFolder, makeSnippet(QStringLiteral("out"), QStringLiteral("y")) });
    db->read([&](Database& d) {
        const auto in = fetchAll<Snippet>(d, Request(Snippet::table()).filter(snippetsInFolder(folderID)));
        const auto out = fetchAll<Snippet>(d, Request(Snippet::table()).filter(snippetsWithoutFolder()));
        ASSERT_EQ(in.size(), 1);
        EXPECT_EQ(in.first().title, QStringLiteral("in"));
        ASSERT_EQ(out.size(), 1);
        EXPECT_EQ(out.first().title, QStringLiteral("out"));
    });
}

TEST(Folder, NextIndexAndFetch)
{
    auto db = makeTestDatabase();
    EXPECT_EQ(db->read([](Database& d) { return nextFolderIndex(d); }), 0);
    QList<Folder::Draft> drafts;
    for (qint64 index : { 0, 1, 5 }) {
        Folder::Draft f;
        f.title = QStringLiteral("F%1").arg(index);
        f.index = index;
        drafts.append(f);
    }
    db->write([&](Database& d) { insertDrafts(d, drafts); });
    EXPECT_EQ(db->read([](Database& d) { return nextFolderIndex(d); }), 6);
    const auto folders = db->read(
        [](Database& d) { return fetchAll<Folder>(d, Request(Folder::table()).order({ folderOrdering() })); });
    ASSERT_EQ(folders.size(), 3);
    EXPECT_EQ(folders.last().index, 5);
    EXPECT_EQ(db->read([&](Database& d) { return fetchFolder(d, folders.first().id); })->title, QStringLiteral("F0"));
    EXPECT_FALSE(db->read([](Database& d) { return fetchFolder(d, QUuid::createUuid()); }));
}

TEST(App, NullColumnsReadAsDefaults)
{
    auto db = makeTestDatabase();
    db->write([](Database& d) {
        d.execute(QStringLiteral(
            "INSERT INTO apps (id, bundleIdentifier, name, createdAt, iconData) "
            "VALUES ('0f8fad5b-d9cb-469f-a165-70867728950e', 'org.example.App', 'Example', NULL, NULL)"));
    });
    const auto before = QDateTime::currentDateTimeUtc().addSecs(-1);
    const auto apps = db->read([](Database& d) {
        return d.fetchAll<App>(
            { QStringLiteral("SELECT id, bundleIdentifier, NULL, createdAt, iconData FROM apps"), {} }, &App::decode);
    });
    ASSERT_EQ(apps.size(), 1);
    EXPECT_EQ(apps.first().name, QString());
    EXPECT_EQ(apps.first().bundleIdentifier, QStringLiteral("org.example.App"));
    EXPECT_GE(apps.first().createdAt, before);
    EXPECT_FALSE(apps.first().iconData);
}
