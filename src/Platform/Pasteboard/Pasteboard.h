#pragma once

#include "Platform/Pasteboard/PasteboardItemData.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>

// The system clipboard as the rest of the program sees it: a list of items, each with typed
// representations, and a change count that rises with every change of its content.
class Pasteboard : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;
    ~Pasteboard() override = default;

    // A counter that rises whenever the content changes, by another program or by this one (clear and
    // write included). Cheap: no round trip to the display. Never falls. It starts at 0, or above 0 when
    // content this process has not seen was there already, so a reader starting from 0 examines it.
    virtual qint64 changeCount() const = 0;

    // Whether the latest change was this process's own write or clear, so that nothing another program copied has
    // come since. Cheap, like changeCount(). By default false: any change may be another program's.
    virtual bool isOwnChange() const { return false; }

    // The current content, read afresh on every call. Empty when there is nothing (or nothing readable), and
    // when the content did not arrive whole (its owner stopped answering or went away part way, or another
    // program took the clipboard over while it was read); a representation its owner refuses is left out.
    virtual QList<PasteboardItemData> items() = 0;

    // The current content, to be read by calling the result: what items() gives, read when it is called.
    // Taking the reader is cheap and happens on the thread that uses this pasteboard; calling it may wait
    // for the program that owns the content (each answer up to that implementation's time-out), so it is
    // meant for a worker thread. The reader is called once, from any thread, and never touches this
    // object: it may outlive it. By default the content is read at once and the reader hands it over.
    using ItemsReader = std::function<QList<PasteboardItemData>()>;
    virtual ItemsReader itemsReader()
    {
        return [content = items()] { return content; };
    }

    // What itemsReader() gives, unless the owner offers one of `markers` (stored type names): then nothing, an empty
    // list. That is decided from the types the owner offers, all of them, before any of its content is read, so a
    // marker whose own data the owner answers too late, refuses, or lists after many other types still keeps the
    // content from being read. By default the items are read at once and their types decide.
    virtual ItemsReader itemsReaderUnlessOffered(const QSet<QString>& markers)
    {
        return readerUnlessOffered(items(), markers);
    }

    // Whether the drag being dropped on one of this process's windows offers one of `types` (stored type names that
    // travel under their own name, as markers do), by the whole list of formats its source offers; nothing of it is
    // read. A drop tells its receiver only the formats Qt read of that list (the first hundred of another X11
    // program's). False when no drag is under way, and where this pasteboard cannot tell (the default).
    virtual bool dragOffersAnyOf(const QSet<QString>& /*types*/) { return false; }

    // The process of the program that owns the current content, this process's own id for its own content.
    // None when nobody owns it or the owner's process cannot be known (no display, a display that cannot
    // tell, a program on another machine). Asks the display each time: meant for when a change is examined,
    // not for every tick.
    virtual std::optional<qint64> ownerProcessID() = 0;

    // Empties the pasteboard. Raises the change count.
    virtual void clearContents() = 0;

    // Replaces the content with the items. Returns false when nothing could be written (no items, a
    // read-only pasteboard, or the display refused); then the previous content may already be gone.
    // A successful write raises the change count.
    virtual bool writeItems(const QList<PasteboardItemData>& items) = 0;

    // Puts the content this process last wrote, while it is still the current content, on the primary
    // selection too: the one that programs pasting only the user's last selection (XTerm's Shift+Insert)
    // read. It stays there until another program selects something. Never raises the change count: the
    // primary selection is no part of the content. False when the current content is not this process's,
    // when the selection could not be taken, and where there is no primary selection (the default).
    virtual bool offerOnPrimarySelection() { return false; }

signals:
    // Emitted after the change count rose.
    void changed();

protected:
    // A reader handing over content read already: nothing when one of its items carries one of `markers`.
    static ItemsReader readerUnlessOffered(QList<PasteboardItemData> content, const QSet<QString>& markers)
    {
        if (containsAnyType(content, markers)) {
            return [] { return QList<PasteboardItemData>(); };
        }
        return [content = std::move(content)] { return content; };
    }
};
