/*
 * A toolbar item is disabled when nothing is selected. With a selection, an item that maps to no
 * verb is enabled, and the rest follow their verb's toolbar rule.
 */
#include "MainWindow/History/HistoryValidation.h"

bool toolbarItemApplies(ToolbarItem item, const QList<HistoryTraits>& selected, const HistoryVerbConditions& conditions)
{
    if (selected.isEmpty()) {
        return false;
    }
    const std::optional<HistoryVerb> verb = historyVerb(item);
    return !verb || historyVerbApplies(*verb, selected, conditions, HistoryVerbPlace::Toolbar);
}
