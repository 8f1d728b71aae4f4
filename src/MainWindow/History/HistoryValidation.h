#pragma once

#include "HistoryRow/HistoryVerb.h"
#include "MainWindow/ToolbarItem.h"

#include <QList>

// Whether a toolbar item the history list answers is enabled for the selected histories (none selected: every
// item is disabled): New and Search always, the others as their verbs on the toolbar (historyVerbApplies). Any
// thread.
bool toolbarItemApplies(
    ToolbarItem item, const QList<HistoryTraits>& selected, const HistoryVerbConditions& conditions);
