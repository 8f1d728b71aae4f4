#pragma once

#include "Actions/HistoryPaste.h"

#include <functional>
#include <memory>

class DatabaseWriter;
class FrontApplicationPaster;
class Pasteboard;
class Persistence;

// The paste-history shortcuts: pastes one of the latest copies into the application in front through the
// program's paster, which writes the history back to the clipboard, marked transient so it is not recorded
// again (which also makes it the latest), and sends the paste keys, or shows the keyboard-access window
// without them. Main thread only.
class RecentHistoryPaster final {
public:
    // The database the windows were handed, asked for at each paste: null until the launch has opened it, or
    // when it could not.
    using DatabaseSource = std::function<std::shared_ptr<DatabaseWriter>()>;

    // Everything given must outlive the paster.
    RecentHistoryPaster(DatabaseSource database, Pasteboard& pasteboard, const Persistence& persistence,
        FrontApplicationPaster& paster);

    // Pastes the n-th most recently copied history (1 = the latest), read on a worker (pasteHistories), and
    // tells `pasted` how it ended: nothing is pasted without a database, with fewer than n histories, or when
    // the write-back failed, so nothing stale reaches the application.
    void paste(int n, HistoriesPasted pasted = {}) const;

private:
    DatabaseSource m_database;
    Pasteboard& m_pasteboard;
    const Persistence& m_persistence;
    FrontApplicationPaster& m_paster;
};
