#pragma once

#include <QUuid>

#include <optional>

class NotificationCenter;

// Switches the main window to the snippet's folder (or to all snippets without one) and asks the snippet list to
// select the snippet there (the window's `shouldSelectSnippet`), which it does once it has loaded that list.
// Returns at once; the switch and the request follow on the next turn of the event loop, also when that list is
// already shown.
void selectInMainWindow(NotificationCenter& window, const QUuid& snippetID, const std::optional<QUuid>& folderID);
