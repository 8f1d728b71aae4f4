#include "PasteboardMonitor/PasteboardMonitor.h"

#include "Core/AppPaths.h"
#include "Core/ErrorReporting.h"
#include "Core/FreedMemory.h"
#include "Core/Logging.h"
#include "Core/MainThread.h"
#include "Database/DatabaseWriter.h"
#include "Extensions/PasteboardType.h"
#include "PasteboardMonitor/CaptureFollowUps.h"
#include "PasteboardMonitor/PasteboardAccess.h"
#include "Platform/Pasteboard/MimeDataPasteboard.h"
#include "Platform/Pasteboard/Pasteboard.h"
#include "Platform/Pasteboard/PasteboardTypeMap.h"
#include "Platform/Workspace/ApplicationIcon.h"
#include "Platform/Workspace/Workspace.h"
#include "Settings/RecognitionLanguage.h"
#include "Settings/SettingsFileKeys.h"
#include "Settings/SettingsKeys.h"
#include "SharedValues/SharedValueStore.h"
#include "Store/Persistence.h"

#include <QCoreApplication>
#include <QMimeData>

#include <algorithm>
#include <utility>

// One change on its way through the capture. It is handed between the main thread and the worker, never
// used by both at once.
struct PasteboardMonitor::Capture {
    Pasteboard::ItemsReader read;
    std::optional<RunningApplication> front;
    bool frontIsThisProgram = false;
    qint64 historyLimit = 0;
    std::optional<CapturedCopy> copy;
    CaptureSource source;
    // The drawing of a new application's icon, made on the main thread and run on the worker.
    ApplicationIcon::PNGDrawing appIconDrawing;
    // Dropped content: recorded without the tick's tests but the skipped types, and not one of the tick's
    // captures.
    bool isDrop = false;
};

namespace {

bool databaseIsInMemory(const DatabaseWriter& database)
{
    const QString path = database.path();
    return path.isEmpty() || !path.startsWith(AppPaths::dataDirectory());
}

// The tick's tests that need the content: a skipped type anywhere, or a copy made in this program that
// is neither an image nor files.
bool skippedByTick(const CapturedCopy& copy, bool frontIsThisProgram)
{
    if (containsAnyType(copy.items, PasteboardMonitor::shouldSkippedPasteboardTypes())) {
        return true;
    }
    return frontIsThisProgram && copy.contentType != ContentType::Image && copy.contentType != ContentType::File;
}

// Runs `work` on the main thread, unless the monitor is gone by then. The monitor outlives the call: it stops
// its worker before it goes.
void onMain(PasteboardMonitor* monitor, std::function<void(PasteboardMonitor&)> work)
{
    asyncOnMain(monitor, [monitor, work = std::move(work)] { work(*monitor); });
}

// What a copy needs room for, roughly: its payloads.
// A copy this large leaves its buffers' pages to be handed back once it is stored.
constexpr qint64 largeCopyBytes = 1024 * 1024;

qint64 payloadBytes(const CapturedCopy& copy)
{
    qint64 bytes = 0;
    for (const PasteboardItemData& item : copy.items) {
        for (const QString& type : item.types()) {
            bytes += item.data(type).value_or(QByteArray()).size();
        }
    }
    return bytes;
}

qint64 historyLimit()
{
    return SharedValueStore::shared().get(historyLimitKey);
}

} // namespace

PasteboardMonitor::PasteboardMonitor(std::shared_ptr<DatabaseWriter> database, const Persistence& persistence,
    const FaviconFiles& favicons, Pasteboard& pasteboard, Workspace& workspace, CaptureFollowUps* followUps,
    QObject* parent)
    : QObject(parent)
    , m_database(std::move(database))
    , m_pasteboard(pasteboard)
    , m_workspace(workspace)
    , m_followUps(followUps)
    , m_persistence(persistence)
    , m_isInMemory(databaseIsInMemory(*m_database))
    , m_store(std::make_shared<const CaptureStore>(m_database, m_isInMemory, m_persistence, favicons))
    , m_changeCountAtStart(pasteboard.changeCount())
{
    m_timer.setInterval(timerInterval);
    connect(&m_timer, &QTimer::timeout, this, &PasteboardMonitor::tick);
    connect(&m_pasteboard, &Pasteboard::changed, this, [this] {
        noteFrontAtChange();
        wakeTick();
    });
}

PasteboardMonitor::~PasteboardMonitor()
{
    // What the worker handed to the main thread meanwhile goes with this object.
    m_worker.stop();
}

void PasteboardMonitor::startPolling()
{
    m_polling = true;
    m_phase.start();
    m_timer.stop();
    m_timer.start(timerInterval);
}

void PasteboardMonitor::stopPolling()
{
    m_polling = false;
    m_timer.stop();
    emit copyTaken();
}

bool PasteboardMonitor::hasUntakenCopy() const
{
    return m_polling && (m_capturing || (m_pasteboard.changeCount() != changeCount && !m_pasteboard.isOwnChange()));
}

void PasteboardMonitor::takeNow()
{
    if (m_polling) {
        checkForChangesInPasteboard();
    }
}

void PasteboardMonitor::tick()
{
    if (m_timer.interval() != timerInterval) {
        m_timer.setInterval(timerInterval); // back from the shorter wait to the phase
    }
    checkForChangesInPasteboard();
    if (!m_capturing && m_pasteboard.changeCount() == changeCount) {
        m_timer.stop();
    }
}

void PasteboardMonitor::wakeTick()
{
    if (!m_polling || m_timer.isActive()) {
        return;
    }
    m_timer.start(int(timerInterval - m_phase.elapsed() % timerInterval));
}

void PasteboardMonitor::noteFrontAtChange()
{
    m_frontAtChange = FrontAtChange{ m_pasteboard.changeCount(), m_workspace.frontmostApplication() };
}

std::optional<RunningApplication> PasteboardMonitor::frontOfChange(qint64 current)
{
    if (m_frontAtChange && m_frontAtChange->changeCount == current) {
        return m_frontAtChange->front;
    }
    // A change the pasteboard did not announce while the tick ran, or the content found at the start.
    return m_workspace.frontmostApplication();
}

const QSet<QString>& PasteboardMonitor::shouldSkippedPasteboardTypes()
{
    static const QSet<QString> types = {
        QStringLiteral("com.typeit4me.clipping"),
        QStringLiteral("com.agilebits.onepassword"),
        QString(PasteboardType::transient),
        QString(PasteboardType::concealed),
        QStringLiteral("org.nspasteboard.AutoGeneratedType"),
        QStringLiteral("com.runningwithcrayons.alfred.clipping"),
        QStringLiteral("com.wiheads.paste"),
        QStringLiteral("Pasteboard generator type"),
        QStringLiteral("com.raycast.RestoredType"),
        // Password managers on Linux mark secrets with this target.
        QString(PasteboardType::passwordManagerHint),
    };
    return types;
}

bool PasteboardMonitor::offersSkippedType(const QStringList& targets)
{
    return PasteboardTypeMap::typesOfTargets(targets).intersects(shouldSkippedPasteboardTypes());
}

bool PasteboardMonitor::isOwnApplication(const QString& bundleIdentifier, qint64 pid) const
{
    return pid == QCoreApplication::applicationPid() || bundleIdentifier == QLatin1String(AppPaths::applicationId);
}

void PasteboardMonitor::checkForChangesInPasteboard()
{
    const qint64 current = m_pasteboard.changeCount();
    // A change seen while a capture runs is examined once that capture is over.
    if (current == changeCount || m_capturing) {
        return;
    }
    // Stored before the content is read: a copy made while a slow owner is being read raises the count
    // again and is examined by a later tick.
    changeCount = current;
    std::optional<RunningApplication> front = frontOfChange(current);
    // Without a window in front (a copy made by a script, a hot-key daemon, a tray-only program, or on an
    // empty workspace) the copy is still recorded, with no source application; no ignore rule can apply.
    if (front && front->bundleIdentifier.isEmpty()) {
        front.reset();
    }
    const QList<IgnoreApp> ignored = SharedValueStore::shared().get(ignoreAppsFileKey);
    if ((front && isIgnored(ignored, front->bundleIdentifier)) || ownerIsIgnored(ignored, front)) {
        emit copyTaken();
        return;
    }
    auto capture = std::make_shared<Capture>();
    // A copy offering a skipped type is not read at all: the offered list decides, whatever the owner does with the
    // marker's own data.
    capture->read = m_pasteboard.itemsReaderUnlessOffered(shouldSkippedPasteboardTypes());
    capture->frontIsThisProgram = front && isOwnApplication(front->bundleIdentifier, front->pid);
    // What was on the clipboard before this monitor started was not copied in this program, even when
    // its window (shown by the launch) is in front by now; nor does that window tell where it came from.
    if (capture->frontIsThisProgram && current == m_changeCountAtStart) {
        capture->frontIsThisProgram = false;
        front.reset();
    }
    capture->front = front;
    capture->historyLimit = historyLimit();
    startCapture(std::move(capture));
}

bool PasteboardMonitor::isIgnored(const QList<IgnoreApp>& ignored, const QString& bundleIdentifier)
{
    return std::any_of(
        ignored.begin(), ignored.end(), [&](const IgnoreApp& app) { return app.id == bundleIdentifier; });
}

// The program that owns the clipboard need not be the one in front: a program in the background or in the
// tray that copies, or the one whose copy was left on the clipboard when this program started. Only asked
// while the ignore list has entries, and not when the front application (not ignored) or this program owns
// the copy.
bool PasteboardMonitor::ownerIsIgnored(const QList<IgnoreApp>& ignored, const std::optional<RunningApplication>& front)
{
    if (ignored.isEmpty()) {
        return false;
    }
    const std::optional<qint64> owner = m_pasteboard.ownerProcessID();
    if (!owner || *owner == QCoreApplication::applicationPid() || (front && front->pid == *owner)) {
        return false;
    }
    const std::optional<RunningApplication> application = m_workspace.applicationOfProcess(*owner);
    return application && isIgnored(ignored, application->bundleIdentifier);
}

void PasteboardMonitor::startCapture(std::shared_ptr<Capture> capture)
{
    m_capturing = true;
    postToWorker(std::move(capture), &PasteboardMonitor::readOnWorker);
}

void PasteboardMonitor::postToWorker(std::shared_ptr<Capture> capture, WorkerStep step)
{
    m_worker.post([capture = std::move(capture), store = m_store, self = Self(this), step] {
        // Whatever goes wrong, the capture ends, so the next change is not kept waiting.
        if (!withErrorReporting([&] { step(capture, *store, self); })) {
            onMain(self, [capture](PasteboardMonitor& monitor) { monitor.finishCapture(*capture, std::nullopt); });
        }
    });
}

void PasteboardMonitor::readOnWorker(
    const std::shared_ptr<Capture>& capture, const CaptureStore& store, const Self& self)
{
    capture->copy = CapturedCopy::classify(capture->read());
    capture->read = nullptr;
    if (!capture->copy || (!capture->isDrop && skippedByTick(*capture->copy, capture->frontIsThisProgram))) {
        onMain(self, [capture](PasteboardMonitor& monitor) { monitor.finishCapture(*capture, std::nullopt); });
        return;
    }
    capture->copy->measure();
    if (capture->copy->needsRunningApplications(capture->front)) {
        onMain(self, [capture](PasteboardMonitor& monitor) {
            capture->source.application
                = capture->copy->sourceApplication(capture->front, monitor.m_workspace.runningApplications());
            monitor.postToWorker(capture, &PasteboardMonitor::lookUpAppOnWorker);
        });
        return;
    }
    capture->source.application = capture->copy->sourceApplication(capture->front, {});
    lookUpAppOnWorker(capture, store, self);
}

void PasteboardMonitor::lookUpAppOnWorker(
    const std::shared_ptr<Capture>& capture, const CaptureStore& store, const Self& self)
{
    if (store.lookUpApp(*capture->copy, capture->source)) {
        onMain(self, [capture](PasteboardMonitor& monitor) {
            capture->appIconDrawing = monitor.appIconDrawing(*capture->source.application);
            monitor.postToWorker(capture, &PasteboardMonitor::draftAppOnWorker);
        });
        return;
    }
    storeOnWorker(capture, store, self);
}

// The row of an application the store does not know yet, with its icon drawn here.
void PasteboardMonitor::draftAppOnWorker(
    const std::shared_ptr<Capture>& capture, const CaptureStore& store, const Self& self)
{
    const RunningApplication& application = *capture->source.application;
    const ApplicationIcon::PNGDrawing drawIcon = std::exchange(capture->appIconDrawing, {});
    App::Draft draft;
    draft.id = QUuid::createUuid();
    draft.bundleIdentifier = application.bundleIdentifier;
    draft.name = application.localizedName;
    draft.iconData = drawIcon ? drawIcon() : std::nullopt;
    capture->source.draft = draft;
    storeOnWorker(capture, store, self);
}

void PasteboardMonitor::storeOnWorker(
    const std::shared_ptr<Capture>& capture, const CaptureStore& store, const Self& self)
{
    const CaptureStore::Outcome outcome = store.store(*capture->copy, capture->source, capture->historyLimit);
    std::optional<QUuid> inserted;
    if (outcome.result == CaptureStore::Result::Inserted) {
        inserted = outcome.historyID;
    }
    const qint64 bytes = payloadBytes(*capture->copy);
    // The payloads are given back here, on the worker that read them, rather than by the interface thread when
    // it is done with the capture: unmapping a large block is not the interface's work.
    capture->copy->items.clear();
    onMain(self, [capture, inserted, outcome, bytes](PasteboardMonitor& monitor) {
        monitor.noteStoreOutcome(outcome);
        monitor.finishCapture(*capture, inserted);
        if (bytes >= largeCopyBytes) {
            // What a large copy was read into is free by now; after the worker's task that read it.
            monitor.m_worker.post([] { releaseFreedMemory(); });
        }
    });
}

void PasteboardMonitor::noteStoreOutcome(const CaptureStore::Outcome& outcome)
{
    if (outcome.result == CaptureStore::Result::Failed) {
        if (!std::exchange(m_copiesNotKept, true)) {
            emit copiesNotKept(outcome.failure);
        }
    } else if (outcome.result == CaptureStore::Result::Inserted) {
        m_copiesNotKept = false;
    }
}

void PasteboardMonitor::finishCapture(const Capture& capture, const std::optional<QUuid>& inserted)
{
    if (inserted) {
        announce(*inserted, capture.copy->contentType);
    }
    if (capture.isDrop) {
        emit dropCaptured(inserted.has_value());
        return;
    }
    m_capturing = false;
    emit captureFinished();
    if (!isPolling()) {
        return;
    }
    if (m_pasteboard.changeCount() != changeCount) {
        checkForChangesInPasteboard();
    } else {
        // Nothing new came meanwhile: the tick sleeps until the next change instead of waking once more
        // to find none.
        m_timer.stop();
    }
    if (!m_capturing) {
        emit copyTaken();
    }
}

bool PasteboardMonitor::captureDrop(const QMimeData& dropped)
{
    // A secret dragged out of a password manager carries the same markers as one it copies.
    if (offersSkippedType(dropped.formats()) || m_pasteboard.dragOffersAnyOf(shouldSkippedPasteboardTypes())) {
        qCDebug(lcTrace) << "A drop marked as not to be recorded is refused; none of it is read";
        return false;
    }
    QList<PasteboardItemData> items = MimeDataPasteboard(dropped).items();
    if (items.isEmpty() || containsAnyType(items, shouldSkippedPasteboardTypes())) {
        return false;
    }
    auto capture = std::make_shared<Capture>();
    capture->read = [items = std::move(items)] { return items; };
    capture->isDrop = true;
    capture->front = m_workspace.frontmostApplication();
    if (capture->front && capture->front->bundleIdentifier.isEmpty()) {
        capture->front.reset();
    }
    capture->historyLimit = historyLimit();
    postToWorker(std::move(capture), &PasteboardMonitor::readOnWorker);
    return true;
}

// Only where the icon is to be found is asked here; the worker reads, draws and encodes it.
ApplicationIcon::PNGDrawing PasteboardMonitor::appIconDrawing(const RunningApplication& application)
{
    if (application == CapturedCopy::remoteClipboardApplication()) {
        return ApplicationIcon::pngDrawing({ application.iconName });
    }
    return m_workspace.iconPNGDrawing(application);
}

void PasteboardMonitor::announce(const QUuid& id, ContentType contentType)
{
    emit historyInserted(id);
    startFollowUps(id, contentType);
}

void PasteboardMonitor::startFollowUps(const QUuid& id, ContentType contentType)
{
    if (!m_followUps) {
        return;
    }
    auto& store = SharedValueStore::shared();
    if ((contentType == ContentType::Image || contentType == ContentType::File)
        && store.get(extractTextFromImagesKey)) {
        QStringList languages;
        for (const RecognitionLang& lang : store.get(recognitionLangsFileKey)) {
            languages.append(rawValue(lang.id));
        }
        m_followUps->extractText(id, languages, m_database);
    } else if (contentType == ContentType::URL && store.get(previewLinksKey)) {
        m_followUps->fetchLinkPreview(id, m_database);
    }
}
