#pragma once

#include "Platform/Pasteboard/PasteboardItemData.h"

#include <QList>

class Pasteboard;

// The copy of the user's pasteboard that text expansion keeps while it pastes a snippet through the
// pasteboard, and writes back afterwards. Main thread only; the pasteboard is read elsewhere.
class PasteboardBackup {
public:
    // Copies every item read from the pasteboard (types without data are left out) and marks the first copy
    // transient, so the content written back is not recorded again. Leaves an earlier backup alone when the
    // pasteboard had nothing.
    void backupItems(const QList<PasteboardItemData>& items);

    // Clears the pasteboard, writes the backup back in one write and forgets it. Returns whether the
    // write succeeded (an empty backup only clears the pasteboard and counts as success).
    bool restoreBackedUpItems(Pasteboard& pasteboard);

    const QList<PasteboardItemData>& backedUpItems() const { return m_items; }

private:
    QList<PasteboardItemData> m_items;
};
