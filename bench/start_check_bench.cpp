// Measures what a start costs the data folder at 100,000 histories: opening the database on the interface thread
// (its migrations already applied), and, off that thread, the check that follows (PRAGMA quick_check over every
// page, then the sweep of files no row names), with the check alone beside it. The check reads the whole file,
// so each is measured twice: with the file's pages in the system's cache (a start soon after a quit) and with
// them dropped from it beforehand (a start after a login, the disk read). Figures are the median of repeated
// runs with the worst beside it, printed as "key: median worst" lines (milliseconds).
//
//   start_check_bench [<data folder>] [runs]
//
// Without a data folder it fills a temporary one with 100,000 histories (bench_populate's), 2,000 of them with
// a 64 KB asset file, and plants 100 asset files no row names.
#include "BenchHistories.h"
#include "BenchSupport.h"
#include "Core/AppPaths.h"
#include "Core/ProcessInstance.h"
#include "Database/DatabasePool.h"
#include "SharedValues/SharedValueStore.h"
#include "Store/AssetHistory.h"
#include "Store/Favicons/FaviconFiles.h"
#include "Store/Persistence.h"
#include "Store/Schema/StartupCheck.h"
#include "Store/Schema/StoreInstances.h"
#include "Store/Schema/StoreSchema.h"
#include "Store/UUIDText.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <unistd.h>

namespace {

using Bench::Figure;

constexpr int assetHistories = 2'000;
constexpr int orphanedAssets = 100;

void print(const char* key, const Figure& figure)
{
    std::printf("%s: %.1f %.1f\n", key, figure.median, figure.worst);
}

// Histories whose payload is an asset file, as the capture stores large copies, and asset files no row names.
void addAssets(DatabaseWriter& db, const Persistence& persistence)
{
    QList<History::Draft> histories;
    QList<PasteboardItem::Draft> items;
    const QByteArray payload(64 * 1024, 'p');
    for (int i = 0; i < assetHistories; ++i) {
        const QString name = UUIDText::uppercase(QUuid::createUuid());
        persistence.saveAsset(payload, name);
        const auto [history, item] = assetHistoryDrafts(name);
        histories.append(history);
        items.append(item);
    }
    db.write([&](Database& d) { Bench::insertGathered(d, histories, items); });
    for (int i = 0; i < orphanedAssets; ++i) {
        const QString name = UUIDText::uppercase(QUuid::createUuid());
        persistence.saveAsset(payload, name);
        QFile file(*persistence.assetPath(name));
        file.open(QIODevice::ReadWrite);
        file.setFileTime(QDateTime::currentDateTime().addDays(-1), QFileDevice::FileModificationTime);
    }
}

// Drops the file's pages from the system's cache, so the next read comes from the disk.
void dropFromCache(const QString& path)
{
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (descriptor >= 0) {
        ::fdatasync(descriptor);
        ::posix_fadvise(descriptor, 0, 0, POSIX_FADV_DONTNEED);
        ::close(descriptor);
    }
}

Figure timeRuns(int runs, const std::function<void()>& before, const std::function<void()>& work)
{
    QList<double> times;
    for (int run = 0; run < runs; ++run) {
        before();
        QElapsedTimer timer;
        timer.start();
        work();
        times.append(double(timer.nsecsElapsed()) / 1e6);
    }
    return Bench::figureOf(times);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir home;
    Bench::useUserFoldersIn(home);
    const bool given = argc >= 2 && !QByteArray(argv[1]).toInt();
    const QString folder = given ? QString::fromLocal8Bit(argv[1]) : home.path() + QStringLiteral("/Quorvane");
    const int runs = std::max(1, QByteArray(argv[argc - 1]).toInt() > 0 ? QByteArray(argv[argc - 1]).toInt() : 9);
    SharedValueStore sharedValues;
    const ProcessInstance<SharedValueStore> sharedValuesInstance(sharedValues);
    StoreInstances store(folder, AppPaths::sharedImagesDirectory());
    const Persistence& persistence = store.persistence();
    if (!given) {
        auto db = StoreSchema::openDatabase(persistence);
        populateHistories(*db, BenchHistoryOptions{});
        addAssets(*db, persistence);
    }
    std::printf("database_mb: %.1f\n", double(QFileInfo(persistence.databasePath()).size()) / (1024.0 * 1024.0));

    const auto nothing = [] {};
    const auto dropped = [&] { dropFromCache(persistence.databasePath()); };
    std::shared_ptr<DatabasePool> db;
    print("open_ms",
        timeRuns(
            runs, [&] { db.reset(); }, [&] { db = StoreSchema::openDatabase(persistence); }));

    const QDateTime startedAt = QDateTime::currentDateTimeUtc();
    int removed = 0;
    const auto check = [&] {
        const StartupCheck result = StartupCheck::run(*db, persistence, store.faviconFiles(), startedAt);
        removed += result.removedFiles;
        if (result.damage) {
            std::fprintf(stderr, "damaged: %s\n", qUtf8Printable(*result.damage));
        }
    };
    const auto quickCheck = [&] { db->read([](Database& d) { d.execute(QStringLiteral("PRAGMA quick_check")); }); };
    print("start_check_cold_ms", timeRuns(runs, dropped, check));
    print("start_check_warm_ms", timeRuns(runs, nothing, check));
    print("quick_check_cold_ms", timeRuns(runs, dropped, quickCheck));
    print("quick_check_warm_ms", timeRuns(runs, nothing, quickCheck));
    std::printf("orphans_removed: %d\n", removed);
    return 0;
}
