#include "Platform/Pasteboard/FakePasteboard.h"

#include <condition_variable>
#include <mutex>

// Shared with the readers, which may be waiting on another thread when the pasteboard goes away.
class FakePasteboard::ReadGate {
public:
    void wait()
    {
        std::unique_lock lock(m_mutex);
        m_opened.wait(lock, [this] { return m_open; });
    }
    void open()
    {
        {
            std::lock_guard lock(m_mutex);
            m_open = true;
        }
        m_opened.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_opened;
    bool m_open = false;
};

FakePasteboard::~FakePasteboard()
{
    releaseReads();
}

QList<PasteboardItemData> FakePasteboard::items()
{
    ++m_readCount;
    return m_content;
}

Pasteboard::ItemsReader FakePasteboard::itemsReader()
{
    return itemsReaderUnlessOffered({});
}

Pasteboard::ItemsReader FakePasteboard::itemsReaderUnlessOffered(const QSet<QString>& markers)
{
    ++m_readCount;
    const ItemsReader read
        = readerUnlessOffered(m_unreadableTypes.intersects(markers) ? QList<PasteboardItemData>() : m_content, markers);
    return [read, gate = m_readGate] {
        if (gate) {
            gate->wait();
        }
        return read();
    };
}

std::optional<qint64> FakePasteboard::ownerProcessID()
{
    ++m_ownerQueryCount;
    return m_ownerProcessID;
}

void FakePasteboard::holdReads()
{
    if (!m_readGate) {
        m_readGate = std::make_shared<ReadGate>();
    }
}

void FakePasteboard::releaseReads()
{
    if (m_readGate) {
        m_readGate->open();
        m_readGate.reset();
    }
}

void FakePasteboard::clearContents()
{
    ++m_clearCount;
    m_content.clear();
    m_ownChangeCount = m_changeCount + 1;
    m_unreadableTypes.clear();
    bumpChangeCount();
}

bool FakePasteboard::writeItems(const QList<PasteboardItemData>& items)
{
    m_writes.append(items);
    if (m_failWrites || items.isEmpty()) {
        return false;
    }
    m_content = items;
    m_ownChangeCount = m_changeCount + 1;
    m_unreadableTypes.clear();
    bumpChangeCount();
    return true;
}

bool FakePasteboard::offerOnPrimarySelection()
{
    if (m_refusePrimary || m_content.isEmpty()) {
        return false;
    }
    m_primary = m_content;
    return true;
}

void FakePasteboard::setContent(const QList<PasteboardItemData>& items, const QSet<QString>& unreadableTypes)
{
    m_content = items;
    m_unreadableTypes = unreadableTypes;
    bumpChangeCount();
}

void FakePasteboard::bumpChangeCount()
{
    ++m_changeCount;
    emit changed();
}
