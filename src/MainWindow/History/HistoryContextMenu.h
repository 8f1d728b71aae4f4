#pragma once

#include "MainWindow/History/HistoryListVerbs.h"

#include <QString>

#include <functional>
#include <memory>

class QAction;
class QMenu;

// The history list's context menu and the items it shares with other menus. Main thread only.

// The context menu: one item per action in order, each with its title and icon, no key, its raw value as
// identifier and marked as a context item; separators before Open Source URL and before Delete. Choosing an
// item calls `perform` with its action.
std::unique_ptr<QMenu> makeHistoryContextMenu(const std::function<void(HistoryVerb)>& perform);

// A context item is hidden when it does not apply; any other item with an action's identifier (the main
// menu's) only becomes disabled.
bool isHistoryContextItem(const QAction& action);

// The items of the menus a validation attaches (Open With's applications, the folders of Convert to
// Snippet, the share services) are marked, and keep the enabled state they were made with.
void markAsSubmenuItems(QMenu& menu);
bool isSubmenuItem(const QAction& action);
bool submenuItemEnabled(const QAction& action);
