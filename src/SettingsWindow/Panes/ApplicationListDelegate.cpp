#include "SettingsWindow/Panes/ApplicationListDelegate.h"

#include "Widgets/SymbolIcon.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>

namespace {

bool isApplicationRow(const QModelIndex& index)
{
    return index.flags().testFlag(Qt::ItemIsSelectable);
}

QIcon::Mode iconMode(const QStyleOptionViewItem& option)
{
    if (!option.state.testFlag(QStyle::State_Enabled)) {
        return QIcon::Disabled;
    }
    return option.state.testFlag(QStyle::State_Selected) ? QIcon::Selected : QIcon::Normal;
}

} // namespace

QIcon ApplicationListDelegate::rowIcon(const QIcon& icon)
{
    // The generic icon is drawn by the program when the icon theme has none.
    return icon.isNull() ? themeIcon(QStringLiteral("application-x-executable")) : icon;
}

void ApplicationListDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    // The view's icon size, before the base narrows it to the size the icon comes in.
    const QSize box = option->decorationSize;
    QStyledItemDelegate::initStyleOption(option, index);
    if (!isApplicationRow(index)) {
        return;
    }
    // The style keeps the box and lays the name out after it; the icon is drawn into it by paint().
    option->features |= QStyleOptionViewItem::HasDecoration;
    option->decorationSize = box;
    option->icon = QIcon();
}

void ApplicationListDelegate::paint(
    QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyledItemDelegate::paint(painter, option, index);
    if (!isApplicationRow(index)) {
        return;
    }
    QStyleOptionViewItem laidOut = option;
    initStyleOption(&laidOut, index);
    const QWidget* widget = option.widget;
    const QStyle* style = widget ? widget->style() : QApplication::style();
    const QRect box = style->subElementRect(QStyle::SE_ItemViewItemDecoration, &laidOut, widget);
    const QIcon icon = rowIcon(index.data(Qt::DecorationRole).value<QIcon>());
    const QPixmap pixmap = icon.pixmap(box.size(), painter->device()->devicePixelRatioF(), iconMode(laidOut));
    if (pixmap.isNull() || box.isEmpty()) {
        return;
    }
    // Smaller icons are scaled up, larger ones down, to fill the box as far as their shape allows.
    QSizeF size = pixmap.deviceIndependentSize();
    size.scale(QSizeF(box.size()), Qt::KeepAspectRatio);
    const QRectF target(
        QPointF(box.left() + (box.width() - size.width()) / 2.0, box.top() + (box.height() - size.height()) / 2.0),
        size);
    painter->save();
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawPixmap(target, pixmap, QRectF(pixmap.rect()));
    painter->restore();
}
