/*
 * Connects the paste stack's menu actions to the shared history verbs, which build the menu, map
 * each action to its verb, and decide which items are visible.
 */
#include "HistoryPanel/PasteStackAction.h"

#include <QAction>

HistoryVerb historyVerb(PasteStackAction action)
{
    switch (action) {
    case PasteStackAction::Paste:
        return HistoryVerb::Paste;
    case PasteStackAction::PasteAsPlainText:
        return HistoryVerb::PasteAsPlainText;
    case PasteStackAction::Open:
        return HistoryVerb::Open;
    case PasteStackAction::ShowInFinder:
        return HistoryVerb::ShowInFinder;
    case PasteStackAction::QuickLook:
        return HistoryVerb::QuickLook;
    case PasteStackAction::Delete:
        // Delete leaves the switch so that the one return after it covers Delete and any value
        // outside the enum.
        break;
    }
    return HistoryVerb::Delete;
}

QList<HistoryVerbItem> pasteStackMenuItems()
{
    return historyVerbItems<PasteStackAction>({ PasteStackAction::Delete });
}

void validatePasteStackItem(
    QAction& item, const QList<HistoryTraits>& targets, const std::function<OpenWith::OpenItem()>& openItem)
{
    const std::optional<HistoryVerb> verb = historyVerbOf(item);
    // Items that carry no history verb, such as separators, are left as they are.
    if (!verb) {
        return;
    }
    if (*verb == HistoryVerb::Open) {
        // The Open item is titled before its visibility is decided.
        configureOpenItem(item, targets, openItem);
    }
    item.setVisible(historyVerbApplies(*verb, targets, {}));
}
