#include "Platform/Pasteboard/FakePasteboard.h"

QList<PasteboardItemData> FakePasteboard::items()
{
    ++m_readCount;
    return m_content;
}

void FakePasteboard::clearContents()
{
    ++m_clearCount;
    m_content.clear();
    bumpChangeCount();
}

bool FakePasteboard::writeItems(const QList<PasteboardItemData>& items)
{
    m_writes.append(items);
    if (m_failWrites || items.isEmpty()) {
        return false;
    }
    m_content = items;
    bumpChangeCount();
    return true;
}

void FakePasteboard::setContent(const QList<PasteboardItemData>& items)
{
    m_content = items;
    bumpChangeCount();
}

void FakePasteboard::bumpChangeCount()
{
    ++m_changeCount;
    emit changed();
}
