#include "Database/Database.h"
#include "Database/DatabaseQueue.h"
#include "Extensions/PasteboardType.h"
#include "Platform/Pasteboard/FakePasteboard.h"
#include "Store/Folder/Folder.h"
#include "Store/RecordQueries.h"
#include "Store/Snippet/SnippetActions.h"
#include "Store/StoreTestSupport.h"
#include "Store/UUIDText.h"

#include <gtest/gtest.h>

#include <QMimeData>
#include <QTextDocument>

#include <functional>

namespace {

const QByteArray boldRtf = QByteArrayLiteral("{\\rtf1\\ansi{\\fonttbl\\f0 Helvetica;}\\f0 Hello {\\b world}}");

Snippet plainSnippet(const QString& content)
{
    Snippet snippet;
    snippet.id = QUuid::createUuid();
    snippet.title = content + QStringLiteral(" title");
    snippet.content = content;
    return snippet;
}

Snippet richSnippet(const QString& content, std::optional<QByteArray> rtf)
{
    Snippet snippet = plainSnippet(content);
    snippet.contentType = SnippetContentType::RichText;
    snippet.rtfData = std::move(rtf);
    return snippet;
}

// An item as the writers make it: the given (type, text) pairs, then the empty transient marker.
PasteboardItemData transientItem(const QList<std::pair<QLatin1StringView, QByteArray>>& entries)
{
    PasteboardItemData item;
    for (const auto& [type, bytes] : entries) {
        item.setData(QString(type), bytes);
    }
    item.setString(QString(PasteboardType::transient), QString());
    return item;
}

PasteboardItemData userItem(const QString& text)
{
    PasteboardItemData item;
    item.setString(QString(PasteboardType::string), text);
    return item;
}

using Writer = std::function<bool(Pasteboard&, const QList<Snippet>&)>;

struct WriterCase {
    const char* name;
    Writer writer;
    QList<Snippet> snippets;
    QList<PasteboardItemData> expected;
};

void PrintTo(const WriterCase& testCase, std::ostream* out)
{
    *out << testCase.name;
}

class SnippetWriters : public ::testing::TestWithParam<WriterCase> { };

TEST_P(SnippetWriters, ReplaceTheUserContentWithOneTransientItemPerSnippet)
{
    FakePasteboard pasteboard;
    pasteboard.setContent({ userItem(QStringLiteral("user")), userItem(QStringLiteral("second")) });
    EXPECT_TRUE(GetParam().writer(pasteboard, GetParam().snippets));
    EXPECT_EQ(pasteboard.items(), GetParam().expected);
}

const Snippet first = plainSnippet(QStringLiteral("first"));
const Snippet second = plainSnippet(QStringLiteral("second"));
const Snippet rich = richSnippet(QStringLiteral("Hello world"), boldRtf);
const Snippet richWithoutRtf = richSnippet(QStringLiteral("no formatting"), std::nullopt);

INSTANTIATE_TEST_SUITE_P(Cases, SnippetWriters,
    ::testing::Values(WriterCase{ "TwoPlainInOrder", &writeTransientSnippets, { first, second },
                          { transientItem({ { PasteboardType::string, "first" } }),
                              transientItem({ { PasteboardType::string, "second" } }) } },
        WriterCase{ "RichCarriesRtfAndText", &writeTransientSnippets, { rich },
            { transientItem({ { PasteboardType::rtf, boldRtf }, { PasteboardType::string, "Hello world" } }) } },
        WriterCase{ "RichWithoutRtfStillCarriesText", &writeTransientSnippets, { richWithoutRtf },
            { transientItem({ { PasteboardType::string, "no formatting" } }) } },
        WriterCase{ "PlainTextWriterDropsRtf", &writeSnippetsAsPlainText, { rich, first },
            { transientItem({ { PasteboardType::string, "Hello world" } }),
                transientItem({ { PasteboardType::string, "first" } }) } },
        WriterCase{ "TransientEmptyListClears", &writeTransientSnippets, {}, {} },
        WriterCase{ "PlainTextEmptyListClears", &writeSnippetsAsPlainText, {}, {} }),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(SnippetWriters, ReportARefusedWrite)
{
    for (const Writer& writer : { Writer(&writeTransientSnippets), Writer(&writeSnippetsAsPlainText) }) {
        FakePasteboard pasteboard;
        pasteboard.setFailWrites(true);
        EXPECT_FALSE(writer(pasteboard, { first }));
    }
}

TEST(SnippetDrag, OffersEveryIdAndTheFirstSnippetsText)
{
    const std::unique_ptr<QMimeData> mimeData(snippetMimeData({ rich, first }));
    EXPECT_EQ(mimeData->data(QStringLiteral("com.quorvane.Snippet")),
        (UUIDText::uppercase(rich.id) + QLatin1Char('\n') + UUIDText::uppercase(first.id)).toUtf8());
    EXPECT_EQ(mimeData->text(), QStringLiteral("Hello world"));
    EXPECT_EQ(mimeData->data(QStringLiteral("text/rtf")), boldRtf);
    EXPECT_EQ(snippetIDs(*mimeData), (QList<QUuid>{ rich.id, first.id }));
}

TEST(SnippetDrag, PlainSnippetOffersNoRtf)
{
    const std::unique_ptr<QMimeData> mimeData(snippetMimeData({ first }));
    EXPECT_EQ(mimeData->text(), QStringLiteral("first"));
    EXPECT_FALSE(mimeData->hasFormat(QStringLiteral("text/rtf")));
    EXPECT_EQ(snippetIDs(*mimeData), QList<QUuid>{ first.id });
}

TEST(SnippetDrag, IdsOfAForeignDropAreOnlyTheValidLines)
{
    QMimeData mimeData;
    mimeData.setData(QStringLiteral("com.quorvane.Snippet"),
        "not-an-id\n" + UUIDText::lowercase(first.id).toUtf8() + "\n\n{" + UUIDText::lowercase(second.id).toUtf8()
            + "}");
    EXPECT_EQ(snippetIDs(mimeData), QList<QUuid>{ first.id });
}

TEST(SnippetSharing, PlainTextsAndReadableRichDocuments)
{
    const QList<SnippetSharingItem> items = snippetSharingItems(
        { first, richWithoutRtf, richSnippet(QStringLiteral("x"), QByteArrayLiteral("not rtf")), rich, second });
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[0].text, QStringLiteral("first"));
    EXPECT_EQ(items[0].document, nullptr);
    ASSERT_NE(items[1].document, nullptr);
    EXPECT_EQ(items[1].document->toPlainText(), QStringLiteral("Hello world"));
    EXPECT_EQ(items[1].text, QStringLiteral("Hello world"));
    EXPECT_EQ(items[2].text, QStringLiteral("second"));
}

class SnippetWrites : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder.id = QUuid::createUuid();
        folder.title = QStringLiteral("Folder");
        db->write([&](Database& d) { insertDrafts(d, QList<Folder::Draft>{ Folder::Draft::from(folder) }); });
    }

    void insert(QList<Snippet> snippets)
    {
        QList<Snippet::Draft> drafts;
        for (const Snippet& snippet : snippets) {
            drafts.append(Snippet::Draft::from(snippet));
        }
        db->write([&](Database& d) { insertDrafts(d, drafts); });
    }

    QList<Snippet> stored()
    {
        return db->read([](Database& d) { return fetchAll<Snippet>(d, Request(Snippet::table())); });
    }

    std::optional<Snippet> stored(const QUuid& id)
    {
        return db->read([&](Database& d) {
            return fetchFirst<Snippet>(
                d, Request(Snippet::table()).filter(Snippet::TableColumns::id == UUIDText::lowercase(id)));
        });
    }

    static Snippet old(Snippet snippet)
    {
        const QDateTime then = QDateTime::fromSecsSinceEpoch(1'600'000'000, Qt::UTC);
        snippet.createdAt = snippet.updatedAt = snippet.lastUsedAt = then;
        return snippet;
    }

    std::shared_ptr<DatabaseQueue> db = makeTestDatabase();
    Folder folder;
};

TEST_F(SnippetWrites, DuplicateKeepsRichTextAndStartsAfresh)
{
    Snippet original = old(rich);
    original.abbreviation = QStringLiteral("HW");
    original.folderID = folder.id;
    original.usage = 7;
    insert({ original });
    const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-1);

    const auto copyID = db->write([&](Database& d) { return duplicateSnippets(d, { original }); });

    ASSERT_TRUE(copyID);
    EXPECT_NE(*copyID, original.id);
    const std::optional<Snippet> copy = stored(*copyID);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->title, original.title);
    EXPECT_EQ(copy->content, original.content);
    EXPECT_EQ(copy->contentType, SnippetContentType::RichText);
    EXPECT_EQ(copy->rtfData, boldRtf);
    EXPECT_EQ(copy->folderID, folder.id);
    EXPECT_EQ(copy->abbreviation, QString());
    EXPECT_EQ(copy->usage, 0);
    for (const QDateTime& date : { copy->createdAt, copy->updatedAt, copy->lastUsedAt }) {
        EXPECT_GE(date, before);
    }
}

TEST_F(SnippetWrites, DuplicateOfSeveralReturnsTheFirstCopy)
{
    insert({ first, second, rich });
    const auto copyID = db->write([&](Database& d) { return duplicateSnippets(d, { second, first, rich }); });
    ASSERT_TRUE(copyID);
    EXPECT_EQ(stored().size(), 6);
    EXPECT_EQ(stored(*copyID)->content, second.content);
    EXPECT_FALSE(db->write([&](Database& d) { return duplicateSnippets(d, {}); }));
}

TEST_F(SnippetWrites, AFailedDuplicateReturnsNoIdAndLeavesTheTransactionUsable)
{
    Snippet orphan = first;
    orphan.folderID = QUuid::createUuid(); // no such folder: the foreign key refuses the copy
    const auto copyID = db->write([&](Database& d) {
        const auto id = duplicateSnippets(d, { orphan });
        insertDrafts(d, QList<Snippet::Draft>{ Snippet::Draft::from(second) });
        return id;
    });
    EXPECT_FALSE(copyID);
    EXPECT_EQ(stored(), QList<Snippet>{ second });
}

TEST_F(SnippetWrites, MoveChangesOnlyTheFolder)
{
    const Snippet moved = old(first);
    insert({ moved, old(second) });
    EXPECT_TRUE(db->write([&](Database& d) { return moveSnippets(d, { moved }, folder.id); }));
    const Snippet after = *stored(moved.id);
    EXPECT_EQ(after.folderID, folder.id);
    EXPECT_EQ(after.updatedAt, moved.updatedAt);
    EXPECT_EQ(after.lastUsedAt, moved.lastUsedAt);
    EXPECT_EQ(after.usage, moved.usage);
    EXPECT_EQ(stored(second.id)->folderID, std::nullopt);
}

TEST_F(SnippetWrites, MoveToAMissingFolderFailsAndChangesNothing)
{
    insert({ first });
    EXPECT_FALSE(db->write([&](Database& d) { return moveSnippets(d, { first }, QUuid::createUuid()); }));
    EXPECT_EQ(stored(first.id)->folderID, std::nullopt);
}

TEST_F(SnippetWrites, MarkUsedCountsFromTheStoredUsage)
{
    const Snippet used = old(first);
    insert({ used, old(second) });
    Snippet staleCopy = used;
    staleCopy.usage = 100; // the caller's copy is not what is counted from
    db->write([&](Database& d) { markSnippetsUsed(d, { staleCopy }); });
    EXPECT_TRUE(db->write([&](Database& d) { return markSnippetsUsed(d, { used }); }));
    const Snippet after = *stored(used.id);
    EXPECT_EQ(after.usage, 2);
    EXPECT_GT(after.lastUsedAt, used.lastUsedAt);
    EXPECT_EQ(after.updatedAt, used.updatedAt);
    EXPECT_EQ(stored(second.id)->usage, 0);
}

TEST_F(SnippetWrites, DeleteRemovesOnlyTheGivenRows)
{
    insert({ first, second, rich });
    EXPECT_TRUE(db->write([&](Database& d) { return deleteSnippets(d, { first, rich }); }));
    EXPECT_EQ(stored(), QList<Snippet>{ second });
}

TEST_F(SnippetWrites, EmptyListsChangeNoRow)
{
    insert({ old(first) });
    db->write([&](Database& d) {
        EXPECT_TRUE(moveSnippets(d, {}, folder.id));
        EXPECT_TRUE(markSnippetsUsed(d, {}));
        EXPECT_TRUE(deleteSnippets(d, {}));
    });
    const Snippet after = *stored(first.id);
    EXPECT_EQ(after.folderID, std::nullopt);
    EXPECT_EQ(after.usage, 0);
}

TEST_F(SnippetWrites, WritesOnAMissingTableReportFailure)
{
    insert({ first });
    db->write([](Database& d) { d.execute(QStringLiteral("ALTER TABLE snippets RENAME TO retired_snippets")); });
    db->write([&](Database& d) {
        EXPECT_FALSE(moveSnippets(d, { first }, folder.id));
        EXPECT_FALSE(markSnippetsUsed(d, { first }));
        EXPECT_FALSE(deleteSnippets(d, { first }));
        EXPECT_FALSE(duplicateSnippets(d, { first }));
    });
}

} // namespace

namespace {

TEST_F(SnippetWrites, MoveByIdTakesSnippetsIntoAndOutOfFoldersAndRefusesAMissingFolder)
{
    Snippet filed = old(first);
    filed.folderID = folder.id;
    insert({ filed, old(second) });
    const QUuid unknown = QUuid::createUuid();

    EXPECT_TRUE(db->write([&](Database& d) { return moveSnippetsByID(d, { second.id, unknown }, folder.id); }));
    EXPECT_EQ(stored(second.id)->folderID, folder.id);
    EXPECT_EQ(stored(second.id)->updatedAt, old(second).updatedAt);

    EXPECT_TRUE(db->write([&](Database& d) { return moveSnippetsByID(d, { filed.id }, std::nullopt); }));
    EXPECT_EQ(stored(filed.id)->folderID, std::nullopt);

    EXPECT_FALSE(db->write([&](Database& d) { return moveSnippetsByID(d, { filed.id }, QUuid::createUuid()); }));
    EXPECT_EQ(stored(filed.id)->folderID, std::nullopt);
}

TEST_F(SnippetWrites, SavingEditsWritesOnlyTheEditedColumns)
{
    Snippet snippet = old(rich);
    snippet.folderID = folder.id;
    snippet.usage = 4;
    insert({ snippet });
    const QByteArray newRtf = QByteArrayLiteral("{\\rtf1\\ansi Bye {\\b all}}");

    ASSERT_TRUE(db->write([&](Database& d) {
        return saveSnippetEdits(
            d, snippet.id, { QStringLiteral("T"), QStringLiteral("ab;"), QStringLiteral("Bye all"), newRtf });
    }));
    const Snippet after = *stored(snippet.id);
    EXPECT_EQ(after.title, QStringLiteral("T"));
    EXPECT_EQ(after.abbreviation, QStringLiteral("AB;"));
    EXPECT_EQ(after.content, QStringLiteral("Bye all"));
    EXPECT_EQ(after.rtfData, newRtf);
    EXPECT_EQ(after.contentType, SnippetContentType::RichText);
    EXPECT_EQ(after.folderID, folder.id);
    EXPECT_EQ(after.usage, 4);
    EXPECT_EQ(after.createdAt, snippet.createdAt);
    EXPECT_GT(after.updatedAt, snippet.updatedAt);

    // Without RTF the stored one stays; an abbreviation the rule refuses writes nothing.
    ASSERT_TRUE(db->write([&](Database& d) {
        return saveSnippetEdits(d, snippet.id, { QStringLiteral("T2"), QString(), QStringLiteral("x"), std::nullopt });
    }));
    EXPECT_EQ(stored(snippet.id)->rtfData, newRtf);
    EXPECT_FALSE(db->write([&](Database& d) {
        return saveSnippetEdits(
            d, snippet.id, { QStringLiteral("T3"), QStringLiteral("a b"), QStringLiteral("y"), std::nullopt });
    }));
    EXPECT_EQ(stored(snippet.id)->title, QStringLiteral("T2"));
}

} // namespace
