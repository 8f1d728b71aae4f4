/*
 * Paints each sidebar row according to the model's IsSectionRole. A section header gets a bold,
 * smaller title with a disclosure arrow and, while hovered, an add button. An ordinary row gets
 * the style's background, its symbol, an optional count badge and an elided title. The static
 * helpers are public, so other code can find the add button where it is painted; sizeHint gives a
 * fixed height per kind of row.
 */
#include "MainWindow/Sidebar/SidebarRowDelegate.h"

#include "Extensions/NamedColor.h"
#include "MainWindow/Sidebar/SidebarModel.h"
#include "Widgets/SymbolIcon.h"

#include <QApplication>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>

namespace {

// Side of every symbol and of the add button, in pixels.
constexpr int iconSize = 16;
// Gap between the row's edges, the symbol, the badge and the title.
constexpr int margin = 6;

} // namespace

bool SidebarRowDelegate::hasAddButton(const QModelIndex& index)
{
    // Matches by identifier: only the Snippets and Folders section headers qualify; every other
    // row returns false.
    const QString identifier = index.data(SidebarModel::IdentifierRole).toString();
    return identifier == RowType::section(RowType::Kind::SnippetsSection).identifier()
        || identifier == RowType::section(RowType::Kind::FolderSection).identifier();
}

QRect SidebarRowDelegate::addButtonRect(const QRect& rowRect)
{
    // A square of iconSize, one margin in from the right and centred vertically; a header
    // QRect(0,0,200,20) has right 199 and centre y 9, so the button sits at 177,1 with size 16.
    return QRect(rowRect.right() - margin - iconSize, rowRect.center().y() - iconSize / 2, iconSize, iconSize);
}

QString SidebarRowDelegate::countText(qint64 count)
{
    // Zero gives an empty string, which paintRow treats as no badge; other counts follow the
    // current locale, so 12345 may read as 12,345.
    return count == 0 ? QString() : QLocale().toString(count);
}

void SidebarRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (index.data(SidebarModel::IsSectionRole).toBool()) {
        paintSection(painter, option, index);
    } else {
        paintRow(painter, option, index);
    }
}

void SidebarRowDelegate::paintSection(
    QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The painter's state is restored at the end, so the font and pen set here don't carry into
    // later rows.
    painter->save();
    QFont font = option.font;
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 0.85);
    painter->setFont(font);
    painter->setPen(namedColor(NamedColor::SecondaryLabel, option.palette));
    // State_Open is set by the tree view on expanded items and picks the down or right arrow.
    const bool expanded = option.state & QStyle::State_Open;
    // The right inset reserves two margins plus the button's width, so a long title is elided
    // short of the add button even while the button is hidden.
    const QRect text = option.rect.adjusted(margin, 0, -(2 * margin + iconSize), 0);
    const QString arrow = expanded ? QStringLiteral("▾ ") : QStringLiteral("▸ ");
    painter->drawText(text, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
        painter->fontMetrics().elidedText(
            arrow + index.data(Qt::DisplayRole).toString(), Qt::ElideRight, text.width()));
    if (hasAddButton(index) && (option.state & QStyle::State_MouseOver)) {
        symbolIcon(QStringLiteral("plus"), { namedColor(NamedColor::TertiaryLabel, option.palette) })
            .paint(painter, addButtonRect(option.rect));
    }
    painter->restore();
}

void SidebarRowDelegate::paintRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The style draws a copy of the option with its text and icon removed, so it paints only the
    // background, selection and hover; the symbol, badge and title are drawn by hand below.
    QStyleOptionViewItem background = option;
    initStyleOption(&background, index);
    background.text.clear();
    background.icon = QIcon();
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &background, painter, widget);

    painter->save();
    const bool selected = option.state & QStyle::State_Selected;
    QRect content = option.rect.adjusted(margin, 0, -margin, 0);
    const QIcon icon = index.data(Qt::DecorationRole).value<QIcon>();
    // On the highlight a symbol takes the highlighted text's colour, as the title does: a folder's accent-coloured
    // symbol would otherwise vanish into a highlight of the same colour.
    icon.paint(painter, QRect(content.left(), content.center().y() - iconSize / 2, iconSize, iconSize), Qt::AlignCenter,
        selected ? QIcon::Selected : QIcon::Normal);
    // The title begins after the symbol and one margin.
    content.setLeft(content.left() + iconSize + margin);

    const QString count = countText(index.data(SidebarModel::CountRole).toLongLong());
    if (!count.isEmpty()) {
        QFont badgeFont = option.font;
        badgeFont.setPointSizeF(badgeFont.pointSizeF() * 0.85);
        const QFontMetrics metrics(badgeFont);
        // The badge is 12 pixels wider than its text and 2 taller than the font; a corner radius
        // of half its height gives round ends.
        const int width = metrics.horizontalAdvance(count) + 12;
        const QRect badge(
            content.right() - width, content.center().y() - metrics.height() / 2 - 1, width, metrics.height() + 2);
        painter->setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(badge, badge.height() / 2.0, badge.height() / 2.0);
        painter->fillPath(path, namedColor(NamedColor::TertiaryFill, option.palette));
        painter->setFont(badgeFont);
        painter->setPen(selected ? option.palette.color(QPalette::HighlightedText)
                                 : namedColor(NamedColor::SecondaryLabel, option.palette));
        painter->drawText(badge, Qt::AlignCenter, count);
        // The title's area now ends one margin before the badge, so elision keeps it clear.
        content.setRight(badge.left() - margin);
    }
    painter->setFont(option.font);
    painter->setPen(selected ? option.palette.color(QPalette::HighlightedText) : option.palette.color(QPalette::Text));
    painter->drawText(content, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
        painter->fontMetrics().elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight, content.width()));
    painter->restore();
}

QSize SidebarRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const bool section = index.data(SidebarModel::IsSectionRole).toBool();
    // Width comes from the option; only the height depends on whether the row is a header.
    return QSize(option.rect.width(), section ? sectionHeight : rowHeight);
}
