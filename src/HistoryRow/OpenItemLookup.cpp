#include "HistoryRow/OpenItemLookup.h"

#include "Actions/OpenWithHistories.h"
#include "Core/BackgroundWork.h"
#include "Core/ErrorReporting.h"
#include "HistoryRow/HistoryVerb.h"
#include "Store/History/HistoriesByID.h"
#include "Widgets/LiteralText.h"
#include "Widgets/SymbolIcon.h"

#include <QAction>
#include <QPointer>

OpenItemLookup::OpenItemLookup(Desktop& desktop, QObject* parent)
    : QObject(parent)
    , m_desktop(desktop)
{
}

OpenWith::OpenItem OpenItemLookup::item(
    const std::shared_ptr<DatabaseWriter>& database, const QUuid& historyID, QAction& action)
{
    if (!historyID.isNull() && m_id == historyID && m_found) {
        return *m_found;
    }
    const OpenWith::OpenItem plain{ historyVerbTitle(HistoryVerb::Open),
        symbolIcon(historyVerbSymbol(HistoryVerb::Open)) };
    if (!database || historyID.isNull() || m_id == historyID) {
        return plain; // nothing to read, or its application is on its way
    }
    m_id = historyID;
    m_found.reset();
    // Delivered through the lookup: one destroyed before the read ends takes the delivery with it. The task holds
    // its own copy of the database.
    runInBackground(
        this,
        [database, &desktop = m_desktop, historyID] {
            // Nothing may escape into the future: the watcher's result() would throw it on the interface thread.
            return withErrorReporting([&] {
                const QList<History> histories = fetchHistoriesByID(database.get(), { historyID });
                return histories.isEmpty()
                    ? std::nullopt
                    : OpenWith::openItemApplication(desktop, openItemTarget(histories.first(), *database));
            }).value_or(std::nullopt);
        },
        [this, historyID, target = QPointer<QAction>(&action)](std::optional<DesktopApplication> application) {
            if (m_id != historyID) {
                return; // forgotten, or another history's item was asked for since
            }
            m_found = OpenWith::openItemFor(m_desktop, application);
            if (target && (!m_isOneTarget || m_isOneTarget(historyID))) {
                target->setText(literalMenuText(m_found->title)); // names an application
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
