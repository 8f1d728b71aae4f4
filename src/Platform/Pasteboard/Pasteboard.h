#pragma once

#include "Platform/Pasteboard/PasteboardItemData.h"

#include <QList>
#include <QObject>

// The system clipboard as the rest of the program sees it: a list of items, each with typed
// representations, and a change count that rises with every change of its content.
class Pasteboard : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;
    ~Pasteboard() override = default;

    // A counter that rises whenever the content changes, by another program or by this one (clear and
    // write included). Cheap: no round trip to the display. Starts at 0 and never falls.
    virtual qint64 changeCount() const = 0;

    // The current content, read afresh on every call. Empty when there is nothing (or nothing readable);
    // a representation that cannot be had (its owner went away, refused or did not answer) is left out.
    virtual QList<PasteboardItemData> items() = 0;

    // Empties the pasteboard. Raises the change count.
    virtual void clearContents() = 0;

    // Replaces the content with the items. Returns false when nothing could be written (no items, a
    // read-only pasteboard, or the display refused); then the previous content may already be gone.
    // A successful write raises the change count.
    virtual bool writeItems(const QList<PasteboardItemData>& items) = 0;

signals:
    // Emitted after the change count rose.
    void changed();
};
