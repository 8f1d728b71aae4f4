#pragma once

#include "Platform/Pasteboard/PasteboardTypeMap.h"
#include "Widgets/RowDragSource.h"

#include <QList>
#include <QObject>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>

class DatabaseWriter;
class Persistence;

// The rows of a list of histories dragged out (MouseSelectionTableView::setDragSource). Dragging a history out to
// another program carries its one pasteboard item with every stored representation, naming the program it was
// copied from, not marked transient (the receiver keeps it); a history of several items, one whose rows cannot be
// read, or one gone gives nothing: it cannot be dragged. What a drag carries may be a file of many megabytes, so it
// is read on the program's thread pool from the moment the row is pressed, like every other read of an action, and
// handed over when it is in. The interface thread neither reads it nor waits for it:
// a drag asked for sooner starts once it has arrived. Main thread only.
class HistoryRowDrag final : public QObject, public RowDragSource {
    Q_OBJECT

public:
    // The history of a row; a null id for none.
    using HistoryAt = std::function<QUuid(int row)>;

    // The persistence is the process's: it outlives the thread pool's work. No database: nothing is dragged.
    HistoryRowDrag(std::shared_ptr<DatabaseWriter> database, const Persistence& persistence, HistoryAt historyAt,
        QObject* parent = nullptr);
    ~HistoryRowDrag() override;

    void rowPressed(int row) override;
    void dragData(int row, Ready ready) override;

private:
    using Targets = std::optional<QList<PasteboardTypeMap::Target>>;
    // Starts reading what dragging the history carries.
    void read(const QUuid& id);
    void arrived(quint64 read, const Targets& targets);

    // The read of the history last pressed: under way until it is `done`, and who waits for it.
    struct Read {
        quint64 number = 0;
        QUuid id;
        bool done = false;
        Targets targets;
        Ready waiting;
    };

    std::shared_ptr<DatabaseWriter> m_database;
    const Persistence& m_persistence;
    HistoryAt m_historyAt;
    Read m_read;
    quint64 m_reads = 0;
};
