#pragma once

#include "PasteboardMonitor/CapturedCopy.h"
#include "Store/App/App.h"
#include "Store/History/DeletedHistoryFiles.h"
#include "Store/PasteboardItem/PasteboardItem.h"

#include <QUuid>

#include <memory>
#include <optional>

class Database;
class DatabaseWriter;
class Persistence;

// Where a copy is attributed, as the main thread found it out.
struct CaptureSource {
    // The application whose App row the new history names; none for a copy without one.
    std::optional<RunningApplication> application;
    // The row to insert when that application has none yet. Drawing its icon needs the main thread, so
    // it is only made there, and only once the store asked for it.
    std::optional<App::Draft> draft;
};

// Stores captured copies: in one write transaction either the stored history with the same content
// moves to the top, or the source App row is found or inserted, the new History goes in with one
// PasteboardItem row per item and type (large payloads as asset files), and the oldest histories beyond
// the limit are deleted. Asset files of a transaction that fails are taken back; those of trimmed
// histories go once the transaction committed. Thread-safe: called on the capture worker, and on the
// main thread for drops.
class CaptureStore final {
public:
    // Histories are only trimmed beyond this many, whatever the limit says.
    static constexpr qint64 trimThreshold = 500;

    enum class Result {
        Inserted, // a new history; its id is in the outcome
        Touched, // an equal copy was stored already and moved to the top
        Failed, // nothing was stored; the cause is logged
        NeedsAppDraft, // nothing was written: the source application has no row and the source no draft
    };
    struct Outcome {
        Result result = Result::Failed;
        QUuid historyID;
    };

    CaptureStore(std::shared_ptr<DatabaseWriter> database, bool isInMemory, const Persistence& persistence);

    Outcome store(const CapturedCopy& copy, const CaptureSource& source, qint64 historyLimit) const;

private:
    struct AppRow {
        std::optional<QUuid> id;
        bool needsDraft = false;
    };

    Outcome storeInTransaction(Database& db, const CapturedCopy& copy, const CaptureSource& source, qint64 historyLimit,
        QList<PasteboardItem::Draft>& drafts, DeletedHistoryFiles& trimmed) const;
    bool touchDuplicateHistory(Database& db, const QString& hash) const;
    AppRow sourceAppID(Database& db, const CaptureSource& source) const;
    QUuid insertHistory(Database& db, const CapturedCopy& copy, const std::optional<QUuid>& appID,
        QList<PasteboardItem::Draft>& drafts) const;
    DeletedHistoryFiles trimHistories(Database& db, const QUuid& newHistoryID, qint64 historyLimit) const;

    std::shared_ptr<DatabaseWriter> m_database;
    bool m_isInMemory;
    const Persistence& m_persistence;
};
