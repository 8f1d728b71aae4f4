#include "MainWindow/History/OpenWithMenuLoader.h"

#include "Core/BackgroundWork.h"
#include "Core/ErrorReporting.h"
#include "Database/DatabaseWriter.h"
#include "MainWindow/History/HistoryContextMenu.h"
#include "Store/History/HistoriesByID.h"
#include "Widgets/MenuMadeOnShow.h"

#include <QMenu>

#include <utility>

OpenWithMenuLoader::OpenWithMenuLoader(std::shared_ptr<DatabaseWriter> database, Desktop& desktop, bool defaultFirst,
    std::function<QList<QUuid>()> targets, QObject* parent)
    : QObject(parent)
    , m_database(std::move(database))
    , m_desktop(desktop)
    , m_defaultFirst(defaultFirst)
    , m_targets(std::move(targets))
{
}

void OpenWithMenuLoader::load(QMenu& holder)
{
    m_holder = &holder;
    const QList<QUuid> ids = m_targets();
    if (m_started && ids == m_ids) {
        if (m_found) {
            showFound();
        } else {
            showMenuLoading(holder);
        }
        return;
    }
    forget();
    if (ids.isEmpty() || !m_database) {
        fillMenu(holder, nullptr);
        return;
    }
    m_ids = ids;
    m_started = true;
    showMenuLoading(holder);
    // Delivered through the loader: a loader destroyed before the answer takes the delivery with it.
    runInBackground(
        this,
        [database = m_database, &desktop = m_desktop, ids, defaultFirst = m_defaultFirst] {
            // Nothing may escape into the future: the watcher's result() would throw it on the interface thread.
            return withErrorReporting([&] {
                return openWithChoices(*database, fetchHistoriesByID(database.get(), ids), desktop, defaultFirst);
            }).value_or(OpenWithChoices{});
        },
        [this, lookUp = m_lookUp](OpenWithChoices choices) { answered(lookUp, std::move(choices)); });
}

void OpenWithMenuLoader::forget()
{
    ++m_lookUp;
    m_ids.clear();
    m_started = false;
    m_found.reset();
}

void OpenWithMenuLoader::answered(quint64 lookUp, OpenWithChoices choices)
{
    if (lookUp != m_lookUp) {
        return; // forgotten, or looked up again since
    }
    if (m_targets() != m_ids) {
        // Another row or selection since: this answer is for histories the menu is no longer about.
        forget();
        if (m_holder && m_holder->isVisible()) {
            load(*m_holder);
        }
        return;
    }
    m_found = std::move(choices);
    showFound();
}

void OpenWithMenuLoader::showFound()
{
    if (!m_holder || !m_found) {
        return;
    }
    std::unique_ptr<QMenu> menu = openWithMenu(*m_found, m_desktop);
    if (menu) {
        markAsSubmenuItems(*menu);
    }
    fillMenu(*m_holder, std::move(menu));
}
