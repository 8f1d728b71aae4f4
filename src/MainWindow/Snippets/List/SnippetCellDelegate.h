#pragma once

#include <QRect>
#include <QStyledItemDelegate>

// Draws a row of the snippet list: the title (or "Untitled") on one line, up to two lines of the text below it,
// and the abbreviation in capitals, every row as tall as those four lines take in the font. Everything is drawn
// as plain text. Main thread only.
class SnippetCellDelegate final : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The height of every row in a view of that font (its parts' fonts are sized in pixels, their families
    // the view's).
    static int rowHeight(const QFont& font);

    // Where a row's title, text and abbreviation go.
    struct Parts {
        QRect title;
        QRect detail;
        QRect abbreviation;
    };
    static Parts partsOf(const QRect& row, const QFont& font);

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
