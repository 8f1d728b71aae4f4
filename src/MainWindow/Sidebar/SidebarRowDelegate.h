#pragma once

#include <QStyledItemDelegate>

// Draws the sidebar's rows: a section header (its title, an arrow that says whether it is expanded and, for
// Snippets and Folders while the pointer is over it, an add button), or an ordinary row (symbol, title, and
// the count badge, hidden for 0 and written with the locale's digit grouping). Titles are drawn as plain text.
// Section headers are 20 pixels high, other rows 28. Main thread only.
class SidebarRowDelegate final : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    static constexpr int sectionHeight = 20;
    static constexpr int rowHeight = 28;

    // Whether the row is a section header with an add button (Snippets and Folders), and where that button is,
    // within the header's rectangle.
    static bool hasAddButton(const QModelIndex& index);
    static QRect addButtonRect(const QRect& rowRect);
    // The badge's text for a count; empty for 0.
    static QString countText(qint64 count);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    void paintSection(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;
    void paintRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;
};
