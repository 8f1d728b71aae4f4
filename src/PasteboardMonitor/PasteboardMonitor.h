#pragma once

#include "Database/WorkerPool.h"
#include "PasteboardMonitor/CaptureStore.h"
#include "Platform/Pasteboard/PasteboardItemData.h"
#include "Platform/Workspace/ApplicationIcon.h"
#include "Settings/IgnoreApp.h"
#include "Store/History/ContentType.h"

#include <QElapsedTimer>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <QTimer>

#include <memory>
#include <optional>

class CaptureFollowUps;
class DatabaseWriter;
class FaviconFiles;
class Pasteboard;
class Persistence;
class QMimeData;
class Workspace;

// The clipboard recorder. Its owner runs the 0.5 s tick (startPolling/stopPolling); each tick decides
// from cheap facts (the change count, the application that was in front when the pasteboard announced the
// change, the ignore list and, while that list has entries, the program that owns the clipboard) whether the
// pasteboard may hold a new copy to record, and
// hands it to the capture worker, one thread of the monitor's own. The worker reads the content (which may
// wait for a slow program), classifies it once, applies the tests that need it, and stores one History
// with one PasteboardItem row per item and type, or only moves an equal copy to the top. Its outcome comes
// back to the main thread, which announces the new history and starts its follow-ups. Captures run one at
// a time, in the order of the changes; a change seen while one runs is examined once it is over. Main
// thread only, except for the worker's own work.
class PasteboardMonitor final : public QObject {
    Q_OBJECT

public:
    // Destroying the monitor waits for the capture the worker is running, if any (its reads are bounded
    // by the pasteboard's time-outs); one that still needed the main thread is dropped.
    // Large payloads of a file database go to the asset folder of `persistence`; the favicons of histories the
    // limit trims go from `favicons`. Both must outlive the monitor.
    PasteboardMonitor(std::shared_ptr<DatabaseWriter> database, const Persistence& persistence,
        const FaviconFiles& favicons, Pasteboard& pasteboard, Workspace& workspace,
        CaptureFollowUps* followUps = nullptr, QObject* parent = nullptr);
    ~PasteboardMonitor() override;

    static constexpr int timerInterval = 500; // milliseconds

    // The last change count the tick examined; 0 after construction, so the first tick examines what is
    // on the pasteboard already like a new copy. Owners may set it (the paste stack does, so content
    // already on the pasteboard is not collected).
    qint64 changeCount = 0;

    // Restarts the tick (its phase too) or stops it. While polling, the timer sleeps whenever a tick found
    // nothing left to examine, and the pasteboard's change announcement wakes it for the next tick on the
    // same phase: a change is examined at the same tick as with a timer that never stops, without waking
    // the program twice a second while nothing is copied. A capture that ends with nothing new on the
    // pasteboard puts it to sleep too.
    void startPolling();
    void stopPolling();
    bool isPolling() const { return m_polling; }
    // Whether a tick is due (the timer runs).
    bool isTickScheduled() const { return m_timer.isActive(); }

    // True when the database is not the file database under the data folder.
    bool isInMemory() const { return m_isInMemory; }
    const std::shared_ptr<DatabaseWriter>& database() const { return m_database; }

    // One tick of the timer (main thread). Returns at once; a change worth capturing is handed to the
    // worker, and captureFinished() follows.
    void checkForChangesInPasteboard();

    // True from the moment a tick hands a change to the worker until its outcome is back.
    bool isCapturing() const { return m_capturing; }

    // Whether a copy another program made is on the pasteboard and not taken yet: its change was announced and not
    // examined, or its capture is under way. Only while polling: a paused monitor takes nothing. Cheap.
    bool hasUntakenCopy() const;
    // Examines an untaken copy now rather than at the next tick (the tick keeps its phase).
    void takeNow();

    // Records dropped content as a copy, on the capture worker like a copy the tick hands over, without the
    // tick's tests but one: content offering a skipped type is never recorded, nor read. That is decided from the
    // formats the drop offers, and the whole list its source offers (the pasteboard's dragOffersAnyOf), before the
    // rest is read here: its data lives only while the drop event is handled. False, recording nothing, for a skipped
    // type or no items; otherwise the capture runs after any under way and dropCaptured follows (after
    // historyInserted for a new history).
    bool captureDrop(const QMimeData& dropped);

    // The types whose presence means "do not record": other clipboard tools' transient and concealed
    // markers, our own transient marker and password managers' hint.
    static const QSet<QString>& shouldSkippedPasteboardTypes();
    // Whether content offered under these MIME types or X11 targets (a drag's formats) carries one of them;
    // nothing is read.
    static bool offersSkippedType(const QStringList& targets);

signals:
    void historyInserted(const QUuid& id);
    // A capture a tick started is over, whatever its outcome (after historyInserted for a new history).
    void captureFinished();
    // A capture captureDrop() started is over; `inserted` when it stored a new history (an equal one only
    // moves to the top).
    void dropCaptured(bool inserted);
    // A copy could not be stored (a full disk: the database or an asset file cannot grow), and it is the first
    // since a copy was last stored; `reason` in SQLite's or the system's words. Sent once per such spell, not for
    // every copy. Any new copy stored ends the spell, also a small text after a refused image: a disk that takes
    // it has room again for a while, and the next copy it refuses is told again.
    void copiesNotKept(const QString& reason);
    // hasUntakenCopy() may have become false: a change was examined, a capture ended, or polling stopped.
    void copyTaken();

private:
    struct Capture;
    // The worker's way back: what it hands to the main thread with the monitor as context runs only while
    // the monitor exists.
    using Self = PasteboardMonitor*;

    bool isOwnApplication(const QString& bundleIdentifier, qint64 pid) const;
    static bool isIgnored(const QList<IgnoreApp>& ignored, const QString& bundleIdentifier);
    bool ownerIsIgnored(const QList<IgnoreApp>& ignored, const std::optional<RunningApplication>& front);
    // The worker's steps; they reach the monitor only through `self`, on the main thread.
    using WorkerStep = void (*)(const std::shared_ptr<Capture>& capture, const CaptureStore& store, const Self& self);
    static void readOnWorker(const std::shared_ptr<Capture>& capture, const CaptureStore& store, const Self& self);
    static void lookUpAppOnWorker(const std::shared_ptr<Capture>& capture, const CaptureStore& store, const Self& self);
    static void draftAppOnWorker(const std::shared_ptr<Capture>& capture, const CaptureStore& store, const Self& self);
    static void storeOnWorker(const std::shared_ptr<Capture>& capture, const CaptureStore& store, const Self& self);

    void startCapture(std::shared_ptr<Capture> capture);
    void postToWorker(std::shared_ptr<Capture> capture, WorkerStep step);
    void finishCapture(const Capture& capture, const std::optional<QUuid>& inserted);
    void noteStoreOutcome(const CaptureStore::Outcome& outcome);
    ApplicationIcon::PNGDrawing appIconDrawing(const RunningApplication& application);
    void announce(const QUuid& id, ContentType contentType);
    void startFollowUps(const QUuid& id, ContentType contentType);

    std::shared_ptr<DatabaseWriter> m_database;
    Pasteboard& m_pasteboard;
    Workspace& m_workspace;
    CaptureFollowUps* m_followUps;
    const Persistence& m_persistence;
    bool m_isInMemory;
    std::shared_ptr<const CaptureStore> m_store;
    void tick();
    // The pasteboard announced a change: the sleeping timer wakes for the next tick on its phase.
    void wakeTick();
    // The pasteboard announced a change: the application in front now is where the copy was made.
    void noteFrontAtChange();
    // The application in front where the current change was made: as noted when it was announced, else now.
    std::optional<RunningApplication> frontOfChange(qint64 current);

    // The application in front when the pasteboard announced its latest change, and that change's count. The tick
    // comes up to half a second later, and later still behind a slow capture: by then the user may have opened
    // one of this program's windows, and a copy made in another program would be taken for one of its own.
    struct FrontAtChange {
        qint64 changeCount = 0;
        std::optional<RunningApplication> front;
    };
    std::optional<FrontAtChange> m_frontAtChange;

    QTimer m_timer;
    bool m_polling = false;
    QElapsedTimer m_phase; // since startPolling(); ticks fall on its multiples of timerInterval
    bool m_capturing = false;
    // Whether a copy was refused since a new copy was last stored: a spell of copies not kept goes on.
    bool m_copiesNotKept = false;
    // The pasteboard's change count when the monitor was made: a change count still equal to it is a
    // copy made before the monitor (and, for the program's own monitor, the program) started.
    qint64 m_changeCountAtStart;
    // Declared last, so it is stopped first: a capture under way is finished before the monitor goes.
    WorkerPool m_worker{ 1 };
};
