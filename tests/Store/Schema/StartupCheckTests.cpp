#include "Database/DatabasePool.h"
#include "DiskFaults.h"
#include "Store/AssetHistory.h"
#include "Store/History/History.h"
#include "Store/PasteboardItem/PasteboardItem.h"
#include "Store/RecordQueries.h"
#include "Store/Schema/StartupCheck.h"
#include "Store/Schema/StoreSchema.h"
#include "Store/SharedImageFiles.h"
#include "Store/TemporaryStore.h"
#include "Store/UUIDText.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

QString newName()
{
    return UUIDText::uppercase(QUuid::createUuid());
}

void plantFile(const QString& path, const QDateTime& changedAt)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("file bytes");
    ASSERT_TRUE(file.flush()); // a write at close would change the time again
    ASSERT_TRUE(file.setFileTime(changedAt, QFileDevice::FileModificationTime));
}

void ageFolder(const QString& path, const QDateTime& changedAt)
{
    const timespec times[2] = { { 0, UTIME_OMIT }, { static_cast<time_t>(changedAt.toSecsSinceEpoch()), 0 } };
    ASSERT_EQ(utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0) << path.toStdString();
}

} // namespace

// A crash between an asset file's write and its row's commit leaves a file no row will ever name; so does the end
// of a process whose paste stack held a history with a favicon.
TEST(StartupCheckTest, FilesNoRowNamesGoOnceTheyAreOlderThanTheStart)
{
    TemporaryStore store;
    const QDateTime start = QDateTime::currentDateTimeUtc();
    const QDateTime earlier = start.addSecs(-3600);
    const QString assets = store.persistence.assetsPath() + QLatin1Char('/');
    const QString favicons = store.favicons.directory() + QLatin1Char('/');

    const QString liveAsset = newName();
    const QUuid historyID = insertAssetHistory(*store.db, liveAsset);
    const QStringList kept{
        assets + liveAsset,
        favicons + UUIDText::uppercase(historyID),
        assets + newName(), // written after the start: its row may not be committed yet
        favicons + newName(),
    };
    const QStringList removed{
        assets + newName(),
        assets + liveAsset + QStringLiteral(".Ab12Cd"), // a write that never finished
        favicons + newName(),
        favicons + UUIDText::lowercase(historyID), // not the name the history's favicon has
    };
    for (qsizetype i = 0; i < kept.size(); ++i) {
        plantFile(kept[i], i < 2 ? earlier : start.addSecs(60));
    }
    for (const QString& path : removed) {
        plantFile(path, earlier);
    }
    QDir().mkpath(assets + QStringLiteral("folder"));

    const StartupCheck check = StartupCheck::run(*store.db, store.persistence, store.favicons, start);

    EXPECT_FALSE(check.damage);
    EXPECT_EQ(check.removedFiles, removed.size());
    for (const QString& path : kept) {
        EXPECT_TRUE(QFileInfo::exists(path)) << path.toStdString();
    }
    for (const QString& path : removed) {
        EXPECT_FALSE(QFileInfo::exists(path)) << path.toStdString();
    }
    EXPECT_TRUE(QFileInfo(assets + QStringLiteral("folder")).isDir());
}

// The images written for shares of an earlier run are no longer needed once that run has ended, whether or not
// their histories still exist; the database's state plays no part. Only what a share writes goes (the rest is
// SharedImageFiles' own test), and only what was written before the start.
TEST(StartupCheckTest, ImagesSharedInAnEarlierRunGoAtTheStart)
{
    TemporaryStore store;
    const QDateTime start = QDateTime::currentDateTimeUtc();
    const SharedImageFiles& sharedImages = store.persistence.sharedImages();
    const QString shared = sharedImages.directory() + QLatin1Char('/');
    const QUuid liveHistory = insertAssetHistory(*store.db, newName());
    const std::optional<QUrl> ofLiveHistory = sharedImages.write(liveHistory, "png bytes");
    const std::optional<QUrl> ofGoneHistory = sharedImages.write(QUuid::createUuid(), "png bytes");
    ASSERT_TRUE(ofLiveHistory && ofGoneHistory);
    const QString thisRun = shared + newName() + QStringLiteral("/Image.png");
    const QString notAHistory = shared + QStringLiteral("notes/Image.png");
    plantFile(thisRun, start.addSecs(60));
    plantFile(notAHistory, start.addSecs(-3600));
    for (const QString& folder :
        { QFileInfo(ofLiveHistory->toLocalFile()).path(), QFileInfo(ofGoneHistory->toLocalFile()).path() }) {
        ageFolder(folder, start.addSecs(-3600));
    }

    StartupCheck::run(*store.db, store.persistence, store.favicons, start);

    EXPECT_FALSE(QFileInfo::exists(QFileInfo(ofLiveHistory->toLocalFile()).path()));
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(ofGoneHistory->toLocalFile()).path()));
    EXPECT_TRUE(QFileInfo::exists(thisRun)) << "shared after the start";
    EXPECT_TRUE(QFileInfo::exists(notAHistory));
}

// Rows that cannot be read would make every file look orphaned: a damaged file leaves all of them, and the
// database file itself, as they are.
TEST(StartupCheckTest, ADamagedDatabaseIsReportedAndNothingIsRemoved)
{
    TemporaryStore store;
    const QString orphan = store.persistence.assetsPath() + QLatin1Char('/') + newName();
    plantFile(orphan, QDateTime::currentDateTimeUtc().addSecs(-3600));
    store.db->write([](Database& database) {
        for (int i = 0; i < 300; ++i) {
            History::Draft history;
            history.id = QUuid::createUuid();
            history.title = QString(1000, QChar(u'a' + i % 26));
            insertDrafts(database, QList<History::Draft>{ history });
        }
    });
    store.db.reset();
    const QByteArray damaged = damageDatabasePages(store.persistence.databasePath(), 0.5, 4);
    ASSERT_FALSE(damaged.isEmpty());

    auto db = StoreSchema::openDatabase(store.persistence);
    const StartupCheck check
        = StartupCheck::run(*db, store.persistence, store.favicons, QDateTime::currentDateTimeUtc());
    db.reset();

    ASSERT_TRUE(check.damage);
    EXPECT_FALSE(check.damage->isEmpty());
    EXPECT_EQ(check.removedFiles, 0);
    EXPECT_TRUE(QFileInfo::exists(orphan));
    EXPECT_EQ(fileBytes(store.persistence.databasePath()), damaged);
}

// The check runs with a small page cache, so the pages it reads once do not stay in memory for the program's
// life; the reader it ran on must get its usual cache back for the reads that take it afterwards.
TEST(StartupCheckTest, TheReaderItRanOnGetsItsUsualPageCacheBack)
{
    TemporaryStore store;
    store.db.reset();
    const auto db = StoreSchema::openDatabase(store.persistence, Configuration{ .maximumReaderCount = 1 });
    const auto cacheSize = [&] {
        return db->read([](Database& d) { return d.fetchInt({ QStringLiteral("PRAGMA cache_size"), {} }); });
    };
    const std::optional<qint64> usual = cacheSize();
    ASSERT_TRUE(usual);

    const StartupCheck check
        = StartupCheck::run(*db, store.persistence, store.favicons, QDateTime::currentDateTimeUtc());

    EXPECT_FALSE(check.damage);
    EXPECT_EQ(cacheSize(), usual);
}
