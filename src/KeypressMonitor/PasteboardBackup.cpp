#include "KeypressMonitor/PasteboardBackup.h"

#include "Extensions/PasteboardType.h"
#include "Platform/Pasteboard/Pasteboard.h"

void PasteboardBackup::backupItems(const QList<PasteboardItemData>& items)
{
    if (items.isEmpty()) {
        return;
    }
    m_items.clear();
    for (const PasteboardItemData& source : items) {
        PasteboardItemData copy;
        for (const QString& type : source.types()) {
            if (const auto data = source.data(type)) {
                copy.setData(type, *data);
            }
        }
        m_items.append(copy);
    }
    const QString transient(PasteboardType::transient);
    if (!m_items.first().hasType(transient)) {
        m_items.first().setString(transient, QString());
    }
}

bool PasteboardBackup::restoreBackedUpItems(Pasteboard& pasteboard)
{
    pasteboard.clearContents();
    const bool written = m_items.isEmpty() || pasteboard.writeItems(m_items);
    m_items.clear();
    return written;
}
