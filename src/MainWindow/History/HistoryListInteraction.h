#pragma once

#include "MainWindow/History/HistoryListServices.h"
#include "MainWindow/History/HistoryListVerbs.h"
#include "MainWindow/History/HistoryTableView.h"

#include "Platform/Pasteboard/PasteboardTypeMap.h"

#include <QList>
#include <QUuid>

#include <functional>

class HistoryListMenus;
class HistoryListModel;
class HistoryListPreviewPresenter;
class HistoryListTargets;
class QWidget;

// How the main window's history list answers the user in its table: the keys (Space previews, Return copies or
// opens, Escape closes the preview; Up and Down move as in any list, and Ctrl+N is the window's New Snippet), a
// press on a row's button, a click in a row's icon strip (the preview, toggled), the context menu, and content
// dragged in (rows dragged out are HistoryRowDrag's).
// Main thread only.
class HistoryListInteraction final : public HistoryTableViewHandler {
public:
    // What the list does for the user's gestures.
    struct Handlers {
        std::function<void(HistoryVerb)> perform;
        std::function<void(HistoryVerb, const QList<QUuid>&)> performOn;
        std::function<void()> openOrCopy;
    };

    // `view` is the widget whose coordinates place the icon strip (the list's own).
    HistoryListInteraction(const HistoryListServices& services, QWidget& view, HistoryTableView& table,
        HistoryListModel& model, HistoryListTargets& targets, HistoryListPreviewPresenter& preview,
        HistoryListMenus& menus, Handlers handlers);

    // The row button of that index acts on its row's history alone.
    void performRowButton(int row, int button);
    // A row's button, which shows that verb, was pressed for that history.
    void performRowVerb(const QUuid& history, HistoryVerb verb);

    bool historyTableKeyPressed(const QKeyEvent& event) override;
    bool historyTableRowActionPressed(int row, const QPoint& viewportPosition) override;
    void historyTableClicked(int row, const QPoint& viewportPosition) override;
    bool historyTableAcceptsDrop(const QMimeData& mimeData) override;
    bool historyTableDrop(const QMimeData& mimeData) override;
    void historyTableContextMenu(const QPoint& viewportPosition) override;

private:
    HistoryListServices m_services;
    QWidget& m_view;
    HistoryTableView& m_table;
    HistoryListModel& m_model;
    HistoryListTargets& m_targets;
    HistoryListPreviewPresenter& m_preview;
    HistoryListMenus& m_menus;
    Handlers m_handlers;
};
