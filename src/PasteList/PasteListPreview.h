#pragma once

#include "PasteList/PasteListServices.h"
#include "Widgets/PreviewPopover.h"

#include <QObject>
#include <QTimer>

// The preview of a paste-list row, in a popover beside the row. Space (or the menu's Preview) shows it, and
// again on the same row closes it; while it is shown it follows the selection 0.1 s after each change, so a
// quick run of arrow keys moves it once. A preview never takes the keyboard from the list. Previews of
// histories are built once per opening of the panel (PreviewCache::pasteList()). Main thread only.
class PasteListPreview final : public QObject {
    Q_OBJECT

public:
    static constexpr int followDelayMilliseconds = 100;
    // How long hovering selects nothing once a preview asked for from the menu has appeared.
    static constexpr int hoverBlockMilliseconds = 1000;

    explicit PasteListPreview(PasteListContext& context, QObject* parent = nullptr);
    ~PasteListPreview() override;

    PreviewPopover& popover() const { return *m_popover; }

    // Shows the row's preview, or closes it when it is the one shown. Nothing for a row without an item or not
    // on screen. A preview shown for another row is replaced without closing. True when a preview is on its way.
    bool toggle(int row);

    // The selection changed: a shown preview moves to the selected row a moment later.
    void selectionChanged();

private:
    void popoverClosed(PreviewPopover::CloseReason reason);

    PasteListContext& m_context;
    std::unique_ptr<PreviewPopover> m_popover;
    QTimer m_follow;
    int m_followRow = -1;
};
