#pragma once

#include "Platform/Pasteboard/Pasteboard.h"

#include <memory>

// An in-memory pasteboard for tests: a test sets the content as another program would, the code under
// test reads and writes it, and the test inspects what was written.
class FakePasteboard final : public Pasteboard {
    Q_OBJECT

public:
    using Pasteboard::Pasteboard;
    ~FakePasteboard() override;

    qint64 changeCount() const override { return m_changeCount; }
    // After writeItems() and clearContents(), until setContent() or bumpChangeCount().
    bool isOwnChange() const override { return m_changeCount == m_ownChangeCount; }
    QList<PasteboardItemData> items() override;
    // The content as it is now; while reads are held, the reader waits until they are released.
    ItemsReader itemsReader() override;
    // The same, or nothing when the content, its unreadable types included, offers a marker.
    ItemsReader itemsReaderUnlessOffered(const QSet<QString>& markers) override;
    // Whether the types set with setDragTypes() hold one of them.
    bool dragOffersAnyOf(const QSet<QString>& types) override { return m_dragTypes.intersects(types); }
    // What setOwnerProcessID() set; none at first.
    std::optional<qint64> ownerProcessID() override;
    void clearContents() override;
    bool writeItems(const QList<PasteboardItemData>& items) override;
    // Copies the current content, whoever put it there, unless refused; an empty content is not offered.
    bool offerOnPrimarySelection() override;

    // Replaces the content as an outside copy would, raising the change count. `unreadableTypes`: types it offers
    // besides its items' whose data no read gives, as from an owner that answers them too late or refuses them.
    void setContent(const QList<PasteboardItemData>& items, const QSet<QString>& unreadableTypes = {});
    // The types a drag being dropped offers, whole; none at first.
    void setDragTypes(const QSet<QString>& types) { m_dragTypes = types; }
    // Raises the change count without touching the content.
    void bumpChangeCount();
    // While set, writeItems() changes nothing and returns false (clearContents() still clears).
    void setFailWrites(bool fail) { m_failWrites = fail; }

    // While set, offerOnPrimarySelection() takes nothing and returns false, as when another program
    // keeps the selection.
    void setRefusePrimarySelection(bool refuse) { m_refusePrimary = refuse; }
    // What the primary selection holds; empty until the content was offered there.
    const QList<PasteboardItemData>& primarySelection() const { return m_primary; }

    // Makes the readers taken from now on wait, as for an owner that is slow to answer, until
    // releaseReads(). Destroying the pasteboard releases them too.
    void holdReads();
    void releaseReads();

    // The process that owns the content from now on (the content stays as it is).
    void setOwnerProcessID(std::optional<qint64> pid) { m_ownerProcessID = pid; }
    int ownerQueryCount() const { return m_ownerQueryCount; }

    // Every list passed to writeItems(), failed writes included, in call order.
    const QList<QList<PasteboardItemData>>& writes() const { return m_writes; }
    int clearCount() const { return m_clearCount; }
    // Calls of items() and itemsReader().
    int readCount() const { return m_readCount; }

private:
    class ReadGate;

    QList<PasteboardItemData> m_content;
    QSet<QString> m_unreadableTypes;
    QSet<QString> m_dragTypes;
    QList<QList<PasteboardItemData>> m_writes;
    std::shared_ptr<ReadGate> m_readGate;
    qint64 m_changeCount = 0;
    qint64 m_ownChangeCount = -1;
    int m_clearCount = 0;
    int m_readCount = 0;
    std::optional<qint64> m_ownerProcessID;
    int m_ownerQueryCount = 0;
    bool m_failWrites = false;
    QList<PasteboardItemData> m_primary;
    bool m_refusePrimary = false;
};
