#pragma once

#include "Core/BackgroundPool.h"
#include "Database/Connection.h"
#include "Database/DatabaseError.h"
#include "Database/DatabaseQueue.h"
#include "Database/SerializedConnection.h"
#include "Extensions/PasteboardType.h"
#include "Store/History/History.h"
#include "Store/History/HistoryActions.h"
#include "Store/PasteboardItem/FileBookmark.h"
#include "Store/PasteboardItem/PasteboardItem.h"
#include "Store/Persistence.h"
#include "Store/RecordQueries.h"
#include "Store/Schema/StoreSchema.h"
#include "Store/UUIDText.h"
#include "StoreTestSupport.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QThread>
#include <QTimeZone>
#include <QUrl>

#include <sqlite3.h>

#include <atomic>
#include <mutex>

namespace ActionsTest {

inline const QString text(PasteboardType::string);
inline const QString rtf(PasteboardType::rtf);
inline const QString png(PasteboardType::png);
inline const QString fileURL(PasteboardType::fileURL);
inline const QString transient(PasteboardType::transient);

// A history with no rows, its two dates given in seconds since 1970.
inline History::Draft datedHistoryDraft(
    const QString& title, const QString& textContent, ContentType type, qint64 createdAt, qint64 copiedAt)
{
    History::Draft draft;
    draft.id = QUuid::createUuid();
    draft.title = title;
    draft.textContent = textContent;
    draft.contentType = type;
    draft.createdAt = QDateTime::fromSecsSinceEpoch(createdAt, Qt::UTC);
    draft.copiedAt = QDateTime::fromSecsSinceEpoch(copiedAt, Qt::UTC);
    return draft;
}

// One stored representation of a test history.
struct StoredRow {
    QString type;
    QByteArray data;
    qint64 group = 0;
    bool asAsset = false; // payload kept as an asset file of the program's data folder
};

inline StoredRow fileRow(const QUrl& url, qint64 group = 0)
{
    return { fileURL, url.toEncoded(), group };
}

// Inserts a history with its rows (index = position within its group) and gives it back as stored.
// Without createdAt the history was created when it was copied.
inline History insertHistory(DatabaseWriter& db, ContentType type, const QString& title, const QList<StoredRow>& rows,
    const QDateTime& copiedAt = QDateTime::fromSecsSinceEpoch(1'000'000, Qt::UTC),
    const std::optional<QDateTime>& createdAt = std::nullopt, const HistoryMetadata& metadata = {})
{
    History::Draft draft;
    draft.id = QUuid::createUuid();
    draft.title = title;
    draft.contentType = type;
    draft.metadata = metadata;
    draft.createdAt = createdAt.value_or(copiedAt);
    draft.copiedAt = copiedAt;
    QList<PasteboardItem::Draft> items;
    QHash<qint64, qint64> nextIndex;
    for (const StoredRow& stored : rows) {
        PasteboardItem::Draft item;
        item.id = QUuid::createUuid();
        item.historyID = *draft.id;
        item.type = stored.type;
        item.group = stored.group;
        item.index = nextIndex[stored.group]++;
        item.data = stored.data;
        if (stored.asAsset) {
            const QString name = UUIDText::uppercase(QUuid::createUuid());
            Persistence::shared().saveAsset(stored.data, name);
            item.data = name.toUtf8();
            item.savedInFileSystem = true;
        }
        if (stored.type == fileURL) {
            item.bookmarkData = FileBookmark::make(QUrl::fromEncoded(stored.data));
        }
        items.append(item);
    }
    db.write([&](Database& database) {
        insertDrafts(database, QList<History::Draft>{ draft });
        insertDrafts(database, items);
    });
    return *db.read([&](Database& database) {
        return fetchFirst<History>(database,
            Request(History::table()).filter(History::TableColumns::id == SqlValue(UUIDText::lowercase(*draft.id))));
    });
}

inline QDateTime copiedAtOf(DatabaseWriter& db, const History& history)
{
    return db
        .read([&](Database& database) {
            return fetchFirst<History>(database,
                Request(History::table())
                    .filter(History::TableColumns::id == SqlValue(UUIDText::lowercase(history.id))));
        })
        ->copiedAt;
}

// Copying back as the windows do, both halves at once on the calling thread: the histories' items read
// (readPasteboardItems), then written (writePasteboardItems). False when nothing was written.
inline bool copyToPasteboard(
    DatabaseWriter& db, const QList<History>& histories, Pasteboard& pasteboard, const Persistence& persistence)
{
    return writePasteboardItems(db, readPasteboardItems(db, histories, persistence), pasteboard);
}

// The same for the plain-text rows (readPlainTextPasteboardItems).
inline bool copyAsPlainText(
    DatabaseWriter& db, const QList<History>& histories, Pasteboard& pasteboard, const Persistence& persistence)
{
    return writePasteboardItems(db, readPlainTextPasteboardItems(db, histories, persistence), pasteboard);
}

// The program's asset files, read through a gate the test can hold shut, recording the threads that read them.
// A read on the main thread passes the gate at once, so a read that should not be there fails the test rather
// than hanging it.
class GatedPersistence final : public Persistence {
public:
    GatedPersistence()
        : Persistence(Persistence::shared())
    {
    }

    std::optional<QByteArray> readAsset(const QString& name) const override
    {
        const bool onMainThread = QThread::currentThread() == QCoreApplication::instance()->thread();
        {
            std::scoped_lock lock(m_mutex);
            m_readOnMainThread = m_readOnMainThread || onMainThread;
            ++m_reads;
        }
        m_started.release();
        if (!onMainThread) {
            m_gate.acquire();
            m_gate.release();
        }
        return Persistence::readAsset(name);
    }

    // Holds the reads that start from now on at the gate until open() is called; reads that reached it before
    // are forgotten by waitForRead().
    void shut()
    {
        m_gate.acquire();
        m_started.tryAcquire(m_started.available());
    }
    void open() { m_gate.release(); }
    // Waits until a read has reached the gate; false when none did within ten seconds.
    bool waitForRead() { return m_started.tryAcquire(1, 10'000); }

    int reads() const
    {
        std::scoped_lock lock(m_mutex);
        return m_reads;
    }
    bool readOnMainThread() const
    {
        std::scoped_lock lock(m_mutex);
        return m_readOnMainThread;
    }

private:
    mutable QSemaphore m_gate{ 1 };
    mutable QSemaphore m_started;
    mutable std::mutex m_mutex;
    mutable int m_reads = 0;
    mutable bool m_readOnMainThread = false;
};

// A database whose reads can be refused: from then on every read and every fetch fails, as on a disk that
// fails. The reads and writes asked for on the interface thread are counted, reads refused or not.
class RefusingDatabase final : public DatabaseWriter {
public:
    static std::shared_ptr<RefusingDatabase> open()
    {
        const QByteArray uri
            = "file:refusing-" + QUuid::createUuid().toString(QUuid::Id128).toUtf8() + "?mode=memory&cache=shared";
        auto database = std::shared_ptr<RefusingDatabase>(new RefusingDatabase(
            Connection::open(uri, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI, {})));
        StoreSchema::migrator().migrate(*database);
        return database;
    }
    ~RefusingDatabase() override { stopWorkers(); }

    QString path() const override { return {}; }
    // From now on; the count starts again.
    void refuseReads()
    {
        m_refused = true;
        m_interfaceReads = 0;
    }
    // The counts start again; reads are still answered.
    void countReadsFromNow()
    {
        m_interfaceReads = 0;
        m_interfaceWrites = 0;
    }
    int readsOnInterfaceThread() const { return m_interfaceReads; }
    int writesOnInterfaceThread() const { return m_interfaceWrites; }

protected:
    ConnectionLease acquireReader() override
    {
        if (QThread::currentThread() == qApp->thread()) {
            ++m_interfaceReads;
        }
        if (m_refused) {
            throw DatabaseError(SQLITE_IOERR_READ, QStringLiteral("reads are refused"));
        }
        return m_connection.acquire();
    }
    ConnectionLease acquireWriter() override
    {
        if (QThread::currentThread() == qApp->thread()) {
            ++m_interfaceWrites;
        }
        return m_connection.acquire();
    }

private:
    explicit RefusingDatabase(std::unique_ptr<Connection> connection)
        : DatabaseWriter(1)
        , m_connection(std::move(connection))
    {
    }

    SerializedConnection m_connection;
    std::atomic<bool> m_refused = false;
    std::atomic<int> m_interfaceReads = 0;
    std::atomic<int> m_interfaceWrites = 0;
};

// Lets the thread pool's work end and delivers its results to the main thread.
inline void finishBackgroundWork()
{
    BackgroundPool::shared().waitForDone();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

// A database of its own and a folder for the files that file histories name, for tests of the operations on
// stored histories.
class HistoriesFixture : public ::testing::Test {
protected:
    std::shared_ptr<DatabaseQueue> db = makeTestDatabase();
    QTemporaryDir folder;

    void SetUp() override { TestSupport::resetUserFolders(); }

    // An existing file in the test's folder.
    QUrl makeFile(const QString& name)
    {
        QFile file(folder.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("content");
        return QUrl::fromLocalFile(file.fileName());
    }

    History add(ContentType type, const QString& title, const QList<StoredRow>& rows)
    {
        return insertHistory(*db, type, title, rows);
    }
};

} // namespace ActionsTest
