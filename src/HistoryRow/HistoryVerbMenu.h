#pragma once

#include "HistoryRow/HistoryVerb.h"
#include "Platform/Desktop/OpenWith.h"
#include "Settings/RawValue.h"

#include <QList>
#include <QString>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <optional>

class QAction;
class QMenu;

// The menu items of a window's verbs. Main thread only.

// One item: its verb, the window's identifier for it, and whether a separator stands before it.
struct HistoryVerbItem {
    HistoryVerb verb;
    QString identifier;
    bool separatorBefore = false;
};

// A window's list of verbs as items: one per case of its action enumeration (which gives each case's verb
// through historyVerb()), in order, identified by the case's raw value, a separator before each of
// `separatorsBefore`.
template <HasRawValues Action> QList<HistoryVerbItem> historyVerbItems(std::initializer_list<Action> separatorsBefore)
{
    QList<HistoryVerbItem> items;
    for (const Action action : allCases<Action>()) {
        const bool separator
            = std::find(separatorsBefore.begin(), separatorsBefore.end(), action) != separatorsBefore.end();
        items.append({ historyVerb(action), rawValue(action), separator });
    }
    return items;
}

// Appends the items in order, each with its verb's title and icon and no key, identified by its identifier
// (actionIdentifier) and carrying its verb; choosing one calls `perform` with the verb. Returns the items.
QList<QAction*> addHistoryVerbItems(
    QMenu& menu, const QList<HistoryVerbItem>& items, const std::function<void(HistoryVerb)>& perform);

// The verb an item carries; none for any other item.
std::optional<HistoryVerb> historyVerbOf(const QAction& item);
void setHistoryVerb(QAction& item, HistoryVerb verb);

// Whether the targets are one link, or one file history naming one file: the Open item then names the
// application that opens it.
bool opensOneItem(const QList<HistoryTraits>& targets);

// Titles the Open item: after the application that opens the one item (what `openItem` gives) when
// opensOneItem, else plain "Open" with its own icon, so that no earlier target's application stays.
void configureOpenItem(
    QAction& item, const QList<HistoryTraits>& targets, const std::function<OpenWith::OpenItem()>& openItem);
