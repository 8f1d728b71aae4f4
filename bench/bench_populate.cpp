// Fills a data folder's database with N text histories (see BenchHistories.h) and prints, as "key: value"
// lines, how long it took and two searches found in them:
//   search_few: two words of eight letters or more that occur together in one to three histories
//   search_many: two two-letter terms that occur in a large share of them
//
//   bench_populate <data folder> <count> [seed]
#include "BenchHistories.h"

#include "Core/ProcessInstance.h"
#include "Database/DatabasePool.h"
#include "SharedValues/SharedValueStore.h"
#include "Store/Schema/StoreInstances.h"
#include "Store/Schema/StoreSchema.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: bench_populate <data folder> <count> [seed]\n");
        return 2;
    }
    SharedValueStore sharedValues;
    const ProcessInstance<SharedValueStore> sharedValuesInstance(sharedValues);
    // Nothing is shared here: the shared images' folder beside the data is never made.
    const QString folder = QString::fromLocal8Bit(argv[1]);
    StoreInstances store(folder, folder + QStringLiteral("/Shared Images"));
    auto db = StoreSchema::openDatabase(store.persistence());

    BenchHistoryOptions options;
    options.count = QByteArray(argv[2]).toLongLong();
    if (argc > 3) {
        options.seed = QByteArray(argv[3]).toUInt();
    }
    QElapsedTimer timer;
    timer.start();
    const BenchSearches searches = populateHistories(*db, options);
    std::printf("populated: %lld\n", static_cast<long long>(options.count));
    std::printf("populate_s: %.1f\n", double(timer.elapsed()) / 1000.0);
    std::printf("search_few: %s\n", qUtf8Printable(searches.few));
    std::printf("search_many: %s\n", qUtf8Printable(searches.many));
    return 0;
}
