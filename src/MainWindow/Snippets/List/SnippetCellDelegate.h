#pragma once

#include <QStyledItemDelegate>

// Draws a row of the snippet list, 80 pixels high: the title (or "Untitled") on one line, up to two lines of
// the text below it, and the abbreviation in capitals. Everything is drawn as plain text. Main thread only.
class SnippetCellDelegate final : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    static constexpr int rowHeight = 80;

    enum Role {
        TitleRole = Qt::UserRole + 100, // QString: as shown
        DetailRole, // QString: as shown; empty hides it
        AbbreviationRole, // QString: as shown
    };

    // What a row shows of a snippet.
    static QString titleText(const QString& title);
    // The first 200 characters of the text, trimmed, with every run of blank lines made one line break.
    static QString detailText(const QString& content);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
