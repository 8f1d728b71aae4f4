#pragma once

#include "Platform/Pasteboard/PasteboardTypeMap.h"
#include "Store/History/History.h"

#include <QFuture>
#include <QList>
#include <QMimeData>
#include <QUuid>

#include <memory>
#include <optional>

class DatabaseWriter;
class Persistence;

// What dragging a recent history out to another program carries: its one pasteboard item with every stored
// representation, naming the program it was copied from, not marked transient (the receiver keeps it). A
// history of several items, or one whose rows cannot be read, gives nothing: it cannot be dragged. Any thread.
std::unique_ptr<QMimeData> recentHistoryDragData(
    DatabaseWriter& reader, const Persistence& persistence, const History& history);

// A drag must carry its data as it starts, and the data may be a file of many megabytes: it is read on a worker
// of the global thread pool from the moment the row is pressed, and a drag that starts before that read ends
// waits for the rest of it. Main thread only.
class RecentHistoryDrag final {
public:
    // The persistence is the process's: it outlives the thread pool's work.
    RecentHistoryDrag(std::shared_ptr<DatabaseWriter> database, const Persistence& persistence);

    // Starts reading what dragging the history would carry.
    void pressed(const History& history);
    // The data of a drag of the history: what its press started reading (or, for a row not pressed first, read
    // now); none when it cannot be dragged.
    std::unique_ptr<QMimeData> dragData(const History& history);

private:
    using Targets = std::optional<QList<PasteboardTypeMap::Target>>;
    struct Read {
        QUuid id;
        QFuture<Targets> targets;
    };

    std::shared_ptr<DatabaseWriter> m_database;
    const Persistence& m_persistence;
    std::optional<Read> m_read;
};
