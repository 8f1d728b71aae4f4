/*
 * Checks how a History is stored in and read back from its table, and how its metadata is written
 * to and read from JSON. It also covers how the metadata and the whole History are hashed and
 * compared, and what changes the revision. decodeSelect feeds hand-made column values through
 * History::decode, and columnsWith builds them, so each decoding rule can be tested on one column
 * at a time. The other tests write through insertDrafts and read through fetchAll.
 */
#include "Database/Database.h"
#include "Store/History/History.h"
#include "Store/History/HistoryRevision.h"
#include "Store/RecordQueries.h"
#include "Store/RowDecodingError.h"
#include "Store/StoreTestSupport.h"
#include "Store/UUIDText.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

History sampleHistory()
{
    // Every metadata member is set, so the round trip and the JSON output cover them all. appID is
    // left unset.
    History h;
    h.id = QUuid::createUuid();
    h.title = QStringLiteral("héllo wörld");
    h.textContent = QStringLiteral("recognised\ntext");
    h.createdAt = QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC);
    h.copiedAt = QDateTime::fromSecsSinceEpoch(1'700'000'100, Qt::UTC);
    h.hash = QString(64, QLatin1Char('a'));
    h.contentType = ContentType::Image;
    h.metadata.urlName = QStringLiteral("name");
    h.metadata.faviconUrl = QStringLiteral("https://example.test/icon.png");
    h.metadata.sourceURL = QStringLiteral("https://example.test/");
    h.metadata.width = 640;
    h.metadata.height = 480;
    h.metadata.files = QStringList{ QStringLiteral("/tmp/a b.png") };
    h.metadata.fileSizes = QList<qint64>{ 12345 };
    h.metadata.uti = QStringLiteral("public.png");
    h.metadata.color = QStringLiteral("#ff0000ff");
    h.metadata.itemCount = 2;
    h.metadata.itemSizes = { 10, 20 };
    return h;
}

// Decodes one History from a hand-written SELECT, so tests can feed any column values.
History decodeSelect(const QString& columns)
{
    // A SELECT with no FROM yields one row of the given literals. The result is dereferenced, so a
    // call must select a row.
    auto db = makeTestDatabase();
    return db->read([&](Database& d) {
        return *d.fetchOne<History>({ QStringLiteral("SELECT ") + columns, {} }, &History::decode);
    });
}

// A quoted SQL literal in lower case. ColumnDecodingRules checks that braced ids fail.
const QString goodId = QStringLiteral("'0f8fad5b-d9cb-469f-a165-70867728950e'");

QString columnsWith(const QString& createdAt, const QString& hash, const QString& contentType, const QString& metadata,
    const QString& title = QStringLiteral("'t'"), const QString& id = goodId)
{
    // Nine columns in decode order. The third, fifth and sixth are fixed as an empty string, 0 and
    // NULL, and metadata comes last at index 8, the index the missing-column test expects.
    return QStringList{ id, title, QStringLiteral("''"), createdAt, QStringLiteral("0"), QStringLiteral("NULL"), hash,
        contentType, metadata }
        .join(QStringLiteral(", "));
}

} // namespace

TEST(History, RoundTripsEveryFieldThroughTheTable)
{
    auto db = makeTestDatabase();
    const History original = sampleHistory();
    db->write([&](Database& d) { insertDrafts(d, QList<History::Draft>{ History::Draft::from(original) }); });
    const auto stored = db->read([&](Database& d) { return fetchAll<History>(d, Request(History::table())); });
    ASSERT_EQ(stored.size(), 1);
    const History& h = stored.first();
    EXPECT_EQ(h.id, original.id);
    EXPECT_EQ(h.title, original.title);
    EXPECT_EQ(h.textContent, original.textContent);
    EXPECT_EQ(h.createdAt, original.createdAt);
    EXPECT_EQ(h.copiedAt, original.copiedAt);
    // appID was never set, so it reads back as nullopt.
    EXPECT_EQ(h.appID, std::nullopt);
    EXPECT_EQ(h.hash, original.hash);
    EXPECT_EQ(h.contentType, ContentType::Image);
    EXPECT_EQ(h.metadata, original.metadata);
}

TEST(History, DraftWithoutIdGetsOneFromTheDatabase)
{
    auto db = makeTestDatabase();
    History::Draft draft;
    // A hash is set because a NULL hash fails decoding. Only the id is left for the database to
    // fill.
    draft.hash = QStringLiteral("h");
    db->write([&](Database& d) { insertDrafts(d, QList<History::Draft>{ draft }); });
    const auto rows = db->read([&](Database& d) { return fetchAll<History>(d, Request(History::table())); });
    ASSERT_EQ(rows.size(), 1);
    EXPECT_FALSE(rows.first().id.isNull());
}

TEST(History, IdsAreWrittenLowerCaseAndReadInEitherCase)
{
    auto db = makeTestDatabase();
    History h = sampleHistory();
    db->write([&](Database& d) { insertDrafts(d, QList<History::Draft>{ History::Draft::from(h) }); });
    const QString stored = db->read([](Database& d) {
        return *d.fetchOne<QString>(
            { QStringLiteral("SELECT id FROM histories"), {} }, [](const Row& r) { return r.text(0); });
    });
    // Ids are written in lower case. The upper-case literal below must still decode to the same
    // UUID.
    EXPECT_EQ(stored, UUIDText::lowercase(h.id));

    const History upper = decodeSelect(columnsWith(QStringLiteral("0"), QStringLiteral("'h'"), QStringLiteral("1"),
        QStringLiteral("'{}'"), QStringLiteral("'t'"), goodId.toUpper()));
    EXPECT_EQ(upper.id, *UUIDText::parse(u"0f8fad5b-d9cb-469f-a165-70867728950e"));
}

TEST(History, DatesAreWholeSecondsCutTowardZeroAndReadAsFloatingPoint)
{
    auto db = makeTestDatabase();
    History h = sampleHistory();
    // 12.9 s is stored as 12 s, since the fraction is dropped rather than rounded.
    h.copiedAt = QDateTime::fromMSecsSinceEpoch(12'900, Qt::UTC);
    db->write([&](Database& d) { insertDrafts(d, QList<History::Draft>{ History::Draft::from(h) }); });
    const auto read = db->read([&](Database& d) { return fetchAll<History>(d, Request(History::table())); });
    EXPECT_EQ(read.first().copiedAt.toMSecsSinceEpoch(), 12'000);

    // A stored 12.5 is read as 12'500 ms, so fractions that are already stored survive reading.
    const History half = decodeSelect(
        columnsWith(QStringLiteral("12.5"), QStringLiteral("'h'"), QStringLiteral("1"), QStringLiteral("'{}'")));
    EXPECT_EQ(half.createdAt.toMSecsSinceEpoch(), 12'500);
}

TEST(History, ColumnDecodingRules)
{
    struct Case {
        const char* name;
        QString columns;
        std::optional<RowDecodingError::Kind> failure;
    };
    const QString h = QStringLiteral("'h'");
    const QString zero = QStringLiteral("0");
    const QString obj = QStringLiteral("'{}'");
    // Content type 0 decodes, while 7 and -1 are reported as corrupted. A NULL title reads as
    // empty, but a NULL hash, metadata or id is a missing required column. Empty or array metadata
    // is invalid JSON, and braces around the id make it an invalid UUID.
    const Case cases[] = {
        { "content type 0 is Data", columnsWith(zero, h, QStringLiteral("0"), obj), std::nullopt },
        { "content type 7", columnsWith(zero, h, QStringLiteral("7"), obj), RowDecodingError::Kind::DataCorrupted },
        { "content type -1", columnsWith(zero, h, QStringLiteral("-1"), obj), RowDecodingError::Kind::DataCorrupted },
        { "NULL title reads empty", columnsWith(zero, h, QStringLiteral("1"), obj, QStringLiteral("NULL")),
            std::nullopt },
        { "NULL hash", columnsWith(zero, QStringLiteral("NULL"), QStringLiteral("1"), obj),
            RowDecodingError::Kind::MissingRequiredColumn },
        { "NULL metadata", columnsWith(zero, h, QStringLiteral("1"), QStringLiteral("NULL")),
            RowDecodingError::Kind::MissingRequiredColumn },
        { "empty metadata", columnsWith(zero, h, QStringLiteral("1"), QStringLiteral("''")),
            RowDecodingError::Kind::InvalidJSON },
        { "array metadata", columnsWith(zero, h, QStringLiteral("1"), QStringLiteral("'[1]'")),
            RowDecodingError::Kind::InvalidJSON },
        { "braced id",
            columnsWith(zero, h, QStringLiteral("1"), obj, QStringLiteral("'t'"),
                QStringLiteral("'{0f8fad5b-d9cb-469f-a165-70867728950e}'")),
            RowDecodingError::Kind::InvalidUUID },
        { "NULL id", columnsWith(zero, h, QStringLiteral("1"), obj, QStringLiteral("'t'"), QStringLiteral("NULL")),
            RowDecodingError::Kind::MissingRequiredColumn },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A case must throw exactly when it names a failure kind, and the error must carry the SQL
        // that was run.
        try {
            const History history = decodeSelect(c.columns);
            EXPECT_FALSE(c.failure.has_value());
            if (QString::fromLatin1(c.name).startsWith(QLatin1String("NULL title"))) {
                EXPECT_EQ(history.title, QString());
            }
        } catch (const RowDecodingError& error) {
            ASSERT_TRUE(c.failure.has_value()) << error.what();
            EXPECT_EQ(error.kind(), *c.failure);
            EXPECT_TRUE(error.sql().startsWith(QLatin1String("SELECT")));
        }
    }
}

TEST(History, MissingColumnErrorNamesTheLastColumnRead)
{
    try {
        // The aliases give the columns names, so the error's column name can be checked. The NULL
        // hash is at index 6, but the error reports index 8.
        decodeSelect(columnsWith(QStringLiteral("0"), QStringLiteral("NULL AS hash"), QStringLiteral("1"),
            QStringLiteral("'{}' AS metadata")));
        FAIL() << "a NULL hash must fail the row";
    } catch (const RowDecodingError& error) {
        EXPECT_EQ(error.column(), 8);
        EXPECT_EQ(error.columnName(), QStringLiteral("metadata"));
    }
}

TEST(History, OneBadRowFailsTheWholeFetch)
{
    auto db = makeTestDatabase();
    db->write([&](Database& d) {
        insertDrafts(d, QList<History::Draft>{ History::Draft::from(sampleHistory()) });
        // The second row has a NULL id and empty metadata. Its failure must fail the fetch instead
        // of leaving just the good row.
        d.execute(QStringLiteral("INSERT INTO histories (id, appID, hash, metadata) VALUES (NULL, NULL, 'x', '')"));
    });
    EXPECT_THROW(
        db->read([](Database& d) { return fetchAll<History>(d, Request(History::table())); }), RowDecodingError);
}

TEST(HistoryMetadata, TolerantDecoding)
{
    struct Case {
        const char* json;
        HistoryMetadata expected;
    };
    HistoryMetadata defaults;
    HistoryMetadata heightOnly;
    heightOnly.height = 7;
    HistoryMetadata filesOnly;
    filesOnly.files = QStringList{ QStringLiteral("/a") };
    HistoryMetadata counted;
    counted.itemCount = 3;
    counted.itemSizes = { 1, 2, 3 };
    // A member of the wrong type is dropped on its own: "12" as width drops width but keeps
    // height. A list with any bad element is dropped whole, including [1.5] for fileSizes. null,
    // differently cased keys, unknown keys and 1e300 leave members unset.
    const Case cases[] = {
        { "{}", defaults },
        { R"({"width":"12","height":7})", heightOnly },
        { R"({"itemSizes":[1,"2"]})", defaults },
        { R"({"files":["/a"],"fileSizes":[1.5]})", filesOnly },
        { R"({"width":null,"urlName":5,"Width":3,"extra":{"x":1}})", defaults },
        { R"({"itemCount":3,"itemSizes":[1,2,3]})", counted },
        { R"({"itemCount":"3","itemSizes":{}})", defaults },
        { R"({"width":1e300})", defaults },
    };
    for (const Case& c : cases) {
        const auto decoded = HistoryMetadata::fromJson(c.json);
        ASSERT_TRUE(decoded.has_value()) << c.json;
        EXPECT_EQ(*decoded, c.expected) << c.json;
    }
    // Only a JSON object decodes. Empty text, arrays, null, broken JSON and strings give nullopt.
    for (const char* bad : { "", "[]", "null", "{", "\"text\"" }) {
        EXPECT_FALSE(HistoryMetadata::fromJson(bad).has_value()) << bad;
    }
}

TEST(HistoryMetadata, WritesCompactJsonWithOnlyPresentMembers)
{
    HistoryMetadata empty;
    empty.itemCount = 0;
    // Absent members are not written, but itemCount brings an itemSizes array along even when it
    // is empty.
    EXPECT_EQ(empty.toJson(), QByteArray(R"({"itemCount":0,"itemSizes":[]})"));

    const HistoryMetadata full = sampleHistory().metadata;
    // The members are written in a fixed order, so the stored text of equal metadata is the same.
    EXPECT_EQ(full.toJson(),
        QByteArray(
            R"({"urlName":"name","faviconUrl":"https://example.test/icon.png","sourceURL":"https://example.test/",)"
            R"("width":640,"height":480,"files":["/tmp/a b.png"],"color":"#ff0000ff","fileSizes":[12345],)"
            R"("uti":"public.png","itemCount":2,"itemSizes":[10,20]})"));
    EXPECT_EQ(HistoryMetadata::fromJson(full.toJson()), full);
}

// Lists find changed rows by this hash: a change of any one member, an absent member given a value or a
// value moved to the next member changes it; an equal copy hashes the same.
TEST(History, MetadataHashFollowsEveryMember)
{
    HistoryMetadata base;
    base.width = 640;
    // The first change gives urlName an empty value and the files change gives an empty list, so
    // an absent member and an empty one must hash apart.
    const std::function<void(HistoryMetadata&)> changes[] = {
        [](HistoryMetadata& m) { m.urlName = QString(); },
        [](HistoryMetadata& m) { m.faviconUrl = QStringLiteral("f"); },
        [](HistoryMetadata& m) { m.sourceURL = QStringLiteral("s"); },
        [](HistoryMetadata& m) { m.width = 641; },
        [](HistoryMetadata& m) { m.width.reset(); },
        [](HistoryMetadata& m) {
            // The same 640 moved from width to height must still change the hash.
            m.width.reset();
            m.height = 640;
        },
        [](HistoryMetadata& m) { m.files = QStringList(); },
        [](HistoryMetadata& m) { m.fileSizes = QList<qint64>{ 1 }; },
        [](HistoryMetadata& m) { m.uti = QStringLiteral("public.png"); },
        [](HistoryMetadata& m) { m.color = QStringLiteral("#ffffffff"); },
        [](HistoryMetadata& m) { m.itemCount = 2; },
        [](HistoryMetadata& m) { m.itemSizes = { 10 }; },
    };
    const HistoryMetadata copy = base;
    // An equal copy must give the same hash, or unchanged rows would look changed.
    EXPECT_EQ(qHash(copy), qHash(base));
    for (size_t i = 0; i < std::size(changes); ++i) {
        HistoryMetadata changed = base;
        changes[i](changed);
        EXPECT_NE(qHash(changed), qHash(base)) << "change " << i;
    }
}

TEST(History, EqualityGoesByIdAndMetadataOnly)
{
    const History a = sampleHistory();
    History b = a;
    // Only the copy date and recognised text differ, and the two still count as equal and hash
    // alike.
    b.copiedAt = b.copiedAt.addSecs(60);
    b.textContent = QStringLiteral("other");
    EXPECT_EQ(a, b);
    EXPECT_EQ(qHash(a), qHash(b));
    b.metadata.urlName = QStringLiteral("changed");
    EXPECT_NE(a, b);
}

TEST(History, RevisionFollowsWhatChangesInPlace)
{
    const History history = sampleHistory();
    const struct {
        const char* change;
        std::function<void(History&)> apply;
        // Copying again and new link details change the revision, while recognised text alone does
        // not.
        bool changesRevision;
    } cases[] = {
        { "copied again", [](History& h) { h.copiedAt = h.copiedAt.addSecs(1); }, true },
        { "a link preview arrived", [](History& h) { h.metadata.urlName = QStringLiteral("Page"); }, true },
        { "a page icon arrived", [](History& h) { h.metadata.faviconUrl = QStringLiteral("https://a/i"); }, true },
        { "text recognised", [](History& h) { h.textContent = QStringLiteral("read"); }, false },
        { "read again", [](History&) {}, false },
    };
    for (const auto& c : cases) {
        History changed = history;
        c.apply(changed);
        EXPECT_EQ(historyRevision(changed) != historyRevision(history), c.changesRevision) << c.change;
    }
    // A list that holds the stored metadata text hashes that form; the copy date counts the same way.
    const QByteArray stored = history.metadata.toJson();
    // This overload takes copy seconds and a hash of the stored JSON, and one second more must
    // change the result.
    EXPECT_NE(historyRevision(history.copiedAt.toSecsSinceEpoch(), qHash(stored)),
        historyRevision(history.copiedAt.toSecsSinceEpoch() + 1, qHash(stored)));
}
