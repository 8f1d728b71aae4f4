// Measures what recording one copy costs at the history limit: the CPU of CaptureStore::store (on the
// calling thread, where the write runs) for new 1 KB texts of pseudo-words, each stored as a new history
// that trims the oldest in the same transaction, and the bytes the process writes per copy (the WAL and
// its checkpoints). Prints the median and worst copy ("key: median worst", milliseconds), the mean of
// every copy, which carries the checkpoints and large merges the median misses, and the kernel's share.
//
//   store_bench [--default-merging] [<data folder>] [copies] [seed]
//
// The data folder is one bench_populate filled; it is changed, so measure a copy of it. Without one it
// fills a temporary one with 100,000 histories first. The limit is the number of histories it holds.
// --default-merging gives the search index FTS5's default merge settings first, as databases had them.
#include "BenchHistories.h"
#include "BenchSupport.h"
#include "Core/AppPaths.h"
#include "Core/ProcessInstance.h"
#include "Database/DatabasePool.h"
#include "Extensions/PasteboardType.h"
#include "PasteboardMonitor/CaptureStore.h"
#include "SharedValues/SharedValueStore.h"
#include "Store/History/HistoryCount.h"
#include "Store/Schema/StoreInstances.h"
#include "Store/Schema/StoreSchema.h"

#include <QCoreApplication>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <cstdio>
#include <ctime>

#include <sys/resource.h>

namespace {

double threadSystemMs()
{
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return double(usage.ru_stime.tv_sec) * 1e3 + double(usage.ru_stime.tv_usec) / 1e3;
}

double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// What the process has written with write() and its kin, in bytes.
qint64 bytesWritten()
{
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly)) {
        return -1;
    }
    for (const QByteArray& line : io.readAll().split('\n')) {
        if (line.startsWith("wchar:")) {
            return line.mid(6).trimmed().toLongLong();
        }
    }
    return -1;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList arguments = app.arguments().mid(1);
    const bool defaultMerging = arguments.removeAll(QStringLiteral("--default-merging")) > 0;
    QTemporaryDir home;
    Bench::useUserFoldersIn(home);
    SharedValueStore sharedValues;
    const ProcessInstance<SharedValueStore> sharedValuesInstance(sharedValues);
    const bool given = !arguments.isEmpty();
    const QString folder = given ? arguments[0] : home.path() + QStringLiteral("/data");
    const int copies = arguments.size() > 1 ? std::max(1, arguments[1].toInt()) : 300;
    const quint32 seed = arguments.size() > 2 ? arguments[2].toUInt() : QRandomGenerator::global()->generate();
    StoreInstances store(folder, AppPaths::sharedImagesDirectory());
    auto db = StoreSchema::openDatabase(store.persistence());
    if (!given) {
        populateHistories(*db, BenchHistoryOptions{});
    }
    if (defaultMerging) {
        // The index as every database had it before its merge settings were chosen (FTS5's own defaults).
        db->write([](Database& d) {
            const QString set = QStringLiteral(R"(INSERT INTO "historySearch"("historySearch", rank) VALUES (?, ?))");
            d.execute(set, { QStringLiteral("automerge"), qint64(4) });
            d.execute(set, { QStringLiteral("crisismerge"), qint64(16) });
        });
    }
    const qint64 limit = db->read([](Database& d) { return HistoryCount::fetch(d).value_or(0); });

    const CaptureStore captureStore(db, false, store.persistence(), store.faviconFiles());
    CaptureSource source;
    source.application = RunningApplication{ QStringLiteral("org.example.Editor"), QStringLiteral("Editor"), {}, 1 };
    // Copies that settle the write connection's cache first.
    const int warmUp = 30;
    const QStringList texts = benchTexts(warmUp + copies, 1024, seed);
    QList<double> cpu;
    double totalCpu = 0;
    double systemCpu = 0;
    qint64 written = 0;
    for (int i = 0; i < warmUp + copies; ++i) {
        PasteboardItemData item;
        item.setString(QString(PasteboardType::string), texts[i]);
        const std::optional<CapturedCopy> copy = CapturedCopy::from({ item });
        captureStore.lookUpApp(*copy, source);
        const qint64 bytesBefore = bytesWritten();
        const double systemBefore = threadSystemMs();
        const double before = threadCpuMs();
        const CaptureStore::Outcome outcome = captureStore.store(*copy, source, limit);
        const double spent = threadCpuMs() - before;
        if (outcome.result != CaptureStore::Result::Inserted) {
            std::fprintf(stderr, "copy %d was not stored as a new history\n", i);
            return 1;
        }
        if (i >= warmUp) {
            cpu.append(spent);
            totalCpu += spent;
            systemCpu += threadSystemMs() - systemBefore;
            written += bytesWritten() - bytesBefore;
        }
    }
    const qint64 count = db->read([](Database& d) { return HistoryCount::fetch(d).value_or(0); });
    if (count != limit) {
        std::fprintf(stderr, "%lld histories remain, not the limit of %lld\n", static_cast<long long>(count),
            static_cast<long long>(limit));
        return 1;
    }
    const Bench::Figure figure = Bench::figureOf(cpu);
    std::printf("histories: %lld\n", static_cast<long long>(count));
    std::printf("store_cpu_ms: %.3f %.3f\n", figure.median, figure.worst);
    std::printf("store_cpu_mean_ms: %.3f\n", totalCpu / copies);
    std::printf("store_system_cpu_mean_ms: %.3f\n", systemCpu / copies);
    std::printf("store_written_kb_per_copy: %.1f\n", double(written) / copies / 1024.0);
    return 0;
}
