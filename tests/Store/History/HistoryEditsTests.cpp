/*
 * Tests replaceHistoryContent, which swaps a stored history for an edited one under a new id,
 * along with plainTextEdit and richTextEdit, which turn edited text into storable content. The
 * fixture gets a file database, persistence and favicons from TemporaryStore and binds them into a
 * HistoryEditStore. insertOriginal seeds a link history with an inline text row, an HTML row kept
 * as an asset file, and a favicon. The tests check the replacement's fields and hash, and the row
 * limit counted in UTF-8 bytes that moves a payload into an asset file. They also check that rich
 * text reads back, and that every failed save leaves the original and its files intact.
 */
#include "Extensions/DataHashing.h"
#include "Extensions/PasteboardType.h"
#include "RichText/RichTextRuns.h"
#include "RichText/RtfReader.h"
#include "Store/App/App.h"
#include "Store/Favicons/FaviconFiles.h"
#include "Store/History/HistoryActions.h"
#include "Store/History/HistoryEdits.h"
#include "Store/PasteboardItem/ContentHash.h"
#include "Store/PasteboardItem/PasteboardItemConversion.h"
#include "Store/Persistence.h"
#include "Store/RecordQueries.h"
#include "Store/StoreTestSupport.h"
#include "Store/TemporaryStore.h"
#include "Store/UUIDText.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>

namespace {

// Pasteboard type names, used both as row types and as the prefix of a content hash.
const QString text(PasteboardType::string);
const QString rtf(PasteboardType::rtf);
const QString html(PasteboardType::html);
// Fixed timestamps, so the replacement can be checked to keep the original's createdAt and
// copiedAt exactly.
const QDateTime created = QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC);
const QDateTime copied = created.addDays(1);

// Formatting of every kind the RTF codec keeps, over several runs and paragraphs.
const QByteArray formattedRtf = R"({\rtf1\ansi\deff0{\fonttbl{\f0 Helvetica;}{\f1 Courier New;}}
{\colortbl;\red200\green10\blue20;\red0\green0\blue255;}
\f0\fs24 Plain {\b bold} {\i italic} {\ul underlined} {\strike struck}\par
{\f1\fs36 big mono} {\cf1 red} {\cb2 on blue} {\field{\*\fldinst HYPERLINK "https://example.test/"}{\fldrslt link}}\par
caf\'e9 \u8364?
})";

// The stored history and its files, as the test left them.
struct Original {
    // The history as read back from the database, so later comparisons use the stored values.
    History history;
    QList<PasteboardItem> rows;
    // File name of the original's HTML asset, which expectUntouched requires to be the only asset
    // left.
    QString assetName;
};

// Each test gets a file database of its own, with its data folder, assets and favicons.
class HistoryEditsTest : public ::testing::Test, protected TemporaryStore {
protected:
    // Passed to replaceHistoryContent; the failure test builds its own store with a broken
    // persistence instead.
    HistoryEditStore store{ *db, persistence, favicons };

    // A link history with a plain-text row, a large HTML row kept as an asset, and a favicon.
    Original insertOriginal()
    {
        Original original;
        // The asset is named by an uppercase UUID, and the HTML row stores that name as its data
        // rather than the bytes.
        original.assetName = UUIDText::uppercase(QUuid::createUuid());
        // 150000 bytes, above the row limit, matching the asset-backed row below.
        EXPECT_TRUE(persistence.saveAsset(QByteArray(150'000, 'h'), original.assetName));
        History::Draft draft;
        draft.id = QUuid::createUuid();
        draft.title = QStringLiteral("https://example.test/page");
        draft.textContent = QStringLiteral("recognised text");
        draft.createdAt = created;
        draft.copiedAt = copied;
        App::Draft app;
        app.id = QUuid::createUuid();
        // Suffixing the app's own id keeps the bundle identifier distinct each time insertOriginal
        // runs within one test.
        app.bundleIdentifier = QStringLiteral("org.example.Browser") + UUIDText::uppercase(*app.id);
        draft.appID = *app.id;
        // A placeholder hash, so the replacement's computed hash can be seen to differ from it.
        draft.hash = QStringLiteral("old");
        draft.contentType = ContentType::URL;
        draft.metadata.urlName = QStringLiteral("A page");
        draft.metadata.itemCount = 1;
        draft.metadata.itemSizes = { 10, 150'000 };
        // The favicon is keyed by the uppercase history id; a successful replacement must delete
        // it.
        EXPECT_TRUE(favicons.saveFavicon("icon", UUIDText::uppercase(*draft.id)));
        PasteboardItem::Draft plain;
        plain.id = QUuid::createUuid();
        plain.historyID = *draft.id;
        plain.type = text;
        plain.data = draft.title.toUtf8();
        // Copying the text row keeps its historyID; the copy then gets its own id, the HTML type,
        // the asset name as data and index 1.
        PasteboardItem::Draft large = plain;
        large.id = QUuid::createUuid();
        large.type = html;
        large.data = original.assetName.toUtf8();
        large.savedInFileSystem = true;
        large.index = 1;
        // The app is inserted before the history that refers to it, and the history before its
        // items, all in one write.
        db->write([&](Database& d) {
            insertDrafts(d, QList<App::Draft>{ app });
            insertDrafts(d, QList<History::Draft>{ draft });
            insertDrafts(d, QList<PasteboardItem::Draft>{ plain, large });
        });
        // Read back so the original carries the values as stored.
        original.history = *fetchHistory(*db, *draft.id);
        original.rows = rowsOf(original.history.id);
        return original;
    }

    QList<History> histories()
    {
        // Every history in the table, not just the original, so a leftover extra row would show.
        return db->read([](Database& d) { return fetchAll<History>(d, Request(History::table())); });
    }
    QList<PasteboardItem> rowsOf(const QUuid& id)
    {
        return db->read([&](Database& d) { return fetchPasteboardItems(d, id); });
    }
    // Names of the files in the assets folder.
    QStringList assetFiles() const { return QDir(persistence.assetsPath()).entryList(QDir::Files); }

    // The original is in the database as it was, with its asset and favicon files, and nothing else is.
    void expectUntouched(const Original& original)
    {
        // Exactly one history must remain, and it must be the original by id, title and hash.
        const QList<History> stored = histories();
        ASSERT_EQ(stored.size(), 1);
        EXPECT_EQ(stored.first().id, original.history.id);
        EXPECT_EQ(stored.first().title, original.history.title);
        EXPECT_EQ(stored.first().hash, original.history.hash);
        const QList<PasteboardItem> rows = rowsOf(original.history.id);
        ASSERT_EQ(rows.size(), original.rows.size());
        // Rows are compared in order by id and data, so a changed asset name in the HTML row would
        // fail.
        for (qsizetype i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i].id, original.rows[i].id);
            EXPECT_EQ(rows[i].data, original.rows[i].data);
        }
        EXPECT_EQ(assetFiles(), QStringList{ original.assetName });
        EXPECT_TRUE(favicons.faviconData(UUIDText::uppercase(original.history.id)));
    }
};

TEST_F(HistoryEditsTest, APlainTextEditReplacesTheHistoryAndItsFiles)
{
    const Original original = insertOriginal();
    // On success the replacement history is returned; an empty result means the save failed.
    const auto saved = replaceHistoryContent(store, original.history, plainTextEdit(QStringLiteral("hello")));
    ASSERT_TRUE(saved);

    const QList<History> stored = histories();
    ASSERT_EQ(stored.size(), 1);
    const History& history = stored.first();
    EXPECT_EQ(history.id, saved->id);
    // The edit is stored as a new history with a new id, not as an in-place update.
    EXPECT_NE(history.id, original.history.id);
    EXPECT_EQ(history.title, QStringLiteral("hello"));
    // Recognised text belongs to the old content and is cleared.
    EXPECT_EQ(history.textContent, QString());
    EXPECT_EQ(history.createdAt, created);
    EXPECT_EQ(history.copiedAt, copied);
    EXPECT_EQ(history.appID, original.history.appID);
    EXPECT_EQ(history.contentType, ContentType::URL); // a link stays a link
    EXPECT_EQ(history.metadata, HistoryMetadata()); // no page title, one item, no sizes
    // The hash is the SHA-256 hex of the type name's UTF-8 bytes followed by the payload.
    EXPECT_EQ(history.hash, sha256HexString(text.toUtf8() + "hello"));

    const QList<PasteboardItem> rows = rowsOf(history.id);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].type, text);
    EXPECT_EQ(rows[0].data, QByteArray("hello"));
    EXPECT_FALSE(rows[0].savedInFileSystem);
    // The single row is the first item of group 0 with no bookmark.
    EXPECT_EQ(rows[0].index, 0);
    EXPECT_EQ(rows[0].group, 0);
    EXPECT_FALSE(rows[0].bookmarkData);

    // The old history's files go once the replacement has committed.
    EXPECT_TRUE(assetFiles().isEmpty());
    EXPECT_FALSE(favicons.faviconData(UUIDText::uppercase(original.history.id)));
}

TEST_F(HistoryEditsTest, LargeTextGoesToAnAssetFileAboveTheRowLimitAndHashesAsACopyOfIt)
{
    struct Case {
        qsizetype bytes;
        bool inAsset;
    };
    // The two sizes either side of the row limit: 100000 bytes stays in the row, 100001 goes to an
    // asset.
    for (const Case c : { Case{ 100'000, false }, Case{ 100'001, true } }) {
        SCOPED_TRACE(c.bytes);
        const Original original = insertOriginal();
        // Two-byte characters make sure the limit counts UTF-8 bytes, not characters.
        QString edited(c.bytes / 2, QChar(0x00e9));
        // An odd byte count adds one ASCII character: for 100001 that is 50000 é (100000 bytes)
        // plus 'x'.
        if (c.bytes % 2) {
            edited += u'x';
        }
        ASSERT_EQ(edited.toUtf8().size(), c.bytes);
        const auto saved = replaceHistoryContent(store, original.history, plainTextEdit(edited));
        ASSERT_TRUE(saved);

        const QList<PasteboardItem> rows = rowsOf(saved->id);
        ASSERT_EQ(rows.size(), 1);
        EXPECT_EQ(rows[0].savedInFileSystem, c.inAsset);
        // storedPayload reads the bytes from the row or from its asset file, so both cases must
        // yield the edited text.
        EXPECT_EQ(storedPayload(rows[0], persistence), edited.toUtf8());
        EXPECT_EQ(assetFiles().size(), c.inAsset ? 1 : 0);
        if (c.inAsset) {
            // An asset-backed row stores the asset's file name as its data.
            EXPECT_EQ(assetFiles().first().toUtf8(), *rows[0].data);
        }
        // The hash covers the text itself, wherever it is kept: a later copy of the same text finds it.
        PasteboardItemData copy;
        copy.setData(text, edited.toUtf8());
        // The hash equals that of a fresh copy holding the same type and bytes, whether the
        // payload is inline or in an asset.
        EXPECT_EQ(saved->hash, contentHash({ copy }));
        // Removing the saved history and its files leaves the next iteration starting without this
        // iteration's asset.
        db->write([&](Database& d) { deleteHistories(d, { *saved }).remove(persistence, favicons); });
    }
}

TEST_F(HistoryEditsTest, AnInMemoryDatabaseKeepsALargeEditInItsRow)
{
    // A separate database from makeTestDatabase, while still using the fixture's persistence and
    // favicons.
    auto memory = makeTestDatabase();
    History::Draft draft;
    draft.id = QUuid::createUuid();
    draft.contentType = ContentType::PlainText;
    memory->write([&](Database& d) { insertDrafts(d, QList<History::Draft>{ draft }); });
    const History original = *fetchHistory(*memory, *draft.id);

    const QString edited(200'000, u'a');
    const auto saved = replaceHistoryContent({ *memory, persistence, favicons }, original, plainTextEdit(edited));
    ASSERT_TRUE(saved);
    const auto rows = memory->read([&](Database& d) { return fetchPasteboardItems(d, saved->id); });
    ASSERT_EQ(rows.size(), 1);
    // Even 200000 bytes stays in the row here, and no asset file is written.
    EXPECT_FALSE(rows[0].savedInFileSystem);
    EXPECT_EQ(rows[0].data, edited.toUtf8());
    EXPECT_TRUE(assetFiles().isEmpty());
}

TEST_F(HistoryEditsTest, ARichTextEditKeepsEveryFormattingTheCodecKnows)
{
    const Original original = insertOriginal();
    // The RTF sample is parsed first; richTextEdit then writes it back out as RTF.
    const auto document = RtfReader::read(formattedRtf);
    ASSERT_TRUE(document);
    const auto content = richTextEdit(*document);
    ASSERT_TRUE(content);
    EXPECT_EQ(content->type, rtf);
    const auto saved = replaceHistoryContent(store, original.history, *content);
    ASSERT_TRUE(saved);

    // The title is the document's plain text.
    EXPECT_EQ(saved->title, document->toPlainText());
    EXPECT_EQ(saved->contentType, ContentType::URL);
    const QList<PasteboardItem> rows = rowsOf(saved->id);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].type, rtf);
    // Reads the RTF row back into a document, through its asset if it has one.
    const auto readBack = rtfAttributedString(rows, persistence);
    ASSERT_TRUE(readBack);
    // Formatting runs and paragraph alignments must match the source document after the round
    // trip.
    EXPECT_EQ(runsOf(*readBack), runsOf(*document));
    EXPECT_EQ(alignmentsOf(*readBack), alignmentsOf(*document));
    PasteboardItemData copy;
    copy.setData(rtf, *rows[0].data);
    // As with plain text, the hash is that of a copy holding the RTF bytes.
    EXPECT_EQ(saved->hash, contentHash({ copy }));
}

TEST_F(HistoryEditsTest, LargeRichTextIsKeptAsAnAssetAndReadsBack)
{
    const Original original = insertOriginal();
    QTextDocument document;
    QTextCursor cursor(&document);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    // 4000 lines that alternate between bold and plain produce RTF above maximumPayloadInRow,
    // which the assertion below confirms.
    for (int i = 0; i < 4'000; ++i) {
        cursor.insertText(QStringLiteral("line %1 of a long text ").arg(i), i % 2 ? bold : QTextCharFormat());
        cursor.insertBlock();
    }
    const auto content = richTextEdit(document);
    ASSERT_TRUE(content);
    ASSERT_GT(content->payload.size(), maximumPayloadInRow);
    const auto saved = replaceHistoryContent(store, original.history, *content);
    ASSERT_TRUE(saved);
    const QList<PasteboardItem> rows = rowsOf(saved->id);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_TRUE(rows[0].savedInFileSystem);
    const auto readBack = rtfAttributedString(rows, persistence);
    ASSERT_TRUE(readBack);
    EXPECT_EQ(runsOf(*readBack), runsOf(document));
}

TEST_F(HistoryEditsTest, TextWithoutAnRtfFormIsNotARichTextEdit)
{
    // An image has no RTF form: writing it would store an empty rich text in place of the user's.
    QTextDocument document;
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    QTextCursor(&document).insertImage(image);
    ASSERT_FALSE(document.toPlainText().isEmpty());
    // A document holding only an image has plain text but no RTF form, so richTextEdit returns
    // nothing.
    EXPECT_FALSE(richTextEdit(document));

    QTextDocument empty;
    const auto content = richTextEdit(empty);
    ASSERT_TRUE(content);
    // An empty document is still a valid edit, with an empty title.
    EXPECT_EQ(content->title, QString());
}

// The ways a save can fail part way; each leaves the original history as it was and no new file behind.
TEST_F(HistoryEditsTest, AFailedSaveLeavesTheHistoryAndItsFilesIntact)
{
    struct Case {
        const char* name;
        const char* trigger; // SQL that makes a step of the transaction fail; none: the asset write fails
    };
    // Each trigger aborts one step of the replacing transaction: the new history's insert, the
    // item insert, or the old history's delete.
    const Case cases[] = {
        { "history insert", "CREATE TRIGGER fail BEFORE INSERT ON histories BEGIN SELECT RAISE(ABORT, 'no'); END" },
        { "item insert", "CREATE TRIGGER fail BEFORE INSERT ON pasteboardItems BEGIN SELECT RAISE(ABORT, 'no'); END" },
        { "delete", "CREATE TRIGGER fail BEFORE DELETE ON histories BEGIN SELECT RAISE(ABORT, 'no'); END" },
        { "asset write", nullptr },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts over: the previous case's trigger is dropped and its histories are
        // removed.
        db->write([](Database& d) {
            d.execute(QStringLiteral("DROP TRIGGER IF EXISTS fail"));
            d.execute(QStringLiteral("DELETE FROM histories"));
        });
        // Clearing the asset folder means expectUntouched sees only this case's original asset.
        QDir(persistence.assetsPath()).removeRecursively();
        const Original original = insertOriginal();

        // The asset folder of a broken persistence is a file, so no asset can be written there.
        const QString brokenRoot = root.path() + QStringLiteral("/broken");
        Persistence broken(brokenRoot, brokenRoot + QStringLiteral("/Shared Images"));
        QDir().mkpath(brokenRoot);
        QFile blocker(broken.assetsPath());
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        if (c.trigger) {
            db->write([&](Database& d) { d.execute(QString::fromLatin1(c.trigger)); });
        }
        // Only the asset-write case uses the broken persistence; the trigger cases use the real
        // one, so their asset is written and must be removed when the transaction fails.
        const HistoryEditStore target{ *db, c.trigger ? persistence : broken, favicons };

        // Large enough to be written as an asset file before the transaction.
        EXPECT_FALSE(replaceHistoryContent(target, original.history, plainTextEdit(QString(100'001, u'x'))));
        expectUntouched(original);
    }
}

} // namespace
