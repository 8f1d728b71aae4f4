#pragma once

#include "Platform/Pasteboard/Pasteboard.h"
#include "Platform/Pasteboard/PasteboardTypeMap.h"

#include <QClipboard>

#include <memory>

class QMimeData;
class X11SelectionReader;

// The X11 CLIPBOARD selection (never PRIMARY) as a Pasteboard. The change count starts at 1 when another
// program owns the selection at construction, at 0 otherwise. Writes go through QClipboard; other
// programs' content is read with X11SelectionReader so that targets and bytes arrive as offered; this
// process's own content is read back from what it offered. Without an X display (the offscreen
// platform) everything goes through QClipboard, which then is a clipboard within this process.
//
// items() reads another program's content on the calling thread over one private connection;
// itemsReader() hands it to a reader with a second private connection, so that a worker thread can wait
// for a slow owner while the main thread goes on. This process's own content is always read at once,
// in the process, because its answers would have to come from the main thread.
class X11Pasteboard final : public Pasteboard {
    Q_OBJECT

public:
    explicit X11Pasteboard(QObject* parent = nullptr);
    ~X11Pasteboard() override;

    qint64 changeCount() const override { return m_changeCount; }
    bool isOwnChange() const override { return m_changeCount == m_ownChangeCount; }
    QList<PasteboardItemData> items() override;
    ItemsReader itemsReader() override;
    // The markers are looked for in the owner's whole list of targets, also past the first
    // X11SelectionReader::maximumTargets, which alone are read.
    ItemsReader itemsReaderUnlessOffered(const QSet<QString>& markers) override;
    // Through the XdndTypeList the drag's source keeps on its window.
    bool dragOffersAnyOf(const QSet<QString>& types) override;
    // Through the X server's X-Resource extension: the process of the client that made the window owning
    // the selection.
    std::optional<qint64> ownerProcessID() override;
    void clearContents() override;
    bool writeItems(const QList<PasteboardItemData>& items) override;
    // The targets of the last write, through QClipboard's selection mode. Taking PRIMARY is not a change of
    // CLIPBOARD: nothing records it.
    bool offerOnPrimarySelection() override;

private:
    class BackgroundReader;
    enum class Owner { Nobody, ThisProcess, AnotherProgram };

    void handleClipboardChange(QClipboard::Mode mode);
    void raiseChangeCount();
    // Raises the change count for this process's own write or clear.
    void raiseOwnChangeCount();
    void forgetOwnContent();
    QList<PasteboardItemData> readOwnProcess();
    // Who owns CLIPBOARD now, and through which window (0 when nobody or when there is no display).
    Owner currentOwner(quint32* window = nullptr);
    X11SelectionReader* selectionReader();

    qint64 m_changeCount = 0;
    // The change count this process's last write or clear made; -1 before the first.
    qint64 m_ownChangeCount = -1;
    bool m_writing = false;
    // What the last successful write offered, and the QMimeData (owned by QClipboard) it handed over.
    const QMimeData* m_ownMimeData = nullptr;
    QList<PasteboardTypeMap::Target> m_ownTargets;
    // The window Qt owns the selection with, learnt after the first write.
    quint32 m_ownWindow = 0;
    std::unique_ptr<X11SelectionReader> m_reader;
    bool m_readerTried = false;
    // Shared with the readers itemsReader() hands out; made when the first of them is.
    std::shared_ptr<BackgroundReader> m_backgroundReader;
};
