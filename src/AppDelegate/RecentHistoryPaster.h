#pragma once

class KeyboardSimulator;
class Pasteboard;

// Pastes one of the latest copies into the application in front: writes the history back to the
// clipboard, marked transient so it is not recorded again (which also makes it the latest), and sends the
// paste keys. Main thread only.
class RecentHistoryPaster final {
public:
    // Both must outlive the paster.
    RecentHistoryPaster(Pasteboard& pasteboard, KeyboardSimulator& keyboard);

    // Pastes the n-th most recently copied history of the default database (1 = the latest). Returns
    // whether it was written back and pasted: nothing is pasted without a database, with fewer than n
    // histories, or when the write-back failed, so nothing stale reaches the application.
    bool paste(int n) const;

private:
    Pasteboard& m_pasteboard;
    KeyboardSimulator& m_keyboard;
};
