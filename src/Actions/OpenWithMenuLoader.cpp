#include "Actions/OpenWithMenuLoader.h"

#include "Core/BackgroundWork.h"
#include "Core/ErrorReporting.h"
#include "Database/DatabaseWriter.h"
#include "Store/History/HistoriesByID.h"
#include "Widgets/MenuMadeOnShow.h"

#include <QMenu>

#include <utility>

OpenWithMenuLoader::OpenWithMenuLoader(std::shared_ptr<DatabaseWriter> database, Desktop& desktop, bool defaultFirst,
    std::function<QList<QUuid>()> targets, Fetch fetch, Made made, QObject* parent)
    : QObject(parent)
    , m_database(std::move(database))
    , m_desktop(desktop)
    , m_defaultFirst(defaultFirst)
    , m_targets(std::move(targets))
    , m_fetch(std::move(fetch))
    , m_made(std::move(made))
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
        [database = m_database, &desktop = m_desktop, ids, defaultFirst = m_defaultFirst, fetch = m_fetch] {
            // Nothing may escape into the future: the watcher's result() would throw it on the interface thread.
            return withErrorReporting([&] {
                return openWithChoices(*database, fetch(*database, ids), desktop, defaultFirst);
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
    if (m_foundAny) {
        m_foundAny(!m_found->entries.isEmpty());
    }
}

void OpenWithMenuLoader::showFound()
{
    if (!m_holder || !m_found) {
        return;
    }
    std::unique_ptr<QMenu> menu = openWithMenu(*m_found, m_desktop);
    if (menu && m_made) {
        m_made(*menu);
    }
    fillMenu(*m_holder, std::move(menu));
}
