#pragma once

#include "Platform/Pasteboard/PasteboardItemData.h"
#include "Store/History/History.h"
#include "Store/History/HistoryActions.h"
#include "Store/PasteboardItem/PasteboardItem.h"

#include <QObject>
#include <QSet>
#include <QTimer>

#include <memory>
#include <optional>

class CaptureFollowUps;
class Database;
class DatabaseWriter;
class Pasteboard;
class Persistence;
class Workspace;

// The clipboard recorder. Its owner runs the 0.5 s tick (startPolling/stopPolling); each tick decides
// whether the pasteboard holds a new copy that may be recorded and hands it to the capture, which
// stores one History with one PasteboardItem row per item and type, or only moves an equal copy to the top.
class PasteboardMonitor final : public QObject {
    Q_OBJECT

public:
    // Histories are only trimmed beyond this many, whatever the limit says.
    static constexpr qint64 trimThreshold = 500;

    // Large payloads of a file database go to the asset folder of `persistence`, which must outlive the monitor.
    PasteboardMonitor(std::shared_ptr<DatabaseWriter> database, const Persistence& persistence, Pasteboard& pasteboard,
        Workspace& workspace, CaptureFollowUps* followUps = nullptr, QObject* parent = nullptr);
    ~PasteboardMonitor() override;

    static constexpr int timerInterval = 500; // milliseconds

    // The last change count the tick examined; 0 after construction. Owners may set it (the paste stack
    // does, so content already on the pasteboard is not collected).
    qint64 changeCount = 0;

    // Restarts the tick (its phase too) or stops it.
    void startPolling();
    void stopPolling();
    bool isPolling() const { return m_timer.isActive(); }

    // True when the database is not the file database under the data folder.
    bool isInMemory() const { return m_isInMemory; }
    const std::shared_ptr<DatabaseWriter>& database() const { return m_database; }

    // One tick of the timer (main thread).
    void checkForChangesInPasteboard();

    // Records what a pasteboard holds (the general one from the tick, a drop's from a list). True only
    // when a new history was stored.
    bool capturePasteboard(Pasteboard& pasteboard);

    // The types whose presence means "do not record": other clipboard tools' transient and concealed
    // markers, our own transient marker and password managers' hint.
    static const QSet<QString>& shouldSkippedPasteboardTypes();

signals:
    void historyInserted(const QUuid& id);

private:
    bool captureItems(const QList<PasteboardItemData>& items);
    bool touchDuplicateHistory(const QString& hash);
    std::optional<QUuid> sourceAppID(const QList<PasteboardItemData>& items);
    // The capture's third transaction: the history, its rows and the trim. Fills `drafts` as it goes so
    // the caller can take back asset files when the transaction fails.
    QUuid insertHistory(Database& db, const QList<PasteboardItemData>& items, const QString& hash,
        ContentType contentType, const std::optional<QUuid>& appID, QList<PasteboardItem::Draft>& drafts,
        DeletedHistoryFiles& trimmed);
    DeletedHistoryFiles trimHistories(Database& db, const QUuid& newHistoryID);
    bool isOwnApplication(const QString& bundleIdentifier, qint64 pid) const;
    void startFollowUps(const QUuid& id, ContentType contentType);

    std::shared_ptr<DatabaseWriter> m_database;
    Pasteboard& m_pasteboard;
    Workspace& m_workspace;
    CaptureFollowUps* m_followUps;
    const Persistence& m_persistence;
    bool m_isInMemory;
    QTimer m_timer;
};
