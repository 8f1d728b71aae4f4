#pragma once

#include <QAbstractListModel>
#include <QHash>
#include <QList>
#include <QUuid>

#include <optional>
#include <vector>

// A list model whose rows are records identified by id. A new snapshot (the ids in their new order, each
// with a revision that changes whenever what its row shows changes) is applied as the smallest set of
// removals, moves and insertions, then dataChanged for the kept rows whose revision changed; the model is
// never reset, so selections, the current row and the scroll position follow the records.
//
// The model knows ids only. What a row shows comes from rowData(), which subclasses answer from memory:
// ItemListModel keeps whole records, a long list keeps ids and asks an AsyncRowCache that loads rows off the
// main thread and reports them back through rowContentChanged(). rowData() never reads the database or a
// file. Main thread only.
//
// Cost: an apply that keeps the order of the kept rows and only inserts or removes a few runs of neighbouring rows
// (a copy added while the oldest row goes, a few rows deleted together) compares the rows and renumbers those on
// the shorter side of each run; any other apply is linear in
// the rows (a hash of ids and a longest increasing subsequence of the kept rows); a reorder of more than a few dozen
// rows becomes one layout change with the persistent indexes remapped, instead of one move per row, and so does a
// change that would remove or insert rows in more than a few dozen separate places (a filter of a long list): the
// persistent indexes of removed rows become invalid, the others follow their records.
class DiffableListModel : public QAbstractListModel {
    Q_OBJECT

public:
    // The role under which every row answers its id (QUuid). Roles of subclasses start above it.
    static constexpr int IDRole = Qt::UserRole;

    struct RowIdentity {
        QUuid id;
        // Any number that differs when the row's content differs (a hash of the fields shown).
        size_t revision = 0;

        bool operator==(const RowIdentity&) const = default;
    };

    // What one apply did.
    struct SnapshotChanges {
        int inserted = 0;
        int removed = 0;
        int moved = 0; // kept rows that changed place, by moves or within the layout change
        bool layoutChanged = false; // the moves (or the whole apply) were applied as one layout change
        QList<QUuid> changed; // kept rows whose revision changed, in their new order
        int duplicatesDropped = 0; // later occurrences of an id already in the snapshot
    };

    // Above this many moved rows the reorder is one layout change; above this many separate runs of removed
    // or inserted rows, so is the whole apply.
    static constexpr int maximumSingleMoves = 48;
    static constexpr int maximumSeparateRuns = 48;

    explicit DiffableListModel(QObject* parent = nullptr);

    // Applies the snapshot. An id that occurs twice keeps its first place; the later ones are dropped (and
    // logged), since two rows cannot be one record.
    SnapshotChanges applySnapshot(const QList<RowIdentity>& rows);

    // Applies a change known row by row as applySnapshot() would apply the rows it leads to: `removedRows`, rows of
    // the current list (ascending), go; `inserted`, rows of the new list (ascending) with their records, come in;
    // every other row keeps its record and its place in the order. One record may be both in a removed row and
    // inserted (a history copied again, which goes to the top): its row moves, keeping its selection, and changes
    // its revision. Costs the rows named (and moving the others along), not a walk over every row. None, with
    // nothing changed, when the change is not of that kind (a record inserted that is listed already in a row
    // kept, or twice, more than one such move, rows out of range or order).
    std::optional<SnapshotChanges> applyEdit(
        const QList<int>& removedRows, const QList<std::pair<int, RowIdentity>>& inserted);
    const QList<RowIdentity>& snapshot() const { return m_rows; }
    // The id of a row; a null id out of range.
    QUuid idAt(int row) const;
    // The row of an id; -1 when it is not listed.
    int rowOf(const QUuid& id) const;
    // The first row that lists one of the ids; -1 when none is listed.
    int firstRowOf(const QList<QUuid>& ids) const;
    QModelIndex indexOf(const QUuid& id) const;

    // Tells the views that a row's content arrived or changed (a thumbnail was made, a row was loaded);
    // nothing when the id is not listed. Empty roles: every role.
    void rowContentChanged(const QUuid& id, const QList<int>& roles = {});
    void rowsContentChanged(const QList<QUuid>& ids, const QList<int>& roles = {});

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

signals:
    // Sent during an apply, before dataChanged, with the kept rows whose revision changed: caches of row
    // content drop those ids here so the views ask for them again.
    void rowContentWillChange(const QList<QUuid>& ids);

protected:
    // What a row shows for a role other than IDRole. The default answers nothing.
    virtual QVariant rowData(int row, const QUuid& id, int role) const;

private:
    struct Run {
        int first = 0;
        int count = 0;
    };
    // The apply when the kept rows keep their order and at most a few runs of rows are inserted or removed;
    // none otherwise.
    std::optional<SnapshotChanges> applyInOrder(const QList<RowIdentity>& rows);
    std::optional<SnapshotChanges> fill(const QList<RowIdentity>& rows);
    // Removes the runs of current rows (top down), then inserts the runs of new rows (top down) holding
    // `inserted`, the new rows of every run in order.
    SnapshotChanges applyRuns(
        const QList<Run>& removals, const QList<Run>& insertions, const QList<RowIdentity>& inserted);
    static void extendRuns(QList<Run>& runs, int first, int count);
    // Tells m_rowOf the rows after a run of `shift` rows was inserted at `first` (removed: a negative shift).
    // Only the shorter side is renumbered: the rows after the run, or those before it (and the new ones) while
    // m_rowBase moves every other row, so that a copy added at the top of a long list costs no renumbering.
    void renumberAfterRun(int first, int shift);
    // oldTarget: the target row of each current row, -1 for a row that goes.
    void removeRowsNotIn(const QList<int>& oldTarget, SnapshotChanges& changes);
    void reorderKept(const QList<int>& oldTarget, SnapshotChanges& changes);
    void moveRowsOneByOne(const QList<int>& targetRows, const std::vector<bool>& inPlace);
    // Moves one row and gives it the record's identity; renumbers the rows in between.
    void moveRow(int from, int to, const RowIdentity& identity);
    void reorderAsLayoutChange(const QList<int>& targetRows);
    void insertRowsOf(const QList<RowIdentity>& target, SnapshotChanges& changes);
    static int separateRuns(const QList<int>& oldTarget, const std::vector<bool>& kept);
    void applyAsLayoutChange(const QList<RowIdentity>& target, const QHash<QUuid, int>& targetRow,
        const QList<int>& oldTarget, SnapshotChanges& changes);
    void emitChanged(const QList<QUuid>& ids, const QList<int>& roles);

    QList<RowIdentity> m_rows;
    // A row is its number here plus m_rowBase.
    QHash<QUuid, int> m_rowOf;
    int m_rowBase = 0;
};
