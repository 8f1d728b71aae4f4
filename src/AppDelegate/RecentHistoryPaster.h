#pragma once

#include "Actions/HistoryPaste.h"

class FrontApplicationPaster;
class Pasteboard;
class Persistence;
class WindowControllers;

// The paste-history shortcuts: pastes one of the latest copies into the application in front through the
// program's paster, which writes the history back to the clipboard, marked transient so it is not recorded
// again (which also makes it the latest), and sends the paste keys, or shows the keyboard-access window
// without them. Main thread only.
class RecentHistoryPaster final {
public:
    // Everything given must outlive the paster; the database is the one the windows were handed.
    RecentHistoryPaster(const WindowControllers& windows, Pasteboard& pasteboard, const Persistence& persistence,
        FrontApplicationPaster& paster);

    // Pastes the n-th most recently copied history (1 = the latest), read on a worker (pasteHistories), and
    // tells `pasted` how it ended: nothing is pasted without a database, with fewer than n histories, or when
    // the write-back failed, so nothing stale reaches the application.
    void paste(int n, HistoriesPasted pasted = {}) const;

private:
    const WindowControllers& m_windows;
    Pasteboard& m_pasteboard;
    const Persistence& m_persistence;
    FrontApplicationPaster& m_paster;
};
