#pragma once

#include "HistoryRow/HistoryVerbMenu.h"

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

// What the main window's history list offers of the row kit's verbs, in the order of its context menu: every
// verb but Paste As Plain Text. Every menu item that performs one carries the verb's identifier here.

bool offersHistoryVerb(HistoryVerb verb);

// The identifier of the items that perform the verb ("copy", "quickLook"); empty for a verb not offered.
QString historyListIdentifier(HistoryVerb verb);
// The offered verb an identifier names; none for any other identifier.
std::optional<HistoryVerb> historyListVerb(QStringView identifier);

// The context menu's items: the verbs in order, separators before Open Source URL and before Delete.
QList<HistoryVerbItem> historyContextMenuItems();
