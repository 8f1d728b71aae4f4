#pragma once

#include "Platform/Pasteboard/Pasteboard.h"

class QMimeData;

// A read-only pasteboard over data dropped onto a list. The drop's QMimeData lives only while the drop
// event is handled, so its content is read once, when this object is made.
class MimeDataPasteboard final : public Pasteboard {
    Q_OBJECT

public:
    explicit MimeDataPasteboard(const QMimeData& mimeData, QObject* parent = nullptr);

    // Always 0: the content never changes.
    qint64 changeCount() const override { return 0; }
    QList<PasteboardItemData> items() override { return m_items; }
    // None: a drop belongs to no clipboard owner.
    std::optional<qint64> ownerProcessID() override { return std::nullopt; }
    // Does nothing: a drop cannot be changed.
    void clearContents() override { }
    // Always false.
    bool writeItems(const QList<PasteboardItemData>& items) override;

private:
    QList<PasteboardItemData> m_items;
};
