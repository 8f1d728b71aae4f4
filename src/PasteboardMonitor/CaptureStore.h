#pragma once

#include "PasteboardMonitor/CapturedCopy.h"
#include "Store/App/App.h"
#include "Store/History/DeletedHistoryFiles.h"
#include "Store/PasteboardItem/PasteboardItem.h"

#include <QSet>
#include <QUuid>

#include <memory>
#include <mutex>
#include <optional>

class Database;
class DatabaseWriter;
class FaviconFiles;
class Persistence;

// Where a copy is attributed, as the main thread found it out.
struct CaptureSource {
    // The application whose App row the new history names; none for a copy without one.
    std::optional<RunningApplication> application;
    // Its App row, once lookUpApp() found one.
    std::optional<QUuid> appID;
    // The row to insert when that application has none yet. Drawing its icon needs the main thread, so
    // it is only made there, and only once lookUpApp() asked for it.
    std::optional<App::Draft> draft;
};

// Stores captured copies. The source application's App row is looked up first, outside any write
// transaction, so that a new application's row can be drafted on the main thread before the write.
// Then one write transaction either moves the stored history with the same content to the top, or
// inserts the App row when it is new, the History with one PasteboardItem row per item and type (large
// payloads as asset files), and trims the histories beyond the limit (HistoryRetention). When that
// transaction fails, at any statement or at its commit, nothing of the copy is stored and its new asset
// files are removed; the files of trimmed histories go once it has committed. Thread-safe: called on the
// capture worker, and on the main thread for drops.
class CaptureStore final {
public:
    enum class Result {
        Inserted, // a new history; its id is in the outcome
        Touched, // an equal copy was stored already and moved to the top
        Failed, // nothing was stored; the cause is logged
    };
    struct Outcome {
        Result result = Result::Failed;
        QUuid historyID;
        // Why nothing was stored, in SQLite's or the system's words ("database or disk is full").
        QString failure;
    };

    CaptureStore(std::shared_ptr<DatabaseWriter> database, bool isInMemory, const Persistence& persistence,
        const FaviconFiles& favicons);

    // Fills in the source's appID from the stored App row, unless a copy stored before found that the
    // application has one (store() then looks it up in its write). True when the caller must add a draft
    // before store(): the application has no row yet and the copy is not one stored already. A failing read
    // counts as no row.
    bool lookUpApp(const CapturedCopy& copy, CaptureSource& source) const;

    Outcome store(const CapturedCopy& copy, const CaptureSource& source, qint64 historyLimit) const;

private:
    struct Written {
        Outcome outcome;
        QList<PasteboardItem::Draft> drafts; // the new rows, whose asset files exist already
        DeletedHistoryFiles trimmed;
        // Whether the source application has its row once the write commits; unset when it was not asked.
        std::optional<bool> sourceAppStored;
    };

    void storeInTransaction(Database& db, const CapturedCopy& copy, const CaptureSource& source, qint64 historyLimit,
        Written& written) const;
    bool touchDuplicateHistory(Database& db, const QString& hash) const;
    std::optional<QUuid> sourceAppID(Database& db, const CaptureSource& source) const;
    QUuid insertHistory(Database& db, const CapturedCopy& copy, const std::optional<QUuid>& appID,
        QList<PasteboardItem::Draft>& drafts) const;

    // Whether the application has its row, as the last write that asked found out: most copies come from an
    // application with a row, and its row is then looked up inside the write alone, not first by a read too.
    bool hasStoredApp(const QString& bundleIdentifier) const;
    void noteStoredApp(const QString& bundleIdentifier, bool stored) const;

    std::shared_ptr<DatabaseWriter> m_database;
    mutable std::mutex m_storedAppsMutex;
    mutable QSet<QString> m_storedApps; // bundle identifiers
    bool m_isInMemory;
    const Persistence& m_persistence;
    const FaviconFiles& m_favicons;
};
