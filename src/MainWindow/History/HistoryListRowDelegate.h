#pragma once

#include "Store/History/ContentType.h"

#include <QDateTime>
#include <QStyledItemDelegate>

class HistoryListModel;

// Draws the rows of the main window's history list, all of one height so that a list of any length lays out
// at once: the kind's icon (a link's page icon when it has one) in the strip on the left; the text on up to
// two lines (a link's page title above the link; "No Preview" for an empty title), or an image's thumbnail in
// its place, a single image file's thumbnail to the right of its name; the source application's icon at the
// right; under them the metadata line "kind • details • relative date"; a separator under every row but the
// last (the buttons of the row under the pointer are widgets of their own, HistoryRowButtonBar). Everything
// is drawn as plain text. Rows whose content has not arrived yet are drawn empty. Main thread only.
class HistoryListRowDelegate final : public QStyledItemDelegate {
    Q_OBJECT

public:
    // The icon strip, in the row's coordinates: a click whose x lies in (stripStart, stripEnd] opens a preview.
    static constexpr int stripStart = 10;
    static constexpr int stripEnd = 76;
    static constexpr int iconSide = 32;
    static constexpr int applicationIconSide = 18;

    explicit HistoryListRowDelegate(const HistoryListModel& model, QObject* parent = nullptr);

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The height of every row for a view's font.
    static int rowHeight(const QFont& font);

private:
    const HistoryListModel& m_model;
};
