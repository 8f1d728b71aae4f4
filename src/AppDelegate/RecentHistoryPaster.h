#pragma once

class FrontApplicationPaster;
class Pasteboard;

// The paste-history shortcuts: pastes one of the latest copies into the application in front through the
// program's paster, which writes the history back to the clipboard, marked transient so it is not recorded
// again (which also makes it the latest), and sends the paste keys, or shows the keyboard-access window
// without them. Main thread only.
class RecentHistoryPaster final {
public:
    // Both must outlive the paster.
    RecentHistoryPaster(Pasteboard& pasteboard, FrontApplicationPaster& paster);

    // Pastes the n-th most recently copied history of the default database (1 = the latest). Returns
    // whether it was written back and pasted: nothing is pasted without a database, with fewer than n
    // histories, or when the write-back failed, so nothing stale reaches the application.
    bool paste(int n) const;

private:
    Pasteboard& m_pasteboard;
    FrontApplicationPaster& m_paster;
};
