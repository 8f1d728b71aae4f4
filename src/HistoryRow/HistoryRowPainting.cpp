#include "HistoryRow/HistoryRowPainting.h"

#include "HistoryRow/WrappedText.h"

#include <QPainter>

namespace HistoryRowPainting {

QFont placeholderFont(const QFont& font)
{
    QFont medium = font;
    medium.setWeight(QFont::Medium);
    return medium;
}

void drawCentredText(QPainter& painter, const WrappedText& text, const QRect& area, const QColor& color)
{
    painter.setPen(color);
    text.draw(painter, QPoint(area.left(), area.top() + (area.height() - text.height()) / 2));
}

void drawNumberBox(
    QPainter& painter, const QRect& box, int number, const QFont& font, const QColor& outline, const QColor& text)
{
    painter.setPen(QPen(outline, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    painter.setFont(font);
    painter.setPen(text);
    painter.drawText(box, Qt::AlignCenter, QString::number(number));
}

QSize fittedInside(const QSize& picture, const QSize& box)
{
    if (picture.width() <= box.width() && picture.height() <= box.height()) {
        return picture;
    }
    return picture.scaled(box, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
}

QRect leftCentred(const QRect& area, const QSize& size)
{
    return QRect(QPoint(area.left(), area.top() + (area.height() - size.height()) / 2), size);
}

} // namespace HistoryRowPainting
