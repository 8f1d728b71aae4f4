// Measures the main window sidebar's three queries on a database file of 100,000 histories, 2,000 snippets and
// 100 folders: the eight history counts (one grouped pass), the two snippet counts and the folder rows with their
// counts (one grouped join). They run again after every change of their tables, so each figure is the time of one
// run, the median of repeated runs with the worst beside it. Run by hand: ./build/bench/sidebar_counts_bench [runs]
#include "Database/DatabasePool.h"
#include "Database/Migrator.h"
#include "Store/Folder/FolderActions.h"
#include "Store/History/History.h"
#include "Store/Persistence.h"
#include "Store/RecordQueries.h"
#include "Store/Schema/StoreSchema.h"
#include "Store/Sidebar/SidebarCounts.h"
#include "Store/Snippet/Snippet.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

constexpr int historyCount = 100'000;
constexpr int snippetCount = 2'000;
constexpr int folderCount = 100;

void populate(DatabaseWriter& db)
{
    db.write([](Database& d) {
        QList<History::Draft> histories;
        for (int i = 0; i < historyCount; ++i) {
            History::Draft history;
            history.id = QUuid::createUuid();
            history.contentType = static_cast<ContentType>(i % 7);
            history.hash = QString::number(i);
            histories.append(history);
        }
        insertDrafts(d, histories);
        QList<QUuid> folders;
        for (int i = 0; i < folderCount; ++i) {
            folders.append(createFolder(d, QStringLiteral("Folder %1").arg(i)));
        }
        QList<Snippet::Draft> snippets;
        for (int i = 0; i < snippetCount; ++i) {
            Snippet::Draft snippet;
            snippet.id = QUuid::createUuid();
            snippet.folderID = i % 3 == 0 ? std::nullopt : std::optional(folders[i % folderCount]);
            snippets.append(snippet);
        }
        insertDrafts(d, snippets);
    });
}

void measure(const char* name, int runs, const std::function<void()>& query)
{
    QList<double> times;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        query();
        times.append(timer.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    std::printf("%-28s median %7.2f ms, worst %7.2f ms\n", name, times[times.size() / 2], times.last());
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 20;
    QTemporaryDir folder;
    auto db = DatabasePool::open(folder.filePath(QStringLiteral("bench.sqlite")));
    StoreSchema::migrator().migrate(*db);
    populate(*db);
    measure("history counts", runs, [&] { db->read([](Database& d) { return fetchHistoryListCount(d); }); });
    measure("snippet counts", runs, [&] { db->read([](Database& d) { return fetchSnippetListCount(d); }); });
    measure("folder rows", runs, [&] { db->read([](Database& d) { return fetchFolderListStates(d); }); });
    return 0;
}
