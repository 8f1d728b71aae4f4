#include "Store/ActionsTestSupport.h"

#include "Core/AppPaths.h"
#include "Database/DatabaseError.h"
#include "Platform/Pasteboard/FakePasteboard.h"
#include "Platform/Pasteboard/Pasteboard.h"
#include "Store/Favicons/FaviconFiles.h"
#include "Store/History/HistoryActions.h"
#include "Store/UUIDText.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImage>

#include <stdexcept>
#include <thread>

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

    bool copyBack(const QList<History>& histories)
    {
        return copyToPasteboard(*db, histories, pasteboard, Persistence::shared());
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

TEST_F(HistoryActionsTest, CopyBackWritesAllItemsInHistoryOrderMarkingEachHistorysFirstItem)
{
    const History second = add(ContentType::PlainText, "b", { { text, "b1", 0 }, { text, "b2", 1 } });
    const History first = add(ContentType::RTF, "a", { { rtf, "{\\rtf1 a}", 0 }, { text, "a", 0 } });
    const History unreadable = add(ContentType::Image, "gone", { { png, QByteArray(10, 'x'), 0, true } });
    for (const QString& name : QDir(Persistence::shared().assetsPath()).entryList(QDir::Files)) {
        QFile::remove(Persistence::shared().assetsPath() + u'/' + name);
    }

    EXPECT_TRUE(copyBack({ first, unreadable, second }));

    ASSERT_EQ(pasteboard.writes().size(), 1);
    const QList<PasteboardItemData> items = pasteboard.writes().first();
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[0].types(), QStringList({ rtf, text, transient }));
    EXPECT_EQ(items[1].string(text), "b1");
    EXPECT_TRUE(items[1].hasType(transient));
    EXPECT_EQ(items[2].string(text), "b2");
    EXPECT_FALSE(items[2].hasType(transient));
    EXPECT_EQ(pasteboard.clearCount(), 1);

    EXPECT_GT(copiedAtOf(*db, first), longAgo);
    EXPECT_GT(copiedAtOf(*db, second), longAgo);
    EXPECT_EQ(copiedAtOf(*db, unreadable), longAgo) << "a history with nothing written is not moved up";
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
    EXPECT_TRUE(copyAsPlainText(*db, { history }, probe, Persistence::shared()));

    EXPECT_EQ(probe.databaseWasFree, QList<bool>({ true, true }));
    EXPECT_GT(copiedAtOf(*db, history), longAgo);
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

TEST_F(HistoryActionsTest, CopyAsPlainTextWritesOnlyTheTextRowsOfTextualHistories)
{
    const History image = add(ContentType::Image, "", { { png, imageBytes("PNG") } });
    const History file = add(ContentType::File, "", { fileRow(makeFile("f.txt")) });
    const History data = add(ContentType::Data, "", { { "com.example.private", "x" } });
    const History rtfOnly = add(ContentType::RTF, "", { { rtf, "{\\rtf1 x}" } });
    const History link = add(ContentType::URL, "https://example.com",
        { { "public.url", "https://example.com" }, { text, "https://example.com" } });
    const History rich = add(ContentType::RTF, "", { { rtf, "{\\rtf1 y}" }, { text, "y" } });

    struct Case {
        const char* name;
        QList<History> histories;
        bool written;
    };
    const Case cases[] = {
        { "only image, file and data", { image, file, data }, false },
        { "rich text without a text row", { rtfOnly }, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(copyAsPlainText(*db, c.histories, pasteboard, Persistence::shared()), c.written);
        EXPECT_EQ(pasteboard.clearCount(), 0);
        EXPECT_TRUE(pasteboard.writes().isEmpty());
    }
    EXPECT_EQ(copiedAtOf(*db, rtfOnly), longAgo);

    EXPECT_TRUE(copyAsPlainText(*db, { rich, image, rtfOnly, link }, pasteboard, Persistence::shared()));
    ASSERT_EQ(pasteboard.writes().size(), 1);
    const QList<PasteboardItemData> items = pasteboard.writes().first();
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0].types(), QStringList({ text, transient }));
    EXPECT_EQ(items[0].string(text), "y");
    EXPECT_EQ(items[1].types(), QStringList({ text, transient }));
    EXPECT_EQ(items[1].string(text), "https://example.com");
    EXPECT_GT(copiedAtOf(*db, rich), longAgo);
    EXPECT_GT(copiedAtOf(*db, link), longAgo);
    EXPECT_EQ(copiedAtOf(*db, image), longAgo);
    EXPECT_EQ(copiedAtOf(*db, rtfOnly), longAgo);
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
            AppPaths::sharedImagesDirectory() + u'/' + UUIDText::uppercase(image.id) + QStringLiteral("/Image.png"));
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
    EXPECT_EQ(pending.faviconNames(), QStringList({ faviconName }));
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
    EXPECT_EQ(files.faviconNames().size(), 500) << "only the deleted histories' files are handed back";
    EXPECT_FALSE(files.faviconNames().contains(UUIDText::uppercase(refused.id)));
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
