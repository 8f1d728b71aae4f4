#pragma once

#include "MainWindow/History/HistoryListServices.h"
#include "Widgets/PreviewPopover.h"

#include <QObject>
#include <QPointer>
#include <QUuid>

#include <optional>

class HistoryListModel;
class HistoryTableView;

// The preview popover of the history list: shown beside a row, toggled off by asking again for the same
// row, moved to another row without closing when the selection moves, and kept in the main window's preview
// cache. The preview is built off the main thread; the list keeps the keyboard. Main thread only.
class HistoryListPreviewPresenter final : public QObject {
    Q_OBJECT

public:
    HistoryListPreviewPresenter(HistoryTableView& table, HistoryListModel& model, const HistoryListServices& services);
    ~HistoryListPreviewPresenter() override;

    // Shows the row's preview on that side of it; when it is shown already, closes it. A preview of another
    // row is replaced. Nothing for a row without a history or not on screen.
    void showPreview(int row, Qt::Edge edge);
    // Moves an open preview to the row (the selection moved there), on the side last asked for.
    void followSelection(int row);
    void dismiss();

    bool isShown() const;
    // The row whose preview is shown (or was shown last), where its history stands now; -1 before the first.
    int shownRow() const;

    // The side the next preview opens on: the left for the icon strip, the right for Preview. None after
    // the popover was closed from outside.
    std::optional<Qt::Edge> preferredEdge() const { return m_preferredEdge; }
    void setPreferredEdge(std::optional<Qt::Edge> edge) { m_preferredEdge = edge; }

    // Whether the press being handled closed the popover (a press anywhere outside closes it first).
    bool wasClosedByCurrentPress() const { return m_closedByPress; }

    // The popover, null before the first preview.
    PreviewPopover* popover() const { return m_popover; }

signals:
    // A preview has been put on screen (it arrives on a later turn of the event loop).
    void previewShown(int row);

private:
    PreviewPopover& popoverOnFirstUse();
    void present(int row, Qt::Edge edge, quint64 request);

    HistoryTableView& m_table;
    HistoryListModel& m_model;
    HistoryListServices m_services;
    QPointer<PreviewPopover> m_popover;
    std::optional<Qt::Edge> m_preferredEdge;
    // The history of the preview shown last, which may since have moved to another row.
    QUuid m_shownHistory;
    bool m_closedByPress = false;
    // A preview that arrives after a later request was made is not shown.
    quint64 m_request = 0;
};
