#pragma once

#include <QUuid>

#include <optional>

// Switches the main window to the snippet's folder (or to all snippets without one) and, 200 ms later, asks
// the snippet list to select the snippet through NotificationCenter::shouldSelectSnippet. Returns at once;
// the switch happens on the next turn of the event loop, also when that list is already shown.
void selectInMainWindow(const QUuid& snippetID, const std::optional<QUuid>& folderID);
