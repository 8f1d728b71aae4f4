#include "HistoryRow/OpenItemLookup.h"

#include "Actions/OpenWithHistories.h"
#include "Core/BackgroundWork.h"
#include "Core/ErrorReporting.h"
#include "HistoryRow/HistoryVerb.h"
#include "Widgets/SymbolIcon.h"

#include <QAction>
#include <QPointer>

OpenItemLookup::OpenItemLookup(Desktop& desktop, QObject* parent)
    : QObject(parent)
    , m_desktop(desktop)
{
}

OpenWith::OpenItem OpenItemLookup::item(
    const std::shared_ptr<DatabaseWriter>& database, const History& history, QAction& action)
{
    if (m_id == history.id && m_found) {
        return *m_found;
    }
    const OpenWith::OpenItem plain{ historyVerbTitle(HistoryVerb::Open),
        symbolIcon(historyVerbSymbol(HistoryVerb::Open)) };
    if (!database || m_id == history.id) {
        return plain; // nothing to read, or its application is on its way
    }
    m_id = history.id;
    m_found.reset();
    // Delivered through the lookup: one destroyed before the read ends takes the delivery with it. The task holds
    // its own copies of the database and the history.
    runInBackground(
        this,
        [database, &desktop = m_desktop, history] {
            // Nothing may escape into the future: the watcher's result() would throw it on the interface thread.
            return withErrorReporting([&] {
                return OpenWith::openItemApplication(desktop, openItemTarget(history, *database));
            }).value_or(std::nullopt);
        },
        [this, id = history.id, target = QPointer<QAction>(&action)](std::optional<DesktopApplication> application) {
            if (m_id != id) {
                return; // forgotten, or another history's item was asked for since
            }
            m_found = OpenWith::openItemFor(m_desktop, application);
            if (target) {
                target->setText(m_found->title);
                target->setIcon(m_found->icon);
            }
        });
    return plain;
}

void OpenItemLookup::forget()
{
    m_id = QUuid();
    m_found.reset();
}
