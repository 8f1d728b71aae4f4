// Measures, on a database of 100,000 histories: the capture of a 1 KB text and of a 5 MB PNG (the median
// of several, from the tick until the history is committed and back on the main thread, and how long the
// tick itself held the main thread), reading the latest 500 histories, a two-term search, and the
// resident memory of the idle application.
#include "BenchSupport.h"

#include "Core/AppPaths.h"
#include "Core/ProcessInstance.h"
#include "Database/DatabasePool.h"
#include "Extensions/PasteboardType.h"
#include "PasteboardMonitor/PasteboardMonitor.h"
#include "Platform/Pasteboard/FakePasteboard.h"
#include "Platform/Workspace/FakeWorkspace.h"
#include "Settings/SettingsKeys.h"
#include "SharedValues/SharedValueStore.h"
#include "Store/History/History.h"
#include "Store/History/HistoryListQueries.h"
#include "Store/PasteboardItem/PasteboardItem.h"
#include "Store/Persistence.h"
#include "Store/RecordQueries.h"
#include "Store/StoreInstances.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int historyCount = 100'000;

const char* words[] = { "apple", "orange", "meeting", "invoice", "report", "red", "green", "address", "phone", "code" };

void populate(DatabaseWriter& db)
{
    const QString text(PasteboardType::string);
    db.write([&](Database& d) {
        QList<History::Draft> histories;
        QList<PasteboardItem::Draft> items;
        auto* random = QRandomGenerator::global();
        for (int i = 0; i < historyCount; ++i) {
            History::Draft h;
            h.id = QUuid::createUuid();
            h.title = QStringLiteral("%1 %2 %3 #%4")
                          .arg(QLatin1String(words[random->bounded(10)]), QLatin1String(words[random->bounded(10)]),
                              QLatin1String(words[random->bounded(10)]))
                          .arg(i);
            h.hash = QString::number(i);
            h.contentType = ContentType::PlainText;
            h.copiedAt = QDateTime::currentDateTimeUtc().addSecs(-historyCount + i);
            h.createdAt = h.copiedAt;
            histories.append(h);
            PasteboardItem::Draft item;
            item.id = QUuid::createUuid();
            item.historyID = *h.id;
            item.type = text;
            item.data = h.title.toUtf8();
            items.append(item);
            Bench::insertGathered(d, histories, items, 10'000);
        }
        Bench::insertGathered(d, histories, items);
    });
}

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

struct CaptureTime {
    double stored; // milliseconds from the tick until the capture's outcome is back on the main thread
    double tick; // milliseconds the tick itself took on the main thread
};

CaptureTime timeCapture(
    PasteboardMonitor& monitor, FakePasteboard& pasteboard, const QString& type, const QByteArray& data)
{
    PasteboardItemData item;
    item.setData(type, data);
    pasteboard.setContent({ item });
    QEventLoop finished;
    QObject::connect(&monitor, &PasteboardMonitor::captureFinished, &finished, &QEventLoop::quit);
    QElapsedTimer timer;
    timer.start();
    monitor.checkForChangesInPasteboard();
    const double tick = timer.nsecsElapsed() / 1e6;
    if (monitor.isCapturing()) {
        finished.exec();
    }
    return { timer.nsecsElapsed() / 1e6, tick };
}

// The median of several captures of the payload, each made a new copy by a number after it (an image
// decoder stops at the image's end). One capture alone says little on a busy machine.
CaptureTime medianCapture(
    PasteboardMonitor& monitor, FakePasteboard& pasteboard, const QString& type, const QByteArray& data)
{
    constexpr int rounds = 15;
    QList<double> stored;
    QList<double> ticks;
    for (int round = 0; round < rounds; ++round) {
        const CaptureTime time = timeCapture(monitor, pasteboard, type, data + QByteArray::number(round));
        stored.append(time.stored);
        ticks.append(time.tick);
    }
    std::sort(stored.begin(), stored.end());
    std::sort(ticks.begin(), ticks.end());
    return { stored[rounds / 2], ticks[rounds / 2] };
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home;
    for (const char* name : { "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME" }) {
        const QString path = home.path() + QLatin1Char('/') + QLatin1String(name);
        QDir().mkpath(path);
        qputenv(name, path.toUtf8());
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    SharedValueStore sharedValues;
    const ProcessInstance<SharedValueStore> sharedValuesInstance(sharedValues);
    StoreInstances store(AppPaths::dataDirectory());

    auto db = store.persistence().openDatabase();
    QElapsedTimer timer;
    timer.start();
    populate(*db);
    std::printf("populated %d histories in %.1f s\n", historyCount, timer.elapsed() / 1000.0);

    // Keep every history: the measurement is of capturing into a full database, not of trimming it.
    sharedValues.set(historyLimitKey, 1'000'000);
    FakePasteboard pasteboard;
    FakeWorkspace workspace;
    workspace.setFrontmostApplication(
        RunningApplication{ QStringLiteral("org.example.Editor"), QStringLiteral("Editor"), {}, 1 });
    PasteboardMonitor monitor(db, store.persistence(), pasteboard, workspace);
    timeCapture(monitor, pasteboard, QString(PasteboardType::string), "warm-up");

    QByteArray text(1024, 'a');
    text.append(QByteArray::number(QRandomGenerator::global()->generate()));
    const CaptureTime textTime = medianCapture(monitor, pasteboard, QString(PasteboardType::string), text);
    std::printf("capture of a 1 KB text:          %8.2f ms (main thread %.2f ms)\n", textTime.stored, textTime.tick);
    const QByteArray png = noisePng(1450, 1150); // about 5 MB of incompressible pixels
    const CaptureTime pngTime = medianCapture(monitor, pasteboard, QString(PasteboardType::png), png);
    std::printf("capture of a %.1f MB PNG:         %8.2f ms (main thread %.2f ms)\n", png.size() / 1e6, pngTime.stored,
        pngTime.tick);

    timer.restart();
    const auto latest = db->read([](Database& d) {
        return fetchAll<History>(
            d, historiesQuery(QString(), HistoryList::All, HistorySortOrder::DateCopied).limit(500));
    });
    std::printf("read the latest %lld histories:  %8.2f ms\n", static_cast<long long>(latest.size()),
        timer.nsecsElapsed() / 1e6);

    timer.restart();
    const auto found = db->read([](Database& d) {
        return fetchAll<History>(
            d, historiesQuery(QStringLiteral("apple invoice"), HistoryList::All, HistorySortOrder::DateCopied));
    });
    std::printf("two-term search (%lld matches):  %8.2f ms\n", static_cast<long long>(found.size()),
        timer.nsecsElapsed() / 1e6);

    db.reset();
    QProcess quorvane;
    quorvane.setProgram(QStringLiteral(QUORVANE_EXECUTABLE));
    quorvane.setArguments({ QStringLiteral("--login-item") });
    // Its own session: no bus, so it never meets a Quorvane the user is running.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=/nonexistent"));
    quorvane.setProcessEnvironment(environment);
    quorvane.start();
    if (quorvane.waitForStarted()) {
        QThread::sleep(5);
        std::printf("resident memory of the idle application: %lld KB\n",
            static_cast<long long>(Bench::residentKilobytes(quorvane.processId())));
        quorvane.terminate();
        quorvane.waitForFinished(5000);
    }
    return 0;
}
