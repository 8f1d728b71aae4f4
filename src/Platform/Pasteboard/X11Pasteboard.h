#pragma once

#include "Platform/Pasteboard/Pasteboard.h"
#include "Platform/Pasteboard/PasteboardTypeMap.h"

#include <QClipboard>

#include <memory>

class QMimeData;
class X11SelectionReader;

// The X11 CLIPBOARD selection (never PRIMARY) as a Pasteboard. Writes go through QClipboard; other
// programs' content is read with X11SelectionReader so that targets and bytes arrive as offered; this
// process's own content is read back from what it offered. Without an X display (the offscreen
// platform) everything goes through QClipboard, which then is a clipboard within this process.
class X11Pasteboard final : public Pasteboard {
    Q_OBJECT

public:
    explicit X11Pasteboard(QObject* parent = nullptr);
    ~X11Pasteboard() override;

    qint64 changeCount() const override { return m_changeCount; }
    QList<PasteboardItemData> items() override;
    void clearContents() override;
    bool writeItems(const QList<PasteboardItemData>& items) override;

private:
    void handleClipboardChange(QClipboard::Mode mode);
    void raiseChangeCount();
    void forgetOwnContent();
    QList<PasteboardItemData> readOwnProcess();
    QList<PasteboardItemData> readOtherOwner();
    X11SelectionReader* selectionReader();

    qint64 m_changeCount = 0;
    bool m_writing = false;
    // What the last successful write offered, and the QMimeData (owned by QClipboard) it handed over.
    const QMimeData* m_ownMimeData = nullptr;
    QList<PasteboardTypeMap::Target> m_ownTargets;
    // The window Qt owns the selection with, learnt after the first write.
    quint32 m_ownWindow = 0;
    std::unique_ptr<X11SelectionReader> m_reader;
    bool m_readerTried = false;
};
