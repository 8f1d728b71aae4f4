#pragma once

#include "Actions/OpenWithHistories.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>

class DatabaseWriter;
class Desktop;
class QMenu;

// The Open With menu over some of a list's histories, found off the interface thread: the histories'
// stored files are read and the desktop's applications for them found on the thread pool (the task holds its
// own copy of the database and the targets' ids); only the items, their titles and icons, are made here when
// the answer comes back. Main thread only.
class OpenWithMenuLoader final : public QObject {
    Q_OBJECT

public:
    // Reads the stored histories of these ids on a worker, in the order given; any thread.
    using Fetch = std::function<QList<History>(DatabaseWriter&, const QList<QUuid>&)>;
    // Runs on a menu of applications as it is made, before its items are shown.
    using Made = std::function<void(QMenu&)>;

    // `targets` gives the ids of the histories the menu is for at the moment it is asked; `defaultFirst` as in
    // OpenWithMenu::make. The desktop must outlive the thread pool's work (main waits for it before it goes).
    OpenWithMenuLoader(std::shared_ptr<DatabaseWriter> database, Desktop& desktop, bool defaultFirst,
        std::function<QList<QUuid>()> targets, Fetch fetch, Made made = {}, QObject* parent = nullptr);

    // Fills the holder with the current targets' applications: at once when they were found for the same targets
    // since the last forget(), else when they are, showing "Loading…" meanwhile (a holder that shows is refilled
    // where it is). An answer is dropped when the targets changed while it was found (a holder that still shows
    // then looks up the new ones) or when a later look-up or forget() came after it. Without targets the holder
    // says nothing is available.
    void load(QMenu& holder);
    // The next load() looks the applications up again; an answer on its way is dropped.
    void forget();
    // Told, each time an answer is shown, whether it offers any application.
    void setFound(std::function<void(bool offersApplications)> found) { m_foundAny = std::move(found); }

private:
    void answered(quint64 lookUp, OpenWithChoices choices);
    // Fills the holder with the items of what was found.
    void showFound();

    std::shared_ptr<DatabaseWriter> m_database;
    Desktop& m_desktop;
    bool m_defaultFirst;
    std::function<QList<QUuid>()> m_targets;
    Fetch m_fetch;
    Made m_made;
    std::function<void(bool)> m_foundAny;
    // The holder the last load() filled, the targets looked up for and, once answered, what was found.
    QPointer<QMenu> m_holder;
    QList<QUuid> m_ids;
    bool m_started = false;
    std::optional<OpenWithChoices> m_found;
    // Numbers the look-ups: only the answer to the latest one counts.
    quint64 m_lookUp = 0;
};
