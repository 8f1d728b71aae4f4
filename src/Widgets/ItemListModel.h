#pragma once

#include "Widgets/DiffableListModel.h"

#include <QHash>
#include <QList>
#include <QVariant>

#include <functional>
#include <utility>

// A DiffableListModel that keeps the whole records of its rows, for lists short enough to hold in memory
// (the paste list's 600 rows, the paste stack, the recent histories). `identify` names a record's row (its
// id and a revision that changes with what the row shows); `present` answers the roles, from the record
// alone. Main thread only.
template <typename Item> class ItemListModel : public DiffableListModel {
public:
    using Identify = std::function<RowIdentity(const Item&)>;
    using Present = std::function<QVariant(const Item&, int row, int role)>;

    ItemListModel(Identify identify, Present present, QObject* parent = nullptr)
        : DiffableListModel(parent)
        , m_identify(std::move(identify))
        , m_present(std::move(present))
    {
    }

    // Applies the records as the new snapshot (see applySnapshot; a repeated id keeps its first record).
    SnapshotChanges applyItems(const QList<Item>& items)
    {
        QList<RowIdentity> rows;
        rows.reserve(items.size());
        QHash<QUuid, Item> next;
        next.reserve(items.size());
        for (const Item& item : items) {
            const RowIdentity row = m_identify(item);
            rows.append(row);
            if (!next.contains(row.id)) {
                next.insert(row.id, item);
            }
        }
        // While the rows change, both the leaving and the arriving records answer the views.
        for (auto it = next.cbegin(); it != next.cend(); ++it) {
            m_items.insert(it.key(), it.value());
        }
        const SnapshotChanges changes = applySnapshot(rows);
        m_items = std::move(next);
        return changes;
    }

    // The record of a row or of an id; null when there is none.
    const Item* itemAt(int row) const { return item(idAt(row)); }
    const Item* item(const QUuid& id) const
    {
        const auto found = m_items.constFind(id);
        return found != m_items.constEnd() ? &found.value() : nullptr;
    }

    // Every record in row order.
    QList<Item> items() const
    {
        QList<Item> ordered;
        ordered.reserve(snapshot().size());
        for (const RowIdentity& row : snapshot()) {
            ordered.append(m_items.value(row.id));
        }
        return ordered;
    }

protected:
    QVariant rowData(int row, const QUuid& id, int role) const override
    {
        const Item* record = item(id);
        return record ? m_present(*record, row, role) : QVariant();
    }

private:
    Identify m_identify;
    Present m_present;
    QHash<QUuid, Item> m_items;
};
