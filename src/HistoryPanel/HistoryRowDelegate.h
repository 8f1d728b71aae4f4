#pragma once

#include <QStyledItemDelegate>

class QFont;

// The lines under the rows of a list.
enum class HistoryRowSeparators {
    Solid, // a solid line in the fill colour under every row, the last one included
    Dashed, // dashed lines in the fill colour between rows and a solid separator line under the last
};

// How a list draws its history rows (HistoryRowModel).
struct HistoryRowStyle {
    int fixedHeight = 0; // every row this tall; 0: as tall as its content plus the padding
    int verticalPadding = 7; // above and below the content of rows as tall as their content
    int thumbnailHeight = 40; // the most a thumbnail may be tall
    bool numbered = false; // a column with the number box of the first rows
    HistoryRowSeparators separators = HistoryRowSeparators::Solid;
};

// Draws a row: the number box when numbered, the kind icon or favicon, then the text (at most two lines, the
// last one elided) or an image history's thumbnail. The text is drawn as plain text. Main thread only.
class HistoryRowDelegate final : public QStyledItemDelegate {
    Q_OBJECT

public:
    static constexpr int horizontalMargin = 8;
    static constexpr int iconSize = 16;
    static constexpr int numberBoxWidth = 18;
    static constexpr int spacing = 6;

    explicit HistoryRowDelegate(HistoryRowStyle style, QObject* parent = nullptr);

    const HistoryRowStyle& style() const { return m_style; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // Where the text or thumbnail goes in a row of that rectangle.
    QRect contentRect(const QRect& row) const;

    // The text broken into at most two lines for that width: words wrap, the line breaks of the text
    // count, and when more is left the second line ends in an ellipsis.
    static QStringList twoLines(const QString& text, const QFont& font, int width);

private:
    void paintNumber(QPainter& painter, const QStyleOptionViewItem& option, int number, bool selected) const;
    void paintText(
        QPainter& painter, const QStyleOptionViewItem& option, const QModelIndex& index, bool selected) const;
    void paintSeparator(QPainter& painter, const QStyleOptionViewItem& option, bool lastRow) const;
    // The thumbnail's size in the content rectangle (device-independent pixels).
    QSize thumbnailSize(const QImage& image, const QRect& content, qreal devicePixelRatio) const;

    HistoryRowStyle m_style;
};
