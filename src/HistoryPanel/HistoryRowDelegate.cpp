#include "HistoryPanel/HistoryRowDelegate.h"

#include "Extensions/NamedColor.h"
#include "HistoryPanel/HistoryRowModel.h"
#include "HistoryRow/HistoryRowPainting.h"
#include "HistoryRow/WrappedText.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace {

QFont numberFont(const QFont& base)
{
    QFont font = base;
    font.setPointSizeF(base.pointSizeF() * 0.9);
    font.setWeight(QFont::DemiBold);
    return font;
}

qreal devicePixelRatio(const QStyleOptionViewItem& option)
{
    return option.widget ? option.widget->devicePixelRatioF() : qApp->devicePixelRatio();
}

} // namespace

HistoryRowDelegate::HistoryRowDelegate(HistoryRowStyle style, QObject* parent)
    : QStyledItemDelegate(parent)
    , m_style(style)
{
}

QRect HistoryRowDelegate::contentRect(const QRect& row) const
{
    int left = row.left() + horizontalMargin;
    if (m_style.numbered) {
        left += numberBoxWidth + spacing;
    }
    left += iconSize + spacing;
    return QRect(QPoint(left, row.top()), QPoint(row.right() - horizontalMargin, row.bottom()));
}

QSize HistoryRowDelegate::thumbnailSize(const QImage& image, const QRect& content, qreal ratio) const
{
    const QSize logical = (QSizeF(image.size()) / ratio).toSize();
    return HistoryRowPainting::fittedInside(logical, QSize(std::max(1, content.width()), m_style.thumbnailHeight));
}

QSize HistoryRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const int width = option.rect.width() > 0 ? option.rect.width() : (option.widget ? option.widget->width() : 300);
    if (m_style.fixedHeight > 0) {
        return QSize(width, m_style.fixedHeight);
    }
    const QRect content = contentRect(QRect(0, 0, width, 1));
    int height = iconSize;
    const QImage thumbnail = index.data(HistoryRowModel::ThumbnailRole).value<QImage>();
    if (!thumbnail.isNull()) {
        height = std::max(height, thumbnailSize(thumbnail, content, devicePixelRatio(option)).height());
    } else {
        const WrappedText text(index.data(Qt::DisplayRole).toString(), option.font, content.width(), maximumLines);
        height = std::max(height, text.height());
    }
    return QSize(width, height + 2 * m_style.verticalPadding);
}

void HistoryRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const bool selected = option.state.testFlag(QStyle::State_Selected);
    if (selected) {
        painter->fillRect(option.rect, namedColor(NamedColor::Accent, option.palette));
    }
    if (m_style.numbered) {
        paintNumber(*painter, option, index.data(HistoryRowModel::NumberRole).toInt(), selected);
    }
    int left = option.rect.left() + horizontalMargin + (m_style.numbered ? numberBoxWidth + spacing : 0);
    const QRect iconRect(left, option.rect.center().y() - iconSize / 2 + 1, iconSize, iconSize);
    index.data(Qt::DecorationRole).value<QIcon>().paint(painter, iconRect);

    const QRect content = contentRect(option.rect);
    const QImage thumbnail = index.data(HistoryRowModel::ThumbnailRole).value<QImage>();
    if (!thumbnail.isNull()) {
        const QSize size = thumbnailSize(thumbnail, content, devicePixelRatio(option));
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
        painter->drawImage(HistoryRowPainting::leftCentred(content, size), thumbnail);
    } else {
        paintText(*painter, option, index, selected);
    }
    paintSeparator(*painter, option, index.data(HistoryRowModel::LastRowRole).toBool());
    painter->restore();
}

void HistoryRowDelegate::paintNumber(
    QPainter& painter, const QStyleOptionViewItem& option, int number, bool selected) const
{
    if (number <= 0) {
        return;
    }
    const QFont font = numberFont(option.font);
    const int height = QFontMetrics(font).height() + 2;
    const QRect box(
        option.rect.left() + horizontalMargin, option.rect.center().y() - height / 2 + 1, numberBoxWidth, height);
    HistoryRowPainting::drawNumberBox(painter, box, number, font,
        namedColor(NamedColor::QuaternaryLabel, option.palette),
        namedColor(selected ? NamedColor::SelectedText : NamedColor::SecondaryLabel, option.palette));
}

void HistoryRowDelegate::paintText(
    QPainter& painter, const QStyleOptionViewItem& option, const QModelIndex& index, bool selected) const
{
    const bool placeholder = index.data(HistoryRowModel::PlaceholderRole).toBool();
    const QFont font = placeholder ? HistoryRowPainting::placeholderFont(option.font) : option.font;
    const QRect content = contentRect(option.rect);
    NamedColor color = placeholder ? NamedColor::TertiaryLabel : NamedColor::Label;
    if (selected) {
        color = NamedColor::SelectedText;
    }
    // Plain text: a title's markup is shown as it was copied.
    const WrappedText text(
        index.data(Qt::DisplayRole).toString(), font, content.width(), maximumLines, painter.device());
    HistoryRowPainting::drawCentredText(painter, text, content, namedColor(color, option.palette));
}

void HistoryRowDelegate::paintSeparator(QPainter& painter, const QStyleOptionViewItem& option, bool lastRow) const
{
    const bool dashed = m_style.separators == HistoryRowSeparators::Dashed && !lastRow;
    const NamedColor color = m_style.separators == HistoryRowSeparators::Solid ? NamedColor::TertiaryFill
        : dashed                                                               ? NamedColor::SystemFill
                                                                               : NamedColor::Separator;
    QPen pen(namedColor(color, option.palette), 1);
    pen.setStyle(dashed ? Qt::DashLine : Qt::SolidLine);
    const qreal y = option.rect.bottom() + 0.5;
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(pen);
    painter.drawLine(QPointF(option.rect.left(), y), QPointF(option.rect.right(), y));
}
