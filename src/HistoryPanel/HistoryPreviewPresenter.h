#pragma once

#include "Preview/PreviewFactory.h"
#include "Widgets/PreviewPopover.h"

#include <QObject>

#include <functional>
#include <memory>

class DatabaseWriter;
class Desktop;
class HistoryRowModel;
class QAbstractItemView;

// The preview popover of the paste stack and the recent-histories panel: a history's preview beside its
// row, built with the cache both panels share. Asking again for the row shown closes it; asking for another
// row moves it there. A left press on another row while it is shown closes it, and the click that press
// starts moves the preview there instead of pasting (takePendingMove); any other press that closes it (on the
// row shown, outside the rows, a right press) closes it for good, so the click on the row shown pastes it.
// Main thread only.
class HistoryPreviewPresenter final : public QObject {
    Q_OBJECT

public:
    using DatabaseSource = std::function<std::shared_ptr<DatabaseWriter>()>;

    // The table, model, files and desktop must outlive the presenter.
    HistoryPreviewPresenter(QAbstractItemView& table, HistoryRowModel& model, DatabaseSource database,
        const PreviewFiles& files, Desktop& desktop);
    ~HistoryPreviewPresenter() override;

    PreviewPopover& popover() { return *m_popover; }
    bool isShown() const { return m_popover->isShown(); }
    // The row the next preview is being built for, or is shown for; -1 for none.
    int shownRow() const { return isShown() ? m_popover->index() : -1; }

    // Shows the row's preview beside it, or closes the preview when it shows that row already.
    void showPreview(int row);
    void dismiss() { m_popover->dismiss(); }

    // Whether a click on `row` should move the preview there: the left press that closed it was on that row,
    // and this is the click of that press. True at most once per such press.
    bool takePendingMove(int row);

signals:
    // The preview closed for good (not to move to another row); the paste stack then drops its selection.
    void closedByUser();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onClosed(PreviewPopover::CloseReason reason);

    QAbstractItemView& m_table;
    HistoryRowModel& m_model;
    DatabaseSource m_database;
    PreviewFiles m_files;
    Desktop& m_desktop;
    std::unique_ptr<PreviewPopover> m_popover;
    int m_pendingMoveRow = -1;
    // The press that set the pending move has reached the list: a later press ends the pending move.
    bool m_pendingPressArrived = false;
};
