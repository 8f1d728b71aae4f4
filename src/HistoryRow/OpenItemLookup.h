#pragma once

#include "Platform/Desktop/OpenWith.h"

#include <QObject>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>

class DatabaseWriter;
class Desktop;
class QAction;

// The Open item's title and icon for one history ("Open With <application>"), the one lookup every list's menus
// use, found off the interface thread: the history is read whole by id (a list may hold its title cut), its link
// or stored file taken and the desktop's application for it looked up on the thread pool; the item says "Open"
// meanwhile and is retitled when the answer comes (while its menu shows, it changes there). The application's
// name is shown as written: a "&" in it is no mnemonic. Main thread only; an answer that comes after the lookup
// has gone is dropped.
class OpenItemLookup final : public QObject {
    Q_OBJECT

public:
    // The desktop must outlive the thread pool's work (main waits for it before it goes).
    explicit OpenItemLookup(Desktop& desktop, QObject* parent = nullptr);

    // The item for the history: what was found for it since the last forget(), else plain "Open" while the
    // application is looked up (once); `action` is retitled then unless another history was asked about since.
    // Without a database or a history, plain "Open".
    OpenWith::OpenItem item(const std::shared_ptr<DatabaseWriter>& database, const QUuid& historyID, QAction& action);
    // The next item() looks the application up again (each menu names it afresh: an edited link is not named
    // after its old application).
    void forget();

    // An item that follows a selection, which may move on without item() being asked again, is retitled only
    // while the history answered for is still its one target.
    void retitleOnlyWhile(std::function<bool(const QUuid& historyID)> isOneTarget)
    {
        m_isOneTarget = std::move(isOneTarget);
    }

private:
    Desktop& m_desktop;
    std::function<bool(const QUuid&)> m_isOneTarget;
    QUuid m_id;
    std::optional<OpenWith::OpenItem> m_found;
};
