/*
 * Lays out and paints the history rows of a list from the model's roles. sizeHint and paint both
 * take the text or thumbnail area from contentRect, and use twoLines and thumbnailSize to work out
 * the content, so a row is measured the same way it is drawn. paint draws the selection fill, the
 * number box, the icon, then either the thumbnail or the text, and last the separator, all between
 * a painter save and restore. Every setting comes from the HistoryRowStyle given at construction.
 */
#include "HistoryPanel/HistoryRowDelegate.h"

#include "Extensions/NamedColor.h"
#include "HistoryPanel/HistoryRowModel.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>

namespace {

QFont numberFont(const QFont& base)
{
    QFont font = base;
    // The number sits in a box one number wide, so it is set a tenth smaller than the row text and
    // made bolder.
    font.setPointSizeF(base.pointSizeF() * 0.9);
    font.setWeight(QFont::DemiBold);
    return font;
}

QFont placeholderFont(const QFont& base)
{
    QFont font = base;
    font.setWeight(QFont::Medium);
    return font;
}

qreal devicePixelRatio(const QStyleOptionViewItem& option)
{
    // Falls back to the application's ratio when the option has no widget, as when a size is asked
    // for outside a view.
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
    // The columns are laid out from the left edge. For a row starting at x=0, content starts at
    // 8+16+6=30, or at 8+18+6+16+6=54 when numbered. It ends 8 pixels before the row's right edge.
    int left = row.left() + horizontalMargin;
    if (m_style.numbered) {
        left += numberBoxWidth + spacing;
    }
    left += iconSize + spacing;
    return QRect(QPoint(left, row.top()), QPoint(row.right() - horizontalMargin, row.bottom()));
}

QStringList HistoryRowDelegate::twoLines(const QString& text, const QFont& font, int width)
{
    const QFontMetrics metrics(font);
    QStringList lines;
    QString shown = text;
    // Turning CRLF and a lone CR into LF first, then every LF into a line separator, makes
    // QTextLayout break at each line break of the text.
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    shown.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(shown, font);
    QTextOption wrapping;
    wrapping.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(wrapping);
    layout.beginLayout();
    // The layout stops after two lines, however long the text is.
    for (QTextLine line = layout.createLine(); line.isValid() && lines.size() < 2; line = layout.createLine()) {
        // A width of zero or less would give QTextLayout no room, so each line gets at least one
        // pixel.
        line.setLineWidth(std::max(1, width));
        const bool second = lines.size() == 1;
        const int end = line.textStart() + line.textLength();
        // When text is left after the second line, that line is rebuilt from its own start to the
        // end of the text. The line breaks become spaces, runs of whitespace are merged, and the
        // result is elided on the right to the width.
        if (second && end < shown.size()) {
            QString rest = shown.mid(line.textStart());
            rest.replace(QChar::LineSeparator, QLatin1Char(' '));
            lines.append(metrics.elidedText(rest.simplified(), Qt::ElideRight, std::max(1, width)));
        } else {
            // A line that ends at a line break keeps the separator in its range; it is dropped,
            // and edge spaces are trimmed.
            lines.append(shown.mid(line.textStart(), line.textLength()).remove(QChar::LineSeparator).trimmed());
        }
    }
    layout.endLayout();
    return lines;
}

QSize HistoryRowDelegate::thumbnailSize(const QImage& image, const QRect& content, qreal ratio) const
{
    // The image's pixels are turned into device-independent pixels first. A 1200×80 image at ratio
    // 2 counts as 600×40.
    const QSize logical = (QSizeF(image.size()) / ratio).toSize();
    const QSize bounds(std::max(1, content.width()), m_style.thumbnailHeight);
    // An image that already fits keeps its size and is never enlarged. Otherwise it shrinks with
    // its aspect kept: 600×40 in a 300-wide content area becomes 300×20. The result is at least
    // 1×1.
    return logical.width() <= bounds.width() && logical.height() <= bounds.height()
        ? logical
        : logical.scaled(bounds, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
}

QSize HistoryRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // A 300-pixel width stands in when the option has no rectangle and no widget, so the text
    // still wraps somewhere.
    const int width = option.rect.width() > 0 ? option.rect.width() : (option.widget ? option.widget->width() : 300);
    if (m_style.fixedHeight > 0) {
        return QSize(width, m_style.fixedHeight);
    }
    // Only the content width matters here, so a one-pixel-tall row is enough for contentRect.
    const QRect content = contentRect(QRect(0, 0, width, 1));
    int height = iconSize;
    const QImage thumbnail = index.data(HistoryRowModel::ThumbnailRole).value<QImage>();
    if (!thumbnail.isNull()) {
        height = std::max(height, thumbnailSize(thumbnail, content, devicePixelRatio(option)).height());
    } else {
        const QStringList lines = twoLines(index.data(Qt::DisplayRole).toString(), option.font, content.width());
        // Two text lines with a line spacing of 17 make 34 pixels. With the default padding of 7
        // this gives a row of 34+14=48.
        height = std::max(height, QFontMetrics(option.font).lineSpacing() * static_cast<int>(lines.size()));
    }
    return QSize(width, height + 2 * m_style.verticalPadding);
}

void HistoryRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // save and restore keep the render hints, pen, brush and font set below from leaking into the
    // next row the view paints.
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
    // The icon is centred vertically, one pixel lower, which is the same offset the number box and
    // the text use.
    const QRect iconRect(left, option.rect.center().y() - iconSize / 2 + 1, iconSize, iconSize);
    index.data(Qt::DecorationRole).value<QIcon>().paint(painter, iconRect);

    const QRect content = contentRect(option.rect);
    const QImage thumbnail = index.data(HistoryRowModel::ThumbnailRole).value<QImage>();
    if (!thumbnail.isNull()) {
        const QSize size = thumbnailSize(thumbnail, content, devicePixelRatio(option));
        const QRect target(QPoint(content.left(), content.center().y() - size.height() / 2 + 1), size);
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
        // The thumbnail is drawn at its logical size from the left of the content area, so the
        // painter scales the image down. Smooth transform keeps that scaling from looking jagged.
        painter->drawImage(target, thumbnail);
    } else {
        paintText(*painter, option, index, selected);
    }
    paintSeparator(*painter, option, index.data(HistoryRowModel::LastRowRole).toBool());
    painter->restore();
}

void HistoryRowDelegate::paintNumber(
    QPainter& painter, const QStyleOptionViewItem& option, int number, bool selected) const
{
    // The model answers 0 for rows beyond the numbered ones, and those rows get no box.
    if (number <= 0) {
        return;
    }
    const QFont font = numberFont(option.font);
    const int height = QFontMetrics(font).height() + 2;
    const QRect box(
        option.rect.left() + horizontalMargin, option.rect.center().y() - height / 2 + 1, numberBoxWidth, height);
    const QColor text = namedColor(selected ? NamedColor::SelectedText : NamedColor::SecondaryLabel, option.palette);
    painter.setPen(QPen(namedColor(NamedColor::QuaternaryLabel, option.palette), 1));
    painter.setBrush(Qt::NoBrush);
    // Moving the outline in by half a pixel puts the 1-pixel pen on pixel centres, so the border
    // stays sharp.
    painter.drawRoundedRect(QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    painter.setFont(font);
    painter.setPen(text);
    painter.drawText(box, Qt::AlignCenter, QString::number(number));
}

void HistoryRowDelegate::paintText(
    QPainter& painter, const QStyleOptionViewItem& option, const QModelIndex& index, bool selected) const
{
    const bool placeholder = index.data(HistoryRowModel::PlaceholderRole).toBool();
    const QFont font = placeholder ? placeholderFont(option.font) : option.font;
    const QRect content = contentRect(option.rect);
    const QStringList lines = twoLines(index.data(Qt::DisplayRole).toString(), font, content.width());
    const QFontMetrics metrics(font);
    const int height = metrics.lineSpacing() * static_cast<int>(lines.size());
    // Selection beats the placeholder's dimmer colour, so the text stays readable on the accent
    // fill.
    NamedColor color = placeholder ? NamedColor::TertiaryLabel : NamedColor::Label;
    if (selected) {
        color = NamedColor::SelectedText;
    }
    painter.setFont(font);
    painter.setPen(namedColor(color, option.palette));
    // The whole block of one or two lines is centred in the content area.
    int y = content.center().y() - height / 2 + 1;
    for (const QString& line : lines) {
        // drawText with a plain string never interprets markup.
        painter.drawText(QRect(content.left(), y, content.width(), metrics.lineSpacing()),
            Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, line);
        y += metrics.lineSpacing();
    }
}

void HistoryRowDelegate::paintSeparator(QPainter& painter, const QStyleOptionViewItem& option, bool lastRow) const
{
    // Under the Dashed style the last row is drawn solid in the Separator colour, and only the
    // other rows are dashed. The Solid style draws every row in TertiaryFill.
    const bool dashed = m_style.separators == HistoryRowSeparators::Dashed && !lastRow;
    const NamedColor color = m_style.separators == HistoryRowSeparators::Solid ? NamedColor::TertiaryFill
        : dashed                                                               ? NamedColor::SystemFill
                                                                               : NamedColor::Separator;
    QPen pen(namedColor(color, option.palette), 1);
    pen.setStyle(dashed ? Qt::DashLine : Qt::SolidLine);
    // With antialiasing off and the line at bottom+0.5, the line covers exactly the row's last
    // pixel row.
    const qreal y = option.rect.bottom() + 0.5;
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(pen);
    painter.drawLine(QPointF(option.rect.left(), y), QPointF(option.rect.right(), y));
}
