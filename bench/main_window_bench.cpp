// Measures the main window on a database of 100,000 histories: opening it to its first screen of rows (from
// making the window until the rows on screen have their content) and until every history is listed, a sort-order change
// and a filter change applied to the list (from writing the setting until the list shows the new rows), select-all of
// every row (from the request until the interface thread has handled what it caused, the validation of the toolbar and
// menus included) and the validation of the toolbar and the context menu alone with every row selected, each the median
// of several runs with the worst beside it; the CPU time over all threads that a 1 KB text copied while the window is
// open costs, from the capture until the list shows its row, and the CPU time the interface thread spends painting
// the window for it; and the resident memory of the program with its main window open. The CPU the open window costs
// over 3 s of doing nothing is printed too. Run it with QT_QPA_PLATFORM=offscreen when there is no display. Arguments
// name the figures to measure (open, lists, select, idle, copy, memory); without any, all of them.
#include "BenchSupport.h"

#include "Core/AppPaths.h"
#include "Core/BackgroundPool.h"
#include "Core/NotificationCenter.h"
#include "Core/ProcessInstance.h"
#include "Database/DatabasePool.h"
#include "Extensions/PasteboardType.h"
#include "MainWindow/History/HistoryListMenus.h"
#include "MainWindow/History/HistoryListModel.h"
#include "MainWindow/History/HistoryListViewController.h"
#include "MainWindow/History/HistoryTableView.h"
#include "MainWindow/WindowController.h"
#include "PasteboardMonitor/PasteboardMonitor.h"
#include "Platform/Desktop/FakeDesktop.h"
#include "Platform/Pasteboard/FakePasteboard.h"
#include "Platform/Workspace/FakeWorkspace.h"
#include "Settings/InMemoryKeys.h"
#include "Settings/SettingsKeys.h"
#include "SharedValues/Shared.h"
#include "SharedValues/SharedValueStore.h"
#include "Store/History/History.h"
#include "Store/PasteboardItem/PasteboardItem.h"
#include "Store/RecordQueries.h"
#include "Store/Schema/StoreInstances.h"
#include "Store/Schema/StoreSchema.h"
#include "Widgets/ActionValidation.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRandomGenerator>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>

namespace {

constexpr int historyCount = 100'000;
constexpr int runs = 9;
constexpr int memoryRuns = 3;
constexpr int copyRuns = 21;

const char* words[] = { "apple", "orange", "meeting", "invoice", "report", "red", "green", "address", "phone", "code" };

QByteArray smallPng()
{
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    return Bench::pngBytes(image);
}

// Texts (60 %), links with page titles (20 %), colours (10 %) and images (10 %); one in five was copied
// again after it was first recorded, so the two orders differ.
void populate(DatabaseWriter& db)
{
    const QByteArray png = smallPng();
    const QDateTime start = QDateTime::currentDateTimeUtc().addSecs(-2 * historyCount);
    auto* random = QRandomGenerator::global();
    db.write([&](Database& d) {
        QList<History::Draft> histories;
        QList<PasteboardItem::Draft> items;
        for (int i = 0; i < historyCount; ++i) {
            History::Draft h;
            h.id = QUuid::createUuid();
            const int kind = i % 10;
            h.contentType = kind < 6 ? ContentType::PlainText
                : kind < 8           ? ContentType::URL
                : kind < 9           ? ContentType::Color
                                     : ContentType::Image;
            const QString phrase
                = QStringLiteral("%1 %2 %3 #%4")
                      .arg(QLatin1String(words[random->bounded(10)]), QLatin1String(words[random->bounded(10)]),
                          QLatin1String(words[random->bounded(10)]))
                      .arg(i);
            PasteboardItem::Draft item;
            item.id = QUuid::createUuid();
            item.historyID = *h.id;
            item.type = QString(PasteboardType::string);
            switch (h.contentType) {
            case ContentType::URL:
                h.title = QStringLiteral("https://example.com/%1").arg(i);
                h.metadata.urlName = phrase;
                break;
            case ContentType::Color:
                h.title = QStringLiteral("#%1").arg(i % 0xffffff, 6, 16, QLatin1Char('0'));
                break;
            case ContentType::Image:
                h.metadata.width = 64;
                h.metadata.height = 48;
                h.metadata.uti = QString(PasteboardType::png);
                item.type = QString(PasteboardType::png);
                break;
            default:
                h.title = phrase + QStringLiteral("\nwith a second line of some length to show in the row");
                break;
            }
            item.data = h.contentType == ContentType::Image ? png : h.title.toUtf8();
            h.hash = QString::number(i);
            h.createdAt = start.addSecs(i);
            h.copiedAt = i % 5 == 0 ? start.addSecs(historyCount + random->bounded(historyCount)) : h.createdAt;
            histories.append(h);
            items.append(item);
            Bench::insertGathered(d, histories, items, 10'000);
        }
        Bench::insertGathered(d, histories, items);
    });
}

// Runs the event loop until the condition holds; false after a minute. The loop sleeps between events (a
// timer wakes it now and then to look again), so waiting costs no CPU of its own in the figures.
bool waitFor(const std::function<bool()>& condition)
{
    QElapsedTimer limit;
    limit.start();
    QTimer wake;
    wake.start(1000);
    while (!condition()) {
        if (limit.elapsed() > 60'000) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return true;
}

// Whether the rows on screen show their content, however many rows are listed so far.
bool firstScreenShown(HistoryListViewController& list)
{
    HistoryListModel& model = *list.model();
    const QRect visible = list.tableView()->viewport()->rect();
    const QModelIndex first = list.tableView()->indexAt(visible.topLeft());
    const QModelIndex last = list.tableView()->indexAt(QPoint(visible.left(), visible.bottom()));
    if (!first.isValid()) {
        return false;
    }
    for (int row = first.row(); row <= (last.isValid() ? last.row() : first.row()); ++row) {
        if (!model.rowContent(row)) {
            return false;
        }
    }
    return true;
}

bool everyHistoryListed(HistoryListViewController& list)
{
    return list.model()->rowCount() == historyCount && firstScreenShown(list);
}

// Milliseconds from `change` until the list has applied new rows (and shows their first screen).
double timeListChange(HistoryListViewController& list, const std::function<void()>& change)
{
    bool applied = false;
    const QMetaObject::Connection connection
        = QObject::connect(&list, &HistoryListViewController::itemCountChanged, [&] { applied = true; });
    QElapsedTimer timer;
    timer.start();
    change();
    waitFor([&] { return applied; });
    const double elapsed = timer.nsecsElapsed() / 1e6;
    QObject::disconnect(connection);
    waitFor([&] { return list.model()->rowCount() == 0 || list.model()->rowContent(0) != nullptr; });
    return elapsed;
}

double cpuMilliseconds(clockid_t clock)
{
    timespec time{};
    clock_gettime(clock, &time);
    return double(time.tv_sec) * 1e3 + double(time.tv_nsec) / 1e6;
}

// The CPU time of the whole process (every thread) in milliseconds.
double processCPUMilliseconds()
{
    return cpuMilliseconds(CLOCK_PROCESS_CPUTIME_ID);
}

// The application, adding up the interface thread's CPU time spent painting widgets: a window's repaint
// arrives as an update request (the repaint manager paints and flushes every dirty widget inside it), and a
// widget may be painted at once outside of one.
class PaintTimingApplication final : public QApplication {
public:
    using QApplication::QApplication;

    bool notify(QObject* receiver, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (m_painting || (type != QEvent::UpdateRequest && type != QEvent::Paint)
            || QThread::currentThread() != thread()) {
            return QApplication::notify(receiver, event);
        }
        m_painting = true;
        const double start = cpuMilliseconds(CLOCK_THREAD_CPUTIME_ID);
        const bool handled = QApplication::notify(receiver, event);
        paintingMilliseconds += cpuMilliseconds(CLOCK_THREAD_CPUTIME_ID) - start;
        m_painting = false;
        return handled;
    }

    double paintingMilliseconds = 0;

private:
    bool m_painting = false;
};

// CPU milliseconds over all threads from a 1 KB text copied until the list shows its row with its content.
double timeCopyWhileOpen(
    HistoryListViewController& list, PasteboardMonitor& monitor, FakePasteboard& pasteboard, int run)
{
    QUuid inserted;
    const QMetaObject::Connection connection
        = QObject::connect(&monitor, &PasteboardMonitor::historyInserted, [&](const QUuid& id) { inserted = id; });
    QString text = QStringLiteral("copied while the window is open, run %1 ").arg(run);
    while (text.size() < 1024) {
        text += QLatin1String(words[QRandomGenerator::global()->bounded(10)]) + u' ';
    }
    PasteboardItemData item;
    item.setString(QString(PasteboardType::string), text.left(1024));
    const double start = processCPUMilliseconds();
    pasteboard.setContent({ item });
    monitor.checkForChangesInPasteboard();
    // Near the top (copies made within one second share their date, and rows of one date may come in either
    // order), with its content read for the screen.
    waitFor([&] {
        const int row = inserted.isNull() ? -1 : list.model()->rowOf(inserted);
        return row >= 0 && list.model()->rowContent(row) != nullptr;
    });
    const double cost = processCPUMilliseconds() - start;
    QObject::disconnect(connection);
    return cost;
}

// Milliseconds from Ctrl+A's request until the interface thread has handled everything it caused.
double timeSelectAll(HistoryListViewController& list)
{
    list.tableView()->clearSelection();
    QCoreApplication::processEvents();
    QElapsedTimer timer;
    timer.start();
    list.tableView()->selectAll(); // what the window's Select All does
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    return timer.nsecsElapsed() / 1e6;
}

// Milliseconds the toolbar's items and the context menu's items take to validate once for the selection.
double timeValidation(HistoryListViewController& list)
{
    HistoryListMenus& menus = list.menus();
    ActionValidation validation([&](QAction& action) { return menus.validateAction(action); });
    QElapsedTimer timer;
    timer.start();
    for (const ToolbarItem item : allCases<ToolbarItem>()) {
        menus.validateToolbarItem(item);
    }
    validation.validateMenu(*menus.contextMenu());
    return timer.nsecsElapsed() / 1e6;
}

void printFigure(const char* what, const Bench::Figure& figure)
{
    std::printf("%-52s median %8.2f ms, worst %8.2f ms (%d runs)\n", what, figure.median, figure.worst, runs);
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home;
    Bench::useUserFoldersIn(home);
    QStringList chosen;
    for (int i = 1; i < argc; ++i) {
        chosen.append(QString::fromLocal8Bit(argv[i]));
    }
    const auto measures
        = [&](const char* figure) { return chosen.isEmpty() || chosen.contains(QLatin1String(figure)); };
    PaintTimingApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorvane"));
    BackgroundPool backgroundPool;
    const ProcessInstance<BackgroundPool> backgroundPoolInstance(backgroundPool);
    SharedValueStore sharedValues;
    const ProcessInstance<SharedValueStore> sharedValuesInstance(sharedValues);
    NotificationCenter notifications;
    const ProcessInstance<NotificationCenter> notificationsInstance(notifications);
    StoreInstances store(AppPaths::dataDirectory(), AppPaths::sharedImagesDirectory());

    auto db = StoreSchema::openDatabase(store.persistence());
    QElapsedTimer timer;
    timer.start();
    populate(*db);
    std::printf("populated %d histories in %.1f s\n", historyCount, timer.elapsed() / 1000.0);

    FakePasteboard pasteboard;
    FakeDesktop desktop;
    const auto services = [&] {
        return MainWindowServices{ .list = HistoryListServices{ .database = db,
                                       .persistence = store.persistence(),
                                       .favicons = store.faviconFiles(),
                                       .pasteboard = pasteboard,
                                       .desktop = desktop,
                                       .desktopThumbnails = {} } };
    };

    QList<double> opening;
    QList<double> listingAll;
    for (int run = 0; run < (measures("open") ? runs : 0); ++run) {
        timer.restart();
        WindowController controller(services());
        controller.show();
        waitFor([&] { return firstScreenShown(*controller.historyListViewController()); });
        opening.append(timer.nsecsElapsed() / 1e6);
        waitFor([&] { return everyHistoryListed(*controller.historyListViewController()); });
        listingAll.append(timer.nsecsElapsed() / 1e6);
    }
    if (measures("open")) {
        printFigure("main window opened to its first screen of rows:", Bench::figureOf(opening));
        printFigure("main window opened with every history listed:", Bench::figureOf(listingAll));
    }

    WindowController controller(services());
    controller.show();
    HistoryListViewController& list = *controller.historyListViewController();
    waitFor([&] { return everyHistoryListed(list); });
    QList<double> sorting;
    QList<double> filtering;
    const Shared<HistorySortOrder> order(historiesSortOrderKey);
    const Shared<QString> selectedList(selectedListKey);
    for (int run = 0; run < (measures("lists") ? runs : 0); ++run) {
        sorting.append(timeListChange(list, [&] {
            order.set(order.get() == HistorySortOrder::DateCopied ? HistorySortOrder::DateCreated
                                                                  : HistorySortOrder::DateCopied);
        }));
    }
    for (int run = 0; run < (measures("lists") ? runs : 0); ++run) {
        filtering.append(timeListChange(list, [&] {
            selectedList.set(selectedList.get() == QStringLiteral("History") ? QStringLiteral("PlainText")
                                                                             : QStringLiteral("History"));
        }));
    }
    if (measures("lists")) {
        printFigure("sort-order change applied to the list:", Bench::figureOf(sorting));
        printFigure("filter change applied to the list:", Bench::figureOf(filtering));
    }

    selectedList.set(QStringLiteral("History"));
    waitFor([&] { return everyHistoryListed(list); });
    QList<double> selectingAll;
    QList<double> validating;
    for (int run = 0; run < (measures("select") ? runs : 0); ++run) {
        selectingAll.append(timeSelectAll(list));
        validating.append(timeValidation(list));
    }
    if (measures("select")) {
        printFigure("select-all (Ctrl+A) until the interface answers:", Bench::figureOf(selectingAll));
        printFigure("toolbar and context menu validated, all selected:", Bench::figureOf(validating));
    }
    list.tableView()->clearSelection();
    order.set(HistorySortOrder::DateCopied);
    waitFor([&] { return everyHistoryListed(list); });
    // Above the history limit every capture would delete the oldest histories first.
    Shared<int>(historyLimitKey).set(1'000'000);
    FakeWorkspace workspace;
    PasteboardMonitor monitor(db, store.persistence(), store.faviconFiles(), pasteboard, workspace);
    if (measures("idle")) {
        const double before = processCPUMilliseconds();
        QElapsedTimer idle;
        idle.start();
        waitFor([&] { return idle.elapsed() >= 3000; });
        std::printf("%-52s %8.2f ms\n", "CPU of 3 s idle with the window open:", processCPUMilliseconds() - before);
    }
    QList<double> copying;
    QList<double> painting;
    for (int run = 0; run < (measures("copy") ? copyRuns : 0); ++run) {
        const double paintedBefore = app.paintingMilliseconds;
        copying.append(timeCopyWhileOpen(list, monitor, pasteboard, run));
        // The last repaint the copy asked for may come after its row shows its content.
        bool settled = false;
        QTimer::singleShot(100, [&] { settled = true; });
        waitFor([&] { return settled; });
        painting.append(app.paintingMilliseconds - paintedBefore);
    }
    if (measures("copy")) {
        std::printf("%-52s median %8.2f ms, worst %8.2f ms (%d runs)\n",
            "CPU of a 1 KB text copied with the window open:", Bench::figureOf(copying).median,
            Bench::figureOf(copying).worst, copyRuns);
        std::printf("%-52s median %8.2f ms, worst %8.2f ms (%d runs)\n",
            "interface thread's painting per copy (CPU):", Bench::figureOf(painting).median,
            Bench::figureOf(painting).worst, copyRuns);
    }
    if (!measures("memory")) {
        return 0;
    }

    // The program itself, started on the same data with its main window open.
    QSettings(AppPaths::settingsFile(), QSettings::IniFormat).setValue(QStringLiteral("isFirstLaunch"), false);
    db.reset();
    QProcess quorvane;
    quorvane.setProgram(QStringLiteral(QUORVANE_EXECUTABLE));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Its own session: no bus, so it never meets a Quorvane the user is running.
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=/nonexistent"));
    quorvane.setProcessEnvironment(environment);
    QList<double> resident;
    for (int run = 0; run < memoryRuns; ++run) {
        quorvane.start();
        if (!quorvane.waitForStarted()) {
            std::printf("could not start %s\n", QUORVANE_EXECUTABLE);
            return 1;
        }
        QThread::sleep(6); // the launch, the window and its first screen of rows
        resident.append(Bench::residentKilobytes(quorvane.processId()) / 1024.0);
        quorvane.terminate();
        quorvane.waitForFinished(5000);
    }
    const Bench::Figure memory = Bench::figureOf(resident);
    std::printf("resident memory with the main window open:          median %8.1f MiB, worst %8.1f MiB (%d runs)\n",
        memory.median, memory.worst, memoryRuns);
    return 0;
}
