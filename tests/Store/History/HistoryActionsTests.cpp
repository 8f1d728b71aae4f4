#include "Store/ActionsTestSupport.h"

#include "Database/DatabaseError.h"
#include "Database/Statement.h"
#include "Platform/Pasteboard/FakePasteboard.h"
#include "Platform/Pasteboard/Pasteboard.h"
#include "Store/Favicons/FaviconFiles.h"
#include "Store/History/HistoryActions.h"
#include "Store/History/HistoryCount.h"
#include "Store/History/HistoryListEntries.h"
#include "Store/History/NewestHistories.h"
#include "Store/History/NewestHistoriesFeed.h"
#include "Store/RowCoding.h"
#include "Store/UUIDText.h"
#include "TestClock.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QThread>

#include <algorithm>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <tuple>

using namespace ActionsTest;

namespace {

QByteArray imageBytes(const char* format)
{
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

class HistoryActionsTest : public HistoriesFixture {
protected:
    FakePasteboard pasteboard;

    // What the last write put on the pasteboard; nothing when nothing was written.
    QList<PasteboardItemData> lastWrite() const
    {
        return pasteboard.writes().isEmpty() ? QList<PasteboardItemData>() : pasteboard.writes().last();
    }

    bool copyBack(const QList<History>& histories)
    {
        const bool copied = copyToPasteboard(*db, histories, pasteboard, Persistence::shared());
        settleWrites();
        return copied;
    }

    // Waits for the writes queued so far, the copy dates among them: the writer runs them in order.
    void settleWrites()
    {
        bool done = false;
        db->asyncWrite([](Database&) {}, [&done](const std::exception_ptr&) { done = true; });
        ASSERT_TRUE(TestSupport::waitUntil([&] { return done; }));
    }

    qsizetype historyCount()
    {
        return *db->read([](Database& d) { return fetchCount(d, Request(History::table())); });
    }
    qsizetype itemCount()
    {
        return *db->read([](Database& d) { return fetchCount(d, Request(PasteboardItem::table())); });
    }
};

const QDateTime longAgo = QDateTime::fromSecsSinceEpoch(1'000'000, Qt::UTC);

// A pasteboard that, while it is written, tries a write of its own on the database. The database has one
// connection, so that write throws when the caller still holds a transaction (its read or its write).
class TransactionProbe final : public Pasteboard {
public:
    explicit TransactionProbe(DatabaseWriter& db)
        : m_db(db)
    {
    }

    qint64 changeCount() const override { return 0; }
    QList<PasteboardItemData> items() override { return {}; }
    std::optional<qint64> ownerProcessID() override { return std::nullopt; }
    void clearContents() override { }
    bool writeItems(const QList<PasteboardItemData>&) override
    {
        try {
            m_db.write([](Database&) {});
            databaseWasFree.append(true);
        } catch (const std::logic_error&) {
            databaseWasFree.append(false);
        }
        return true;
    }

    QList<bool> databaseWasFree;

private:
    DatabaseWriter& m_db;
};

} // namespace

// Without text among them, histories go back as they are, each with all its items.
TEST_F(HistoryActionsTest, CopyBackWritesAllItemsInHistoryOrderMarkingEachHistorysFirstItem)
{
    const QByteArray pngBytes = imageBytes("PNG");
    const QUrl a = makeFile(QStringLiteral("a.txt"));
    const QUrl b = makeFile(QStringLiteral("b.txt"));
    const History files = add(ContentType::File, "a.txt", { fileRow(a, 0), fileRow(b, 1) });
    const QByteArray jpegBytes = imageBytes("JPEG");
    const History image = add(ContentType::Image, "", { { png, pngBytes } });
    const History unreadable = add(ContentType::Image, "gone", { { png, QByteArray(10, 'x'), 0, true } });
    const History jpeg = add(ContentType::Image, "", { { "public.jpeg", jpegBytes } });
    for (const QString& name : QDir(Persistence::shared().assetsPath()).entryList(QDir::Files)) {
        QFile::remove(Persistence::shared().assetsPath() + u'/' + name);
    }

    EXPECT_TRUE(copyBack({ image, unreadable, jpeg, files }));

    ASSERT_EQ(pasteboard.writes().size(), 1);
    const QList<PasteboardItemData> items = pasteboard.writes().first();
    ASSERT_EQ(items.size(), 4);
    EXPECT_EQ(items[0].types(), QStringList({ png, transient }));
    EXPECT_EQ(items[0].data(png), pngBytes);
    EXPECT_EQ(items[1].types(), QStringList({ "public.jpeg", transient }));
    EXPECT_EQ(items[1].data("public.jpeg"), jpegBytes);
    EXPECT_EQ(items[2].data(fileURL), a.toEncoded());
    EXPECT_TRUE(items[2].hasType(transient));
    EXPECT_EQ(items[3].data(fileURL), b.toEncoded());
    EXPECT_FALSE(items[3].hasType(transient));
    EXPECT_EQ(pasteboard.clearCount(), 1);

    EXPECT_GT(copiedAtOf(*db, image), longAgo);
    EXPECT_GT(copiedAtOf(*db, jpeg), longAgo);
    EXPECT_GT(copiedAtOf(*db, files), longAgo);
    EXPECT_EQ(copiedAtOf(*db, unreadable), longAgo) << "a history with nothing written is not moved up";
}

// One selection on X11 offers one value per target: several histories with text among them go as their texts,
// one per line in the order given, with their files, so that every target pastes the same thing.
TEST_F(HistoryActionsTest, SeveralHistoriesWithTextGoBackAsTheirTextsJoinedOnePerLineWithTheirFiles)
{
    const QUrl a = makeFile(QStringLiteral("a.txt"));
    const QUrl b = makeFile(QStringLiteral("b.txt"));
    const History one = add(ContentType::PlainText, "one", { { text, "one" } });
    const History two = add(ContentType::PlainText, "two", { { text, "two\n" } });
    const History three = add(ContentType::PlainText, "three", { { text, "three" }, { "public.html", "<b>3</b>" } });
    const History rich = add(ContentType::RTF, "rich", { { rtf, "{\\rtf1 rich}" } });
    const History files = add(ContentType::File, "a.txt", { fileRow(a, 0), fileRow(b, 1) });
    const History image = add(ContentType::Image, "", { { png, imageBytes("PNG") } });

    const auto joined = [](const QByteArray& texts, const QList<QUrl>& urls = {}) {
        PasteboardItemData first;
        first.setData(text, texts);
        first.setString(transient, QString());
        QList<PasteboardItemData> items{ first };
        for (const QUrl& url : urls) {
            PasteboardItemData file;
            file.setData(fileURL, url.toEncoded());
            items.append(file);
        }
        return items;
    };
    struct Case {
        const char* name;
        QList<History> histories;
        QList<PasteboardItemData> written;
    };
    const Case cases[] = {
        { "three texts, in the order given", { three, one, two }, joined("three\none\ntwo\n") },
        { "texts and files", { one, files, rich }, joined("one\nrich", { a, b }) },
        { "an image among texts", { image, two, one }, joined("two\n\none") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pasteboard.clearContents();
        EXPECT_TRUE(copyBack(c.histories));
        EXPECT_EQ(lastWrite(), c.written);
        for (const History& history : c.histories) {
            EXPECT_GT(copiedAtOf(*db, history), longAgo);
        }
    }
}

// Dates are whole seconds. Of the copies of one second, a history copied again comes before those made earlier in
// that second and a copy recorded after it before it, and histories copied together come in the order given: in
// the order every list uses (the recents and the paste-history shortcuts, the paste list, the main window's list,
// each read whole and followed through the rows writes change) and, the other way round, in the order the oldest
// are trimmed.
TEST_F(HistoryActionsTest, CopiesOfOneSecondComeInTheOrderTheyWereMade)
{
    enum class Step { Copy, CopyEarlier, CopyAgain };
    using enum Step;
    const struct {
        const char* name;
        QList<std::pair<Step, QStringList>> steps;
        QStringList newestFirst;
    } cases[] = {
        { "copied again, before the copies made earlier in its second",
            { { Copy, { "a" } }, { Copy, { "b" } }, { CopyEarlier, { "old" } }, { CopyAgain, { "a" } } },
            { "a", "b", "old" } },
        { "copied again from an earlier second",
            { { CopyEarlier, { "old" } }, { Copy, { "a" } }, { CopyAgain, { "old" } } }, { "old", "a" } },
        { "a copy recorded after one copied again, before it",
            { { Copy, { "a" } }, { Copy, { "b" } }, { CopyAgain, { "a" } }, { Copy, { "c" } } }, { "c", "a", "b" } },
        { "copied together, in the order given",
            { { Copy, { "a" } }, { Copy, { "b" } }, { Copy, { "c" } }, { CopyAgain, { "a", "c" } } },
            { "a", "c", "b" } },
        { "copied together the other way round",
            { { Copy, { "a" } }, { Copy, { "b" } }, { Copy, { "c" } }, { CopyAgain, { "c", "a" } } },
            { "c", "a", "b" } },
        { "copied again in turn",
            { { Copy, { "a" } }, { Copy, { "b" } }, { Copy, { "c" } }, { CopyAgain, { "a" } }, { CopyAgain, { "b" } },
                { CopyAgain, { "a" } } },
            { "a", "b", "c" } },
        { "copied again twice while first", { { Copy, { "a" } }, { Copy, { "b" } }, { CopyAgain, { "b" } } },
            { "b", "a" } },
    };
    const qint64 now = 2'000'000;
    TestClock clock(now);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        db->write([](Database& d) { deleteHistories(d, fetchAll<History>(d, Request(History::table()))); });
        NewestHistoriesFeed recent(*db, HistorySortOrder::DateCopied, 10, 40);
        HistoryEntriesFeed mainWindow(*db);
        QList<HistoryListEntry> entries;
        QList<HistoryListEntry> listed;
        QHash<QUuid, QString> titles;
        QHash<QString, History> byTitle;
        const auto titlesOf = [&](const QList<QUuid>& ids) {
            QStringList found;
            for (const QUuid& id : ids) {
                found.append(titles.value(id, QStringLiteral("?")));
            }
            return found;
        };
        const auto listedIDs = [](const QList<HistoryListEntry>& list) {
            QList<QUuid> ids;
            for (const HistoryListEntry& entry : list) {
                ids.append(entry.id);
            }
            return ids;
        };
        // Each list's order, newest first.
        const auto orders = [&] {
            return db->read([&](Database& d) {
                QList<QUuid> oldestFirst = historyIDs(fetchAll<History>(d, History::leastRecentlyCopied(QUuid(), 10)));
                std::reverse(oldestFirst.begin(), oldestFirst.end());
                const HistoryEntriesUpdate update = mainWindow.read(d);
                if (update.complete) {
                    entries = update.entries;
                    listed = listedHistoryEntries(entries, HistoryList::All, HistorySortOrder::DateCopied, nullptr);
                } else if (!applyInsertsAndRemovals(
                               entries, listed, update, HistoryList::All, HistorySortOrder::DateCopied, nullptr)) {
                    ADD_FAILURE() << "a change of a few rows is not applied row by row";
                }
                return QList<QStringList>{
                    titlesOf(
                        historyIDs(fetchAll<History>(d, newestHistoriesRequest(HistorySortOrder::DateCopied, 10)))),
                    titlesOf(historyIDs(fetchNewestHistories(d, QString(), HistorySortOrder::DateCopied, 10))),
                    titlesOf(listedIDs(listedHistoryEntries(fetchHistoryListEntries(d, historyListEntriesStatement()),
                        HistoryList::All, HistorySortOrder::DateCopied, nullptr))),
                    titlesOf(historyIDs(recent.read(d).histories)),
                    titlesOf(listedIDs(listed)),
                    titlesOf(oldestFirst),
                };
            });
        };
        orders();
        for (const auto& [step, named] : c.steps) {
            if (step == CopyAgain) {
                QList<History> copied;
                for (const QString& title : named) {
                    copied.append(byTitle.value(title));
                }
                ASSERT_TRUE(copyBack(copied));
            } else {
                const QString& title = named.first();
                const History history = insertHistory(*db, ContentType::PlainText, title, { { text, title.toUtf8() } },
                    QDateTime::fromSecsSinceEpoch(step == Copy ? now : now - 60, Qt::UTC));
                titles.insert(history.id, title);
                byTitle.insert(title, history);
            }
            orders(); // the feeds follow every write
        }
        const QList<QStringList> found = orders();
        for (const QStringList& order : found) {
            EXPECT_EQ(order, c.newestFirst);
        }
    }
}

// Copying a history again writes its date and its place among the copies of its second, nothing else: it keeps its
// row, its text, its rows and its search entry as they were stored (the search index's data stays byte for byte
// what it was), so that a copy of a large text costs what a small one does.
TEST_F(HistoryActionsTest, CopyingAgainWritesNoContent)
{
    TestClock clock(2'000'000);
    const QString large = QStringLiteral("report ") + QString(300'000, u'x');
    const History history = insertHistory(
        *db, ContentType::PlainText, QStringLiteral("quarterly report"), { { text, large.toUtf8() } }, longAgo);
    const QString byID = QStringLiteral(" FROM histories WHERE id = ?");
    const QList<SqlValue> id{ RowEncoding::uuid(history.id) };
    db->write([&](Database& d) {
        d.execute(QStringLiteral("UPDATE histories SET textContent = ? WHERE id = ?"), { large, id.first() });
    });
    const auto stored = [&] {
        return db->read([&](Database& d) {
            return std::tuple{ d.fetchInt({ QStringLiteral("SELECT rowid") + byID, id }),
                d.fetchOne<QString>(
                    { QStringLiteral("SELECT textContent") + byID, id }, [](const Row& row) { return row.text(0); }),
                d.fetchAll<QByteArray>(
                    { QStringLiteral(R"(SELECT "id" || ':' || hex("block") FROM "historySearch_data" ORDER BY "id")"),
                        {} },
                    [](const Row& row) { return row.bytes(0).toByteArray(); }),
                fetchPasteboardItems(d, history.id).first().data, fetchHistory(d, history.id) };
        });
    };
    const auto [rowBefore, textBefore, indexBefore, itemBefore, historyBefore] = stored();
    ASSERT_EQ(textBefore, large);

    ASSERT_TRUE(copyBack({ history }));
    const auto [rowAfter, textAfter, indexAfter, itemAfter, historyAfter] = stored();
    ASSERT_TRUE(historyAfter.has_value());
    EXPECT_EQ(historyAfter->copiedAt, clock.currentTime());
    EXPECT_EQ(rowAfter, rowBefore);
    EXPECT_EQ(textAfter, textBefore);
    EXPECT_EQ(indexAfter, indexBefore);
    EXPECT_EQ(itemAfter, itemBefore);
    EXPECT_EQ(historyAfter->title, historyBefore->title);
    EXPECT_EQ(historyAfter->createdAt, historyBefore->createdAt);
    EXPECT_EQ(historyAfter->hash, historyBefore->hash);
    EXPECT_EQ(db->read([](Database& d) { return HistoryCount::fetch(d); }), 1);
    EXPECT_EQ(historyIDs(db->read([](Database& d) {
        return fetchNewestHistories(d, QStringLiteral("report"), HistorySortOrder::DateCopied, 10);
    })),
        QList<QUuid>{ history.id });
}

TEST_F(HistoryActionsTest, CopyBackWithNothingToWriteLeavesThePasteboardAlone)
{
    const History empty = add(ContentType::Data, "", {});
    for (const QList<History>& histories : { QList<History>(), QList<History>{ empty } }) {
        EXPECT_FALSE(copyBack(histories));
    }
    EXPECT_EQ(pasteboard.clearCount(), 0);
    EXPECT_TRUE(pasteboard.writes().isEmpty());
    EXPECT_EQ(copiedAtOf(*db, empty), longAgo);
}

TEST_F(HistoryActionsTest, CopyBackThatThePasteboardRefusesMarksNothing)
{
    const History history = add(ContentType::PlainText, "a", { { text, "a" } });
    pasteboard.setFailWrites(true);
    EXPECT_FALSE(copyBack({ history }));
    EXPECT_EQ(copiedAtOf(*db, history), longAgo);
}

TEST_F(HistoryActionsTest, CopyBackWaitsOnThePasteboardWithNoTransactionOpen)
{
    const History history = add(ContentType::PlainText, "a", { { text, "a" } });
    TransactionProbe probe(*db);

    EXPECT_TRUE(copyToPasteboard(*db, { history }, probe, Persistence::shared()));
    settleWrites();
    EXPECT_TRUE(copyAsPlainText(*db, { history }, probe, Persistence::shared()));
    settleWrites();

    EXPECT_EQ(probe.databaseWasFree, QList<bool>({ true, true }));
    EXPECT_GT(copiedAtOf(*db, history), longAgo);
}

// The writing half runs on the interface thread, and writing a history's copy date costs what its row holds: a long
// text's tens of megabytes. The date is written on the database's own writer thread, after the call returns.
TEST_F(HistoryActionsTest, TheWritingHalfLeavesTheCopyDateToTheDatabasesWriterThread)
{
    const History history = add(ContentType::PlainText, "a", { { text, "a" } });
    const QList<HistoryPasteboardItems> items = readPasteboardItems(*db, { history }, Persistence::shared());
    std::mutex lock;
    QList<QThread*> writers;
    Statement::setRunObserver([&](const QString& sql, const Statement::Run&) {
        const bool writes = sql.startsWith(QLatin1String("UPDATE")) || sql.startsWith(QLatin1String("INSERT"))
            || sql.startsWith(QLatin1String("DELETE"));
        if (writes && sql.contains(QLatin1String("\"histories\""))) {
            const std::lock_guard locked(lock);
            writers.append(QThread::currentThread());
        }
    });
    EXPECT_TRUE(writePasteboardItems(*db, items, pasteboard));
    const bool marked = TestSupport::waitUntil([&] { return copiedAtOf(*db, history) > longAgo; });
    Statement::setRunObserver({});
    EXPECT_TRUE(marked);
    EXPECT_EQ(lastWrite().size(), 1);
    const std::lock_guard locked(lock);
    ASSERT_FALSE(writers.isEmpty());
    EXPECT_FALSE(writers.contains(QThread::currentThread()));
}

// Reading an image's file takes a while on another thread: a history deleted before the reading half ends is
// left out, even though its inline rows were read, and with nothing left the writing half writes nothing.
TEST_F(HistoryActionsTest, TheReadingHalfLeavesOutHistoriesDeletedBeforeItEnds)
{
    GatedPersistence gated;
    const auto image = [&] {
        return add(ContentType::Image, "caption", { { text, "caption" }, { png, imageBytes("PNG"), 0, true } });
    };
    const History kept = add(ContentType::PlainText, "kept", { { text, "kept" } });
    const auto readWhileDeleting = [&](const History& deleted, const QList<History>& histories) {
        gated.shut();
        QList<HistoryPasteboardItems> read;
        std::thread reader([&] { read = readPasteboardItems(*db, histories, gated); });
        EXPECT_TRUE(gated.waitForRead());
        deleteHistoriesIgnoringErrors(*db, { deleted }, Persistence::shared(), FaviconFiles::shared());
        gated.open();
        reader.join();
        return read;
    };

    const History first = image();
    const QList<HistoryPasteboardItems> read = readWhileDeleting(first, { first, kept });
    ASSERT_EQ(read.size(), 1);
    EXPECT_EQ(read.first().history.id, kept.id);
    EXPECT_EQ(read.first().items.first().string(text), "kept");

    const History second = image();
    EXPECT_TRUE(readWhileDeleting(second, { second }).isEmpty());
    EXPECT_FALSE(writePasteboardItems(*db, {}, pasteboard));
    EXPECT_EQ(pasteboard.clearCount(), 0);
    EXPECT_TRUE(pasteboard.writes().isEmpty());
}

TEST_F(HistoryActionsTest, CopyAsPlainTextWritesOnlyThePlainTextOfTextualHistories)
{
    const History image = add(ContentType::Image, "", { { png, imageBytes("PNG") } });
    const History file = add(ContentType::File, "", { fileRow(makeFile("f.txt")) });
    const History data = add(ContentType::Data, "", { { "com.example.private", "x" } });
    const History rtfOnly = add(ContentType::RTF, "", { { rtf, "{\\rtf1 x\\par y}" } });
    const History link = add(ContentType::URL, "https://example.com",
        { { "public.url", "https://example.com" }, { text, "https://example.com" } });
    // The text row, not the RTF's text, stands for a rich text that has one.
    const History rich = add(ContentType::RTF, "", { { rtf, "{\\rtf1 from rtf}" }, { text, "y" } });

    EXPECT_FALSE(copyAsPlainText(*db, { image, file, data }, pasteboard, Persistence::shared()));
    EXPECT_EQ(pasteboard.clearCount(), 0);
    EXPECT_TRUE(pasteboard.writes().isEmpty());

    const auto plainText = [](const QString& written) {
        PasteboardItemData item;
        item.setString(text, written);
        item.setString(transient, QString());
        return QList{ item };
    };
    EXPECT_TRUE(copyAsPlainText(*db, { rtfOnly }, pasteboard, Persistence::shared()));
    EXPECT_EQ(lastWrite(), plainText(QStringLiteral("x\ny")));
    EXPECT_TRUE(copyAsPlainText(*db, { rich }, pasteboard, Persistence::shared()));
    EXPECT_EQ(lastWrite(), plainText(QStringLiteral("y")));

    EXPECT_TRUE(copyAsPlainText(*db, { rich, image, rtfOnly, link }, pasteboard, Persistence::shared()));
    EXPECT_EQ(lastWrite(), plainText(QStringLiteral("y\nx\ny\nhttps://example.com")));
    settleWrites();
    EXPECT_GT(copiedAtOf(*db, rich), longAgo);
    EXPECT_GT(copiedAtOf(*db, link), longAgo);
    EXPECT_GT(copiedAtOf(*db, rtfOnly), longAgo);
    EXPECT_EQ(copiedAtOf(*db, image), longAgo);
}

// A rich text saved by the rich-text editor holds RTF alone: written back, it offers the RTF's text as plain text
// too, for the programs that paste only that; what is stored stays as it was.
TEST_F(HistoryActionsTest, RichTextWithoutATextRowGoesBackWithItsTextToo)
{
    const QByteArray document = "{\\rtf1{\\fonttbl{\\f0 Serif;}}\\f0 bold \\b face\\b0\\line two\\u8364?}";
    for (const bool asAsset : { false, true }) {
        SCOPED_TRACE(asAsset ? "RTF in a file" : "RTF in its row");
        const History rich = add(ContentType::RTF, "rich", { { rtf, document, 0, asAsset } });
        EXPECT_TRUE(copyBack({ rich }));
        const QList<PasteboardItemData> items = lastWrite();
        ASSERT_EQ(items.size(), 1);
        EXPECT_EQ(items[0].types(), QStringList({ rtf, text, transient }));
        EXPECT_EQ(items[0].data(rtf), document);
        EXPECT_EQ(items[0].string(text), QStringLiteral("bold face\ntwo\u20ac"));
        const QList<PasteboardItem> rows = db->read([&](Database& d) { return fetchPasteboardItems(d, rich.id); });
        ASSERT_EQ(rows.size(), 1);
        EXPECT_EQ(rows[0].type, rtf);
    }
}

TEST_F(HistoryActionsTest, SharingItemsFollowTheContentType)
{
    const QUrl file = makeFile("shared.txt");
    const QList<History> histories = {
        add(ContentType::Data, "", { { "com.example.private", "x" } }),
        add(ContentType::Color, "#ff0000", { { text, "#ff0000" } }),
        add(ContentType::PlainText, "hello", { { text, "hello" }, { text, "\xff\xfe" }, { text, "again", 1 } }),
        add(ContentType::URL, "https://example.com", { { text, "https://example.com" } }),
        add(ContentType::RTF, "", { { rtf, "{\\rtf1 Rich}" }, { text, "Rich" } }),
        add(ContentType::Image, "",
            { { png, imageBytes("PNG") }, { QString(PasteboardType::jpeg), imageBytes("JPEG") },
                { text, "not an image" } }),
        add(ContentType::File, "", { fileRow(file) }),
    };

    const SharingItems items = sharingItems(*db, histories, Persistence::shared());

    EXPECT_EQ(items.texts, QStringList({ "hello", "again" }));
    EXPECT_EQ(items.urls, QList<QUrl>({ QUrl("https://example.com") }));
    ASSERT_EQ(items.documents.size(), 1u);
    EXPECT_EQ(items.documents[0]->toPlainText(), "Rich");
    EXPECT_EQ(items.fileURLs, QList<QUrl>({ file }));

    EXPECT_EQ(items.plainText(), "hello\nagain\nhttps://example.com\nRich") << "the body of a shared mail";
    EXPECT_FALSE(items.isEmpty());
    // The image goes as a file the mail attaches after the file histories' files.
    ASSERT_EQ(items.imageFiles.size(), 1);
    EXPECT_EQ(items.attachments(), QList<QUrl>({ file, items.imageFiles.first() }));
    // Colours and private data have nothing a mail can carry.
    EXPECT_TRUE(sharingItems(*db, { histories[0], histories[1] }, Persistence::shared()).isEmpty());
}

// A mail attaches files only: an image history is shared as a PNG file written under the cache folder for it, from
// its first image row, whether stored in the row or as an asset file; an image that cannot be read is left out.
TEST_F(HistoryActionsTest, AnImageIsSharedAsAPngFileOfItsOwn)
{
    const QByteArray pngBytes(imageBytes("PNG"));
    struct Case {
        const char* name;
        QList<StoredRow> rows;
        std::optional<QByteArray> shared; // the file's bytes, or a converted image (empty) or none
    };
    const Case cases[] = {
        { "png in its row", { { text, "caption" }, { png, pngBytes } }, pngBytes },
        { "png in an asset file", { { png, pngBytes, 0, true } }, pngBytes },
        { "jpeg only", { { QString(PasteboardType::jpeg), imageBytes("JPEG") } }, QByteArray() },
        { "first image row unreadable", { { png, "not an image" }, { QString(PasteboardType::tiff), pngBytes } },
            std::nullopt },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const History image = add(ContentType::Image, "", c.rows);
        const QList<QUrl> files = sharingItems(*db, { image }, Persistence::shared()).imageFiles;
        if (!c.shared) {
            EXPECT_TRUE(files.isEmpty());
            continue;
        }
        ASSERT_EQ(files.size(), 1);
        const QString path = files.first().toLocalFile();
        EXPECT_EQ(path,
            Persistence::shared().sharedImages().directory() + u'/' + UUIDText::uppercase(image.id)
                + QStringLiteral("/Image.png"));
        QFile written(path);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        const QByteArray bytes = written.readAll();
        if (c.shared->isEmpty()) {
            QImage decoded;
            EXPECT_TRUE(decoded.loadFromData(bytes, "PNG"));
            EXPECT_EQ(decoded.size(), QSize(4, 3));
        } else {
            EXPECT_EQ(bytes, *c.shared);
        }
        EXPECT_EQ(written.permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
        // Sharing it again replaces the file instead of adding one.
        EXPECT_EQ(sharingItems(*db, { image }, Persistence::shared()).imageFiles, files);
    }
}

TEST_F(HistoryActionsTest, DeleteRemovesRowsAndLeavesFilesUntilTheCallerCommits)
{
    const QByteArray large = imageBytes("PNG");
    const History doomed = add(ContentType::Image, "", { { png, large, 0, true }, { text, "small" } });
    const History kept = add(ContentType::Image, "", { { png, large, 0, true } });
    const QString faviconName = UUIDText::uppercase(doomed.id);
    ASSERT_TRUE(FaviconFiles::shared().saveFavicon("icon", faviconName));
    const QString assets = Persistence::shared().assetsPath();
    ASSERT_EQ(QDir(assets).entryList(QDir::Files).size(), 2);
    // Both were shared: each has a PNG written for a mail program.
    const QList<QUrl> sharedImages = sharingItems(*db, { doomed, kept }, Persistence::shared()).imageFiles;
    ASSERT_EQ(sharedImages.size(), 2);

    const DeletedHistoryFiles pending = db->write([&](Database& database) {
        DeletedHistoryFiles files = deleteHistories(database, { doomed });
        EXPECT_EQ(QDir(assets).entryList(QDir::Files).size(), 2) << "no file goes before the commit";
        EXPECT_TRUE(FaviconFiles::shared().faviconData(faviconName));
        EXPECT_TRUE(QFileInfo::exists(sharedImages[0].toLocalFile()));
        return files;
    });
    EXPECT_EQ(pending.assetRows().size(), 1) << "only rows kept in the file system";
    EXPECT_EQ(pending.historyIDs(), QList<QUuid>({ doomed.id }));
    EXPECT_EQ(historyCount(), 1);
    EXPECT_EQ(itemCount(), 1) << "the pasteboard items go with their history";

    pending.remove(Persistence::shared(), FaviconFiles::shared());
    EXPECT_EQ(QDir(assets).entryList(QDir::Files).size(), 1);
    EXPECT_FALSE(FaviconFiles::shared().faviconData(faviconName));
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(sharedImages[0].toLocalFile()).path())) << "its shared image's folder";
    EXPECT_TRUE(QFileInfo::exists(sharedImages[1].toLocalFile()));
    EXPECT_TRUE(fetchHistory(*db, kept.id));
}

TEST_F(HistoryActionsTest, IgnoringErrorsTheCallersTransactionKeepsWhatWasDone)
{
    // One more history than one statement deletes, so the deletion runs in two parts; the second is refused.
    QList<History> histories;
    db->write([&](Database& d) {
        QList<History::Draft> drafts;
        for (int i = 0; i < 500; ++i) {
            History::Draft draft;
            draft.id = QUuid::createUuid();
            draft.hash = QString::number(i);
            drafts.append(draft);
        }
        insertDrafts(d, drafts);
        histories = fetchAll<History>(d, Request(History::table()));
    });
    const History refused = add(ContentType::Image, "", { { png, QByteArray(50, 'q'), 0, true } });
    histories.append(refused);
    ASSERT_TRUE(FaviconFiles::shared().saveFavicon("icon", UUIDText::uppercase(refused.id)));
    db->write([&](Database& d) {
        d.execute(QStringLiteral("CREATE TRIGGER refuse BEFORE DELETE ON histories WHEN OLD.id = '%1' "
                                 "BEGIN SELECT RAISE(ABORT, 'refused'); END")
                      .arg(UUIDText::lowercase(refused.id)));
    });

    const DeletedHistoryFiles files = db->write([&](Database& d) {
        d.execute("UPDATE histories SET title = 'touched by the caller'");
        return deleteHistoriesIgnoringErrors(d, histories);
    });
    files.remove(Persistence::shared(), FaviconFiles::shared());

    EXPECT_EQ(historyCount(), 1) << "the first part stays deleted";
    const auto left = fetchHistory(*db, refused.id);
    ASSERT_TRUE(left);
    EXPECT_EQ(left->title, "touched by the caller") << "the caller's own change is committed";
    EXPECT_EQ(files.historyIDs().size(), 500) << "only the deleted histories' files are handed back";
    EXPECT_FALSE(files.historyIDs().contains(refused.id));
    EXPECT_EQ(QDir(Persistence::shared().assetsPath()).entryList(QDir::Files).size(), 1);
    EXPECT_TRUE(FaviconFiles::shared().faviconData(UUIDText::uppercase(refused.id)));
}

TEST_F(HistoryActionsTest, SharedReads)
{
    const History history
        = add(ContentType::PlainText, "t", { { text, "g1", 1 }, { rtf, "r0", 0 }, { text, "t0", 0 } });
    EXPECT_EQ(fetchHistory(*db, history.id)->title, "t");
    EXPECT_FALSE(fetchHistory(*db, QUuid::createUuid()));

    const QList<PasteboardItem> rows = db->read([&](Database& d) { return fetchPasteboardItems(d, history.id); });
    QStringList order;
    for (const PasteboardItem& row : rows) {
        order.append(QString::fromUtf8(*row.data));
    }
    EXPECT_EQ(order, QStringList({ "r0", "t0", "g1" }));
}
