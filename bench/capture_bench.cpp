// Measures inside one process, on a database of histories: the capture of a 1 KB text and of a 5 MB PNG
// (from the tick until the history is committed and its outcome is back on the main thread, and how long
// the tick itself held the main thread), reading the latest 500 histories, two-term searches as the paste
// list runs them (first 500) and as the main window runs them (every match), and the main window's read of
// the start of every history's texts, which it searches in memory when the search index cannot narrow (it
// reads them after the entries it lists, so they never delay its opening). Each figure is the median
// of repeated runs with the worst beside it, printed as "key: median worst" lines (milliseconds).
//
//   capture_bench [<data folder> <search few> <search many>] [runs]
//
// Without a data folder it fills a temporary one with 100,000 histories first (bench_populate fills one
// for bench/run.sh).
#include "BenchHistories.h"
#include "BenchSupport.h"
#include "Core/AppPaths.h"
#include "Core/BackgroundPool.h"
#include "Core/ProcessInstance.h"
#include "Database/DatabasePool.h"
#include "Extensions/PasteboardType.h"
#include "PasteboardMonitor/PasteboardMonitor.h"
#include "Platform/Pasteboard/FakePasteboard.h"
#include "Platform/Workspace/FakeWorkspace.h"
#include "Settings/SettingsKeys.h"
#include "SharedValues/SharedValueStore.h"
#include "Store/History/History.h"
#include "Store/History/HistoryListEntries.h"
#include "Store/History/HistoryListQueries.h"
#include "Store/History/HistoryListSearch.h"
#include "Store/History/NewestHistories.h"
#include "Store/PasteboardItem/PasteboardItem.h"
#include "Store/Persistence.h"
#include "Store/RecordQueries.h"
#include "Store/Schema/StoreInstances.h"
#include "Store/Schema/StoreSchema.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QImage>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

QByteArray noisePng(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    auto* random = QRandomGenerator::global();
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<quint32*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            line[x] = random->generate();
        }
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG", 0);
    return bytes;
}

using Bench::Figure;
using Bench::figureOf;

void print(const char* key, const Figure& figure)
{
    std::printf("%s: %.2f %.2f\n", key, figure.median, figure.worst);
}

struct CaptureTimes {
    QList<double> stored; // from the tick until the capture's outcome is back on the main thread
    QList<double> tick; // what the tick itself took on the main thread
};

// Captures of the payload, each made a new copy by a number after it (an image decoder stops at the image's
// end).
CaptureTimes timeCaptures(
    PasteboardMonitor& monitor, FakePasteboard& pasteboard, const QString& type, const QByteArray& data, int runs)
{
    CaptureTimes times;
    for (int run = 0; run < runs; ++run) {
        PasteboardItemData item;
        item.setData(type, data + QByteArray::number(QRandomGenerator::global()->generate()));
        pasteboard.setContent({ item });
        QEventLoop finished;
        QObject::connect(&monitor, &PasteboardMonitor::captureFinished, &finished, &QEventLoop::quit);
        QElapsedTimer timer;
        timer.start();
        monitor.checkForChangesInPasteboard();
        times.tick.append(timer.nsecsElapsed() / 1e6);
        if (monitor.isCapturing()) {
            finished.exec();
        }
        times.stored.append(timer.nsecsElapsed() / 1e6);
    }
    return times;
}

template <typename F> Figure timed(int runs, const F& work)
{
    QList<double> times;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        work();
        times.append(timer.nsecsElapsed() / 1e6);
    }
    return figureOf(times);
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home;
    Bench::useUserFoldersIn(home);
    const bool given = argc >= 4;
    if (given) {
        // The capture keeps large payloads as asset files only in the program's own data folder.
        const QFileInfo folder(QString::fromLocal8Bit(argv[1]));
        if (folder.fileName() != QLatin1String(AppPaths::applicationName)) {
            std::fprintf(stderr, "the data folder must be named %s\n", AppPaths::applicationName);
            return 2;
        }
        qputenv("XDG_DATA_HOME", folder.absolutePath().toUtf8());
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    BackgroundPool backgroundPool;
    const ProcessInstance<BackgroundPool> backgroundPoolInstance(backgroundPool);
    SharedValueStore sharedValues;
    const ProcessInstance<SharedValueStore> sharedValuesInstance(sharedValues);
    StoreInstances store(AppPaths::dataDirectory(), AppPaths::sharedImagesDirectory());
    const int runs = argc == 2 || argc == 5 ? std::max(1, QByteArray(argv[argc - 1]).toInt()) : 15;

    auto db = StoreSchema::openDatabase(store.persistence());
    BenchSearches searches;
    if (given) {
        searches = { QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]) };
    } else {
        QElapsedTimer timer;
        timer.start();
        searches = populateHistories(*db, BenchHistoryOptions{});
        std::printf("populated 100000 histories in %.1f s\n", timer.elapsed() / 1000.0);
    }

    // Keep every history: the measurement is of capturing into a full database, not of trimming it.
    sharedValues.set(historyLimitKey, 1'000'000);
    FakePasteboard pasteboard;
    FakeWorkspace workspace;
    workspace.setFrontmostApplication(
        RunningApplication{ QStringLiteral("org.example.Editor"), QStringLiteral("Editor"), {}, 1 });
    PasteboardMonitor monitor(db, store.persistence(), store.faviconFiles(), pasteboard, workspace);
    timeCaptures(monitor, pasteboard, QString(PasteboardType::string), "warm-up", 1);

    const CaptureTimes text
        = timeCaptures(monitor, pasteboard, QString(PasteboardType::string), QByteArray(1024, 'a'), runs);
    print("capture_text_stored_ms", figureOf(text.stored));
    print("capture_text_tick_ms", figureOf(text.tick));
    const CaptureTimes png
        = timeCaptures(monitor, pasteboard, QString(PasteboardType::png), noisePng(1450, 1150), std::min(runs, 7));
    print("capture_png_stored_ms", figureOf(png.stored));
    print("capture_png_tick_ms", figureOf(png.tick));

    const auto newest = [&](const QString& search) {
        return timed(runs, [&] {
            db->read([&](Database& d) { return fetchNewestHistories(d, search, HistorySortOrder::DateCopied, 500); });
        });
    };
    // The main window holds every history's entry and the start of every history's texts; a search reads the
    // ids that match, or matches the held texts when the search index cannot narrow it, and lists the entries
    // among them in order. Rows load as they are shown.
    const QList<HistoryListEntry> entries
        = db->read([&](Database& d) { return fetchHistoryListEntries(d, historyListEntriesStatement()); });
    const auto fetchTexts = [&] {
        return db->read([&](Database& d) { return fetchHistorySearchTexts(d, HistorySearchTexts::statement()); });
    };
    const Figure textsRead = timed(runs, fetchTexts);
    const std::shared_ptr<const HistorySearchTexts> texts = fetchTexts();
    const auto allMatches = [&](const QString& search) {
        return timed(runs, [&] {
            const std::optional<HistoryListSearch> listSearch = HistoryListSearch::make(search);
            const QSet<QUuid> matches = db->read(
                [&](Database& d) { return listSearch ? listSearch->fetchIDs(d, texts.get()) : QSet<QUuid>(); });
            return listedHistoryEntries(
                entries, HistoryList::All, HistorySortOrder::DateCopied, listSearch ? &matches : nullptr);
        });
    };
    print("latest_500_ms", newest(QString()));
    print("search_paste_list_few_ms", newest(searches.few));
    print("search_paste_list_many_ms", newest(searches.many));
    print("search_main_window_few_ms", allMatches(searches.few));
    print("search_main_window_many_ms", allMatches(searches.many));
    print("main_window_search_texts_ms", textsRead);
    const auto count = [&](const QString& search) {
        return db->read([&](Database& d) {
            return fetchCount(d, historiesQuery(search, HistoryList::All, HistorySortOrder::DateCopied)).value_or(-1);
        });
    };
    std::printf("search_few_matches: %lld\n", static_cast<long long>(count(searches.few)));
    std::printf("search_many_matches: %lld\n", static_cast<long long>(count(searches.many)));
    return 0;
}
