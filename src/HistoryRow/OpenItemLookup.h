#pragma once

#include "Platform/Desktop/OpenWith.h"
#include "Store/History/History.h"

#include <QObject>
#include <QUuid>

#include <memory>
#include <optional>

class DatabaseWriter;
class Desktop;
class QAction;

// The Open item's title and icon for one history ("Open With <application>"), found off the interface thread:
// the history's link or stored file is read and the desktop's application for it looked up on the thread pool,
// the item says "Open" meanwhile and is retitled when the answer comes (while its menu shows, it changes there).
// Main thread only; an answer that comes after the lookup has gone is dropped.
class OpenItemLookup final : public QObject {
    Q_OBJECT

public:
    // The desktop must outlive the thread pool's work (main waits for it before it goes).
    explicit OpenItemLookup(Desktop& desktop, QObject* parent = nullptr);

    // The item for the history: what was found for it since the last forget(), else plain "Open" while the
    // application is looked up (once); `action` is retitled then unless another history was asked about since.
    // Without a database, plain "Open".
    OpenWith::OpenItem item(const std::shared_ptr<DatabaseWriter>& database, const History& history, QAction& action);
    // The next item() looks the application up again (each menu names it afresh: an edited link is not named
    // after its old application).
    void forget();

private:
    Desktop& m_desktop;
    QUuid m_id;
    std::optional<OpenWith::OpenItem> m_found;
};
