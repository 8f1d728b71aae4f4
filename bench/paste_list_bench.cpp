// Measures the paste list on a database of 100,000 histories (one in ten an image): from the toggle (what the
// shortcut calls) until the panel has painted the rows it shows at once; a committed search (what the search field does
// 0.3 s after the last keystroke) until its rows are applied; and, while scrolling through the 500 rows with their
// thumbnails, the longest any frame kept the main thread. Each figure is the median of repeated runs with the
// worst beside it. The reads' own share is printed beside the first two: they are the store's queries, and the
// list's figures can be no better than the indexes behind them. Last, with one 50 MB text among the newest histories,
// the main thread's CPU time per opening (from the toggle until every refresh it started has been applied) and the
// resident memory the process holds after the openings beside what it held before that text was stored; then the
// time a copy recorded while the list is hidden takes to reach it, which it follows by reading that copy's row.
// With that text still among the newest: the longest the main thread is held while it is pasted (read, written to
// the pasteboard, its copy date stored), the process's CPU time per press of the paste-history shortcut that pastes
// another history, and per copy recorded while the recent-histories panel, opened once, is hidden.
// Run by hand: ./build/bench/paste_list_bench [runs] [large]   (large: only the figures with the 50 MB text)
#include "Actions/FrontApplicationPaster.h"
#include "Actions/HistoryPaste.h"
#include "AppDelegate/RecentHistoryPaster.h"
#include "BenchHistories.h"
#include "BenchSupport.h"
#include "Core/AppPaths.h"
#include "Core/BackgroundPool.h"
#include "Core/ProcessInstance.h"
#include "Database/DatabasePool.h"
#include "Database/Row.h"
#include "Extensions/PasteboardType.h"
#include "PasteList/PasteListContents.h"
#include "PasteList/PasteListModel.h"
#include "PasteList/PasteListPanel.h"
#include "PasteList/PasteListView.h"
#include "PasteList/PasteListWindowController.h"
#include "Permissions/PermissionHelper.h"
#include "Platform/Desktop/FakeDesktop.h"
#include "Platform/HotKeys/AppHotKeys.h"
#include "Platform/HotKeys/FakeHotKeyGrabber.h"
#include "Platform/Keyboard/FakeAccessibilityProbe.h"
#include "Platform/Keyboard/FakeKeyEventPoster.h"
#include "Platform/Keyboard/KeyboardSimulator.h"
#include "Platform/Pasteboard/FakePasteboard.h"
#include "Platform/Workspace/FakeWorkspace.h"
#include "RecentHistories/RecentHistoriesWindowController.h"
#include "Settings/InMemoryKeys.h"
#include "SharedValues/Shared.h"
#include "SharedValues/SharedValueStore.h"
#include "Store/History/HistoriesByID.h"
#include "Store/History/History.h"
#include "Store/PasteboardItem/PasteboardItem.h"
#include "Store/RecordQueries.h"
#include "Store/RowCoding.h"
#include "Store/Schema/StoreInstances.h"
#include "Store/Schema/StoreSchema.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QLoggingCategory>
#include <QPainter>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>

namespace {

constexpr int historyCount = 100'000;

QByteArray photoPng()
{
    QImage image(1200, 800, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, 1200, 800);
    gradient.setColorAt(0, Qt::darkBlue);
    gradient.setColorAt(1, Qt::yellow);
    painter.fillRect(image.rect(), gradient);
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

using Bench::Figure;
using Bench::figureOf;

double timed(const std::function<void()>& work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return timer.nsecsElapsed() / 1e6;
}

// The CPU time of the calling thread in milliseconds.
double threadCPUMilliseconds()
{
    timespec time{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &time);
    return time.tv_sec * 1e3 + time.tv_nsec / 1e6;
}

// Lets the thread pool's work end and hands its results to the main thread, twice over: a result may start more;
// then waits until the list's rows without a search, which the database's workers read, hold every write.
void settle(const PasteListWindowController& list)
{
    for (int round = 0; round < 2; ++round) {
        BackgroundPool::shared().waitForDone();
        QCoreApplication::processEvents();
    }
    while (list.isWindowLoaded() && !list.holdsEveryWrite()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    }
}

// The CPU time of the whole process, every thread's, in milliseconds.
double processCPUMilliseconds()
{
    timespec time{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &time);
    return time.tv_sec * 1e3 + time.tv_nsec / 1e6;
}

// The longest the main thread went without turning its event loop while `work` ran and events were processed until
// `done` held: a timer due at every turn notes the gaps between its calls.
double longestStall(const std::function<void()>& work, const std::function<bool()>& done)
{
    QElapsedTimer clock;
    clock.start();
    qint64 last = clock.nsecsElapsed();
    qint64 longest = 0;
    QTimer ticks;
    ticks.setInterval(0);
    QObject::connect(&ticks, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        longest = std::max(longest, now - last);
        last = now;
    });
    ticks.start();
    QCoreApplication::processEvents();
    last = clock.nsecsElapsed();
    work();
    const qint64 now = clock.nsecsElapsed();
    longest = std::max(longest, now - last);
    last = now;
    while (!done()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    QCoreApplication::processEvents();
    return longest / 1e6;
}

void print(const char* what, const Figure& figure, const char* limit)
{
    std::printf("%-58s median %7.2f ms, worst %7.2f ms (%s)\n", what, figure.median, figure.worst, limit);
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home;
    Bench::useUserFoldersIn(home);
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("quorvane.*.debug=false"));
    const int runs = argc > 1 ? std::max(3, QString::fromLocal8Bit(argv[1]).toInt()) : 15;
    // "large" measures only the figures with the 50 MB text.
    const bool largeOnly = argc > 2 && QString::fromLocal8Bit(argv[2]) == u"large";
    std::setvbuf(stdout, nullptr, _IOLBF, 0); // each figure printed as it is measured
    BackgroundPool backgroundPool;
    const ProcessInstance<BackgroundPool> backgroundPoolInstance(backgroundPool);
    SharedValueStore sharedValues;
    const ProcessInstance<SharedValueStore> sharedValuesInstance(sharedValues);
    StoreInstances store(AppPaths::dataDirectory(), AppPaths::sharedImagesDirectory());

    std::shared_ptr<DatabaseWriter> db = StoreSchema::openDatabase(store.persistence());
    QElapsedTimer populating;
    populating.start();
    BenchHistoryOptions options;
    options.count = historyCount;
    options.imageEvery = 10;
    options.image = photoPng();
    const BenchSearches searches = populateHistories(*db, options);
    std::printf("populated %d histories in %.1f s\n", historyCount, populating.elapsed() / 1000.0);

    FakePasteboard pasteboard;
    FakeWorkspace workspace;
    FakeDesktop desktop;
    FakeKeyEventPoster poster;
    KeyboardSimulator keyboard(poster, workspace);
    FakeHotKeyGrabber grabber;
    AppHotKeys hotKeys(grabber);
    FakeAccessibilityProbe probe;
    PermissionHelper permission(probe);
    FrontApplicationPaster paster(workspace, keyboard, hotKeys, pasteboard, permission, {});
    PasteListWindowController list(PasteListServices{ .database = db,
        .persistence = store.persistence(),
        .favicons = store.faviconFiles(),
        .pasteboard = pasteboard,
        .workspace = workspace,
        .desktop = desktop,
        .paster = paster,
        .openOwnLink = {},
        .appIcon = {},
        .artwork = { .database = nullptr,
            .persistence = store.persistence(),
            .favicons = store.faviconFiles(),
            .thumbnailCache = QString() } });

    if (!largeOnly) {
        // From the toggle until the rows are painted: the panel placed and shown with the rows it holds, kept current
        // while it was hidden, and every visible row drawn. The first toggle makes the panel, which has no rows yet.
        const double first = timed([&] {
            list.toggle();
            list.panel()->repaint();
        });
        settle(list);
        QList<double> opens;
        for (int run = 0; run < runs; ++run) {
            list.toggle();
            settle(list);
            opens.append(timed([&] {
                list.toggle();
                list.panel()->repaint();
            }));
            settle(list);
        }
        QList<double> reads;
        for (int run = 0; run < runs; ++run) {
            reads.append(timed([&] {
                fetchPasteListContents(*db, QString(), PasteListFilterType::All, HistorySortOrder::DateCopied);
            }));
        }
        std::printf("rows listed: %d\n", list.model()->rowCount());
        std::printf("%-58s %7.2f ms\n", "first toggle to the panel painted (the panel is made)", first);
        print("toggle to the panel painted with its rows", figureOf(opens), "aim: under 100 ms");
        print("  of which reading the 500 histories and 100 snippets", figureOf(reads), "the store's query");

        // A committed search until its rows are applied, for a common word, two words and a word nothing has.
        const Shared<QString> query(pasteListQueryKey);
        const QString commonWord = searches.few.section(u' ', 0, 0).left(3);
        for (const QString& search : { commonWord, searches.few, QStringLiteral("nowhere") }) {
            QList<double> times;
            for (int run = 0; run < runs; ++run) {
                times.append(timed([&] { query.set(search); }));
                query.set(QString());
            }
            QList<double> searchReads;
            for (int run = 0; run < runs; ++run) {
                searchReads.append(timed([&] {
                    fetchPasteListContents(*db, search, PasteListFilterType::All, HistorySortOrder::DateCopied);
                }));
            }
            const QByteArray what
                = QByteArrayLiteral("search \"") + search.toUtf8() + "\" committed until its rows are applied";
            print(what.constData(), figureOf(times), "aim: under 15 ms");
            print("  of which the search's read", figureOf(searchReads), "the store's query");
        }

        // Scrolling through the 500 rows: each step moves a screenful and paints it; thumbnails arrive from the
        // workers between frames.
        PasteListView* view = list.panel()->listView();
        QScrollBar* bar = view->verticalScrollBar();
        QList<double> frames[2];
        for (QList<double>& pass : frames) {
            bar->setValue(0);
            while (bar->value() < bar->maximum()) {
                pass.append(timed([&] {
                    bar->setValue(bar->value() + view->viewport()->height());
                    view->viewport()->repaint();
                }));
                QCoreApplication::processEvents();
            }
        }
        int thumbnails = 0;
        for (int row = 0; row < list.model()->rowCount(); ++row) {
            const auto artwork = list.model()->artwork(*list.model()->itemAt(row));
            thumbnails += artwork && artwork->image ? 1 : 0;
        }
        print("scrolling a screenful, first pass (thumbnails on their way)", figureOf(frames[0]),
            "no file is read on this thread");
        print("scrolling a screenful, second pass", figureOf(frames[1]), "no file is read on this thread");
        std::printf("thumbnails made off the main thread while scrolling: %d\n", thumbnails);

    } else {
        list.toggle(); // the panel made and shown, as the figures above leave it
        settle(list);
    }

    // One large text among the newest histories: each opening lists it. The main thread's CPU time covers the
    // toggle, the painting and the handling of every result the opening's reads hand back (none, since the list
    // is kept current while hidden).
    list.toggle();
    settle(list);
    const qint64 residentBefore = Bench::residentKilobytes(QCoreApplication::applicationPid());
    constexpr qsizetype largeTextBytes = 50 * 1024 * 1024;
    const QUuid largeID = QUuid::createUuid();
    db->write([&](Database& database) {
        History::Draft large;
        large.id = largeID;
        large.title = QString(largeTextBytes, u'x');
        large.contentType = ContentType::PlainText;
        large.hash = QStringLiteral("large text");
        insertDrafts(database, QList<History::Draft>{ large });
        // Its text as the clipboard gave it, which a paste writes back.
        PasteboardItem::Draft text;
        text.id = QUuid::createUuid();
        text.historyID = largeID;
        text.type = QString(PasteboardType::string);
        text.data = QByteArray(largeTextBytes, 'x');
        insertDrafts(database, QList<PasteboardItem::Draft>{ text });
    });
    settle(list);
    QList<double> largeOpens;
    for (int run = 0; run < runs; ++run) {
        const double start = threadCPUMilliseconds();
        list.toggle();
        list.panel()->repaint();
        settle(list);
        largeOpens.append(threadCPUMilliseconds() - start);
        list.toggle();
        settle(list);
    }
    const qint64 residentAfter = Bench::residentKilobytes(QCoreApplication::applicationPid());
    print("opening with a 50 MB text listed: main-thread CPU", figureOf(largeOpens), "aim: as without it");
    std::printf("%-58s %7.1f MB more than before the text was stored\n", "resident memory after those openings",
        (residentAfter - residentBefore) / 1024.0);

    // Copies recorded while the list is hidden, the large text still listed: from the commit until the list holds
    // the copy (its row read on a worker and handed over), and the main thread's CPU time for that.
    QList<double> follows;
    QList<double> followsCPU;
    for (int run = 0; run < 4 * runs; ++run) {
        db->write([&](Database& database) {
            History::Draft copy;
            copy.id = QUuid::createUuid();
            copy.title = QStringLiteral("copied while hidden %1").arg(run);
            copy.contentType = ContentType::PlainText;
            copy.hash = copy.title;
            insertDrafts(database, QList<History::Draft>{ copy });
        });
        const double start = threadCPUMilliseconds();
        follows.append(timed([&] { settle(list); }));
        followsCPU.append(threadCPUMilliseconds() - start);
    }
    const qint64 residentFollowing = Bench::residentKilobytes(QCoreApplication::applicationPid());
    print("a copy while hidden, from its commit until the list holds it", figureOf(follows), "the list follows");
    print("  of which the main thread's CPU", figureOf(followsCPU), "its row read on a worker");
    std::printf("%-58s %7.1f MB more than before the text was stored\n", "resident memory after those copies",
        (residentFollowing - residentBefore) / 1024.0);

    // The large text pasted as every list pastes it: read on a worker, written to the pasteboard and its copy date
    // stored. The figure is the longest the main thread was held from the paste until that date is committed:
    // the writes run in order, so an empty write queued once the paste reports back commits after the date. The
    // date alone is read, never the row's text, so the waiting adds no hold of its own.
    const auto copiedAtOf = [&](const QUuid& id) {
        return db->read([&](Database& database) {
            qint64 seconds = 0;
            database.forEachRow(QStringLiteral(R"(SELECT "copiedAt" FROM "histories" WHERE "id" = ?)"),
                { RowEncoding::uuid(id) }, [&](const Row& row) { seconds = row.int64(0); });
            return seconds;
        });
    };
    QList<double> pasteStalls;
    QList<double> pasteDates;
    for (int run = 0; run < std::max(3, runs / 3); ++run) {
        // Each paste after the second its date was last set to, so that the date it stores is a change.
        const qint64 before = copiedAtOf(largeID);
        while (Clock::now().toSecsSinceEpoch() <= before) {
            QThread::msleep(20);
        }
        bool pasted = false;
        bool dateStored = false;
        QElapsedTimer pasteClock;
        pasteClock.start();
        pasteStalls.append(longestStall(
            [&] {
                pasteHistories(
                    paster, AccessibilitySource::PasteList, std::nullopt, db, pasteboard,
                    [largeID, &persistence = store.persistence()](DatabaseWriter& reader) {
                        return readPasteboardItems(reader, fetchHistoriesByID(&reader, { largeID }), persistence);
                    },
                    [&](PasteOutcome, const QList<History>&) {
                        pasted = true;
                        db->asyncWrite([](Database&) {}, [&](std::exception_ptr) { dateStored = true; });
                    });
            },
            [&] { return dateStored; }));
        pasteDates.append(pasteClock.nsecsElapsed() / 1e6);
        if (copiedAtOf(largeID) <= before) {
            std::fprintf(stderr, "the paste stored no new copy date\n");
            return 1;
        }
        settle(list);
    }
    print("pasting the 50 MB text: the longest the main thread is held", figureOf(pasteStalls),
        "until its copy date is stored");
    print("  from the paste until its copy date is stored", figureOf(pasteDates),
        "the date alone written, on the database's thread");

    // The paste-history shortcut for the 8th newest, the large text among the newer ones: the CPU time of the whole
    // process per press, from the press until the pasted history's copy date is stored and the list has read it.
    // The large text, pasted last above, is the newest; each press puts another history above it, so it is among the
    // seven newer ones for seven presses.
    RecentHistoryPaster shortcut([db] { return db; }, pasteboard, store.persistence(), paster);
    QList<double> shortcutCPU;
    for (int press = 0; press < 7; ++press) {
        // Waited for in an event loop that sleeps until the date is stored, so that the waiting costs no CPU.
        QEventLoop dateStored;
        bool pastedLarge = false;
        const double start = processCPUMilliseconds();
        shortcut.paste(8, [&](PasteOutcome, const QList<History>& written) {
            pastedLarge = !written.isEmpty() && written.first().id == largeID;
            db->asyncWrite([](Database&) {}, [&](std::exception_ptr) { dateStored.quit(); });
        });
        dateStored.exec();
        settle(list);
        shortcutCPU.append(processCPUMilliseconds() - start);
        if (pastedLarge) {
            std::fprintf(stderr, "the shortcut pasted the large text\n");
            return 1;
        }
    }
    print("the paste-history shortcut, the 50 MB text among the newer: CPU", figureOf(shortcutCPU),
        "per press, the whole process");

    // The recent-histories panel, opened once and hidden, follows every copy; the CPU time of the whole process
    // per copy, from its commit until well after every observation has read it.
    RecentHistoriesWindowController recents(RecentHistoriesServices{ .database = db,
        .persistence = store.persistence(),
        .favicons = store.faviconFiles(),
        .pasteboard = pasteboard,
        .workspace = workspace,
        .desktop = desktop,
        .paster = paster });
    recents.showPanel();
    settle(list);
    QThread::msleep(3000);
    QCoreApplication::processEvents();
    recents.hidePanel();
    QList<double> recentsCPU;
    for (int run = 0; run < std::max(3, runs / 3); ++run) {
        const double start = processCPUMilliseconds();
        db->write([&](Database& database) {
            History::Draft copy;
            copy.id = QUuid::createUuid();
            copy.title = QStringLiteral("copied with the recents hidden %1").arg(run);
            copy.contentType = ContentType::PlainText;
            copy.hash = copy.title;
            insertDrafts(database, QList<History::Draft>{ copy });
        });
        settle(list);
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 3000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            QThread::msleep(10);
        }
        recentsCPU.append(processCPUMilliseconds() - start);
    }
    print("a copy with the recents panel opened once, hidden: CPU", figureOf(recentsCPU),
        "the whole process, every list following");
    return 0;
}
