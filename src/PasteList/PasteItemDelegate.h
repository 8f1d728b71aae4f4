#pragma once

#include "HistoryRow/HistoryRowPainting.h"

#include <QFontMetricsF>
#include <QStyledItemDelegate>

class PasteListModel;
struct PasteListItem;

// Draws a paste-list row, left to right: the number in a small box (the first ten rows), the kind icon (a
// link's favicon replaces it), the content (two lines of text, an image's thumbnail, or a media file's
// thumbnail beside its text) and the source application's icon (a star for snippets). A selected row is
// filled with the accent colour and its texts turn white. Everything it draws comes from the model's memory.
// Main thread only.
class PasteItemDelegate final : public QStyledItemDelegate {
    Q_OBJECT

public:
    // The model must outlive the delegate.
    explicit PasteItemDelegate(PasteListModel& model, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The fonts of the row's text, of a "No Preview" text and of the number, in device-independent pixels.
    static QFont contentFont(const QFont& base, bool isTitleEmpty);
    static QFont orderFont(const QFont& base);

    // Whether the text is wider than `width` on one line, as its row lays it out (at fractional widths). A long
    // text is measured only up to the first space past what `width` likely holds: when that part is wider
    // already, so is the whole (what follows a space only adds to its width); otherwise the whole is measured.
    static bool isWiderThan(const QFontMetricsF& metrics, const QString& text, int width);

private:
    struct Layout;
    Layout layoutOf(const PasteListItem& item, const QRect& rect) const;

    PasteListModel& m_model;
    mutable HistoryRowPainting::IconPictures m_appIcons;
};
