#pragma once

#include "Widgets/ActionTargets.h"

#include <QList>
#include <QMenu>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

// What a list's context menu acts on: the records under the click as the menu opened (the clicked row alone when
// it lies outside the selection, else the selection: clickedOrSelectedRows), held by identity until the item
// chosen from the menu has run. Rows that come or go while the menu shows (a copy arriving moves every row down)
// leave them as they were, and a record deleted meanwhile stays a target that its action finds gone: an action
// never falls on the record that took its row. `Record` is what the list's actions take (an id, a history).
// Main thread only.
template <typename Record> class MenuTargets final {
public:
    // A row's record; none for a row without one.
    using RecordAt = std::function<std::optional<Record>(int row)>;

    // Takes the records a menu opened on `clickedRow` (-1: on no row) acts on, with these rows selected.
    void take(int clickedRow, const QList<int>& selectedRows, const RecordAt& recordAt)
    {
        Held held;
        held.clicked = clickedRow >= 0 ? recordAt(clickedRow) : std::nullopt;
        for (const int row : clickedOrSelectedRows(clickedRow, selectedRows)) {
            if (std::optional<Record> record = recordAt(row)) {
                held.targets.append(std::move(*record));
            }
        }
        m_held = std::move(held);
        ++*m_generation;
    }

    // Lets the records go once `menu` has hidden and what its chosen item started has run (a chosen item's
    // action runs right after its menu hides), unless another menu took records meanwhile; then `forgotten` runs.
    void forgetAfter(QMenu& menu, std::function<void()> forgotten = {})
    {
        QObject::connect(
            &menu, &QMenu::aboutToHide, &menu,
            [generation = std::weak_ptr<int>(m_generation), taken = *m_generation, this, &menu,
                forgotten = std::move(forgotten)] {
                QTimer::singleShot(0, &menu, [generation, taken, this, forgotten] {
                    if (const auto current = generation.lock(); current && *current == taken) {
                        m_held.reset();
                        if (forgotten) {
                            forgotten();
                        }
                    }
                });
            },
            Qt::SingleShotConnection);
    }

    void forget()
    {
        m_held.reset();
        ++*m_generation;
    }

    bool isHeld() const { return m_held.has_value(); }
    // The record the menu was opened on; none when it opened on no row, or nothing is held.
    const std::optional<Record>& clicked() const { return m_held ? m_held->clicked : m_none; }
    // The records held, in the rows' order as the menu opened; empty when nothing is held.
    const QList<Record>& targets() const { return m_held ? m_held->targets : m_noTargets; }

private:
    struct Held {
        std::optional<Record> clicked;
        QList<Record> targets;
    };
    std::optional<Held> m_held;
    // Tells a delayed forgetting whether its records are still those held, and whether the holder still exists.
    std::shared_ptr<int> m_generation = std::make_shared<int>(0);
    std::optional<Record> m_none;
    QList<Record> m_noTargets;
};
