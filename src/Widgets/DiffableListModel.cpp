#include "Widgets/DiffableListModel.h"

#include "Core/Logging.h"
#include "Extensions/ListExtensions.h"

#include <QSet>

#include <algorithm>
#include <cstdlib>
#include <numeric>
#include <optional>
#include <vector>

namespace {

// Marks a longest strictly increasing subsequence of `values`: the elements that may stay where they are
// while every other one moves.
std::vector<bool> longestIncreasingSubsequence(const QList<int>& values)
{
    const std::size_t count = static_cast<std::size_t>(values.size());
    std::vector<std::size_t> tails; // tails[k]: index of the smallest last element of an increasing run of length k + 1
    std::vector<std::ptrdiff_t> previous(count, -1);
    for (std::size_t i = 0; i < count; ++i) {
        const auto position = std::lower_bound(tails.cbegin(), tails.cend(), values.at(i),
            [&values](std::size_t index, int value) { return values.at(index) < value; });
        const auto length = static_cast<std::size_t>(position - tails.cbegin());
        previous[i] = length > 0 ? static_cast<std::ptrdiff_t>(tails[length - 1]) : -1;
        if (length == tails.size()) {
            tails.push_back(i);
        } else {
            tails[length] = i;
        }
    }
    std::vector<bool> kept(count, false);
    for (std::ptrdiff_t i = tails.empty() ? -1 : static_cast<std::ptrdiff_t>(tails.back()); i >= 0; i = previous[i]) {
        kept[static_cast<std::size_t>(i)] = true;
    }
    return kept;
}

} // namespace

DiffableListModel::DiffableListModel(QObject* parent)
    : QAbstractListModel(parent)
{
}

DiffableListModel::SnapshotChanges DiffableListModel::applySnapshot(const QList<RowIdentity>& rows)
{
    if (auto changes = applyInOrder(rows)) {
        return *changes;
    }
    SnapshotChanges changes;
    QList<RowIdentity> target;
    target.reserve(rows.size());
    QHash<QUuid, int> targetRow;
    targetRow.reserve(rows.size());
    for (const RowIdentity& row : rows) {
        if (targetRow.contains(row.id)) {
            ++changes.duplicatesDropped;
            continue;
        }
        targetRow.insert(row.id, static_cast<int>(target.size()));
        target.append(row);
    }
    if (changes.duplicatesDropped > 0) {
        qCWarning(lcInterface) << "A list snapshot named" << changes.duplicatesDropped
                               << "rows twice; each record is listed once";
    }
    // Where each current row goes (-1: it goes), read once: the steps below look no id up again.
    QList<int> oldTarget;
    oldTarget.reserve(m_rows.size());
    std::vector<bool> kept(static_cast<std::size_t>(target.size()), false);
    for (const RowIdentity& old : std::as_const(m_rows)) {
        const int found = targetRow.value(old.id, -1);
        oldTarget.append(found);
        if (found >= 0) {
            kept[static_cast<std::size_t>(found)] = true;
            if (target.at(found).revision != old.revision) {
                changes.changed.append(old.id);
            }
        }
    }

    if (separateRuns(oldTarget, kept) > maximumSeparateRuns) {
        applyAsLayoutChange(target, targetRow, oldTarget, changes);
    } else {
        removeRowsNotIn(oldTarget, changes);
        reorderKept(oldTarget, changes);
        insertRowsOf(target, changes);
    }

    Q_ASSERT(std::equal(m_rows.cbegin(), m_rows.cend(), target.cbegin(), target.cend(),
        [](const RowIdentity& a, const RowIdentity& b) { return a.id == b.id; }));
    m_rows = std::move(target);
    makeRoomAtFront(m_rows); // lists of histories get their new rows at the top
    m_rowOf = std::move(targetRow);
    m_rowBase = 0;
    std::sort(changes.changed.begin(), changes.changed.end(),
        [this](const QUuid& a, const QUuid& b) { return rowOf(a) < rowOf(b); });
    if (!changes.changed.isEmpty()) {
        emit rowContentWillChange(changes.changed);
        emitChanged(changes.changed, {});
    }
    return changes;
}

// The kept rows stay in their order; only a few runs of rows are removed or inserted (a copy added at the top
// of a full history while its oldest row leaves the bottom). Found by walking the current and the new rows side
// by side: no id is hashed but those where the two differ, so such a change of a long list costs little more
// than moving the rows' places along. Every new id is either matched in order with a current row or found
// nowhere among them, so the rows walked past as removed are not among the new ones either.
void DiffableListModel::extendRuns(QList<Run>& runs, int first, int count)
{
    if (!runs.isEmpty() && runs.last().first + runs.last().count == first) {
        runs.last().count += count;
    } else {
        runs.append({ first, count });
    }
}

std::optional<DiffableListModel::SnapshotChanges> DiffableListModel::applyEdit(
    const QList<int>& removedRows, const QList<std::pair<int, RowIdentity>>& inserted)
{
    const auto oldCount = static_cast<int>(m_rows.size());
    const auto newCount = static_cast<int>(oldCount - removedRows.size() + inserted.size());
    int previous = -1;
    for (const int row : removedRows) {
        if (row <= previous || row >= oldCount) {
            return std::nullopt;
        }
        previous = row;
    }
    struct Move {
        int row; // where the record stands now
        // Where it moves among the rows kept: from its row once the other removed rows have gone, to its row before
        // the new rows come in.
        int from;
        int to;
        RowIdentity identity;
    };
    std::optional<Move> move;
    QList<Run> insertions;
    QList<RowIdentity> rows;
    QSet<QUuid> ids;
    previous = -1;
    for (const auto& [row, identity] : inserted) {
        if (row <= previous || row >= newCount || ids.contains(identity.id)) {
            return std::nullopt;
        }
        ids.insert(identity.id);
        previous = row;
        // A record listed already comes back in another place only from a row that goes; any other would be a
        // move of a kept row, which applySnapshot() tells as one.
        if (const int listed = rowOf(identity.id); listed >= 0) {
            const auto removed = std::lower_bound(removedRows.cbegin(), removedRows.cend(), listed);
            if (move || removed == removedRows.cend() || *removed != listed) {
                return std::nullopt;
            }
            // The removed rows above it go first; the new rows above it (all inserted before it) come in after.
            move = Move{ listed, listed - static_cast<int>(removed - removedRows.cbegin()),
                row - static_cast<int>(rows.size()), identity };
            continue;
        }
        extendRuns(insertions, row, 1);
        rows.append(identity);
    }
    QList<Run> removals;
    for (const int row : removedRows) {
        if (!move || row != move->row) {
            extendRuns(removals, row, 1);
        }
    }
    if (!move) {
        return applyRuns(removals, insertions, rows);
    }
    // The other rows go, the record moves among the rows kept to where it stands once the new rows are in, and
    // those come in at their places.
    SnapshotChanges changes = applyRuns(removals, {}, {});
    const bool revised = m_rows.at(move->from).revision != move->identity.revision;
    moveRow(move->from, move->to, move->identity);
    changes.moved = move->from == move->to ? 0 : 1;
    const SnapshotChanges added = applyRuns({}, insertions, rows);
    changes.inserted = added.inserted;
    if (revised) {
        changes.changed = { move->identity.id };
        emit rowContentWillChange(changes.changed);
        emitChanged(changes.changed, {});
    }
    return changes;
}

void DiffableListModel::moveRow(int from, int to, const RowIdentity& identity)
{
    if (from != to) {
        // Qt names the destination as the row it goes before, counted before the move.
        beginMoveRows(QModelIndex(), from, from, QModelIndex(), from < to ? to + 1 : to);
        m_rows.move(from, to);
    }
    m_rows[to] = identity;
    for (int row = std::min(from, to); row <= std::max(from, to); ++row) {
        m_rowOf.insert(m_rows.at(row).id, row - m_rowBase);
    }
    if (from != to) {
        endMoveRows();
    }
}

std::optional<DiffableListModel::SnapshotChanges> DiffableListModel::applyInOrder(const QList<RowIdentity>& rows)
{
    if (m_rows.isEmpty()) {
        return fill(rows);
    }
    QList<Run> removals; // in the current rows, top down
    QList<Run> insertions; // in the new rows, top down
    QList<int> revised; // new rows whose record is kept with another revision
    QSet<QUuid> inserted;
    const auto extend = &DiffableListModel::extendRuns;
    const auto oldCount = static_cast<int>(m_rows.size());
    const auto newCount = static_cast<int>(rows.size());
    int current = 0;
    for (int next = 0; next < newCount;) {
        const RowIdentity& row = rows.at(next);
        if (current < oldCount && m_rows.at(current).id == row.id) {
            if (m_rows.at(current).revision != row.revision) {
                revised.append(next);
            }
            ++current;
            ++next;
            continue;
        }
        const int found = rowOf(row.id);
        if (found < 0) {
            if (inserted.contains(row.id)) {
                return std::nullopt; // a record named twice: the general apply drops the later one
            }
            inserted.insert(row.id);
            extend(insertions, next, 1);
            ++next;
        } else if (found > current) {
            extend(removals, current, found - current);
            current = found;
        } else {
            return std::nullopt; // a kept row moved, or a record is named twice
        }
        if (removals.size() + insertions.size() > maximumSeparateRuns) {
            return std::nullopt;
        }
    }
    if (current < oldCount) {
        extend(removals, current, oldCount - current);
    }
    QList<RowIdentity> insertedRows;
    for (const Run& run : std::as_const(insertions)) {
        insertedRows.append(rows.mid(run.first, run.count));
    }
    SnapshotChanges changes = applyRuns(removals, insertions, insertedRows);
    Q_ASSERT(std::equal(m_rows.cbegin(), m_rows.cend(), rows.cbegin(), rows.cend(),
        [](const RowIdentity& a, const RowIdentity& b) { return a.id == b.id; }));
    for (const int row : std::as_const(revised)) {
        m_rows[row].revision = rows.at(row).revision;
        changes.changed.append(m_rows.at(row).id);
    }
    if (!changes.changed.isEmpty()) {
        emit rowContentWillChange(changes.changed);
        emitChanged(changes.changed, {});
    }
    return changes;
}

// The first listing of a long list: every row is numbered as it comes, with no run to find or renumber.
std::optional<DiffableListModel::SnapshotChanges> DiffableListModel::fill(const QList<RowIdentity>& rows)
{
    SnapshotChanges changes;
    if (rows.isEmpty()) {
        return changes;
    }
    QHash<QUuid, int> rowOf;
    rowOf.reserve(rows.size());
    for (int row = 0; row < rows.size(); ++row) {
        rowOf.insert(rows.at(row).id, row);
        if (rowOf.size() != row + 1) {
            return std::nullopt; // a record named twice: the general apply drops the later one
        }
    }
    beginInsertRows(QModelIndex(), 0, static_cast<int>(rows.size()) - 1);
    m_rows = rows;
    makeRoomAtFront(m_rows);
    m_rowOf = std::move(rowOf);
    m_rowBase = 0;
    endInsertRows();
    changes.inserted = static_cast<int>(rows.size());
    return changes;
}

DiffableListModel::SnapshotChanges DiffableListModel::applyRuns(
    const QList<Run>& removals, const QList<Run>& insertions, const QList<RowIdentity>& inserted)
{
    const auto oldCount = static_cast<int>(m_rows.size());
    const auto newCount = static_cast<int>(oldCount + inserted.size()
        - std::accumulate(
            removals.cbegin(), removals.cend(), 0, [](int sum, const Run& run) { return sum + run.count; }));
    // Each run renumbers the rows on its shorter side; past a whole list's worth, the rows are numbered once
    // at the end instead.
    qsizetype renumbering = 0;
    int size = oldCount;
    for (const Run& run : removals) {
        size -= run.count;
        renumbering += std::min(run.first, size - run.first);
    }
    for (const Run& run : std::as_const(insertions)) {
        size += run.count;
        renumbering += std::min(run.first + run.count, size - run.first - run.count);
    }
    const bool renumberEachRun = renumbering <= newCount;

    SnapshotChanges changes;
    for (auto run = removals.crbegin(); run != removals.crend(); ++run) {
        beginRemoveRows(QModelIndex(), run->first, run->first + run->count - 1);
        for (int i = run->first; i < run->first + run->count; ++i) {
            m_rowOf.remove(m_rows.at(i).id);
        }
        m_rows.remove(run->first, run->count);
        if (renumberEachRun) {
            renumberAfterRun(run->first, -run->count);
        }
        endRemoveRows();
        changes.removed += run->count;
    }
    qsizetype next = 0;
    for (const Run& run : std::as_const(insertions)) {
        beginInsertRows(QModelIndex(), run.first, run.first + run.count - 1);
        m_rows.insert(run.first, run.count, RowIdentity());
        std::copy(inserted.cbegin() + next, inserted.cbegin() + next + run.count, m_rows.begin() + run.first);
        next += run.count;
        if (renumberEachRun) {
            renumberAfterRun(run.first, run.count);
        }
        endInsertRows();
        changes.inserted += run.count;
    }
    if (!renumberEachRun) {
        m_rowBase = 0;
        m_rowOf.clear();
        m_rowOf.reserve(newCount);
        for (int row = 0; row < newCount; ++row) {
            m_rowOf.insert(m_rows.at(row).id, row);
        }
    }
    makeRoomAtFront(m_rows); // a list filled by one run has room at its end only; once there, this costs nothing
    return changes;
}

void DiffableListModel::renumberAfterRun(int first, int shift)
{
    const auto size = static_cast<int>(m_rows.size());
    const int runEnd = first + std::max(shift, 0);
    // A base far from zero (after a billion copies at the top) is folded back before the numbers could overflow.
    const bool rebase = std::abs(m_rowBase) > (1 << 30);
    if (rebase) {
        m_rowBase = 0;
    }
    int from = first;
    int to = size;
    if (!rebase && first < size - runEnd) {
        m_rowBase += shift;
        from = 0;
        to = runEnd;
    } else if (rebase) {
        from = 0;
    }
    m_rowOf.reserve(size);
    for (int row = from; row < to; ++row) {
        m_rowOf.insert(m_rows.at(row).id, row - m_rowBase);
    }
}

// How many removals and insertions of neighbouring rows the apply would take one by one.
int DiffableListModel::separateRuns(const QList<int>& oldTarget, const std::vector<bool>& kept)
{
    int runs = 0;
    bool inRun = false;
    for (const int target : oldTarget) {
        const bool removed = target < 0;
        runs += removed && !inRun ? 1 : 0;
        inRun = removed;
    }
    inRun = false;
    for (const bool wasListed : kept) {
        const bool inserted = !wasListed;
        runs += inserted && !inRun ? 1 : 0;
        inRun = inserted;
    }
    return runs;
}

// The whole change at once: the rows become the target, every persistent index follows its record or, when
// the record is gone, becomes invalid.
void DiffableListModel::applyAsLayoutChange(const QList<RowIdentity>& target, const QHash<QUuid, int>& targetRow,
    const QList<int>& oldTarget, SnapshotChanges& changes)
{
    QList<int> keptTargetRows;
    keptTargetRows.reserve(oldTarget.size());
    for (const int row : oldTarget) {
        if (row >= 0) {
            keptTargetRows.append(row);
        } else {
            ++changes.removed;
        }
    }
    const std::vector<bool> inPlace = longestIncreasingSubsequence(keptTargetRows);
    changes.moved = static_cast<int>(std::count(inPlace.cbegin(), inPlace.cend(), false));
    changes.inserted = static_cast<int>(target.size() - keptTargetRows.size());
    changes.layoutChanged = true;

    emit layoutAboutToBeChanged();
    const QModelIndexList from = persistentIndexList();
    QModelIndexList to;
    to.reserve(from.size());
    for (const QModelIndex& index : from) {
        const int row = index.isValid() ? oldTarget.at(index.row()) : -1;
        to.append(row >= 0 ? createIndex(row, index.column()) : QModelIndex());
    }
    m_rows = target;
    m_rowOf = targetRow; // listeners of the layout change may look rows up
    m_rowBase = 0;
    changePersistentIndexList(from, to);
    emit layoutChanged();
}

// From the bottom up, one removal per run of neighbouring rows.
void DiffableListModel::removeRowsNotIn(const QList<int>& oldTarget, SnapshotChanges& changes)
{
    for (int last = static_cast<int>(m_rows.size()) - 1; last >= 0;) {
        if (oldTarget.at(last) >= 0) {
            --last;
            continue;
        }
        int first = last;
        while (first > 0 && oldTarget.at(first - 1) < 0) {
            --first;
        }
        beginRemoveRows(QModelIndex(), first, last);
        m_rows.remove(first, last - first + 1);
        endRemoveRows();
        changes.removed += last - first + 1;
        last = first - 1;
    }
}

void DiffableListModel::reorderKept(const QList<int>& oldTarget, SnapshotChanges& changes)
{
    QList<int> targetRows; // of the rows left after the removals, in their order
    targetRows.reserve(m_rows.size());
    for (const int row : oldTarget) {
        if (row >= 0) {
            targetRows.append(row);
        }
    }
    const std::vector<bool> inPlace = longestIncreasingSubsequence(targetRows);
    changes.moved = static_cast<int>(std::count(inPlace.cbegin(), inPlace.cend(), false));
    if (changes.moved == 0) {
        return;
    }
    if (changes.moved > maximumSingleMoves) {
        changes.layoutChanged = true;
        reorderAsLayoutChange(targetRows);
    } else {
        moveRowsOneByOne(targetRows, inPlace);
    }
}

// Each row outside the subsequence, taken in its new order, goes right after the placed row that comes
// before it in the new order; the placed rows therefore always stand in their new order.
void DiffableListModel::moveRowsOneByOne(const QList<int>& targetRows, const std::vector<bool>& inPlace)
{
    QList<int> current = targetRows; // the target row of each row as it now stands
    QSet<int> placed;
    QList<int> toMove;
    for (qsizetype i = 0; i < targetRows.size(); ++i) {
        if (inPlace[static_cast<std::size_t>(i)]) {
            placed.insert(targetRows.at(i));
        } else {
            toMove.append(targetRows.at(i));
        }
    }
    std::sort(toMove.begin(), toMove.end());
    for (const int moving : std::as_const(toMove)) {
        const int from = static_cast<int>(current.indexOf(moving));
        int predecessor = -1;
        for (int i = 0; i < current.size(); ++i) {
            if (current.at(i) < moving && placed.contains(current.at(i))
                && (predecessor < 0 || current.at(i) > current.at(predecessor))) {
                predecessor = i;
            }
        }
        placed.insert(moving);
        const int destination = predecessor + 1; // before the row that now stands there
        if (destination == from) {
            continue;
        }
        beginMoveRows(QModelIndex(), from, from, QModelIndex(), destination);
        const int to = from < destination ? destination - 1 : destination;
        m_rows.move(from, to);
        current.move(from, to);
        endMoveRows();
    }
}

void DiffableListModel::reorderAsLayoutChange(const QList<int>& targetRows)
{
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // The target rows are distinct: placing each row at its target and closing the gaps sorts them in
    // linear time.
    const int span = targetRows.isEmpty() ? 0 : *std::max_element(targetRows.cbegin(), targetRows.cend()) + 1;
    QList<int> byTarget(span, -1);
    for (int i = 0; i < targetRows.size(); ++i) {
        byTarget[targetRows.at(i)] = i;
    }
    QList<int> order;
    order.reserve(targetRows.size());
    for (const int i : std::as_const(byTarget)) {
        if (i >= 0) {
            order.append(i);
        }
    }
    QList<int> newRowOf(order.size());
    QList<RowIdentity> reordered;
    reordered.reserve(order.size());
    for (int newRow = 0; newRow < order.size(); ++newRow) {
        newRowOf[order.at(newRow)] = newRow;
        reordered.append(m_rows.at(order.at(newRow)));
    }
    m_rows = std::move(reordered);
    const QModelIndexList from = persistentIndexList();
    QModelIndexList to;
    to.reserve(from.size());
    for (const QModelIndex& index : from) {
        to.append(index.isValid() ? createIndex(newRowOf.at(index.row()), index.column()) : QModelIndex());
    }
    changePersistentIndexList(from, to);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

// The kept rows now stand in their new order: the new ones go into the gaps, one insertion per run.
void DiffableListModel::insertRowsOf(const QList<RowIdentity>& target, SnapshotChanges& changes)
{
    int row = 0;
    for (qsizetype next = 0; next < target.size();) {
        if (row < m_rows.size() && m_rows.at(row).id == target.at(next).id) {
            ++row;
            ++next;
            continue;
        }
        qsizetype end = next + 1;
        while (end < target.size() && (row >= m_rows.size() || m_rows.at(row).id != target.at(end).id)) {
            ++end;
        }
        const int count = static_cast<int>(end - next);
        beginInsertRows(QModelIndex(), row, row + count - 1);
        const qsizetype tail = m_rows.size() - row;
        m_rows.resize(m_rows.size() + count);
        std::move_backward(m_rows.begin() + row, m_rows.begin() + row + tail, m_rows.end());
        std::copy(target.cbegin() + next, target.cbegin() + end, m_rows.begin() + row);
        endInsertRows();
        changes.inserted += count;
        row += count;
        next = end;
    }
}

QUuid DiffableListModel::idAt(int row) const
{
    return row >= 0 && row < m_rows.size() ? m_rows.at(row).id : QUuid();
}

int DiffableListModel::rowOf(const QUuid& id) const
{
    const auto found = m_rowOf.constFind(id);
    return found == m_rowOf.cend() ? -1 : *found + m_rowBase;
}

int DiffableListModel::firstRowOf(const QList<QUuid>& ids) const
{
    int first = -1;
    for (const QUuid& id : ids) {
        if (const int row = rowOf(id); row >= 0 && (first < 0 || row < first)) {
            first = row;
        }
    }
    return first;
}

QModelIndex DiffableListModel::indexOf(const QUuid& id) const
{
    const int row = rowOf(id);
    return row >= 0 ? index(row) : QModelIndex();
}

void DiffableListModel::rowContentChanged(const QUuid& id, const QList<int>& roles)
{
    rowsContentChanged({ id }, roles);
}

void DiffableListModel::rowsContentChanged(const QList<QUuid>& ids, const QList<int>& roles)
{
    QList<QUuid> listed;
    for (const QUuid& id : ids) {
        if (m_rowOf.contains(id)) {
            listed.append(id);
        }
    }
    std::sort(listed.begin(), listed.end(), [this](const QUuid& a, const QUuid& b) { return rowOf(a) < rowOf(b); });
    emitChanged(listed, roles);
}

// One dataChanged per run of neighbouring rows; `ids` are in row order.
void DiffableListModel::emitChanged(const QList<QUuid>& ids, const QList<int>& roles)
{
    for (qsizetype i = 0; i < ids.size();) {
        const int first = rowOf(ids.at(i));
        int last = first;
        while (++i < ids.size() && rowOf(ids.at(i)) == last + 1) {
            ++last;
        }
        emit dataChanged(index(first), index(last), roles);
    }
}

int DiffableListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

QVariant DiffableListModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return {};
    }
    const QUuid& id = m_rows.at(index.row()).id;
    return role == IDRole ? QVariant::fromValue(id) : rowData(index.row(), id, role);
}

QVariant DiffableListModel::rowData(int, const QUuid&, int) const
{
    return {};
}
