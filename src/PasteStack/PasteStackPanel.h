#pragma once

#include "HistoryPanel/HistoryPanelFrame.h"
#include "Settings/PasteStackSortOption.h"

#include <functional>

class QAction;
class QMenu;
class QMimeData;

// The paste stack's window: the title "Paste Stack", a button that clears the stack with the sort order in
// its menu, a bolt button that shows or hides the action panel, and the list of collected copies, onto
// which other programs' content can be dropped. Main thread only.
class PasteStackPanel final : public HistoryPanelFrame {
    Q_OBJECT

public:
    explicit PasteStackPanel(QWidget* parent = nullptr);
    ~PasteStackPanel() override;

    QToolButton* comboActionButton() const { return m_comboActionButton; }
    QToolButton* actionPanelButton() const { return m_actionPanelButton; }
    QMenu* sortMenu() const { return m_sortMenu; }
    QAction* sortAction(PasteStackSortOption option) const;

    // Checks the item of the current order.
    void setSortOption(PasteStackSortOption option);
    // The bolt: filled and yellow while the action panel is shown, outlined otherwise.
    void setActionPanelShown(bool shown);
    bool isActionPanelShown() const { return m_actionPanelShown; }

    // Drops from other programs onto `target` are handed to `onDrop` (which answers whether it took them);
    // drags that started in this program are refused.
    void acceptDrops(QWidget* target, std::function<bool(const QMimeData&)> onDrop);

    // Whether dropped data offers something the stack records: an image, text, files or links, rich text,
    // or a colour, without a type that marks content never to be recorded (a secret, a transient copy).
    static bool acceptsDrop(const QMimeData& data);

signals:
    void clearRequested();
    void sortRequested(PasteStackSortOption option);
    void actionPanelToggleRequested();

private:
    QToolButton* m_comboActionButton;
    QToolButton* m_actionPanelButton;
    QMenu* m_sortMenu;
    QAction* m_oldestFirst;
    QAction* m_newestFirst;
    bool m_actionPanelShown = false;
};
